#pragma once
// The page kit: the parts the pages repeat, each with its look named by a
// kind (see looks.hpp), and the action button that turns a core action's
// outcome into the page's answer. A page built from it sets no style sheet
// and names no colour value of its own.

#include <QFrame>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "app/frame/exit_dialog.hpp"
#include "app/frame/scroll_widget.hpp"
#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tv::ui {

class PageContext;

// Translated text as QString.
inline QString tq(const std::string& key) { return QString::fromStdString(t(key)); }
inline QString tq(const std::string& key, const TParams& params) {
    return QString::fromStdString(t(key, params));
}
// An amount of money as the game writes it.
inline QString qmoney(double amount) { return QString::fromStdString(fmt_money(amount)); }

// Gives a widget the look of a kind, and of one of its variants.
void set_kind(QWidget* w, const char* kind, const QString& variant = {});
// Gives a widget built with a look of its own (a kit button) the look of a
// kind instead, at once.
void restyle_kind(QWidget* w, const char* kind, const QString& variant = {});
// Switches a widget already shown to another variant of its kind: the
// style reads the property again only when it polishes the widget anew.
void set_variant(QWidget* w, const QString& variant);
// The palette colour (by name) a kind's accent takes: a card's border, a
// bar's chunk, a slider's track.
void set_accent(QWidget* w, const std::string& colour_name);

// The page's column with its margins and spacing.
QVBoxLayout* page_column(QWidget* page, int margin = 12, int spacing = 8);
// A list that scrolls when it outgrows the page, taking the column's room
// left; its own column is returned.
QVBoxLayout* scroll_column(QVBoxLayout* column, int spacing = 8);
// The page's title at 15 px bold in its colour, and the line under it.
QLabel* page_header(QVBoxLayout* column, const QString& title, const QString& colour);
// A line, then a section's title in its colour.
QLabel* section_header(QVBoxLayout* column, const QString& title, const QString& colour, int size = 13);

// A borderless scroll area in the page's look holding a transparent column
// (its margins and spacing given); `column` receives that column.
QScrollArea* scroll_area_column(QVBoxLayout*& column, int spacing = 8, int margin_x = 0, int margin_y = 0);

// The frame every look of a frame kind is given to. The global sheet names
// these looks by this class rather than by QFrame: every label is a QFrame
// too, and with the frame kinds' rules under QFrame each label of every page
// was tried against all of them each time it was styled, which made up most
// of the time a page switch spent in style rules. A frame given a frame kind
// is made as one (card() does), or derives from it.
class KindFrame : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// A button of a kind with many variants, whose rules the global sheet files
// under this class: every other button would be tried against all of them
// each time it is styled.
class VariantButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

// A card: the panel with its border ("card"; an accent colours the border),
// or a frame of another kind ("glass_card", "stripe" with its variant, …).
QFrame* card(const QString& object_name, const char* kind = "card", const QString& variant = {});
QFrame* accent_card(const QString& object_name, const std::string& accent);

// A page's inner tabs in the look of `kind`. A tab's size is measured once
// per text and look and shared by every tab bar made here: the tab texts
// carry colour emoji, whose glyphs are decoded again for each measurement,
// and a tab bar measures its tabs many times while it is laid out. Tab texts
// are never elided (a tab that does not fit scrolls instead).
QTabWidget* inner_tabs(const QString& object_name, const char* kind);

// A label and its value side by side; the value stretches to the right.
QHBoxLayout* stat_row(const QString& label, const QString& value, const QString& label_colour,
                      const QString& value_colour, int size = 12);
// A bar 0..1 in an accent colour.
QProgressBar* meter(double share, const std::string& accent, int height);
// A caption, its bar and a value text in one row.
QHBoxLayout* progress_row(const QString& caption, double share, const std::string& accent, const QString& value,
                          int caption_width, int bar_height = 8);
// A record's Camelot key as a badge, or nullptr (see _key_badge).
QLabel* key_badge(const Json& track, double skill_djing, bool has_harmonic_mix);
// A small tag beside a record's name ("own", "remix"), or a tag filled with
// the colour ("solid").
QLabel* tag_label(const QString& text, const QString& colour, int size, const QString& variant);
// A kit label in italics.
void set_italic(QLabel* label);
// A kit button with less room around its text.
void set_padding(QPushButton* button, const QString& padding);
// A label whose colour, size or weight follow the state, in make_label's
// look (its family named too when `family` is set).
void restyle_label(QLabel* label, const QString& colour, int size, bool bold, bool family = false);

// A list of many rows that builds them as they are scrolled into view, a
// chunk at a time; the rows not built yet wait in a blank of their height,
// so the scroll bar is as long as the whole list would make it.
class LazyList : public ScrollWidget {
    Q_OBJECT
public:
    explicit LazyList(QWidget* parent = nullptr);
    // Makes row `index`: places its widget with `place` first, then fills
    // it (a widget filled first and placed after would have its contents
    // styled twice).
    using RowMaker = std::function<void(size_t index)>;
    // Shows `count` rows made by `make` (none built past the first chunk).
    void set_rows(size_t count, RowMaker make, size_t chunk);
    void place(QWidget* row);
    // Adds `count` rows after the last (a list's next page), made as they
    // come into view like the others; widgets added to the list stay below
    // them. Needs rows shown by set_rows.
    void extend(size_t count);
    size_t built() const { return built_; }
    size_t count() const { return count_; }
    // Builds the next chunk when the blank has come into view.
    void fill_view();

private:
    void add_rows(size_t count);
    void size_rest();
    RowMaker make_;
    size_t count_ = 0;
    size_t built_ = 0;
    size_t chunk_ = 1;
    int row_height_ = 0;
    bool filling_ = false;
    QWidget* rest_ = nullptr;
    QWidget* placed_ = nullptr;
};

// Grows a window or dialog to what its content needs at the current scale,
// never below its first size (or its minimum when it has none): a text in it
// is never cut.
void fit_to_content(QWidget& w);

// The page's answer to a player's action in one place: the click runs the
// action behind the crash guard, shows the outcome's text in the footer in
// its colour (an empty text leaves the footer as it is), refreshes the top
// bar and badges, and builds the page of `tab_id` again.
QPushButton* action_button(const QString& text, PageContext& ctx, const std::string& tab_id,
                           std::function<Outcome()> action, bool primary = true);
// The same for an action that loses something (ends a contract, sells,
// gives up): once `check` lets it go ahead, the click asks `question()`
// first, and only its yes runs the action; no and Escape leave the game and
// the page as they are. A refused action answers at once, unasked.
QPushButton* asking_action_button(const QString& text, PageContext& ctx, const std::string& tab_id,
                                  std::function<Refusal()> check, std::function<Question()> question,
                                  std::function<Outcome()> action, bool primary = false);
// Whether a page's own control may run such an action: true when `refusal`
// says no (the action then answers with it) or the player said yes.
bool go_ahead(PageContext& ctx, const Refusal& refusal, const Question& question);
// An outcome's message in the footer, in its colour; an outcome without a
// message leaves the footer as it is.
void show_outcome(PageContext& ctx, const Outcome& outcome);
// The same answer for an outcome a page's own control produced; a page with
// sections names the one to open again.
void answer(PageContext& ctx, const std::string& tab_id, const Outcome& outcome,
            std::optional<std::string> sub_tab = std::nullopt);

// Lets a window paint during a long build on the GUI thread; clicks and keys
// wait, so nothing re-enters the build.
void repaint_without_input();

}  // namespace tv::ui
