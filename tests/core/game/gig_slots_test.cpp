// How many gigs fit at once, when an offer lapses, and whether a journey
// reaches a gig abroad in time.

#include "core/game/gig_slots.hpp"

#include <gtest/gtest.h>

#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

using namespace tv;

namespace {

BookingOffer offer(int week, bool accepted, int ttl = 2) {
    BookingOffer o;
    o.id = "o" + std::to_string(week);
    o.venue_name = "Club";
    o.week = week;
    o.ttl = ttl;
    o.accepted = accepted;
    return o;
}

}  // namespace

TEST(GigSlots, TotalsByStageAndAgent) {
    GameState gs;
    struct Case { int stage; bool agent; int total; };
    for (const Case c : {Case{0, false, 2}, Case{0, true, 3}, Case{1, false, 3}, Case{2, true, 4},
                         Case{3, false, 4}, Case{3, true, 5}, Case{4, true, 5}}) {
        Player p("P", "#FFFFFF");
        p.stage = c.stage;
        p.has_agent = c.agent;
        const GigSlots s = get_gig_slots(p, gs);
        EXPECT_EQ(s.total, c.total) << c.stage << " " << c.agent;
        EXPECT_EQ(s.free, c.total);
        EXPECT_FALSE(s.reason);
    }
}

TEST(GigSlots, AcceptedGigsHoldSlotsWhateverTheirWeek) {
    GameState gs;
    gs.current_week = 10;
    Player p("P", "#FFFFFF");
    p.stage = 1;
    p.has_agent = true;
    p.booking_offers = {offer(10, true), offer(11, true), offer(13, true), offer(12, false)};
    GigSlots s = get_gig_slots(p, gs);
    EXPECT_EQ(s.total, 4);
    EXPECT_EQ(s.free, 1);

    // Stage 0 full: nothing free, no reason (the page says why itself).
    Player q("Q", "#FFFFFF");
    q.booking_offers = {offer(10, true), offer(11, true), offer(11, true), offer(12, false)};
    s = get_gig_slots(q, gs);
    EXPECT_EQ(s.free, 0);
    EXPECT_FALSE(s.reason);
}

TEST(GigSlots, ActiveTourBlocksWithReason) {
    GameState gs;
    Player p("P", "#FFFFFF");
    p.stage = 3;
    p.active_tour = Tour{};
    p.active_tour->active = true;
    GigSlots s = get_gig_slots(p, gs);
    EXPECT_EQ(s.free, 0);
    EXPECT_EQ(s.total, 4);
    ASSERT_TRUE(s.reason);
    p.active_tour->active = false;
    s = get_gig_slots(p, gs);
    EXPECT_EQ(s.free, 4);
    EXPECT_FALSE(s.reason);
}

TEST(GigSlots, WeeksLeftUntilTheOfferLapses) {
    struct Case { int ttl, gig, now, left; };
    for (const Case c : {Case{2, 12, 10, 4}, Case{2, 12, 12, 2}, Case{2, 12, 13, 1}, Case{2, 12, 14, 0},
                         Case{2, 12, 20, 0}, Case{3, 12, 10, 5}, Case{3, 12, 16, 0}}) {
        EXPECT_EQ(offer_weeks_left(offer(c.gig, false, c.ttl), c.now), c.left)
            << c.ttl << " " << c.gig << " " << c.now;
    }
}

TEST(GigSlots, JourneyMustArriveBeforeTheGigWeek) {
    Player p("P", "#FFFFFF");
    p.current_city = "berlin";
    BookingOffer o = offer(12, true);
    o.needs_travel = true;
    o.city_id = "hamburg";
    p.booking_offers = {o};
    EXPECT_FALSE(gig_travel_covered(p, o));
    EXPECT_EQ(get_travel_warning(p, 10).size(), 1u);

    // Arriving in the gig week is too late: the journey completes after the gigs.
    plan_travel(p, "hamburg", 12, find_route("berlin", "hamburg", 3));
    EXPECT_FALSE(gig_travel_covered(p, o));
    EXPECT_EQ(get_travel_warning(p, 10).size(), 1u);

    plan_travel(p, "hamburg", 11, find_route("berlin", "hamburg", 3));
    EXPECT_TRUE(gig_travel_covered(p, o));
    EXPECT_TRUE(get_travel_warning(p, 10).empty());

    // A journey elsewhere or already cancelled does not count.
    p.travel_plan.clear();
    plan_travel(p, "munich", 10, find_route("berlin", "munich", 3));
    plan_travel(p, "hamburg", 10, find_route("berlin", "hamburg", 3)).status = "cancelled";
    EXPECT_FALSE(gig_travel_covered(p, o));

    // Being there already covers it, unless a journey leaves before; an
    // offer without travel is always covered.
    p.current_city = "hamburg";
    EXPECT_FALSE(gig_travel_covered(p, o)) << "the journey to Munich leaves Hamburg in week 10";
    p.travel_plan.clear();
    EXPECT_TRUE(gig_travel_covered(p, o));
    p.current_city = "berlin";
    o.needs_travel = false;
    EXPECT_TRUE(gig_travel_covered(p, o));
}
