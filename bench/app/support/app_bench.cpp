#include "app_bench.hpp"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>

#include "app/frame/tab_factory.hpp"
#include "app/frame/theme.hpp"
#include "core/game/game_state.hpp"
#include "core/base/config_files.hpp"
#include "core/base/paths.hpp"

namespace tvbench {

std::filesystem::path app_home() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char tmpl[] = "/tmp/tonvelar_bench_XXXXXX";
    const std::filesystem::path home = mkdtemp(tmpl);
    setenv("HOME", home.c_str(), 1);
    tv::set_path_layout_for_testing(tv::PathLayout{tv::program_dir(), false});
    tv::update_home_config(tv::Json{{"eula_accepted", true}});
    return home;
}

void style_app(QApplication& app) {
    tv::ui::load_theme();
    app.setStyleSheet(tv::ui::global_qss());
}

std::unique_ptr<tv::ui::TonvelarApp> shown_window() {
    auto window = std::make_unique<tv::ui::TonvelarApp>();
    window->resize(1280, 800);
    window->show();
    return window;
}

void start_bench_game(tv::ui::TonvelarApp& window, int week, const std::function<void(tv::GameState&)>& prepare) {
    window.set_game(std::make_unique<tv::GameState>());
    window.gs()->setup_players({"BENCH"}, 3, "normal");
    window.gs()->phase = "playing";
    window.gs()->current_week = week;
    window.tutorial().active = false;
    if (prepare) prepare(*window.gs());
    window._start_game();
    settle();
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void time_page_switch(benchmark::State& state, tv::ui::TonvelarApp& window, const char* from, const char* to,
                      const char* sub_tab) {
    for (auto _ : state) {
        state.PauseTiming();
        window.switch_tab(from);
        settle();
        settle();
        state.ResumeTiming();
        window.switch_tab(to, false, sub_tab ? std::optional<std::string>(sub_tab) : std::nullopt);
        settle();
        settle();
    }
}

void time_page_build(benchmark::State& state, tv::ui::TonvelarApp& window, const char* id) {
    tv::Player& p = *window.gs()->current_player();
    for (auto _ : state) {
        QWidget* w = tv::ui::make_tab(id, p, *window.gs(), window);
        w->resize(1280, 640);
        w->grab();
        delete w;
    }
}

int run_benchmarks(int& argc, char** argv, std::unique_ptr<tv::ui::TonvelarApp>& window,
                   const std::filesystem::path& home) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}

}  // namespace tvbench
