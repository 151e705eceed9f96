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

// The newest movements, one painted row each: category, the whole text
// wrapped over as many lines as it takes, the amount at the right end. Its
// height follows its width, so the page scrolls and no text is cut.
class RecentList : public QWidget {
    Q_OBJECT
public:
    explicit RecentList(std::vector<RecentLine> lines, QWidget* parent = nullptr);
    size_t count() const { return lines_.size(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Columns {
        int pad = 0, category = 0, text = 0, amount = 0;
    };
    Columns columns(int width) const;
    // Each row's height at a width, kept for the last width asked.
    const std::vector<int>& row_heights(int width) const;
    QString amount_text(size_t row) const;
    std::vector<RecentLine> lines_;
    mutable int heights_width_ = -1;
    mutable std::vector<int> heights_;
};

BgWidget* make_finance_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
