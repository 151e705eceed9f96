// The frame's budgets, on the offscreen platform: a tab switch until the new
// page is painted and the old one deleted (30 ms, the budget of every page),
// a navigation panel from the pointer entering its button until painted
// (5 ms), and no page left behind by a thousand switches.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QStackedWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/frame/bg_widget.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/nav_bar.hpp"
#include "app_bench.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

using tvbench::settle;

void BM_SwitchTab(benchmark::State& state) {
    const char* ids[] = {"plan", "booking", "shop", "finanzen"};
    size_t i = 0;
    for (auto _ : state) {
        g_window->switch_tab(ids[i++ % 4]);
        settle();
    }
    state.counters["pages_alive"] = double(g_window->stack()->findChildren<tv::ui::BgWidget*>().size());
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);

void BM_PanelOpen(benchmark::State& state) {
    tv::ui::NavBar* bar = g_window->navbar();
    int group = 0;
    for (auto _ : state) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(bar->buttons()[group], &e);
        QCoreApplication::processEvents();
        group = (group + 1) % 4;
    }
}
BENCHMARK(BM_PanelOpen)->Unit(benchmark::kMillisecond);

void BM_ThousandSwitches(benchmark::State& state) {
    const char* ids[] = {"dashboard", "plan", "kalender", "nope"};
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            g_window->switch_tab(ids[k % 4]);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        settle();
    }
    const auto alive = g_window->findChildren<tv::ui::BgWidget*>().size();
    state.counters["pages_alive"] = double(alive);
    if (alive != 1) state.SkipWithError("pages left behind");
}
BENCHMARK(BM_ThousandSwitches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = tvbench::app_home();

    QApplication app(argc, argv);
    tvbench::style_app(app);
    auto window = tvbench::shown_window();
    window->set_game(std::make_unique<tv::GameState>());
    window->gs()->setup_players({"BENCH"}, 3, "normal");
    window->gs()->phase = "playing";
    window->tutorial().active = false;
    window->_start_game();
    settle();
    g_window = window.get();

    return tvbench::run_benchmarks(argc, argv, window, home);
}
