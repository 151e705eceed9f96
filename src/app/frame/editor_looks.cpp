// The content editor's looks: its colour table and the one sheet of its
// window. The editor does not follow the colour theme, and inside its window
// its rules must win over the game's global sheet, so the sheet is the
// window's own; every widget in it takes its look by kind, and a dialog of
// the editor shown on its own takes the same sheet.
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <set>
#include <utility>

#include "app/frame/looks.hpp"
#include "app/frame/scale.hpp"

namespace tv::ui {

const EditorLooks& editor_looks() {
    static const EditorLooks e;
    return e;
}

namespace {

// The colours a label's or a button's accent may name.
std::vector<std::pair<const char*, const QString*>> accent_colours(const EditorLooks& e) {
    return {{"BG", &e.BG},         {"BG2", &e.BG2},       {"PANEL", &e.PANEL},   {"PANEL2", &e.PANEL2},
            {"BORDER", &e.BORDER}, {"ORANGE", &e.ORANGE}, {"CYAN", &e.CYAN},     {"YELLOW", &e.YELLOW},
            {"GREEN", &e.GREEN},   {"RED", &e.RED},       {"GRAY2", &e.GRAY2},   {"GRAY3", &e.GRAY3},
            {"WHITE", &e.WHITE},   {"MISSING_TEXT", &e.MISSING_TEXT}};
}

QString px(int n) { return QString::number(n) + "px"; }

// The window's base rules: every widget on the editor's ground, the inputs,
// tables, plain buttons and scroll bars.
QString base_rules(const EditorLooks& e, const QString& f) {
    const QString inputs = "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox, QTextEdit";
    QString s;
    s += QString("QDialog, QWidget { background: %1; color: %2; %3 }\n").arg(e.BG, e.WHITE, f);
    s += QString("%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 3px; "
                 "padding: 4px 8px; %5 font-size: %6; }\n")
             .arg(inputs, e.PANEL, e.WHITE, e.BORDER, f, px(sc(12)));
    s += "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus, QTextEdit:focus "
         "{ border-color: " + e.ORANGE + "; }\n";
    s += "QComboBox::drop-down { border: none; }\n";
    s += QString("QComboBox QAbstractItemView { background: %1; color: %2; selection-background-color: %3; "
                 "selection-color: %4; }\n")
             .arg(e.PANEL, e.WHITE, e.ORANGE, e.SELECTED_TEXT);
    s += QString("QTableWidget, QTableView { background: %1; color: %2; gridline-color: %3; border: 1px solid %3; "
                 "%4 font-size: %5; }\n")
             .arg(e.BG2, e.WHITE, e.BORDER, f, px(sc(11)));
    s += QString("QTableWidget::item, QTableView::item { color: %1; background: %2; padding: 3px; }\n").arg(e.WHITE, e.BG2);
    s += QString("QTableWidget::item:alternate, QTableView::item:alternate { background: %1; }\n").arg(e.PANEL);
    s += QString("QTableWidget::item:selected, QTableView::item:selected { background: %1; color: %2; }\n")
             .arg(e.ORANGE, e.SELECTED_TEXT);
    s += QString("QHeaderView::section { background: %1; color: %2; font-weight: bold; border: 1px solid %3; "
                 "padding: 5px; font-size: %4; }\n")
             .arg(e.PANEL, e.CYAN, e.BORDER, px(sc(11)));
    s += QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px; "
                 "padding: 6px 14px; %4 font-size: %5; }\n")
             .arg(e.PANEL, e.WHITE, e.BORDER, f, px(sc(11)));
    s += QString("QPushButton:hover { border-color: %1; color: %1; }\n").arg(e.ORANGE);
    s += QString("QScrollBar:vertical { background: %1; width: 8px; border-radius: 4px; }\n").arg(e.BG2);
    s += QString("QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 20px; }\n").arg(e.ORANGE);
    return s;
}

// Texts, buttons, lines, drop-downs and the plain grounds every page uses.
// A kind's rule comes after the base rules: where both are as specific, it
// is the later one that holds.
QString kit_rules(const EditorLooks& e, const QString& f) {
    QString s;
    s += QString("QLabel[kind=\"ed_text\"] { background: transparent; %1 }\n").arg(f);
    for (const auto& [name, colour] : accent_colours(e))
        s += QString("QLabel[kind=\"ed_text\"][accent=\"%1\"] { color: %2; }\n").arg(name, *colour);
    // The sizes the pages give their texts in, and the two they scale. Every
    // rule here is tried on every label, so the list holds only these.
    for (int n : std::set<int>{9, 10, 11, 12, 14, 16, sc(10), sc(11)})
        s += QString("QLabel[kind=\"ed_text\"][variant=\"%1\"] { font-size: %2; }\n"
                     "QLabel[kind=\"ed_text\"][variant=\"%1b\"] { font-size: %2; font-weight: bold; }\n")
                 .arg(n)
                 .arg(px(n));
    s += QString("QPushButton[kind=\"ed_button\"] { background: %1; border-radius: 3px; padding: 6px 12px; %2 "
                 "font-size: %3; font-weight: bold; }\n")
             .arg(e.PANEL, f, px(sc(11)));
    for (const auto& [name, colour] : accent_colours(e))
        s += QString("QPushButton[kind=\"ed_button\"][accent=\"%1\"] { color: %2; border: 1px solid %2; }\n"
                     "QPushButton[kind=\"ed_button\"][accent=\"%1\"]:hover { background: %2; color: %3; }\n")
                 .arg(name, *colour, e.SELECTED_TEXT);
    s += QString("QFrame[kind=\"ed_line\"] { background: %1; border: none; }\n"
                 "QFrame[kind=\"ed_line\"][variant=\"dialog\"] { background: %2; }\n")
             .arg(e.BORDER, e.DIALOG_RULE);
    s += "QWidget[kind=\"ed_clear\"] { background: transparent; }\n"
         "QScrollArea[kind=\"ed_clear\"] { border: none; }\n"
         "QScrollArea[kind=\"ed_clear\"] > QWidget, QScrollArea[kind=\"ed_clear\"] QScrollBar "
         "{ background: transparent; }\n"
         "QScrollArea[kind=\"ed_bare\"] { background: transparent; border: none; }\n";
    // The drop-downs: a plain list view as the popup, in the darker look.
    s += QString("QComboBox[kind=\"ed_combo\"] { background: %1; color: %2; border: 1px solid %3; padding: 3px; "
                 "%4 font-size: %5; border-radius: 2px; }\n"
                 "QComboBox[kind=\"ed_combo\"]:focus { border: 1px solid %6; }\n"
                 "QComboBox[kind=\"ed_combo\"] QAbstractItemView, QComboBox[kind=\"ed_combo\"] QListView "
                 "{ background: %1; color: %2; outline: none; border: 1px solid %3; "
                 "selection-background-color: %6; selection-color: %7; }\n"
                 "QComboBox[kind=\"ed_combo\"] QListView::item { padding: 4px; }\n")
             .arg(e.COMBO_BG, e.COMBO_TEXT, e.COMBO_EDGE, f, px(sc(11)), e.ORANGE, e.SELECTED_TEXT);
    // A multiple choice of styles: the record dialog's and the clubs form's.
    s += QString("QPushButton[kind=\"ed_multiselect\"] { background: %1; color: %2; border: 1px solid %3; "
                 "border-radius: 3px; %4 font-size: %5; padding: 4px 8px; }\n"
                 "QPushButton[kind=\"ed_multiselect\"]:hover { border-color: %6; }\n")
             .arg(e.FIELD, e.CHOSEN_TEXT, e.CHOSEN_EDGE, f, px(sc(10)), e.ORANGE);
    return s;
}

// The window's strips, its page menu and the loading splash.
QString window_rules(const EditorLooks& e, const QString& f) {
    QString s;
    for (const char* side : {"top", "bottom"})
        s += QString("QWidget[kind=\"ed_strip\"][variant=\"%1\"] { background: %2; border-%1: 1px solid %3; }\n")
                 .arg(side, e.BG2, e.BORDER);
    s += QString("QPushButton[kind=\"ed_nav\"] { background: %1; color: %2; border: 1px solid %2; border-radius: 4px; "
                 "%3 font-size: %4; font-weight: bold; padding: 4px 14px; text-align: left; }\n"
                 "QPushButton[kind=\"ed_nav\"]:hover { background: %5; border-color: %6; }\n")
             .arg(e.PANEL, e.CYAN, f, px(sc(12)), e.PANEL2, e.ORANGE);
    s += QString("QMenu[kind=\"ed_nav_menu\"] { background: %1; color: %2; border: 1px solid %3; border-radius: 4px; "
                 "%4 font-size: %5; }\n"
                 "QMenu[kind=\"ed_nav_menu\"]::item { padding: 8px 24px; }\n"
                 "QMenu[kind=\"ed_nav_menu\"]::item:selected { background: %3; color: %6; }\n")
             .arg(e.PANEL2, e.WHITE, e.CYAN, f, px(sc(12)), e.BG);
    s += QString("QDialog[kind=\"ed_splash\"] { background: %1; border: 2px solid %2; border-radius: 8px; }\n"
                 "QProgressBar[kind=\"ed_splash_bar\"] { background: %3; border: 1px solid %4; border-radius: 6px; }\n"
                 "QProgressBar[kind=\"ed_splash_bar\"]::chunk { background: %2; border-radius: 5px; }\n")
             .arg(e.SPLASH_BG, e.ORANGE, e.SPLASH_TROUGH, e.SPLASH_TROUGH_EDGE);
    return s;
}

// The record dialogs and the style picker, darker than the pages.
QString dialog_rules(const EditorLooks& e, const QString& f) {
    const QString d = "QDialog[kind=\"ed_record\"]";
    QString s;
    s += QString("%1 { background: %2; }\n"
                 "%1 QLabel { color: %3; %4 font-size: %5; background: transparent; }\n")
             .arg(d, e.DIALOG_BG, e.DIALOG_LABEL, f, px(sc(11)));
    s += QString("%1 QLineEdit, %1 QSpinBox, %1 QDoubleSpinBox { background: %2; color: %3; border: 1px solid %4; "
                 "padding: 4px; %5 font-size: %6; border-radius: 2px; }\n"
                 "%1 QComboBox { background: %2; color: %3; border: 1px solid %4; padding: 3px; %5 font-size: %6; }\n"
                 "%1 QComboBox QAbstractItemView { background: %2; color: %3; }\n")
             .arg(d, e.FIELD, e.FIELD_TEXT, e.FIELD_EDGE, f, px(sc(11)));
    s += QString("%1 QLineEdit[kind=\"ed_lang\"][variant=\"de\"] { border-color: %2; }\n"
                 "%1 QLineEdit[kind=\"ed_lang\"][variant=\"en\"] { border-color: %3; color: %4; }\n")
             .arg(d, e.GERMAN_EDGE, e.ENGLISH_EDGE, e.ENGLISH_TEXT);
    // Cancel and confirm: the picker's a little narrower and rounder than the
    // record dialog's, which lights up under the pointer.
    const std::pair<const char*, std::pair<const char*, int>> shapes[] = {{"picker", {"6px 14px", 3}},
                                                                          {"record", {"6px 16px", 2}}};
    for (const auto& [variant, shape] : shapes) {
        const auto& [padding, radius] = shape;
        s += QString("QPushButton[kind=\"ed_cancel\"][variant=\"%1\"] { background: %2; color: %3; "
                     "border: 1px solid %4; padding: %5; %6 font-size: %7; border-radius: %8; }\n"
                     "QPushButton[kind=\"ed_confirm\"][variant=\"%1\"] { background: %9; color: %10; "
                     "border: 1px solid %11; padding: %5; %6 font-size: %7; border-radius: %8; font-weight: bold; }\n")
                 .arg(variant, e.CANCEL_BG, e.CANCEL_TEXT, e.CANCEL_EDGE, padding, f, px(sc(11)), px(radius), e.OK_BG)
                 .arg(e.OK_TEXT, e.OK_EDGE);
    }
    s += QString("QPushButton[kind=\"ed_cancel\"][variant=\"record\"]:hover, "
                 "QPushButton[kind=\"ed_confirm\"][variant=\"record\"]:hover { background: %1; }\n")
             .arg(e.OK_HOVER);
    s += QString("QScrollArea[kind=\"ed_picker_grid\"] { border: 1px solid %1; background: %2; }\n"
                 "QWidget[kind=\"ed_picker_grid\"] { background: %2; }\n"
                 "QPushButton[kind=\"ed_style_toggle\"] { background: %3; color: %4; border: 1px solid %5; "
                 "border-radius: 3px; padding: 6px 12px; %6 font-size: %7; }\n"
                 "QPushButton[kind=\"ed_style_toggle\"]:checked { background: %8; color: %9; border-color: %10; }\n")
             .arg(e.FIELD_EDGE, e.DIALOG_BG, e.FIELD, e.UNCHOSEN_TEXT, e.FIELD_EDGE, f, px(sc(11)), e.CHOSEN_BG,
                  e.CHOSEN_TEXT)
             .arg(e.CHOSEN_EDGE);
    return s;
}

// The pages' own parts: the clubs form, the styles form and table, the
// theme page's fields, the media cards and the video preview.
QString page_rules(const EditorLooks& e, const QString& f) {
    QString s;
    // The clubs form: its fields sit on the form's ground, framed.
    s += QString("QWidget[kind=\"ed_club_form\"] { background: %1; }\n"
                 "QWidget[kind=\"ed_club_form\"] QLineEdit, QWidget[kind=\"ed_club_form\"] QSpinBox "
                 "{ background: transparent; color: %2; border: 1px solid %3; padding: 3px; %4 font-size: %5; "
                 "border-radius: 2px; }\n"
                 "QWidget[kind=\"ed_club_form\"] QLineEdit:focus, QWidget[kind=\"ed_club_form\"] QSpinBox:focus "
                 "{ border: 1px solid %6; }\n")
             .arg(e.BG, e.FIELD_TEXT, e.COMBO_EDGE, f, px(sc(11)), e.ORANGE);
    // The styles page: its table and the new style's fields.
    s += QString("QTableWidget[kind=\"ed_styles_table\"] { background: %1; color: %2; gridline-color: %3; %4 "
                 "font-size: %5; }\n"
                 "QTableWidget[kind=\"ed_styles_table\"] QHeaderView::section { background: %6; color: %7; "
                 "padding: 6px; border: 1px solid %3; %4 font-size: %8; font-weight: bold; }\n"
                 "QTableWidget[kind=\"ed_styles_table\"]::item { padding: 4px; }\n"
                 "QTableWidget[kind=\"ed_styles_table\"]::item:selected { background: %7; color: %9; }\n")
             .arg(e.PANEL2, e.WHITE, e.BORDER, f, px(sc(12)), e.PANEL, e.CYAN, px(sc(11)), e.BG);
    s += QString("QLineEdit[kind=\"ed_style_field\"], QSpinBox[kind=\"ed_style_field\"], "
                 "QSpinBox[kind=\"ed_style_field\"] QWidget "
                 "{ background: %1; color: %2; border: 1px solid %3; padding: 7px; %4 font-size: %5; "
                 "border-radius: 3px; }\n")
             .arg(e.PANEL2, e.WHITE, e.BORDER, f, px(sc(13)));
    // The theme page: reset buttons, hex fields, groups, the font's name and
    // the size slider.
    // A reset button is a square just larger than its arrow: no padding, or
    // the arrow is cut to a sliver.
    s += QString("QPushButton[kind=\"ed_reset\"] { background: %1; color: %2; border: 1px solid %3; "
                 "border-radius: 3px; font-size: %4; padding: 0px; }\n"
                 "QPushButton[kind=\"ed_reset\"]:hover { color: %5; border-color: %6; }\n"
                 "QLineEdit[kind=\"ed_hex\"] { background: %1; color: %5; border: 1px solid %3; "
                 "border-radius: 3px; padding: 3px 6px; %7 font-size: %8; }\n"
                 "QLineEdit[kind=\"ed_hex\"]:focus { border-color: %6; }\n"
                 "QGroupBox[kind=\"ed_group\"] { color: %2; %7 font-size: 11px; border: 1px solid %3; "
                 "border-radius: 4px; margin-top: 8px; padding-top: 8px; }\n"
                 "QGroupBox[kind=\"ed_group\"]::title { subcontrol-origin: margin; left: 10px; }\n")
             .arg(e.PANEL2, e.GRAY3, e.BORDER, px(sc(12)), e.WHITE, e.ORANGE, f, px(sc(11)));
    s += QString("QLabel[kind=\"ed_font_name\"] { color: %1; background: %2; border: 1px solid %3; border-radius: 3px; "
                 "padding: 3px 8px; }\n"
                 "QSlider[kind=\"ed_size\"]::groove:horizontal { background: %2; height: 6px; border-radius: 3px; }\n"
                 "QSlider[kind=\"ed_size\"]::handle:horizontal { background: %4; width: 16px; height: 16px; "
                 "margin: -5px 0; border-radius: 8px; }\n"
                 "QSlider[kind=\"ed_size\"]::sub-page:horizontal { background: %4; border-radius: 3px; }\n")
             .arg(e.CYAN, e.PANEL2, e.BORDER, e.ORANGE);
    s += QString("QPushButton[kind=\"ed_swatch\"] { background: transparent; border: 1px solid %1; "
                 "border-radius: 3px; }\n"
                 "QPushButton[kind=\"ed_swatch\"]:hover { border: 2px solid white; }\n")
             .arg(e.BORDER);
    // The media cards: a card framed green once a file is there, the
    // previews, the converter's banner, the two columns.
    s += QString("QFrame[kind=\"ed_asset_card\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QFrame[kind=\"ed_asset_card\"][accent=\"GREEN\"] { border-color: %3; }\n")
             .arg(e.PANEL, e.GRAY2, e.GREEN);
    s += QString("QLabel[kind=\"ed_preview\"] { background: %1; border: 1px solid %2; border-radius: 2px; "
                 "color: %3; font-size: %4; %5 }\n"
                 "QLabel[kind=\"ed_preview\"][variant=\"info\"] { padding: 6px; }\n"
                 "QLabel[kind=\"ed_preview\"][variant=\"empty\"] { font-size: %6; }\n"
                 "QLabel[kind=\"ed_preview\"][variant=\"no_frame\"] { color: %7; font-size: %8; }\n")
             .arg(e.PREVIEW_BG, e.BORDER, e.GRAY3, px(sc(10)), f, px(sc(24)), e.NO_FRAME, px(sc(20)));
    s += QString("QFrame[kind=\"ed_banner\"] { background: %1; border: 1px solid %2; border-radius: 4px; }\n"
                 "QFrame[kind=\"ed_banner\"][variant=\"missing\"] { background: %3; border-color: %4; }\n")
             .arg(e.FOUND_BG, e.FOUND_EDGE, e.MISSING_BG, e.MISSING_EDGE);
    s += QString("QSplitter[kind=\"ed_columns\"]::handle { background: %1; }\n").arg(e.BORDER);
    s += QString("QDialog[kind=\"ed_video_preview\"] { background: %1; }\n"
                 "QWidget[kind=\"ed_video\"], QWidget[kind=\"ed_video\"] QWidget { background: %2; border: 1px solid %3; }\n"
                 "QPushButton[kind=\"ed_preview_button\"] { background: %4; color: %5; border: 1px solid %3; "
                 "border-radius: 4px; padding: 6px 16px; %6 font-size: %7; }\n"
                 "QPushButton[kind=\"ed_preview_button\"]:hover { background: %8; }\n")
             .arg(e.BG2, e.VIDEO_BG, e.BORDER, e.PANEL, e.WHITE, f, px(sc(11)), e.PANEL2);
    return s;
}

}  // namespace

QString editor_colour(const std::string& name) {
    const EditorLooks& e = editor_looks();
    for (const auto& [n, colour] : accent_colours(e))
        if (name == n) return *colour;
    return e.WHITE;
}

QString editor_qss(const QString& font_family) {
    const EditorLooks& e = editor_looks();
    const QString f = "font-family: '" + font_family + "';";
    return base_rules(e, f) + kit_rules(e, f) + window_rules(e, f) + dialog_rules(e, f) + page_rules(e, f);
}

void use_editor_sheet(QWidget* w, const QString& font_family) {
    // Qt parses a sheet each time one is set; the text itself is made once.
    static QHash<QString, QString> sheets;
    auto it = sheets.find(font_family);
    if (it == sheets.end()) it = sheets.insert(font_family, editor_qss(font_family));
    w->setStyleSheet(*it);
}

}  // namespace tv::ui
