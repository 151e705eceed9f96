#pragma once
// The week plan: the 60 hours of next week split over six activities by
// sliders, written to the player's plan on every move; templates fill all
// six at once.

#include <QString>

#include <array>

#include "app/frame/bg_widget.hpp"

class QFrame;
class QHBoxLayout;
class QLabel;
class QSlider;
class QPushButton;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

class PlanTab : public BgWidget {
    Q_OBJECT
public:
    PlanTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    static const std::array<const char*, 6>& activity_keys();
    QSlider* slider(int i) const { return sliders_[size_t(i)]; }
    QLabel* total_label() const { return total_; }
    QLabel* burnout_line() const { return burnout_; }
    // Applies a template's plan (by id); false when burned out or unknown.
    bool apply_template(const std::string& id);

private:
    QFrame* next_week_hint(const GameState& gs);
    QFrame* activity_card(size_t i, bool locked);
    QHBoxLayout* template_row(bool locked);
    void _on_move(int i, int v);
    void _refresh();
    bool burned_out() const;

    Player& p_;
    std::array<QSlider*, 6> sliders_{};
    std::array<QLabel*, 6> values_{};
    QLabel* total_ = nullptr;
    QLabel* burnout_ = nullptr;
};

}  // namespace tv::ui
