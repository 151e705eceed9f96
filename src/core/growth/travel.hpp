#pragma once
// Travel between cities: the table of direct connections and the route
// search over it, planned journeys that complete at the end of their arrival
// week, warnings for gigs no journey reaches in time, the weekly hotel bill
// away from home, and second homes that replace the hotel in their city.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/content/world_venues.hpp"
#include "core/player/booking_offer.hpp"
#include "core/player/second_home.hpp"
#include "core/player/travel_plan.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct DirectRoute {
    std::string from;
    std::string to;
    int hours = 0;
    int cost = 0;
    std::string transport;
};

// The 52 defined pairs followed by their reverses (104 entries). The order
// decides between equally short routes.
const std::vector<DirectRoute>& DIRECT_ROUTES();

// City id -> weekly hotel cost; unlisted cities cost DEFAULT_HOTEL_COST.
const std::vector<std::pair<std::string, int>>& HOTEL_COSTS();
inline constexpr int DEFAULT_HOTEL_COST = 150;
int hotel_cost_of(const std::string& city_id);

struct TravelWarning {
    BookingOffer offer;
    std::string city_id;
    int gig_week = 0;
    int weeks_left = 0;
    bool urgent = false;
};

// Fills the travel fields a record may lack (city history, travelling flag).
void init_travel(Player& player);

// Breadth-first over the table: the fewest legs win, at most max_stops + 1;
// among equals the first met in table order. Empty when already there,
// nothing when unreachable.
std::optional<Route> find_route(const std::string& origin, const std::string& destination,
                                int max_stops = 2);
// (hours, cost); (0, 0) for an empty or missing route.
std::pair<int, int> route_totals(const std::optional<Route>& route);
std::string route_description(const std::optional<Route>& route);

TravelPlanEntry& plan_travel(Player& player, const std::string& destination, int arrive_week,
                             const std::optional<Route>& route, Json gig_offer_id = nullptr);

// A journey the player books on the world map or the travel page: to an
// open world city other than the current one, by the route of at most three
// stops from where the player is by then, arriving at the end of this week
// or of one of the next twelve. Booking charges nothing; the fare is paid on
// arrival, yet the money has to cover it now, except on the way home, which
// is never refused for money (the fare on arrival may leave a debt).
// Refused, with the gig named, when it arrives in or after the week of an
// accepted gig there that it could still reach by arriving earlier.
inline constexpr int JOURNEY_MAX_STOPS = 3;
inline constexpr int JOURNEY_WEEKS_AHEAD = 12;
// The map, the travel page and the booking page book alike but word their
// answers each in its own way.
enum class JourneyPage { world_map, travel, booking };
Refusal check_book_journey(const Player& player, const std::string& destination, int arrive_week,
                           int current_week, JourneyPage page = JourneyPage::world_map);
Outcome book_journey(Player& player, const std::string& destination, int arrive_week, int current_week,
                     JourneyPage page = JourneyPage::world_map);
// Cancels a planned journey by its place in the travel plan; nothing was
// charged, so nothing is refunded. Later journeys are routed again from
// where the player is by then.
Refusal check_cancel_journey(const Player& player, std::size_t plan_index);
Outcome cancel_journey(Player& player, std::size_t plan_index);
// The cities a journey can be booked to from `from` (where the player is by
// the week before its arrival; the current city when empty), nearest first:
// open for the stage, reachable within three stops, not `from` itself; equal
// hours keep the table's order. Costs are the fares the arrival charges.
struct JourneyChoice {
    const WorldCity* city = nullptr;
    Route route;
    int hours = 0;
    int cost = 0;
};
std::vector<JourneyChoice> journey_choices(const Player& player, const std::string& from = {});

// The fare an arrival charges for a route of this total cost: the tour
// management skill cuts it, never below half.
long long journey_fare(const Player& player, int total_cost);

// The player's home; a record without one lives in Berlin.
std::string home_of(const Player& player);

// Where the player will be at the end of `week`: the current city, moved by
// every planned journey due by then in the order the turns complete them
// (by arrival week, then list order).
std::string city_after_week(const Player& player, int week);

// Whether the player is in `city` when the gigs of `gig_week` are played.
// Journeys complete after the week's gigs, so only arrivals up to the week
// before count, and a journey away before then leaves the city.
bool in_city_for_gig(const Player& player, const std::string& city, int gig_week);

// Whether an accepted gig is played rather than missed: it needs no travel,
// or the player is in its city by then.
bool gig_reached(const Player& player, const BookingOffer& offer);

// The week a journey to a gig of `gig_week` arrives: the week before the gig,
// at the end of this week at the earliest. Nothing once the gig is played at
// the end of this week or earlier: no journey arrives before it.
std::optional<int> gig_arrival_week(int current_week, int gig_week);

// What a journey arriving at the end of `arrive_week` would be: it leaves
// from where the player is by the week before, over the route of at most
// three stops (none when unreachable), for the fare charged on arrival.
struct JourneyQuote {
    std::string from;
    std::optional<Route> route;
    int hours = 0;
    long long fare = 0;
};
JourneyQuote quote_journey(const Player& player, const std::string& destination, int arrive_week);

// Routes every planned journey again from where the earlier ones leave the
// player, so that its fare is the one of the journey actually made. Called
// after a journey is planned or cancelled; a journey with no route from
// there keeps its own.
void reroute_planned_journeys(Player& player);

// What an offer costs the player beyond its fee, as the booking page and the
// calendar show it. A gig that needs no journey (no travel, or the player is
// there by then) costs nothing extra. Otherwise the journey arrives the week
// before the gig: its fare from where the player is then, and the hotel of
// that week in the gig city. `reachable` is false when no journey can arrive
// in time: no route, or the gig comes too soon.
struct GigTrip {
    bool needed = false;
    bool reachable = true;
    std::optional<int> arrive_week;
    std::string from;
    long long fare = 0;
    int hotel = 0;
    long long net = 0;  // the fee less fare and hotel
};
GigTrip gig_trip(const Player& player, const BookingOffer& offer, int current_week);

// A planned journey to the gig's city that arrives in the gig week or later,
// too late for it; nullptr when there is none.
const TravelPlanEntry* late_journey_for(const Player& player, const BookingOffer& offer);

// Accepted gigs that need travel and that the planned journeys do not bring
// the player to in time (see in_city_for_gig).
std::vector<TravelWarning> get_travel_warning(const Player& player, int current_week);

// Completes the journeys due by `current_week`, moves the player and charges
// the fares, also into debt: a journey is never held back for money. One to
// the city the player is already in completes without a fare. Fares come
// back as events of type "travel" with `cost` and `is_travel_cost` in
// `extra`.
std::vector<WeekEvent> process_travel_week(Player& player, int current_week);
// What a journey's arrival charges: its route's cost less the travel skills.
long long journey_fare(const Player& player, const TravelPlanEntry& journey);

int get_hotel_cost(const Player& player, const std::string& city_id);
int calc_weekly_hotel_cost(const Player& player);

struct SecondHomePrice {
    int weekly_rent = 0;
    int deposit = 0;
    int buy_price = 0;  // deposit + first week's rent, what renting takes
};
SecondHomePrice get_second_home_price(const std::string& city_id);

// Deposit plus the first week's rent up front: "residence_rented". Refused
// without that money ("residence_no_money") or with a home there already.
Refusal check_rent_second_home(const Player& player, const std::string& city_id);
Outcome rent_second_home(Player& player, const std::string& city_id, int current_week);
// Gives the home up for half its deposit: "residence_terminated"; refused
// without a home in that city ("residence_none").
Refusal check_terminate_second_home(const Player& player, const std::string& city_id);
// What giving up the home in that city pays back: half its deposit.
int second_home_refund(const std::string& city_id);
Outcome terminate_second_home(Player& player, const std::string& city_id);
// Charges every second home's weekly rent; one neutral event per rent,
// carrying the rent as `amount` in `extra`.
std::vector<WeekEvent> process_second_home_costs(Player& player);

}  // namespace tv
