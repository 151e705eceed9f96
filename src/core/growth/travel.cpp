/*
 * Moves the player between cities and prices that. The direct-route table, stored both ways, feeds
 * a breadth-first route search; a planned journey is a TravelPlanEntry in player.travel_plan, and
 * where the player will be in a given week is derived by city_after_week from the planned entries,
 * not stored. Booking and cancelling both end in reroute_planned_journeys, so later journeys start
 * from where earlier ones leave the player. process_travel_week completes the due journeys, moves
 * current_city and charges the fares; second homes make a city's hotel free for a weekly rent.
 */
#include "core/growth/travel.hpp"

#include <algorithm>
#include <deque>
#include <limits>
#include <unordered_set>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/content/world_venues.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/record_fields.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

std::vector<DirectRoute> build_routes() {
    // Fields: from, to, hours, cost, transport. Each pair is listed once; the loop below adds the
    // way back.
    std::vector<DirectRoute> r = {
        {"berlin", "hamburg", 2, 35, "Zug"},
        {"berlin", "koeln", 4, 60, "Zug"},
        {"berlin", "muenchen", 6, 80, "Zug"},
        {"berlin", "frankfurt", 4, 55, "Zug"},
        {"hamburg", "koeln", 4, 50, "Zug"},
        {"hamburg", "frankfurt", 3, 50, "Zug"},
        {"muenchen", "frankfurt", 3, 45, "Zug"},
        {"koeln", "frankfurt", 1, 30, "Zug"},
        {"frankfurt", "amsterdam", 5, 80, "Zug/Flug"},
        {"frankfurt", "brussels", 3, 65, "Zug"},
        {"frankfurt", "zuerich", 3, 60, "Zug"},
        {"frankfurt", "wien", 7, 90, "Zug"},
        {"frankfurt", "prag", 5, 70, "Zug"},
        {"berlin", "prag", 5, 60, "Zug"},
        {"berlin", "wien", 9, 100, "Zug"},
        {"berlin", "warschau", 6, 70, "Zug"},
        {"amsterdam", "brussels", 2, 40, "Zug"},
        {"amsterdam", "london", 3, 120, "Flug/Eurostar"},
        {"frankfurt", "london", 2, 120, "Flug"},
        {"frankfurt", "paris", 1, 90, "Flug"},
        {"frankfurt", "barcelona", 2, 130, "Flug"},
        {"frankfurt", "stockholm", 2, 110, "Flug"},
        {"frankfurt", "budapest", 2, 95, "Flug"},
        {"frankfurt", "ibiza", 2, 150, "Flug"},
        {"frankfurt", "tbilisi", 4, 180, "Flug"},
        {"london", "paris", 1, 90, "Eurostar"},
        {"london", "barcelona", 2, 130, "Flug"},
        {"london", "ibiza", 2, 160, "Flug"},
        {"paris", "barcelona", 6, 90, "Zug/Flug"},
        {"amsterdam", "stockholm", 2, 100, "Flug"},
        {"amsterdam", "prag", 2, 80, "Flug"},
        {"amsterdam", "warschau", 2, 90, "Flug"},
        {"frankfurt", "new_york", 9, 650, "Flug"},
        {"london", "new_york", 8, 600, "Flug"},
        {"amsterdam", "new_york", 8, 620, "Flug"},
        {"new_york", "chicago", 2, 150, "Flug"},
        {"new_york", "detroit", 1, 120, "Flug"},
        {"new_york", "miami", 3, 180, "Flug"},
        {"new_york", "sao_paulo", 10, 800, "Flug"},
        {"frankfurt", "tokyo", 12, 900, "Flug"},
        {"london", "tokyo", 12, 880, "Flug"},
        {"frankfurt", "seoul", 11, 880, "Flug"},
        {"frankfurt", "singapore", 12, 750, "Flug"},
        {"singapore", "melbourne", 8, 600, "Flug"},
        {"singapore", "tokyo", 7, 500, "Flug"},
        {"singapore", "seoul", 6, 450, "Flug"},
        {"frankfurt", "melbourne", 21, 1400, "Flug"},
        {"dubai", "melbourne", 13, 900, "Flug"},
        {"dubai", "tokyo", 9, 700, "Flug"},
        {"dubai", "singapore", 7, 500, "Flug"},
        {"frankfurt", "dubai", 6, 400, "Flug"},
        {"london", "dubai", 7, 420, "Flug"},
    };
    // The count is taken before appending, so only the listed routes are reversed; each is copied
    // into `back` before push_back can reallocate.
    const size_t pairs = r.size();
    for (size_t i = 0; i < pairs; ++i) {
        DirectRoute back = r[i];
        std::swap(back.from, back.to);
        r.push_back(std::move(back));
    }
    return r;
}

std::string upper(const std::string& s) { return utf8::to_upper(s); }

TravelLeg leg_of(const DirectRoute& r) { return {r.from, r.to, r.hours, r.cost, r.transport}; }

}  // namespace

const std::vector<DirectRoute>& DIRECT_ROUTES() {
    // Built on first use and kept for the program's run.
    static const std::vector<DirectRoute> routes = build_routes();
    return routes;
}

const std::vector<std::pair<std::string, int>>& HOTEL_COSTS() {
    static const std::vector<std::pair<std::string, int>> costs = {
        {"berlin", 0},      {"hamburg", 120},   {"koeln", 100},     {"frankfurt", 130},
        {"muenchen", 140},  {"amsterdam", 160}, {"wien", 130},      {"prag", 90},
        {"warschau", 80},   {"budapest", 85},   {"bukarest", 75},   {"kiew", 70},
        {"london", 290},    {"paris", 260},     {"barcelona", 180}, {"ibiza", 220},
        {"stockholm", 170}, {"madrid", 160},    {"lissabon", 140},  {"new_york", 460},
        {"chicago", 380},   {"miami", 340},     {"detroit", 250},   {"los_angeles", 420},
        {"tokyo", 310},     {"melbourne", 280}, {"sydney", 295},    {"dubai", 350},
        {"singapore", 320}, {"bangkok", 150},
    };
    return costs;
}

// A city not in the table costs DEFAULT_HOTEL_COST.
int hotel_cost_of(const std::string& city_id) {
    for (const auto& [city, cost] : HOTEL_COSTS())
        if (city == city_id) return cost;
    return DEFAULT_HOTEL_COST;
}

void init_travel(Player& player) {
    // Only fills empty fields; a saved city is kept.
    if (player.current_city.empty()) player.current_city = "berlin";
    if (player.home_city.empty()) player.home_city = "berlin";
}

std::optional<Route> find_route(const std::string& origin, const std::string& destination,
                                int max_stops) {
    // Same city: an empty route, not nothing, so totals are 0 and the description reads as already
    // there.
    if (origin == destination) return Route{};
    const auto& table = DIRECT_ROUTES();
    // The first direct route in table order wins, even where a route with more legs would be
    // quicker or cheaper.
    for (const auto& r : table)
        if (r.from == origin && r.to == destination) return Route{leg_of(r)};

    // Breadth-first by number of legs: the first route found has the fewest legs, not the fewest
    // hours or euros. A city is marked visited when queued, so each is reached by one route only.
    std::deque<std::pair<std::string, Route>> queue;
    queue.emplace_back(origin, Route{});
    std::unordered_set<std::string> visited{origin};
    while (!queue.empty()) {
        auto [city, legs] = std::move(queue.front());
        queue.pop_front();
        for (const auto& r : table) {
            if (r.from != city || visited.count(r.to)) continue;
            Route extended = legs;
            extended.push_back(leg_of(r));
            if (r.to == destination) return extended;
            // Only routes of up to max_stops legs are extended, but one more leg may still reach
            // the destination: max_stops 2 allows three legs, that is two cities in between.
            if (static_cast<int>(extended.size()) <= max_stops) {
                visited.insert(r.to);
                queue.emplace_back(r.to, std::move(extended));
            }
        }
    }
    return std::nullopt;
}

// No route counts as 0 hours and 0 euros.
std::pair<int, int> route_totals(const std::optional<Route>& route) {
    int hours = 0;
    int cost = 0;
    if (route)
        for (const auto& l : *route) {
            hours += l.hours;
            cost += l.cost;
        }
    return {hours, cost};
}

std::string route_description(const std::optional<Route>& route) {
    if (!route || route->empty()) return "Bereits vor Ort";
    // City ids uppercased and joined by arrows, e.g. "BERLIN → FRANKFURT → PARIS".
    std::string out = upper(route->front().from);
    for (const auto& l : *route) out += " → " + upper(l.to);
    return out;
}

TravelPlanEntry& plan_travel(Player& player, const std::string& destination, int arrive_week,
                             const std::optional<Route>& route, Json gig_offer_id) {
    TravelPlanEntry e;
    e.destination = destination;
    e.arrive_week = arrive_week;
    // Leaves the week before arrival; book_journey lifts this to the current week.
    e.depart_week = arrive_week - 1;
    if (route) e.route = *route;
    const auto [hours, cost] = route_totals(route);
    e.total_hours = hours;
    e.total_cost = cost;
    e.gig_offer_id = std::move(gig_offer_id);
    e.status = "planned";
    player.travel_plan.push_back(std::move(e));
    // The reference points into travel_plan and holds only until the list next grows.
    return player.travel_plan.back();
}

namespace {

// An accepted gig in `city` that a journey arriving at `arrive_week` would
// reach too late, though an earlier arrival still could.
const BookingOffer* gig_missed_by(const Player& player, const std::string& city, int arrive_week,
                                  int current_week) {
    for (const BookingOffer& o : player.booking_offers) {
        if (!o.accepted || !o.needs_travel || o.city_id != city) continue;
        const int gig_week = o.week.value_or(current_week);
        // Arriving before the gig's week is in time, and a gig this week or earlier cannot be
        // reached by any arrival. Example: current week 8, gig week 10, arrival 10: checked, and
        // refused unless the player is there after week 9.
        if (gig_week > arrive_week || !gig_arrival_week(current_week, gig_week)) continue;
        if (!in_city_for_gig(player, city, gig_week)) return &o;
    }
    return nullptr;
}

}  // namespace

Refusal check_book_journey(const Player& player, const std::string& destination, int arrive_week,
                           int current_week, JourneyPage page) {
    // The world map page and the travel page use different refusal keys for the same reasons.
    const bool map = page == JourneyPage::world_map;
    const WorldCity* city = world_city(destination);
    if (!city) return Outcome::refused(map ? "reise_no_route_alt" : "reise_no_goal");
    if (city->stage_min > player.stage) return Outcome::refused("map_locked_stage", {{"stage", city->stage_min}});
    // The end of this week is the earliest arrival: it still comes before
    // next week's gigs.
    if (arrive_week < current_week || arrive_week > current_week + JOURNEY_WEEKS_AHEAD)
        return Outcome::refused("journey_week_out_of_range",
                                {{"first", current_week}, {"last", current_week + JOURNEY_WEEKS_AHEAD}});
    // The quote starts from where the player will be at the end of the week before arrival,
    // planned journeys included.
    const JourneyQuote quote = quote_journey(player, destination, arrive_week);
    // Where the player is by then: here, or brought there by a journey planned before.
    if (quote.from == destination)
        return destination == player.current_city
                   ? Outcome::refused("map_current_city", {}, "YELLOW")
                   : Outcome::refused("journey_there_by_then", {{"city", city->name}, {"week", arrive_week}}, "YELLOW");
    // No route within JOURNEY_MAX_STOPS.
    if (!quote.route) return Outcome::refused(map ? "reise_no_route_alt" : "reise_no_goal");
    if (const BookingOffer* gig = gig_missed_by(player, destination, arrive_week, current_week)) {
        const int gig_week = gig->week.value_or(current_week);
        return Outcome::refused("journey_too_late_for_gig", {{"venue", gig->venue_name},
                                                             {"city", city->name},
                                                             {"week", gig_week},
                                                             {"latest", *gig_arrival_week(current_week, gig_week)}});
    }
    // A journey home is never refused for money; elsewhere the fare after the skill multiplier
    // must be in hand.
    if (destination != home_of(player) && player.money < static_cast<double>(quote.fare))
        return Outcome::refused(map ? "map_not_enough_travel" : "travel_no_money", {{"cost", fmt_money(quote.fare)}});
    return std::nullopt;
}

Outcome book_journey(Player& player, const std::string& destination, int arrive_week, int current_week,
                     JourneyPage page) {
    if (auto no = check_book_journey(player, destination, arrive_week, current_week, page)) return *no;
    // Quoted again with the same inputs as in the check, so the route matches what was approved.
    TravelPlanEntry& e = plan_travel(player, destination, arrive_week, quote_journey(player, destination, arrive_week).route);
    // A journey arriving at the end of this week sets off this week.
    e.depart_week = std::max(e.depart_week, current_week);
    // Journeys planned later now start from where this one leaves the player.
    reroute_planned_journeys(player);
    return Outcome::ok(page == JourneyPage::world_map ? "map_travel_planned" : "reise_booked_msg",
                       {{"city", world_city(destination)->name}, {"week", arrive_week}});
}

Refusal check_cancel_journey(const Player& player, std::size_t plan_index) {
    // Out of range, completed or cancelled entries are all gone for the player.
    if (plan_index >= player.travel_plan.size() || player.travel_plan[plan_index].status != "planned")
        return Outcome::refused("reise_trip_gone");
    return std::nullopt;
}

Outcome cancel_journey(Player& player, std::size_t plan_index) {
    if (auto no = check_cancel_journey(player, plan_index)) return *no;
    // Marked rather than removed, so the other entries keep their indexes.
    player.travel_plan[plan_index].status = "cancelled";
    reroute_planned_journeys(player);
    return Outcome::ok("reise_cancelled", {}, "YELLOW");
}

std::vector<JourneyChoice> journey_choices(const Player& player, const std::string& from_city) {
    // An empty from_city means the player's current city.
    const std::string& from = from_city.empty() ? player.current_city : from_city;
    std::vector<JourneyChoice> out;
    for (const WorldCity& c : WORLD_CITIES()) {
        if (c.id == from || c.stage_min > player.stage) continue;
        auto route = find_route(from, c.id, JOURNEY_MAX_STOPS);
        if (!route) continue;
        const auto [hours, cost] = route_totals(route);
        out.push_back({&c, std::move(*route), hours, static_cast<int>(journey_fare(player, cost))});
    }
    // Fastest first; stable, so ties keep WORLD_CITIES order.
    std::stable_sort(out.begin(), out.end(),
                     [](const JourneyChoice& a, const JourneyChoice& b) { return a.hours < b.hours; });
    return out;
}

long long journey_fare(const Player& player, int total_cost) {
    // Skills can at most halve a fare: a cost of 120 at a multiplier of 0.8 gives 96, at 0.3 it
    // gives 60.
    const double mult = std::max(0.5, get_skill_bonuses(player).travel_cost_mult);
    return trunc_toward_zero(total_cost * mult);
}

std::string home_of(const Player& player) {
    return player.home_city.empty() ? std::string("berlin") : player.home_city;
}

std::string city_after_week(const Player& player, int week) {
    // Completed journeys are already in current_city; only planned ones with arrive_week up to
    // `week` count. Example: in hamburg, paris planned for week 5 and london for week 7; week 6
    // gives paris.
    std::string city = player.current_city.empty() ? std::string("berlin") : player.current_city;
    int latest = std::numeric_limits<int>::min();
    for (const TravelPlanEntry& e : player.travel_plan) {
        if (e.status != "planned" || e.arrive_week > week) continue;
        // The list order settles arrivals of the same week: the last one wins.
        if (e.arrive_week >= latest) {
            latest = e.arrive_week;
            city = e.destination;
        }
    }
    return city;
}

bool in_city_for_gig(const Player& player, const std::string& city, int gig_week) {
    // Arrivals land at a week's end, so being there for a gig means being there after the week
    // before.
    return city_after_week(player, gig_week - 1) == city;
}

bool gig_reached(const Player& player, const BookingOffer& offer) {
    // A gig without travel counts as reached; one without a week is checked as week 0.
    return !offer.needs_travel || in_city_for_gig(player, offer.city_id, offer.week.value_or(0));
}

// Example: current week 8, gig week 9 gives 8 (the end of this week); gig week 8 or earlier gives
// nothing.
std::optional<int> gig_arrival_week(int current_week, int gig_week) {
    if (gig_week <= current_week) return std::nullopt;
    return std::max(current_week, gig_week - 1);
}

JourneyQuote quote_journey(const Player& player, const std::string& destination, int arrive_week) {
    JourneyQuote q;
    q.from = city_after_week(player, arrive_week - 1);
    q.route = find_route(q.from, destination, JOURNEY_MAX_STOPS);
    const auto [hours, cost] = route_totals(q.route);
    q.hours = hours;
    q.fare = journey_fare(player, cost);
    return q;
}

// Each planned entry is rerouted from where the others leave the player by then; a route that
// already starts there is kept.
void reroute_planned_journeys(Player& player) {
    for (TravelPlanEntry& e : player.travel_plan) {
        if (e.status != "planned") continue;
        const std::string from = city_after_week(player, e.arrive_week - 1);
        if (!e.route.empty() && e.route.front().from == from) continue;
        // Already there by then: the arrival costs nothing, whatever the route.
        if (from == e.destination) continue;
        auto route = find_route(from, e.destination, JOURNEY_MAX_STOPS);
        // No route from the new origin keeps the old route and totals.
        if (!route) continue;
        const auto [hours, cost] = route_totals(route);
        e.route = std::move(*route);
        e.total_hours = hours;
        e.total_cost = cost;
    }
}

// net starts as the full fee, which is what a gig with no journey needed earns.
GigTrip gig_trip(const Player& player, const BookingOffer& offer, int current_week) {
    GigTrip trip;
    trip.net = offer.fee;
    if (gig_reached(player, offer)) return trip;
    trip.needed = true;
    const int gig_week = offer.week.value_or(current_week);
    trip.arrive_week = gig_arrival_week(current_week, gig_week);
    // Without a possible arrival week, the quote is taken for the week before the gig only to fill
    // `from`.
    const JourneyQuote q = quote_journey(player, offer.city_id, trip.arrive_week.value_or(gig_week - 1));
    trip.from = q.from;
    trip.reachable = trip.arrive_week.has_value() && q.route.has_value();
    // With no route, fare and hotel stay 0 and net stays the fee, with reachable false.
    if (!q.route) return trip;
    trip.fare = q.fare;
    trip.hotel = get_hotel_cost(player, offer.city_id);
    // One week's hotel at the gig city. Example: fee 800, fare 96, hotel 260 in paris gives 444.
    trip.net = offer.fee - trip.fare - trip.hotel;
    return trip;
}

const TravelPlanEntry* late_journey_for(const Player& player, const BookingOffer& offer) {
    const int gig_week = offer.week.value_or(0);
    for (const TravelPlanEntry& e : player.travel_plan)
        if (e.status == "planned" && e.destination == offer.city_id && e.arrive_week >= gig_week) return &e;
    return nullptr;
}

std::vector<TravelWarning> get_travel_warning(const Player& player, int current_week) {
    std::vector<TravelWarning> out;
    for (const auto& offer : player.booking_offers) {
        if (!offer.accepted || gig_reached(player, offer)) continue;
        TravelWarning w;
        w.offer = offer;
        w.city_id = offer.city_id;
        w.gig_week = offer.week.value_or(0);
        w.weeks_left = w.gig_week - current_week;
        // Also true for a gig whose week has passed, as weeks_left is then negative.
        w.urgent = w.weeks_left <= 1;
        out.push_back(std::move(w));
    }
    return out;
}

long long journey_fare(const Player& player, const TravelPlanEntry& journey) {
    // Priced from the stored total at the time of the call, so the skill multiplier current then
    // applies.
    return journey_fare(player, journey.total_cost);
}

std::vector<WeekEvent> process_travel_week(Player& player, int current_week) {
    std::vector<WeekEvent> events;
    // Indexes rather than iterators: the list is not changed in size here,
    // but entries are updated as they complete.
    const size_t n = player.travel_plan.size();
    for (size_t i = 0; i < n; ++i) {
        TravelPlanEntry& e = player.travel_plan[i];
        // Overdue journeys, with arrive_week before this week, complete too.
        if (e.status != "planned" || e.arrive_week > current_week) continue;
        // Completed before the check below, so a skipped journey is also no longer planned.
        e.status = "completed";
        // A second journey to where an earlier one already brought the
        // player is not made, nor paid for.
        if (e.destination == player.current_city) continue;
        player.current_city = e.destination;
        auto& hist = player.city_history;
        // Each city once, in the order first visited.
        if (std::find(hist.begin(), hist.end(), e.destination) == hist.end())
            hist.push_back(e.destination);
        const std::string city = upper(e.destination);
        events.emplace_back(t("ev_arrived", {{"city", city}}), "good");
        // Charged whatever the money: the journey has been made, and the
        // way home must never be barred by a hotel bill running up.
        const long long fare = journey_fare(player, e);
        // A free route charges nothing and adds no cost event.
        if (fare > 0) {
            player.money -= static_cast<double>(fare);
            WeekEvent cost_ev(t("ev_arrived_city", {{"city", city}}), "travel");
            cost_ev.extra["cost"] = fare;
            cost_ev.extra["city"] = city;  // for the turn's booking
            cost_ev.extra["is_travel_cost"] = true;
            events.push_back(std::move(cost_ev));
        }
    }
    return events;
}

int get_hotel_cost(const Player& player, const std::string& city_id) {
    // Compared with home_city as stored; an empty one does not default to berlin here.
    if (city_id == player.home_city) return 0;
    for (const auto& h : player.second_homes)
        if (h.city_id == city_id) return 0;
    return hotel_cost_of(city_id);
}

int calc_weekly_hotel_cost(const Player& player) {
    return get_hotel_cost(player, player.current_city);
}

SecondHomePrice get_second_home_price(const std::string& city_id) {
    const int h = hotel_cost_of(city_id);
    SecondHomePrice p;
    // Example: a hotel of 130 gives rent 455, deposit 1040 and a price of 1495; a free hotel city
    // gives 0 for all three.
    p.weekly_rent = static_cast<int>(trunc_toward_zero(3.5 * h));
    p.deposit = 8 * h;
    p.buy_price = p.deposit + p.weekly_rent;
    return p;
}

Refusal check_rent_second_home(const Player& player, const std::string& city_id) {
    const SecondHomePrice price = get_second_home_price(city_id);
    // Money is checked first, so a second flat in the same city is refused for money when funds
    // are short.
    if (player.money < price.buy_price) return Outcome::refused("residence_no_money", {{"cost", price.buy_price}});
    for (const auto& h : player.second_homes)
        if (h.city_id == city_id) return Outcome::refused("residence_already_exists");
    return std::nullopt;
}

Outcome rent_second_home(Player& player, const std::string& city_id, int current_week) {
    if (auto no = check_rent_second_home(player, city_id)) return *no;
    const SecondHomePrice price = get_second_home_price(city_id);
    // Pays the deposit plus the first week's rent.
    book_money(player, -price.buy_price, "Wohnsitz", tx_text("tx_home_rented", {{"city", upper(city_id)}}));
    player.second_homes.push_back({city_id, price.weekly_rent, price.deposit, current_week});
    return Outcome::ok("residence_rented", {{"city", upper(city_id)}, {"rent", price.weekly_rent}});
}

Refusal check_terminate_second_home(const Player& player, const std::string& city_id) {
    // The list always exists on the record (it starts empty), so having no
    // flat at all is refused like having none in this city.
    for (const auto& h : player.second_homes)
        if (h.city_id == city_id) return std::nullopt;
    return Outcome::refused("residence_none");
}

// Half the deposit at today's price, not the deposit stored on the flat: 520 for a hotel of 130.
int second_home_refund(const std::string& city_id) { return get_second_home_price(city_id).deposit / 2; }

Outcome terminate_second_home(Player& player, const std::string& city_id) {
    if (auto no = check_terminate_second_home(player, city_id)) return *no;
    auto& homes = player.second_homes;
    homes.erase(std::remove_if(homes.begin(), homes.end(),
                               [&](const SecondHome& h) { return h.city_id == city_id; }),
                homes.end());
    const int refund = second_home_refund(city_id);
    book_money(player, refund, "Wohnsitz", tx_text("tx_home_given_up", {{"city", upper(city_id)}}));
    return Outcome::ok("residence_terminated", {{"refund", refund}});
}

std::vector<WeekEvent> process_second_home_costs(Player& player) {
    std::vector<WeekEvent> events;
    for (const auto& h : player.second_homes) {
        // Flats with no rent add no event.
        if (h.weekly_rent <= 0) continue;
        // Deducted whatever the money, so money may go below 0.
        player.money -= h.weekly_rent;
        WeekEvent ev(t("ev_rent_city", {{"city", upper(h.city_id)}, {"amount", h.weekly_rent}}),
                     "neutral");
        ev.extra["amount"] = h.weekly_rent;  // the turn books each and the sum
        ev.extra["city"] = upper(h.city_id);
        events.push_back(std::move(ev));
    }
    return events;
}

}  // namespace tv
