// The residency road's pages within budget, on the offscreen platform, with
// a full career: 500 records, 20 mixtapes, 10 applications and 20 clubs of
// the user's own. A switch from another page to the mixtape or residency
// page, until it is laid out and painted and the old page is deleted, within
// 30 ms; a record added to or taken out of the tracklist within 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "app/career/career_pages.hpp"
#include "app/career/mixtape_page.hpp"
#include "app/frame/main_window.hpp"
#include "app_bench.hpp"
#include "core/base/paths.hpp"
#include "core/career/residency.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

// A switch from the dashboard to the page, until it is on screen.
void BM_Page(benchmark::State& state, const char* id) {
    tvbench::time_page_switch(state, *g_window, "dashboard", id);
    // What the page holds once on screen: the lists make only the rows in view.
    if (QWidget* w = g_window->findChild<QWidget*>(std::string(id) == "mixtape" ? "mixtape_tab" : "resident_tab"))
        state.counters["widgets"] = double(w->findChildren<QWidget*>().size());
}
BENCHMARK_CAPTURE(BM_Page, mixtape, "mixtape")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, resident, "resident")->Unit(benchmark::kMillisecond);

// One record added and taken out again, with 19 in the tracklist: two
// changes, each with the collection list, the tracklist and the analysis
// brought up to date and painted.
void BM_TracklistChange(benchmark::State& state) {
    g_window->switch_tab("mixtape");
    tvbench::settle();
    auto* page = dynamic_cast<tv::ui::MixtapeTab*>(g_window->findChild<QWidget*>("mixtape_tab"));
    if (!page) {
        state.SkipWithError("no mixtape page");
        return;
    }
    const tv::Player& p = *g_window->gs()->current_player();
    for (size_t i = 0; i < 19; ++i) page->toggle_track(p.music_library[i]);
    tvbench::settle();
    const tv::Json record = p.music_library[100];
    for (auto _ : state) {
        page->toggle_track(record);
        tvbench::settle();
        page->toggle_track(record);
        tvbench::settle();
    }
    state.counters["changes"] = benchmark::Counter(2.0 * double(state.iterations()));
}
BENCHMARK(BM_TracklistChange)->Unit(benchmark::kMillisecond);

void full_career(tv::Player& p) {
    p.reputation = 40;
    tvbench::collect_records(p, 500, true);
    const std::vector<tv::Json> tracks(p.music_library.begin(), p.music_library.begin() + 12);
    for (int i = 0; i < 20; ++i) tv::save_mixtape(p, 20, tracks, "Tape " + std::to_string(i), std::nullopt);
    const char* statuses[] = {"open", "pending", "probeset", "invited", "rejected"};
    for (int i = 0; i < 10; ++i) {
        const std::string id = "custom_" + std::to_string(i);
        tv::Json club{{"club_id", id}, {"club_name", "Club " + std::to_string(i)}, {"base_fee", 100}, {"max_fee", 150}};
        tv::ResidentApplication app;
        app.club_id = id;
        app.club_name = "Club " + std::to_string(i);
        app.club_data = club;
        app.status = statuses[i % 5];
        if (i % 5 != 0) app.mixtape = p.mixtapes[size_t(i)];
        p.resident_applications.push_back(app);
    }
}

void user_clubs() {
    std::vector<tv::Json> clubs;
    for (int i = 0; i < 20; ++i)
        clubs.push_back(tv::Json{{"id", "custom_" + std::to_string(i)},
                                 {"name", "Club " + std::to_string(i)},
                                 {"city_id", "berlin"},
                                 {"capacity", 300},
                                 {"fee_base", 150 + i},
                                 {"styles", {"Techno", "House"}},
                                 {"_custom", true}});
    tv::save_custom_clubs(clubs);
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_career_pages();
    user_clubs();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { full_career(*gs.current_player()); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
