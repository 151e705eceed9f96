// The kinds of the start's dialogs and the window's own bars and dialogs,
// kept apart from the pages' kinds so both lists stay readable.
#include <QString>

#include <tuple>

#include "app/frame/looks.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {

// A label's text look under the kind and variant.
QString text_rule(const char* kind, const char* variant, const QString& colour, int px, bool bold,
                  const QString& family, const QString& extra = {}) {
    // Fills the placeholders in three passes, each taking the lowest ones left: kind, variant and
    // colour go to %1–%3, px to %4, then the weight, family and extra to %5–%7. For example,
    // text_rule("menu_text", "tagline", c.GRAY3, 12, false, f) yields
    // QLabel[kind="menu_text"][variant="tagline"] { color: <GRAY3>; font-size: 12px; font-weight:
    // normal; font-family: "<f>"; background: transparent; }. The extra is pasted straight after
    // "transparent;", so it must bring its own leading space, as the version's " padding-bottom:
    // 8px;" does.
    return QString("QLabel[kind=\"%1\"][variant=\"%2\"] { color: %3; font-size: %4px; font-weight: %5;"
                   " font-family: \"%6\"; background: transparent;%7 }\n")
        .arg(kind, variant, colour)
        .arg(px)
        .arg(bold ? "bold" : "normal", family, extra);
}

// A button in one colour on its ground, framed in it, that fills with it
// under the pointer, its text turning `hover_text`.
QString fill_on_hover(const QString& selector, const QString& bg, const QString& colour, int border_px,
                      const QString& rest, const QString& hover_text) {
    // %3 stands three times (text, border and hover ground), and one multi-argument arg fills
    // every occurrence, so the frame, the text and the hover fill always share one colour. For
    // example, selector S, ground B, colour C and a 1px border give "S { background: B; color: C;
    // border: 1px solid C; rest }" and "S:hover { background: C; color: hover_text; }". Only the
    // ground and the text colour swap under the pointer; the border stays C.
    return QString("%1 { background: %2; color: %3; border: %4px solid %3; %5 }\n"
                   "%1:hover { background: %3; color: %6; }\n")
        .arg(selector, bg, colour)
        .arg(border_px)
        .arg(rest, hover_text);
}

// The new-game, load, save and welcome-back dialogs, drawn in the content
// palette's fixed colours whatever the theme.
QString save_dialogs_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    // pc hands a content-palette colour, taken as a std::string_view, to q_colour. That lets the
    // palette's constants go into the same arg calls as the theme's and the fixed looks' colours.
    const auto pc = [](std::string_view colour) { return q_colour(colour); };
    const QString& f = c.FONT_FAMILY;
    QString s;
    s += QString("QDialog[kind=\"start_dialog\"] { background: %1; color: %2; font-family: \"%3\"; }\n")
             .arg(pc(palette::BG2), pc(palette::WHITE), f);
    // A Qt style sheet names a namespaced class with "--" in place of "::". The autosave rule sets
    // only border-color. A card with that variant also matches the plain save_card rule, so it
    // keeps that rule's ground and radius.
    s += QString("tv--ui--KindFrame[kind=\"save_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "tv--ui--KindFrame[kind=\"save_card\"][variant=\"autosave\"] { border-color: %3; }\n")
             .arg(pc(palette::PANEL), pc(palette::BORDER), pc(palette::ORANGE_DIM));
    s += QString("QLabel[kind=\"save_name\"] { color: %1; font-size: %2px; font-weight: bold; background: transparent;"
                 " border: none; }\n")
             .arg(pc(palette::WHITE))
             .arg(sc(13));
    // The braced list of tuples gives an initializer_list to loop over. "load" draws in green at
    // 11 and "delete" in red at 12. Both stand on PANEL2 with a 1px frame and turn black-texted on
    // their colour under the pointer.
    for (const auto& [variant, colour, px] : {std::tuple{"load", palette::GREEN, 11}, std::tuple{"delete", palette::RED, 12}})
        s += fill_on_hover(QString("QPushButton[kind=\"save_row_button\"][variant=\"%1\"]").arg(variant),
                           pc(palette::PANEL2), pc(colour), 1,
                           QString("border-radius: 3px; font-size: %1px; font-weight: bold; padding: 0 6px;").arg(sc(px)),
                           pc(palette::BLACK));
    // Saving: a dark window of its own with an orange name field.
    s += QString("QDialog[kind=\"save_dialog\"] { background: %1; color: %2; font-family: \"%3\"; font-size: %4px; }\n"
                 "QLabel[kind=\"save_label\"] { background: transparent; }\n")
             .arg(l.SAVE_DIALOG_BG, l.SAVE_DIALOG_TEXT, f)
             .arg(sc(12));
    // %4 and %5 are filled by separate calls. The first arg takes %1–%4 with the field ground, the
    // text, the orange edge and the family; .arg(sc(13)) then takes the one placeholder left, %5.
    s += QString("QLineEdit[kind=\"save_field\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " padding: 6px; font-family: \"%4\"; font-size: %5px; }\n")
             .arg(l.SAVE_FIELD_BG, l.SAVE_DIALOG_TEXT, pc(palette::ORANGE), f)
             .arg(sc(13));
    s += QString("QLabel[kind=\"save_warning\"] { color: %1; font-size: %2px; background: transparent; }\n")
             .arg(pc(palette::YELLOW))
             .arg(sc(10));
    // A braced list deduces one element type, so both pairs must have the same type. The fixed
    // look l.SAVE_CANCEL and the converted palette colour pc(palette::ORANGE) therefore share one
    // type here.
    for (const auto& [variant, colour] : {std::pair{"cancel", l.SAVE_CANCEL}, std::pair{"save", pc(palette::ORANGE)}})
        s += fill_on_hover(QString("QPushButton[kind=\"save_choice\"][variant=\"%1\"]").arg(variant), pc(palette::PANEL),
                           colour, 1, QString("border-radius: 4px; padding: 8px 16px; font-size: %1px;").arg(sc(11)),
                           pc(palette::BLACK));
    // The welcome back's button: the theme's primary one, with more room.
    s += btn_rules(c, "QPushButton[kind=\"primary_wide\"]", c.ORANGE2, c.WHITE, c.ORANGE, c.ORANGE, true, "8px 20px");
    // Unlike the rules above, the welcome back's button takes the theme's colours (c.ORANGE2,
    // c.ORANGE) through btn_rules, so it changes with the theme.
    return s;
}

// The music scanner: its info box in the state of the catalogue (there,
// missing, just scanned, failed), the progress and the three buttons.
QString scanner_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    const QString& f = c.FONT_FAMILY;
    QString s;
    s += QString("QDialog[kind=\"scanner\"] { background: %1; }\n"
                 "QLabel[kind=\"scan_heading\"] { color: %2; background: transparent; }\n")
             .arg(c.BG, c.ORANGE);
    // Each row is a catalogue state: variant, ground, border width and border colour. The steady
    // states (present, missing) get a 1px border and the outcomes of a scan (done, error) a 2px
    // one. For example, "error" yields scan_info[variant="error"] { background: <SCAN_ERROR_BG>;
    // border: 2px solid <RED>; border-radius: 4px; }.
    const std::tuple<const char*, QString, int, QString> boxes[] = {{"present", l.SCAN_OK_BG, 1, c.GREEN},
                                                                    {"missing", c.PANEL2, 1, c.ORANGE},
                                                                    {"done", l.SCAN_OK_BG, 2, c.GREEN},
                                                                    {"error", l.SCAN_ERROR_BG, 2, c.RED}};
    for (const auto& [variant, bg, width, edge] : boxes)
        s += QString("tv--ui--KindFrame[kind=\"scan_info\"][variant=\"%1\"] { background: %2; border: %3px solid %4;"
                     " border-radius: 4px; }\n")
                 .arg(variant, bg)
                 .arg(width)
                 .arg(edge);
    // The status line in cyan at 9 before sc and the file name in GRAY3 at 9 share one rule shape
    // and differ only in kind, colour and size.
    for (const auto& [kind, colour, px] : {std::tuple{"scan_status", c.CYAN, 10}, std::tuple{"scan_file", c.GRAY3, 9}})
        s += QString("QLabel[kind=\"%1\"] { color: %2; font-family: \"%3\"; font-size: %4px; background: transparent;"
                     " border: none; }\n")
                 .arg(kind, colour, f)
                 .arg(sc(px));
    // .arg(c.PANEL2, c.BORDER, c.WHITE, f) fills %1–%4, .arg(sc(9)) fills %5, and .arg(c.CYAN)
    // fills %6. %6 is the chunk's ground, so the filled part of the bar is cyan on the PANEL2
    // trough.
    s += QString("QProgressBar[kind=\"scan_bar\"] { background: %1; border: 1px solid %2; border-radius: 3px; color: %3;"
                 " font-family: \"%4\"; font-size: %5px; }\n"
                 "QProgressBar[kind=\"scan_bar\"]::chunk { background: %6; border-radius: 2px; }\n")
             .arg(c.PANEL2, c.BORDER, c.WHITE, f)
             .arg(sc(9))
             .arg(c.CYAN);
    // %2, green, is both the text and the 2px border, and the hover fills the ground with it,
    // turning the text %5, black. The disabled rule greys text and border alike with GRAY3 on
    // PANEL, so a button that cannot be pressed loses its green entirely.
    s += QString("QPushButton[kind=\"scan_go\"] { background: %1; color: %2; border: 2px solid %2; border-radius: 4px;"
                 " padding: 10px; font-family: \"%3\"; font-size: %4px; font-weight: bold; }\n"
                 "QPushButton[kind=\"scan_go\"]:hover { background: %2; color: %5; }\n"
                 "QPushButton[kind=\"scan_go\"]:disabled { color: %6; border-color: %6; background: %7; }\n")
             .arg(l.SCAN_BG, c.GREEN, f)
             .arg(sc(11))
             .arg(c.BLACK, c.GRAY3, c.PANEL);
    // Under the pointer the side buttons take their border colour as ground and white text. When
    // disabled only the text colour changes, to PANEL2, and the frame stays as it is.
    s += QString("QPushButton[kind=\"scan_side\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " padding: 10px; font-family: \"%4\"; font-size: %5px; }\n"
                 "QPushButton[kind=\"scan_side\"]:hover { background: %3; color: %6; }\n"
                 "QPushButton[kind=\"scan_side\"]:disabled { color: %7; }\n")
             .arg(c.PANEL, c.GRAY3, c.BORDER, f)
             .arg(sc(11))
             .arg(c.WHITE, c.PANEL2);
    return s;
}

// The agreement at the first start, in the content palette's fixed colours.
QString eula_qss(const ThemePalette&) {
    const auto pc = [](std::string_view colour) { return q_colour(colour); };
    QString s;
    s += QString("QPushButton[kind=\"eula_link\"] { color: %1; font-size: %2px; text-decoration: underline;"
                 " text-align: left; background: transparent; border: none; padding: 0; }\n"
                 "QPushButton[kind=\"eula_link\"]:hover { color: %3; }\n")
             .arg(pc(palette::CYAN))
             .arg(sc(12))
             .arg(pc(palette::WHITE));
    // Adjacent string literals join into one const char*, appended with no arg because it has no
    // placeholders. The two child steps reach the scroll area's viewport and the widget inside it,
    // so both are transparent along with the area itself.
    s += "QScrollArea[kind=\"eula_scroll\"], QScrollArea[kind=\"eula_scroll\"] > QWidget > QWidget"
         " { background: transparent; border: none; }\n";
    s += QString("QLabel[kind=\"eula_body\"] { color: %1; font-size: %2px; padding: 4px; background: transparent; }\n")
             .arg(pc(palette::GRAY3))
             .arg(sc(12));
    // The indicator is drawn here in full: 14px, a GRAY3 frame on PANEL, and orange ground and
    // border once checked. %2, sc(12), is filled alone between the colour calls because it is a
    // number.
    s += QString("QCheckBox[kind=\"eula_check\"] { color: %1; font-size: %2px; background: transparent; spacing: 8px; }\n"
                 "QCheckBox[kind=\"eula_check\"]::indicator { width: 14px; height: 14px; border: 1px solid %3;"
                 " background: %4; }\n"
                 "QCheckBox[kind=\"eula_check\"]::indicator:checked { background: %5; border-color: %5; }\n")
             .arg(pc(palette::WHITE))
             .arg(sc(12))
             .arg(pc(palette::GRAY3), pc(palette::PANEL), pc(palette::ORANGE));
    s += QString("QLabel[kind=\"eula_error\"] { color: %1; font-size: %2px; background: transparent; }\n")
             .arg(pc(palette::RED))
             .arg(sc(11));
    // Both buttons use a 2px frame. Decline draws in GRAY3 at 12 and accept in orange at 13 before
    // sc, each filling with its colour and turning black-texted under the pointer.
    for (const auto& [variant, colour, px] :
         {std::tuple{"decline", palette::GRAY3, 12}, std::tuple{"accept", palette::ORANGE, 13}})
        s += fill_on_hover(QString("QPushButton[kind=\"eula_button\"][variant=\"%1\"]").arg(variant), pc(palette::PANEL),
                           pc(colour), 2, QString("border-radius: 4px; font-size: %1px; font-weight: bold;").arg(sc(px)),
                           pc(palette::BLACK));
    return s;
}

// The credits window of the start menu: its own dark colours throughout.
// Every rule is held under the dialog, so its ground for everything inside
// cannot outrank what is set on a widget of its own.
QString credits_dialog_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    const QString& f = c.FONT_FAMILY;
    const QString d = "QDialog[kind=\"credits_dialog\"]";
    QString s;
    // Every selector starts with d, so each rule carries the dialog's attribute in its weight and
    // reaches only what lies inside this dialog. The font size 12px here is written without sc.
    // %10 is filled by the last .arg, because the multi-argument call stops at %9.
    s += QString("%1, %1 QWidget { background: %2; color: %3; font-family: \"%4\"; font-size: 12px; }\n"
                 "%1 QTabWidget::pane { border: 1px solid %5; background: %2; }\n"
                 "%1 QTabBar::tab { background: %6; color: %7; padding: 10px 0; border: 1px solid %5;"
                 " font-family: \"%4\"; font-size: 12px; }\n"
                 "%1 QTabBar::tab:selected { background: %8; color: %9; border-bottom: 2px solid %9; }\n"
                 "%1 QScrollArea { border: none; }\n"
                 "%1 QScrollBar:vertical { background: %10; width: 8px; border-radius: 4px; }\n"
                 "%1 QScrollBar::handle:vertical { background: %9; border-radius: 4px; min-height: 20px; }\n"
                 "%1 QScrollBar::add-line:vertical, %1 QScrollBar::sub-line:vertical { height: 0px; }\n")
             .arg(d, l.CREDITS_BG, l.CREDITS_TEXT, f, l.CREDITS_EDGE, l.CREDITS_BAR, l.CREDITS_DIM, l.CREDITS_TAB_SELECTED,
                  l.CREDITS_ACCENT)
             .arg(l.CREDITS_SCROLL);
    // The header is lined below in the accent at 2px and the footer above in the edge colour at
    // 1px. Both sit on the bar ground that the tabs also use.
    s += QString("%1 tv--ui--KindFrame[kind=\"credits_header\"] { background: %2; border-bottom: 2px solid %3; }\n"
                 "%1 tv--ui--KindFrame[kind=\"credits_footer\"] { background: %2; border-top: 1px solid %4; }\n")
             .arg(d, l.CREDITS_BAR, l.CREDITS_ACCENT, l.CREDITS_EDGE);
    // Each row gives variant, colour, size before sc and bold. The title is accent-coloured and
    // bold at 20; the subtitle and rights line are dim at 12 and 11.
    const std::tuple<const char*, QString, int, bool> texts[] = {
        {"title", l.CREDITS_ACCENT, 20, true}, {"subtitle", l.CREDITS_DIM, 12, false}, {"rights", l.CREDITS_DIM, 11, false}};
    // %5 sits right after "px;" and gets " font-weight: bold;" or nothing. Bold therefore gives
    // "font-size: <sc(20)>px; font-weight: bold; font-family: …", while normal text leaves the
    // weight to whatever else matches.
    for (const auto& [variant, colour, px, bold] : texts)
        s += QString("%1 QLabel[kind=\"credits_text\"][variant=\"%2\"] { color: %3; font-size: %4px;%5 font-family: \"%6\";"
                     " background: transparent; }\n")
                 .arg(d, variant, colour)
                 .arg(sc(px))
                 .arg(bold ? " font-weight: bold;" : "", f);
    // fill_on_hover takes d + the button's selector, so the close button too is held under the
    // dialog. It draws in the credits accent on its own ground and turns black-texted when filled.
    s += fill_on_hover(d + " QPushButton[kind=\"credits_close\"]", l.CREDITS_BUTTON_BG, l.CREDITS_ACCENT, 1,
                       QString("border-radius: 3px; padding: 8px 20px; font-family: \"%1\"; font-size: %2px;").arg(f).arg(sc(12)),
                       c.BLACK);
    return s;
}

// The window's bars (top, navigation, footer) and its tutorial and exit
// dialogs. The bars' texts keep one family and size whatever the theme.
QString window_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    const auto pc = [](std::string_view colour) { return q_colour(colour); };
    QString s;
    // Top bar: its ground, the dividers and the round help button.
    s += QString("QWidget[kind=\"top_bar\"] { background: %1; border-bottom: 1px solid %2; }\n"
                 "tv--ui--KindFrame[kind=\"bar_divider\"] { background: %2; border: none; }\n")
             .arg(c.BG2, c.BORDER);
    // The help button uses a fixed family and 12px, not f or sc, in keeping with the bars' fixed
    // text. On hover it fills orange and its text takes the bar's ground colour, BG2.
    s += QString("QPushButton[kind=\"help_button\"] { color: %1; border: 1px solid %2; border-radius: 11px;"
                 " font-family: \"Courier New\"; font-size: 12px; font-weight: bold; background: transparent; padding: 0; }\n"
                 "QPushButton[kind=\"help_button\"]:hover { background: %3; color: %4; border-color: %3; }\n")
             .arg(c.GRAY2, c.BORDER, c.ORANGE, c.BG2);
    // Navigation: the group buttons in their group's colour, the open one
    // lined on top.
    s += QString("QWidget[kind=\"nav_bar\"] { background: %1; border-top: 1px solid %2; }\n"
                 "tv--ui--KindFrame[kind=\"nav_divider\"] { background: %3; border: none; }\n"
                 "QLabel[kind=\"nav_active\"] { color: %4; font-family: \"Courier New\"; font-size: 12px;"
                 " background: transparent; padding-right: 16px; }\n")
             .arg(l.NAV_BG, c.BORDER, l.NAV_DIVIDER, c.GRAY2);
    // The idle variant keeps a transparent 3px top border. Its box is then as tall as an open
    // button's, whose top border is solid, so the text does not move when a group opens or closes.
    s += QString("QPushButton[kind=\"nav_group\"] { border: none; padding: 0 22px; font-family: \"Courier New\";"
                 " font-size: 14px; font-weight: bold; }\n"
                 "QPushButton[kind=\"nav_group\"][variant=\"idle\"] { color: %1; background: transparent;"
                 " border-top: 3px solid transparent; }\n")
             .arg(l.NAV_IDLE);
    // The navigation groups' colours, for their buttons and their panels.
    const std::pair<const char*, QString> group_accents[] = {
        {"ORANGE", c.ORANGE}, {"CYAN", c.CYAN}, {"PURPLE", c.PURPLE}, {"YELLOW", c.YELLOW}};
    // The accent strings ("ORANGE" …) are matched against each button's accent property. Each
    // accent gets two rules: the open button in its colour on NAV_OPEN_BG, and the idle one taking
    // that colour and line only under the pointer. The open variant has no hover rule here.
    for (const auto& [accent, colour] : group_accents)
        s += QString("QPushButton[kind=\"nav_group\"][variant=\"open\"][accent=\"%1\"] { color: %2; background: %3;"
                     " border-top: 3px solid %2; }\n"
                     "QPushButton[kind=\"nav_group\"][variant=\"idle\"][accent=\"%1\"]:hover { color: %2;"
                     " border-top: 3px solid %2; background: %4; }\n")
                 .arg(accent, colour, l.NAV_OPEN_BG, l.NAV_HOVER_BG);
    // A group's panel: framed, topped and marked in the group's colour.
    const QString p = "tv--ui--KindFrame[kind=\"nav_panel\"]";
    // Rows are picked by object name (#nav_row, #nav_row_name …) inside the panel. The hover rule
    // has the same weight as the active one and comes after it, so a hovered active row shows the
    // hover ground. Names marked with state "badge" turn red in every group.
    s += QString("%1 { background: %2; border-radius: 0px; }\n"
                 "%1 QFrame#nav_sep { background: %3; border: none; }\n"
                 "%1 QFrame#nav_row { background: %2; border: none; }\n"
                 "%1 QFrame#nav_row[active=\"true\"] { background: %4; }\n"
                 "%1 QFrame#nav_row:hover { background: %5; }\n"
                 "%1 QLabel#nav_row_name { color: %6; font-family: \"Courier New\"; font-size: 14px;"
                 " font-weight: bold; background: transparent; }\n"
                 "%1 QLabel#nav_row_name[state=\"badge\"] { color: %7; }\n"
                 "%1 QLabel#nav_row_desc { color: %8; font-family: \"Courier New\"; font-size: 11px;"
                 " background: transparent; }\n")
             .arg(p, l.NAV_PANEL_BG, l.NAV_PANEL_SEP, l.NAV_ROW_ACTIVE, l.NAV_ROW_HOVER, c.WHITE, c.RED, c.GRAY3);
    // Per accent, the panel's 1px frame, its top strip and its active-row bar take the group
    // colour, and so does an active row's name. This rule names the accent, so it outweighs the
    // panel rules above for the same elements.
    for (const auto& [accent, colour] : group_accents)
        s += QString("%1[accent=\"%2\"] { border: 1px solid %3; }\n"
                     "%1[accent=\"%2\"] QFrame#nav_top, %1[accent=\"%2\"] QFrame#nav_activebar { background: %3;"
                     " border: none; }\n"
                     "%1[accent=\"%2\"] QLabel#nav_row_name[state=\"active\"] { color: %3; }\n")
                 .arg(p, accent, colour);
    // Footer: its ground, the message, the exit, statistics and save
    // buttons and the week's.
    s += QString("QWidget[kind=\"footer\"] { background: %1; border-top: 1px solid %2; }\n")
             .arg(pc(palette::BG2), pc(palette::BORDER));
    // Their sizes pass through the one scale, as the statistics and save
    // buttons' do: unscaled, the four buttons stood at two sizes.
    s += QString("QPushButton[kind=\"footer_exit\"] { background: %1; color: %2; border: 1px solid %3;"
                 " border-radius: 4px; padding: 5px 12px; font-size: %6px; }\n"
                 "QPushButton[kind=\"footer_exit\"]:hover { background: %4; color: %5; border-color: %5; }\n")
             .arg(pc(palette::BG2), pc(palette::GRAY3), l.FOOTER_EXIT_EDGE, l.FOOTER_EXIT_HOVER, pc(palette::RED))
             .arg(sc(12));
    // The footer's statistics and save buttons share the kind small_plain. Their colours come from
    // the fixed button looks, not the theme's, through btn_rules.
    s += btn_rules(c, "QPushButton[kind=\"small_plain\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER,
                   false, "5px 10px");
    // The week's button stands on ORANGE2 with an orange frame, and its hover fills with that
    // frame colour, the only change under the pointer.
    s += QString("QPushButton[kind=\"footer_week\"] { background: %1; color: %2; border: 1px solid %3;"
                 " border-radius: 4px; padding: 6px 16px; font-size: %4px; font-weight: bold; }\n"
                 "QPushButton[kind=\"footer_week\"]:hover { background: %3; }\n")
             .arg(c.ORANGE2, pc(palette::WHITE), pc(palette::ORANGE))
             .arg(sc(13));
    // Tutorial: its thin progress line.
    s += QString("QProgressBar[kind=\"tip_progress\"] { background: %1; border: none; border-radius: 2px; }\n"
                 "QProgressBar[kind=\"tip_progress\"]::chunk { background: %2; border-radius: 2px; }\n")
             .arg(pc(palette::PANEL2), pc(palette::ORANGE));
    // Exit: a red-framed window, a plain and a red button.
    s += QString("QDialog[kind=\"exit_dialog\"] { background: %1; border: 2px solid %2; border-radius: 6px; }\n")
             .arg(pc(palette::BG2), pc(palette::RED));
    // Cancel reuses the footer buttons' fixed look with more padding, 7px 18px against 5px 10px.
    s += btn_rules(c, "QPushButton[kind=\"exit_cancel\"]", l.BUTTON_BG, l.BUTTON_FG, l.BUTTON_HOVER, l.BUTTON_BORDER,
                   false, "7px 18px");
    // Confirm draws red text and frame on EXIT_CONFIRM_BG and fills red with white text under the
    // pointer. Its 13px is written without sc.
    s += QString("QPushButton[kind=\"exit_confirm\"] { background: %1; color: %2; border: 1px solid %2;"
                 " border-radius: 4px; padding: 7px 22px; font-size: 13px; font-weight: bold; }\n"
                 "QPushButton[kind=\"exit_confirm\"]:hover { background: %2; color: %3; }\n")
             .arg(l.EXIT_CONFIRM_BG, pc(palette::RED), pc(palette::WHITE));
    return s;
}

// The new game's setup, the progress popup of loading and starting, and the
// card that names the background music's track.
QString popups_qss(const ThemePalette& c) {
    QString s;
    // The new game's setup: its fields and its two buttons, in the content
    // palette's fixed colours.
    const auto pc = [](std::string_view colour) { return q_colour(colour); };
    // The QAbstractItemView rule reaches a combo box's drop-down list only when that view carries
    // the same kind, since the list is a widget of its own. Its selection is marked in ORANGE_DIM.
    s += QString("QLineEdit[kind=\"setup_field\"], QComboBox[kind=\"setup_field\"] { background: %1; border: 1px solid %2;"
                 " color: %3; padding: 8px 10px; border-radius: 4px; font-family: \"%4\"; font-size: 14px; }\n"
                 "QAbstractItemView[kind=\"setup_field\"] { background: %1; color: %3;"
                 " selection-background-color: %5; }\n")
             .arg(pc(palette::PANEL), pc(palette::BORDER), pc(palette::WHITE), c.FONT_FAMILY, pc(palette::ORANGE_DIM));
    // Cancel is muted (GRAY2 on PANEL) and lights up white with an orange edge under the pointer.
    // Start stands on ORANGE_DIM with a 2px orange edge and fills orange on hover. Both are 14px
    // without sc.
    s += QString("QPushButton[kind=\"setup_cancel\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                 " font-size: 14px; font-weight: bold; padding: 0 18px; }\n"
                 "QPushButton[kind=\"setup_cancel\"]:hover { background: %4; color: %5; border-color: %6; }\n"
                 "QPushButton[kind=\"setup_start\"] { background: %7; color: %5; border: 2px solid %6; border-radius: 4px;"
                 " font-size: 14px; font-weight: bold; padding: 0 18px; }\n"
                 "QPushButton[kind=\"setup_start\"]:hover { background: %6; }\n")
             .arg(pc(palette::PANEL), pc(palette::GRAY2), pc(palette::BORDER), pc(palette::PANEL2), pc(palette::WHITE),
                  pc(palette::ORANGE), pc(palette::ORANGE_DIM));
    // The progress popup: its frame, title and bar in the accent, the
    // subtitle and status line in the content palette's fixed colours.
    const ProgressLooks& pg = progress_looks();
    // The two pairs give the accent names matched on the popup's, title's and bar's accent
    // property. For "CYAN", %3 becomes q_colour(palette::CYAN) for the 2px frame, the title and
    // the chunk, while the ground and the trough stay the same for both accents.
    for (auto [name, accent] : {std::pair{"ORANGE", palette::ORANGE}, std::pair{"CYAN", palette::CYAN}})
        s += QString("QDialog[kind=\"progress_popup\"][accent=\"%1\"] { background: %2; border: 2px solid %3;"
                     " border-radius: 8px; }\n"
                     "QLabel[kind=\"progress_title\"][accent=\"%1\"] { color: %3; font-size: %4px; font-weight: bold;"
                     " font-family: \"%5\"; background: transparent; }\n"
                     "QProgressBar[kind=\"progress_bar\"][accent=\"%1\"] { background: %6; border: 1px solid %7;"
                     " border-radius: 6px; }\n"
                     "QProgressBar[kind=\"progress_bar\"][accent=\"%1\"]::chunk { background: %3; border-radius: 5px; }\n")
                 .arg(name, pg.BG, q_colour(accent))
                 .arg(sc(17))
                 .arg(c.FONT_FAMILY, pg.TROUGH, pg.TROUGH_EDGE);
    // The placeholders fill in order: %1 orange, %2 sc(13), then %3 the family and %4 GRAY2
    // together, %5 sc(12). %3 serves both labels, so the subtitle and status line share one
    // family.
    s += QString("QLabel[kind=\"progress_subtitle\"] { color: %1; font-size: %2px; font-weight: bold; font-family: \"%3\";"
                 " background: transparent; }\n"
                 "QLabel[kind=\"progress_status\"] { color: %4; font-size: %5px; font-family: \"%3\";"
                 " background: transparent; }\n")
             .arg(q_colour(palette::ORANGE))
             .arg(sc(13))
             .arg(c.FONT_FAMILY, q_colour(palette::GRAY2))
             .arg(sc(12));
    // The now-playing card: its frame, texts, flat buttons and cover.
    const NowPlayingLooks& np = now_playing_looks();
    s += QString("tv--ui--KindFrame[kind=\"now_playing\"] { background: %1; border: 1px solid %2; border-radius: 8px; }\n").arg(np.BG, np.FRAME);
    // Sizes are passed through sc when the table is built, so the loop passes px on unchanged. The
    // small "label" line takes the card's frame colour.
    const std::tuple<const char*, QString, int, bool> np_texts[] = {
        {"label", np.FRAME, sc(11), true}, {"title", np.TITLE, sc(17), true},
        {"artist", np.ARTIST, sc(14), false}, {"genre", np.GENRE, sc(12), false}};
    for (const auto& [variant, colour, px, bold] : np_texts)
        s += QString("QLabel[kind=\"now_playing_text\"][variant=\"%1\"] { color: %2; font-size: %3px; font-weight: %4;"
                     " font-family: \"%5\"; background: transparent; border: none; }\n")
                 .arg(variant, colour)
                 .arg(px)
                 .arg(bold ? "bold" : "normal", c.FONT_FAMILY);
    const std::tuple<const char*, QString, QString, int> np_buttons[] = {
        {"skip", np.FRAME, np.TITLE, sc(13)}, {"close", np.DIM, np.CLOSE_HOVER, sc(11)}};
    // %4, the size, comes before %3 in the text, but arg fills by number, not by position.
    // .arg(variant, colour, hover) takes %1–%3 and .arg(px) the %4. Skip draws in the frame colour
    // and turns TITLE; close is DIM and turns CLOSE_HOVER.
    for (const auto& [variant, colour, hover, px] : np_buttons)
        s += QString("QPushButton[kind=\"now_playing_button\"][variant=\"%1\"] { background: transparent; border: none;"
                     " color: %2; font-size: %4px; padding: 0; }\n"
                     "QPushButton[kind=\"now_playing_button\"][variant=\"%1\"]:hover { color: %3; }\n")
                 .arg(variant, colour, hover)
                 .arg(px);
    // Both glyph variants also match the plain cover rule and keep its radius. The small glyph
    // sets its ground back to the card's own (%5, np.BG) in place of the cover ground.
    s += QString("QLabel[kind=\"now_playing_cover\"] { background: %1; border: none; border-radius: 4px; }\n"
                 "QLabel[kind=\"now_playing_cover\"][variant=\"glyph\"] { color: %2; font-size: %3px; }\n"
                 "QLabel[kind=\"now_playing_cover\"][variant=\"glyph_small\"] { color: %2; font-size: %4px; background: %5; }\n")
             .arg(np.COVER_BG, np.DIM)
             .arg(sc(22))
             .arg(sc(20))
             .arg(np.BG);
    return s;
}

}  // namespace

QString start_menu_qss(const ThemePalette& c) {
    const FixedLooks& l = looks();
    const QString& f = c.FONT_FAMILY;
    QString s;
    // The menu's sizes are its own at every scale.
    s += QString("QLabel[kind=\"menu_logo\"] { background: transparent; }\n"
                 "QLabel[kind=\"menu_logo\"][variant=\"text\"] { color: %1; font-size: 42px; font-weight: bold;"
                 " font-family: \"%2\"; }\n")
             .arg(c.ORANGE, f);
    // These texts pass their sizes as they stand, without sc, as the menu keeps its sizes at every
    // scale. The version line adds bottom padding through the extra.
    s += text_rule("menu_text", "tagline", c.GRAY3, 12, false, f);
    s += text_rule("menu_text", "saves", c.CYAN, 11, false, f);
    s += text_rule("menu_text", "version", c.GRAY3, 11, false, f, " padding-bottom: 8px;");
    s += QString("QLabel[kind=\"menu_footer\"] { color: %1; font-size: 13px; padding: 4px; font-family: \"%2\";"
                 " background: transparent; }\n")
             .arg(c.WHITE, f);
    s += QString("tv--ui--KindFrame[kind=\"accent_line\"] { background: %1; border: none; }\n").arg(c.ORANGE);
    s += "QWidget[kind=\"menu_buttons\"] { background: transparent; }\n";
    // The primary button stands on ORANGE2 with a 2px orange frame and fills with the frame colour
    // under the pointer. Normal buttons are 1px framed, with less padding and a smaller size.
    s += QString("QPushButton[kind=\"menu_button\"][variant=\"primary\"] { background: %1; color: %2; border: 2px solid %3;"
                 " border-radius: 4px; padding: 14px 24px; font-size: 16px; font-weight: bold; font-family: \"%4\"; }\n"
                 "QPushButton[kind=\"menu_button\"][variant=\"primary\"]:hover { background: %3; }\n")
             .arg(c.ORANGE2, c.WHITE, c.ORANGE, f);
    s += QString("QPushButton[kind=\"menu_button\"][variant=\"normal\"] { background: %1; color: %2; border: 1px solid %3;"
                 " border-radius: 4px; padding: 10px 24px; font-size: 14px; font-family: \"%4\"; }\n"
                 "QPushButton[kind=\"menu_button\"][variant=\"normal\"]:hover { background: %5; color: %6;"
                 " border-color: %7; }\n")
             .arg(l.MENU_BUTTON_BG, c.GRAY2, c.BORDER, f, l.MENU_BUTTON_HOVER, c.WHITE, c.ORANGE);
    // The language flags: the current one framed, both a little smaller once
    // the menu has been re-texted.
    const QString current = QString("background: %1; color: %2; border: 2px solid %2; font-weight: bold;")
                                .arg(l.FLAG_CURRENT_BG, c.ORANGE);
    const QString other = QString("background: %1; color: %2; border: 1px solid %3; font-weight: normal;")
                              .arg(l.FLAG_BG, c.GRAY2, l.FLAG_EDGE);
    // "first" is the rounder, taller shape used before the menu is re-texted, and "later" the
    // flatter one after it.
    const QString first = "border-radius: 6px; padding: 7px 14px;";
    const QString later = "border-radius: 4px; padding: 4px 14px;";
    // The four variants cross the two looks with the two shapes. For example, "other" gives
    // "<other> <later> font-size: 13px; …", a 1px GRAY2-framed flag with 4px radius and 4px 14px
    // padding.
    for (const auto& [variant, look, shape] : {std::tuple{"current_first", current, first}, std::tuple{"other_first", other, first},
                                               std::tuple{"current", current, later}, std::tuple{"other", other, later}})
        s += QString("QPushButton[kind=\"menu_flag\"][variant=\"%1\"] { %2 %3 font-size: 13px; font-family: \"%4\"; }\n")
                 .arg(variant, look, shape, f);
    // This rule names no variant. With a pseudo-class in place of the variant attribute it weighs
    // the same as the variant rules and comes after them, so under the pointer it overrides the
    // current flag's ground and colours too.
    s += QString("QPushButton[kind=\"menu_flag\"]:hover { background: %1; color: %2; border-color: %3; }\n")
             .arg(l.FLAG_HOVER, c.WHITE, c.ORANGE);
    // The indicator's box is drawn here in full, with a BORDER frame on the flag ground and
    // ORANGE2 with an orange frame once checked.
    s += QString("QCheckBox[kind=\"menu_check\"] { color: %1; font-size: 12px; font-family: \"%2\"; spacing: 8px;"
                 " background: transparent; }\n"
                 "QCheckBox[kind=\"menu_check\"]:hover { color: %3; }\n"
                 "QCheckBox[kind=\"menu_check\"]::indicator { width: 14px; height: 14px; border: 1px solid %4;"
                 " border-radius: 2px; background: %5; }\n"
                 "QCheckBox[kind=\"menu_check\"]::indicator:checked { background: %6; border: 1px solid %7; }\n")
             .arg(c.GRAY3, f, c.WHITE, c.BORDER, l.FLAG_BG, c.ORANGE2, c.ORANGE);
    // The catalogue hint over the menu.
    s += QString("QDialog[kind=\"catalog_hint_dialog\"] { background: %1; color: %2; font-family: \"%3\"; }\n").arg(c.BG2, c.WHITE, f);
    // Each row gives variant, colour, size and bold. Unlike the menu texts above, these sizes go
    // through sc in the loop.
    const std::tuple<const char*, QString, int, bool> hint_texts[] = {
        {"title", c.ORANGE, 15, true},     {"body", c.GRAY3, 13, false},     {"icon", c.WHITE, 20, false},
        {"card_title", c.CYAN, 12, true}, {"card_text", c.GRAY3, 11, false}, {"pointer", c.ORANGE, 10, false}};
    for (const auto& [variant, colour, px, bold] : hint_texts) s += text_rule("hint_text", variant, colour, sc(px), bold, f);
    // The box itself drawn too: the style's own is dark on the dark ground.
    s += QString("QCheckBox[kind=\"hint_check\"] { color: %1; font-size: %2px; background: transparent; }\n"
                 "QCheckBox[kind=\"hint_check\"]::indicator { width: %3px; height: %3px; border: 1px solid %4;"
                 " background: %5; }\n"
                 "QCheckBox[kind=\"hint_check\"]::indicator:checked { background: %6; border-color: %6; }\n")
             .arg(c.GRAY3)
             .arg(sc(12))
             .arg(sc(14))
             .arg(c.GRAY2, c.PANEL, c.ORANGE);
    // The hint's OK button is orange-framed at 2px on PANEL and fills orange with black text under
    // the pointer.
    s += fill_on_hover("QPushButton[kind=\"hint_ok\"]", c.PANEL, c.ORANGE, 2,
                       QString("border-radius: 4px; font-size: %1px; font-weight: bold;").arg(sc(12)), c.BLACK);
    return s;
}


// The parts are joined into one sheet. Where two rules match one widget with equal weight, the
// later part wins, so the order of these calls matters only among rules of the same weight.
QString shell_qss(const ThemePalette& c) {
    // The credits window's rules for everything inside it come after the
    // credits' own, so those, more specific, still win as in one sheet.
    return start_menu_qss(c) + save_dialogs_qss(c) + popups_qss(c) + scanner_qss(c) + eula_qss(c) + credits_kit_qss(c) +
           credits_dialog_qss(c) + window_qss(c);
}

}  // namespace tv::ui
