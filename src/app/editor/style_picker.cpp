#include "app/editor/style_picker.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/editor/editor_kit.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"

namespace tv::editor {

QString record_dialog_sheet() {
    return QString("QDialog { background: %1; }\n"
                   "QLabel { color: %2; font-family: '%3'; font-size: %4; background: transparent; }\n")
        .arg(DC::GROUND, DC::LABEL, editor_font(), px(ui::sc(11)));
}

QPushButton* dialog_button(const QString& text, const char* ground, const char* ink, const char* border,
                           const QString& padding, int radius, bool bold, const char* hover) {
    auto* b = new QPushButton(text);
    QString sheet = QString("QPushButton { background: %1; color: %2; border: 1px solid %3; padding: %4; "
                            "font-family: '%5'; font-size: %6; border-radius: %7;%8 }")
                        .arg(ground, ink, border, padding, editor_font(), px(ui::sc(11)), px(radius),
                             bold ? " font-weight: bold;" : "");
    if (hover) sheet += QString("\nQPushButton:hover { background: %1; }").arg(hover);
    b->setStyleSheet(sheet);
    return b;
}

namespace {

QString toggle_sheet(bool on) {
    return QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px; "
                   "padding: 6px 12px; font-family: '%4'; font-size: %5; }")
        .arg(on ? DC::CHOSEN : DC::FIELD, on ? DC::CHOSEN_INK : DC::UNCHOSEN_INK,
             on ? DC::CHOSEN_BORDER : DC::FIELD_BORDER, editor_font(), px(ui::sc(11)));
}

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

StylePicker::StylePicker(QWidget* parent, const std::vector<std::string>& current,
                         const std::vector<std::string>& all_genres)
    : QDialog(parent) {
    setObjectName("ed_style_picker");
    setWindowTitle(ui::tq("ed_styles_select_title"));
    setMinimumSize(480, 360);
    setStyleSheet(record_dialog_sheet());
    for (const auto& name : current)
        if (!holds(chosen_, name)) chosen_.push_back(name);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(ui::tq("ed_styles_select_hint")));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QString("QScrollArea { border: 1px solid %1; background: %2; }").arg(DC::FIELD_BORDER, DC::GROUND));
    auto* grid_host = new QWidget;
    grid_host->setStyleSheet(QString("background: %1;").arg(DC::GROUND));
    auto* grid = new QGridLayout(grid_host);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    const int n = static_cast<int>(all_genres.size());
    for (int i = 0; i < n; ++i) {
        const std::string& name = all_genres[static_cast<size_t>(i)];
        auto* b = new QPushButton(QString::fromStdString(name));
        b->setObjectName("ed_style_toggle");
        b->setCheckable(true);
        const bool on = holds(chosen_, name);
        b->setChecked(on);
        b->setStyleSheet(toggle_sheet(on));
        connect(b, &QPushButton::toggled, this, [this, name, b](bool checked) { toggle(name, b, checked); });
        buttons_.emplace_back(name, b);
        grid->addWidget(b, i / 3, i % 3);
    }
    // Fillers keep the three columns at their widths in a short last row.
    for (int k = 0, fill = (3 - n % 3) % 3; k < fill; ++k) {
        auto* blank = new QWidget;
        blank->setStyleSheet("background: transparent;");
        grid->addWidget(blank, n / 3, n % 3 + k);
    }
    scroll->setWidget(grid_host);
    layout->addWidget(scroll, 1);

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = dialog_button(ui::tq("ed_btn_cancel"), DC::CANCEL, DC::CANCEL_INK, DC::CANCEL_BORDER, "6px 14px", 3,
                                 false);
    cancel->setObjectName("ed_btn_cancel");
    auto* done = dialog_button(ui::tq("ed_styles_done_btn"), DC::OK, DC::OK_INK, DC::OK_BORDER, "6px 14px", 3, true);
    done->setObjectName("ed_styles_done_btn");
    done->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(cancel);
    row->addWidget(done);
    layout->addLayout(row);
}

QPushButton* StylePicker::button(const std::string& name) const {
    for (const auto& [n, b] : buttons_)
        if (n == name) return b;
    return nullptr;
}

void StylePicker::toggle(const std::string& name, QPushButton* b, bool on) {
    if (on && !holds(chosen_, name)) chosen_.push_back(name);
    if (!on) chosen_.erase(std::remove(chosen_.begin(), chosen_.end(), name), chosen_.end());
    b->setStyleSheet(toggle_sheet(on));
}

std::optional<std::vector<std::string>> styles_picker_popup(QWidget* parent, const std::vector<std::string>& current,
                                                            const std::vector<std::string>& all_genres) {
    StylePicker picker(parent, current, all_genres);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.chosen();
}

}  // namespace tv::editor
