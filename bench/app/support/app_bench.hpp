#pragma once
// The window benchmarks run on the offscreen platform unless one is chosen,
// in a home folder of their own (the window writes the agreement there).

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace benchmark {
class State;
}
namespace tv {
class GameState;
struct Player;
}

#include "app/frame/main_window.hpp"

namespace tvbench {

// Chooses the offscreen platform when none is set, makes a temporary home
// with the agreement accepted, sets HOME to it and runs from the program
// folder as installed.
std::filesystem::path app_home();

// The theme loaded and its style sheet set on `app`, as start-up does.
void style_app(QApplication& app);

// A window at 1280 x 800, shown.
std::unique_ptr<tv::ui::TonvelarApp> shown_window();

// A new game in the shown window at `week`, its tutorial off; `prepare`
// sets up the human player before the game starts.
void start_bench_game(tv::ui::TonvelarApp& window, int week, const std::function<void(tv::GameState&)>& prepare);

// Lets the event loop run what is due, deletions first.
void settle();

// What the mid-game fixtures of the window benchmarks give a player, each
// replacing what was there:
// `n` gigs played at twelve venues, the results GREAT, OK, BAD, NO_SHOW in
// turn, every fourth without its venue's name;
void play_gigs(tv::Player& p, int n);
// twelve offers from `week` on, spread over four weeks, the first three
// accepted, every third one in Hamburg with travel;
void offer_gigs(tv::Player& p, int week);
// `n` records in five styles, 40 artists, hype and tempo spread, key 8A, with
// an energy when asked;
void collect_records(tv::Player& p, int n, bool with_energy);
// 42 own tracks, 30 of them released, every third released one in the
// charts (half of those promoted).
void produce_tracks(tv::GameState& gs, tv::Player& p);

// Timed: a switch from the page `from` (built untimed, so every pass is a
// real change of page) to `to`, and what the event loop does next until the
// page is on screen: deleting the page that was there, the layout and polish
// that showing the new one runs, and its paint. A page with sections opens
// on `sub_tab` when one is named.
void time_page_switch(benchmark::State& state, tv::ui::TonvelarApp& window, const char* from, const char* to,
                      const char* sub_tab = nullptr);

// Timed: the page alone, built, laid out at the window's page size, painted
// and deleted, without the window around it.
void time_page_build(benchmark::State& state, tv::ui::TonvelarApp& window, const char* id);

// Timed once per process: what a player meets the first time in a run, a
// page's first visit. Each pass starts this program again with `name` as its
// only benchmark; there main builds what it builds for every benchmark, the
// event loop runs a moment untimed, and `timed` runs once, timed. Reports the
// median of the passes' wall times as the benchmark's time (register it with
// UseManualTime and one iteration) and the median of their main-thread CPU
// times as `cpu_ms`. With `back`, each pass then runs `back` untimed and
// `timed` once more, and the medians of that later visit are reported
// beside as `later_ms` and `later_cpu_ms`. TV_FRESH_RUNS sets the number of
// passes (5).
void time_in_fresh_process(benchmark::State& state, const std::string& name, const std::function<void()>& timed,
                           const std::function<void()>& back = {});

// The first visit of page `to` in a fresh process, from the dashboard a game
// opens on, timed as time_page_switch times a switch, and a later one after
// going back to the dashboard. Registered as
// BM_FirstVisit/<to>: FIRST_VISIT(to) in a benchmark program with its own
// BM_FirstVisit.
void time_first_visit(benchmark::State& state, tv::ui::TonvelarApp& window, const char* to,
                      const char* sub_tab = nullptr);
#define TV_FIRST_VISIT(fn, id) \
    BENCHMARK_CAPTURE(fn, id, #id)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

// Runs the benchmarks chosen on the command line, then closes the window
// before its home goes away. Returns main's exit code.
int run_benchmarks(int& argc, char** argv, std::unique_ptr<tv::ui::TonvelarApp>& window,
                   const std::filesystem::path& home);

}  // namespace tvbench
