/*
 * Computes the world map's geometry and looks from the zoom alone, so the click test and the
 * painting agree: map_size scales the nominal picture, marker_centre places a city on it, and
 * pick_city reuses both to find the clicked city. The other functions derive colours, sizes, label
 * offsets and dashes for the painter. The coastline is parsed from a JSON file once and cached.
 */
#include "core/growth/world_map.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"

namespace tv::world_map {

namespace {

// Truncates toward zero, so every pixel size is cut, not rounded: 4800 × 0.65 gives 3120.
int cut(double x) { return static_cast<int>(trunc_toward_zero(x)); }

constexpr Rgb LOCKED_FILL{26, 26, 42};
constexpr Rgb LOCKED_OUTLINE{50, 50, 70};

}  // namespace

double zoom_after(double zoom, double delta) {
    // Rounding to two places before clamping: 0.5 + 0.15 gives 0.65; 3.95 + 0.15 gives 4.1, held
    // at 4.0.
    return clamp(round_half_even(zoom + delta, 2), ZOOM_MIN, ZOOM_MAX);
}

int zoom_percent(double zoom) { return static_cast<int>(round_half_even_int(zoom * 200.0)); }

MapSize map_size(double zoom) { return {cut(NOMINAL_W * zoom), cut(NOMINAL_H * zoom)}; }

Point marker_centre(const WorldCity& city, MapSize size) {
    // Scales the 1000 × 500 city frame to the picture: x = 500 on a 2400-wide map (zoom 0.5) gives
    // 1200.
    return {cut(double(city.x) * size.w / 1000.0), cut(double(city.y) * size.h / 500.0)};
}

// At zoom 0.5, 30 × 0.5 = 15 is raised to the floor of 20.
int pick_radius(double zoom) { return std::max(20, cut(30.0 * zoom)); }

const WorldCity* pick_city(const std::vector<WorldCity>& cities, int stage, double zoom, Point click) {
    const MapSize size = map_size(zoom);
    // Starting at the radius with a strict comparison excludes a click exactly on the radius, and
    // an equal distance never replaces an earlier city.
    double best = pick_radius(zoom);
    const WorldCity* picked = nullptr;
    for (const WorldCity& c : cities) {
        if (c.stage_min > stage) continue;
        const Point m = marker_centre(c, size);
        const double d = std::hypot(double(click.x - m.x), double(click.y - m.y));
        if (d < best) {
            best = d;
            picked = &c;
        }
    }
    return picked;
}

Rgb region_colour(const std::string& region) {
    if (region == "local") return {61, 220, 100};
    if (region == "regional") return {0, 220, 200};
    if (region == "national") return {255, 220, 60};
    if (region == "international") return {250, 76, 41};
    return {170, 170, 170};
}

Rgb reputation_colour(int reputation) {
    if (reputation >= 60) return {61, 220, 100};
    if (reputation >= 30) return {255, 220, 60};
    return {250, 76, 41};
}

int reputation_ring_width(int reputation) { return std::max(1, std::min(4, reputation / 25)); }

MarkerLook marker_look(const std::string& region, const MarkerState& state, double zoom) {
    MarkerLook look;
    // A locked marker ignores every other flag and gets the small fixed size.
    if (state.locked) {
        look.fill = LOCKED_FILL;
        look.outline = LOCKED_OUTLINE;
        look.half = std::max(3, cut(5.0 * zoom));
        look.outline_width = 1;
        return look;
    }
    const Rgb own = region_colour(region);
    // Checked in priority order, so a current city with a trip and a gig still draws as current.
    if (state.current) {
        look.fill = look.outline = CURRENT_COLOUR;
        look.shield = {10, 40, 10};
        look.cross = true;
    } else if (state.trip) {
        look.fill = look.outline = TRIP_COLOUR;
        look.shield = {10, 40, 40};
    } else if (state.gig) {
        look.fill = look.outline = GIG_COLOUR;
        look.shield = {50, 10, 10};
    } else if (state.selected) {
        look.fill = own;
        look.outline = {255, 255, 255};
        look.shield = {20, 20, 50};
    } else {
        look.fill = look.outline = own;
        look.shield = {20, 20, 50};
    }
    const bool big = state.selected || state.current;
    // At zoom 0.5 a big marker is max(6, 5) = 6 and a normal one max(4, 3) = 4.
    look.half = big ? std::max(6, cut(11.0 * zoom)) : std::max(4, cut(7.0 * zoom));
    look.outline_width = big ? 2 : 1;
    return look;
}

bool shows_names(double zoom) { return zoom >= NAMES_FROM_ZOOM; }
bool shows_reputation_number(double zoom, bool selected) { return selected || zoom >= NUMBERS_FROM_ZOOM; }

int reputation_font_px(double zoom) { return std::max(6, cut(10.0 * zoom)); }
// Names stop growing past zoom 2, so they top out at 20 px.
int name_font_px(double zoom) { return std::max(8, cut(10.0 * std::min(zoom, 2.0))); }
int leader_width(double zoom) { return std::max(1, cut(1.5 * std::min(zoom, 2.0))); }

Point label_offset(const std::string& city_id) {
    static const std::map<std::string, Point> offsets = {
        {"stockholm", {14, -55}}, {"hamburg", {-135, -55}}, {"berlin", {14, -42}},
        {"london", {-135, -32}},  {"amsterdam", {16, -94}}, {"brussels", {-135, -18}},
        {"koeln", {-135, -42}},   {"frankfurt", {-135, -75}}, {"paris", {-135, -18}},
        {"prag", {100, -22}},     {"wien", {14, -55}},      {"muenchen", {14, -70}},
        {"zuerich", {14, -32}},   {"warschau", {55, -18}},  {"budapest", {55, -55}},
        {"barcelona", {-135, -18}}, {"ibiza", {-110, -18}}, {"tbilisi", {14, -18}},
        {"new_york", {14, -32}},  {"chicago", {-120, -52}}, {"detroit", {14, -32}},
        {"miami", {14, -32}},     {"sao_paulo", {14, -32}}, {"tokyo", {14, -32}},
        {"seoul", {-120, -32}},   {"melbourne", {14, -32}},
    };
    const auto it = offsets.find(city_id);
    // Cities without an entry use the same offset as most listed ones.
    return it == offsets.end() ? Point{14, -32} : it->second;
}

std::vector<Piece> leg_pieces(Point from, Point to, bool dashed) {
    const PointF a{double(from.x), double(from.y)};
    const PointF b{double(to.x), double(to.y)};
    if (!dashed) return {{a, b}};
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // A 45-pixel leg gives n = 3 and pieces 0–1 and 2–3; with an even n the last step is a gap.
    // Legs under 30 pixels give n = 1, one solid piece.
    const int n = std::max(1, cut(length / 15.0));
    auto at = [&](int i) { return PointF{a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n}; };
    std::vector<Piece> pieces;
    for (int i = 0; i < n; i += 2) pieces.push_back({at(i), at(i + 1)});
    return pieces;
}

int scroll_keeping_point(int old_scroll, int pointer, double old_zoom, double new_zoom) {
    // A zoom of zero or below would divide by zero; the scroll is left as it was.
    if (old_zoom <= 0) return old_scroll;
    // Scroll 100, pointer 50, zoom 0.5 to 1.0: (150) × 2 − 50 = 250, so the map point at 150 stays
    // under the pointer.
    return cut((double(old_scroll) + pointer) * new_zoom / old_zoom - pointer);
}

Outline read_outline(const std::string& path) {
    Outline out;
    const Json doc = read_json_file(path, Json());
    const Json* rings = doc.is_object() && doc.contains("rings") ? &doc["rings"] : nullptr;
    if (!rings || !rings->is_array()) {
        std::fprintf(stderr, "[Weltkarte] no outline in %s\n", path.c_str());
        return out;
    }
    for (const Json& ring : *rings) {
        // A ring needs at least three points and an even count of coordinates; others are skipped
        // silently.
        if (!ring.is_array() || ring.size() < 6 || ring.size() % 2) continue;
        std::vector<int> points;
        points.reserve(ring.size());
        bool ok = true;
        for (const Json& v : ring) {
            // One non-integer or out-of-limit value drops that whole ring while the others are
            // kept.
            const auto point = v.is_number_integer() ? rec::whole_within(v, rec::kIntFieldLimit) : std::nullopt;
            if (!point) {
                ok = false;
                break;
            }
            points.push_back(static_cast<int>(*point));
        }
        if (ok) out.rings.push_back(std::move(points));
    }
    return out;
}

const Outline& world_outline() {
    // Read on the first call only; a missing file leaves the outline empty for the rest of the
    // run.
    static const Outline outline = read_outline(asset_path("world_map.json").string());
    return outline;
}

}  // namespace tv::world_map
