/*
 * Holds one shared instance of each fixed look table and builds the application's style sheet text
 * from a ThemePalette. kit_qss joins rules whose selectors test a widget's kind, variant and
 * accent properties. A widget picks its look by setting those properties rather than carrying a
 * sheet of its own, and Qt matches property selectors when it styles (polishes) the widget.
 * fixed_palette_in builds a palette from the tv::palette constants, and use_fixed_palette puts a
 * sheet built from it on a single dialog, with the end-of-week rules included. colour_in,
 * colour_named and fixed_colour_named turn an accent name into a palette colour, falling back to
 * WHITE.
 */
#include "app/frame/looks.hpp"

#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <tuple>

#include "core/content/palette.hpp"

#include "app/frame/credits_content.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

// Each accessor below hands out one default-constructed instance. It is built on the first call,
// which C++ runs once even across threads, and it lives until exit, so callers may keep the
// reference. The tables' values come from their own types' defaults, not from here.
const CreditsPageLooks& credits_page_looks() {
    static const CreditsPageLooks k;
    return k;
}

const NowPlayingLooks& now_playing_looks() {
    static const NowPlayingLooks k;
    return k;
}

const ProgressLooks& progress_looks() {
    static const ProgressLooks k;
    return k;
}

// FixedLooks, read by kit_qss as l, supplies the colours kit_qss does not take from its palette
// argument. Being one static instance, those colours stay the same whichever palette the sheet is
// built for.
const FixedLooks& looks() {
    static const FixedLooks l;
    return l;
}

const RoomLooks& room_looks() {
    static const RoomLooks r;
    return r;
}

// The score table is read both by grade_colour and by kit_qss's grade and medal rules, so the S
// grade's gold is one value in every place that paints it.
const ScoreLooks& score_looks() {
    static const ScoreLooks s;
    return s;
}

const CareerLooks& career_looks() {
    static const CareerLooks c;
    return c;
}

const ChartLooks& chart_looks() {
    static const ChartLooks c;
    return c;
}

const MapLooks& map_looks() {
    static const MapLooks m;
    return m;
}

const WaveLooks& wave_looks() {
    static const WaveLooks w;
    return w;
}

QString grade_colour(const std::string& grade) {
    const ThemePalette& c = pal();
    if (grade == "S") return score_looks().GOLD;
    if (grade == "A") return c.GREEN;
    if (grade == "B") return c.CYAN;
    if (grade == "C") return c.YELLOW;
    if (grade == "D") return c.RED;
    return c.WHITE;
}

// Read by kit_qss as d for the end-of-week dialogs' grounds and hovers and for the secondary
// button's hover; one instance, like the others.
const DialogLooks& dialog_looks() {
    static const DialogLooks d;
    return d;
}

// Copies each tv::palette constant through q_colour into the field of the same name, except that
// ORANGE2 takes ORANGE_DIM; only the font family comes from the caller. Each call returns a fresh
// value, so a caller can pass any family without touching the copy cached by fixed_palette.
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

// Built once, on the first call, with the font family pal() has at that moment. A later change of
// pal().FONT_FAMILY does not reach this copy, whereas use_fixed_palette and fixed_palette_in build
// from the current family on every call.
const ThemePalette& fixed_palette() {
    static const ThemePalette p = fixed_palette_in(pal().FONT_FAMILY);
    return p;
}

// The dialog is dereferenced at once, so it must not be null. The sheet is built with week_dialogs
// true, so the week_dialog, week_panel, deal_button, stage_go and other rules that kit_qss writes
// only under that flag exist inside this dialog.
void use_fixed_palette(QWidget* dialog) {
    dialog->setProperty("looks", QStringLiteral("fixed"));
    // The dialog's own sheet outranks the global one inside it, so its kinds
    // take the fixed colours; plain widgets keep the theme's base rules.
    dialog->setStyleSheet(kit_qss(fixed_palette_in(pal().FONT_FAMILY), true));
}

namespace {

// The palette's colour of a name; WHITE for one it does not have.
QString colour_in(const ThemePalette& c, const std::string& name) {
    // Nineteen name and pointer pairs, built again on each call. The pointers lead into c, which
    // outlives the loop, and the match is returned by value as a QString. Names are compared
    // exactly and are case-sensitive, so "Cyan", or a name such as "TREND" that is no palette
    // field, ends at WHITE.
    const std::pair<const char*, const QString*> names[] = {
        {"BG", &c.BG},         {"BG2", &c.BG2},     {"PANEL", &c.PANEL},   {"PANEL2", &c.PANEL2},
        {"BORDER", &c.BORDER}, {"ORANGE", &c.ORANGE}, {"ORANGE2", &c.ORANGE2}, {"CYAN", &c.CYAN},
        {"YELLOW", &c.YELLOW}, {"GREEN", &c.GREEN}, {"RED", &c.RED},       {"RED_DIM", &c.RED_DIM},
        {"PURPLE", &c.PURPLE}, {"PINK", &c.PINK},   {"WHITE", &c.WHITE},   {"GRAY", &c.GRAY},
        {"GRAY2", &c.GRAY2},   {"GRAY3", &c.GRAY3}, {"BLACK", &c.BLACK}};
    // A linear scan where the first match wins; each name appears once, so the order of the table
    // changes nothing.
    for (const auto& [n, v] : names)
        if (name == n) return *v;
    return c.WHITE;
}

// A bold button of btn_style's form under the kind's selector.
QString button(const ThemePalette& c, const char* kind, const QString& bg, const QString& fg, const QString& hover,
               const QString& border, const QString& padding = "6px 14px", int font_px = 0) {
    // The kind goes into a property selector: kind "save" gives QPushButton[kind="save"], which
    // only buttons whose kind property is save will match.
    const QString sel = QString("QPushButton[kind=\"%1\"]").arg(kind);
    QString rules = btn_rules(c, sel, bg, fg, hover, border, true, padding);
    // A positive font_px appends a second rule with the same selector after btn_rules' text. At
    // equal specificity Qt applies the later rule, so this size overrides any size btn_rules set
    // there. With the default 0, no size rule is written.
    if (font_px > 0) rules += QString("%1 { font-size: %2px; }\n").arg(sel).arg(font_px);
    return rules;
}

// A button whose hover turns it around: the fill takes `hover_bg`, the text `hover_fg`.
QString swap_button(const ThemePalette& c, const char* kind, const QString& bg, const QString& fg,
                    const QString& border, const QString& hover_bg, const QString& hover_fg, const QString& padding,
                    int font_px, bool bold = true) {
    // Chained arg calls fill the lowest placeholders left. The five-string call fills %1 to %5,
    // arg(font_px) fills %6 and the last call fills %7 to %10. For mix_add this gives MIX_ADD_BG
    // with white text, turning green with white text on hover. The font family goes in quoted, as
    // the palette holds it.
    return QString("QPushButton[kind=\"%1\"] { background: %2; color: %3; border: 1px solid %4; border-radius: 3px;"
                   " padding: %5; font-size: %6px; font-weight: %7; font-family: \"%8\"; }\n"
                   "QPushButton[kind=\"%1\"]:hover { background: %9; color: %10; }\n")
        .arg(kind, bg, fg, border, padding)
        .arg(font_px)
        .arg(bold ? "bold" : "normal", c.FONT_FAMILY, hover_bg, hover_fg);
}

// A button on the panel with text and frame in one colour (its accent's),
// greyed while disabled.
QString outlined(const ThemePalette& c, const char* kind, int border_px, const char* padding, int font_px, bool bold) {
    // Text and border both take %3, the palette's WHITE, and the week_button and deal_button
    // accent rules recolour them. Those rules have two attribute selectors and outrank this one's
    // single selector, whatever their order. The :disabled rule here ties with them and is
    // appended after them in kit_qss, so a disabled button turns grey even when it has an accent.
    return QString("QPushButton[kind=\"%1\"] { background: %2; color: %3; border: %4px solid %3; border-radius: 4px;"
                   " font-size: %5px; font-weight: %6; padding: %7; }\n"
                   "QPushButton[kind=\"%1\"]:disabled { color: %8; border-color: %8; }\n")
        .arg(kind, c.PANEL, c.WHITE)
        .arg(border_px)
        .arg(font_px)
        .arg(bold ? "bold" : "normal", padding, c.GRAY);
}

// Builds the left-edge rule for one variant of kind "stripe"; tv--ui--KindFrame is how Qt style
// sheets spell the type tv::ui::KindFrame. For example, stripe("hint", l.HINT_BG, 3, c.YELLOW)
// gives a HINT_BG fill with no border except a 3 px yellow one on the left. It matches only a
// frame whose kind is stripe and whose variant is hint.
QString stripe(const QString& variant, const QString& bg, int width, const QString& colour) {
    return QString("tv--ui--KindFrame[kind=\"stripe\"][variant=\"%1\"] { background: %2; border: none; border-left: %3px solid %4; }\n")
        .arg(variant, bg)
        .arg(width)
        .arg(colour);
}

}  // namespace

// Joins the tab, scroll area and scroll bar rules, whose colours come from credits_page_looks and
// only the font family from c, with the text that credits_qss builds from that family and c.RED.
// kit_qss appends the result, so the credits page is styled by the same sheet as every other page.
QString credits_kit_qss(const ThemePalette& c) {
    QString s;
    // Credits: the tab bar over the page's own dark ground, the scroll bar
    // in the heading colour.
    const CreditsPageLooks& k = credits_page_looks();
    // One multi-argument call fills %1 to %6. %1, the page ground, serves the pane, the scroll
    // area and the column. %2 is the bar behind the tabs and also the scroll track. %6, the
    // heading colour, gives the chosen tab its text and underline and gives the scroll handle its
    // fill.
    s += QString("QTabWidget[kind=\"credits_tabs\"]::pane { border: none; background: %1; }\n"
                 "QTabWidget[kind=\"credits_tabs\"] > QTabBar { background: %2; }\n"
                 "QTabWidget[kind=\"credits_tabs\"] > QTabBar::tab { background: %2; color: %3; padding: 12px 0;"
                 " border: none; font-family: \"%4\"; font-size: 13px; }\n"
                 "QTabWidget[kind=\"credits_tabs\"] > QTabBar::tab:selected { background: %5; color: %6;"
                 " border-bottom: 2px solid %6; }\n"
                 "QScrollArea[kind=\"credits_scroll\"], QWidget[kind=\"credits_column\"] { border: none; background: %1; }\n"
                 "QScrollBar[kind=\"credits_scroll\"]:vertical { background: %2; width: 8px; }\n"
                 "QScrollBar[kind=\"credits_scroll\"]::handle:vertical { background: %6; border-radius: 4px;"
                 " min-height: 20px; }\n"
                 "QScrollBar[kind=\"credits_scroll\"]::add-line:vertical,"
                 " QScrollBar[kind=\"credits_scroll\"]::sub-line:vertical { height: 0px; }\n")
             .arg(k.BG, k.BAR, k.TAB_TEXT, c.FONT_FAMILY, k.TAB_SELECTED, k.HEADING);
    s += credits_qss(c.FONT_FAMILY, c.RED);
    return s;
}

// Builds the whole sheet for palette c as one string. Nothing is cached, so each call rebuilds it,
// and every sc() size is the one in force at that moment. With week_dialogs false, only the
// end-of-week dialog block is left out. Where two rules tie in specificity Qt applies the later
// one, so the order of appends decides such cases.
QString kit_qss(const ThemePalette& c, bool week_dialogs) {
    const FixedLooks& l = looks();
    QString s;
    // Cards: the panel with its border, an accent colour for the border.
    s += QString("tv--ui--KindFrame[kind=\"card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n").arg(c.PANEL, c.BORDER);
    // Six accents, each in a rule with two attribute selectors that outranks the plain card rule.
    // For example, accent CYAN sets the border to c.CYAN. GRAY3 is not in this list and gets its
    // own rule in the career block.
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE"})
        s += QString("tv--ui--KindFrame[kind=\"card\"][accent=\"%1\"] { border-color: %2; }\n").arg(accent, colour_in(c, accent));
    // The charts' position box: a 2 px border in the rank's colour.
    s += QString("tv--ui--KindFrame[kind=\"position_box\"] { background: %1; border: 2px solid %2; border-radius: 6px; }\n")
             .arg(l.CHART_OWN_BG, c.GRAY2);
    // The position box has its own accent list; GRAY2 matches the base border, so a box with that
    // accent looks the same as one with none.
    for (const char* accent : {"ORANGE", "GREEN", "YELLOW", "GRAY2"})
        s += QString("tv--ui--KindFrame[kind=\"position_box\"][accent=\"%1\"] { border-color: %2; }\n").arg(accent, colour_in(c, accent));
    s += QString("tv--ui--KindFrame[kind=\"glass_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.GLASS_BG, c.BORDER);
    s += QString("tv--ui--KindFrame[kind=\"room_frame\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.ROOM_BG, c.BORDER);
    s += QString("tv--ui--KindFrame[kind=\"figures\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.FIGURES_BG, c.BORDER);
    // A warning box gets a 2 px red border and no radius, so its corners stay square, unlike the 4
    // px cards above.
    s += QString("tv--ui--KindFrame[kind=\"warning_box\"] { background: %1; border: 2px solid %2; }\n").arg(l.BURNOUT_BG, c.RED);
    // Cards with a coloured edge on the left.
    s += stripe("offer_covered", l.OFFER_COVERED_BG, 4, c.GREEN);
    // An open offer differs from a covered one in its ground and in a red edge in place of a green
    // one; both edges are 4 px.
    s += stripe("offer_open", l.OFFER_OPEN_BG, 4, c.RED);
    s += stripe("hint", l.HINT_BG, 3, c.YELLOW);
    s += stripe("tip", l.TIP_BG, 3, c.ORANGE);
    // Set and library rows share the PANEL2 ground and differ only in their 3 px edge; the lib_
    // variants take their edge colours from l, not from the palette.
    s += stripe("set_fits", c.PANEL2, 3, c.GREEN);
    s += stripe("set_misfit", c.PANEL2, 3, c.RED);
    s += stripe("lib_fits", c.PANEL2, 3, l.LIB_FITS);
    s += stripe("lib_misfit", c.PANEL2, 3, l.LIB_MISFIT);
    // The career pages: the skill tree's map and its unlock button, the
    // market's trend card and bars, the press cards.
    {
        const CareerLooks& k = career_looks();
        // %3 and %4 colour the track and handle of both scroll bars of the skill map. add-line and
        // sub-line are given zero size, so no arrow buttons take room from the track.
        s += QString("QScrollArea[kind=\"skill_view\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                     "QScrollArea[kind=\"skill_view\"] QScrollBar:vertical { width: 10px; background: %3; border-radius: 5px; }\n"
                     "QScrollArea[kind=\"skill_view\"] QScrollBar:horizontal { height: 10px; background: %3; border-radius: 5px; }\n"
                     "QScrollArea[kind=\"skill_view\"] QScrollBar::handle { background: %4; border-radius: 5px; }\n"
                     "QScrollArea[kind=\"skill_view\"] QScrollBar::add-line, QScrollArea[kind=\"skill_view\"] "
                     "QScrollBar::sub-line { width: 0px; height: 0px; }\n")
                 .arg(k.CANVAS_BG, k.CANVAS_FRAME, k.CANVAS_SCROLL, k.CANVAS_HANDLE);
        // Green text, border and hover fill on UNLOCK_BG, with 8 px padding and a scaled 12 px
        // font passed on to button() as a size rule of its own.
        s += button(c, "unlock", k.UNLOCK_BG, c.GREEN, c.GREEN, c.GREEN, "8px", sc(12));
        // Appended after button()'s rules, so where their hover selector is the same, this text
        // colour is the one that applies on hover.
        s += QString("QPushButton[kind=\"unlock\"]:hover { color: %1; }\n").arg(k.UNLOCK_HOVER_TEXT);
        s += QString("tv--ui--KindFrame[kind=\"trend_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
                 .arg(k.TREND_BG, c.ORANGE);
        s += QString("tv--ui--KindFrame[kind=\"genre_row\"] { background: %1; border: none; border-radius: 3px; }\n").arg(c.PANEL);
        // TREND and GENRE are not palette names, so their colours come straight from the career
        // table; colour_in would return WHITE for them.
        for (const auto& [accent, colour] : {std::pair{"TREND", k.TREND_BAR}, std::pair{"GENRE", k.GENRE_BAR}})
            s += QString("QProgressBar[kind=\"meter\"][accent=\"%1\"]::chunk { background: %2; border-radius: 2px; }\n")
                     .arg(accent, colour);
        // Press cards are PANEL stripes with a 4 px cyan edge.
        s += stripe("press", c.PANEL, 4, c.CYAN);
        // Adds GRAY3 to the card, edge_card and meter kinds, whose accent loops below do not
        // include it. %1 is the only placeholder, so one arg fills all three rules.
        s += QString("tv--ui--KindFrame[kind=\"card\"][accent=\"GRAY3\"] { border-color: %1; }\n"
                     "tv--ui--KindFrame[kind=\"edge_card\"][accent=\"GRAY3\"] { border-left-color: %1; }\n"
                     "QProgressBar[kind=\"meter\"][accent=\"GRAY3\"]::chunk { background: %1; border-radius: 2px; }\n")
                 .arg(c.GRAY3);
    }
    // Finances: the balance, a running loan, an offer open or closed, a
    // movement of money, the history's tabs and tables.
    s += stripe("balance", c.PANEL, 4, c.YELLOW);
    // A running loan shows a 4 px red edge, the balance above a yellow one.
    s += stripe("loan", c.PANEL, 4, c.RED);
    // A closed offer keeps the border and radius but swaps its fill to BG2; the [kind][variant]
    // rule outranks the plain [kind] one.
    s += QString("tv--ui--KindFrame[kind=\"offer_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "tv--ui--KindFrame[kind=\"offer_card\"][variant=\"closed\"] { background: %3; }\n")
             .arg(c.PANEL2, c.BORDER, c.BG2);
    // The hint box takes ACHIEVED_BG with a yellow 1 px frame.
    s += QString("tv--ui--KindFrame[kind=\"hint_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.ACHIEVED_BG, c.YELLOW);
    // Settings: volume, mute, own music, language, the catalogue box.
    s += QString("QSlider[kind=\"volume\"]::groove:horizontal { background: %1; height: 8px; border-radius: 3px; }\n"
                 "QSlider[kind=\"volume\"]::sub-page:horizontal { background: %2; border-radius: 3px; }\n"
                 "QSlider[kind=\"volume\"]::handle:horizontal { background: %2; width: 18px; height: 18px;"
                 " margin: -5px 0; border-radius: 9px; }\n")
             .arg(c.PANEL2, c.PURPLE);
    // A template used four times. %1 is the kind, %2 the variant, %3 the fill, %4 the text, %5 the
    // border, %6 the font size, %7 any extra declarations and %8 the hover fill. For mute on, the
    // first call fills %1 to %5 with mute, on, MUTE_ON_BG, red and red. arg(sc(12)) fills %6, and
    // arg("", MUTE_HOVER) leaves %7 empty and sets the hover.
    const QString toggle = "QPushButton[kind=\"%1\"][variant=\"%2\"] { background: %3; color: %4; border: 1px solid %5;"
                           " border-radius: 4px; padding: 6px 10px; font-family: \"Courier New\"; font-size: %6px;%7 }\n"
                           "QPushButton[kind=\"%1\"][variant=\"%2\"]:hover { background: %8; }\n";
    s += toggle.arg("mute", "on", l.MUTE_ON_BG, c.RED, c.RED).arg(sc(12)).arg("", l.MUTE_HOVER);
    s += toggle.arg("mute", "off", c.PANEL, c.WHITE, c.BORDER).arg(sc(12)).arg("", l.MUTE_HOVER);
    // Only own_music on passes text into %7, so it alone is bold; its text and border both take
    // OWN_MUSIC_FG.
    s += toggle.arg("own_music", "on", l.OWN_MUSIC_BG, l.OWN_MUSIC_FG, l.OWN_MUSIC_FG)
             .arg(sc(12))
             .arg(" font-weight: bold;", l.OWN_MUSIC_HOVER);
    // The off states of mute and own_music share PANEL, white text and the plain border, but each
    // has its own hover fill.
    s += toggle.arg("own_music", "off", c.PANEL, c.WHITE, c.BORDER).arg(sc(12)).arg("", l.NO_MUSIC_HOVER);
    // %6 is filled by a separate arg after the int. It paints the open drop-down list in PANEL,
    // while the closed box sits on PANEL2.
    s += QString("QComboBox[kind=\"language\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " padding: 5px 10px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QComboBox[kind=\"language\"] QAbstractItemView { background: %6; color: %2; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(12))
             .arg(c.PANEL);
    // The missing variant only turns the border orange; fill and radius come from the base rule.
    s += QString("tv--ui--KindFrame[kind=\"catalog_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "tv--ui--KindFrame[kind=\"catalog_box\"][variant=\"missing\"] { border-color: %3; }\n")
             .arg(c.PANEL2, l.CATALOG_EDGE, c.ORANGE);
    // Social: a post open or closed, and the button that posts it.
    s += stripe("post_open", l.POST_OPEN_BG, 4, c.PINK);
    // A closed post drops to PANEL2 with a grey edge, an open one keeps its own ground with a pink
    // edge.
    s += stripe("post_closed", c.PANEL2, 4, c.GRAY);
    // Text and border share the pink in %2, and the hover changes only the fill.
    s += QString("QPushButton[kind=\"post\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                 " padding: 6px 14px; font-family: \"%3\"; font-size: %4px; font-weight: bold; }\n"
                 "QPushButton[kind=\"post\"]:hover { background: %5; }\n")
             .arg(l.POST_BG, c.PINK, c.FONT_FAMILY)
             .arg(sc(12))
             .arg(l.POST_HOVER);
    // Collection: the hot style, the filter row, the sell-all button.
    s += QString("tv--ui--KindFrame[kind=\"hot_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(l.HOT_BG, c.ORANGE);
    // Line edits and combo boxes share one rule. Check boxes get only a text colour and a 14 px
    // indicator that fills red when checked. All of them use the scaled 10 px size in %5.
    s += QString("QComboBox[kind=\"lib_filter\"], QLineEdit[kind=\"lib_filter\"] { background: %1; color: %2;"
                 " border: 1px solid %3; border-radius: 3px; padding: 3px 8px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QCheckBox[kind=\"lib_filter\"] { color: %6; font-family: \"%4\"; font-size: %5px; }\n"
                 "QCheckBox[kind=\"lib_filter\"]::indicator { width: 14px; height: 14px; border: 1px solid %3;"
                 " background: %1; }\n"
                 "QCheckBox[kind=\"lib_filter\"]::indicator:checked { background: %7; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(10))
             .arg(c.GRAY3, c.RED);
    // The hover turns the button around: the red of text and border becomes the fill, and the text
    // becomes white.
    s += QString("QPushButton[kind=\"sell_all\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 3px;"
                 " padding: 5px 10px; font-size: %3px; }\n"
                 "QPushButton[kind=\"sell_all\"]:hover { background: %2; color: %4; }\n")
             .arg(c.PANEL, c.RED)
             .arg(sc(10))
             .arg(c.WHITE);
    // Money rows are separated only by a 1 px bottom line in the border colour.
    s += QString("tv--ui--KindFrame[kind=\"money_row\"] { background: %1; border: none; border-bottom: 1px solid %2; }\n")
             .arg(c.PANEL, c.BORDER);
    // The tab selector is a descendant, not a child, selector, so it reaches the bar however
    // deeply it sits inside the tab widget. The chosen tab gets PANEL with yellow text and a
    // yellow underline.
    s += QString("QTabWidget[kind=\"finance_tabs\"]::pane { background: %1; border: none; }\n"
                 "QTabWidget[kind=\"finance_tabs\"] QTabBar::tab { background: %2; color: %3; padding: 8px 14px;"
                 " border: none; font-family: \"%4\"; font-size: %5px; min-width: 100px; }\n"
                 "QTabWidget[kind=\"finance_tabs\"] QTabBar::tab:selected { background: %6; color: %7;"
                 " border-bottom: 2px solid %7; }\n")
             .arg(c.BG, c.BG2, c.GRAY2, c.FONT_FAMILY)
             .arg(sc(11))
             .arg(c.PANEL, c.YELLOW);
    // The credits page's rules come in here, so a widget styled by this sheet needs no sheet of
    // its own for them.
    s += credits_kit_qss(c);
    // A scroll list and what it holds stay see-through whatever kind a
    // scroll area inside it has.
    s += "QScrollArea[scroll_list=\"true\"], QScrollArea[scroll_list=\"true\"] QScrollArea"
         " { background: transparent; border: none; }\n"
         "QScrollArea[scroll_list=\"true\"] QWidget#qt_scrollarea_viewport,"
         " QScrollArea[scroll_list=\"true\"] QWidget#scroll_inner { background: transparent; }\n";
    // The skill bar's track is PANEL2 with a 1 px border; the accent rules that follow colour only
    // the chunk.
    s += QString("QProgressBar[kind=\"skill_bar\"] { background: %1; border: 1px solid %2; border-radius: 3px; }\n")
             .arg(c.PANEL2, c.BORDER);
    // Seven accents, PINK among them, which the card list above does not include.
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE", "PINK"})
        s += QString("QProgressBar[kind=\"skill_bar\"][accent=\"%1\"]::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(accent, colour_in(c, accent));
    // Calendar: its two inner tabs, wide, with a cyan line under the chosen one.
    s += QString("QTabWidget[kind=\"calendar_tabs\"]::pane { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QTabWidget[kind=\"calendar_tabs\"] > QTabBar::tab { background: %3; color: %4; padding: 10px 28px;"
                 " font-family: \"%5\"; font-size: %6px; border: none; border-bottom: 2px solid transparent;"
                 " min-width: 160px; }\n"
                 "QTabWidget[kind=\"calendar_tabs\"] > QTabBar::tab:selected { background: %1; color: %7; font-weight: bold;"
                 " border-bottom: 2px solid %8; }\n"
                 "QTabWidget[kind=\"calendar_tabs\"] > QTabBar::tab:hover { background: %1; color: %7; }\n")
             .arg(c.PANEL, c.BORDER, c.PANEL2, c.GRAY3, c.FONT_FAMILY)
             .arg(sc(12))
             .arg(c.WHITE, c.CYAN);
    // %6 (PANEL) is both the alternate row ground and the header fill. %7 (YELLOW) is both the
    // selection fill and the header text. %8 (BLACK) is the selection text, so a chosen row reads
    // dark on yellow.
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
    // What a see-through column holds is see-through too, unless its kind's
    // rule says more. The rule names the kinds of widget it is for: a rule
    // for any widget inside one would have every widget of every page look
    // through all its parents each time it is styled.
    s += "QWidget[kind=\"transparent\"] { background: transparent; }\n";
    {
        // Collects one descendant selector per type, such as [kind="transparent"] QComboBox. The
        // QLabel[kind="cover"] entry has one more attribute selector than the cover rule further
        // down, so a cover inside a transparent column loses its PANEL2 fill.
        QStringList inside;
        for (const char* type : {"tv--ui--KindFrame", "QAbstractSlider", "QComboBox", "QLineEdit", "QAbstractSpinBox",
                                 "QAbstractButton", "QAbstractScrollArea", "QTabWidget", "QLabel[kind=\"cover\"]"})
            inside << QString("[kind=\"transparent\"] %1").arg(type);
        // Joined with commas into a single rule, so the selector list is parsed once rather than
        // as nine rules.
        s += inside.join(", ") + " { background: transparent; }\n";
    }
    // Card lists clear their ground and border. Their vertical bar is 8 px wide, with a PANEL2
    // track and a border-coloured handle.
    s += QString("QAbstractScrollArea[kind=\"card_list\"] { background: transparent; border: none; }\n"
                 "QAbstractScrollArea[kind=\"card_list\"] QScrollBar:vertical { width: 8px; background: %1; }\n"
                 "QAbstractScrollArea[kind=\"card_list\"] QScrollBar::handle:vertical { background: %2; }\n")
             .arg(c.PANEL2, c.BORDER);
    // Only size and ground are set, so the dots' colour stays whatever the label's own text or
    // palette gives.
    s += QString("QLabel[kind=\"slot_dots\"] { font-size: %1px; background: transparent; }\n").arg(sc(18));
    // Sets only an orange border; fill, text and padding come from the rules that apply to combo
    // boxes in general.
    s += QString("QComboBox[kind=\"chooser\"] { border: 1px solid %1; }\n").arg(c.ORANGE);
    // Progress bars: the track in PANEL2, the chunk in the accent.
    s += QString("QProgressBar[kind=\"meter\"] { background: %1; border: none; border-radius: 2px; }\n").arg(c.PANEL2);
    // The meter accents for TREND, GENRE and GRAY3 were written earlier; each has its own accent
    // value, so none of these rules competes with them.
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE", "PINK"})
        s += QString("QProgressBar[kind=\"meter\"][accent=\"%1\"]::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(accent, colour_in(c, accent));
    // Sliders coloured by their accent.
    s += QString("QSlider[kind=\"hours\"]::groove:horizontal { background: %1; height: 6px; border-radius: 3px; }\n").arg(c.PANEL2);
    // GRAY3 is included here, so an hours slider can be greyed through its accent alone. For
    // example, GREEN gives a green filled part and a 16 px round green handle, with margin -5 px
    // so it overhangs the 6 px groove.
    for (const char* accent : {"CYAN", "GREEN", "RED", "YELLOW", "ORANGE", "PURPLE", "PINK", "GRAY3"}) {
        const QString col = colour_in(c, accent);
        s += QString("QSlider[kind=\"hours\"][accent=\"%1\"]::sub-page:horizontal { background: %2; border-radius: 3px; }\n"
                     "QSlider[kind=\"hours\"][accent=\"%1\"]::handle:horizontal { background: %2; width: 16px; height: 16px;"
                     " margin: -5px 0; border-radius: 8px; }\n")
                 .arg(accent, col);
    }
    // Buttons.
    s += button(c, "danger", l.DANGER_BG, c.RED, l.DANGER_HOVER, c.RED);
    // A see-through button with a red frame, smaller padding and a scaled 10 px font.
    s += button(c, "travel", "transparent", c.RED, l.TRAVEL_HOVER, c.RED, "2px 10px", sc(10));
    // The hover colour equals the fill, so an accepted button shows no change under the pointer.
    s += button(c, "accepted", l.ACCEPTED_BG, c.GREEN, l.ACCEPTED_BG, c.GREEN, "6px 16px");
    s += button(c, "save", l.SAVE_BG, c.GREEN, l.SAVE_HOVER, c.GREEN);
    // The clear button shares its hover colour with the travel button.
    s += button(c, "clear", l.BUTTON_BG, c.RED, l.TRAVEL_HOVER, c.RED);
    {
        // The remix page: offers (urgent ones red-edged), delivered rows and
        // the result dialog in their grade's colour, the wave cut's start.
        const WaveLooks& w = wave_looks();
        // An urgent remix offer gets its own ground and a red edge, and an ordinary one PANEL2
        // with an orange edge.
        s += stripe("remix_urgent", w.URGENT_BG, 4, c.RED);
        s += stripe("remix_offer", c.PANEL2, 4, c.ORANGE);
        // The same letters and colours as grade_colour, with "other" for its white fallback, so a
        // variant name here is the grade letter or other.
        const std::pair<const char*, QString> grades[] = {{"S", score_looks().GOLD}, {"A", c.GREEN}, {"B", c.CYAN},
                                                          {"C", c.YELLOW}, {"D", c.RED}, {"other", c.WHITE}};
        // Each grade writes three rules. Grade B, for example, gives the grade_B stripe a 2 px
        // cyan edge on a transparent ground, gives a remix_result dialog of variant B a 2 px cyan
        // border on RESULT_BG, and fills a grade_fill VariantButton of variant B with cyan and
        // CHECKED_TEXT.
        for (const auto& [g, col] : grades) {
            s += stripe(QString("grade_%1").arg(g), "transparent", 2, col);
            s += QString("QDialog[kind=\"remix_result\"][variant=\"%1\"] { background: %2; border: 2px solid %3; }\n")
                     .arg(g, w.RESULT_BG, col);
            s += btn_rules(c, QString("tv--ui--VariantButton[kind=\"grade_fill\"][variant=\"%1\"]").arg(g), col,
                           l.CHECKED_TEXT, col, col, true, "6px 18px");
        }
        // A see-through button with yellow text and a yellow frame, which takes the plain button's
        // hover fill.
        s += button(c, "start_outline", "transparent", c.YELLOW, l.BUTTON_HOVER, c.YELLOW);
        // A choice of a row: the chosen one by its text and border, which a
        // page's transparent ground leaves alone.
        s += btn_rules(c, "QPushButton[kind=\"choice\"]", l.BUTTON_BG, c.GRAY2, l.BUTTON_HOVER, l.BUTTON_BORDER, false,
                       "2px 10px");
        // The checked state is shown only through text colour, a 2 px border and weight, not a
        // fill, so a page's transparent ground does not hide it. checked:disabled has one more
        // pseudo-class and so outranks :checked, keeping a locked choice grey.
        s += QString("QPushButton[kind=\"choice\"] { font-size: %1px; }\n"
                     "QPushButton[kind=\"choice\"]:checked { color: %2; border: 2px solid %2; font-weight: bold; }\n"
                     "QPushButton[kind=\"choice\"]:checked:disabled { color: %3; border-color: %3; }\n")
                 .arg(sc(10))
                 .arg(c.CYAN, c.GRAY2);
    }
    {
        // btn_style's plain button, smaller, cyan while chosen. The plain
        // button's padding above and below would not leave a 22-pixel button
        // room for its letters: the dots of an i were cut off.
        s += btn_rules(c, "QPushButton[kind=\"filter_word\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER,
                       false, "0px 14px");
        // Makes the font a scaled 9 px and, while checked, gives a cyan fill with CHECKED_TEXT.
        s += QString("QPushButton[kind=\"filter_word\"] { font-size: %1px; }\n"
                     "QPushButton[kind=\"filter_word\"]:checked { background: %2; color: %3; }\n")
                 .arg(sc(9))
                 .arg(c.CYAN, l.CHECKED_TEXT);
    }
    // Dialog parts: figure tiles, the chart's tabs and ranges, its area, a
    // plain button.
    s += QString("tv--ui--KindFrame[kind=\"tile\"] { background: %1; border-radius: 4px; }\n").arg(c.PANEL);
    // The plain, chart tab and range tab buttons start from the same btn_rules look; only their
    // checked rules differ.
    s += btn_rules(c, "QPushButton[kind=\"plain\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    s += btn_rules(c, "QPushButton[kind=\"chart_tab\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    // A checked chart tab takes TAB_CHECKED as its fill and the accent for its text and a 3 px
    // underline. Unchecked tabs keep the plain look written just before.
    for (const char* accent : {"ORANGE", "GREEN", "CYAN", "PURPLE"})
        s += QString("QPushButton[kind=\"chart_tab\"][accent=\"%1\"]:checked { background: %2; color: %3;"
                     " border-bottom: 3px solid %3; }\n")
                 .arg(accent, chart_looks().TAB_CHECKED, colour_in(c, accent));
    s += btn_rules(c, "QPushButton[kind=\"range_tab\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER);
    // A checked range tab uses PANEL2 with white text and a white underline, whatever its accent.
    s += QString("QPushButton[kind=\"range_tab\"]:checked { background: %1; color: %2; border-bottom: 3px solid %2; }\n")
             .arg(c.PANEL2, c.WHITE);
    // The chart area is a bordered PANEL label with GRAY3 text.
    s += QString("QLabel[kind=\"chart_area\"] { background: %1; border: 1px solid %2; color: %3; }\n")
             .arg(c.PANEL, c.BORDER, c.GRAY3);
    // The highscore lists and the consent dialog.
    const ScoreLooks& h = score_looks();
    s += QString("tv--ui--KindFrame[kind=\"header_bar\"] { background: %1; border-radius: 3px; }\n").arg(c.PANEL2);
    s += QString("tv--ui--KindFrame[kind=\"score_row\"] { background: %1; border: 1px solid %2; border-radius: 3px; }\n")
             .arg(c.PANEL, c.BORDER);
    // The three medal variants share PODIUM_BG and differ only in border colour. The
    // [kind][variant] selector outranks the plain score_row rule, whose border colour they
    // replace.
    const std::pair<const char*, QString> medals[] = {{"gold", h.GOLD}, {"silver", h.SILVER}, {"bronze", h.BRONZE}};
    for (const auto& [medal, colour] : medals)
        s += QString("tv--ui--KindFrame[kind=\"score_row\"][variant=\"%1\"] { background: %2; border-color: %3; }\n")
                 .arg(medal, h.PODIUM_BG, colour);
    // Podium rows get a gold 3 px edge on PANEL2, the rest a cyan one.
    s += stripe("score_podium", c.PANEL2, 3, h.GOLD);
    s += stripe("score", c.PANEL2, 3, c.CYAN);
    // Upload and join buttons differ only in their table colours and in cyan or green for text,
    // border and emphasis.
    s += button(c, "upload", h.UPLOAD_BG, c.CYAN, h.UPLOAD_HOVER, c.CYAN);
    s += button(c, "join", h.JOIN_BG, c.GREEN, h.JOIN_HOVER, c.GREEN);
    s += QString("tv--ui--KindFrame[kind=\"data_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(c.PANEL2, c.BORDER);
    // The name field and the consent check use Courier New, not the palette's family.
    s += QString("QLineEdit[kind=\"name_field\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                 " padding: 5px; font-family: \"Courier New\"; font-size: %4px; }\n")
             .arg(c.PANEL, c.WHITE, c.BORDER)
             .arg(sc(12));
    // The consent indicator is a 16 px square that fills green, border included, when checked.
    s += QString("QCheckBox[kind=\"consent_check\"] { color: %1; font-family: \"Courier New\"; font-size: %2px; }\n"
                 "QCheckBox[kind=\"consent_check\"]::indicator { width: 16px; height: 16px; border: 1px solid %3;"
                 " background: %4; }\n"
                 "QCheckBox[kind=\"consent_check\"]::indicator:checked { background: %5; border-color: %5; }\n")
             .arg(c.WHITE)
             .arg(sc(11))
             .arg(c.BORDER, c.PANEL, c.GREEN);
    // The end of the week: the coloured headers, the body and its scroll
    // bar, the cards with a coloured edge, the footer strip and its button.
    s += QString("QWidget[kind=\"week_body\"] { background: %1; }\n").arg(c.BG2);
    // Each entry is variant, ground, padding in px and scaled font size. The arg calls put them in
    // the order %1 variant, %2 ground, %3 BG2 text, %4 size, %5 padding. So summary becomes orange
    // with a sc(15) font and 12 px padding, and new_week cyan with sc(14) and 10 px.
    const std::tuple<const char*, QString, int, int> headers[] = {{"summary", c.ORANGE, 12, sc(15)},
                                                                  {"new_week", c.CYAN, 10, sc(14)}};
    for (const auto& [variant, bg, padding, px] : headers)
        s += QString("QLabel[kind=\"week_header\"][variant=\"%1\"] { background: %2; color: %3; font-size: %4px;"
                     " font-weight: bold; padding: %5px; font-family: \"Orbitron\", \"Courier New\"; }\n")
                 .arg(variant, bg, c.BG2)
                 .arg(px)
                 .arg(padding);
    // The week body's scroll bar is a thin 6 px PANEL track with a border-coloured handle.
    s += QString("QScrollArea[kind=\"week_scroll\"] { background: %1; }\n"
                 "QScrollArea[kind=\"week_scroll\"] QScrollBar:vertical { width: 6px; background: %2; }\n"
                 "QScrollArea[kind=\"week_scroll\"] QScrollBar::handle:vertical { background: %3; }\n")
             .arg(c.BG2, c.PANEL, c.BORDER);
    // An edge card without an accent shows a white 3 px left edge; the accent rules after it
    // change only border-left-color.
    s += QString("tv--ui--KindFrame[kind=\"edge_card\"] { background: %1; border: none; border-left: 3px solid %2; border-radius: 3px; }\n")
             .arg(c.PANEL, c.WHITE);
    for (const char* accent : {"GREEN", "CYAN", "RED", "WHITE"})
        s += QString("tv--ui--KindFrame[kind=\"edge_card\"][accent=\"%1\"] { border-left-color: %2; }\n").arg(accent, colour_in(c, accent));
    // The footer strip is set off from the body only by a 1 px top line.
    s += QString("tv--ui--KindFrame[kind=\"week_footer\"] { background: %1; border: none; border-top: 1px solid %2; }\n").arg(c.BG2, c.BORDER);
    // Each go button hovers to the other's fill: orange turns cyan and cyan turns orange.
    const std::tuple<const char*, QString, QString> gos[] = {{"orange", c.ORANGE, c.CYAN}, {"cyan", c.CYAN, c.ORANGE}};
    for (const auto& [variant, bg, hover] : gos)
        s += QString("QPushButton[kind=\"week_go\"][variant=\"%1\"] { background: %2; color: %3; font-weight: bold;"
                     " font-size: %4px; border-radius: 4px; }\n"
                     "QPushButton[kind=\"week_go\"][variant=\"%1\"]:hover { background: %5; }\n")
                 .arg(variant, bg, c.BG2)
                 .arg(sc(14))
                 .arg(hover);
    // Hover and checked share one rule, so a checked toggle looks as if the pointer were always on
    // it. :disabled comes later at equal specificity and overrides the border colour.
    s += QString("QPushButton[kind=\"accept_toggle\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 3px;"
                 " font-size: %3px; font-weight: bold; }\n"
                 "QPushButton[kind=\"accept_toggle\"]:hover, QPushButton[kind=\"accept_toggle\"]:checked {"
                 " background: %2; color: %4; }\n"
                 "QPushButton[kind=\"accept_toggle\"]:disabled { color: %5; border-color: %5; }\n")
             .arg(l.TOGGLE_BG, c.GREEN)
             .arg(sc(12))
             .arg(c.BG2, c.GRAY);
    // The end-of-week dialogs all keep the fixed colours, in the sheet of
    // their own that carries these rules; pages never show these kinds.
    const DialogLooks& d = dialog_looks();
    // Only when the flag is set; use_fixed_palette passes true. Without it, none of the kinds
    // below exists in the sheet.
    if (week_dialogs) {
        // The end-of-week dialogs: the dialog, the framed panels, their buttons,
        // the option cards of a dilemma and the negotiation's controls.
        const char* const accents[] = {"ORANGE", "CYAN", "GREEN", "RED", "YELLOW", "PURPLE", "PINK", "WHITE", "GRAY3", "BORDER"};
        // The dialog's own ground and text colour and the family from c, which rules below that
        // set no family inherit.
        s += QString("QDialog[kind=\"week_dialog\"] { background: %1; color: %2; font-family: \"%3\"; }\n")
                 .arg(c.BG2, c.WHITE, c.FONT_FAMILY);
        // Each entry is variant, ground, border width in px and radius; for example, stage_up has
        // a 4 px border and a 12 px radius. The border colour is BORDER until an accent rule
        // replaces it.
        const std::tuple<const char*, QString, int, int> panels[] = {{"day_night", c.BG2, 1, 8},
                                                                     {"negotiation", d.NEGOTIATION_BG, 2, 8},
                                                                     {"stage_up", d.STAGE_UP_BG, 4, 12},
                                                                     {"crisis", d.CRISIS_BG, 2, 8},
                                                                     {"burnout", d.BURNOUT_BG, 2, 8}};
        // %3 is the border width, then BORDER fills %4 and the radius fills %5; each arg call
        // fills the lowest placeholder left.
        for (const auto& [variant, bg, px, radius] : panels)
            s += QString("tv--ui--KindFrame[kind=\"week_panel\"][variant=\"%1\"] { background: %2; border: %3px solid %4;"
                         " border-radius: %5px; }\n")
                     .arg(variant, bg)
                     .arg(px)
                     .arg(c.BORDER)
                     .arg(radius);
        // Ten accents, BORDER among them. Each gives the week panel and option card a border
        // colour, and the week, deal and stage buttons a text and border colour. Week buttons
        // hover to the accent with BUTTON_HOVER_TEXT, deal buttons to the accent with BG text.
        for (const char* accent : accents) {
            const QString col = colour_in(c, accent);
            s += QString("tv--ui--KindFrame[kind=\"week_panel\"][accent=\"%1\"] { border-color: %2; }\n"
                         "QPushButton[kind=\"week_button\"][accent=\"%1\"] { color: %2; border-color: %2; }\n"
                         "QPushButton[kind=\"week_button\"][accent=\"%1\"]:hover { background: %2; color: %3; }\n"
                         "tv--ui--KindFrame[kind=\"option_card\"][accent=\"%1\"] { border-color: %2; }\n"
                         "QPushButton[kind=\"deal_button\"][accent=\"%1\"] { color: %2; border-color: %2; }\n"
                         "QPushButton[kind=\"deal_button\"][accent=\"%1\"]:hover { background: %2; color: %4; }\n"
                         "QPushButton[kind=\"stage_go\"][accent=\"%1\"] { color: %2; border-color: %2; }\n")
                     .arg(accent, col, d.BUTTON_HOVER_TEXT, c.BG);
        }
        // The base outline comes after the accent rules; the accents still win by specificity, and
        // its :disabled rule wins by order.
        s += outlined(c, "week_button", 2, "4px 12px", sc(12), true);
        // The option card's hover changes only the fill; an accent border set above stays.
        s += QString("tv--ui--KindFrame[kind=\"option_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                     "tv--ui--KindFrame[kind=\"option_card\"]:hover { background: %3; }\n")
                 .arg(c.PANEL, c.BORDER, d.OPTION_HOVER);
        // The negotiation: its buttons, the arguments, the filled answer, the
        // mood bar and the demand slider.
        s += outlined(c, "deal_button", 1, "8px 14px", sc(11), false);
        // Accepted fills green with BG text and refused fills red with white text. Each has its
        // own hover fill, and its border takes the fill colour so the frame disappears.
        const std::tuple<const char*, QString, QString, QString> filled[] = {{"accepted", c.GREEN, c.BG, d.ACCEPT_HOVER},
                                                                             {"refused", c.RED, c.WHITE, d.REFUSE_HOVER}};
        // [kind][variant] ties with the deal_button accent rules and comes after them, so an
        // accepted or refused button keeps its fill colours even when it has an accent.
        for (const auto& [variant, bg, fg, hover] : filled)
            s += QString("QPushButton[kind=\"deal_button\"][variant=\"%1\"] { background: %2; color: %3; border-color: %2;"
                         " font-weight: bold; }\n"
                         "QPushButton[kind=\"deal_button\"][variant=\"%1\"]:hover { background: %4; color: %3; }\n")
                     .arg(variant, bg, fg, hover);
        // Arguments hover to cyan with BG text. When disabled they keep their fill, with grey text
        // and a PANEL2 border.
        s += QString("QPushButton[kind=\"argument\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                     " padding: 5px 10px; font-size: %4px; }\n"
                     "QPushButton[kind=\"argument\"]:hover { background: %5; color: %6; }\n"
                     "QPushButton[kind=\"argument\"]:disabled { color: %7; border-color: %8; }\n")
                 .arg(c.PANEL, c.WHITE, c.BORDER)
                 .arg(sc(11))
                 .arg(c.CYAN, c.BG, c.GRAY, c.PANEL2);
        // The mood bar and the demand slider share %1 PANEL2 for track and groove and %2 green for
        // the chunk, handle and filled part.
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
        // Crisis choices are yellow-framed PANEL buttons; the ok button after them uses GRAY3 text
        // and the plain border, with no hover rule of its own.
        s += QString("QPushButton[kind=\"crisis_choice\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                     " padding: 8px 16px; font-size: %3px; }\n"
                     "QPushButton[kind=\"crisis_choice\"]:hover { background: %4; }\n"
                     "QPushButton[kind=\"crisis_ok\"] { background: %1; color: %5; border: 1px solid %6; border-radius: 4px;"
                     " padding: 8px 16px; }\n")
                 .arg(c.PANEL, c.YELLOW)
                 .arg(sc(12))
                 .arg(d.CRISIS_HOVER, c.GRAY3, c.BORDER);
        // The burnout button uses red text and frame on BURNOUT_BUTTON_BG, at a scaled 14 px, in
        // bold.
        s += QString("QPushButton[kind=\"burnout_ok\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                     " padding: 10px 24px; font-size: %3px; font-weight: bold; }\n"
                     "QPushButton[kind=\"burnout_ok\"]:hover { background: %4; }\n")
                 .arg(d.BURNOUT_BUTTON_BG, c.RED)
                 .arg(sc(14))
                 .arg(d.BURNOUT_BUTTON_HOVER);
    }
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
    // The remix tag sets only a ground, with no border, unlike the own tag.
    s += QString("QLabel[kind=\"tag\"][variant=\"remix\"] { background: %1; }\n").arg(l.REMIX_TAG_BG);
    // The world map: zoom buttons, the map's scroll area, the city panel,
    // the week box, the club rows.
    const MapLooks& m = map_looks();
    // padding: 0 lets the scaled 16 px sign fit on a small square button.
    s += QString("QPushButton[kind=\"map_zoom\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " font-size: %4px; font-weight: bold; padding: 0; }\n"
                 "QPushButton[kind=\"map_zoom\"]:hover { background: %5; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER)
             .arg(sc(16))
             .arg(c.ORANGE2);
    // The map's ground shows in the scroll area's own parts, named by theirs:
    // a rule on any child of it would have every widget check its parent.
    s += QString("QScrollArea[kind=\"map_scroll\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QScrollArea[kind=\"map_scroll\"] > QWidget#qt_scrollarea_viewport, QScrollArea[kind=\"map_scroll\"] >"
                 " QWidget#qt_scrollarea_hcontainer, QScrollArea[kind=\"map_scroll\"] > QWidget#qt_scrollarea_vcontainer"
                 " { background: %1; }\n"
                 "QScrollArea[kind=\"map_scroll\"] QScrollBar:horizontal { height: 10px; background: %3; }\n"
                 "QScrollArea[kind=\"map_scroll\"] QScrollBar:vertical { width: 10px; background: %3; }\n"
                 "QScrollArea[kind=\"map_scroll\"] QScrollBar::handle { background: %2; min-width: 20px; min-height: 20px; }\n"
                 "QScrollArea[kind=\"map_scroll\"] QScrollBar::add-line, QScrollArea[kind=\"map_scroll\"] QScrollBar::sub-line"
                 " { width: 0; height: 0; }\n")
             .arg(m.MAP_BG, c.BORDER, c.PANEL2);
    // The panel box is a plain bordered PANEL frame.
    s += QString("tv--ui--KindFrame[kind=\"panel_box\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n").arg(c.PANEL, c.BORDER);
    // The week spin box uses the palette's family at a scaled 11 px.
    s += QString("QSpinBox[kind=\"map_week\"] { background: %1; border: 1px solid %2; color: %3; padding: 4px; border-radius: 3px;"
                 " font-family: \"%4\"; font-size: %5px; }\n")
             .arg(c.PANEL2, c.BORDER, c.WHITE, c.FONT_FAMILY)
             .arg(sc(11));
    // Open clubs take their own ground with a green 2 px edge, closed ones PANEL2 with a grey
    // edge.
    s += stripe("club_open", m.CLUB_OPEN_BG, 2, c.GREEN);
    s += stripe("club_closed", c.PANEL2, 2, c.GRAY);
    // Tours, journeys and second homes.
    s += stripe("tour_open", m.TOUR_OPEN_BG, 5, c.CYAN);
    // A locked tour takes both its ground and its edge colour from the map table.
    s += stripe("tour_locked", m.TOUR_LOCKED_BG, 5, m.TOUR_LOCKED_EDGE);
    s += stripe("trip", m.TRIP_BG, 3, c.CYAN);
    s += stripe("second_home", c.PANEL2, 3, c.CYAN);
    // Gigs show green when covered and orange when still open, as offers do with green and red.
    s += stripe("gig_covered", m.GIG_COVERED_BG, 4, c.GREEN);
    s += stripe("gig_open", m.GIG_OPEN_BG, 4, c.ORANGE);
    // Combo and spin boxes share one rule. The QSpinBox rule after it has the same selector and
    // comes later, so spin boxes end with 4 px padding and combo boxes keep 5 px.
    s += QString("QComboBox[kind=\"travel_choice\"], QSpinBox[kind=\"travel_choice\"] { background: %1; border: 1px solid %2;"
                 " color: %3; padding: 5px; border-radius: 3px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QSpinBox[kind=\"travel_choice\"] { padding: 4px; }\n")
             .arg(c.PANEL2, c.BORDER, c.WHITE, c.FONT_FAMILY)
             .arg(sc(11));
    // The hover turns the small button red, with text in TERMINATE_HOVER_TEXT.
    s += QString("QPushButton[kind=\"terminate\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 3px;"
                 " padding: 2px 6px; font-size: %3px; font-family: \"%4\"; }\n"
                 "QPushButton[kind=\"terminate\"]:hover { background: %2; color: %5; }\n")
             .arg(c.PANEL, c.RED)
             .arg(sc(9))
             .arg(c.FONT_FAMILY, m.TERMINATE_HOVER_TEXT);
    // Shop: sections as tabs, an owned article, the status strip, the search
    // bar, the catalogue hint, a record's cover and the button for more.
    s += QString("QTabWidget[kind=\"sub_tabs\"]::pane { background: %1; border: 1px solid %2; }\n"
                 "QTabWidget[kind=\"sub_tabs\"] > QTabBar::tab { background: %3; color: %4; border: 1px solid %2;"
                 " padding: 6px 14px; font-weight: bold; }\n"
                 "QTabWidget[kind=\"sub_tabs\"] > QTabBar::tab:selected { background: %1; color: %5;"
                 " border-bottom: 2px solid %5; }\n")
             .arg(c.BG, c.BORDER, c.PANEL, c.GRAY3, c.ORANGE);
    // An owned article is a card with a PANEL2 fill and a green border; [kind][variant] outranks
    // the base card rule.
    s += QString("tv--ui--KindFrame[kind=\"card\"][variant=\"owned\"] { background: %1; border-color: %2; }\n").arg(c.PANEL2, c.GREEN);
    s += QString("tv--ui--KindFrame[kind=\"status_strip\"] { background: %1; border: none; }\n").arg(c.BG2);
    // The search bar is a PANEL2 frame with an orange border.
    s += QString("tv--ui--KindFrame[kind=\"search_bar\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(c.PANEL2, c.ORANGE);
    // The catalogue hint is a 2 px orange box without a radius.
    s += QString("tv--ui--KindFrame[kind=\"catalog_hint\"] { background: %1; border: 2px solid %2; }\n").arg(l.CATALOG_HINT_BG, c.ORANGE);
    // The cover's scaled 32 px size is for the large glyph a cover label shows when it has no
    // image.
    s += QString("QLabel[kind=\"cover\"] { background: %1; color: %2; font-size: %3px; }\n").arg(c.PANEL2, c.GRAY2).arg(sc(32));
    // The "more" button hovers to a cyan fill with BG2 text.
    s += QString("QPushButton[kind=\"more\"] { background: transparent; color: %1; border: 1px solid %1; border-radius: 4px;"
                 " font-weight: bold; }\n"
                 "QPushButton[kind=\"more\"]:hover { background: %1; color: %2; }\n")
             .arg(c.CYAN, c.BG2);
    // The studio: its inner tabs, the strip and the track cards, the
    // session's frame, choices and incident popup, the promotion button.
    s += QString("QTabWidget[kind=\"studio_tabs\"]::pane { border: 1px solid %1; background: transparent; }\n"
                 "QTabWidget[kind=\"studio_tabs\"] > QTabBar::tab { background: %2; color: %3; border: 1px solid %1;"
                 " padding: 6px 16px; font-family: \"Courier New\"; font-size: %4px; font-weight: bold; }\n"
                 "QTabWidget[kind=\"studio_tabs\"] > QTabBar::tab:selected { background: %5; color: %6;"
                 " border-bottom: 2px solid %6; }\n")
             .arg(c.BORDER, c.PANEL, c.GRAY3)
             .arg(sc(12))
             .arg(c.PANEL2, c.PURPLE);
    // Studio strips have a 4 px purple edge.
    s += stripe("studio", c.PANEL, 4, c.PURPLE);
    // Builds the variants q_GREEN, q_YELLOW and q_RED, each with a 3 px edge in that palette
    // colour.
    for (const char* accent : {"GREEN", "YELLOW", "RED"})
        s += stripe(QString("q_%1").arg(accent), c.PANEL2, 3, colour_in(c, accent));
    // The studio session dialog takes only a ground here; its frame, choices and popup follow.
    s += QString("QDialog[kind=\"studio_session\"] { background: %1; }\n").arg(c.BG2);
    s += QString("tv--ui--KindFrame[kind=\"session_frame\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n")
             .arg(c.PANEL, c.BORDER);
    // Studio choices keep a transparent ground, so the session frame shows behind them.
    s += QString("QRadioButton[kind=\"studio_choice\"] { color: %1; font-family: \"Courier New\"; font-size: %2px;"
                 " background: transparent; }\n")
             .arg(c.WHITE)
             .arg(sc(11));
    // The indicator is 10 px with a 6 px radius, and it fills purple, border included, when
    // checked.
    s += QString("QRadioButton[kind=\"studio_choice\"]::indicator { width: 10px; height: 10px; border: 1px solid %1;"
                 " border-radius: 6px; background: %2; }\n"
                 "QRadioButton[kind=\"studio_choice\"]::indicator:checked { background: %3; border-color: %3; }\n")
             .arg(c.GRAY2, c.PANEL2, c.PURPLE);
    // Four accents, each giving both the popup's border and the ok button's fill. YELLOW alone
    // gets BG text for contrast; the rest get white.
    for (const char* accent : {"RED", "YELLOW", "GREEN", "GRAY3"}) {
        const QString col = colour_in(c, accent);
        s += QString("QDialog[kind=\"incident_popup\"][accent=\"%1\"] { background: %2; border: 2px solid %3; }\n"
                     "QPushButton[kind=\"incident_ok\"][accent=\"%1\"] { background: %3; color: %4; border: none;"
                     " border-radius: 3px; padding: 6px 22px; font-weight: bold; }\n")
                 .arg(accent, l.INCIDENT_BG, col, std::string(accent) == "YELLOW" ? c.BG : c.WHITE);
    }
    // A track card's title, its figures and its release button: a long
    // list of cards takes its looks from here, not one sheet each (the
    // page's ground shows through their fill).
    s += QString("QLabel[kind=\"track_title\"], QLabel[kind=\"track_facts\"] { color: %1; font-family: \"Courier New\";"
                 " background: transparent; }\n"
                 "QLabel[kind=\"track_title\"] { font-size: %2px; font-weight: bold; }\n"
                 "QLabel[kind=\"track_facts\"] { font-size: %3px; }\n"
                 "QLabel[kind=\"track_facts\"][variant=\"bold\"] { font-weight: bold; }\n")
             .arg(c.WHITE)
             .arg(sc(12))
             .arg(sc(11));
    // GRAY is included for track facts, whereas the card and bar loops use GRAY3.
    for (const char* accent : {"PURPLE", "GREEN", "YELLOW", "RED", "CYAN", "ORANGE", "GRAY"})
        s += QString("QLabel[kind=\"track_facts\"][accent=\"%1\"] { color: %2; }\n").arg(accent, colour_in(c, accent));
    // Release is a see-through button with white text and an orange frame, turning ORANGE2 on
    // hover.
    s += button(c, "release", "transparent", c.WHITE, c.ORANGE2, c.ORANGE);
    // Promo is smaller, with 2 px 10 px padding and a scaled 10 px font, yellow on transparent.
    // The disabled rule after it turns text and frame grey.
    s += button(c, "promo", "transparent", c.YELLOW, c.PANEL2, c.YELLOW, "2px 10px", sc(10));
    s += QString("QPushButton[kind=\"promo\"]:disabled { color: %1; border-color: %1; }\n").arg(c.GRAY);
    // Mixtapes and residencies.
    s += stripe("mix_record", c.PANEL2, 3, c.BORDER);
    // Mix tracks and waiting mixes have their own grounds; saved mixes sit on PANEL2. All of them
    // have 3 px edges.
    s += stripe("mix_track", l.MIX_TRACK_BG, 3, c.CYAN);
    s += stripe("mix_saved", c.PANEL2, 3, c.ORANGE);
    s += stripe("mix_waiting", l.MIX_WAITING_BG, 3, c.ORANGE);
    // Each accent gives two variants, one per ground. For example, CYAN makes panel2_CYAN on
    // PANEL2 and panel_CYAN on PANEL, both with a 3 px cyan edge.
    for (const char* accent : {"YELLOW", "CYAN", "GREEN", "RED", "ORANGE", "GRAY3"}) {
        s += stripe(QString("panel2_%1").arg(accent), c.PANEL2, 3, colour_in(c, accent));
        s += stripe(QString("panel_%1").arg(accent), c.PANEL, 3, colour_in(c, accent));
    }
    s += QString("tv--ui--KindFrame[kind=\"card\"][accent=\"GRAY3\"] { border-color: %1; }\n").arg(c.GRAY3);
    // The profile bar's track comes from l; the accent rules that follow set only the chunk.
    s += QString("QProgressBar[kind=\"profile_bar\"] { background: %1; border: none; border-radius: 2px; }\n")
             .arg(l.PROFILE_BAR_BG);
    for (const char* accent : {"CYAN", "ORANGE", "GREEN", "YELLOW", "GRAY3"}) {
        const QString col = colour_in(c, accent);
        s += QString("QProgressBar[kind=\"profile_bar\"][accent=\"%1\"]::chunk { background: %2; border-radius: 2px; }\n")
                 .arg(accent, col);
    }
    // A choice box: a button in a closed combo box's look, its arrow painted on the right.
    s += QString("QPushButton[kind=\"mix_combo\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                 " padding: 4px 18px 4px 4px; text-align: left; font-family: \"%4\"; font-size: %5px; }\n"
                 "QPushButton[kind=\"mix_combo\"][variant=\"small\"] { font-size: %6px; }\n")
             .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY)
             .arg(sc(11))
             .arg(sc(10));
    // The mix buttons use padding 0px, so their size comes from the widget and the sign fits.
    s += swap_button(c, "mix_add", l.MIX_ADD_BG, c.WHITE, l.MIX_ADD_BG, c.GREEN, c.WHITE, "0px", sc(14));
    s += swap_button(c, "mix_remove", c.PANEL2, c.RED, c.PANEL2, c.RED, c.WHITE, "0px", sc(13));
    // The delete button has no fill or frame in any state, and on hover only its text turns red.
    s += swap_button(c, "mix_delete", "transparent", c.GRAY3, "transparent", "transparent", c.RED, "0px", sc(13));
    // Submit and resident apply both hover to their accent fill with BG text.
    s += swap_button(c, "mix_submit", l.MIX_SUBMIT_BG, c.GREEN, c.GREEN, c.GREEN, c.BG, "5px 12px", sc(11));
    s += swap_button(c, "resident_apply", c.PANEL2, c.CYAN, c.CYAN, c.CYAN, c.BG, "6px 16px", sc(12));
    // The dialog cancel and delete buttons hover to their accent fill with black text.
    s += swap_button(c, "dialog_cancel", c.PANEL, c.GRAY3, c.GRAY3, c.GRAY3, c.BLACK, "6px 14px", sc(11));
    s += swap_button(c, "dialog_delete", c.PANEL, c.RED, c.RED, c.RED, c.BLACK, "6px 14px", sc(11));
    // The delete dialog gets a 2 px red border and a 6 px radius on DELETE_DIALOG_BG.
    s += QString("QDialog[kind=\"delete_dialog\"] { background: %1; border: 2px solid %2; border-radius: 6px; }\n")
             .arg(l.DELETE_DIALOG_BG, c.RED);
    // Everything is appended in one pass; the caller applies the string as a style sheet.
    return s;
}

// Looks the name up in the current pal(), so the result follows the active theme.
QString colour_named(const std::string& name) { return colour_in(pal(), name); }

// Looks the name up in the cached fixed palette, so the result stays the same when the theme
// changes.
QString fixed_colour_named(const std::string& name) { return colour_in(fixed_palette(), name); }

}  // namespace tv::ui
