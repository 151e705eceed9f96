// A whole ten-year season as a player meets it: a human and three rivals
// over a 10,000-track catalogue with covers, 520 weekly turns, the human
// booking gigs, now and then releasing a track and buying a record every
// week, a little of the user's own content (a club, a controller, a DAW, a
// style, an event), the home folder on the disk (/tmp; SEASON_BENCH_DIR=/dev/shm puts it
// in memory to tell the disk's waits from the work). Every fourth turn
// autosaves and every turn writes the highscore list, as in play.
//
// The season is played once per run; the benchmarks report from it:
//   BM_SeasonTurn/<decade>   weeks 10d+1 .. 10d+10: median and p95 of the
//                            turns without an autosave, the autosave turns
//                            apart (their median and slowest)
//   BM_SeasonRivalTurn       every rival's turn of the season (1,560):
//                            median, p95 and the slowest
//   BM_SeasonSave/Load       saving and loading the game at week 520
//
// A rival's turn runs inside the weekly turn, so it is timed on a copy of
// the game taken before the week, with a generator of its own: the season
// itself draws exactly as it would without the measurement.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_home.hpp"
#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"
#include "core/base/json_text.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"
#include "core/music/music_catalog.hpp"
#include "core/rivals/rival_turn.hpp"
#include "core/save/savegame.hpp"
#include "core/turn/end_week.hpp"
#include "core/turn/weekly_turn.hpp"
#include "steady_player.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The thread's own processor time: on a busy machine a turn that loses the
// processor or waits for the disk shows it in wall-clock time alone.
double thread_cpu_ms() {
    struct timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size() - 1, rank > 0 ? rank - 1 : 0)];
}

constexpr int kWeeks = 520;

struct Season {
    std::vector<double> turn_ms;   // index: week - 1
    std::vector<double> turn_cpu_ms;
    std::vector<bool> autosaved;   // the turn of that week autosaved
    std::vector<double> rival_ms;  // every rival turn of the season
    std::vector<double> rival_cpu_ms;
    std::unique_ptr<tv::GameState> game;
    double build_s = 0;
};

// The human's week as a steady player keeps it: local gigs booked, a track
// released every sixth week and a record of the week's style bought.
void human_week(tv::GameState& gs) {
    tvbench::book_and_release(gs);
    tv::Player& p = gs.players[0];
    static const char* styles[] = {"Techno", "Deep House", "Minimal Techno", "Tech House", "Afro House"};
    const std::vector<tv::CatalogTrack> shelf = tv::get_catalog_tracks(200, "", styles[gs.current_week % 5]);
    for (const tv::CatalogTrack& t : shelf) {
        const bool owned = std::any_of(p.music_library.begin(), p.music_library.end(),
                                       [&](const tv::Json& e) { return e.value("id", std::string()) == t.id; });
        if (owned) continue;
        tv::Json record = t.to_dict();
        record["week_bought"] = gs.current_week;
        p.money -= t.price;
        p.music_library.push_back(std::move(record));
        break;
    }
    p.money = std::max(p.money, 500.0);
}

// A little of what the content editor writes, so the turn reads the user's
// files as it does in a real home.
void write_own_content() {
    const std::pair<const char*, const char*> files[] = {
        {"custom_equipment.json",
         R"([{"id": "bench_ctrl", "name": "Bench Controller", "cat": "dj", "price": 300, "quality": 0.5, "desc": "x"}])"},
        {"custom_software.json",
         R"([{"id": "bench_daw", "name": "Bench DAW", "monthly": 5, "onetime": 50, "prod_quality": 0.3,
              "dj_quality": 0, "crash_risk": 0}])"},
        {"custom_styles.json", R"([{"name": "Neurofunk", "bpm_lo": 172, "bpm_hi": 176, "aliases": "neuro, nf"}])"},
        {"custom_clubs.json",
         R"([{"city_id": "berlin", "id": "bench_club", "name": "Bench Club", "capacity": 400, "min_rep": 10,
              "min_stage": 0, "fee_base": 150, "_custom": true, "max_fee": 300, "prestige": 2,
              "personality": "fair", "styles": ["Techno"], "bpm_range": [125, 140]}])"},
        {"custom_events.json",
         R"([{"id": "bench_party", "text_key": "ev_party", "type": "good", "prob": 0.01, "effect": {"money": 50}}])"},
    };
    fs::create_directories(tv::userdata_path());
    for (const auto& [name, text] : files) tv::write_file_atomic(tv::userdata_path(name), text);
}

// Each rival's turn of this week on a copy of the game, timed.
void time_rival_turns(const tv::GameState& gs, Season& out) {
    tv::GameState copy = gs;
    if (gs.market) copy.market = std::make_shared<tv::MarketSystem>(*gs.market);
    tv::ScopedRng own(std::make_shared<tv::SystemRandom>(static_cast<uint64_t>(gs.current_week)));
    for (const auto& [name, ai] : gs.ai_controllers) {
        tv::WeekResult res;
        const double cpu_start = thread_cpu_ms();
        const auto start = Clock::now();
        tv::execute_turn(copy, name, &res);
        out.rival_ms.push_back(ms_since(start));
        out.rival_cpu_ms.push_back(thread_cpu_ms() - cpu_start);
        benchmark::DoNotOptimize(res);
    }
}

const Season& season() {
    static const Season s = [] {
        Season out;
        const auto built = Clock::now();
        const char* home = tvbench::make_home("season", "SEASON_BENCH_DIR");
        // The user-data folder in the home, as an installed game has it,
        // never the project's own.
        tv::set_path_layout_for_testing(tv::PathLayout{home, false});
        tvbench::write_catalog({});
        write_own_content();
        benchmark::DoNotOptimize(tv::catalog_index());  // parsed once, before any timing
        tv::ScopedRng seeded(std::make_shared<tv::SystemRandom>(2026));
        out.game = std::make_unique<tv::GameState>();
        tv::GameState& gs = *out.game;
        gs.setup_players({"Anna"}, 3, "normal");
        gs.win_condition = "time";
        gs.phase = "playing";
        const auto gig = [](tv::Player&, const tv::BookingOffer&) { return 0.05; };
        for (int week = 1; week <= kWeeks; ++week) {
            human_week(gs);
            time_rival_turns(gs, out);
            tv::play_due_gigs(gs, gig);
            const bool autosaves = gs._autosave_counter == 3;
            const double cpu_start = thread_cpu_ms();
            const auto start = Clock::now();
            tv::WeekResults results = tv::finish_week(gs);
            out.turn_ms.push_back(ms_since(start));
            out.turn_cpu_ms.push_back(thread_cpu_ms() - cpu_start);
            out.autosaved.push_back(autosaves);
            benchmark::DoNotOptimize(results);
        }
        out.build_s = ms_since(built) / 1000;
        std::printf("season of %d weeks played in %.1f s\n", kWeeks, out.build_s);
        return out;
    }();
    return s;
}

// Reports figures, not a loop: one iteration whose manual time is the median.
void report(benchmark::State& state, double median_ms) {
    for (auto _ : state) state.SetIterationTime(median_ms / 1000);
}

void BM_SeasonTurn(benchmark::State& state) {
    const Season& s = season();
    const int first = static_cast<int>(state.range(0)) * 10;
    std::vector<double> plain, autosave, plain_cpu, autosave_cpu;
    for (int w = first; w < std::min(first + 10, kWeeks); ++w) {
        const auto i = static_cast<std::size_t>(w);
        (s.autosaved[i] ? autosave : plain).push_back(s.turn_ms[i]);
        (s.autosaved[i] ? autosave_cpu : plain_cpu).push_back(s.turn_cpu_ms[i]);
    }
    state.SetLabel("weeks " + std::to_string(first + 1) + "-" + std::to_string(first + 10));
    report(state, quantile(plain, 0.5));
    state.counters["median_ms"] = quantile(plain, 0.5);
    state.counters["p95_ms"] = quantile(plain, 0.95);
    state.counters["median_cpu_ms"] = quantile(plain_cpu, 0.5);
    state.counters["autosave_med_ms"] = quantile(autosave, 0.5);
    state.counters["autosave_max_ms"] = quantile(autosave, 1.0);
    state.counters["autosave_med_cpu_ms"] = quantile(autosave_cpu, 0.5);
}
BENCHMARK(BM_SeasonTurn)->DenseRange(0, kWeeks / 10 - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SeasonRivalTurn(benchmark::State& state) {
    const Season& s = season();
    report(state, quantile(s.rival_ms, 0.5));
    state.counters["turns"] = static_cast<double>(s.rival_ms.size());
    state.counters["median_ms"] = quantile(s.rival_ms, 0.5);
    state.counters["p95_ms"] = quantile(s.rival_ms, 0.95);
    state.counters["max_ms"] = quantile(s.rival_ms, 1.0);
    state.counters["median_cpu_ms"] = quantile(s.rival_cpu_ms, 0.5);
    state.counters["p95_cpu_ms"] = quantile(s.rival_cpu_ms, 0.95);
    state.counters["max_cpu_ms"] = quantile(s.rival_cpu_ms, 1.0);
}
BENCHMARK(BM_SeasonRivalTurn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

double p95(const std::vector<double>& v) { return quantile(v, 0.95); }

// A save or a load of the week-520 game fifteen times, one at a time, as the
// median and the 95th percentile of the wall-clock time.
void fifteen_runs(benchmark::internal::Benchmark* b) {
    b->Repetitions(15)
        ->Iterations(1)
        ->ComputeStatistics("p95", p95)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly();
}

fs::path week_520_save() {
    static const fs::path path = [] {
        const fs::path p = tv::save_game(*season().game, nullptr, "Saison 520");
        std::printf("week-520 save: %.2f MB\n", static_cast<double>(fs::file_size(p)) / 1e6);
        // SEASON_SAVE_COPY=<file> keeps it, to compare two builds' games: a
        // change meant to be faster only must give the same bytes (but the
        // save's date).
        if (const char* copy = std::getenv("SEASON_SAVE_COPY"); copy && *copy)
            fs::copy_file(p, copy, fs::copy_options::overwrite_existing);
        return p;
    }();
    return path;
}

void BM_SeasonSave(benchmark::State& state) {
    const fs::path path = week_520_save();
    for (auto _ : state) benchmark::DoNotOptimize(tv::save_game(*season().game, nullptr, "Saison 520"));
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_SeasonSave)->Apply(fifteen_runs);

// The players' text at week 520 (nearly all of the save), written the two
// ways: /0 through their saved objects' trees, /1 straight from the field
// lists as the save does. The same bytes (checked here); the time apart.
void BM_SeasonPlayersText(benchmark::State& state) {
    const tv::GameState& gs = *season().game;
    const bool streamed = state.range(0) != 0;
    state.SetLabel(streamed ? "streamed" : "tree");
    const auto text = [&] {
        std::string out;
        for (const tv::Player& p : gs.players) {
            if (streamed) {
                tv::rec::TextOut at{out, 4, -1, 10};
                p.write_text(at);
            } else {
                tv::Json d = p.to_dict();
                for (tv::Json& field : d) tv::rec::make_safe_depth(field, 0, 10);
                tv::append_json_text(out, d, 4);
            }
        }
        return out;
    };
    static std::string first;
    if (first.empty()) first = text();
    else if (text() != first) state.SkipWithError("the two ways wrote different text");
    for (auto _ : state) benchmark::DoNotOptimize(text());
    state.counters["MB"] = static_cast<double>(first.size()) / 1e6;
}
BENCHMARK(BM_SeasonPlayersText)->Arg(0)->Arg(1)->Apply(fifteen_runs);

void BM_SeasonLoad(benchmark::State& state) {
    const fs::path path = week_520_save();
    for (auto _ : state) {
        tv::LoadedGame loaded = tv::load_game(path);
        benchmark::DoNotOptimize(loaded.game.players.size());
    }
}
BENCHMARK(BM_SeasonLoad)->Apply(fifteen_runs);

}  // namespace

BENCHMARK_MAIN();
