// The growth pages' budget, on the offscreen platform, mid-game (a full
// news feed, 50 gigs of history, half the contacts known): a switch to each
// page within 30 ms; the skill tree built and painted within 30 ms, and its
// map repainted within 8 ms at zoom 1 and at zoom 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWheelEvent>

#include <memory>
#include <string>

#include "app/career/career_pages.hpp"
#include "app/career/skilltree_page.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/tab_factory.hpp"
#include "app_bench.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

using tvbench::settle;

// Timed: the switch and what the event loop does next until the page is on
// screen. The page it comes from is built untimed.
void BM_Page(benchmark::State& state, const char* id) {
    const char* from = std::string(id) == "profil" ? "markt" : "profil";
    tvbench::time_page_switch(state, *g_window, from, id);
}
BENCHMARK_CAPTURE(BM_Page, skilltree, "skilltree")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, netzwerk, "netzwerk")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, markt, "markt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, profil, "profil")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, presse, "presse")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, merch, "merch")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, endgame, "endgame")->Unit(benchmark::kMillisecond);

// The skill tree alone: layout, panel and map built, laid out at the
// window's page size, painted and deleted.
void BM_SkilltreeBuild(benchmark::State& state) {
    tv::Player& p = *g_window->gs()->current_player();
    for (auto _ : state) {
        QWidget* w = tv::ui::make_tab("skilltree", p, *g_window->gs(), *g_window);
        w->resize(1280, 640);
        w->grab();
        delete w;
    }
}
BENCHMARK(BM_SkilltreeBuild)->Unit(benchmark::kMillisecond);

// One repaint of the map as shown, at zoom 1 and, after eleven turns of the
// wheel, at zoom 3 (the unlock check runs for every node each time).
void BM_SkillCanvasRepaint(benchmark::State& state) {
    g_window->switch_tab("skilltree");
    settle();
    auto* tab = g_window->findChild<tv::ui::SkilltreeTab*>("skilltree_tab");
    if (!tab) {
        state.SkipWithError("no skill tree");
        return;
    }
    tv::ui::SkillCanvas* canvas = tab->canvas();
    for (int i = 0; i < state.range(0); ++i) {
        QWheelEvent ev(QPointF(200, 200), canvas->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &ev);
    }
    settle();
    state.counters["zoom"] = canvas->zoom();
    for (auto _ : state) canvas->repaint();
}
BENCHMARK(BM_SkillCanvasRepaint)->Arg(0)->Arg(14)->Unit(benchmark::kMillisecond);

void mid_game(tv::GameState& gs, tv::Player& p) {
    p.stage = 2;
    p.money = 12000;
    p.fans_local = 6000;
    p.reputation = 45;
    p.gigs_played = 50;
    p.skill_points_earned = 20;
    p.skill_tree_unlocked = {"grundrhythmus", "beat_matching", "harmonic_mix"};
    p.merch_items = {"poster", "usb"};
    tvbench::play_gigs(p, 50);
    if (p.network)
        for (size_t i = 0; i < p.network->npcs.size(); i += 2) p.network->npcs[i].unlocked = true;
    for (int i = 0; i < 100; ++i) gs.add_news("Meldung " + std::to_string(i), &p, i % 2 ? "good" : "neutral");
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_career_pages();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { mid_game(gs, *gs.current_player()); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
