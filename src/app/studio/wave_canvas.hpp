#pragma once
// The wave-cut minigame on the remix page: the canvas the wave scrolls
// over, and the panel around it with the hints, the score line, the legend
// and the start button. The rules (wave, grading, score) are the core's;
// the canvas feeds them frames and clicks and paints what they hold.

#include <QTimer>
#include <QWidget>

#include "core/career/wavecut.hpp"

class QLabel;
class QPushButton;

namespace tv {
struct RemixOffer;
struct RemixDecisions;
}  // namespace tv

namespace tv::ui {

class WaveCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int FRAME_MS = 33;
    static constexpr int COUNTDOWN_MS = 900;

    // The idle face: the offer's wave for the effort, nothing started.
    WaveCanvas(const RemixOffer& offer, const std::string& zeit, QWidget* parent = nullptr);

    WaveCutRun& run() { return run_; }
    const WaveCutRun& run() const { return run_; }

    // Counts down the run the rules have just started.
    void begin_countdown();
    // Nothing fires after this (a delivery, a closed canvas).
    void stop_timers();
    bool scrolling() const { return scroll_timer_.isActive(); }
    bool counting_down() const { return countdown_timer_.isActive(); }

    // One scroll frame, as the timer runs it.
    void frame();

Q_SIGNALS:
    void cut_made(const QString& grade);
    void run_ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void count_down();

    WaveCutRun run_;
    QTimer scroll_timer_;
    QTimer countdown_timer_;
};

// The canvas with what the player reads around it. A run's start and end
// go through the remix rules into the page's decisions; the page hears of
// them to lock the effort and to allow the delivery.
class WaveCutPanel : public QWidget {
    Q_OBJECT
public:
    WaveCutPanel(const RemixOffer& offer, RemixDecisions& decisions, QWidget* parent = nullptr);

    WaveCanvas* canvas() const { return canvas_; }
    // The start button's action: a new run at the effort in force now.
    void start();
    void stop();

Q_SIGNALS:
    void run_started();
    void run_finished();

private:
    void show_cuts();
    void finish();

    RemixDecisions& decisions_;
    WaveCanvas* canvas_ = nullptr;
    QLabel* score_line_ = nullptr;
    QPushButton* start_ = nullptr;
};

}  // namespace tv::ui
