#pragma once
// What every page of the content editor shares: its own fixed colours (they
// do not follow the colour theme), the window's style sheet, the small widget
// builders and access to the JSON files of the user-data folder.

#include <QString>

#include <optional>
#include <string>

#include "core/base/json_io.hpp"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace tv::editor {

// The names of the editor's colours: a widget takes one as its accent, and
// the editor's sheet (app/frame/looks) holds what each stands for.
struct EditorColours {
    static constexpr const char* BG = "BG";
    static constexpr const char* BG2 = "BG2";
    static constexpr const char* PANEL = "PANEL";
    static constexpr const char* PANEL2 = "PANEL2";
    static constexpr const char* BORDER = "BORDER";
    static constexpr const char* ORANGE = "ORANGE";
    static constexpr const char* CYAN = "CYAN";
    static constexpr const char* YELLOW = "YELLOW";
    static constexpr const char* GREEN = "GREEN";
    static constexpr const char* RED = "RED";
    static constexpr const char* GRAY2 = "GRAY2";
    static constexpr const char* GRAY3 = "GRAY3";
    static constexpr const char* WHITE = "WHITE";
    static constexpr const char* MISSING_TEXT = "MISSING_TEXT";
};
using C = EditorColours;

// The colour an editor colour name stands for.
QString colour(const char* name);

// The editor font family, taken at the first opening in a run.
const QString& editor_font();

// Gives a widget of the editor that may be shown without the editor window
// (a dialog) the window's sheet, unless it already sits in the window.
void use_editor_looks(QWidget* w);

// Gives `w` the look of a kind (and of a variant of it).
void set_look(QWidget* w, const char* kind, const QString& variant = {});
// Gives `w` another accent colour (a name of C) or variant and shows it at once.
void restyle_accent(QWidget* w, const char* accent);
void restyle_variant(QWidget* w, const QString& variant);

// A push button whose text and border take the colour named; of a fixed
// width (scaled) when given.
QPushButton* btn(const QString& text, const char* ink = C::ORANGE, std::optional<int> width = std::nullopt);
// A label in the colour named, `size` pixels (not scaled), transparent ground.
QLabel* lbl(const QString& text, const char* ink = C::WHITE, int size = 12, bool bold = false);
// A small grey caption above a form control, on a transparent ground.
QWidget* captioned(const QString& caption, QWidget* control);
// A one-pixel horizontal line; the record dialogs' is a shade of their own.
QFrame* sep(bool in_dialog = false);
// Gives the box a plain list view as its popup and the dark look; returns it.
QComboBox* dark_combo(QComboBox* combo);

// A content file as read. `unreadable` tells a file that exists but could
// not be read or parsed (too deep, too large, broken) apart from a missing
// one: a page opens empty then and asks before its save replaces the file.
struct JsonLoad {
    Json value;
    bool unreadable = false;
    std::string reason;
};
JsonLoad load_json(const std::string& filename, Json fallback = Json::array());

// Replaces the user-data file atomically with `data` (indent 2, UTF-8 as
// is). Throws std::runtime_error naming the reason; the old file stays.
void save_json(const std::string& filename, const Json& data);

// A file picked in the toolkit's own file dialog (named "ed_file_dialog"),
// to save (`save`) or to open; nothing when it is cancelled. `proposed` is
// the file name first offered in `start_dir`.
std::optional<QString> pick_file(QWidget* parent, const QString& title, const QString& filter, bool save,
                                 const QString& start_dir, const QString& proposed = {});

// Why a loaded content file must not be replaced unasked: it could not be
// read, or it holds something other than a list. Empty when it may be.
std::string unreadable_reason(const JsonLoad& load);

// The page's notice that `filename` could not be read and the page opened
// empty; hidden when `reason` is empty.
QLabel* unreadable_notice(const std::string& filename, const std::string& reason);

// Asks before a save replaces a file that could not be read; No is the
// default, and a No keeps the file.
bool confirm_replace_unreadable(QWidget* parent, const std::string& filename, const std::string& reason);

// Shows the editor's error box for a failed save of `filename`.
void show_save_error(QWidget* parent, const std::string& filename, const std::string& reason);

}  // namespace tv::editor
