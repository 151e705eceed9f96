#pragma once
// The floating list of one navigation group: a row per page with its label,
// badge and description. It stands on its group button, takes no focus and
// closes 180 ms after the pointer has left both button and panel.

#include <QFrame>
#include <QTimer>

#include <map>
#include <string>

#include "app/frame/nav_groups.hpp"
#include "app/frame/page_kit.hpp"

namespace tv::ui {

class DropdownPanel : public KindFrame {
    Q_OBJECT
public:
    DropdownPanel(const NavGroup& group, const std::string& active_tab,
                  const std::map<std::string, QString>& badges, QWidget* parent = nullptr);

    // The 180 ms close timer.
    void schedule_close();
    void cancel_close();
    bool closing() const { return close_timer_.isActive(); }

    // Which group button opened it (its position in the bar).
    int group_index = -1;

    // The row widget of a tab id (tests press it); nullptr when absent.
    QWidget* row_of(const std::string& tab_id) const;

Q_SIGNALS:
    void sig_tab(const QString& tab_id);
    void sig_closed();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer close_timer_;
    std::map<QObject*, std::string> row_ids_;
};

}  // namespace tv::ui
