// The studio page's budget, on the offscreen platform, mid-game over a
// 10,000-track catalogue with covers: a switch from another page to the
// studio (its production content and the mixtape and remix tabs built with
// it), until it is laid out and painted and the old page is deleted, within
// 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/studio/studio_pages.hpp"
#include "app_bench.hpp"
#include "bench_home.hpp"
#include "core/economy/charts.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;


// From the dashboard to the studio, as the week-planning pages are timed.
void BM_Page(benchmark::State& state, const char* id) { tvbench::time_page_switch(state, *g_window, "dashboard", id); }
BENCHMARK_CAPTURE(BM_Page, produktion, "produktion")->Unit(benchmark::kMillisecond);

// The page alone.
void BM_Build(benchmark::State& state, const char* id) { tvbench::time_page_build(state, *g_window, id); }
BENCHMARK_CAPTURE(BM_Build, produktion, "produktion")->Unit(benchmark::kMillisecond);

// A producer some way in: gear, licensed software, a dozen unreleased
// tracks and thirty released ones, some of them charted and promoted.
void mid_game(tv::GameState& gs, tv::Player& p) {
    p.money = 4000;
    p.software = {"ableton_intro", "splice"};
    p.prod_equipment = {"synth", "monitors", "interface"};
    p.skill_production = 55;
    p.distributor = "distrokid";
    tvbench::produce_tracks(gs, p);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = tvbench::app_home();
    tvbench::write_catalog({});

    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_studio_pages();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { mid_game(gs, *gs.current_player()); });
    g_window = window.get();

    return tvbench::run_benchmarks(argc, argv, window, home);
}
