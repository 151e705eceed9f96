#pragma once
// The finance page: balance, costs, recent money, loans running and offered,
// and the history by weeks, months and years, each with its bar chart.

#include <QWidget>

#include <vector>

#include "core/game/finance_view.hpp"

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

// The periods as bars: income up, expenses down, the net as a dot.
class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(std::vector<PeriodRow> rows, QWidget* parent = nullptr);
    const std::vector<PeriodRow>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<PeriodRow> rows_;
};

BgWidget* make_finance_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
