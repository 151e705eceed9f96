#include "app/frame/looks.hpp"

#include <tuple>

#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

const FixedLooks& looks() {
    static const FixedLooks l;
    return l;
}

const RoomLooks& room_looks() {
    static const RoomLooks r;
    return r;
}

const ScoreLooks& score_looks() {
    static const ScoreLooks s;
    return s;
}

const ChartLooks& chart_looks() {
    static const ChartLooks c;
    return c;
}

namespace {

// The palette's colour of a name; WHITE for one it does not have.
QString colour_in(const ThemePalette& c, const std::string& name) {
    const std::pair<const char*, const QString*> names[] = {
        {"BG", &c.BG},         {"BG2", &c.BG2},     {"PANEL", &c.PANEL},   {"PANEL2", &c.PANEL2},
        {"BORDER", &c.BORDER}, {"ORANGE", &c.ORANGE}, {"ORANGE2", &c.ORANGE2}, {"CYAN", &c.CYAN},
        {"YELLOW", &c.YELLOW}, {"GREEN", &c.GREEN}, {"RED", &c.RED},       {"RED_DIM", &c.RED_DIM},
        {"PURPLE", &c.PURPLE}, {"PINK", &c.PINK},   {"WHITE", &c.WHITE},   {"GRAY", &c.GRAY},
        {"GRAY2", &c.GRAY2},   {"GRAY3", &c.GRAY3}, {"BLACK", &c.BLACK}};
    for (const auto& [n, v] : names)
        if (name == n) return *v;
    return c.WHITE;
}

// A bold button of btn_style's form under the kind's selector.
QString button(const ThemePalette& c, const char* kind, const QString& bg, const QString& fg, const QString& hover,
               const QString& border, const QString& padding = "6px 14px", int font_px = 0) {
    const QString sel = QString("QPushButton[kind=\"%1\"]").arg(kind);
    QString rules = btn_rules(c, sel, bg, fg, hover, border, true, padding);
    if (font_px > 0) rules += QString("%1 { font-size: %2px; }\n").arg(sel).arg(font_px);
    return rules;
}

QString stripe(const QString& variant, const QString& bg, int width, const QString& colour) {
    return QString("QFrame[kind=\"stripe\"][variant=\"%1\"] { background: %2; border: none; border-left: %3px solid %4; }\n")
        .arg(variant, bg)
        .arg(width)
        .arg(colour);
}

}  // namespace

QString kit_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    QString s;
    // Cards: the panel with its border, an accent colour for the border.
    s += QString("QFrame[kind=\"card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n").arg(c.PANEL, c.BORDER);
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE"})
        s += QString("QFrame[kind=\"card\"][accent=\"%1\"] { border-color: %2; }\n").arg(accent, colour_in(c, accent));
    // The charts' position box: a 2 px border in the rank's colour.
    s += QString("QFrame[kind=\"position_box\"] { background: %1; border: 2px solid %2; border-radius: 6px; }\n")
             .arg(l.CHART_OWN_BG, c.GRAY2);
    for (const char* accent : {"ORANGE", "GREEN", "YELLOW", "GRAY2"})
        s += QString("QFrame[kind=\"position_box\"][accent=\"%1\"] { border-color: %2; }\n").arg(accent, colour_in(c, accent));
    s += QString("QFrame[kind=\"glass_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.GLASS_BG, c.BORDER);
    s += QString("QFrame[kind=\"room_frame\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.ROOM_BG, c.BORDER);
    s += QString("QFrame[kind=\"figures\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.FIGURES_BG, c.BORDER);
    s += QString("QFrame[kind=\"warning_box\"] { background: %1; border: 2px solid %2; }\n").arg(l.BURNOUT_BG, c.RED);
    // Cards with a coloured edge on the left.
    s += stripe("offer_covered", l.OFFER_COVERED_BG, 4, c.GREEN);
    s += stripe("offer_open", l.OFFER_OPEN_BG, 4, c.RED);
    s += stripe("hint", l.HINT_BG, 3, c.YELLOW);
    s += stripe("tip", l.TIP_BG, 3, c.ORANGE);
    s += stripe("set_fits", c.PANEL2, 3, c.GREEN);
    s += stripe("set_misfit", c.PANEL2, 3, c.RED);
    s += stripe("lib_fits", c.PANEL2, 3, l.LIB_FITS);
    s += stripe("lib_misfit", c.PANEL2, 3, l.LIB_MISFIT);
    // Finances: the balance, a running loan, an offer open or closed, a
    // movement of money, the history's tabs and tables.
    s += stripe("balance", c.PANEL, 4, c.YELLOW);
    s += stripe("loan", c.PANEL, 4, c.RED);
    s += QString("QFrame[kind=\"offer_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QFrame[kind=\"offer_card\"][variant=\"closed\"] { background: %3; }\n")
             .arg(c.PANEL2, c.BORDER, c.BG2);
    s += QString("QFrame[kind=\"hint_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.ACHIEVED_BG, c.YELLOW);
    // Settings: volume, mute, own music, language, the catalogue box.
    s += QString("QSlider[kind=\"volume\"]::groove:horizontal { background: %1; height: 8px; border-radius: 3px; }\n"
                 "QSlider[kind=\"volume\"]::sub-page:horizontal { background: %2; border-radius: 3px; }\n"
                 "QSlider[kind=\"volume\"]::handle:horizontal { background: %2; width: 18px; height: 18px;"
                 " margin: -5px 0; border-radius: 9px; }\n")
             .arg(c.PANEL2, c.PURPLE);
    const QString toggle = "QPushButton[kind=\"%1\"][variant=\"%2\"] { background: %3; color: %4; border: 1px solid %5;"
                           " border-radius: 4px; padding: 6px 10px; font-family: \"Courier New\"; font-size: %6px;%7 }\n"
                           "QPushButton[kind=\"%1\"][variant=\"%2\"]:hover { background: %8; }\n";
    s += toggle.arg("mute", "on", l.MUTE_ON_BG, c.RED, c.RED).arg(sc(12)).arg("", l.MUTE_HOVER);
    s += toggle.arg("mute", "off", c.PANEL, c.WHITE, c.BORDER).arg(sc(12)).arg("", l.MUTE_HOVER);
    s += toggle.arg("own_music", "on", l.OWN_MUSIC_BG, l.OWN_MUSIC_FG, l.OWN_MUSIC_FG)
             .arg(sc(12))
             .arg(" font-weight: bold;", l.OWN_MUSIC_HOVER);
    s += toggle.arg("own_music", "off", c.PANEL, c.WHITE, c.BORDER).arg(sc(12)).arg("", l.NO_MUSIC_HOVER);
    s += QString("QComboBox[kind=\"language\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " padding: 5px 10px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QComboBox[kind=\"language\"] QAbstractItemView { background: %6; color: %2; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(12))
             .arg(c.PANEL);
    s += QString("QFrame[kind=\"catalog_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QFrame[kind=\"catalog_box\"][variant=\"missing\"] { border-color: %3; }\n")
             .arg(c.PANEL2, l.CATALOG_EDGE, c.ORANGE);
    // Social: a post open or closed, and the button that posts it.
    s += stripe("post_open", l.POST_OPEN_BG, 4, c.PINK);
    s += stripe("post_closed", c.PANEL2, 4, c.GRAY);
    s += QString("QPushButton[kind=\"post\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                 " padding: 6px 14px; font-family: \"%3\"; font-size: %4px; font-weight: bold; }\n"
                 "QPushButton[kind=\"post\"]:hover { background: %5; }\n")
             .arg(l.POST_BG, c.PINK, c.FONT_FAMILY)
             .arg(sc(12))
             .arg(l.POST_HOVER);
    // Collection: the hot style, the filter row, the sell-all button.
    s += QString("QFrame[kind=\"hot_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.HOT_BG, c.ORANGE);
    s += QString("QComboBox[kind=\"lib_filter\"], QLineEdit[kind=\"lib_filter\"] { background: %1; color: %2;"
                 " border: 1px solid %3; border-radius: 3px; padding: 3px 8px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QCheckBox[kind=\"lib_filter\"] { color: %6; font-family: \"%4\"; font-size: %5px; }\n"
                 "QCheckBox[kind=\"lib_filter\"]::indicator { width: 14px; height: 14px; border: 1px solid %3;"
                 " background: %1; }\n"
                 "QCheckBox[kind=\"lib_filter\"]::indicator:checked { background: %7; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(10))
             .arg(c.GRAY3, c.RED);
    s += QString("QPushButton[kind=\"sell_all\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 3px;"
                 " padding: 5px 10px; font-size: %3px; }\n"
                 "QPushButton[kind=\"sell_all\"]:hover { background: %2; color: %4; }\n")
             .arg(c.PANEL, c.RED)
             .arg(sc(10))
             .arg(c.WHITE);
    s += QString("QFrame[kind=\"money_row\"] { background: %1; border: none; border-bottom: 1px solid %2; }\n")
             .arg(c.PANEL, c.BORDER);
    s += QString("QTabWidget[kind=\"finance_tabs\"]::pane { background: %1; border: none; }\n"
                 "QTabWidget[kind=\"finance_tabs\"] QTabBar::tab { background: %2; color: %3; padding: 8px 14px;"
                 " border: none; font-family: \"%4\"; font-size: %5px; min-width: 100px; }\n"
                 "QTabWidget[kind=\"finance_tabs\"] QTabBar::tab:selected { background: %6; color: %7;"
                 " border-bottom: 2px solid %7; }\n")
             .arg(c.BG, c.BG2, c.GRAY2, c.FONT_FAMILY)
             .arg(sc(11))
             .arg(c.PANEL, c.YELLOW);
    s += QString("QTableWidget[kind=\"finance_table\"] { background: %1; color: %2; gridline-color: %3;"
                 " border: 1px solid %3; font-family: \"%4\"; font-size: %5px; alternate-background-color: %6;"
                 " selection-background-color: %7; selection-color: %8; }\n"
                 "QTableWidget[kind=\"finance_table\"]::item { padding: 3px; }\n"
                 "QTableWidget[kind=\"finance_table\"] QHeaderView::section { background: %6; color: %7;"
                 " font-weight: bold; border: 1px solid %3; padding: 4px; font-size: %5px; }\n")
             .arg(c.BG2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(10))
             .arg(c.PANEL, c.YELLOW, c.BLACK);
    // A list that scrolls on the page, and what it holds.
    s += QString("QScrollArea[kind=\"page_scroll\"] { background: transparent; border: none; }\n"
                 "QScrollArea[kind=\"page_scroll\"] QScrollBar:vertical { width: 8px; background: %1; }\n"
                 "QScrollArea[kind=\"page_scroll\"] QScrollBar::handle:vertical { background: %2; }\n")
             .arg(c.PANEL2, c.BORDER);
    s += "QWidget[kind=\"transparent\"], QWidget[kind=\"transparent\"] * { background: transparent; }\n";
    s += QString("QAbstractScrollArea[kind=\"card_list\"] { background: transparent; border: none; }\n"
                 "QAbstractScrollArea[kind=\"card_list\"] QScrollBar:vertical { width: 8px; background: %1; }\n"
                 "QAbstractScrollArea[kind=\"card_list\"] QScrollBar::handle:vertical { background: %2; }\n")
             .arg(c.PANEL2, c.BORDER);
    s += QString("QLabel[kind=\"slot_dots\"] { font-size: %1px; background: transparent; }\n").arg(sc(18));
    s += QString("QComboBox[kind=\"chooser\"] { border: 1px solid %1; }\n").arg(c.ORANGE);
    // Progress bars: the track in PANEL2, the chunk in the accent.
    s += QString("QProgressBar[kind=\"meter\"] { background: %1; border: none; border-radius: 2px; }\n").arg(c.PANEL2);
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE", "PINK"})
        s += QString("QProgressBar[kind=\"meter\"][accent=\"%1\"]::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(accent, colour_in(c, accent));
    // Sliders coloured by their accent.
    s += QString("QSlider[kind=\"hours\"]::groove:horizontal { background: %1; height: 6px; border-radius: 3px; }\n").arg(c.PANEL2);
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE", "PINK", "GRAY3"}) {
        const QString col = colour_in(c, accent);
        s += QString("QSlider[kind=\"hours\"][accent=\"%1\"]::sub-page:horizontal { background: %2; border-radius: 3px; }\n"
                     "QSlider[kind=\"hours\"][accent=\"%1\"]::handle:horizontal { background: %2; width: 16px; height: 16px;"
                     " margin: -5px 0; border-radius: 8px; }\n")
                 .arg(accent, col);
    }
    // Buttons.
    s += button(c, "danger", l.DANGER_BG, c.RED, l.DANGER_HOVER, c.RED);
    s += button(c, "travel", "transparent", c.RED, l.TRAVEL_HOVER, c.RED, "2px 10px", sc(10));
    s += button(c, "accepted", l.ACCEPTED_BG, c.GREEN, l.ACCEPTED_BG, c.GREEN, "6px 16px");
    s += button(c, "save", l.SAVE_BG, c.GREEN, l.SAVE_HOVER, c.GREEN);
    s += button(c, "clear", l.BUTTON_BG, c.RED, l.TRAVEL_HOVER, c.RED);
    {
        // btn_style's plain button, smaller, cyan while chosen.
        s += btn_rules(c, "QPushButton[kind=\"filter_word\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
        s += QString("QPushButton[kind=\"filter_word\"] { font-size: %1px; }\n"
                     "QPushButton[kind=\"filter_word\"]:checked { background: %2; color: %3; }\n")
                 .arg(sc(9))
                 .arg(c.CYAN, l.CHECKED_TEXT);
    }
    // Dialog parts: figure tiles, the chart's tabs and ranges, its area, a
    // plain button.
    s += QString("QFrame[kind=\"tile\"] { background: %1; border-radius: 4px; }\n").arg(c.PANEL);
    s += btn_rules(c, "QPushButton[kind=\"plain\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    s += btn_rules(c, "QPushButton[kind=\"chart_tab\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    for (const char* accent : {"ORANGE", "GREEN", "CYAN", "PURPLE"})
        s += QString("QPushButton[kind=\"chart_tab\"][accent=\"%1\"]:checked { background: %2; color: %3;"
                     " border-bottom: 3px solid %3; }\n")
                 .arg(accent, chart_looks().TAB_CHECKED, colour_in(c, accent));
    s += btn_rules(c, "QPushButton[kind=\"range_tab\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    s += QString("QPushButton[kind=\"range_tab\"]:checked { background: %1; color: %2; border-bottom: 3px solid %2; }\n")
             .arg(c.PANEL2, c.WHITE);
    s += QString("QLabel[kind=\"chart_area\"] { background: %1; border: 1px solid %2; color: %3; }\n")
             .arg(c.PANEL, c.BORDER, c.GRAY3);
    // The highscore lists and the consent dialog.
    const ScoreLooks& h = score_looks();
    s += QString("QFrame[kind=\"header_bar\"] { background: %1; border-radius: 3px; }\n").arg(c.PANEL2);
    s += QString("QFrame[kind=\"score_row\"] { background: %1; border: 1px solid %2; border-radius: 3px; }\n")
             .arg(c.PANEL, c.BORDER);
    const std::pair<const char*, QString> medals[] = {{"gold", h.GOLD}, {"silver", h.SILVER}, {"bronze", h.BRONZE}};
    for (const auto& [medal, colour] : medals)
        s += QString("QFrame[kind=\"score_row\"][variant=\"%1\"] { background: %2; border-color: %3; }\n")
                 .arg(medal, h.PODIUM_BG, colour);
    s += stripe("score_podium", c.PANEL2, 3, h.GOLD);
    s += stripe("score", c.PANEL2, 3, c.CYAN);
    s += button(c, "upload", h.UPLOAD_BG, c.CYAN, h.UPLOAD_HOVER, c.CYAN);
    s += button(c, "join", h.JOIN_BG, c.GREEN, h.JOIN_HOVER, c.GREEN);
    s += QString("QFrame[kind=\"data_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(c.PANEL2, c.BORDER);
    s += QString("QLineEdit[kind=\"name_field\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                 " padding: 5px; font-family: \"Courier New\"; font-size: %4px; }\n")
             .arg(c.PANEL, c.WHITE, c.BORDER)
             .arg(sc(12));
    s += QString("QCheckBox[kind=\"consent_check\"] { color: %1; font-family: \"Courier New\"; font-size: %2px; }\n"
                 "QCheckBox[kind=\"consent_check\"]::indicator { width: 16px; height: 16px; border: 1px solid %3;"
                 " background: %4; }\n"
                 "QCheckBox[kind=\"consent_check\"]::indicator:checked { background: %5; border-color: %5; }\n")
             .arg(c.WHITE)
             .arg(sc(11))
             .arg(c.BORDER, c.PANEL, c.GREEN);
    // The end of the week: the coloured headers, the body and its scroll
    // bar, the cards with a coloured edge, the footer strip and its button.
    s += QString("QWidget[kind=\"week_body\"], QWidget[kind=\"week_body\"] * { background: %1; }\n").arg(c.BG2);
    const std::tuple<const char*, QString, int, int> headers[] = {{"summary", c.ORANGE, 12, sc(15)},
                                                                  {"new_week", c.CYAN, 10, sc(14)}};
    for (const auto& [variant, bg, padding, px] : headers)
        s += QString("QLabel[kind=\"week_header\"][variant=\"%1\"] { background: %2; color: %3; font-size: %4px;"
                     " font-weight: bold; padding: %5px; font-family: \"Orbitron\", \"Courier New\"; }\n")
                 .arg(variant, bg, c.BG2)
                 .arg(px)
                 .arg(padding);
    s += QString("QScrollArea[kind=\"week_scroll\"] { background: %1; }\n"
                 "QScrollArea[kind=\"week_scroll\"] QScrollBar:vertical { width: 6px; background: %2; }\n"
                 "QScrollArea[kind=\"week_scroll\"] QScrollBar::handle:vertical { background: %3; }\n")
             .arg(c.BG2, c.PANEL, c.BORDER);
    s += QString("QFrame[kind=\"edge_card\"] { background: %1; border: none; border-left: 3px solid %2; border-radius: 3px; }\n")
             .arg(c.PANEL, c.WHITE);
    for (const char* accent : {"GREEN", "CYAN", "RED", "WHITE"})
        s += QString("QFrame[kind=\"edge_card\"][accent=\"%1\"] { border-left-color: %2; }\n").arg(accent, colour_in(c, accent));
    s += QString("QFrame[kind=\"week_footer\"] { background: %1; border: none; border-top: 1px solid %2; }\n").arg(c.BG2, c.BORDER);
    const std::tuple<const char*, QString, QString> gos[] = {{"orange", c.ORANGE, c.CYAN}, {"cyan", c.CYAN, c.ORANGE}};
    for (const auto& [variant, bg, hover] : gos)
        s += QString("QPushButton[kind=\"week_go\"][variant=\"%1\"] { background: %2; color: %3; font-weight: bold;"
                     " font-size: %4px; border-radius: 4px; }\n"
                     "QPushButton[kind=\"week_go\"][variant=\"%1\"]:hover { background: %5; }\n")
                 .arg(variant, bg, c.BG2)
                 .arg(sc(14))
                 .arg(hover);
    s += QString("QPushButton[kind=\"accept_toggle\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 3px;"
                 " font-size: %3px; font-weight: bold; }\n"
                 "QPushButton[kind=\"accept_toggle\"]:hover, QPushButton[kind=\"accept_toggle\"]:checked {"
                 " background: %2; color: %4; }\n"
                 "QPushButton[kind=\"accept_toggle\"]:disabled { color: %5; border-color: %5; }\n")
             .arg(l.TOGGLE_BG, c.GREEN)
             .arg(sc(12))
             .arg(c.BG2, c.GRAY);
    // Small tags beside a record's name.
    s += QString("QLabel[kind=\"tag\"][variant=\"own\"] { background: %1; border: 1px solid %2; }\n").arg(l.OWN_TAG_BG, c.CYAN);
    s += QString("QLabel[kind=\"tag\"][variant=\"remix\"] { background: %1; }\n").arg(l.REMIX_TAG_BG);
    return s;
}

QString colour_named(const std::string& name) { return colour_in(pal(), name); }

}  // namespace tv::ui
