// The weekly market and chart updates run once per turn for the whole game,
// and the set score runs on every change in the set planner.
#include <benchmark/benchmark.h>

#include "core/economy/charts.hpp"
#include "core/content/genres.hpp"
#include "core/economy/market.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/economy/set_scoring.hpp"

namespace {

// Builds four players, only the first with true as the third argument, each with i gigs this month
// and a 50-record library whose styles rotate from offset i; e.g. player 1's record 0 is House and
// its record 3 is Techno.
std::vector<tv::Player> four_players() {
    std::vector<tv::Player> players;
    const char* styles[] = {"Techno", "House", "Deep House", "Drum & Bass"};
    for (int i = 0; i < 4; ++i) {
        players.emplace_back("P" + std::to_string(i), "#FA4C29", i == 0);
        players.back().gigs_this_month = i;
        for (int k = 0; k < 50; ++k) {
            tv::Json t = tv::Json::object();
            t["title"] = "T" + std::to_string(k);
            t["style"] = styles[(i + k) % 4];
            players.back().music_library.push_back(t);
        }
    }
    return players;
}

// 150 entries: catalogue tracks with keys, rival releases, player releases.
tv::ChartSystem full_chart() {
    tv::Json entries = tv::Json::array();
    const char* styles[] = {"Techno", "House", "Deep House", "Drum & Bass", "Minimal Techno"};
    // Years cycle 2010 to 2024 and hype 0.60 to 0.99 in steps of 0.01; e.g. track 47 gets year
    // 2012, style Deep House and hype 0.67.
    for (int i = 0; i < 100; ++i)
        entries.push_back({{"title", "Track " + std::to_string(i)},
                           {"artist", "A"},
                           {"year", std::to_string(2010 + i % 15)},
                           {"style", styles[i % 5]},
                           {"hype", 0.6 + (i % 40) / 100.0}});
    tv::ChartSystem chart;
    chart.build_from_library(tv::Json{{"entries", entries}});
    // Forty identical Techno rival tracks, then ten player entries pushed straight into entries,
    // bypassing the chart's add calls; the entries counter in BM_ChartTick150 reports the real
    // size.
    for (int i = 0; i < 40; ++i)
        chart.add_ai_track("Rival " + std::to_string(i), "R", "#00DCC8", "Techno", 0.9, 5);
    for (int i = 0; i < 10; ++i) {
        tv::ChartEntry e;
        e.title = "Mine " + std::to_string(i);
        e.owner = "human";
        e.is_player = true;
        e.genre = "House";
        e.hype = 0.9;
        e.camelot_key = "8B";
        chart.entries.push_back(e);
    }
    return chart;
}

}  // namespace

static void BM_MarketTick(benchmark::State& state) {
    // A fixed seed makes each run draw the same sequence, so timings compare across runs; each
    // benchmark here uses its own seed.
    tv::set_rng(std::make_shared<tv::SystemRandom>(1));
    const std::vector<std::string> genres = tv::BUILTIN_GENRES();
    tv::MarketSystem market(genres);
    const auto players = four_players();
    // The same market object is ticked every round, so its state carries over from week to week
    // rather than restarting.
    for (auto _ : state) market.tick_week(players, genres);
}
BENCHMARK(BM_MarketTick);

static void BM_ChartTick150(benchmark::State& state) {
    tv::set_rng(std::make_shared<tv::SystemRandom>(2));
    tv::MarketSystem market(tv::BUILTIN_GENRES());
    const tv::ChartSystem start = full_chart();
    const std::vector<tv::Player> players{tv::Player("Me", "#FA4C29")};
    for (auto _ : state) {
        // The copy is made with the timer paused, so only tick_week is measured and every round
        // starts from the same chart, not one changed by earlier ticks.
        state.PauseTiming();
        tv::ChartSystem chart = start;  // keep every round at 150 entries
        state.ResumeTiming();
        chart.tick_week(players, &market, 1.0);
        // Passing the entries' data pointer keeps the compiler from dropping the tick's work on
        // chart as unused.
        benchmark::DoNotOptimize(chart.entries.data());
    }
    state.counters["entries"] = static_cast<double>(start.entries.size());
}
BENCHMARK(BM_ChartTick150);

static void BM_MarketAndChartTick(benchmark::State& state) {
    tv::set_rng(std::make_shared<tv::SystemRandom>(3));
    const std::vector<std::string> genres = tv::BUILTIN_GENRES();
    tv::MarketSystem market(genres);
    const auto players = four_players();
    const tv::ChartSystem start = full_chart();
    for (auto _ : state) {
        state.PauseTiming();
        tv::ChartSystem chart = start;
        state.ResumeTiming();
        // Market first, then chart, so the chart tick is handed the market as updated in this same
        // round.
        market.tick_week(players, genres);
        chart.tick_week(players, &market, 1.0);
        benchmark::DoNotOptimize(chart.entries.data());
    }
}
BENCHMARK(BM_MarketAndChartTick);

static void BM_SetScore12(benchmark::State& state) {
    std::vector<tv::Json> set;
    const char* styles[] = {"Techno", "Hard Techno", "Acid Techno", "House"};
    // Twelve records cycle four styles with bpm 130 to 141 and hype 0.50 to 0.72; e.g. record 5 is
    // Hard Techno at 135 bpm, hype 0.60.
    for (int i = 0; i < 12; ++i)
        set.push_back({{"title", "Record " + std::to_string(i)},
                       {"style", styles[i % 4]},
                       {"bpm", 130.0 + i},
                       {"hype", 0.5 + i / 50.0},
                       {"id", "id" + std::to_string(i)}});
    // The set is built once outside the loop, so only the scoring of the twelve records for the
    // string tresor is timed.
    for (auto _ : state) benchmark::DoNotOptimize(tv::calc_set_score(set, "tresor"));
}
BENCHMARK(BM_SetScore12);

BENCHMARK_MAIN();
