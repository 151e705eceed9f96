/*
 * Builds, books, plays and aborts tours. build_tour copies a template's numbers into a Tour and
 * rolls its stops from the venues near the player's stage and the cities whose scope that stage
 * allows. book_tour stores the result as player.active_tour; the weekly turn then calls
 * play_tour_stop once per stop, which pays it, adds fans and reputation, and on the last stop
 * marks the tour completed and grants a bonus. Each action runs its check_ function first, so the
 * refusal reasons come from one place.
 */
#include "core/growth/tour.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/table_lookup.hpp"
#include "core/content/venues.hpp"

namespace tv {

namespace {

// Stage 3 loses lokal and stage 4 keeps only national and international; any other stage, negative
// ones included, gets lokal only.
std::vector<std::string> allowed_scopes(int stage) {
    switch (stage) {
        case 0: return {"lokal"};
        case 1: return {"lokal", "regional"};
        case 2: return {"lokal", "regional", "national"};
        case 3: return {"regional", "national", "international"};
        case 4: return {"national", "international"};
        default: return {"lokal"};
    }
}

}  // namespace

const std::vector<std::pair<std::string, int>>& TRAVEL_COSTS() {
    static const std::vector<std::pair<std::string, int>> costs = {
        {"lokal", 0}, {"regional", 150}, {"national", 400}, {"international", 1200}};
    return costs;
}

// Linear search of TRAVEL_COSTS; an unknown scope travels for free.
int tour_travel_cost(const std::string& scope) {
    for (const auto& [s, cost] : TRAVEL_COSTS())
        if (s == scope) return cost;
    return 0;
}

const std::vector<TourTemplate>& TOUR_TEMPLATES() {
    // Fields in order: id, name key, slots, duration weeks, min stage, cost multiplier, fan bonus.
    // The weekend tour has 3 stops over 2 weeks from stage 0.
    static const std::vector<TourTemplate> templates = {
        {"weekend", "tour_weekend", 3, 2, 0, 1.0, 1.1},
        {"regional", "tour_regional", 5, 4, 1, 1.2, 1.25},
        {"national", "tour_national", 8, 6, 2, 1.5, 1.4},
        {"eu_tour", "tour_eu", 12, 8, 3, 2.0, 1.6},
        {"world", "tour_world", 20, 16, 4, 3.0, 2.0},
    };
    return templates;
}

std::string TourTemplate::name() const { return t(name_key); }

std::string tour_name(const Tour& tour) {
    const TourTemplate* tmpl = find_by_id(TOUR_TEMPLATES(), tour.id);
    return tmpl ? tmpl->name() : tour.name;
}

const std::vector<TourCity>& TOUR_CITIES() {
    // Display name, scope, fee factor.
    static const std::vector<TourCity> cities = {
        {"Berlin", "lokal", 1.3},           {"Hamburg", "regional", 1.1},
        {"Frankfurt", "regional", 1.1},     {"Köln", "regional", 1.0},
        {"München", "regional", 1.15},      {"Leipzig", "regional", 1.05},
        {"Wien", "national", 1.2},          {"Zürich", "national", 1.4},
        {"Amsterdam", "national", 1.3},     {"London", "international", 1.5},
        {"Paris", "international", 1.4},    {"Detroit", "international", 1.6},
        {"New York", "international", 1.7}, {"Tokyo", "international", 1.8},
        {"Ibiza", "international", 2.0},
    };
    return cities;
}

Tour build_tour(const std::string& template_id, const Player& player, int start_week) {
    Tour tour;
    tour.player_name = player.name;
    tour.start_week = start_week;
    const auto& templates = TOUR_TEMPLATES();
    const TourTemplate* found = find_by_id(templates, template_id);
    // An unknown id falls back to the first template, the weekend tour.
    const TourTemplate& tmpl = found ? *found : templates.front();
    tour.id = tmpl.id;
    tour.name = tmpl.name();
    tour.slots = tmpl.slots;
    tour.fan_bonus = tmpl.fan_bonus;
    tour.cost_mult = tmpl.cost_mult;

    // Venues from one stage below the player's up to it: stage 3 draws from min_stage 2 and 3,
    // stage 0 only from 0.
    const int lowest = std::max(0, player.stage - 1);
    std::vector<Json> venues;
    for (const auto& v : VENUES()) {
        const double ms = rec::num(v, "min_stage", 0);
        if (ms <= player.stage && ms >= lowest) venues.push_back(v);
    }
    const auto scopes = allowed_scopes(player.stage);
    std::vector<TourCity> cities;
    for (const auto& c : TOUR_CITIES())
        if (std::find(scopes.begin(), scopes.end(), c.scope) != scopes.end()) cities.push_back(c);

    int week = start_week;
    // Every template in the table has fewer weeks than slots, so the integer division gives 0 and
    // stops lie one week apart.
    const int step = std::max(1, tmpl.duration_weeks / tmpl.slots);
    for (int i = 0; i < tmpl.slots; ++i) {
        // With no venue or no city for the stage, the tour gets no stops rather than drawing from
        // an empty list.
        if (venues.empty() || cities.empty()) break;
        // Venue and city are drawn independently for each stop, so either may repeat within a
        // tour.
        const Json& venue = rng().choice(venues);
        const TourCity& city = rng().choice(cities);
        const double factor = rng().uniform(0.8, 1.3);
        TourStop stop;
        stop.city = city.name;
        stop.scope = city.scope;
        stop.venue_id = venue.value("id", std::string());
        stop.week = week;
        // Example: base fee 200 in Berlin (1.3) on a national tour (1.5) with a roll of 1.0 gives
        // 390; the roll spans 0.8 to 1.3.
        stop.fee = trunc_toward_zero(rec::num(venue, "base_fee", 0) * city.fee_factor * tmpl.cost_mult * factor);
        stop.travel_cost = tour_travel_cost(city.scope);
        tour.stops.push_back(std::move(stop));
        week += step;
    }
    // A tour without stops still ends duration_weeks after its start.
    tour.end_week = tour.stops.empty() ? start_week + tmpl.duration_weeks : tour.stops.back().week;
    return tour;
}

int tour_span_weeks(const TourTemplate& tmpl) {
    // Guards slots of 0, which build_tour does not: the eu tour's step of 1 over 12 stops spans 11
    // weeks.
    const int step = std::max(1, tmpl.duration_weeks / std::max(1, tmpl.slots));
    return (std::max(1, tmpl.slots) - 1) * step;
}

Refusal check_book_tour(const Player& player, const std::string& template_id) {
    // A completed tour stays in active_tour with active false, so it does not block a new booking.
    if (player.active_tour && player.active_tour->active) return Outcome::refused("reise_end_tour", {}, "YELLOW");
    const TourTemplate* tmpl = find_by_id(TOUR_TEMPLATES(), template_id);
    if (!tmpl) return Outcome::refused("error_detail", {{"err", template_id}});
    if (player.stage < tmpl->min_stage) return Outcome::refused("tour_locked_stage", {{"stage", tmpl->min_stage}});
    return std::nullopt;
}

Outcome book_tour(Player& player, const std::string& template_id, int current_week) {
    if (auto no = check_book_tour(player, template_id)) return *no;
    Tour tour = build_tour(template_id, player, current_week);
    const std::size_t stops = tour.stops.size();
    // Copied before the tour is moved into the player.
    const std::string name = tour.name;
    player.active_tour = std::move(tour);
    return Outcome::ok("tour_booked_msg", {{"name", name}, {"stops", stops}});
}

Refusal check_abort_tour(const Player& player) {
    if (!player.active_tour || !player.active_tour->active) return Outcome::refused("tour_no_active", {}, "GRAY3");
    return std::nullopt;
}

Outcome abort_tour(Player& player) {
    if (auto no = check_abort_tour(player)) return *no;
    player.active_tour.reset();
    // The whole tour record is dropped, not kept as inactive.
    player.reputation = std::max(0.0, player.reputation - 10);
    return Outcome::ok("tour_cancelled", {}, "RED");
}

std::optional<TourStopResult> play_tour_stop(Tour& tour, int stop_idx, double crowd_score,
                                             Player& player) {
    if (stop_idx < 0 || stop_idx >= static_cast<int>(tour.stops.size())) return std::nullopt;
    TourStop& stop = tour.stops[static_cast<size_t>(stop_idx)];
    // A stop already played gives nothing, so no stop is paid twice.
    if (stop.played) return std::nullopt;

    stop.played = true;
    // Thresholds are strict: a score of exactly 0.7 is "ok" and exactly 0.4 is "bad".
    const std::string result = crowd_score > 0.7 ? "great" : crowd_score > 0.4 ? "ok" : "bad";
    stop.result = result;

    long long fee = stop.fee;
    // The agent's cut applies to the fee only. Example: 390 with a 0.2 cut gives 312; a national
    // stop's travel of 400 then lowers money by 88, while total_earned still grows by 312.
    if (player.has_agent) fee = trunc_toward_zero(static_cast<double>(fee) * (1 - player.agent_cut));
    player.money += static_cast<double>(fee - stop.travel_cost);
    player.total_earned += static_cast<double>(fee);
    tour.total_earned += static_cast<double>(fee);
    tour.total_costs += stop.travel_cost;

    // Example: score 0.9 with a fan bonus of 1.5 gives 67 fans, split 33 and 33; integer halving
    // drops the odd one.
    const long long fans = trunc_toward_zero(crowd_score * 50 * tour.fan_bonus);
    player.fans_festival = add_count(player.fans_festival, fans / 2);
    player.fans_social = add_count(player.fans_social, fans / 2);
    stop.fans_gain = fans;

    // An "ok" stop leaves reputation unchanged.
    if (result == "great") player.reputation = std::min(100.0, player.reputation + 1.5);
    if (result == "bad") player.reputation = std::max(0.0, player.reputation - 2);

    TourStopResult out;
    // The completing result carries only completed and bonus_fans; the last stop's fee, fans and
    // grade are applied to the player but stay at their defaults here.
    if (tour.stops_remaining() == 0) {
        tour.completed = true;
        tour.active = false;
        out.completed = true;
        // The world tour's fan bonus of 2.0 gives 1000 extra social fans.
        out.bonus_fans = trunc_toward_zero(tour.fan_bonus * 500);
        player.fans_social = add_count(player.fans_social, out.bonus_fans);
        player.reputation = std::min(100.0, player.reputation + 3);
        return out;
    }
    out.fee = fee;
    out.fans = fans;
    out.result = result;
    return out;
}

}  // namespace tv
