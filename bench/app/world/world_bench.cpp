// The world map's budget, on the offscreen platform, mid-game (stage 3, 20
// journeys of which 3 are still planned, 12 offers, reputation in a dozen
// cities): a switch to the map page until it is laid out and painted within
// 30 ms; a 1280 × 800 view of the map painted with names, the route preview
// and the trips within 16 ms at every zoom from 0.25 to 4.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <memory>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/world/world_map_view.hpp"
#include "app/world/world_pages.hpp"
#include "app_bench.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/growth/world_map.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

// Timed: the switch and what the event loop does next until the page is on
// screen; the page it comes from is built untimed.
void BM_Page(benchmark::State& state) {
    tvbench::time_page_switch(state, *g_window, "dashboard", "weltkarte");
}
BENCHMARK(BM_Page)->Unit(benchmark::kMillisecond);

// One paint of the part of the map a 1280 × 800 view shows, around Europe
// where most markers, names and routes are, at the zoom given in hundredths.
void BM_PaintView(benchmark::State& state) {
    const double zoom = state.range(0) / 100.0;
    tv::Player& p = *g_window->gs()->current_player();
    tv::ui::WorldMapView view(p, nullptr);
    view.set_zoom(zoom);
    view.set_selected("tokyo");
    view.set_route_preview(tv::find_route(p.current_city, "tokyo", tv::JOURNEY_MAX_STOPS));
    const auto size = tv::world_map::map_size(zoom);
    const auto berlin = tv::world_map::marker_centre(*tv::world_city("berlin"), size);
    QRect shown(berlin.x - 640, berlin.y - 400, 1280, 800);
    shown = shown.intersected(QRect(0, 0, size.w, size.h));
    QImage image(shown.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        view.render(&image, QPoint(), QRegion(shown));
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_PaintView)->Arg(25)->Arg(50)->Arg(100)->Arg(150)->Arg(200)->Arg(300)->Arg(400)->Unit(benchmark::kMillisecond);

void mid_game(tv::Player& p, int week) {
    p.stage = 3;
    p.money = 40000;
    p.current_city = "berlin";
    p.city_rep.emplace();
    const char* known[] = {"berlin", "hamburg", "koeln", "muenchen", "frankfurt", "amsterdam",
                           "wien", "london", "paris", "prag", "zuerich", "warschau"};
    for (int i = 0; i < 12; ++i) p.city_rep->add(known[i], 10 + 7 * i);
    const char* places[] = {"hamburg", "london", "paris", "amsterdam", "wien"};
    for (int i = 0; i < 20; ++i) {
        auto& e = tv::plan_travel(p, places[i % 5], week - 20 + i, tv::find_route("berlin", places[i % 5], 3));
        if (i < 17) e.status = "completed";
    }
    for (int i = 0; i < 12; ++i) {
        tv::BookingOffer o;
        o.id = "o" + std::to_string(i);
        o.venue_name = "Club " + std::to_string(i);
        o.week = week + i % 4;
        o.fee = 400 + 10 * i;
        o.accepted = i < 3;
        o.city_id = places[i % 5];
        p.booking_offers.push_back(o);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_world_pages();
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 40, [](tv::GameState& gs) { mid_game(*gs.current_player(), 40); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
