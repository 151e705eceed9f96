// First visits, as a player meets them: every pass is a fresh process with
// the whole game's pages, which rehearses them as the game does while its
// start menu waits for the player (TV_NO_REHEARSAL=1 leaves that out: a game
// started within the first second), then a game in its twentieth week
// (stage 2, three gigs booked so the dashboard plays its venue video, 500
// records, 42 own tracks, 20 mixtapes, 50 gigs played, journeys, news)
// opened on the dashboard, and one switch to the page measured, until it is
// laid out and painted (target 30 ms). The content editor's pages likewise: the editor open on its first
// page and its other pages rehearsed, one switch to another page measured (target 50 ms). The record shop
// and the collection are measured over a big catalogue by their own
// benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/editor/editor_window.hpp"
#include "app/frame/main_window.hpp"
#include "app/shell/page_rehearsal.hpp"
#include "app/shell/pages.hpp"
#include "app_bench.hpp"
#include "core/career/residency.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

void BM_FirstVisit(benchmark::State& state, const char* id) { tvbench::time_first_visit(state, *g_window, id); }
TV_FIRST_VISIT(BM_FirstVisit, dashboard);
TV_FIRST_VISIT(BM_FirstVisit, booking);
TV_FIRST_VISIT(BM_FirstVisit, plan);
TV_FIRST_VISIT(BM_FirstVisit, set);
TV_FIRST_VISIT(BM_FirstVisit, events);
TV_FIRST_VISIT(BM_FirstVisit, produktion);
TV_FIRST_VISIT(BM_FirstVisit, remix);
TV_FIRST_VISIT(BM_FirstVisit, mixtape);
TV_FIRST_VISIT(BM_FirstVisit, resident);
TV_FIRST_VISIT(BM_FirstVisit, skilltree);
TV_FIRST_VISIT(BM_FirstVisit, netzwerk);
TV_FIRST_VISIT(BM_FirstVisit, markt);
TV_FIRST_VISIT(BM_FirstVisit, profil);
TV_FIRST_VISIT(BM_FirstVisit, merch);
TV_FIRST_VISIT(BM_FirstVisit, endgame);
TV_FIRST_VISIT(BM_FirstVisit, presse);
TV_FIRST_VISIT(BM_FirstVisit, label);
TV_FIRST_VISIT(BM_FirstVisit, weltkarte);
TV_FIRST_VISIT(BM_FirstVisit, tour);
TV_FIRST_VISIT(BM_FirstVisit, reise);
TV_FIRST_VISIT(BM_FirstVisit, rivals);
TV_FIRST_VISIT(BM_FirstVisit, charts);
TV_FIRST_VISIT(BM_FirstVisit, finanzen);
TV_FIRST_VISIT(BM_FirstVisit, social);
TV_FIRST_VISIT(BM_FirstVisit, score);
TV_FIRST_VISIT(BM_FirstVisit, achievements);
TV_FIRST_VISIT(BM_FirstVisit, settings);
TV_FIRST_VISIT(BM_FirstVisit, credits);
TV_FIRST_VISIT(BM_FirstVisit, kalender);

// The editor opened over the window on its first page (its catalogue), then
// the page at `index` (1: DJ gear .. 8: styles) shown for the first time.
void BM_EditorFirstVisit(benchmark::State& state, int index) {
    static std::unique_ptr<tv::editor::EditorWindow> editor;
    if (std::getenv("TV_FRESH_PROCESS")) {
        editor = std::make_unique<tv::editor::EditorWindow>(g_window);
        editor->show();
        tvbench::settle();
        // The pages not visited are rehearsed after the first paint; the
        // player who looks at the catalogue for a moment finds them done.
        QDeadlineTimer deadline(10000);
        while (editor->rehearsing() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    tvbench::time_in_fresh_process(
        state, "BM_EditorFirstVisit/" + std::to_string(index),
        [index] {
            editor->switch_to(index);
            tvbench::settle();
            tvbench::settle();
        },
        [] { editor->switch_to(0); });
    editor.reset();
}
#define TV_EDITOR_FIRST_VISIT(index, name)                                          \
    BENCHMARK_CAPTURE(BM_EditorFirstVisit, index, index)->Name("BM_EditorFirstVisit/" #index "/" #name) \
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)
TV_EDITOR_FIRST_VISIT(1, dj);
TV_EDITOR_FIRST_VISIT(2, prod);
TV_EDITOR_FIRST_VISIT(3, software);
TV_EDITOR_FIRST_VISIT(4, clubs);
TV_EDITOR_FIRST_VISIT(5, events);
TV_EDITOR_FIRST_VISIT(6, assets);
TV_EDITOR_FIRST_VISIT(7, theme);
TV_EDITOR_FIRST_VISIT(8, styles);

void mid_game(tv::GameState& gs, tv::Player& p, int week) {
    p.stage = 2;
    p.money = 40000;
    p.fans_local = 6000;
    p.reputation = 45;
    p.gigs_played = 50;
    p.skill_points_earned = 20;
    p.skill_tree_unlocked = {"grundrhythmus", "beat_matching", "harmonic_mix"};
    p.merch_items = {"poster", "usb"};
    p.software = {"ableton_intro", "splice"};
    p.prod_equipment = {"synth", "monitors", "interface"};
    p.skill_production = 55;
    p.distributor = "distrokid";
    p.current_city = "berlin";
    tvbench::play_gigs(p, 50);
    if (p.network)
        for (size_t i = 0; i < p.network->npcs.size(); i += 2) p.network->npcs[i].unlocked = true;
    for (int i = 0; i < 100; ++i) gs.add_news("Meldung " + std::to_string(i), &p, i % 2 ? "good" : "neutral");
    const char* places[] = {"hamburg", "london", "paris", "amsterdam", "wien"};
    p.city_rep.emplace();
    for (int i = 0; i < 5; ++i) p.city_rep->add(places[i], 10 + 7 * i);
    for (int i = 0; i < 20; ++i) {
        auto& e = tv::plan_travel(p, places[i % 5], week - 20 + i, tv::find_route("berlin", places[i % 5], 3));
        if (i < 17) e.status = "completed";
    }
    tvbench::offer_gigs(p, week);
    tvbench::collect_records(p, 500, true);
    const std::vector<tv::Json> tracks(p.music_library.begin(), p.music_library.begin() + 12);
    for (int i = 0; i < 20; ++i) tv::save_mixtape(p, week, tracks, "Tape " + std::to_string(i), std::nullopt);
    tvbench::produce_tracks(gs, p);
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::compose_pages();
    auto window = tvbench::shown_window();
    if (std::getenv("TV_FRESH_PROCESS") && !std::getenv("TV_NO_REHEARSAL")) {
        window->build_after_first_paint();
        tv::ui::rehearse_pages_now(tv::ui::rehearsal_page_size(*window));
    }
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { mid_game(gs, *gs.current_player(), 20); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
