#pragma once
// The factories every page and dialog builds from. Their default colours are
// the palette snapshot (pal()); sizes given to make_label pass through sc().

#include <QString>

#include <functional>
#include <optional>

#include "core/base/format.hpp"
#include "core/base/json_io.hpp"

class QLabel;
class QFrame;
class QLineEdit;
class QPushButton;

namespace tv::ui {

// A transparent label in "Courier New" at sc(size) px, word-wrapped unless
// `wrap` is false.
QLabel* make_label(const QString& text, const QString& color = {}, int size = 13, bool bold = false,
                   bool wrap = true);

// A name as a wrapped label shows it: a short last word (a number, a unit)
// stays with the word before it and never stands alone on a line.
QString keep_last_word(const QString& text);

// The width a text field takes to show `text` whole in its look's font:
// the text and what the field's size hint adds to its 17 characters (its
// frame and margins).
int field_width_for(QLineEdit* field, const QString& text);

// A 1 px line filled with the colour (BORDER when empty).
QFrame* make_sep(const QString& color = {}, bool vertical = false);

// 13 px labels in the theme family (not scaled).
QLabel* section_label(const QString& text, const QString& color = {});
QLabel* value_label(const QString& text, const QString& color = {}, bool bold = false);

// A text for a button as it stands: "&" would otherwise mark a shortcut
// letter and vanish.
QString btn_text(const QString& text);

// The primary and the secondary button. The click runs `callback` behind the
// crash guard, so a page action that fails leaves the page usable.
QPushButton* orange_btn(const QString& text, std::function<void()> callback = {},
                        const QString& padding = "6px 14px");
QPushButton* dark_btn(const QString& text, std::function<void()> callback = {});

// The look of a record's key badge, for a page that paints it: its text,
// colour, ground and tooltip; none as for _key_badge.
struct KeyBadgeLook {
    QString text, colour, ground, tooltip;
};
std::optional<KeyBadgeLook> key_badge_look(const Json& track, double skill_djing, bool has_harmonic_mix);

// A badge with the Camelot key of a record, or nullptr when the key is no
// Camelot code, or when the player lacks the skill and has DJ skill below 30.
QLabel* _key_badge(const Json& track, double skill_djing, bool has_harmonic_mix);

}  // namespace tv::ui
