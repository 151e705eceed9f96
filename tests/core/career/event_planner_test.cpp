/*
 * Checks events a player runs. plan_event builds a PlannedEvent from a format id, the player, the
 * current week and an optional support act, genre and price. execute_event and simulate_event play
 * it once, drawing from rng() in a fixed order: a uniform share draw, a random() trouble roll,
 * then a uniform fan rate. ScopedRng with a ScriptedRandom pins those draws, so attendance,
 * profit, fans and reputation can be traced by hand. Cancelling and the save record built by
 * to_dict and rebuilt by from_dict are checked on events of the same kind.
 */
#include "core/career/event_planner.hpp"

#include <gtest/gtest.h>

#include "core/content/genres.hpp"
#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tvtest;

namespace {

// Throws, so a support-act name missing from the table fails the test instead of handing back a
// reference to nothing.
const tv::SupportAct& act(const std::string& name) {
    for (const auto& a : tv::SUPPORT_ACTS())
        if (a.name == name) return a;
    throw std::runtime_error("no act " + name);
}

}  // namespace

// Week 10 gives week 12. B(2) makes the genre draw pick genres[2], and the total cost is 800 for
// the venue plus 400 for the act.
TEST(PlannedEvent, BookingTakesTheFormatTwoWeeksAheadAndDrawsAGenre) {
    tv::Player p("Kim", "#fff");
    const auto genres = tv::get_all_genres();
    ASSERT_FALSE(genres.empty());
    auto r = std::make_shared<ScriptedRandom>(Script{B(2)});
    tv::ScopedRng scope(r);
    auto e = tv::plan_event("club_night", p, 10, act("SCENE DJ"));
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(e.genre, genres[2]);
    EXPECT_EQ(e.name, "EIGENE CLUB NIGHT");
    EXPECT_EQ(e.player_name, "Kim");
    EXPECT_EQ(e.week_planned, 12);
    EXPECT_EQ(e.capacity, 200);
    EXPECT_EQ(e.venue_cost, 800);
    EXPECT_DOUBLE_EQ(e.ticket_price, 15);
    EXPECT_EQ(e.support_cost, 400);
    EXPECT_EQ(e.support_draw, 200);
    EXPECT_EQ(e.total_cost(), 1200);
    EXPECT_EQ(e.status, "planned");
    EXPECT_FALSE(e.result.has_value());

    // An unknown format is a house party; a given genre and price are kept,
    // a zero price takes the format's.
    auto party = tv::plan_event("garden_party", p, 3, std::nullopt, std::string("Dub Techno"), 12.0);
    EXPECT_EQ(party.format_id, "house_party");
    EXPECT_EQ(party.genre, "Dub Techno");
    EXPECT_DOUBLE_EQ(party.ticket_price, 12);
    auto zero = tv::plan_event("house_party", p, 3, std::nullopt, std::string("EBM"), 0.0);
    EXPECT_DOUBLE_EQ(zero.ticket_price, 10);
}

TEST(PlannedEvent, BreakEvenCoversTheCost) {
    tv::Player p("Kim", "#fff");
    struct Case {
        const char* format;
        const char* support;
        double ticket;
        int visitors;
    };
    // Break-even is the cost divided by the ticket price, rounded up. A house party costs 100 at
    // 10 per ticket, so it needs 10 visitors, and 20 with the opener. Without a ticket price the
    // answer is the whole capacity.
    for (const Case& c : std::vector<Case>{{"house_party", "", 0, 10},
                                           {"house_party", "LOCAL OPENER", 0, 20},
                                           {"club_night", "", 0, 54},  // 800 / 15 = 53.3
                                           {"festival", "NATIONAL ACT", 0, 584},
                                           {"rave", "", -1, 400}}) {
        std::optional<tv::SupportAct> a;
        if (*c.support) a = act(c.support);
        auto e = tv::plan_event(c.format, p, 1, a, std::string("Techno"));
        // A negative ticket in the table is only a marker that sets the price to zero.
        if (c.ticket < 0) e.ticket_price = 0;  // no ticket price: the whole capacity
        EXPECT_EQ(e.break_even_attendance(), c.visitors) << c.format << " " << c.support;
        if (c.ticket == 0 && e.ticket_price > 0) {
            EXPECT_GE(e.break_even_attendance() * e.ticket_price, e.total_cost());
        }
    }
}

TEST(PlannedEvent, SmallHousePartyFillsTheFloorOfTenAndBreaksEvenWithoutGain) {
    tv::Player p("Kim", "#fff");  // 50 fans, reputation 5
    auto e = tv::plan_event("house_party", p, 1, std::nullopt, std::string("Techno"));
    // The booking cost is taken from the player by hand, so the money check below counts the
    // ticket income alone.
    p.money -= e.total_cost();  // the events page pays at booking
    const double money = p.money;
    // base draw 26; share 0.025 + 0.0 -> 0.1 (floor); 2.6 visitors -> 10; no trouble; fans 10 x 0.05
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.0), R(0.5), U(0.05)});
    tv::ScopedRng scope(r);
    const auto s = tv::execute_event(e, p);
    EXPECT_TRUE(r->finished());
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->attendance, 10);
    EXPECT_EQ(s->result, "WEAK");
    EXPECT_DOUBLE_EQ(s->profit, 0);
    EXPECT_EQ(s->fan_gain, 0);
    EXPECT_EQ(s->name, tv::t("event_fmt_house_party"));
    // 10 visitors at 10 each bring 100, exactly the cost, so the profit is 0 and nothing is added
    // to total_earned.
    EXPECT_DOUBLE_EQ(p.money, money + 100);  // the ticket income alone, never the profit on top
    EXPECT_DOUBLE_EQ(p.total_earned, 0);
    EXPECT_DOUBLE_EQ(p.reputation, 3);  // no profit costs 2
    EXPECT_EQ(e.status, "played");
    EXPECT_EQ(e.result_text(), tv::t("event_fmt_house_party") + ": " + tv::t("event_result_weak") + " \u2014 +0€");

    // Played once only.
    EXPECT_FALSE(tv::simulate_event(e, p).has_value());
}

TEST(PlannedEvent, CrowdShareSupportDrawTroubleAndFans) {
    tv::Player p("Kim", "#fff");
    p.reputation = 60;
    p.fans_social = 9950;  // 10000 fans in all
    struct Case {
        const char* format;
        const char* support;
        double share_draw;
        double trouble_roll;
        int attendance;
        const char* grade;
    };
    const std::vector<Case> cases = {
        // club night with the scene DJ: 200 x share + 200 always hits the capacity
        {"club_night", "SCENE DJ", -0.2, 0.9, 200, "WEAK"},
        // rave: base min(400, 300 + 300) = 400; share 0.3 + 0.3 = 0.6 -> 240 visitors
        {"rave", "", 0.3, 0.9, 240, "OK"},
        // the same rave in trouble keeps 30 %: 72
        {"rave", "", 0.3, 0.1, 72, "PROBLEM"},
        // open air with the regional act: base 1400, share 0.6 -> 840 + 800 = 1640 -> 1500
        {"open_air", "REGIONAL ACT", 0.3, 0.9, 1500, "OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.support);
        // Each case starts from a fresh copy of the player, so money, fans and reputation do not
        // carry over.
        tv::Player q = p;
        std::optional<tv::SupportAct> a;
        if (*c.support) a = act(c.support);
        auto e = tv::plan_event(c.format, q, 1, a, std::string("Techno"));
        const double money = q.money;
        auto r = std::make_shared<ScriptedRandom>(Script{U(c.share_draw), R(c.trouble_roll), U(0.05)});
        tv::ScopedRng scope(r);
        const auto s = tv::simulate_event(e, q);
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(s->attendance, c.attendance);
        EXPECT_EQ(s->result, c.grade);
        const double income = c.attendance * e.ticket_price;
        EXPECT_DOUBLE_EQ(s->profit, income - e.total_cost());
        EXPECT_DOUBLE_EQ(q.money, money + income);
        EXPECT_DOUBLE_EQ(q.total_earned, std::max(0.0, s->profit));
        // The fan gain is attendance × 0.05, rounded down: 240 visitors give 12, split 6 to local
        // and 6 to social fans.
        const long long fans = static_cast<long long>(c.attendance * 0.05);
        EXPECT_EQ(s->fan_gain, fans);
        EXPECT_EQ(q.fans_local, 50 + fans / 2);
        EXPECT_EQ(q.fans_social, 9950 + fans / 2);
        // The share is 0.3 plus the draw, held between 0.1 and 1.0.
        const double share = std::clamp(0.3 + c.share_draw, 0.1, 1.0);
        // With a profit the reputation rises by share × 3, so the rave at 0.6 ends at 61.8.
        // Without a profit it loses 2.
        EXPECT_DOUBLE_EQ(q.reputation, s->profit > 0 ? 60 + share * 3 : 58);
    }
}

TEST(PlannedEvent, TroubleCanDropBelowTheFloor) {
    tv::Player p("Kim", "#fff");
    auto e = tv::plan_event("house_party", p, 1, std::nullopt, std::string("Techno"));
    // A trouble roll of 0.01 keeps 30 % of the floor of 10, so 3 visitors come. They bring 30
    // against the cost of 100, a loss of 70, and the fan gain is 3 × 0.08 = 0.24, which rounds
    // down to none.
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.0), R(0.01), U(0.08)});
    tv::ScopedRng scope(r);
    EXPECT_EQ(tv::simulate_event(e, p)->attendance, 3);
    EXPECT_EQ(e.result_text(), tv::t("event_fmt_house_party") + ": " + tv::t("event_result_problem") + " \u2014 -70€");
}

TEST(PlannedEvent, CancellingCostsHalfTheVenueAsFarAsTheMoneyGoes) {
    struct Case {
        double money;
        double after;
    };
    // The fee is 15000, half the venue, but it is taken only down to zero. 4000 drops to 0, while
    // money already at or below zero stays as it is. The returned fee is the same in every case.
    for (const Case& c : std::vector<Case>{{50000, 35000}, {4000, 0}, {-500, -500}, {0, 0}}) {
        tv::Player p("Kim", "#fff");
        auto e = tv::plan_event("festival", p, 1, act("LOCAL OPENER"), std::string("Techno"));
        p.money = c.money;
        EXPECT_EQ(tv::cancel_event(e, p), 15000);  // the act's cost does not count
        EXPECT_DOUBLE_EQ(p.money, c.after) << c.money;
        EXPECT_EQ(e.status, "cancelled");
        EXPECT_FALSE(tv::simulate_event(e, p).has_value());
        EXPECT_EQ(e.result_text(), "EIGENES FESTIVAL: " + tv::t("event_result_cancelled"));
    }
}

TEST(PlannedEvent, SaveRecordKeepsItsFifteenFieldsAndItsGenre) {
    tv::Player p("Kim", "#fff");
    auto e = tv::plan_event("open_air", p, 30, act("SCENE DJ"), std::string("Acid Techno"));
    // The planned text shows the week the event takes place, 30 + 2.
    EXPECT_EQ(e.result_text(), tv::t("event_fmt_open_air") + ": " + tv::t("plan_planned_events") + " (W32)");
    const tv::Json d = e.to_dict();
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"format_id", "name", "player_name", "week_planned", "capacity",
                                              "venue_cost", "ticket_price", "risk", "genre", "support_act",
                                              "support_cost", "support_draw", "status", "result", "profit"}));
    EXPECT_EQ(d["support_act"], tv::parse_json(R"({"name": "SCENE DJ", "cost": 400, "draw": 200})"));
    EXPECT_TRUE(d["result"].is_null());
    // A whole ticket price is stored as a JSON integer, not a float.
    EXPECT_TRUE(d["ticket_price"].is_number_integer());

    // Rebuilding draws nothing: a scripted generator with no answers would fail.
    auto none = std::make_shared<ScriptedRandom>(Script{});
    tv::ScopedRng scope(none);
    const auto back = tv::PlannedEvent::from_dict(tv::parse_json(tv::dump_json(d)));
    EXPECT_EQ(back.to_dict(), d);
    EXPECT_EQ(back.genre, "Acid Techno");
    // Only the format and the week are given. The status falls back to planned, and there is no
    // support act and no support cost.
    const auto thin = tv::PlannedEvent::from_dict(tv::parse_json(R"({"format_id": "rave", "week_planned": 4})"));
    EXPECT_EQ(thin.status, "planned");
    EXPECT_FALSE(thin.support_act.has_value());
    EXPECT_EQ(thin.support_cost, 0);
}

TEST(PlannedEvent, AnEventWhoseWeekHasPassedStillPlays) {
    tv::Player p("Kim", "#fff");
    auto e = tv::plan_event("house_party", p, 1, std::nullopt, std::string("Techno"));
    auto back = tv::PlannedEvent::from_dict(e.to_dict());
    // The event was planned for week 3, and execute_event still plays it without checking the
    // week.
    EXPECT_LT(back.week_planned, 10);
    EXPECT_TRUE(tv::execute_event(back, p).has_value());
}
