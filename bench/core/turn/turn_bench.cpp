// The weekly turn of a game in mid-career: a human and three rivals over a
// 10,000-track catalogue with covers (the parse kept from before). A seeded
// game is played to week 150 with a simple human, then 52 turns are timed
// one by one: the median, the slowest, and the mean of the turns that
// autosave (every fourth) apart from the others.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/random.hpp"
#include "core/game/game_state.hpp"
#include "core/game/release.hpp"
#include "core/music/music_catalog.hpp"
#include "core/turn/end_week.hpp"
#include "core/turn/weekly_turn.hpp"

namespace fs = std::filesystem;

namespace {

char g_home[4096];  // plain storage: still there for the exit handler

// A temporary home holding a 10,000-track catalogue as the scanner writes
// it, every track with an 80 x 80 cover, an hour old so the parse is kept.
// The turn writes the highscore list every week and autosaves every fourth,
// each flushed to the disk: TURN_BENCH_DIR=/dev/shm puts the home in memory
// to tell the disk's waits from the turn's own work.
void make_home() {
    static const bool made = [] {
        const char* base = std::getenv("TURN_BENCH_DIR");
        std::snprintf(g_home, sizeof g_home, "%s/tonvelar-turn-bench-XXXXXX", base && *base ? base : "/tmp");
        if (::mkdtemp(g_home) == nullptr) std::abort();
        ::setenv("HOME", g_home, 1);  // never the real home
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(g_home, ec);
        });
        static const char b64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::vector<std::string> covers;
        uint32_t s = 4242u;
        for (int k = 0; k < 300; ++k) {
            std::string c = "iVBORw0KGgo";
            for (int i = 0; i < 6000; ++i) {
                s = s * 1664525u + 1013904223u;
                c += b64[s >> 26];
            }
            covers.push_back(c + "==");
        }
        const char* styles[] = {"Techno",     "Deep House",     "Minimal Techno", "Hard Techno", "Tech House",
                                "Dub Techno", "Melodic Techno", "Afro House",     "Acid Techno", "House"};
        tv::MusicCatalog cat;
        cat.scan_dir = "/music";
        for (int i = 0; i < 10000; ++i) {
            tv::CatalogTrack t;
            t.title = "Track number " + std::to_string(i);
            t.artist = "Artist " + std::to_string(i % 300);
            t.label = "Label " + std::to_string(i % 40);
            t.year = std::to_string(2000 + i % 25);
            t.style = styles[i % 10];
            t.genre = "Electronic";
            t.bpm = 120 + i % 30 + 0.5;
            t.energy = 0.6 + (i % 40) / 100.0;
            t.hype = 0.6 + (i % 41) / 100.0;
            t.price = i % 7 == 0 ? 0.0 : 7.99 + i % 17;
            t.cover_b64 = covers[static_cast<size_t>(i) % covers.size()];
            t.id = std::to_string(10000000 + i);
            cat.entries.push_back(std::move(t));
        }
        cat.total_found = cat.total_files = 10000;
        tv::save_catalog(cat);
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        utimensat(AT_FDCWD, tv::catalog_path().c_str(), times, 0);
        benchmark::DoNotOptimize(tv::shared_catalog());  // parsed once, before any timing
        return true;
    }();
    (void)made;
}

// The human's week as a steady player keeps it: local gigs booked, now and
// then a track released.
void human_week(tv::GameState& gs) {
    tv::Player& p = gs.players[0];
    int booked = 0;
    for (tv::BookingOffer& o : p.booking_offers) {
        if (o.accepted || o.week < gs.current_week || o.needs_travel || booked >= 2) continue;
        o.accepted = true;
        ++booked;
    }
    if (gs.current_week % 6 == 0) {
        p.tracks.emplace_back("Bench " + std::to_string(p.tracks.size()), "Techno", 0.6, p.name, gs.current_week);
        tv::release_track(gs, p, p.tracks.back());
    }
    p.money = std::max(p.money, 500.0);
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
