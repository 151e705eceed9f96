// The weekly turn of a game in mid-career: a human and three rivals over a
// 10,000-track catalogue with covers (the parse kept from before). A seeded
// game is played to week 150 with a simple human, then 52 turns are timed
// one by one: the median, the slowest, and the mean of the turns that
// autosave (every fourth) apart from the others.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench_home.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/turn/end_week.hpp"
#include "core/turn/weekly_turn.hpp"
#include "steady_player.hpp"

namespace {

// A temporary home holding a 10,000-track catalogue as the scanner writes
// it, every track with an 80 x 80 cover, an hour old so the parse is kept.
// The turn writes the highscore list every week and autosaves every fourth,
// each flushed to the disk: TURN_BENCH_DIR=/dev/shm puts the home in memory
// to tell the disk's waits from the turn's own work.
void make_home() {
    static const bool made = [] {
        tvbench::make_home("turn", "TURN_BENCH_DIR");
        tvbench::write_catalog({});
        benchmark::DoNotOptimize(tv::catalog_index());  // parsed once, before any timing
        return true;
    }();
    (void)made;
}

// The human's week as a steady player keeps it: local gigs booked, now and
// then a track released.
void human_week(tv::GameState& gs) {
    tvbench::book_and_release(gs);
    gs.players[0].money = std::max(gs.players[0].money, 500.0);
}

void BM_ProcessWeekEnd(benchmark::State& state) {
    make_home();
    std::vector<double> plain_ms, autosave_ms;
    for (auto _ : state) {
        tv::set_rng(std::make_shared<tv::SystemRandom>(2026));
        tv::GameState gs;
        gs.setup_players({"Anna"}, 3, "normal");
        gs.phase = "playing";
        while (gs.current_week < 150) {
            human_week(gs);
            tv::end_week_core(gs, [](tv::Player&, const tv::BookingOffer&) { return 0.05; });
        }
        plain_ms.clear();
        autosave_ms.clear();
        for (int i = 0; i < 52; ++i) {
            human_week(gs);
            tv::play_due_gigs(gs, [](tv::Player&, const tv::BookingOffer&) { return 0.05; });
            const bool autosaves = gs._autosave_counter == 3;
            const auto start = std::chrono::steady_clock::now();
            tv::WeekResults results = tv::process_week_end(gs);
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(results);
            (autosaves ? autosave_ms : plain_ms).push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::vector<double> all = plain_ms;
    all.insert(all.end(), autosave_ms.begin(), autosave_ms.end());
    std::sort(all.begin(), all.end());
    std::sort(plain_ms.begin(), plain_ms.end());
    double autosave_mean = 0;
    for (double v : autosave_ms) autosave_mean += v;
    if (!autosave_ms.empty()) autosave_mean /= static_cast<double>(autosave_ms.size());
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["median_plain_ms"] = plain_ms[plain_ms.size() / 2];
    state.counters["autosave_mean_ms"] = autosave_mean;
    state.counters["max_ms"] = all.back();
}
BENCHMARK(BM_ProcessWeekEnd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
