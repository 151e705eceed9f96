/*
 * Checks the tour rules: the template and city tables, how build_tour lays out stops from a start
 * week with venues and cities chosen by the player's stage, and how play_tour_stop grades a stop
 * by crowd, pays its fee and fans and completes the tour. It also checks how book_tour, abort_tour
 * and check_book_tour guard the player's single active tour. Random choices are pinned by
 * installing a ScriptedRandom through ScopedRng for one block, and finished() then proves exactly
 * how many draws were used. For the play tests, stops are built by hand so that only the fee
 * varies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/growth/tour.hpp"
#include "core/content/venues.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// The script is shared so the test keeps a handle after ScopedRng installs it, and can ask
// finished() whether every scripted draw was consumed.
std::shared_ptr<ScriptedRandom> tour_script(Script s) { return std::make_shared<ScriptedRandom>(std::move(s)); }

// Only the stage differs from a freshly constructed player; money and reputation keep the
// constructor's values, which the booking test compares against at_stage(0).money.
Player at_stage(int stage) {
    Player p("Anna", "#FA4C29");
    p.stage = stage;
    return p;
}

// Returns -1 for an id not in VENUES(), so a stage check against 0, 2 or 3 fails instead of
// matching by accident.
int venue_stage(const std::string& id) {
    for (const auto& v : VENUES())
        if (v["id"] == id) return v["min_stage"].get<int>();
    return -1;
}

// A tour with hand-made stops, for the rules of playing them.
Tour tour_with_stops(const std::string& tmpl, std::vector<long long> fees, const std::string& scope) {
    Tour tour;
    tour.id = tmpl;
    // Copies bonus, cost multiplier and slots from the template with the same id; an unknown id
    // leaves the Tour's defaults in place.
    for (const auto& tt : TOUR_TEMPLATES())
        if (tt.id == tmpl) {
            tour.fan_bonus = tt.fan_bonus;
            tour.cost_mult = tt.cost_mult;
            tour.slots = tt.slots;
        }
    // Stops run on consecutive weeks from 10, all in one city and venue with the scope's travel
    // cost, so the fee is the only thing that differs between them.
    int week = 10;
    for (long long fee : fees) {
        TourStop s;
        s.city = "Hamburg";
        s.scope = scope;
        s.venue_id = "club_klein";
        s.week = week++;
        s.fee = fee;
        s.travel_cost = tour_travel_cost(scope);
        tour.stops.push_back(s);
    }
    return tour;
}

}  // namespace

TEST(Tours, Tables) {
    ASSERT_EQ(TOUR_TEMPLATES().size(), 5u);
    EXPECT_EQ(TOUR_TEMPLATES()[3].id, "eu_tour");
    EXPECT_EQ(TOUR_TEMPLATES()[3].slots, 12);
    EXPECT_EQ(TOUR_TEMPLATES()[3].min_stage, 3);
    ASSERT_EQ(TOUR_CITIES().size(), 15u);
    EXPECT_EQ(TOUR_CITIES()[14].name, "Ibiza");
    EXPECT_EQ(TOUR_CITIES()[14].fee_factor, 2.0);
    EXPECT_EQ(tour_travel_cost("lokal"), 0);
    EXPECT_EQ(tour_travel_cost("international"), 1200);
    EXPECT_EQ(tour_travel_cost("mars"), 0);
}

TEST(Tours, AWeekendTourAtStageZero) {
    // Per stop: venue, city, fee factor.
    auto r = tour_script({B(1), B(0), U(1.0), B(0), B(0), U(0.8), B(1), B(0), U(1.3)});
    ScopedRng scope(r);
    const Tour tour = build_tour("weekend", at_stage(0), 10);
    // Three stops use up all nine scripted draws, three per stop, and the weeks run from the start
    // week 10 to end_week 12, which is start plus stops minus one.
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(tour.name, TOUR_TEMPLATES()[0].name());
    EXPECT_EQ(tour.player_name, "Anna");
    EXPECT_EQ(tour.start_week, 10);
    EXPECT_EQ(tour.end_week, 12);
    EXPECT_TRUE(tour.active);
    EXPECT_FALSE(tour.completed);
    ASSERT_EQ(tour.stops.size(), 3u);
    const std::vector<int> weeks = {tour.stops[0].week, tour.stops[1].week, tour.stops[2].week};
    EXPECT_EQ(weeks, (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(tour.stops[0].venue_id, "bar_klein");
    EXPECT_EQ(tour.stops[0].city, "Berlin");
    EXPECT_EQ(tour.stops[0].fee, 169);  // 130 x 1.3
    EXPECT_EQ(tour.stops[1].fee, 52);   // 50 x 1.3 x 0.8
    EXPECT_EQ(tour.stops[2].fee, 219);
    EXPECT_EQ(tour.stops[0].travel_cost, 0);
    EXPECT_EQ(tour.stops_remaining(), 3);
}

TEST(Tours, StagesChooseVenuesAndCities) {
    // No script is installed here, so the loop repeats with real draws: every venue and city a
    // draw could pick must stay within what the stage allows.
    for (int i = 0; i < 20; ++i) {
        const Tour t0 = build_tour("world", at_stage(0), 1);  // an unknown stage gate is the page's job
        for (const auto& s : t0.stops) {
            EXPECT_EQ(s.city, "Berlin");
            EXPECT_EQ(venue_stage(s.venue_id), 0);
        }
        const Tour t3 = build_tour("eu_tour", at_stage(3), 1);
        for (const auto& s : t3.stops) {
            EXPECT_NE(s.city, "Berlin");
            EXPECT_NE(s.scope, "lokal");
            const int vs = venue_stage(s.venue_id);
            EXPECT_TRUE(vs == 2 || vs == 3) << s.venue_id;
        }
    }
    // An unknown template is the first one.
    EXPECT_EQ(build_tour("space_tour", at_stage(0), 1).id, "weekend");
}

TEST(Tours, LongToursEndWithTheirLastStop) {
    struct Case {
        const char* id;
        int stage, stops;
    };
    // Each template gives its own stop count; the stops take consecutive weeks from 30, and
    // end_week is the week of the last stop.
    for (auto c : {Case{"regional", 1, 5}, Case{"national", 2, 8}, Case{"eu_tour", 3, 12},
                   Case{"world", 4, 20}}) {
        const Tour tour = build_tour(c.id, at_stage(c.stage), 30);
        ASSERT_EQ(static_cast<int>(tour.stops.size()), c.stops) << c.id;
        for (int i = 0; i < c.stops; ++i) EXPECT_EQ(tour.stops[static_cast<size_t>(i)].week, 30 + i);
        EXPECT_EQ(tour.end_week, 30 + c.stops - 1) << c.id;
    }
}

TEST(Tours, StopGradesAndReputation) {
    struct Case {
        double crowd;
        const char* grade;
        double rep_after;
    };
    // Both 0.7 and 0.4 fall into the lower grade, so the thresholds are strict: above 0.7 is great
    // with +1.5, 0.41 up to 0.7 is ok with no change, and 0.4 or less is bad with -2 from 50.
    for (auto c : {Case{0.71, "great", 51.5}, Case{0.7, "ok", 50}, Case{0.41, "ok", 50},
                   Case{0.4, "bad", 48}}) {
        Player p = at_stage(1);
        p.reputation = 50;
        Tour tour = tour_with_stops("regional", {500, 500}, "regional");
        const auto res = play_tour_stop(tour, 0, c.crowd, p);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->result, c.grade) << c.crowd;
        EXPECT_EQ(tour.stops[0].result, c.grade);
        EXPECT_TRUE(tour.stops[0].played);
        EXPECT_DOUBLE_EQ(p.reputation, c.rep_after) << c.crowd;
    }
}

TEST(Tours, FeesFansAndCosts) {
    Player p = at_stage(1);
    p.has_agent = true;
    p.money = 0;
    // With an agent, the 1000 fee is paid out as 850; the 150 of costs is booked on the tour and
    // taken from the player's money, leaving 700.
    Tour tour = tour_with_stops("regional", {1000, 400}, "regional");
    const auto res = play_tour_stop(tour, 0, 0.5, p);
    ASSERT_TRUE(res);
    EXPECT_FALSE(res->completed);
    EXPECT_EQ(res->fee, 850);
    EXPECT_EQ(res->fans, 31);  // 0.5 x 50 x 1.25
    EXPECT_DOUBLE_EQ(p.money, 850 - 150);
    EXPECT_DOUBLE_EQ(p.total_earned, 850);
    EXPECT_DOUBLE_EQ(tour.total_earned, 850);
    EXPECT_DOUBLE_EQ(tour.total_costs, 150);
    // The 31 fans are split 15 and 15, so the two halves round down and need not add up to the
    // stop's total.
    EXPECT_EQ(p.fans_festival, 15);
    EXPECT_EQ(p.fans_social, 15);
    EXPECT_EQ(tour.stops[0].fans_gain, 31);
    EXPECT_EQ(tour.stops_remaining(), 1);

    // Playing it again, or past the end, changes nothing.
    const double money = p.money;
    // An already played stop, an index equal to the stop count and a negative index are each
    // refused with an empty result and no change to the money.
    EXPECT_FALSE(play_tour_stop(tour, 0, 0.9, p));
    EXPECT_FALSE(play_tour_stop(tour, 2, 0.9, p));
    EXPECT_FALSE(play_tour_stop(tour, -1, 0.9, p));
    EXPECT_DOUBLE_EQ(p.money, money);
}

TEST(Tours, TheLastStopCompletesTheTour) {
    Player p = at_stage(0);
    p.reputation = 10;
    Tour tour = tour_with_stops("weekend", {100, 100, 100}, "lokal");
    // Completion follows the number of unplayed stops, not the index, so the third stop played
    // here finishes the tour even though it is index 1.
    ASSERT_TRUE(play_tour_stop(tour, 2, 0.5, p));  // stops may be played out of order
    ASSERT_TRUE(play_tour_stop(tour, 0, 0.5, p));
    const long long social_before = p.fans_social;
    const auto last = play_tour_stop(tour, 1, 0.8, p);  // a great stop: +1.5, then +3
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->completed);
    EXPECT_EQ(last->bonus_fans, 550);
    EXPECT_EQ(p.fans_social, social_before + 22 + 550);  // 0.8 x 50 x 1.1 = 44, half social
    EXPECT_DOUBLE_EQ(p.reputation, 14.5);
    EXPECT_TRUE(tour.completed);
    EXPECT_FALSE(tour.active);
    EXPECT_EQ(tour.stops_remaining(), 0);
}

TEST(Tours, BookingAndAbortingFromThePage) {
    // The cards show the weeks from the first stop to the last.
    std::vector<int> spans;
    // The span is the stop count minus one: weekend 3, regional 5, national 8, eu_tour 12 and
    // world 20 stops, as in LongToursEndWithTheirLastStop.
    for (const TourTemplate& t : TOUR_TEMPLATES()) spans.push_back(tour_span_weeks(t));
    EXPECT_EQ(spans, (std::vector<int>{2, 4, 7, 11, 19}));

    Player p = at_stage(0);
    p.reputation = 7;
    // Locked and unknown templates are refused without a draw.
    auto none = tour_script({});
    {
        ScopedRng scope(none);
        EXPECT_EQ(book_tour(p, "regional", 10).key, "tour_locked_stage");
        EXPECT_EQ(book_tour(p, "nowhere", 10).key, "error_detail");
        EXPECT_EQ(abort_tour(p).key, "tour_no_active");
    }
    EXPECT_FALSE(p.active_tour.has_value());

    auto r = tour_script({B(1), B(0), U(1.0), B(0), B(0), U(0.8), B(1), B(0), U(1.3)});
    {
        ScopedRng scope(r);
        // The same nine draws as in AWeekendTourAtStageZero, so booking builds the tour through
        // the same draws and uses all of them.
        const Outcome o = book_tour(p, "weekend", 10);
        EXPECT_TRUE(o.done);
        EXPECT_EQ(o.key, "tour_booked_msg");
        EXPECT_TRUE(r->finished());
    }
    ASSERT_TRUE(p.active_tour.has_value());
    EXPECT_EQ(p.active_tour->stops.size(), 3u);
    EXPECT_DOUBLE_EQ(p.money, at_stage(0).money) << "booking costs nothing";
    {
        ScopedRng scope(none);
        // While a tour is active, a second booking is refused with a yellow warning, and no draw
        // is taken from the empty script.
        const Outcome second = book_tour(p, "weekend", 10);
        EXPECT_EQ(second.key, "reise_end_tour");
        EXPECT_EQ(second.colour, "YELLOW");
    }
    // Aborting at reputation 7 leaves 0, not below.
    const Outcome aborted = abort_tour(p);
    EXPECT_TRUE(aborted.done);
    EXPECT_EQ(aborted.colour, "RED");
    EXPECT_FALSE(p.active_tour.has_value());
    EXPECT_EQ(p.reputation, 0);
    // An ended tour stays on the player but no longer blocks a booking.
    p.active_tour = Tour{};
    p.active_tour->active = false;
    EXPECT_FALSE(check_book_tour(p, "weekend").has_value());
}
