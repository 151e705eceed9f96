// The week-planning pages' budget, on the offscreen platform, mid-game (12
// offers, 500 records, 4 players, the venue video in place): a switch from
// another page to each page, until it is laid out and painted and the old
// page is deleted, within 30 ms; a chart over 500 weekly snapshots drawn and
// shown within 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "app/week/statistics_dialog.hpp"
#include "app_bench.hpp"
#include "core/base/config_files.hpp"
#include "core/base/paths.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace fs = std::filesystem;

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

using tvbench::settle;

// A switch from another page to each page (see time_page_switch).
void BM_Page(benchmark::State& state, const char* id) {
    tvbench::time_page_switch(state, *g_window, std::string(id) == "plan" ? "dashboard" : "plan", id);
}
BENCHMARK_CAPTURE(BM_Page, dashboard, "dashboard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, booking, "booking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, plan, "plan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, set, "set")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, events, "events")->Unit(benchmark::kMillisecond);

// The page alone (see time_page_build).
void BM_Build(benchmark::State& state, const char* id) { tvbench::time_page_build(state, *g_window, id); }
BENCHMARK_CAPTURE(BM_Build, dashboard, "dashboard")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, booking, "booking")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, plan, "plan")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, set, "set")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Build, events, "events")->Unit(benchmark::kMillisecond);

void fill_history(tv::GameState& gs) {
    gs.stat_history.clear();
    for (int i = 0; i < 500; ++i) {
        tv::StatSnapshot s;
        s.week = i + 1;
        for (const auto& pl : gs.players) {
            tv::StatFigures f;
            f.fans = 50 + i * 7;
            f.rep = i % 100;
            f.earned = 120.0 * i;
            s.players.emplace_back(pl.name, f);
        }
        gs.stat_history.push_back(s);
    }
}

// A chart over 500 weekly snapshots of four players, drawn into its picture.
void BM_Chart(benchmark::State& state) {
    auto& gs = *g_window->gs();
    fill_history(gs);
    const int chart = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::ui::render_stats_chart(gs, *gs.current_player(), chart, 9999, QSize(720, 360)));
}
BENCHMARK(BM_Chart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same chart as the player gets it: chosen in the open dialog over the
// whole history, drawn, scaled into the chart area and painted.
void BM_ChartShown(benchmark::State& state) {
    auto& gs = *g_window->gs();
    fill_history(gs);
    tv::ui::StatsDialog d(gs, *gs.current_player(), g_window);
    d.resize(760, 620);
    d.show();
    settle();
    d.choose_range(9999);
    const int chart = int(state.range(0));
    for (auto _ : state) {
        d.choose_chart(chart);
        d.repaint();
        settle();
    }
    if (d.chart_area()->pixmap().isNull()) state.SkipWithError("no chart shown");
}
BENCHMARK(BM_ChartShown)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void mid_game(tv::Player& p, int week) {
    p.stage = 2;
    p.money = 4000;
    tvbench::offer_gigs(p, week);
    tvbench::collect_records(p, 500, false);
}

// The program ships venue videos, so a booked gig starts one on the
// dashboard. The bench runs on a copy of the assets folder with the shipped
// files linked in and, when ffmpeg is at hand, short venue videos added.
fs::path assets_with_videos(const fs::path& home) {
    const fs::path program = home / "program";
    const fs::path assets = program / "assets";
    fs::create_directories(assets);
    std::error_code ec;
    fs::create_symlink(tv::program_dir() / "userdata", program / "userdata", ec);
    for (const auto& entry : fs::directory_iterator(tv::assets_dir(), ec))
        fs::create_symlink(entry.path(), assets / entry.path().filename(), ec);
    for (int s = 0; s < 5; ++s) {
        const fs::path video = assets / ("venue_" + std::to_string(s) + ".mp4");
        if (fs::exists(video)) continue;
        const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=700x230:rate=25 -t 2 -pix_fmt yuv420p '" +
                                video.string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench: no venue video (ffmpeg failed)\n");
    }
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = tvbench::app_home();
    tv::set_path_layout_for_testing(tv::PathLayout{assets_with_videos(home), false});

    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_planning_pages();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { mid_game(*gs.current_player(), 20); });
    g_window = window.get();

    return tvbench::run_benchmarks(argc, argv, window, home);
}
