/*
 * Checks travel between cities: find_route searches the direct-route table for the fewest legs
 * within a stopover limit, route_totals and route_description summarise the result, and
 * plan_travel records it as a journey on the player's plan. Later functions read that plan in
 * order and skip cancelled entries: city_after_week and in_city_for_gig tell where the player will
 * be, while get_travel_warning and gig_trip judge accepted gigs against it. process_travel_week
 * carries out due journeys and charges their fares on arrival. book_journey and its check refuse
 * bookings with keys that depend on the page, and second homes replace hotel costs with their own
 * rent and deposit.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "core/growth/travel.hpp"
#include "support/outcome_text.hpp"

using namespace tv;

namespace {

// Lists the origin of the first leg and then each leg's destination; an empty route yields an
// empty list.
std::vector<std::string> stops_of(const Route& r) {
    std::vector<std::string> out;
    if (!r.empty()) out.push_back(r.front().from);
    for (const auto& l : r) out.push_back(l.to);
    return out;
}

// Built through from_dict so unlisted fields take their parsed defaults; the id is always "o1" and
// travel is always needed, while accepted can be turned off for an offer not yet taken.
BookingOffer accepted_offer(const std::string& city, int week, bool accepted = true) {
    return BookingOffer::from_dict(
        Json{{"id", "o1"}, {"city_id", city}, {"week", week}, {"accepted", accepted}, {"needs_travel", true}});
}

}  // namespace

TEST(TravelRoutes, TableHoldsEachPairAndItsReverse) {
    const auto& t = DIRECT_ROUTES();
    // The first 52 entries give one direction of each pair and the next 52 the reverses in the
    // same order, so t[52] reverses t[0] and t[103] reverses t[51].
    ASSERT_EQ(t.size(), 104u);
    EXPECT_EQ(t[0].from, "berlin");
    EXPECT_EQ(t[0].to, "hamburg");
    EXPECT_EQ(t[52].from, "hamburg");
    EXPECT_EQ(t[52].to, "berlin");
    EXPECT_EQ(t[103].from, "dubai");
    EXPECT_EQ(t[103].to, "london");
    EXPECT_EQ(t[103].cost, 420);
    EXPECT_EQ(t[103].transport, "Flug");
}

TEST(TravelRoutes, FewestLegsFirstThenTableOrder) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> stops;
        int hours, cost;
    };
    const std::vector<Case> cases = {
        {"berlin", "hamburg", {"berlin", "hamburg"}, 2, 35},
        {"hamburg", "berlin", {"hamburg", "berlin"}, 2, 35},
        {"berlin", "tokyo", {"berlin", "frankfurt", "tokyo"}, 16, 955},
        // Two legs beat the cheaper and faster three via Dubai.
        {"berlin", "melbourne", {"berlin", "frankfurt", "melbourne"}, 25, 1455},
        // The reverse of pair 13 is met before the reverse of pair 31.
        {"prag", "london", {"prag", "frankfurt", "london"}, 7, 190},
        {"warschau", "sao_paulo", {"warschau", "amsterdam", "new_york", "sao_paulo"}, 20, 1510},
    };
    // The third argument caps the stopovers; totals are the summed hours and costs of the legs,
    // for example 955 for Berlin to Tokyo over two legs.
    for (const auto& c : cases) {
        const auto route = find_route(c.from, c.to, 3);
        ASSERT_TRUE(route) << c.from << " -> " << c.to;
        EXPECT_EQ(stops_of(*route), c.stops) << c.from << " -> " << c.to;
        EXPECT_EQ(route_totals(route), std::make_pair(c.hours, c.cost)) << c.from << " -> " << c.to;
    }
    // The description joins the upper-cased city ids with arrows.
    EXPECT_EQ(route_description(find_route("berlin", "tokyo", 3)), "BERLIN → FRANKFURT → TOKYO");
}

TEST(TravelRoutes, EmptyMissingAndLimitedRoutes) {
    // A route to the same city is present but empty; it is distinct from the missing route
    // returned for an unconnected city.
    const auto here = find_route("berlin", "berlin", 3);
    ASSERT_TRUE(here);
    EXPECT_TRUE(here->empty());
    EXPECT_EQ(route_description(here), "Bereits vor Ort");
    EXPECT_EQ(route_totals(here), std::make_pair(0, 0));

    EXPECT_FALSE(find_route("berlin", "madrid", 3));
    EXPECT_FALSE(find_route("madrid", "berlin", 3));
    // Description and totals treat no route like an empty one, so from these two alone "already
    // there" and "no connection" look the same.
    EXPECT_EQ(route_description(std::nullopt), "Bereits vor Ort");
    EXPECT_EQ(route_totals(std::nullopt), std::make_pair(0, 0));

    // No stopover allowed: only direct connections.
    EXPECT_FALSE(find_route("berlin", "tokyo", 0));
    // One stopover allows two legs, enough for Berlin via Frankfurt to Tokyo.
    EXPECT_TRUE(find_route("berlin", "tokyo", 1));
    // The default allows two stopovers, which Warsaw to Sao Paulo needs.
    EXPECT_EQ(find_route("warschau", "sao_paulo")->size(), 3u);
    EXPECT_FALSE(find_route("warschau", "sao_paulo", 1));
}

TEST(TravelRoutes, EveryConnectedCityReachesEveryOtherWithinThreeLegs) {
    std::set<std::string> cities;
    // Only the from side is collected; that covers every city because each pair's reverse is also
    // in the table.
    for (const auto& r : DIRECT_ROUTES()) cities.insert(r.from);
    ASSERT_EQ(cities.size(), 28u);
    for (const auto& a : cities)
        for (const auto& b : cities) {
            const auto route = find_route(a, b, 3);
            ASSERT_TRUE(route) << a << " -> " << b;
            EXPECT_LE(route->size(), 3u) << a << " -> " << b;
            if (!route->empty()) {
                EXPECT_EQ(route->front().from, a);
                EXPECT_EQ(route->back().to, b);
            }
        }
}

TEST(TravelPlans, PlanningRecordsTheRouteAndItsTotals) {
    Player p("Anna", "#FA4C29");
    // The departure week is the arrival week minus one, 14 to 13, the totals are copied from the
    // route, and every new entry starts as planned.
    const auto& e = plan_travel(p, "tokyo", 14, find_route("berlin", "tokyo", 3), "o7");
    EXPECT_EQ(p.travel_plan.size(), 1u);
    EXPECT_EQ(e.destination, "tokyo");
    EXPECT_EQ(e.arrive_week, 14);
    EXPECT_EQ(e.depart_week, 13);
    EXPECT_EQ(e.total_hours, 16);
    EXPECT_EQ(e.total_cost, 955);
    EXPECT_EQ(e.route.size(), 2u);
    EXPECT_EQ(e.gig_offer_id, "o7");
    EXPECT_EQ(e.status, "planned");

    // A round trip through to_dict and from_dict keeps every field, the legs' transport included.
    const TravelPlanEntry back = TravelPlanEntry::from_dict(e.to_dict());
    EXPECT_EQ(back.to_dict(), e.to_dict());
    EXPECT_EQ(back.route[1].transport, "Flug");
    // Without an offer id, the entry's gig_offer_id is JSON null, not an empty string.
    EXPECT_TRUE(plan_travel(p, "hamburg", 3, find_route("berlin", "hamburg")).gig_offer_id.is_null());
}

TEST(TravelPlans, WarningsForGigsNoJourneyReachesInTime) {
    struct Case {
        const char* label;
        std::string status;
        std::string destination;
        int arrive;
        bool warned;
    };
    // Gig in Hamburg in week 12; the player is in Berlin in week 10.
    const std::vector<Case> cases = {
        {"no journey", "", "", 0, true},
        {"arrives the week before", "planned", "hamburg", 11, false},
        {"arrives in the gig week, after the gigs", "planned", "hamburg", 12, true},
        {"arrives too late", "planned", "hamburg", 13, true},
        {"cancelled", "cancelled", "hamburg", 11, true},
        {"already completed", "completed", "hamburg", 11, true},
        {"to another city", "planned", "koeln", 11, true},
        {"arrives this week", "planned", "hamburg", 10, false},
    };
    for (const auto& c : cases) {
        Player p("Anna", "#FA4C29");
        p.booking_offers = {accepted_offer("hamburg", 12)};
        // An empty status means no journey at all; otherwise the journey is planned and its status
        // is then overwritten to act as cancelled or completed.
        if (!c.status.empty()) {
            plan_travel(p, c.destination, c.arrive, find_route("berlin", c.destination));
            p.travel_plan.back().status = c.status;
        }
        const auto w = get_travel_warning(p, 10);
        ASSERT_EQ(w.size(), c.warned ? 1u : 0u) << c.label;
        if (c.warned) {
            EXPECT_EQ(w[0].city_id, "hamburg");
            EXPECT_EQ(w[0].gig_week, 12);
            // weeks_left is the gig week 12 minus the current week 10, and two weeks left is not
            // yet urgent.
            EXPECT_EQ(w[0].weeks_left, 2);
            EXPECT_FALSE(w[0].urgent);
            EXPECT_EQ(w[0].offer.id, "o1");
        }
    }

    Player p("Anna", "#FA4C29");
    BookingOffer no_city = BookingOffer::from_dict(Json{{"accepted", true}, {"needs_travel", true}});
    BookingOffer home_scene = accepted_offer("berlin", 11);
    home_scene.needs_travel = false;
    // From Berlin only the Paris gig warns: the Berlin gig is where the player is, Köln is not
    // accepted, and the home scene needs no travel. One week left makes it urgent.
    p.booking_offers = {accepted_offer("berlin", 11), accepted_offer("koeln", 11, false), no_city, home_scene,
                        accepted_offer("paris", 11)};
    const auto w = get_travel_warning(p, 10);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].city_id, "paris");
    EXPECT_TRUE(w[0].urgent);
    // From Paris the two Berlin gigs that need travel (one without a city)
    // warn; the home scene's gig is played from anywhere.
    p.current_city = "paris";
    const auto from_paris = get_travel_warning(p, 10);
    ASSERT_EQ(from_paris.size(), 2u);
    EXPECT_EQ(from_paris[0].city_id, "berlin");
    EXPECT_EQ(from_paris[1].city_id, "berlin");
    // An offer without a week reports gig week 0, so weeks_left is 0 - 10 = -10.
    EXPECT_EQ(from_paris[1].gig_week, 0);
    EXPECT_EQ(from_paris[1].weeks_left, -10);

    // There already, but a journey away before the gig leaves the city.
    Player q("Ben", "#00DCC8");
    q.current_city = "hamburg";
    q.booking_offers = {accepted_offer("hamburg", 12)};
    EXPECT_TRUE(get_travel_warning(q, 10).empty());
    // The journey to Berlin arrives in week 11, before the week-12 gig in Hamburg, so being in
    // Hamburg now no longer covers that gig.
    plan_travel(q, "berlin", 11, find_route("hamburg", "berlin"));
    EXPECT_EQ(get_travel_warning(q, 10).size(), 1u);
}

TEST(TravelPlans, WhereThePlayerIsByEachWeek) {
    // In Berlin in week 10: Hamburg at the end of 11, Köln at the end of 13,
    // where a later entry of the same week wins; a cancelled one counts not.
    Player p("Anna", "#FA4C29");
    // The entries are planned out of week order; only their arrival weeks and their order within
    // one week matter.
    plan_travel(p, "koeln", 13, find_route("hamburg", "koeln"));
    plan_travel(p, "hamburg", 11, find_route("berlin", "hamburg"));
    plan_travel(p, "paris", 13, find_route("hamburg", "paris")).status = "cancelled";
    plan_travel(p, "frankfurt", 13, find_route("hamburg", "frankfurt"));
    plan_travel(p, "koeln", 13, find_route("hamburg", "koeln"));
    struct Case {
        int week;
        const char* city;
    };
    // Before any arrival, in weeks 9 and 10, the player stays in the starting city of Berlin;
    // after week 13, Köln holds indefinitely.
    for (const Case c : {Case{9, "berlin"}, Case{10, "berlin"}, Case{11, "hamburg"}, Case{12, "hamburg"},
                         Case{13, "koeln"}, Case{40, "koeln"}})
        EXPECT_EQ(city_after_week(p, c.week), c.city) << c.week;
    // Gigs are played before the week's arrivals.
    EXPECT_FALSE(in_city_for_gig(p, "hamburg", 11));
    // A gig of week w sees the city after week w - 1: week 12 sees the week-11 arrival in Hamburg,
    // and week 14 already sees Köln.
    EXPECT_TRUE(in_city_for_gig(p, "hamburg", 12));
    EXPECT_TRUE(in_city_for_gig(p, "hamburg", 13));
    EXPECT_FALSE(in_city_for_gig(p, "hamburg", 14));
    EXPECT_TRUE(in_city_for_gig(p, "koeln", 14));

    // A journey arrives the week before its gig, at the end of this week at
    // the earliest; a gig of this week or before is out of reach.
    struct Arrival {
        int now, gig;
        std::optional<int> arrive;
    };
    // The arrival is the gig week minus one as long as that is not before now: gig 11 gives this
    // week, 10; gigs in week 10 or earlier give none.
    for (const Arrival a : {Arrival{10, 20, 19}, Arrival{10, 12, 11}, Arrival{10, 11, 10},
                            Arrival{10, 10, std::nullopt}, Arrival{10, 8, std::nullopt}})
        EXPECT_EQ(gig_arrival_week(a.now, a.gig), a.arrive) << a.now << " " << a.gig;
}

TEST(TravelPlans, WhatAnOfferCostsBeyondItsFee) {
    // Seen in week 10 by a player in Berlin; fee 500.
    struct Case {
        const char* label;
        std::string city;
        int week;
        bool needs_travel;
        void (*setup)(Player&);
        bool needed, reachable;
        std::string from;
        long long fare;
        int hotel;
    };
    // The hotels of Hamburg 120 and München 140 match HotelAwayFromHomeUnlessASecondHomeIsThere.
    // The cut fare 64 is the 80 Berlin–München fare, which the stranded-player tests charge, times
    // 0.8. A second home in London makes the hotel 0.
    const Case cases[] = {
        {"home scene", "berlin", 12, false, [](Player& p) { p.current_city = "muenchen"; }, false, true, "", 0, 0},
        {"there already", "hamburg", 12, true, [](Player& p) { p.current_city = "hamburg"; }, false, true, "", 0, 0},
        {"a journey there", "hamburg", 12, true, [](Player&) {}, true, true, "berlin", 35, 120},
        {"from where a planned journey leads", "koeln", 14, true,
         [](Player& p) { plan_travel(p, "hamburg", 11, find_route("berlin", "hamburg")); }, true, true, "hamburg", 50,
         100},
        {"tour management cuts the fare", "muenchen", 12, true,
         [](Player& p) { p.skill_tree_unlocked = {"tourmanagement"}; }, true, true, "berlin", 64, 140},
        {"a second home instead of the hotel", "london", 13, true,
         [](Player& p) { p.second_homes = {{"london", 1015, 2320, 3}}; }, true, true, "berlin", 175, 0},
        {"next week: arriving at this week's end", "hamburg", 11, true, [](Player&) {}, true, true, "berlin", 35, 120},
        {"this week: too late", "hamburg", 10, true, [](Player&) {}, true, false, "berlin", 35, 120},
        {"no route", "madrid", 14, true, [](Player&) {}, true, false, "berlin", 0, 0},
    };
    // The net is checked as fee minus fare minus hotel in every case, so an unreachable gig still
    // shows its trip costs, while no route gives zero for both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Player p("Anna", "#FA4C29");
        c.setup(p);
        BookingOffer o = accepted_offer(c.city, c.week, false);
        o.needs_travel = c.needs_travel;
        o.fee = 500;
        const GigTrip trip = gig_trip(p, o, 10);
        EXPECT_EQ(trip.needed, c.needed);
        EXPECT_EQ(trip.reachable, c.reachable);
        // from is compared only when travel is needed; for the other cases it is left unchecked.
        if (c.needed) EXPECT_EQ(trip.from, c.from);
        EXPECT_EQ(trip.fare, c.fare);
        EXPECT_EQ(trip.hotel, c.hotel);
        EXPECT_EQ(trip.net, 500 - c.fare - c.hotel);
    }
}

TEST(TravelPlans, ArrivalsMoveThePlayerAndChargeTheFare) {
    Player p("Anna", "#FA4C29");
    p.money = 2000;
    plan_travel(p, "hamburg", 5, find_route("berlin", "hamburg"));
    plan_travel(p, "tokyo", 6, find_route("berlin", "tokyo", 3));
    plan_travel(p, "koeln", 7, find_route("berlin", "koeln"));
    p.travel_plan[2].status = "cancelled";

    // Every planned journey due by week 6 is carried out in plan order, each from wherever the
    // last one ended, and the fares 35 and 955 are taken from 2000.
    auto events = process_travel_week(p, 6);
    EXPECT_EQ(p.current_city, "tokyo");  // the last due journey decides
    EXPECT_EQ(p.city_history, (std::vector<std::string>{"berlin", "hamburg", "tokyo"}));
    EXPECT_EQ(p.travel_plan[0].status, "completed");
    EXPECT_EQ(p.travel_plan[1].status, "completed");
    EXPECT_EQ(p.travel_plan[2].status, "cancelled");
    EXPECT_DOUBLE_EQ(p.money, 2000 - 35 - 955);
    // Each paid arrival gives two events: a good arrival notice, then a travel event carrying the
    // cost and the is_travel_cost flag.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], WeekEvent(t("ev_arrived", {{"city", "HAMBURG"}}), "good"));
    EXPECT_EQ(events[1].type, "travel");
    EXPECT_EQ(events[1].text, t("ev_arrived_city", {{"city", "HAMBURG"}}));
    EXPECT_EQ(events[1].extra["cost"], 35);
    EXPECT_EQ(events[1].extra["is_travel_cost"], true);
    EXPECT_EQ(events[3].extra["cost"], 955);

    // Completed and cancelled entries are not due again, so a later week yields no events.
    EXPECT_TRUE(process_travel_week(p, 7).empty());  // nothing due any more

    // Tour management cuts the fare by a fifth, whole euros kept.
    Player q("Ben", "#00DCC8");
    q.skill_tree_unlocked = {"tourmanagement"};
    plan_travel(q, "tokyo", 3, find_route("berlin", "tokyo", 3));
    events = process_travel_week(q, 3);
    // 955 times 0.8 is exactly 764, which is taken from the 800 the constructor gives the player.
    EXPECT_EQ(events.back().extra["cost"], 764);
    EXPECT_DOUBLE_EQ(q.money, 800 - 764);

    // A journey to where the player already is, as a second journey to one
    // city, is neither made nor paid for.
    Player r("Cem", "#00DCC8");
    r.money = 100;
    plan_travel(r, "hamburg", 3, find_route("berlin", "hamburg"));
    plan_travel(r, "hamburg", 3, find_route("berlin", "hamburg"));
    plan_travel(r, "berlin", 3, find_route("berlin", "berlin"));
    events = process_travel_week(r, 3);
    // To Hamburg with its fare, and back by a journey planned without a route.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_DOUBLE_EQ(r.money, 100 - 35);
    EXPECT_EQ(r.travel_plan[1].status, "completed");

    // The fare is charged whatever the money: the way home leaves a debt.
    Player broke("Dora", "#00DCC8");
    broke.current_city = "muenchen";
    broke.money = 20;
    plan_travel(broke, "berlin", 3, find_route("muenchen", "berlin"));
    // The München–Berlin fare of 80 takes the 20 down to -60, and home in Berlin means no hotel.
    process_travel_week(broke, 3);
    EXPECT_EQ(broke.current_city, "berlin");
    EXPECT_DOUBLE_EQ(broke.money, -60);
    EXPECT_EQ(calc_weekly_hotel_cost(broke), 0);
}

TEST(TravelCosts, HotelAwayFromHomeUnlessASecondHomeIsThere) {
    Player p("Anna", "#FA4C29");
    // A new player is in Berlin, where the hotel costs nothing.
    EXPECT_EQ(calc_weekly_hotel_cost(p), 0);
    struct Case {
        const char* city;
        int cost;
    };
    for (auto c : {Case{"london", 290}, Case{"hamburg", 120}, Case{"madrid", 160},
                   Case{"reykjavik", 150}}) {
        p.current_city = c.city;
        EXPECT_EQ(calc_weekly_hotel_cost(p), c.cost) << c.city;
    }
    p.current_city = "london";
    p.money = 5000;
    // The 5000 covers the 2320 deposit plus the first 1015 week, after which London needs no
    // hotel.
    ASSERT_TRUE(rent_second_home(p, "london", 4).done);
    EXPECT_EQ(calc_weekly_hotel_cost(p), 0);
    p.home_city = "hamburg";
    // The home city costs no hotel, just as a second home does.
    EXPECT_EQ(get_hotel_cost(p, "hamburg"), 0);
    EXPECT_EQ(get_hotel_cost(p, "berlin"), 0);  // Berlin's hotel costs nothing anyway
}

TEST(TravelCosts, SecondHomePrices) {
    struct Case {
        const char* city;
        int rent, deposit;
    };
    // An unknown city gets a default price, Berlin is free, and the buy price is always rent plus
    // deposit.
    for (auto c : {Case{"london", 1015, 2320}, Case{"nowhere", 525, 1200}, Case{"budapest", 297, 680},
                   Case{"berlin", 0, 0}}) {
        const auto price = get_second_home_price(c.city);
        EXPECT_EQ(price.weekly_rent, c.rent) << c.city;
        EXPECT_EQ(price.deposit, c.deposit) << c.city;
        EXPECT_EQ(price.buy_price, c.rent + c.deposit) << c.city;
    }
}

TEST(TravelCosts, RentingAndGivingUpASecondHome) {
    Player p("Anna", "#FA4C29");
    p.money = 3334;
    // said() turns an Outcome into its done flag and text; 3334 is one short of the 2320 deposit
    // plus the 1015 first week.
    auto [ok, msg] = tvtest::said(rent_second_home(p, "london", 9));
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg, "Nicht genug Geld. Benötigt: 3335€ (Kaution + erste Woche)");
    EXPECT_TRUE(p.second_homes.empty());

    p.money = 3335;
    // Exactly 3335 is accepted and leaves 0.
    std::tie(ok, msg) = tvtest::said(rent_second_home(p, "london", 9));
    EXPECT_TRUE(ok);
    EXPECT_EQ(msg, "Wohnsitz in LONDON gemietet! 1015€/Woche");
    EXPECT_DOUBLE_EQ(p.money, 0);
    ASSERT_EQ(p.second_homes.size(), 1u);
    EXPECT_EQ(p.second_homes[0].to_dict(),
              Json({{"city_id", "london"}, {"weekly_rent", 1015}, {"deposit", 2320}, {"since_week", 9}}));
    EXPECT_EQ(SecondHome::from_dict(p.second_homes[0].to_dict()).to_dict(), p.second_homes[0].to_dict());

    // Too little money is reported before the home that already exists.
    EXPECT_EQ(rent_second_home(p, "london", 10).text(),
              "Nicht genug Geld. Benötigt: 3335€ (Kaution + erste Woche)");
    p.money = 4000;
    // With enough money, the existing London home is what refuses the rent, and nothing is
    // charged.
    EXPECT_EQ(rent_second_home(p, "london", 10).text(), t("residence_already_exists"));
    EXPECT_DOUBLE_EQ(p.money, 4000);

    EXPECT_EQ(tvtest::said(terminate_second_home(p, "paris")),
              std::make_pair(false, std::string("Kein Wohnsitz in dieser Stadt.")));
    // Giving up the home refunds 1160, half the 2320 deposit, so 4000 becomes 5160.
    EXPECT_EQ(tvtest::said(terminate_second_home(p, "london")),
              std::make_pair(true, std::string("Wohnsitz gekündigt. 1160€ Kaution zurück.")));
    EXPECT_DOUBLE_EQ(p.money, 5160);
    // The emptied list still exists: the refusal names the city case.
    EXPECT_EQ(tvtest::said(terminate_second_home(p, "london")),
              std::make_pair(false, std::string("Kein Wohnsitz in dieser Stadt.")));
    EXPECT_DOUBLE_EQ(p.money, 5160);
    Player fresh("Ben", "#00DCC8");
    EXPECT_EQ(tvtest::said(terminate_second_home(fresh, "london")),
              std::make_pair(false, std::string("Kein Wohnsitz in dieser Stadt.")));
}

TEST(TravelCosts, WeeklyRentOfEverySecondHome) {
    Player p("Anna", "#FA4C29");
    p.money = 0;
    // Fields are city, weekly rent, deposit and week since, as in the to_dict of
    // RentingAndGivingUpASecondHome.
    p.second_homes = {{"london", 1015, 2320, 3}, {"prag", 315, 720, 4}, {"free", 0, 0, 5}};
    const auto events = process_second_home_costs(p);
    // Rent is taken whatever the money, 0 - 1015 - 315 = -1330, and the zero-rent home yields no
    // event.
    EXPECT_DOUBLE_EQ(p.money, -1330);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, "neutral");
    EXPECT_EQ(events[0].text, t("ev_rent_city", {{"city", "LONDON"}, {"amount", 1015}}));
    EXPECT_EQ(events[1].extra["amount"], 315);
}

TEST(TravelPlans, BookingAJourneyOnTheMap) {
    Player p("Anna", "#FA4C29");
    p.current_city = "berlin";
    p.stage = 3;
    // One below the 955 fare of the two-leg route to Tokyo.
    p.money = 954;
    struct Case {
        const char* city;
        int week;
        const char* refused;  // nullptr: booked
    } cases[] = {
        {"tokyo", 11, "map_not_enough_travel"},  // 955 € by the route of two legs
        {"berlin", 11, "map_current_city"},
        {"lagos", 11, "map_locked_stage"},       // opens at stage 4
        {"atlantis", 11, "reise_no_route_alt"},
        {"hamburg", 9, "journey_week_out_of_range"},
        {"hamburg", 23, "journey_week_out_of_range"},
        {"hamburg", 22, nullptr},
    };
    // Money and plan size are recorded before each case to show that refusals add nothing and that
    // bookings charge nothing.
    for (const Case& c : cases) {
        const double money = p.money;
        const std::size_t plans = p.travel_plan.size();
        const Outcome o = book_journey(p, c.city, c.week, 10);
        if (c.refused) {
            EXPECT_FALSE(o.done) << c.city;
            EXPECT_EQ(o.key, c.refused) << c.city;
            EXPECT_EQ(p.travel_plan.size(), plans) << c.city;
        } else {
            EXPECT_TRUE(o.done) << c.city;
            EXPECT_EQ(o.key, "map_travel_planned");
            ASSERT_EQ(p.travel_plan.size(), plans + 1);
            EXPECT_EQ(p.travel_plan.back().destination, c.city);
            EXPECT_EQ(p.travel_plan.back().arrive_week, c.week);
        }
        EXPECT_EQ(p.money, money) << "booking charges nothing, the arrival does";
    }
    // The last booked journey, Hamburg in week 22, departs in week 21; week 22 is the latest
    // allowed, 12 after the current week 10.
    EXPECT_EQ(p.travel_plan.back().depart_week, 21);
    // check_book_journey returns the refusal book_journey would give, or an empty optional when
    // booking is allowed.
    ASSERT_TRUE(check_book_journey(p, "tokyo", 11, 10));
    EXPECT_EQ(check_book_journey(p, "tokyo", 11, 10)->text(), t("map_not_enough_travel", {{"cost", fmt_money(955)}}));
    p.money = 955;
    EXPECT_FALSE(check_book_journey(p, "tokyo", 11, 10).has_value());
    EXPECT_TRUE(book_journey(p, "tokyo", 11, 10).done);
    EXPECT_EQ(p.travel_plan.back().total_cost, 955);

    // Arriving at the end of this week: it sets off this week. A journey
    // after it leaves from Köln, at the fare from there.
    Player q("Ben", "#00DCC8");
    q.stage = 3;
    q.money = 930;
    ASSERT_TRUE(book_journey(q, "koeln", 10, 10).done);
    EXPECT_EQ(q.travel_plan.back().depart_week, 10);
    // The fare is counted from Köln, where the first journey will have brought the player, and the
    // 930 the player has is exactly enough.
    ASSERT_TRUE(book_journey(q, "tokyo", 11, 10).done);
    EXPECT_EQ(route_description(q.travel_plan.back().route), "KOELN → FRANKFURT → TOKYO");
    EXPECT_EQ(q.travel_plan.back().total_cost, 930);
}

TEST(TravelPlans, TheTravelPageListsBooksAndCancels) {
    Player p("Anna", "#FA4C29");
    p.current_city = "berlin";
    p.stage = 0;
    p.money = 100;
    // Nearest first; Köln and Frankfurt tie at 4 h and keep the table's order.
    std::vector<std::string> ids;
    std::vector<int> hours;
    // From Berlin at stage 0, four cities are offered, sorted by travel hours.
    for (const JourneyChoice& c : journey_choices(p)) {
        ids.push_back(c.city->id);
        hours.push_back(c.hours);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"hamburg", "koeln", "frankfurt", "muenchen"}));
    EXPECT_EQ(hours, (std::vector<int>{2, 4, 4, 6}));

    // The travel page's words for the same checks as the map's.
    EXPECT_EQ(book_journey(p, "", 11, 10, JourneyPage::travel).key, "reise_no_goal");
    p.money = 34;
    EXPECT_EQ(book_journey(p, "hamburg", 11, 10, JourneyPage::travel).key, "travel_no_money");
    p.money = 35;
    const Outcome booked = book_journey(p, "hamburg", 11, 10, JourneyPage::travel);
    EXPECT_EQ(booked.key, "reise_booked_msg");
    EXPECT_EQ(booked.text(), "Reise nach Hamburg geplant! Ankunft Woche 11");

    ASSERT_EQ(p.travel_plan.size(), 1u);
    // Cancelling keeps the entry with the status cancelled, so index 0 still exists for the second
    // attempt, which is then refused.
    EXPECT_EQ(cancel_journey(p, 0).key, "reise_cancelled");
    EXPECT_EQ(p.travel_plan[0].status, "cancelled");
    // A cancelled trip no longer covers a gig, and cannot be cancelled twice.
    p.booking_offers = {accepted_offer("hamburg", 12)};
    EXPECT_FALSE(gig_reached(p, p.booking_offers[0]));
    EXPECT_EQ(cancel_journey(p, 0).key, "reise_trip_gone");
    EXPECT_EQ(cancel_journey(p, 5).key, "reise_trip_gone");
    EXPECT_DOUBLE_EQ(p.money, 35) << "nothing was charged, nothing is refunded";
}

TEST(TravelPlans, TheWayHomeIsNeverRefusedForMoney) {
    // Stranded in München with nothing left: every other journey is refused
    // for its fare, the one home is booked and paid on arrival, into debt.
    Player p("Anna", "#FA4C29");
    p.current_city = "muenchen";
    p.money = 0;
    EXPECT_EQ(book_journey(p, "frankfurt", 11, 10).key, "map_not_enough_travel");
    EXPECT_EQ(book_journey(p, "frankfurt", 11, 10, JourneyPage::travel).key, "travel_no_money");
    // Berlin is the player's home, so the journey is booked with no money at all, and the 80 fare
    // on arrival leaves -80.
    EXPECT_TRUE(book_journey(p, "berlin", 10, 10, JourneyPage::travel).done);
    process_travel_week(p, 10);
    EXPECT_EQ(p.current_city, "berlin");
    EXPECT_DOUBLE_EQ(p.money, -80);
    EXPECT_EQ(calc_weekly_hotel_cost(p), 0);
}

TEST(TravelPlans, AJourneyThatArrivesTooLateForABookedGigIsRefused) {
    // In Berlin in week 10 with a gig at München in week 12.
    struct Case {
        const char* label;
        int arrive;
        void (*setup)(Player&);
        const char* refused;  // nullptr: booked
    };
    // For a gig in week 12, the latest allowed arrival is week 11; an arrival in the gig week or
    // after is refused unless the gig is reached anyway, needs no travel, is not accepted or is
    // elsewhere.
    const Case cases[] = {
        {"the week before", 11, [](Player&) {}, nullptr},
        {"this week's end", 10, [](Player&) {}, nullptr},
        {"in the gig week", 12, [](Player&) {}, "journey_too_late_for_gig"},
        {"after it", 14, [](Player&) {}, "journey_too_late_for_gig"},
        {"the gig is reached already", 14,
         [](Player& p) {
             // The player is already in München for the week-12 gig and leaves only in week 13, so
             // arriving in week 14 spoils nothing.
             plan_travel(p, "muenchen", 11, find_route("berlin", "muenchen"));
             plan_travel(p, "berlin", 13, find_route("muenchen", "berlin"));
         },
         nullptr},
        {"the gig needs no travel", 12, [](Player& p) { p.booking_offers[0].needs_travel = false; }, nullptr},
        {"the gig is not accepted", 12, [](Player& p) { p.booking_offers[0].accepted = false; }, nullptr},
        {"a gig elsewhere", 12, [](Player& p) { p.booking_offers[0].city_id = "koeln"; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Player p("Anna", "#FA4C29");
        p.money = 1000;
        p.booking_offers = {accepted_offer("muenchen", 12)};
        p.booking_offers[0].venue_name = "Blitzlicht";
        c.setup(p);
        const Outcome o = book_journey(p, "muenchen", c.arrive, 10, JourneyPage::travel);
        if (c.refused) {
            EXPECT_EQ(o.key, c.refused);
            // The refusal names the venue, the city's display name, the gig week and the latest
            // arrival week.
            EXPECT_EQ(o.text(), t("journey_too_late_for_gig",
                                  {{"venue", "Blitzlicht"}, {"city", "München"}, {"week", 12}, {"latest", 11}}));
        } else {
            EXPECT_TRUE(o.done) << o.text();
        }
    }
    // A gig of this week is lost whatever the journey: no refusal for it.
    Player p("Anna", "#FA4C29");
    p.money = 1000;
    p.booking_offers = {accepted_offer("muenchen", 10)};
    EXPECT_TRUE(book_journey(p, "muenchen", 12, 10).done);
    // Where a planned journey brings the player by then, there is nothing to book.
    EXPECT_EQ(book_journey(p, "muenchen", 13, 10).key, "journey_there_by_then");
}
