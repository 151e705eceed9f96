#include "app/frame/theme.hpp"

#include "app/frame/looks.hpp"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>
#include <stdexcept>

#include "app/frame/scale.hpp"
#include "core/base/paths.hpp"
#include "core/content/theme_file.hpp"

namespace tv::ui {

namespace fs = std::filesystem;

namespace {

const char* const kColourKeys[] = {"BG",     "BG2",   "PANEL",  "PANEL2", "BORDER", "ORANGE",
                                   "CYAN",   "YELLOW", "GREEN", "RED",    "PURPLE", "PINK",
                                   "WHITE",  "GRAY",  "GRAY2",  "GRAY3"};

ThemePalette g_live;
bool g_loaded = false;
Json g_theme;  // the theme last applied
std::optional<ThemePalette> g_snapshot;
// The sheets as the palette and scale last applied give them, each built
// when first asked for: start-up applies the theme twice (read, then at the
// screen's scale) and its first frame needs only the base sheet.
QString g_qss;
QString g_base_qss;
QString g_shell_qss;
bool g_base_built = false;
bool g_qss_built = false;
bool g_shell_built = false;

// The widgets that carry the shell's sheet and are still alive.
std::vector<QPointer<QWidget>>& shell_tops() {
    static std::vector<QPointer<QWidget>> tops;
    std::erase_if(tops, [](const QPointer<QWidget>& w) { return w.isNull(); });
    return tops;
}

fs::path theme_path() { return userdata_path("ui_theme.json"); }

// The whole text, "#RRGGBB" and nothing after it: a pattern anchored with
// "$" would pass "#RRGGBB\n", which QColor refuses and paints as black.
bool is_colour(const Json& v) { return v.is_string() && is_theme_colour(v.get_ref<const std::string&>()); }

bool is_plain_family(const Json& v) { return v.is_string() && is_theme_font_family(v.get_ref<const std::string&>()); }

// The file laid over the defaults. Values that would break a style sheet
// fall back to the built-in ones; a font size that is no number counts as 13.
Json read_checked_theme() {
    const Json& defaults = theme_defaults();
    Json theme = defaults;
    Json file = read_json_file(theme_path(), Json());
    if (!file.is_object()) return theme;
    for (auto it = file.begin(); it != file.end(); ++it) theme[it.key()] = it.value();
    for (const char* key : kColourKeys)
        if (!is_colour(theme[key])) theme[key] = defaults[key];
    if (!is_plain_family(theme["font_family"])) theme["font_family"] = defaults["font_family"];
    const Json& size = theme["font_size"];
    if (!size.is_number() || !std::isfinite(size.get<double>())) theme["font_size"] = 13;
    return theme;
}

QString build_base_qss(const ThemePalette& c) {
    const QString f = c.FONT_FAMILY;
    return QString(
               "* { font-family: \"%1\", monospace; font-size: %2px; color: %3; }\n"
               "QMainWindow, QWidget { background-color: %4; }\n"
               // A page and what it holds show the page's picture; the kit's
               // looks, more specific, still give their own grounds.
               "tv--ui--BgWidget, tv--ui--BgWidget QWidget { background: transparent; }\n"
               "QScrollArea { background: transparent; border: none; }\n"
               "QScrollBar:vertical { background: %5; width: 8px; border-radius: 4px; }\n"
               "QScrollBar::handle:vertical { background: %6; border-radius: 4px; min-height: 20px; }\n"
               "QScrollBar::handle:vertical:hover { background: %7; }\n"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }\n"
               "QScrollBar:horizontal { background: %5; height: 8px; border-radius: 4px; }\n"
               "QScrollBar::handle:horizontal { background: %6; border-radius: 4px; }\n"
               "QLineEdit, QComboBox { background: %8; border: 1px solid %6; border-radius: 3px;"
               " padding: 4px 8px; color: %3; font-family: \"%1\"; }\n"
               "QLineEdit:focus { border: 1px solid %7; }\n"
               // A plain list below the box: the menu-like one kept a row of a
               // short list out of view behind its scroll arrows.
               "QComboBox { combobox-popup: 0; }\n"
               "QComboBox::drop-down { border: none; }\n"
               "QComboBox QAbstractItemView { background: %8; border: 1px solid %6; color: %3;"
               " selection-background-color: %9; }\n"
               "QSlider::groove:horizontal { background: %8; height: 6px; border-radius: 3px; }\n"
               "QSlider::handle:horizontal { background: %7; width: 16px; height: 16px;"
               " margin: -5px 0; border-radius: 8px; }\n"
               "QSlider::sub-page:horizontal { background: %9; border-radius: 3px; }\n"
               "QMessageBox, QDialog { background-color: %10; }\n"
               "QToolTip { background: %8; border: 1px solid %7; color: %3; padding: 4px; }\n")
        .arg(f)
        .arg(sc(13))
        .arg(c.WHITE, c.BG, c.PANEL, c.BORDER, c.ORANGE, c.PANEL2, c.ORANGE2)
        .arg(c.BG2);
}

void apply(const Json& theme) {
    auto col = [&](const char* key) { return q(theme[key].get<std::string>()); };
    ThemePalette p = g_live;
    p.BG = col("BG");
    p.BG2 = col("BG2");
    p.PANEL = col("PANEL");
    p.PANEL2 = col("PANEL2");
    p.BORDER = col("BORDER");
    p.ORANGE = col("ORANGE");
    p.CYAN = col("CYAN");
    p.YELLOW = col("YELLOW");
    p.GREEN = col("GREEN");
    p.RED = col("RED");
    p.PURPLE = col("PURPLE");
    p.PINK = col("PINK");
    p.WHITE = col("WHITE");
    p.GRAY = col("GRAY");
    p.GRAY2 = col("GRAY2");
    p.GRAY3 = col("GRAY3");
    p.ORANGE2 = "#96321A";
    p.FONT_FAMILY = col("font_family");
    g_live = p;
    g_theme = theme;
    // One factor for everything the theme sizes: the sheets built here and
    // every sc() after them.
    set_scale(screen_factor() * (theme["font_size"].get<double>() / 13.0));
    // The window's own dialogs carry their kinds in the fixed colours in a
    // sheet of their own (use_fixed_palette): copies of every kind in the
    // global sheet made every page's widgets try twice the rules.
    g_base_built = g_qss_built = false;
    g_loaded = true;
    // Widgets that carry the shell's sheet take the new one now, when it
    // changed; with none, it waits until asked for.
    if (shell_tops().empty()) {
        g_shell_built = false;
        return;
    }
    const QString shell = shell_qss(g_live);
    const bool changed = !g_shell_built || shell != g_shell_qss;
    g_shell_qss = shell;
    g_shell_built = true;
    if (!changed) return;
    for (const auto& w : shell_tops()) w->setStyleSheet(g_shell_qss);
}

void ensure_loaded() {
    if (!g_loaded) load_theme();
}

// A sheet as the theme last applied gives it, built on the first ask.
template <class Build>
const QString& built(QString& sheet, bool& is_built, Build build) {
    ensure_loaded();
    if (!is_built) {
        sheet = build();
        is_built = true;
    }
    return sheet;
}

const QString& built_base() { return built(g_base_qss, g_base_built, [] { return build_base_qss(g_live); }); }

}  // namespace

const Json& theme_defaults() {
    static const Json defaults = [] {
        Json d = Json::object();
        d["BG"] = "#06060E";
        d["BG2"] = "#0C0C18";
        d["PANEL"] = "#10101E";
        d["PANEL2"] = "#18182A";
        d["BORDER"] = "#2A2A3C";
        d["ORANGE"] = "#FA4C29";
        d["CYAN"] = "#00DCC8";
        d["YELLOW"] = "#FFDC3C";
        d["GREEN"] = "#3CDC64";
        d["RED"] = "#DC3C3C";
        d["PURPLE"] = "#A050DC";
        d["PINK"] = "#DC50A0";
        d["WHITE"] = "#F0F0FF";
        d["GRAY"] = "#404055";
        d["GRAY2"] = "#606080";
        d["GRAY3"] = "#9090B0";
        d["font_family"] = "Courier New";
        d["font_size"] = 13;
        return d;
    }();
    return defaults;
}

const ThemePalette& live() {
    ensure_loaded();
    return g_live;
}

const ThemePalette& pal() {
    if (!g_snapshot) g_snapshot = live();
    return *g_snapshot;
}

void retake_palette_snapshot() { g_snapshot = live(); }

const QString& global_qss() {
    return built(g_qss, g_qss_built, [] { return built_base() + kit_qss(g_live); });
}

void apply_global_qss() { qApp->setStyleSheet(global_qss()); }

const QString& base_qss() { return built_base(); }

void apply_base_qss() { qApp->setStyleSheet(base_qss()); }

const QString& shell_sheet() { return built(g_shell_qss, g_shell_built, [] { return shell_qss(g_live); }); }

void use_menu_looks(QWidget* menu) { menu->setStyleSheet(start_menu_qss(live())); }

void use_shell_looks(QWidget* top) {
    top->setStyleSheet(shell_sheet());
    shell_tops().emplace_back(top);
}

Json load_theme() {
    if (!g_loaded) {
        g_live.RED_DIM = "#3C1010";
        g_live.BLACK = "#000000";
    }
    Json theme = read_checked_theme();
    apply(theme);
    return theme;
}

void use_screen_factor(double factor) {
    set_screen_factor(factor);
    if (g_loaded)
        apply(g_theme);
    else
        load_theme();
}

Json get_current_theme() { return read_checked_theme(); }

void save_theme(const Json& theme) {
    Json out = Json::object();
    for (auto it = theme_defaults().begin(); it != theme_defaults().end(); ++it)
        if (theme.contains(it.key())) out[it.key()] = theme[it.key()];
    for (auto it = theme.begin(); it != theme.end(); ++it)
        if (!out.contains(it.key())) out[it.key()] = it.value();
    // A hand-edited theme that cannot be read is kept, not written over.
    if (!keep_unreadable_beside(theme_path(), is_json_object, "Theme"))
        throw std::runtime_error("ui_theme.json could not be read and was left as it is");
    write_json_file(theme_path(), out, 2, true);
}

Json reset_theme() {
    const fs::path p = theme_path();
    if (fs::exists(p)) fs::remove(p);
    return load_theme();
}

QString btn_rules(const ThemePalette& c, const QString& selector, const QString& bg, const QString& fg,
                  const QString& hover, const QString& border, bool bold, const QString& padding, int radius) {
    return QString(
               "%12 { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
               " padding: %5; font-size: %6px; font-weight: %7; font-family: \"%8\"; }\n"
               "%12:hover { background: %9; border-color: %2; }\n"
               "%12:pressed { background: %1; }\n"
               "%12:disabled { background: %10; color: %11; border-color: %11; }\n")
        .arg(bg, fg, border)
        .arg(radius)
        .arg(padding)
        .arg(sc(13))
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"), c.FONT_FAMILY, hover, c.PANEL, c.GRAY, selector);
}

QString btn_style(const QString& bg, const QString& fg, const QString& hover, const QString& border,
                  bool bold, const QString& padding, int radius) {
    return btn_rules(live(), "QPushButton", bg, fg, hover, border, bold, padding, radius);
}

QString primary_btn_style(const QString& padding) {
    const ThemePalette& c = live();
    return btn_style(c.ORANGE2, c.WHITE, c.ORANGE, c.ORANGE, true, padding);
}

}  // namespace tv::ui
