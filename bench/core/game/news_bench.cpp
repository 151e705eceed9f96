// The weekly achievement check: every player, every week, with the table
// built afresh each time. It must stay far below what a turn may cost.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_home.hpp"
#include "core/base/lang.hpp"
#include "core/game/achievements.hpp"
#include "core/game/game_state.hpp"

namespace {

void make_home() { tvbench::make_home("news"); }

// A long career that meets none of the milestones that lie ahead: many
// tracks, records, contacts and cities, so every test has something to read.
tv::Player career() {
    tv::Player p("Ana", "#FFFFFF");
    p.gigs_played = 9;
    p.reputation = 45;
    p.total_earned = 900;
    for (int i = 0; i < 200; ++i) {
        tv::Track tr("Track " + std::to_string(i), "Techno", 0.5, "Ana", i);
        tr.streams = 40;
        p.tracks.push_back(tr);
    }
    for (int i = 0; i < 40; ++i) p.music_library.push_back(tv::Json{{"title", "R" + std::to_string(i)}});
    p.network.emplace();
    p.network->npcs.resize(40);
    p.city_rep.emplace();
    for (const char* city : {"berlin", "hamburg", "koeln", "muenchen", "wien", "zuerich"}) p.city_rep->add(city, 0);
    p.city_rep->add("berlin", 30);
    return p;
}

void BM_CheckAchievementsNothingNew(benchmark::State& state) {
    make_home();
    tv::t("ach_local_hero");  // load the language once, as a running game has
    tv::GameState gs;
    tv::Player p = career();
    for (auto _ : state) benchmark::DoNotOptimize(tv::check_achievements(p, gs));
}
BENCHMARK(BM_CheckAchievementsNothingNew)->Unit(benchmark::kMicrosecond);

// All 43 met in one call: every test runs and every record is copied out.
void BM_CheckAchievementsAllAtOnce(benchmark::State& state) {
    make_home();
    tv::t("ach_local_hero");
    tv::GameState gs;
    gs.current_week = 400;
    tv::Player p = career();
    p.gigs_played = 120;
    p.reputation = 95;
    p.total_earned = 2'000'000;
    p.fans_local = 2'000'000;
    p.set_fans_hardcore(6000);
    p.tracks[0].streams = 2'000'000;
    p.tracks[0].released = true;
    p.best_venue = "festival_main";
    p.music_library.resize(120, tv::Json::object());
    p.resident_contracts.resize(1);
    p.completed_remixes.resize(5);
    p.label_contract.emplace();
    p.label_contract->active = true;
    p.distributor = "bandcamp";
    p.active_tour.emplace();
    p.active_tour->stops.resize(1);
    p.active_tour->stops[0].played = true;
    for (auto& npc : p.network->npcs) npc.unlocked = true;
    p.skill_tree_unlocked = {"harmonic_mix"};
    p.merch_items = {"a", "b", "c", "d", "e", "f"};
    p.burnout_survived = true;
    p.city_rep->add("hamburg", 5);
    for (auto _ : state) {
        p.achievements.clear();
        auto met = tv::check_achievements(p, gs);
        if (met.size() != 43) state.SkipWithError("not all met");
        benchmark::DoNotOptimize(met);
    }
}
BENCHMARK(BM_CheckAchievementsAllAtOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
