#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/growth/world_map.hpp"

using namespace tv;
using namespace tv::world_map;

namespace {

WorldCity at(const std::string& id, int x, int y, int stage_min = 0) {
    WorldCity c;
    c.id = id;
    c.x = x;
    c.y = y;
    c.stage_min = stage_min;
    return c;
}

// Ray casting over one ring of tenths.
bool inside(double x, double y, const std::vector<int>& ring) {
    bool in = false;
    const std::size_t n = ring.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double x1 = ring[2 * i] / 10.0, y1 = ring[2 * i + 1] / 10.0;
        const double x2 = ring[2 * j] / 10.0, y2 = ring[2 * j + 1] / 10.0;
        if ((y1 > y) != (y2 > y) && x < (x2 - x1) * (y - y1) / (y2 - y1) + x1) in = !in;
    }
    return in;
}

double coast_distance(double x, double y, const std::vector<int>& ring) {
    double best = 1e9;
    const std::size_t n = ring.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double ax = ring[2 * j] / 10.0, ay = ring[2 * j + 1] / 10.0;
        const double dx = ring[2 * i] / 10.0 - ax, dy = ring[2 * i + 1] / 10.0 - ay;
        const double len = dx * dx + dy * dy;
        const double t = len == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / len, 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

}  // namespace

TEST(WorldMap, ZoomStepsTheirTextAndLimits) {
    EXPECT_EQ(zoom_percent(ZOOM_START), 100);
    EXPECT_EQ(zoom_percent(ZOOM_MIN), 50);
    EXPECT_EQ(zoom_percent(ZOOM_MAX), 800);
    // Fourteen clicks on "+" reach the top; a fifteenth changes nothing.
    double z = ZOOM_START;
    for (int i = 0; i < 14; ++i) z = zoom_after(z, ZOOM_BUTTON_STEP);
    EXPECT_EQ(z, 4.0);
    EXPECT_EQ(zoom_after(z, ZOOM_BUTTON_STEP), 4.0);
    // A wheel step down at 0.35 stops at the bottom, not at 0.2.
    EXPECT_EQ(zoom_after(0.35, -ZOOM_WHEEL_STEP), 0.25);
    // Ten wheel steps up from 0.5 land on 2.0 exactly, not just below it.
    z = ZOOM_START;
    for (int i = 0; i < 10; ++i) z = zoom_after(z, ZOOM_WHEEL_STEP);
    EXPECT_EQ(z, 2.0);
    EXPECT_EQ(zoom_percent(z), 400);
    EXPECT_EQ(map_size(z), (MapSize{9600, 4800}));
    // In and out again comes back to where it started.
    z = zoom_after(zoom_after(1.15, ZOOM_WHEEL_STEP), -ZOOM_WHEEL_STEP);
    EXPECT_EQ(z, 1.15);
    EXPECT_EQ(map_size(1.15), (MapSize{5520, 2760}));
}

TEST(WorldMap, AClickPicksTheNearestOpenCityWithinTheRadius) {
    const std::vector<WorldCity> cities = {at("a", 500, 250), at("b", 500, 250), at("far", 600, 250),
                                           at("locked", 700, 250, 3)};
    // Zoom 0.5: the picture is 2400 × 1200, "a" sits at (1200, 600); radius 20.
    ASSERT_EQ(marker_centre(cities[0], map_size(0.5)), (Point{1200, 600}));
    struct Case {
        double zoom;
        Point click;
        const char* picked;  // nullptr: nothing
    } cases[] = {
        {0.5, {1219, 600}, "a"},       // 19 px away; of two in one place the first
        {0.5, {1220, 600}, nullptr},   // 20 px away
        {0.5, {1200, 300}, nullptr},   // empty sea
        {0.5, {1680, 600}, nullptr},   // on a locked city
        {2.0, {4800 + 59, 2400}, "a"}, // the radius grows to 60 at zoom 2
        {2.0, {4800 + 60, 2400}, nullptr},
        {0.5, {1430, 600}, "far"},     // nearer to "far" (1440, 600)
    };
    for (const Case& c : cases) {
        const WorldCity* got = pick_city(cities, 2, c.zoom, c.click);
        if (!c.picked)
            EXPECT_EQ(got, nullptr) << c.click.x << "," << c.click.y << " at " << c.zoom;
        else
            EXPECT_TRUE(got && got->id == c.picked) << c.click.x << "," << c.click.y << " at " << c.zoom;
    }
    EXPECT_EQ(pick_radius(0.5), 20);
    EXPECT_EQ(pick_radius(2.0), 60);
    // Once the stage is reached the locked city is picked like any other.
    const WorldCity* open = pick_city(cities, 3, 0.5, {1680, 600});
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id, "locked");
}

TEST(WorldMap, MarkersRingsAndNamesFollowTheirState) {
    EXPECT_EQ(reputation_ring_width(24), 1);
    EXPECT_EQ(reputation_ring_width(50), 2);
    EXPECT_EQ(reputation_ring_width(100), 4);
    EXPECT_EQ(reputation_colour(60), (Rgb{61, 220, 100}));
    EXPECT_EQ(reputation_colour(59), (Rgb{255, 220, 60}));
    EXPECT_EQ(reputation_colour(29), (Rgb{250, 76, 41}));

    // A trip and a gig in one city: it is marked as a trip city.
    MarkerLook both = marker_look("local", {.trip = true, .gig = true}, 1.0);
    EXPECT_EQ(both.fill, TRIP_COLOUR);
    EXPECT_EQ(both.shield, (Rgb{10, 40, 40}));
    EXPECT_EQ(both.half, 7);
    // The current city wins over everything, is drawn big with a cross.
    MarkerLook here = marker_look("national", {.current = true, .trip = true}, 0.5);
    EXPECT_EQ(here.fill, CURRENT_COLOUR);
    EXPECT_TRUE(here.cross);
    EXPECT_EQ(here.half, 6);
    EXPECT_EQ(here.outline_width, 2);
    // Selected: its region colour with a white outline.
    MarkerLook sel = marker_look("national", {.selected = true}, 2.0);
    EXPECT_EQ(sel.fill, (Rgb{255, 220, 60}));
    EXPECT_EQ(sel.outline, (Rgb{255, 255, 255}));
    EXPECT_EQ(sel.half, 22);
    // Locked: the dark square only, whatever else holds.
    MarkerLook locked = marker_look("local", {.locked = true, .current = true}, 0.25);
    EXPECT_EQ(locked.fill, (Rgb{26, 26, 42}));
    EXPECT_EQ(locked.half, 3);
    EXPECT_FALSE(locked.cross);
    EXPECT_EQ(marker_look("elsewhere", {}, 1.0).fill, (Rgb{170, 170, 170}));

    // Numbers only for the selected city below zoom 2; names from 1.5.
    EXPECT_FALSE(shows_reputation_number(1.99, false));
    EXPECT_TRUE(shows_reputation_number(1.99, true));
    EXPECT_TRUE(shows_reputation_number(2.0, false));
    EXPECT_FALSE(shows_names(1.49));
    EXPECT_TRUE(shows_names(1.5));
    EXPECT_EQ(name_font_px(4.0), 20);
    EXPECT_EQ(reputation_font_px(0.25), 6);
    EXPECT_EQ(leader_width(4.0), 3);
    EXPECT_EQ(label_offset("amsterdam"), (Point{16, -94}));
    EXPECT_EQ(label_offset("kapstadt"), (Point{14, -32}));
}

TEST(WorldMap, DashedLegsDrawEveryOtherStep) {
    EXPECT_EQ(leg_pieces({0, 0}, {100, 0}, false).size(), 1u);
    const auto dashes = leg_pieces({0, 0}, {100, 0}, true);  // 6 steps of 16.67 px
    ASSERT_EQ(dashes.size(), 3u);
    EXPECT_DOUBLE_EQ(dashes[1].from.x, 200.0 / 6);
    EXPECT_DOUBLE_EQ(dashes[1].to.x, 300.0 / 6);
    EXPECT_EQ(leg_pieces({5, 5}, {5, 5}, true).size(), 1u);  // a leg of no length: one step
    // The map point under the pointer stays there when the zoom doubles.
    EXPECT_EQ(scroll_keeping_point(100, 50, 1.0, 2.0), 250);
}

TEST(WorldMap, EveryCityLiesOnTheShippedCoastline) {
    const Outline outline = read_outline(std::string(TONVELAR_PROJECT_DIR) + "/assets/world_map.json");
    ASSERT_GT(outline.rings.size(), 100u);
    for (const WorldCity& c : WORLD_CITIES()) {
        bool on_land = false;
        double coast = 1e9;
        for (const auto& ring : outline.rings) {
            on_land = on_land || inside(c.x, c.y, ring);
            coast = std::min(coast, coast_distance(c.x, c.y, ring));
        }
        // Ibiza is too small for the coarse outline; a harbour may lie just
        // off it, within the smallest marker (1.5 units at zoom 0.25).
        if (c.id == "ibiza") continue;
        EXPECT_TRUE(on_land || coast < 1.5) << c.id << " is " << coast << " units off the coast";
    }
    EXPECT_TRUE(read_outline("/nonexistent/world_map.json").rings.empty());
}

TEST(WorldMap, BerlinAtTheStartOfACareer) {
    // Zoom 0.5, stage 0, in Berlin.
    const MapSize size = map_size(0.5);
    struct Case {
        const char* id;
        Point centre;
        int half;
        Rgb fill;
    } cases[] = {
        {"berlin", {1288, 228}, 6, {255, 255, 255}},
        {"hamburg", {1264, 220}, 4, {61, 220, 100}},
        {"amsterdam", {1231, 228}, 3, {26, 26, 42}},
    };
    for (const Case& c : cases) {
        const WorldCity& city = *world_city(c.id);
        EXPECT_EQ(marker_centre(city, size), c.centre) << c.id;
        const MarkerLook look = marker_look(city.region, {.locked = city.stage_min > 0, .current = city.id == std::string("berlin")}, 0.5);
        EXPECT_EQ(look.half, c.half) << c.id;
        EXPECT_EQ(look.fill, c.fill) << c.id;
    }
    // Brüssel and Amsterdam lie nearer, but are locked: Köln, 15.5 px away.
    const WorldCity* picked = pick_city(WORLD_CITIES(), 0, 0.5, {1230, 236});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->id, "koeln");
}
