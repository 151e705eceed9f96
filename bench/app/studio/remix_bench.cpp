// The remix page's budget on the offscreen platform, with an active remix,
// open offers and delivered remixes: a switch to the page until it is laid
// out and painted within 30 ms; the largest wave (effort "viel" at 30 BPM)
// built within 2 ms; one frame of a running wave cut on a 1,200 px canvas,
// the step and its paint, within 3 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/studio/remix_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "app/studio/wave_canvas.hpp"
#include "app_bench.hpp"
#include "core/career/remix.hpp"
#include "core/career/wavecut.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

tv::RemixOffer offer(int i, int week) {
    tv::RemixOffer o;
    o.id = "r" + std::to_string(i);
    o.artist = "Artist " + std::to_string(i);
    o.label = "LABEL";
    o.track_name = "Track " + std::to_string(i);
    o.style = i % 2 ? "Industrial" : "Techno";
    o.orig_bpm = 128 + i;
    o.fee = 400 + 50 * i;
    o.rep_bonus = 5;
    o.deadline = week + 1 + i % 5;
    return o;
}

void mid_game(tv::Player& p, int week) {
    p.remix_offers.clear();
    for (int i = 0; i < 8; ++i) p.remix_offers.push_back(offer(i, week));
    for (int i = 0; i < 12; ++i) {
        tv::RemixOffer done = offer(100 + i, week - 10);
        done.status = "completed";
        done.grade = "B";
        done.streams_earned = 400 * i;
        p.completed_remixes.push_back(done);
    }
    tv::accept_remix_offer(p, "r0");
}

// Timed: the switch and what the event loop does next until the page is on
// screen, the page it replaces deleted. The page before is built untimed.
// 1: with the active remix and its wave cut; 0: the offers alone.
void BM_Page(benchmark::State& state) {
    tv::Player& p = *g_window->gs()->current_player();
    const std::optional<tv::RemixOffer> active = p.active_remix;
    if (state.range(0) == 0) p.active_remix.reset();
    tvbench::time_page_switch(state, *g_window, "dashboard", "remix");
    p.active_remix = active;
}
BENCHMARK(BM_Page)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WaveViel30(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tv::make_wave("Nachtflug", "Dark Techno", 30, "viel"));
}
BENCHMARK(BM_WaveViel30)->Unit(benchmark::kMicrosecond);

// A run in the middle of its wave with cuts in view: one scroll step and the
// paint it asks for, into a picture the canvas's size.
void BM_CanvasFrame(benchmark::State& state) {
    tv::RemixOffer o = offer(3, 20);
    tv::RemixDecisions decisions;
    decisions.zeit = "viel";
    tv::ui::WaveCutPanel panel(o, decisions);
    panel.resize(1204, 260);
    tv::ui::WaveCanvas* canvas = panel.canvas();
    canvas->setFixedWidth(1200);
    panel.start();
    tv::WaveCutRun& run = canvas->run();
    while (!run.count_down()) {
    }
    // On to a point, cutting now and then on the way.
    auto advance_to = [&run](double target) {
        for (int i = 0; run.scroll() < target; ++i) {
            run.tick();
            if (i % 9 == 0) run.cut(1200);
        }
    };
    const tv::Wave& wave = run.wave();
    const double rewind = static_cast<double>(wave.reals[wave.reals.size() / 2]) - 400;
    advance_to(rewind);
    QImage picture(1200, 130, QImage::Format_ARGB32_Premultiplied);
    long long frames = 0;
    for (auto _ : state) {
        if (run.phase() != tv::WaveCutRun::Phase::running || run.scroll() > rewind + 300) {
            state.PauseTiming();
            run.start("viel");
            while (!run.count_down()) {
            }
            advance_to(rewind);
            state.ResumeTiming();
        }
        canvas->frame();
        canvas->render(&picture);
        ++frames;
    }
    benchmark::DoNotOptimize(frames);
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_studio_pages();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { mid_game(*gs.current_player(), 20); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
