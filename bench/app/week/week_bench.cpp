// One end of week without the minigame, its dialogs answered by script: four
// players in week 30, 200 records in the human's library, three due gigs.
// Budget: 50 ms of work per ended week.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/frame/main_window.hpp"
#include "app/week/week_sequence.hpp"
#include "app_bench.hpp"
#include "week_answers.hpp"
#include "core/base/config_files.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"

namespace {

// Set in main before any benchmark runs; new_game and BM_EndWeek dereference it.
tv::ui::TonvelarApp* g_window = nullptr;

// Replaces the whole game on every call, so each ended week starts from the same state.
void new_game() {
    g_window->set_game(std::make_unique<tv::GameState>());
    tv::GameState& gs = *g_window->gs();
    gs.setup_players({"BENCH"}, 3, "normal");
    gs.phase = "playing";
    gs.current_week = 30;
    tv::Player& p = *gs.current_player();
    p.money = 5000;
    for (int i = 0; i < 200; ++i)
        p.music_library.push_back(tv::Json{{"title", "Track " + std::to_string(i)}, {"bpm", 120 + i % 10},
                                           {"genre", "Techno"}, {"key", "8A"}});
    // Requires at least one venue; all three offers are accepted for week 30, the current week, so
    // they are due at the end of this week.
    const std::string venue = tv::rec::text(tv::get_venues().front(), "id");
    for (int i = 0; i < 3; ++i) {
        tv::BookingOffer o;
        o.id = "b" + std::to_string(i);
        o.venue_id = venue;
        o.venue_name = "Club " + std::to_string(i);
        o.fee = 250;
        o.week = 30;
        o.accepted = true;
        p.booking_offers.push_back(o);
    }
}

void BM_EndWeek(benchmark::State& state) {
    // Built once; the scripted answers give every minigame a score of 0.1, so no dialog waits for
    // input.
    tv::ui::WeekSequence seq(*g_window, std::make_unique<tvbench::WeekAnswers>(0.1));
    for (auto _ : state) {
        state.PauseTiming();
        // The new game and the events it posts are handled untimed, so only _end_week is measured.
        new_game();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        seq._end_week();
    }
}
BENCHMARK(BM_EndWeek)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = tvbench::app_home();

    QApplication app(argc, argv);
    tvbench::style_app(app);
    auto window = tvbench::shown_window();
    g_window = window.get();
    new_game();
    // The first game is started with the tutorial off before any benchmark replaces it.
    window->tutorial().active = false;
    window->_start_game();
    QCoreApplication::processEvents();

    return tvbench::run_benchmarks(argc, argv, window, home);
}
