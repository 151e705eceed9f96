#pragma once
// The look of the interface: the named colours, the font family, the theme
// file `ui_theme.json` that overrides sixteen colours, the family and the
// base size, the application style sheet and the push-button styles.
//
// Two views of the colours: pal() is the snapshot that pages, the menu, the
// bars and the widget kit take once, after start-up loaded the theme, and
// keep for the run (a theme applied in the editor reaches them at the next
// start); live() follows every load_theme, and btn_style, primary_btn_style
// and global_qss() read it.

#include <QString>

#include <string_view>

#include "core/base/json_io.hpp"

namespace tv::ui {

struct ThemePalette {
    QString BG, BG2, PANEL, PANEL2, BORDER, ORANGE, ORANGE2, CYAN, YELLOW, GREEN, RED, RED_DIM,
        PURPLE, PINK, GRAY, GRAY2, GRAY3, WHITE, BLACK;
    QString FONT_FAMILY;
};

// The built-in theme in its key order: the sixteen colour keys, then
// `font_family` and `font_size`.
const Json& theme_defaults();

// The colours in force, following every load_theme.
const ThemePalette& live();

// The snapshot, taken at the first call (the theme file is loaded first
// when nothing has loaded it yet).
const ThemePalette& pal();

// Takes the snapshot again from the live colours (tests, and start-up after
// its own load_theme).
void retake_palette_snapshot();

// The application style sheet as the last load_theme built it.
const QString& global_qss();

// Gives the application the sheet the last load_theme built.
void apply_global_qss();

// The sheet's first part: the rules every widget takes (fonts, grounds,
// scroll bars, fields), without the page kit's named kinds, whose rules
// match nothing outside a page. The start menu's own looks are the shell's,
// so this is all it needs for its first frame: start-up gives it to the
// application first and the whole sheet once that frame is painted.
const QString& base_qss();
void apply_base_qss();

// The looks of the start's screens and dialogs and of the window's bars and
// own dialogs, as the last load_theme built them. They are set on those
// widgets only (use_shell_looks), not in the global sheet: every widget of a
// page would otherwise be tried against them each time it is styled.
const QString& shell_sheet();
// Puts the shell's sheet on one of those top widgets (what it holds and the
// dialogs it opens take it too); a later load_theme sets it anew.
void use_shell_looks(QWidget* top);
// Only the start menu's part of it, for the menu's first frame: the rest
// (the dialogs' looks) is a third of the rules to parse and try, and the
// menu takes the whole sheet with use_shell_looks once that frame is up,
// before any of its dialogs opens.
void use_menu_looks(QWidget* menu);

// Applies ui_theme.json over the defaults: colours, family, scale
// (font_size / 13 times the screen's factor) and style sheet. Returns the
// theme in force.
Json load_theme();

// Sets the screen's factor (start-up, from the width of the screen) and
// applies the theme last loaded again at the scale it now gives, sheets
// included.
void use_screen_factor(double factor);

// The defaults overlaid with ui_theme.json, checked as load_theme checks
// them; applies nothing.
Json get_current_theme();

// Writes a theme to ui_theme.json: indent 2, non-ASCII escaped, the keys of
// the defaults first in their order, any other keys after them. Throws when
// the write fails.
void save_theme(const Json& theme);

// Deletes ui_theme.json and applies the built-in theme. Throws when the file
// cannot be deleted.
Json reset_theme();

// The style sheet of a push button. The default colours are the built-in
// ones whatever the theme; the disabled look and the family follow the
// live theme.
QString btn_style(const QString& bg = "#18182A", const QString& fg = "#F0F0FF",
                  const QString& hover = "#10101E", const QString& border = "#2A2A3C",
                  bool bold = false, const QString& padding = "6px 14px", int radius = 3);

// The orange primary button in the live theme.
// btn_style's rules in a palette given, under a selector of their own.
QString btn_rules(const ThemePalette& c, const QString& selector, const QString& bg, const QString& fg,
                  const QString& hover, const QString& border, bool bold = false,
                  const QString& padding = "6px 14px", int radius = 3);

QString primary_btn_style(const QString& padding = "8px 20px");

// A std::string as QString.
inline QString q(const std::string& s) { return QString::fromStdString(s); }

// A palette colour ("#RRGGBB") as QString.
inline QString q_colour(std::string_view colour) {
    return QString::fromLatin1(colour.data(), qsizetype(colour.size()));
}

}  // namespace tv::ui
