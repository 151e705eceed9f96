#include "app/editor/editor_kit.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/paths.hpp"

namespace tv::editor {

QString px(int n) { return QString::number(n) + "px"; }

const QString& editor_font() {
    static const QString family = ui::pal().FONT_FAMILY;
    return family;
}

const QString& editor_style() {
    static const QString style = [] {
        const QString f = "font-family: '" + editor_font() + "';";
        const QString inputs = "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox, QTextEdit";
        QString s;
        s += QString("QDialog, QWidget { background: %1; color: %2; %3 }\n").arg(C::BG, C::WHITE, f);
        s += QString("%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 3px; "
                     "padding: 4px 8px; %5 font-size: %6; }\n")
                 .arg(inputs, C::PANEL, C::WHITE, C::BORDER, f, px(ui::sc(12)));
        s += "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus, QTextEdit:focus "
             "{ border-color: " + QString(C::ORANGE) + "; }\n";
        s += "QComboBox::drop-down { border: none; }\n";
        s += QString("QComboBox QAbstractItemView { background: %1; color: %2; selection-background-color: %3; "
                     "selection-color: #000; }\n")
                 .arg(C::PANEL, C::WHITE, C::ORANGE);
        s += QString("QTableWidget, QTableView { background: %1; color: %2; gridline-color: %3; border: 1px solid %3; "
                     "%4 font-size: %5; }\n")
                 .arg(C::BG2, C::WHITE, C::BORDER, f, px(ui::sc(11)));
        s += QString("QTableWidget::item, QTableView::item { color: %1; background: %2; padding: 3px; }\n")
                 .arg(C::WHITE, C::BG2);
        s += QString("QTableWidget::item:alternate, QTableView::item:alternate { background: %1; }\n").arg(C::PANEL);
        s += QString("QTableWidget::item:selected, QTableView::item:selected { background: %1; color: #000; }\n")
                 .arg(C::ORANGE);
        s += QString("QHeaderView::section { background: %1; color: %2; font-weight: bold; border: 1px solid %3; "
                     "padding: 5px; font-size: %4; }\n")
                 .arg(C::PANEL, C::CYAN, C::BORDER, px(ui::sc(11)));
        s += QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px; "
                     "padding: 6px 14px; %4 font-size: %5; }\n")
                 .arg(C::PANEL, C::WHITE, C::BORDER, f, px(ui::sc(11)));
        s += QString("QPushButton:hover { border-color: %1; color: %1; }\n").arg(C::ORANGE);
        s += QString("QScrollBar:vertical { background: %1; width: 8px; border-radius: 4px; }\n").arg(C::BG2);
        s += QString("QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 20px; }\n")
                 .arg(C::ORANGE);
        return s;
    }();
    return style;
}

QPushButton* btn(const QString& text, const QString& color, std::optional<int> width) {
    auto* b = new QPushButton(text);
    if (width) b->setFixedWidth(*width);
    b->setStyleSheet(btn_style(color));
    return b;
}

QString btn_style(const QString& color) {
    return QString("QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 3px; "
                   "padding: 6px 12px; font-family: '%3'; font-size: %4; font-weight: bold; }\n"
                   "QPushButton:hover { background: %2; color: #000; }")
        .arg(C::PANEL, color, editor_font(), px(ui::sc(11)));
}

QLabel* lbl(const QString& text, const QString& color, int size, bool bold) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet(lbl_style(color, size, bold));
    return l;
}

QString lbl_style(const QString& color, int size, bool bold) {
    return QString("color: %1; font-size: %2; font-family: '%3'; background: transparent;%4")
        .arg(color, px(size), editor_font(), bold ? " font-weight: bold;" : "");
}

QWidget* captioned(const QString& caption, QWidget* control) {
    auto* box = new QWidget;
    box->setStyleSheet("background: transparent;");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(lbl(caption, C::GRAY3, 9));
    v->addWidget(control);
    return box;
}

QFrame* sep(const QString& color) {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QString("background: %1; border: none;").arg(color));
    return line;
}

QComboBox* dark_combo(QComboBox* combo) {
    combo->setView(new QListView(combo));
    combo->setStyleSheet(
        QString("QComboBox { background: #1A1A2A; color: #E0E0FF; border: 1px solid #4A4A6A; padding: 3px; "
                "font-family: '%1'; font-size: %2; border-radius: 2px; }\n"
                "QComboBox:focus { border: 1px solid %3; }\n"
                "QComboBox QAbstractItemView, QListView { background: #1A1A2A; color: #E0E0FF; outline: none; "
                "border: 1px solid #4A4A6A; selection-background-color: %3; selection-color: #000; }\n"
                "QListView::item { padding: 4px; }")
            .arg(editor_font(), px(ui::sc(11)), C::ORANGE));
    return combo;
}

JsonLoad load_json(const std::string& filename, Json fallback) {
    JsonLoad load;
    const auto path = userdata_path(filename);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        load.value = std::move(fallback);
        return load;
    }
    try {
        load.value = read_json_file_strict(path);
    } catch (const std::exception& e) {
        load.value = std::move(fallback);
        load.unreadable = true;
        load.reason = e.what();
    }
    return load;
}

void save_json(const std::string& filename, const Json& data) {
    write_json_file(userdata_path(filename), data, 2, false);
}

std::optional<QString> pick_file(QWidget* parent, const QString& title, const QString& filter, bool save,
                                 const QString& start_dir, const QString& proposed) {
    // The toolkit's dialog, not the desktop's: it looks the same everywhere
    // and answers to the offscreen tests.
    QFileDialog dlg(parent, title, start_dir, filter);
    dlg.setObjectName("ed_file_dialog");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty()) dlg.selectFile(proposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

std::string unreadable_reason(const JsonLoad& load) {
    if (load.unreadable) return load.reason;
    if (!load.value.is_null() && !load.value.is_array()) return t("ed_file_not_list");
    return {};
}

QLabel* unreadable_notice(const std::string& filename, const std::string& reason) {
    auto* notice = lbl(ui::tq("ed_file_unreadable", {{"file", filename}, {"reason", reason}}), C::YELLOW, ui::sc(11));
    notice->setObjectName("ed_unreadable_notice");
    notice->setWordWrap(true);
    notice->setVisible(!reason.empty());
    return notice;
}

bool confirm_replace_unreadable(QWidget* parent, const std::string& filename, const std::string& reason) {
    return QMessageBox::question(parent, ui::tq("ed_dlg_replace_title"),
                                 ui::tq("ed_replace_unreadable", {{"file", filename}, {"reason", reason}}),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void show_save_error(QWidget* parent, const std::string& filename, const std::string& reason) {
    QMessageBox::critical(parent, ui::tq("ed_dlg_error"),
                          ui::tq("ed_save_failed", {{"file", filename}, {"reason", reason}}));
}

}  // namespace tv::editor
