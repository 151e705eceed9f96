// A rival's week over a 10,000-track catalogue with covers (the parse kept
// from before), 52 seeded weeks per profile: each week's time, its median
// and its slowest, in wall-clock and in the thread's own CPU time (on a busy
// machine a week that loses the processor shows a whole scheduler tick in
// wall-clock time alone). And the catalogue's style query that the record
// purchases make every week.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench_home.hpp"
#include "core/base/random.hpp"
#include "core/game/booking.hpp"
#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"
#include "core/music/music_catalog.hpp"
#include "core/rivals/rival_turn.hpp"

namespace {

// A temporary home holding a 10,000-track catalogue as the scanner writes
// it, every track with an 80 x 80 cover, an hour old so the parse is kept.
void make_home() {
    static const bool made = [] {
        tvbench::make_home("rivals");
        tvbench::write_catalog({});
        benchmark::DoNotOptimize(tv::catalog_index());  // parsed once, before any timing
        return true;
    }();
    (void)made;
}

double thread_cpu_ms() {
    struct timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// One season of one profile: 52 weeks, each with fresh offers and money to
// spend, so every step that can run does. Reports each week's median and
// slowest time.
void BM_RivalWeek(benchmark::State& state) {
    make_home();
    static const char* profiles[] = {"networker", "producer", "grinder"};
    const std::string profile = profiles[state.range(0)];
    state.SetLabel(profile);
    std::vector<double> week_ms;
    std::vector<double> week_cpu_ms;
    for (auto _ : state) {
        tv::set_rng(std::make_shared<tv::SystemRandom>(1000 + static_cast<uint64_t>(state.range(0))));
        tv::GameState gs;
        gs.setup_players({"Anna"}, 3, "normal");
        std::string name;
        for (const auto& [n, ai] : gs.ai_controllers)
            if (ai.profile == profile) name = n;
        tv::Player& rival = gs.ai_controllers.at(name).player(gs);
        rival.software.push_back("ableton_intro");
        week_ms.clear();
        week_cpu_ms.clear();
        for (int week = 1; week <= 52; ++week) {
            gs.current_week = week;
            rival.money = std::max(rival.money, 1500.0);
            rival.skill_points_earned += 1;
            for (tv::BookingOffer& o : tv::generate_booking_offers(gs, rival)) rival.booking_offers.push_back(o);
            tv::WeekResult res;
            const double cpu_start = thread_cpu_ms();
            const auto start = std::chrono::steady_clock::now();
            tv::execute_turn(gs, name, &res);
            const auto end = std::chrono::steady_clock::now();
            week_cpu_ms.push_back(thread_cpu_ms() - cpu_start);
            week_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
            benchmark::DoNotOptimize(res);
        }
    }
    std::sort(week_ms.begin(), week_ms.end());
    std::sort(week_cpu_ms.begin(), week_cpu_ms.end());
    state.counters["median_ms"] = week_ms[week_ms.size() / 2];
    state.counters["max_ms"] = week_ms.back();
    state.counters["median_cpu_ms"] = week_cpu_ms[week_cpu_ms.size() / 2];
    state.counters["max_cpu_ms"] = week_cpu_ms.back();
}
BENCHMARK(BM_RivalWeek)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The style query: a style taking a fifth of the catalogue, and one
// ("House") that matches three styles by containment; 50 tracks as the
// rivals' purchases ask (no covers), 200 as the record shop's page (each
// cover's place in the file, read when its card is shown).
void BM_CatalogStyleQuery(benchmark::State& state) {
    make_home();
    tv::set_rng(std::make_shared<tv::SystemRandom>(7));
    const std::string style = state.range(0) == 0 ? "Techno" : "House";
    const auto count = static_cast<std::size_t>(state.range(1));
    state.SetLabel(style + ", " + std::to_string(count));
    for (auto _ : state) {
        auto tracks = tv::get_catalog_tracks(count, "", style, count > 50 ? tv::Covers::when_shown : tv::Covers::without);
        benchmark::DoNotOptimize(tracks.data());
    }
}
BENCHMARK(BM_CatalogStyleQuery)->ArgsProduct({{0, 1}, {50, 200}})->Unit(benchmark::kMicrosecond);

void BM_CatalogGenres(benchmark::State& state) {
    make_home();
    for (auto _ : state) {
        auto genres = tv::get_catalog_genres();
        benchmark::DoNotOptimize(genres.data());
    }
}
BENCHMARK(BM_CatalogGenres)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
