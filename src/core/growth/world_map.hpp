#pragma once
// The world map's rules without a window: the zoom steps and their text, the
// picture's size at a zoom, where a city's marker sits, which city a click
// picks, how each marker, ring, name shield and route is drawn (colours,
// sizes, dashes), and the coastline it is drawn on. The map page paints what
// these say; the click test and the painting share one geometry.
#include <string>
#include <vector>

#include "core/content/world_venues.hpp"

namespace tv::world_map {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
struct PointF {
    double x = 0, y = 0;
};
struct MapSize {
    int w = 0, h = 0;
    bool operator==(const MapSize&) const = default;
};

inline constexpr double ZOOM_START = 0.5;
inline constexpr double ZOOM_MIN = 0.25;
inline constexpr double ZOOM_MAX = 4.0;
inline constexpr double ZOOM_BUTTON_STEP = 0.25;
inline constexpr double ZOOM_WHEEL_STEP = 0.15;
// The picture at zoom 1, in pixels; the city frame is 1000 × 500 units.
inline constexpr int NOMINAL_W = 4800;
inline constexpr int NOMINAL_H = 2400;
inline constexpr double NAMES_FROM_ZOOM = 1.5;
inline constexpr double NUMBERS_FROM_ZOOM = 2.0;

// The zoom after a step: rounded to hundredths (repeated steps of 0.15 would
// otherwise drift off the values the text and the size are computed from),
// then held within ZOOM_MIN..ZOOM_MAX.
double zoom_after(double zoom, double delta);
// The zoom as the player reads it: zoom × 200 as a whole percent.
int zoom_percent(double zoom);
// The picture's size at a zoom, each side cut to whole pixels.
MapSize map_size(double zoom);
// A city's marker centre on a picture of that size.
Point marker_centre(const WorldCity& city, MapSize size);

// The pick radius at a zoom: max(20, 30 × zoom cut).
int pick_radius(double zoom);
// The open city (stage_min within the player's stage) nearest to the click
// and closer than the pick radius; of equal distances the first in the
// table. Null when there is none.
const WorldCity* pick_city(const std::vector<WorldCity>& cities, int stage, double zoom, Point click);

Rgb region_colour(const std::string& region);
// Reputation 60 up, 30 up, below.
Rgb reputation_colour(int reputation);
// The reputation ring's width: max(1, min(4, reputation / 25 cut)).
int reputation_ring_width(int reputation);

inline constexpr Rgb TRIP_COLOUR{0, 220, 200};
inline constexpr Rgb ROUTE_PREVIEW_COLOUR{255, 165, 0};
inline constexpr Rgb GIG_COLOUR{250, 76, 41};
inline constexpr Rgb CURRENT_COLOUR{255, 255, 255};
inline constexpr Rgb NAME_TEXT_COLOUR{255, 255, 255};
inline constexpr Rgb SEA_COLOUR{6, 6, 18};
// The land and its coast, quiet under the markers.
inline constexpr Rgb LAND_COLOUR{22, 26, 46};
inline constexpr Rgb COAST_COLOUR{44, 54, 90};
inline constexpr int TRIP_ROUTE_WIDTH = 3;
inline constexpr int PREVIEW_ROUTE_WIDTH = 2;
inline constexpr int ROUTE_DOT_RADIUS = 4;

// What a marker stands for; the first that holds decides its colours.
struct MarkerState {
    bool locked = false;    // stage_min above the player's stage
    bool current = false;   // the player is there
    bool trip = false;      // a planned trip goes there
    bool gig = false;       // an accepted gig is there
    bool selected = false;  // clicked last
};
struct MarkerLook {
    Rgb fill, outline;
    int half = 0;           // half the square's side
    int outline_width = 1;
    Rgb shield;             // the name shield's ground
    bool cross = false;     // the current city's black cross
};
MarkerLook marker_look(const std::string& region, const MarkerState& state, double zoom);

// Whether a name or a reputation number is drawn at a zoom.
bool shows_names(double zoom);
bool shows_reputation_number(double zoom, bool selected);
// Font sizes in pixels of the reputation numbers and the names, and the
// width of a name's leader line.
int reputation_font_px(double zoom);
int name_font_px(double zoom);
int leader_width(double zoom);
// Where a city's name shield is centred, from its marker centre.
Point label_offset(const std::string& city_id);

// The pieces of a route leg as drawn: one for a solid leg; for a dashed one
// the even of n = max(1, length / 15 cut) equal steps.
struct Piece {
    PointF from, to;
};
std::vector<Piece> leg_pieces(Point from, Point to, bool dashed);

// A scroll value that keeps the map point under the pointer in place when
// the zoom changes.
int scroll_keeping_point(int old_scroll, int pointer, double old_zoom, double new_zoom);

// The coastline: closed rings of points in tenths of a city-frame unit
// (x0, y0, x1, y1, ...), read once from the shipped world_map.json. Empty,
// with a console line, when the file is missing or not an outline.
struct Outline {
    std::vector<std::vector<int>> rings;
};
const Outline& world_outline();
Outline read_outline(const std::string& path);

}  // namespace tv::world_map
