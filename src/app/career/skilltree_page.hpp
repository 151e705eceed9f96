#pragma once
// The skill tree: a painted map of the five branches that zooms with the
// wheel and follows a drag, the details of the skill clicked on it, and the
// one place where skill points are spent.

#include <QPoint>
#include <QWidget>

#include <map>
#include <set>
#include <string>

#include "app/frame/bg_widget.hpp"
#include "core/growth/skilltree_layout.hpp"

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

// The map. It paints from the page's layout and unlocked set and asks the
// unlock rule for every node on every paint, so a spent point shows at once.
class SkillCanvas : public QWidget {
    Q_OBJECT
public:
    SkillCanvas(const Player& p, const SkillTreeLayout& layout, const std::set<std::string>& unlocked,
                QScrollArea* view, QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    const std::string& selected() const { return selected_; }
    void select(const std::string& id);
    // The canvas's size at the zoom, in whole pixels.
    QSize zoomed_size() const;
    // The zoom the map opens with: 1, or less where the view is narrower
    // than the first branch, whose nodes would otherwise stand cut at the
    // view's edge. Once the wheel has zoomed, the player's zoom stays.
    void fit_view_width(int view_width);

Q_SIGNALS:
    void skill_clicked(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(QPainter& g, const QRect& area);
    void zoom_by(int angle, QPointF at);

    const Player& p_;
    const SkillTreeLayout& layout_;
    const std::set<std::string>& unlocked_;
    QScrollArea* view_;
    QTimer* scroll_fix_;
    std::string selected_;
    double zoom_ = 1.0;
    bool wheeled_ = false;
    // The drag: where the press was on the screen, the scroll values then,
    // and whether the pointer has gone far enough to count as a drag.
    bool pressed_ = false;
    bool moved_ = false;
    QPoint press_at_;
    QPoint press_scroll_;
    QPoint fix_scroll_;
};

class SkilltreeTab : public BgWidget {
    Q_OBJECT
public:
    SkilltreeTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    SkillCanvas* canvas() const { return canvas_; }
    // The skill's details in the panel, replacing what it showed.
    void show_detail(const std::string& skill_id);
    void unlock(const std::string& skill_id);

private:
    int get_sp() const;
    QString points_text() const;
    QString log_text() const;
    // The header's points and log, and the legend's branch counts, as the
    // unlocks so far left them.
    void refresh_counts();
    void show_empty_detail();
    QVBoxLayout* fresh_panel();

    Player& p_;
    PageContext& app_;
    SkillTreeLayout layout_;
    std::set<std::string> unlocked_;
    QLabel* points_ = nullptr;
    QLabel* log_ = nullptr;
    std::map<std::string, QLabel*> legend_;  // by branch
    QWidget* panel_ = nullptr;
    QWidget* panel_body_ = nullptr;
    SkillCanvas* canvas_ = nullptr;
};

BgWidget* make_skilltree_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
