/*
 * Shows one push button per navigation group in a row, with a label at the right naming the page
 * shown. groups_, buttons_ and active_ stay index-aligned: the constructor fills them together,
 * and restyle and button_text read them by that index. open_panel maps an index to a freshly built
 * DropdownPanel. The event filter opens a panel when the pointer enters a button and schedules its
 * close when the pointer leaves. The panel's sig_tab is forwarded as the bar's own sig_tab.
 */
#include "app/frame/nav_bar.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/frame/crash_guard.hpp"
#include "app/frame/dropdown_panel.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

NavBar::NavBar(QWidget* parent) : QWidget(parent) {
    setObjectName("navbar");
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(48);
    set_kind(this, "nav_bar");
    use_shell_looks(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The buttons made here fix their number; later group lists only relabel them.
    groups_ = get_nav_groups();
    for (size_t i = 0; i < groups_.size(); ++i) {
        auto* b = new QPushButton(groups_[i].label);
        b->setFixedHeight(48);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        set_kind(b, "nav_group");
        // The bar sees each button's events so that hovering can open a panel; eventFilter returns
        // false, so the button still receives them.
        b->installEventFilter(this);
        // i is captured by value, so a click opens the same panel as hovering over that button.
        connect(b, &QPushButton::clicked, this, guarded("NavBar.click", [this, i](bool) { open_panel(int(i)); }));
        buttons_.push_back(b);
        active_.push_back(false);
        row->addWidget(b);
        auto* line = new KindFrame;
        line->setFixedWidth(1);
        set_kind(line, "nav_divider");
        row->addWidget(line);
    }
    row->addStretch();
    active_label_ = new QLabel;
    set_kind(active_label_, "nav_active");
    row->addWidget(active_label_);
    restyle();
}

QString NavBar::button_text(int index) const {
    QString text = groups_[index].label;
    for (const auto& tab : groups_[index].tabs)
        if (badges_.count(tab.id)) return text + QString::fromUtf8("  ●");
    return text;
}

void NavBar::restyle() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const QString variant = active_[i] ? "open" : "idle";
        // Skipped when the variant is unchanged, because set_variant unpolishes and repolishes the
        // widget.
        if (buttons_[i]->property("variant").toString() == variant) continue;
        set_accent(buttons_[i], groups_[i].accent);
        set_variant(buttons_[i], variant);
    }
}

bool NavBar::button_active(int group_index) const {
    return group_index >= 0 && group_index < int(active_.size()) && active_[group_index];
}

void NavBar::rebuild() {
    groups_ = get_nav_groups();
    // Only as many buttons as exist and groups as come back are relabelled; a group beyond the
    // buttons gets none.
    for (size_t i = 0; i < buttons_.size() && i < groups_.size(); ++i) buttons_[i]->setText(groups_[i].label);
    // The page shown keeps its place; its name comes in the new language.
    if (const QString name = nav_label_of(active_tab_); !name.isEmpty()) active_label_->setText("  " + name + "  ");
    restyle();
}

void NavBar::set_active(const std::string& tab_id) {
    active_tab_ = tab_id;
    // A page opened within a navigation page marks that page's group.
    const std::string place = nav_place(tab_id);
    for (size_t i = 0; i < groups_.size(); ++i) {
        active_[i] = false;
        for (const auto& tab : groups_[i].tabs)
            if (!place.empty() && tab.id == place) active_[i] = true;
    }
    // The name in the current language, not the one the groups were built in.
    const QString name = nav_label_of(tab_id);
    if (!name.isEmpty()) active_label_->setText("  " + name + "  ");
    restyle();
}

void NavBar::update_badges(const std::map<std::string, QString>& badges) {
    badges_ = badges;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setText(button_text(int(i)));
}

void NavBar::open_panel(int group_index) {
    if (group_index < 0 || group_index >= int(buttons_.size())) return;
    // A visible panel has its pending close cancelled; if it is the same group's, it stays as it
    // is, so repeated Enter events do not rebuild it.
    if (panel_ && panel_->isVisible()) {
        panel_->cancel_close();
        if (panel_->group_index == group_index) return;
    }
    if (panel_) {
        panel_->hide();
        // panel_ is a QPointer, so it also reads null if the panel was deleted elsewhere.
        panel_->deleteLater();
        panel_ = nullptr;
    }
    // Built anew so the panel speaks the current language; the group is the
    // one at the button's position (two groups may share a colour).
    std::vector<NavGroup> fresh = get_nav_groups();
    // Falls back to the stored group when the fresh list is shorter than the button row.
    const NavGroup& group = group_index < int(fresh.size()) ? fresh[group_index] : groups_[group_index];
    auto* panel = new DropdownPanel(group, nav_place(active_tab_), badges_, this);
    panel->group_index = group_index;
    connect(panel, &DropdownPanel::sig_tab, this, &NavBar::sig_tab);
    panel->adjustSize();
    QPushButton* b = buttons_[group_index];
    const QPoint top_left = b->mapToGlobal(QPoint(0, 0));
    // The panel's bottom edge meets the button's top: a button at global y 700 with a 240 px panel
    // puts the panel at y 460.
    panel->move(top_left.x(), top_left.y() - panel->sizeHint().height());
    panel->show();
    panel_ = panel;
}

bool NavBar::eventFilter(QObject* watched, QEvent* event) {
    guard("NavBar.eventFilter", [&] {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            if (watched != buttons_[i]) continue;
            if (event->type() == QEvent::Enter)
                open_panel(int(i));
            else if (event->type() == QEvent::Leave && panel_ && panel_->isVisible())
                panel_->schedule_close();
        }
    });
    // The event is never consumed, so the buttons keep their own hover and click handling.
    return false;
}

}  // namespace tv::ui
