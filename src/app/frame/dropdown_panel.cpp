/*
 * Builds the floating list of one navigation group's pages and turns a press on a row into a tab
 * choice. The constructor makes a row per tab and records each row widget with its tab id in
 * row_ids_; eventFilter and row_of use that map to go from widget to tab and back. Entering the
 * panel stops the close timer and leaving starts it. On timeout the panel hides and emits
 * sig_closed, while a row press stops the timer, hides and emits sig_tab instead.
 */
#include "app/frame/dropdown_panel.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

DropdownPanel::DropdownPanel(const NavGroup& group, const std::string& active_tab,
                             const std::map<std::string, QString>& badges, QWidget* parent)
    : KindFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    // Shown as a tool window that never activates, so the window beneath keeps the keyboard focus
    // while the list is open.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName("nav_panel");
    setMinimumWidth(280);
    // The rules live in the global sheet: no sheet is parsed as it opens.
    set_kind(this, "nav_panel");
    use_shell_looks(this);
    set_accent(this, group.accent);

    close_timer_.setSingleShot(true);
    close_timer_.setInterval(180);
    connect(&close_timer_, &QTimer::timeout, this, guarded("DropdownPanel.close", [this] {
                hide();
                Q_EMIT sig_closed();
            }));

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(1, 1, 1, 1);  // inside the 1 px border
    col->setSpacing(0);
    auto* top = new QFrame;
    top->setObjectName("nav_top");
    top->setFixedHeight(3);
    col->addWidget(top);

    for (const NavTab& tab : group.tabs) {
        // Only an exact id match marks a row active; an active_tab that names no tab leaves every
        // row plain.
        const bool active = tab.id == active_tab;
        auto badge = badges.find(tab.id);
        const bool badged = badge != badges.end();

        auto* row = new QFrame;
        row->setObjectName("nav_row");
        row->setProperty("active", active);
        row->setAttribute(Qt::WA_Hover);
        row->setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        if (active) {
            auto* bar = new QFrame;
            bar->setObjectName("nav_activebar");
            bar->setFixedWidth(4);
            line->addWidget(bar);
        }
        auto* texts = new QVBoxLayout;
        // The active row's 4 px bar plus a 10 px left margin puts its text at the same 14 px as
        // the other rows.
        texts->setContentsMargins(active ? 10 : 14, 8, 14, 8);
        texts->setSpacing(3);
        QString name = tab.label;
        if (badged) name += "  " + badge->second;
        auto* name_lbl = new QLabel(name);
        name_lbl->setObjectName("nav_row_name");
        // Active wins over a badge, so an active badged row still gets the "active" state.
        name_lbl->setProperty("state", active ? "active" : badged ? "badge" : "plain");
        auto* desc = new QLabel(tab.description);
        desc->setObjectName("nav_row_desc");
        texts->addWidget(name_lbl);
        texts->addWidget(desc);
        line->addLayout(texts, 1);
        // Every row reports to the panel's eventFilter, and row_ids_ is how that filter learns
        // which tab was pressed.
        row->installEventFilter(this);
        row_ids_[row] = tab.id;
        col->addWidget(row);

        auto* sep = new QFrame;
        sep->setObjectName("nav_sep");
        sep->setFixedHeight(1);
        col->addWidget(sep);
    }
}

void DropdownPanel::schedule_close() { close_timer_.start(); }

void DropdownPanel::cancel_close() { close_timer_.stop(); }

QWidget* DropdownPanel::row_of(const std::string& tab_id) const {
    // The map is keyed by widget, so finding a row by id means a scan; with duplicate ids the row
    // whose pointer sorts first is returned.
    for (const auto& [obj, id] : row_ids_)
        if (id == tab_id) return static_cast<QWidget*>(obj);
    return nullptr;
}

void DropdownPanel::enterEvent(QEnterEvent*) {
    guard("DropdownPanel.enterEvent", [&] { cancel_close(); });
}

void DropdownPanel::leaveEvent(QEvent*) {
    guard("DropdownPanel.leaveEvent", [&] { schedule_close(); });
}

bool DropdownPanel::eventFilter(QObject* watched, QEvent* event) {
    bool handled = false;
    guard("DropdownPanel.eventFilter", [&] {
        // Anything but a press passes through, and the false return lets the row handle it as
        // usual.
        if (event->type() != QEvent::MouseButtonPress) return;
        auto it = row_ids_.find(watched);
        if (it == row_ids_.end()) return;
        // Returning true consumes the press so the row itself never sees it.
        handled = true;
        const QString id = q(it->second);
        // Stopping the timer first keeps a pending close from also emitting sig_closed after the
        // choice.
        close_timer_.stop();
        hide();
        Q_EMIT sig_tab(id);
    });
    return handled;
}

}  // namespace tv::ui
