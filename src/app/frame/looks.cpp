#include "app/frame/looks.hpp"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <tuple>

#include "core/content/palette.hpp"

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

const DialogLooks& dialog_looks() {
    static const DialogLooks d;
    return d;
}

ThemePalette fixed_palette_in(const QString& font_family) {
    namespace f = tv::palette;
    ThemePalette p;
    p.BG = q_colour(f::BG);
    p.BG2 = q_colour(f::BG2);
    p.PANEL = q_colour(f::PANEL);
    p.PANEL2 = q_colour(f::PANEL2);
    p.BORDER = q_colour(f::BORDER);
    p.ORANGE = q_colour(f::ORANGE);
    p.ORANGE2 = q_colour(f::ORANGE_DIM);  // outside the theme already
    p.CYAN = q_colour(f::CYAN);
    p.YELLOW = q_colour(f::YELLOW);
    p.GREEN = q_colour(f::GREEN);
    p.RED = q_colour(f::RED);
    p.RED_DIM = q_colour(f::RED_DIM);
    p.PURPLE = q_colour(f::PURPLE);
    p.PINK = q_colour(f::PINK);
    p.GRAY = q_colour(f::GRAY);
    p.GRAY2 = q_colour(f::GRAY2);
    p.GRAY3 = q_colour(f::GRAY3);
    p.WHITE = q_colour(f::WHITE);
    p.BLACK = q_colour(f::BLACK);
    p.FONT_FAMILY = font_family;
    return p;
}

const ThemePalette& fixed_palette() {
    static const ThemePalette p = fixed_palette_in(pal().FONT_FAMILY);
    return p;
}

void use_fixed_palette(QWidget* dialog) { dialog->setProperty("looks", QStringLiteral("fixed")); }

namespace {

// One selector narrowed to a marked dialog: the widgets inside it, and the
// dialog itself (the mark goes on the last part, before its states).
QString scoped(const QString& selector) {
    static const QString mark = QStringLiteral("[looks=\"fixed\"]");
    const QString sel = selector.trimmed();
    const int last = int(sel.lastIndexOf(' ')) + 1;
    const int close = int(sel.lastIndexOf(']'));
    int states = int(sel.indexOf(':', std::max(last, close)));
    if (states < 0) states = int(sel.size());
    QString self = sel;
    self.insert(states, mark);
    return "*" + mark + " " + sel + ", " + self;
}

}  // namespace

QString fixed_scope(const QString& rules) {
    QString out;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = rules.indexOf('{', at);
        if (open < 0) break;
        const qsizetype close = rules.indexOf('}', open);
        if (close < 0) break;
        QStringList selectors;
        for (const QString& s : rules.mid(at, open - at).split(',', Qt::SkipEmptyParts))
            if (!s.trimmed().isEmpty()) selectors << scoped(s);
        out += selectors.join(", ") + " " + rules.mid(open, close - open + 1) + "\n";
        at = close + 1;
    }
    return out;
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

// A button on the panel with text and frame in one colour (its accent's),
// greyed while disabled.
QString outlined(const ThemePalette& c, const char* kind, int border_px, const char* padding, int font_px, bool bold) {
    return QString("QPushButton[kind=\"%1\"] { background: %2; color: %3; border: %4px solid %3; border-radius: 4px;"
                   " font-size: %5px; font-weight: %6; padding: %7; }\n"
                   "QPushButton[kind=\"%1\"]:disabled { color: %8; border-color: %8; }\n")
        .arg(kind, c.PANEL, c.WHITE)
        .arg(border_px)
        .arg(font_px)
        .arg(bold ? "bold" : "normal", padding, c.GRAY);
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
    // A list that scrolls on the page, and what it holds.
    s += QString("QScrollArea[kind=\"page_scroll\"] { background: transparent; border: none; }\n"
                 "QScrollArea[kind=\"page_scroll\"] QScrollBar:vertical { width: 8px; background: %1; }\n"
                 "QScrollArea[kind=\"page_scroll\"] QScrollBar::handle:vertical { background: %2; }\n")
             .arg(c.PANEL2, c.BORDER);
    s += "QWidget[kind=\"transparent\"], QWidget[kind=\"transparent\"] * { background: transparent; }\n";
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
    // The end-of-week dialogs: the dialog, the framed panels, their buttons,
    // the option cards of a dilemma and the negotiation's controls.
    const DialogLooks& d = dialog_looks();
    const char* const accents[] = {"ORANGE", "CYAN", "GREEN", "RED", "YELLOW", "PURPLE", "PINK", "WHITE", "GRAY3", "BORDER"};
    s += QString("QDialog[kind=\"week_dialog\"] { background: %1; color: %2; font-family: \"%3\"; }\n")
             .arg(c.BG2, c.WHITE, c.FONT_FAMILY);
    const std::tuple<const char*, QString, int, int> panels[] = {{"day_night", c.BG2, 1, 8},
                                                                 {"negotiation", d.NEGOTIATION_BG, 2, 8},
                                                                 {"stage_up", d.STAGE_UP_BG, 4, 12},
                                                                 {"crisis", d.CRISIS_BG, 2, 8},
                                                                 {"burnout", d.BURNOUT_BG, 2, 8}};
    for (const auto& [variant, bg, px, radius] : panels)
        s += QString("QFrame[kind=\"week_panel\"][variant=\"%1\"] { background: %2; border: %3px solid %4;"
                     " border-radius: %5px; }\n")
                 .arg(variant, bg)
                 .arg(px)
                 .arg(c.BORDER)
                 .arg(radius);
    for (const char* accent : accents) {
        const QString col = colour_in(c, accent);
        s += QString("QFrame[kind=\"week_panel\"][accent=\"%1\"] { border-color: %2; }\n"
                     "QPushButton[kind=\"week_button\"][accent=\"%1\"] { color: %2; border-color: %2; }\n"
                     "QPushButton[kind=\"week_button\"][accent=\"%1\"]:hover { background: %2; color: %3; }\n"
                     "QFrame[kind=\"option_card\"][accent=\"%1\"] { border-color: %2; }\n"
                     "QPushButton[kind=\"deal_button\"][accent=\"%1\"] { color: %2; border-color: %2; }\n"
                     "QPushButton[kind=\"deal_button\"][accent=\"%1\"]:hover { background: %2; color: %4; }\n"
                     "QPushButton[kind=\"stage_go\"][accent=\"%1\"] { color: %2; border-color: %2; }\n")
                 .arg(accent, col, d.BUTTON_HOVER_TEXT, c.BG);
    }
    s += outlined(c, "week_button", 2, "4px 12px", sc(12), true);
    s += QString("QFrame[kind=\"option_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QFrame[kind=\"option_card\"]:hover { background: %3; }\n")
             .arg(c.PANEL, c.BORDER, d.OPTION_HOVER);
    // The negotiation: its buttons, the arguments, the filled answer, the
    // mood bar and the demand slider.
    s += outlined(c, "deal_button", 1, "8px 14px", sc(11), false);
    const std::tuple<const char*, QString, QString, QString> filled[] = {{"accepted", c.GREEN, c.BG, d.ACCEPT_HOVER},
                                                                         {"refused", c.RED, c.WHITE, d.REFUSE_HOVER}};
    for (const auto& [variant, bg, fg, hover] : filled)
        s += QString("QPushButton[kind=\"deal_button\"][variant=\"%1\"] { background: %2; color: %3; border-color: %2;"
                     " font-weight: bold; }\n"
                     "QPushButton[kind=\"deal_button\"][variant=\"%1\"]:hover { background: %4; color: %3; }\n")
                 .arg(variant, bg, fg, hover);
    s += QString("QPushButton[kind=\"argument\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " padding: 5px 10px; font-size: %4px; }\n"
                 "QPushButton[kind=\"argument\"]:hover { background: %5; color: %6; }\n"
                 "QPushButton[kind=\"argument\"]:disabled { color: %7; border-color: %8; }\n")
             .arg(c.PANEL, c.WHITE, c.BORDER)
             .arg(sc(11))
             .arg(c.CYAN, c.BG, c.GRAY, c.PANEL2);
    s += QString("QProgressBar[kind=\"mood\"] { background: %1; border-radius: 6px; }\n"
                 "QProgressBar[kind=\"mood\"]::chunk { background: %2; border-radius: 6px; }\n"
                 "QSlider[kind=\"demand\"]::groove:horizontal { background: %1; height: 8px; border-radius: 4px; }\n"
                 "QSlider[kind=\"demand\"]::handle:horizontal { background: %2; width: 18px; height: 18px; margin: -5px 0;"
                 " border-radius: 9px; }\n"
                 "QSlider[kind=\"demand\"]::sub-page:horizontal { background: %2; border-radius: 4px; }\n")
             .arg(c.PANEL2, c.GREEN);
    // The stage-up, crisis and burnout buttons.
    s += QString("QPushButton[kind=\"stage_go\"] { background: transparent; color: %1; border: 2px solid %1; border-radius: 6px;"
                 " padding: 12px 32px; font-size: %2px; font-weight: bold; }\n"
                 "QPushButton[kind=\"stage_go\"]:hover { background: %3; }\n")
             .arg(c.ORANGE)
             .arg(sc(15))
             .arg(d.STAGE_GO_HOVER);
    s += QString("QPushButton[kind=\"crisis_choice\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                 " padding: 8px 16px; font-size: %3px; }\n"
                 "QPushButton[kind=\"crisis_choice\"]:hover { background: %4; }\n"
                 "QPushButton[kind=\"crisis_ok\"] { background: %1; color: %5; border: 1px solid %6; border-radius: 4px;"
                 " padding: 8px 16px; }\n")
             .arg(c.PANEL, c.YELLOW)
             .arg(sc(12))
             .arg(d.CRISIS_HOVER, c.GRAY3, c.BORDER);
    s += QString("QPushButton[kind=\"burnout_ok\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                 " padding: 10px 24px; font-size: %3px; font-weight: bold; }\n"
                 "QPushButton[kind=\"burnout_ok\"]:hover { background: %4; }\n")
             .arg(d.BURNOUT_BUTTON_BG, c.RED)
             .arg(sc(14))
             .arg(d.BURNOUT_BUTTON_HOVER);
    // orange_btn and dark_btn as kinds, for the dialogs that keep the fixed
    // colours (the kit's buttons carry the theme's in a sheet of their own).
    s += QString("QPushButton[kind=\"primary\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                 " padding: 6px 14px; font-weight: bold; font-family: \"%4\"; }\n"
                 "QPushButton[kind=\"primary\"]:hover { background: %3; }\n"
                 "QPushButton[kind=\"primary\"]:disabled { background: %5; color: %6; border-color: %6; }\n"
                 "QPushButton[kind=\"secondary\"] { background: %7; color: %2; border: 1px solid %8; border-radius: 3px;"
                 " padding: 5px 12px; font-family: \"%4\"; font-size: 12px; }\n"
                 "QPushButton[kind=\"secondary\"]:hover { background: %9; border-color: %3; color: %3; }\n")
             .arg(c.ORANGE2, c.WHITE, c.ORANGE, c.FONT_FAMILY, c.PANEL, c.GRAY, c.PANEL2, c.BORDER)
             .arg(d.DARK_BUTTON_HOVER);
    // Small tags beside a record's name.
    s += QString("QLabel[kind=\"tag\"][variant=\"own\"] { background: %1; border: 1px solid %2; }\n").arg(l.OWN_TAG_BG, c.CYAN);
    s += QString("QLabel[kind=\"tag\"][variant=\"remix\"] { background: %1; }\n").arg(l.REMIX_TAG_BG);
    return s;
}

QString colour_named(const std::string& name) { return colour_in(pal(), name); }

QString fixed_colour_named(const std::string& name) { return colour_in(fixed_palette(), name); }

}  // namespace tv::ui
