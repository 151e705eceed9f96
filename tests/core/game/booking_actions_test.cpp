// The booking actions: accepting within the slots and outside a lock, taking
// an acceptance back, the probe set under the same rules, declining, looking,
// and the quick journey abroad.

#include "core/game/booking_actions.hpp"

#include <gtest/gtest.h>

#include "core/base/format.hpp"
#include "core/game/game_state.hpp"
#include "core/player/residency.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"
#include "support/outcome_text.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

BookingOffer offer(const std::string& id, int week, bool accepted = false) {
    BookingOffer o;
    o.id = id;
    o.venue_name = "Club " + id;
    o.week = week;
    o.accepted = accepted;
    return o;
}

BookingOffer abroad(const std::string& id, int week, const std::string& city) {
    BookingOffer o = offer(id, week, true);
    o.needs_travel = true;
    o.city_id = city;
    return o;
}

// Refused: the same answer from check and action, nothing changed.
template <class Check, class Act>
void expect_refused(Player& p, Check check, Act act, const std::string& key, const std::string& what) {
    SCOPED_TRACE(what);
    tvtest::expect_refused(p, check, act, key);
}

}  // namespace

TEST(BookingActions, AcceptIsRefusedUnderLockWithoutSlotsOnTourOrForAGoneOffer) {
    GameState gs;
    gs.current_week = 10;
    struct Case {
        const char* what;
        void (*setup)(Player&);
        size_t index;
        const char* key;
    };
    const Case cases[] = {
        {"lock", [](Player& p) { p.booking_lock = true; p.booking_lock_weeks = 2; }, 0, "booking_locked"},
        {"stage 0 full", [](Player& p) { p.booking_offers.insert(p.booking_offers.begin(), 2, offer("a", 11, true)); },
         2, "booking_no_slots_short"},
        {"tour", [](Player& p) { p.stage = 3; p.active_tour = Tour{}; p.active_tour->active = true; }, 0,
         "booking_no_slots_short"},
        {"gone", [](Player&) {}, 5, "booking_offer_gone"},
    };
    for (const Case& c : cases) {
        Player p("P", "#FFFFFF");
        p.booking_offers = {offer("x", 12)};
        c.setup(p);
        expect_refused(
            p, [&] { return check_accept_offer(p, gs, c.index); }, [&] { return accept_offer(p, gs, c.index); },
            c.key, c.what);
    }
    Player p("P", "#FFFFFF");
    p.booking_lock = true;
    p.booking_lock_weeks = 2;
    EXPECT_EQ(tvtest::param(accept_offer(p, gs, 0), "weeks"), "<missing>");  // no offer: gone, not locked
    p.booking_offers = {offer("x", 12)};
    EXPECT_EQ(tvtest::param(accept_offer(p, gs, 0), "weeks"), "2");
}

TEST(BookingActions, AcceptMarksOnlyThatOfferAndWithdrawingTakesItBack) {
    GameState gs;
    Player p("P", "#FFFFFF");
    p.booking_offers = {offer("a", 11, true), offer("b", 12), offer("c", 13)};
    EXPECT_FALSE(check_accept_offer(p, gs, 1));
    const Outcome out = accept_offer(p, gs, 1);
    EXPECT_TRUE(out.done);
    EXPECT_TRUE(out.key.empty());  // the page shows the accepted card itself
    EXPECT_TRUE(p.booking_offers[1].accepted);
    EXPECT_FALSE(p.booking_offers[2].accepted);

    // Both stage-0 slots are taken: a third is refused until one is taken back,
    // and taking back is allowed under a lock too.
    EXPECT_EQ(accept_offer(p, gs, 2).key, "booking_no_slots_short");
    p.booking_lock = true;
    EXPECT_TRUE(withdraw_offer(p, 0).done);
    EXPECT_FALSE(p.booking_offers[0].accepted);
    EXPECT_EQ(accept_offer(p, gs, 2).key, "booking_locked");
    p.booking_lock = false;
    EXPECT_TRUE(accept_offer(p, gs, 2).done);
    expect_refused(
        p, [&] { return check_withdraw_offer(p, 3); }, [&] { return withdraw_offer(p, 3); }, "booking_offer_gone",
        "withdraw gone");
}

// Every way of booking a gig meets the same rules: an offer accepted on any
// page or dialog, and the residency's probe set. A refusal changes nothing
// and names its reason.
TEST(BookingActions, EveryBookingMeetsTheSameRules) {
    GameState gs;
    gs.current_week = 10;
    const auto probe_pending = [](Player& p) {
        ResidentApplication app;
        app.club_id = "kiezkeller";
        app.club_name = "Kiezkeller";
        app.status = "probeset";
        p.resident_applications = {app};
    };
    struct Case {
        const char* what;
        void (*setup)(Player&);
        const char* key;
    };
    const Case cases[] = {
        {"lock", [](Player& p) { p.booking_lock = true; p.booking_lock_weeks = 3; }, "booking_locked"},
        {"slots", [](Player& p) { p.booking_offers.insert(p.booking_offers.begin(), 2, offer("a", 11, true)); },
         "booking_no_slots_short"},
        {"tour", [](Player& p) { p.active_tour = Tour{}; p.active_tour->active = true; }, "booking_no_slots_short"},
    };
    for (const Case& c : cases) {
        {
            Player p("P", "#FFFFFF");
            p.booking_offers = {offer("x", 12)};
            c.setup(p);
            const size_t last = p.booking_offers.size() - 1;
            expect_refused(
                p, [&] { return check_accept_offer(p, gs, last); }, [&] { return accept_offer(p, gs, last); }, c.key,
                std::string("offer, ") + c.what);
        }
        {
            Player p("P", "#FFFFFF");
            probe_pending(p);
            c.setup(p);
            expect_refused(
                p, [&] { return check_book_probe_set(p, gs, 0); }, [&] { return book_probe_set(p, gs, 0); }, c.key,
                std::string("probe set, ") + c.what);
        }
    }
    // Free of them, the probe set is booked as the residency rule books it.
    Player p("P", "#FFFFFF");
    probe_pending(p);
    const Outcome booked = book_probe_set(p, gs, 0);
    EXPECT_TRUE(booked.done);
    EXPECT_EQ(booked.key, "resident_probeset");
    ASSERT_EQ(p.booking_offers.size(), 1u);
    EXPECT_TRUE(p.booking_offers[0].accepted);
    EXPECT_EQ(p.resident_applications[0].status, "invited");
}

// One city a week: with a gig in Wien taken for week 13, a Paris gig of the
// same week is refused, naming Wien; a week later it can be taken.
TEST(BookingActions, TwoCitiesInOneWeekCannotBothBeTaken) {
    GameState gs;
    gs.current_week = 10;
    for (const int paris_week : {13, 14}) {
        Player p("P", "#FFFFFF");
        BookingOffer paris = abroad("p", paris_week, "paris");
        paris.accepted = false;
        p.booking_offers = {abroad("w", 13, "wien"), paris};
        if (paris_week == 14) {
            EXPECT_TRUE(accept_offer(p, gs, 1).done);
            continue;
        }
        expect_refused(
            p, [&] { return check_accept_offer(p, gs, 1); }, [&] { return accept_offer(p, gs, 1); }, "booking_clash",
            "same week");
        EXPECT_EQ(tvtest::param(accept_offer(p, gs, 1), "city"), "Wien");
        // With Wien taken back, Paris is free to take.
        ASSERT_TRUE(withdraw_offer(p, 0).done);
        EXPECT_TRUE(accept_offer(p, gs, 1).done);
    }
}

TEST(BookingActions, DeclineTakesTheOfferOutAndLookingMarksAllSeen) {
    Player p("P", "#FFFFFF");
    p.booking_offers = {offer("a", 11), offer("b", 12), offer("c", 13)};
    const Outcome out = decline_offer(p, 1);
    EXPECT_TRUE(out.done);
    EXPECT_TRUE(out.key.empty());
    ASSERT_EQ(p.booking_offers.size(), 2u);
    EXPECT_EQ(p.booking_offers[1].id, "c");
    expect_refused(
        p, [&] { return check_decline_offer(p, 2); }, [&] { return decline_offer(p, 2); }, "booking_offer_gone",
        "decline gone");

    EXPECT_TRUE(mark_offers_seen(p).done);
    EXPECT_TRUE(p.booking_offers[0].seen && p.booking_offers[1].seen);
}

TEST(BookingActions, QuickTravelPlansTheJourneyOrSaysWhyNot) {
    GameState gs;
    gs.current_week = 10;
    const auto check = [&](Player& p) { return check_quick_travel(p, 0, gs.current_week); };
    {
        Player p("P", "#FFFFFF");
        p.booking_offers = {abroad("a", 14, "nowhere")};
        expect_refused(
            p, [&] { return check(p); }, [&] { return quick_travel(p, gs, 0); }, "reise_no_route", "no route");
    }
    {
        Player p("P", "#FFFFFF");
        p.booking_offers = {abroad("a", 14, "london")};
        const int cost = route_totals(find_route("berlin", "london", 3)).second;
        ASSERT_GT(cost, 0);
        p.money = cost - 1;
        expect_refused(
            p, [&] { return check(p); }, [&] { return quick_travel(p, gs, 0); }, "not_enough_money_cost", "money");
        EXPECT_EQ(tvtest::param(quick_travel(p, gs, 0), "cost"), fmt_money(cost));
        // The travel page words the same refusal and the booking its own way.
        EXPECT_EQ(quick_travel(p, gs, 0, JourneyPage::travel).key, "shop_no_money_travel");
        {
            Player q = p;
            q.money = cost;
            const Outcome from_travel = quick_travel(q, gs, 0, JourneyPage::travel);
            EXPECT_EQ(from_travel.text(), "Reise nach London geplant!");
            EXPECT_EQ(q.travel_plan.size(), 1u);
        }

        // Enough money: the journey is planned, nothing is paid yet.
        p.money = cost;
        const Outcome out = tvtest::expect_done(
            [&] { return check(p); }, [&] { return quick_travel(p, gs, 0); }, "msg_travel_planned", "GREEN");
        EXPECT_EQ(tvtest::param(out, "arrive"), "13");
        EXPECT_EQ(p.money, cost);
        ASSERT_EQ(p.travel_plan.size(), 1u);
        EXPECT_EQ(p.travel_plan[0].status, "planned");
        EXPECT_EQ(p.travel_plan[0].destination, "london");
        // Covered now: a second press is refused, no second journey.
        tvtest::expect_refused(
            p, [&] { return check(p); }, [&] { return quick_travel(p, gs, 0); }, "booking_travel_not_needed",
            "YELLOW");
    }
    {
        // A gig next week: the journey arrives at the end of this one, in
        // time; a gig of this week can no longer be reached.
        Player p("P", "#FFFFFF");
        p.current_city.clear();  // a record without travel fields gets them
        p.booking_offers = {abroad("a", 11, "hamburg"), abroad("b", 10, "hamburg")};
        EXPECT_FALSE(check(p));
        EXPECT_EQ(tvtest::param(quick_travel(p, gs, 0), "arrive"), "10");
        EXPECT_EQ(p.current_city, "berlin");
        ASSERT_EQ(p.travel_plan.size(), 1u);
        EXPECT_EQ(p.travel_plan[0].depart_week, 10);
        EXPECT_TRUE(gig_reached(p, p.booking_offers[0]));
        const Outcome late = quick_travel(p, gs, 1);
        EXPECT_EQ(late.key, "booking_travel_too_late");
        EXPECT_EQ(p.travel_plan.size(), 1u);
    }
    {
        // From where a planned journey leaves the player by then, and home
        // whatever the money.
        Player p("P", "#FFFFFF");
        p.money = 0;
        p.current_city = "muenchen";
        plan_travel(p, "koeln", 11, find_route("muenchen", "koeln", 3));
        p.booking_offers = {abroad("a", 14, "berlin"), abroad("b", 14, "hamburg")};
        const Outcome home = quick_travel(p, gs, 0);
        EXPECT_TRUE(home.done) << home.text();
        EXPECT_EQ(p.travel_plan.back().arrive_week, 13);
        EXPECT_EQ(route_description(p.travel_plan.back().route), "KOELN → BERLIN");
        EXPECT_EQ(p.travel_plan.back().total_cost, 60);
        EXPECT_EQ(quick_travel(p, gs, 1).key, "not_enough_money_cost");
    }
    Player p("P", "#FFFFFF");
    expect_refused(
        p, [&] { return check(p); }, [&] { return quick_travel(p, gs, 0); }, "booking_offer_gone", "gone");
}

TEST(BookingActions, AGigNoJourneyReachesInTimeCannotBeTaken) {
    GameState gs;
    gs.current_week = 10;
    struct Case {
        const char* what;
        std::string city;
        int week;
        bool needs_travel;
        bool refused;
    };
    const Case cases[] = {
        {"elsewhere this week", "hamburg", 10, true, true},
        {"elsewhere next week", "hamburg", 11, true, false},
        {"no route there", "madrid", 14, true, true},
        {"here this week", "berlin", 10, true, false},
        {"the home scene", "berlin", 10, false, false},
    };
    for (const Case& c : cases) {
        Player p("P", "#FFFFFF");
        BookingOffer o = abroad("a", c.week, c.city);
        o.accepted = false;
        o.needs_travel = c.needs_travel;
        p.booking_offers = {o};
        if (c.refused) {
            expect_refused(
                p, [&] { return check_accept_offer(p, gs, 0); }, [&] { return accept_offer(p, gs, 0); },
                "booking_out_of_reach", c.what);
        } else {
            EXPECT_TRUE(accept_offer(p, gs, 0).done) << c.what;
        }
    }
}
