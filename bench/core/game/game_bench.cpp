// The running game's hot spots: a new game (the chart filled from a
// 10,000-track catalogue), a week of offers for four players, a gig with a
// planned set, a missed gig abroad, the weekly statistics and the news feed.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>

#include "bench_home.hpp"
#include "core/base/random.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/booking.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig.hpp"
#include "core/game/stats.hpp"
#include "core/music/music_catalog.hpp"

namespace fs = std::filesystem;

// Live and peak heap bytes, for the new game's heap growth.
namespace {
// g_live is the heap bytes currently held, counted by usable block size; g_peak is the highest
// g_live seen since it was last reset.
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

// Adds the block's usable size, which can exceed the requested size, then raises g_peak by
// compare-and-swap, retrying until the stored peak is at least now, so concurrent allocations
// cannot lower it.
void note_alloc(void* p) {
    if (!p) return;
    const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    // A zero-byte request still gets a real block, and failure throws instead of returning null,
    // as operator new must.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    note_alloc(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // Subtracts the same usable size that was added for this block, so g_live falls back once
    // everything allocated is freed.
    g_live -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
// The sized form ignores the size and delegates, so both deletes keep the count in step.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

namespace {

// A temporary home holding a 10,000-track catalogue as the scanner writes
// it: every track with an 80 x 80 cover (a few hundred distinct ones).
void make_home() {
    // The static initializer writes the catalogue once per process, whichever benchmark calls
    // make_home first.
    static const bool made = [] {
        tvbench::make_home("game");
        tvbench::CatalogOptions options;
        options.cover_seed = 12345u;
        options.styles = {"Techno", "Deep House", "Minimal Techno", "Drum & Bass", "Tech House"};
        options.keys = true;
        options.price = [](int) { return 1.29; };
        tvbench::write_catalog(options);
        return true;
    }();
    (void)made;
}

void new_game(tv::GameState& gs) {
    gs.win_condition = "sandbox";
    gs.phase = "playing";
    gs.setup_players({"Anna"}, 3, "normal");
}

// Runs first: the catalogue is parsed inside the timed new game.
void BM_NewGameFirstOfTheRun(benchmark::State& state) {
    make_home();
    tv::set_rng(std::make_shared<tv::SystemRandom>(1));
    for (auto _ : state) {
        tv::GameState gs;
        new_game(gs);
        // Reading the chart's size keeps the built game from being optimized away.
        benchmark::DoNotOptimize(gs.chart_system->entries.size());
    }
    state.counters["MB_file"] = static_cast<double>(fs::file_size(tv::catalog_path())) / 1e6;
}
// A single iteration, so the reported time is that one first new game alone, not an average with
// later ones.
BENCHMARK(BM_NewGameFirstOfTheRun)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewGame3Rivals(benchmark::State& state) {
    make_home();
    tv::set_rng(std::make_shared<tv::SystemRandom>(2));
    long long growth = 0;
    for (auto _ : state) {
        // Resetting g_peak to the live count makes g_peak minus before the extra heap of this game
        // alone; e.g. 50 MB live before and a peak of 230 MB give 180 MB, and growth keeps the
        // largest over all iterations.
        const long long before = g_live.load();
        g_peak = before;
        tv::GameState gs;
        new_game(gs);
        growth = std::max(growth, g_peak.load() - before);
        benchmark::DoNotOptimize(gs.players.size());
    }
    state.counters["heap_peak_MB"] = static_cast<double>(growth) / 1e6;
}
BENCHMARK(BM_NewGame3Rivals)->Unit(benchmark::kMillisecond)->UseRealTime();

tv::GameState four_players() {
    // Seeds the generator and sets four players at week 30 with stages 0, 1, 2 and 4 (the last
    // gets one extra), reputations 5 to 95 and business skill 0, 20, 40, 60.
    tv::set_rng(std::make_shared<tv::SystemRandom>(3));
    tv::GameState gs;
    gs.current_week = 30;
    const double reps[] = {5, 30, 60, 95};
    for (int i = 0; i < 4; ++i) {
        tv::Player& p = gs.players.emplace_back("P" + std::to_string(i), "#FA4C29", i == 0);
        p.stage = i + (i == 3 ? 1 : 0);
        p.reputation = reps[i];
        p.skill_business = 20.0 * i;
    }
    return gs;
}

void BM_WeekOffersFourPlayers(benchmark::State& state) {
    make_home();
    tv::GameState gs = four_players();
    size_t n = 0;
    for (auto _ : state) {
        // n sums offers over all rounds and is read after the loop, so the offer generation is not
        // discarded.
        for (tv::Player& p : gs.players) n += tv::generate_booking_offers(gs, p).size();
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_WeekOffersFourPlayers)->Unit(benchmark::kMicrosecond);

std::vector<tv::Json> twelve_records() {
    std::vector<tv::Json> set;
    // Each record carries a 6000-character cover string, so every copy of a record moves those
    // extra characters.
    for (int i = 0; i < 12; ++i)
        set.push_back(tv::Json{{"title", "Track " + std::to_string(i)},
                               {"artist", "Artist"},
                               {"style", i % 2 ? "Techno" : "Minimal Techno"},
                               {"genre", "Electronic"},
                               {"bpm", 128 + i},
                               {"energy", 0.7},
                               {"hype", 0.8},
                               {"key", i % 2 ? "8A" : "9A"},
                               {"cover_b64", std::string(6000, 'A')}});
    return set;
}

void BM_GigWithTwelveRecordSet(benchmark::State& state) {
    make_home();
    tv::set_rng(std::make_shared<tv::SystemRandom>(4));
    tv::GameState gs;
    tv::Player& p = gs.players.emplace_back("Anna", "#FA4C29");
    p.stage = 1;
    p.reputation = 40;
    // Forty library entries cycle the twelve records (0 to 11 three times, then 0 to 3);
    // twelve_records() is rebuilt on each pass, in setup only.
    for (int i = 0; i < 40; ++i) p.music_library.push_back(twelve_records()[static_cast<size_t>(i % 12)]);
    tv::BookingOffer o;
    o.id = "club_klein_w12_4821";
    o.venue_id = "club_klein";
    o.venue_name = "UNDERGROUND CLUB";
    o.fee = 400;
    o.capacity = 300;
    o.week = 12;
    o.accepted = true;
    // The set is stored under the offer's id, the same offer passed to every simulate_gig call
    // below.
    tv::save_set_for_booking(p, *o.id, twelve_records());
    for (auto _ : state) {
        auto r = tv::simulate_gig(gs, p, o, 0.1);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_GigWithTwelveRecordSet)->Unit(benchmark::kMicrosecond);

void BM_NoShow(benchmark::State& state) {
    make_home();
    tv::GameState gs;
    tv::Player& p = gs.players.emplace_back("Anna", "#FA4C29");
    // city_rep is optional and must be engaged before add; the player holds 30 in hamburg, the
    // offer's city, and the offer needs travel.
    p.city_rep.emplace();
    p.city_rep->add("hamburg", 30);
    tv::BookingOffer o;
    o.id = "hafenklang_w14_1000";
    o.venue_id = "hafenklang";
    o.city_id = "hamburg";
    o.fee = 999;
    o.needs_travel = true;
    for (auto _ : state) {
        // Unlike the gig benchmark, no generator is seeded here and the extra argument is left
        // out.
        auto r = tv::simulate_gig(gs, p, o);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_NoShow)->Unit(benchmark::kMicrosecond);

void BM_RecordWeekFullHistory(benchmark::State& state) {
    tv::GameState gs = four_players();
    // 500 recorded weeks, advancing current_week each time, give the timed call a long
    // stat_history; the timed loop keeps adding without advancing the week.
    for (int w = 0; w < 500; ++w) {
        tv::record_week(gs);
        ++gs.current_week;
    }
    for (auto _ : state) tv::record_week(gs);
    benchmark::DoNotOptimize(gs.stat_history.size());
}
BENCHMARK(BM_RecordWeekFullHistory)->Unit(benchmark::kMicrosecond);

void BM_AddNewsFullFeed(benchmark::State& state) {
    tv::GameState gs = four_players();
    const tv::Player& p = gs.players[1];
    // A hundred filler items fill the feed first, so each timed add_news meets a full feed.
    for (int i = 0; i < 100; ++i) gs.add_news("filler");
    const tv::Json params{{"venue", "KIEZ-BAR"}, {"name", p.name}};
    for (auto _ : state) gs.add_news("P1 spielt nicht mehr in der KIEZ-BAR.", &p, "bad", "news_blacklist", params);
    benchmark::DoNotOptimize(gs.news_feed.size());
}
BENCHMARK(BM_AddNewsFullFeed)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
