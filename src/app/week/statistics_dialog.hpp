#pragma once
// The statistics dialog: five tiles of the current player and one of four
// charts (fans, weekly income, reputation, all players' fans), painted into
// an image over the chosen range of weekly snapshots.

#include <QDialog>
#include <QImage>

class QLabel;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

// 0 fans, 1 income, 2 reputation, 3 comparison; `range` is the number of
// latest snapshots (9999 for all). A null image when fewer than two
// snapshots exist. Throws on a failure to draw.
QImage render_stats_chart(const GameState& gs, const Player& p, int chart, int range, QSize size);

class StatsDialog : public QDialog {
    Q_OBJECT
public:
    StatsDialog(const GameState& gs, const Player& p, QWidget* parent = nullptr);

    void choose_chart(int chart);
    void choose_range(int weeks);
    void render();
    QLabel* chart_area() const { return area_; }
    int chart() const { return chart_; }
    int range() const { return range_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const GameState& gs_;
    const Player& p_;
    int chart_ = 0;
    int range_ = 26;
    QLabel* area_ = nullptr;
};

}  // namespace tv::ui

namespace tv::ui {
class WindowContext;
// What the window's statistics button runs: the dialog for the current
// player, modal; nothing without a running game.
void show_stats_dialog(WindowContext& app);
}  // namespace tv::ui
