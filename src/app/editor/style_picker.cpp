/*
 * Builds the modal style picker. chosen_ starts as the current names with duplicates removed, and
 * every genre gets a checkable button in a three-column grid. Toggling a button adds its name to
 * chosen_ or removes it. styles_picker_popup runs the dialog and hands back chosen_ only when Done
 * accepts it. cancel_and_confirm supplies the Cancel and confirm row that the record dialog
 * shares.
 */
#include "app/editor/style_picker.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/editor/editor_kit.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"

namespace tv::editor {

// The leading stretch pushes both buttons to the right edge. Cancel rejects the dialog and confirm
// accepts it.
QHBoxLayout* cancel_and_confirm(QDialog* dialog, const char* confirm_key, const char* shape) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(ui::tq("ed_btn_cancel"));
    set_look(cancel, "ed_cancel", shape);
    cancel->setObjectName("ed_btn_cancel");
    auto* confirm = new QPushButton(ui::tq(confirm_key));
    set_look(confirm, "ed_confirm", shape);
    confirm->setObjectName(confirm_key);
    confirm->setDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(cancel);
    row->addWidget(confirm);
    return row;
}

namespace {

// A linear membership test, used to keep chosen_ free of duplicates.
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
    set_look(this, "ed_record");
    use_editor_looks(this);
    // A name listed twice in `current` keeps only its first place.
    for (const auto& name : current)
        if (!holds(chosen_, name)) chosen_.push_back(name);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(new QLabel(ui::tq("ed_styles_select_hint")));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    set_look(scroll, "ed_picker_grid");
    auto* grid_host = new QWidget;
    set_look(grid_host, "ed_picker_grid");
    auto* grid = new QGridLayout(grid_host);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(6);
    const int n = static_cast<int>(all_genres.size());
    for (int i = 0; i < n; ++i) {
        const std::string& name = all_genres[static_cast<size_t>(i)];
        auto* b = new QPushButton(ui::btn_text(QString::fromStdString(name)));
        b->setObjectName("ed_style_toggle");
        b->setCheckable(true);
        b->setAutoDefault(false);  // Return is Done, never a toggle
        const bool on = holds(chosen_, name);
        b->setChecked(on);
        set_look(b, "ed_style_toggle");
        // `name` is captured by value, so the lambda still holds it after the loop's reference has
        // gone.
        connect(b, &QPushButton::toggled, this, [this, name](bool checked) { toggle(name, checked); });
        buttons_.emplace_back(name, b);
        // Genre i goes to row i / 3 and column i % 3; for example, the seventh genre (i = 6) lands
        // at row 2, column 0.
        grid->addWidget(b, i / 3, i % 3);
    }
    // Fillers keep the three columns at their widths in a short last row.
    for (int k = 0, fill = (3 - n % 3) % 3; k < fill; ++k) {
        auto* blank = new QWidget;
        set_look(blank, "ed_clear");
        grid->addWidget(blank, n / 3, n % 3 + k);
    }
    // Spare height goes below the grid, not between its rows.
    grid->setRowStretch((n + 2) / 3, 1);
    scroll->setWidget(grid_host);
    layout->addWidget(scroll, 1);

    layout->addLayout(cancel_and_confirm(this, "ed_styles_done_btn", "picker"));
}

// Searches in grid order, so a name shown twice returns its first button.
QPushButton* StylePicker::button(const std::string& name) const {
    for (const auto& [n, b] : buttons_)
        if (n == name) return b;
    return nullptr;
}

// Checking appends a name only when it is absent, so an already-chosen name keeps its place;
// unchecking removes every copy of it.
void StylePicker::toggle(const std::string& name, bool on) {
    if (on && !holds(chosen_, name)) chosen_.push_back(name);
    if (!on) chosen_.erase(std::remove(chosen_.begin(), chosen_.end(), name), chosen_.end());
}

std::optional<std::vector<std::string>> styles_picker_popup(QWidget* parent, const std::vector<std::string>& current,
                                                            const std::vector<std::string>& all_genres) {
    StylePicker picker(parent, current, all_genres);
    if (picker.exec() != QDialog::Accepted) return std::nullopt;
    return picker.chosen();
}

}  // namespace tv::editor
