#pragma once
// The navigation along the bottom of the window: one button per group; the
// pointer resting on a button opens the group's panel above it.

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "app/frame/dropdown_panel.hpp"
#include "app/frame/nav_groups.hpp"

class QLabel;
class QPushButton;

namespace tv::ui {

class NavBar : public QWidget {
    Q_OBJECT
public:
    explicit NavBar(QWidget* parent = nullptr);

    // Relabels the groups in the current language (badge marks wait for the
    // next update_badges).
    void rebuild();
    // Marks the groups that hold the page and names it at the right end; an
    // id no group holds leaves every group inactive and the name as it was.
    void set_active(const std::string& tab_id);
    void update_badges(const std::map<std::string, QString>& badges);

    // Opens the panel of the group at this position, as the pointer entering
    // its button does.
    void open_panel(int group_index);

    const std::string& active_tab() const { return active_tab_; }
    DropdownPanel* panel() const { return panel_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }
    QLabel* active_label() const { return active_label_; }
    bool button_active(int group_index) const;

Q_SIGNALS:
    void sig_tab(const QString& tab_id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();
    QString button_text(int index) const;

    std::vector<NavGroup> groups_;
    std::vector<QPushButton*> buttons_;
    std::vector<bool> active_;
    std::map<std::string, QString> badges_;
    std::string active_tab_;
    QPointer<DropdownPanel> panel_;
    QLabel* active_label_;
};

}  // namespace tv::ui
