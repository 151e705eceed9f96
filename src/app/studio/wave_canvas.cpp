/*
 * Runs the wave-cut minigame of a remix offer. `WaveCanvas` owns a `WaveCutRun` and drives it with
 * two timers: a countdown timer started by `begin_countdown` and a scroll timer that runs whenever
 * the canvas is shown. It paints the countdown, then the scrolling wave with its real and fake
 * marks and the cuts made so far, then the final score, and it grades each left click as a cut.
 * `WaveCutPanel` wraps the canvas with the instructions, a tempo hint, a score line, a legend and
 * a start button. Its `start` registers the run with the remix decisions before the countdown
 * begins. The canvas's `cut_made` signal refreshes the score line, and `run_ended` stores the
 * result and turns the button into a retry.
 */
#include "app/studio/wave_canvas.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/career/remix.hpp"
#include "core/player/remix_offer.hpp"

namespace tv::ui {

namespace {

// The canvas is fixed at this height.
constexpr int WAVE_HEIGHT = 130;
// Half the height. A value of 1 is drawn at y = 8, -1 at y = 122, and 0 on this line.
constexpr int WAVE_CENTRE_Y = 65;

QColor wave_alpha(const QString& colour, int alpha) {
    QColor c(colour);
    c.setAlpha(alpha);
    return c;
}

// The verdict's colour: good from 70, fair from 40.
QString wave_score_colour(int score) {
    const ThemePalette& c = pal();
    return score >= 70 ? c.GREEN : score >= 40 ? c.YELLOW : c.RED;
}

QString wave_cut_colour(const std::string& grade) {
    const WaveLooks& k = wave_looks();
    if (grade == "good") return k.CUT_GOOD;
    if (grade == "near") return k.CUT_NEAR;
    if (grade == "fake") return k.CUT_FAKE;
    // Any grade other than these three is drawn in the miss colour.
    return k.CUT_BAD;
}

// The cut line is drawn at half the width. With `glow`, a faint wide stroke and a narrower,
// stronger one go under the solid line. The caption sits just right of the line, near the top.
void wave_cut_line(QPainter& pa, int width, bool glow) {
    const QString red = pal().RED;
    const int x = width / 2;
    if (glow) {
        pa.setPen(QPen(wave_alpha(red, 20), 4));
        pa.drawLine(x, 0, x, WAVE_HEIGHT);
        pa.setPen(QPen(wave_alpha(red, 50), 2));
        pa.drawLine(x, 0, x, WAVE_HEIGHT);
    }
    pa.setPen(QPen(QColor(red), 2));
    pa.drawLine(x, 0, x, WAVE_HEIGHT);
    QFont f = pa.font();
    f.setPointSize(8);
    f.setBold(true);
    pa.setFont(f);
    pa.drawText(x + 4, 12, tq("wavecut_schnittlinie"));
}

void wave_centred_text(QPainter& pa, const QRect& area, const QString& text, int point_size, const QString& colour) {
    QFont f = pa.font();
    f.setPointSize(point_size);
    f.setBold(true);
    pa.setFont(f);
    pa.setPen(QColor(colour));
    pa.drawText(area, Qt::AlignCenter, text);
}

// Uses a fixed Arial font, leaving the painter's own font aside.
void wave_symbol(QPainter& pa, int x, int y, const QString& symbol, int point_size, const QString& colour) {
    pa.setFont(QFont("Arial", point_size));
    pa.setPen(QColor(colour));
    pa.drawText(x, y, symbol);
}

}  // namespace

WaveCanvas::WaveCanvas(const RemixOffer& offer, const std::string& zeit, QWidget* parent)
    : QWidget(parent), run_(offer.track_name, offer.style, offer.orig_bpm, zeit) {
    setObjectName("wave_canvas");
    setFixedHeight(WAVE_HEIGHT);
    setCursor(Qt::PointingHandCursor);
    // The timers are only configured here. The scroll timer starts in `showEvent` and the
    // countdown in `begin_countdown`.
    scroll_timer_.setInterval(FRAME_MS);
    countdown_timer_.setInterval(COUNTDOWN_MS);
    connect(&scroll_timer_, &QTimer::timeout, this, guarded("WaveCanvas.frame", [this] { frame(); }));
    connect(&countdown_timer_, &QTimer::timeout, this, guarded("WaveCanvas.countdown", [this] { count_down(); }));
}

void WaveCanvas::begin_countdown() {
    countdown_timer_.start();
    update();
}

void WaveCanvas::stop_timers() {
    scroll_timer_.stop();
    countdown_timer_.stop();
}

void WaveCanvas::count_down() {
    // Stops once the run reports the countdown finished, or once the run has left the countdown
    // phase.
    if (run_.count_down() || run_.phase() != WaveCutRun::Phase::countdown) countdown_timer_.stop();
    update();
}

void WaveCanvas::frame() {
    // The scroll timer also fires during the countdown and after the end; those ticks are ignored.
    if (run_.phase() != WaveCutRun::Phase::running) return;
    const bool ended = run_.tick();
    update();
    // Emitted after the final repaint has been scheduled.
    if (ended) Q_EMIT run_ended();
}

void WaveCanvas::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restarts scrolling on every show without starting the timer twice.
    if (!scroll_timer_.isActive()) scroll_timer_.start();
}

void WaveCanvas::hideEvent(QHideEvent* event) {
    // A page replaced or a studio tab switched away: the wave waits.
    scroll_timer_.stop();
    QWidget::hideEvent(event);
}

void WaveCanvas::closeEvent(QCloseEvent* event) {
    // Closing stops both timers, unlike hiding.
    stop_timers();
    QWidget::closeEvent(event);
}

void WaveCanvas::mousePressEvent(QMouseEvent* event) {
    guard("WaveCanvas.cut", [&] {
        if (event->button() != Qt::LeftButton) return;
        // An empty grade means the click made no cut, so nothing is repainted or signalled.
        const std::string grade = run_.cut(width());
        if (grade.empty()) return;
        update();
        Q_EMIT cut_made(QString::fromStdString(grade));
    });
}

void WaveCanvas::paintEvent(QPaintEvent*) {
    guard("WaveCanvas.paint", [&] {
        QPainter pa(this);
        const WaveLooks& k = wave_looks();
        const ThemePalette& c = pal();
        const int w = width();
        pa.fillRect(rect(), QColor(k.CANVAS_BG));
        pa.setPen(QPen(QColor(k.GUIDE), 1));
        // Guide lines at about a quarter, half and three quarters of the height.
        for (int y : {32, 65, 97}) pa.drawLine(0, y, w, y);

        const Wave& wave = run_.wave();
        const WaveCutRun::Phase phase = run_.phase();
        // During the countdown only the centre line, the number and an unlit cut line are drawn.
        if (phase == WaveCutRun::Phase::countdown) {
            pa.setPen(QPen(QColor(k.CENTRE), 1));
            pa.drawLine(0, WAVE_CENTRE_Y, w, WAVE_CENTRE_Y);
            wave_centred_text(pa, rect(), QString::number(run_.countdown()), 48, c.YELLOW);
            wave_cut_line(pa, w, false);
            return;
        }
        const double scroll = run_.scroll();
        // Until the scroll nears the wave's lead-in (the lead minus the cut offset), the run shows
        // the "ready" text instead of the wave.
        if (phase == WaveCutRun::Phase::running && scroll < static_cast<double>(wave.timing.lead - WAVECUT_CUT_OFFSET)) {
            wave_cut_line(pa, w, false);
            wave_centred_text(pa, rect(), tq("wavecut_ready"), 12, c.YELLOW);
            return;
        }

        // The window of samples across the width, and the point of a sample in it.
        const long long n = static_cast<long long>(wave.values.size());
        // The window starts at the truncated scroll position and is two samples wider than
        // `WAVECUT_WINDOW`, so the curve reaches past the right edge. `s0` maps to x = 0 and `s0 +
        // WAVECUT_WINDOW` to x = w.
        const long long s0 = trunc_toward_zero(scroll);
        const long long s_end = std::min(n, s0 + WAVECUT_WINDOW + 2);
        auto x_of = [&](long long sample) {
            return static_cast<int>(trunc_toward_zero(static_cast<double>(sample - s0) / WAVECUT_WINDOW * w));
        };
        auto y_of = [&](long long sample) {
            // A sample outside the wave is drawn on the centre line.
            const double v = sample >= 0 && sample < n ? wave.values[static_cast<size_t>(sample)] : 0.0;
            return static_cast<int>(trunc_toward_zero(WAVE_CENTRE_Y - v * (WAVE_CENTRE_Y - 8)));
        };

        // Once the scroll passes the end of the samples, the window is empty and no curve is
        // drawn.
        if (s_end > s0) {
            QPolygon curve;
            curve.reserve(static_cast<int>(s_end - s0));
            for (long long s = s0; s < s_end; ++s) curve << QPoint(x_of(s), y_of(s));
            QPolygon area = curve;
            // Closes the outline down to the centre line so the fill covers only the area between
            // the curve and the centre.
            area << QPoint(curve.last().x(), WAVE_CENTRE_Y) << QPoint(curve.first().x(), WAVE_CENTRE_Y);
            pa.setPen(Qt::NoPen);
            pa.setBrush(wave_alpha(k.FILL, 90));
            pa.drawPolygon(area);
            pa.setBrush(Qt::NoBrush);
            pa.setPen(QPen(QColor(k.CURVE), 1));
            pa.drawPolyline(curve);
        }

        // Marks are drawn up to two samples past the curve's window.
        const long long view_end = s_end + 2;
        for (long long r : wave.reals) {
            if (r < s0 || r >= view_end) continue;
            const int x = x_of(r);
            const int y = y_of(r);
            // A real mark that has been hit shows a check; one not yet hit shows a white arrow on
            // a stem.
            if (run_.hit(r)) {
                wave_symbol(pa, x - 6, y - 13, "✓", 11, k.HIT);
            } else {
                pa.setPen(QPen(QColor(c.WHITE), 2));
                pa.drawLine(x, y - 12, x, y + 4);
                wave_symbol(pa, x - 5, y - 14, "↑", 10, c.WHITE);
            }
        }
        for (long long f : wave.fakes) {
            if (f < s0 || f >= view_end) continue;
            const int x = x_of(f);
            const int y = y_of(f);
            pa.setPen(QPen(QColor(k.FAKE), 1));
            pa.drawLine(x, y - 7, x, y + 2);
            wave_symbol(pa, x - 5, y - 9, "⚡", 9, k.FAKE);
        }
        for (const WaveCut& cut : run_.cuts()) {
            // Cuts are placed through `wave_x` with the fractional scroll, and cuts more than 5 px
            // outside the canvas are skipped.
            const long long x = wave_x(static_cast<double>(cut.sample), scroll, w);
            if (x < -5 || x > w + 5) continue;
            const QString colour = wave_cut_colour(cut.grade);
            pa.setPen(QPen(QColor(colour), 1, Qt::DotLine));
            pa.drawLine(int(x), 0, int(x), WAVE_HEIGHT);
            wave_symbol(pa, int(x) - 5, 13, "✂", 9, colour);
        }
        // The glowing cut line is painted last among the wave layers, over marks and cuts.
        wave_cut_line(pa, w, true);

        // While running, a 3 px progress bar runs along the top. Otherwise, after the end, a dark
        // overlay shows the score in its verdict colour.
        if (phase == WaveCutRun::Phase::running) {
            pa.fillRect(QRect(0, 0, static_cast<int>(w * run_.progress()), 3), QColor(c.ORANGE));
        } else {
            pa.fillRect(rect(), wave_alpha(c.BLACK, 130));
            wave_centred_text(pa, rect(), "SCORE: " + QString::number(run_.score()) + "%", 18, wave_score_colour(run_.score()));
        }
    });
}

// ---- The panel --------------------------------------------------------------

namespace {

// The hint's word for the tempo, in its colour.
std::pair<QString, QString> wave_speed_word(double bpm) {
    const ThemePalette& c = pal();
    // 128 BPM and below is slow; above 128 up to 140 is medium; above 140 is fast.
    if (bpm <= 128) return {tq("wavecut_speed_slow"), c.GREEN};
    if (bpm <= 140) return {tq("wavecut_speed_mid"), c.YELLOW};
    return {tq("wavecut_speed_fast"), c.RED};
}

QHBoxLayout* wave_legend() {
    const ThemePalette& c = pal();
    const WaveLooks& k = wave_looks();
    // The symbols pair with `keys` by index, six of each, which the loop below relies on.
    const std::pair<const char*, QString> symbols[] = {{"↑", c.WHITE},   {"⚡", k.FAKE},     {"│", c.RED},
                                                       {"✂", c.GREEN},   {"✂", k.CUT_NEAR}, {"✂", k.CUT_BAD}};
    const char* keys[] = {"wavecut_legend_real",    "wavecut_legend_fake", "wavecut_legend_cut",
                          "wavecut_legend_perfekt", "wavecut_legend_nah",  "wavecut_legend_daneben"};
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (size_t i = 0; i < 6; ++i) {
        row->addWidget(make_label(QString::fromUtf8(symbols[i].first), symbols[i].second, 9, true, false));
        row->addWidget(make_label(tq(keys[i]), c.GRAY3, 9, false, false));
        row->addSpacing(6);
    }
    row->addStretch();
    return row;
}

}  // namespace

WaveCutPanel::WaveCutPanel(const RemixOffer& offer, RemixDecisions& decisions, QWidget* parent)
    : QWidget(parent), decisions_(decisions) {
    setObjectName("wavecut_panel");
    const ThemePalette& c = pal();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    col->addWidget(make_label(tq("wavecut_instruction"), c.YELLOW, 12, true));
    // The hint shows the tempo from `wavecut_tempo` truncated, with its colour taken from the
    // speed word.
    const double bpm = wavecut_tempo(offer.orig_bpm);
    const auto [word, word_colour] = wave_speed_word(bpm);
    auto* hint = make_label(tq("wavecut_bpm_hint", {{"bpm", static_cast<long long>(trunc_toward_zero(bpm))},
                                                   {"speed", word.toStdString()}}),
                            word_colour, 11, false);
    hint->setObjectName("wavecut_bpm_hint");
    col->addWidget(hint);

    QFrame* box = card("wave_box");
    auto* box_lay = new QVBoxLayout(box);
    box_lay->setContentsMargins(2, 2, 2, 2);
    // The canvas is made here and then added to the box's layout.
    canvas_ = new WaveCanvas(offer, decisions.zeit);
    box_lay->addWidget(canvas_);
    col->addWidget(box);

    const Wave& wave = canvas_->run().wave();
    // Before a start, the line shows how many real and fake marks the wave has.
    score_line_ = make_label(tq("wavecut_press_start", {{"real", static_cast<long long>(wave.reals.size())},
                                                        {"fake", static_cast<long long>(wave.fakes.size())}}),
                             c.GRAY3, 10);
    score_line_->setObjectName("wavecut_score_line");
    col->addWidget(score_line_);
    col->addLayout(wave_legend());

    start_ = new QPushButton(tq("wavecut_start_btn"));
    start_->setObjectName("wavecut_start");
    start_->setCursor(Qt::PointingHandCursor);
    set_kind(start_, "start_outline");
    connect(start_, &QPushButton::clicked, this, guarded("WaveCutPanel.start", [this] { start(); }));
    auto* start_row = new QHBoxLayout;
    start_row->addWidget(start_);
    start_row->addStretch();
    col->addLayout(start_row);

    // Cuts refresh the live line, and the end of the run leads to `finish`.
    connect(canvas_, &WaveCanvas::cut_made, this, guarded("WaveCutPanel.cut", [this] { show_cuts(); }));
    connect(canvas_, &WaveCanvas::run_ended, this, guarded("WaveCutPanel.end", [this] { finish(); }));
}

void WaveCutPanel::start() {
    // The run is registered with the decisions before the countdown begins. The button then stays
    // disabled until `finish`.
    start_remix_minigame(decisions_, canvas_->run());
    canvas_->begin_countdown();
    start_->setEnabled(false);
    start_->setText(btn_text(tq("running")));
    score_line_->setText(tq("wavecut_click_hint", {{"n", static_cast<long long>(canvas_->run().wave().reals.size())}}));
    restyle_label(score_line_, pal().YELLOW, 10, false, true);
    Q_EMIT run_started();
}

// Only halts the canvas's timers; it records nothing.
void WaveCutPanel::stop() { canvas_->stop_timers(); }

void WaveCutPanel::show_cuts() {
    const ThemePalette& c = pal();
    const WaveCutRun& run = canvas_->run();
    const int good = run.count("good");
    const int near = run.count("near");
    const int real = static_cast<int>(run.wave().reals.size());
    // Good and near cuts both count as hits. With 10 real marks, 7 or more hits is green, 1 to 6
    // is yellow, and 0 is gray.
    const int hits = good + near;
    score_line_->setText(tq("wavecut_live", {{"cuts", static_cast<long long>(run.cuts().size())},
                                             {"good", good},
                                             {"near", near},
                                             {"bad", run.count("bad")},
                                             {"fake", run.count("fake")},
                                             {"hits", hits},
                                             {"real", real}}));
    restyle_label(score_line_, hits >= 0.7 * real ? c.GREEN : hits > 0 ? c.YELLOW : c.GRAY3, 10, false, true);
}

void WaveCutPanel::finish() {
    const WaveCutRun& run = canvas_->run();
    // The result is stored in the decisions before it is shown.
    finish_remix_minigame(decisions_, run);
    score_line_->setText(tq("wavecut_result", {{"good", run.count("good")},
                                               {"total", static_cast<long long>(run.wave().reals.size())},
                                               {"near", run.count("near")},
                                               {"fakes", run.count("fake")},
                                               {"score", run.score()}}));
    restyle_label(score_line_, wave_score_colour(run.score()), 11, true, true);
    start_->setEnabled(true);
    // Re-enabled as a retry, which goes through `start()` again.
    start_->setText(btn_text(tq("retry_short")));
    Q_EMIT run_finished();
}

}  // namespace tv::ui
