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

// A journey the player books on the world map: to an open world city other
// than the current one, by the route of at most three stops, arriving in
// one of the next twelve weeks. Booking charges nothing; the route's cost
// is paid on arrival, yet the money has to cover it now.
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
// charged, so nothing is refunded.
Refusal check_cancel_journey(const Player& player, std::size_t plan_index);
Outcome cancel_journey(Player& player, std::size_t plan_index);
// The cities a journey can be booked to from here, nearest first: open for
// the stage, reachable within three stops, not the current city; equal
// hours keep the table's order.
struct JourneyChoice {
    const WorldCity* city = nullptr;
    Route route;
    int hours = 0;
    int cost = 0;
};
std::vector<JourneyChoice> journey_choices(const Player& player);

// Whether a planned journey to `city` arrives before `gig_week`: arrivals
// are processed after the week's gigs are played, so one arriving in the gig
// week itself is too late.
bool journey_arrives_in_time(const Player& player, const std::string& city, int gig_week);

// Accepted gigs in another city that no planned journey reaches in time.
// A journey counts only when it arrives before the gig week: arrivals are
// processed after the week's gigs are played.
std::vector<TravelWarning> get_travel_warning(const Player& player, int current_week);

// Completes the journeys due by `current_week`, moves the player and charges
// the fares. Fares come back as events of type "travel" with `cost` and
// `is_travel_cost` in `extra`.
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
Outcome terminate_second_home(Player& player, const std::string& city_id);
// Charges every second home's weekly rent; one neutral event per rent,
// carrying the rent as `amount` in `extra`.
std::vector<WeekEvent> process_second_home_costs(Player& player);

}  // namespace tv
