// The events page's actions: booking a format (with a support act) and
// cancelling a planned event; the messages read as the page wrote them.

#include <gtest/gtest.h>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/game/dilemmas.hpp"
#include "core/game/event_booking.hpp"
#include "core/player/player.hpp"
#include "support/outcome_text.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

// A club night costs 800 € for the venue plus the act; booked in week 10, it is planned for week
// 12. check_book_event gives a false result when booking is allowed.
TEST(EventActions, BookingPaysLogsAndPlansTwoWeeksAhead) {
    load_language("de");
    Player p("P", "#FFFFFF");
    p.money = 2000;
    const SupportAct act = SUPPORT_ACTS().front();
    EXPECT_FALSE(check_book_event(p, "club_night", act));
    const Outcome out = book_event(p, "club_night", act, 10);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.colour, "GREEN");
    const int total = 800 + act.cost;
    EXPECT_EQ(p.money, 2000 - total);
    ASSERT_EQ(p.planned_events.size(), 1u);
    EXPECT_EQ(p.planned_events[0].week_planned, 12);
    EXPECT_EQ(p.planned_events[0].status, "planned");
    ASSERT_FALSE(p._all_transactions.empty());
    EXPECT_EQ(p._all_transactions.back().amount, -total);
    // The page's message, word for word.
    EXPECT_EQ(out.text(), "EIGENE CLUB NIGHT + " + act.name + t("event_booked_sep") + fmt_money(total) +
                              t("event_booked_week") + "12");
    // Without an act the label has no " + " part. A house party costs 100 € and is still planned
    // two weeks ahead, for week 12.
    EXPECT_EQ(book_event(p, "house_party", std::nullopt, 10).text(),
              t("event_fmt_house_party") + t("event_booked_sep") + fmt_money(100) + t("event_booked_week") + "12");
}

TEST(EventActions, BookingRefusedWithoutTheMoneyOrForAnUnknownFormat) {
    struct Case {
        const char* format;
        double money;
        bool act;
        const char* key;
    };
    // An unknown id used to be planned as the first format for the act's price alone.
    for (const Case c : {Case{"club_night", 799, false, "shop_no_money"}, Case{"club_night", 850, true, "shop_no_money"},
                         Case{"no_such_party", 5000, true, "event_unknown_format"}}) {
        // 799 € misses the 800 € venue by one. 850 € with the act is short too, so the act costs
        // more than 50 €. An unknown format is refused even with 5000 €.
        SCOPED_TRACE(c.format);
        Player p("P", "#FFFFFF");
        p.money = c.money;
        const std::optional<SupportAct> act = c.act ? std::optional(SUPPORT_ACTS().front()) : std::nullopt;
        tvtest::expect_refused(
            p, [&] { return check_book_event(p, c.format, act); },
            [&] { return book_event(p, c.format, act, 10); }, c.key);
    }
}

// Booking from 2000 € leaves 1200 €. Cancelling costs half the 800 € venue, 400 €, and marks the
// event cancelled.
TEST(EventActions, CancellingCostsHalfTheVenueOnceAndOnlyWhilePlanned) {
    load_language("de");
    Player p("P", "#FFFFFF");
    p.money = 2000;
    ASSERT_TRUE(book_event(p, "club_night", std::nullopt, 10).done);
    const Outcome out = cancel_planned_event(p, 0);
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.colour, "YELLOW");
    EXPECT_EQ(p.money, 1200 - 400);
    EXPECT_EQ(p.planned_events[0].status, "cancelled");
    EXPECT_EQ(out.text(), "EIGENE CLUB NIGHT" + t("event_cancelled_sep") + fmt_money(400) + t("event_cancel_fee"));

    // A second cancel of index 0 fails because the event is no longer planned, and index 1, which
    // does not exist, gives the same key.
    for (const size_t i : {size_t(0), size_t(1)})
        tvtest::expect_refused(
            p, [&] { return check_cancel_planned_event(p, i); }, [&] { return cancel_planned_event(p, i); },
            "event_not_planned");
}

// The first option adds 300 € and takes 2 reputation. The second has no label, which the message
// shows as "?". check_answer_dilemma sees only the decision, so index 2 is refused without any
// player.
TEST(DilemmaActions, AnAnswerAppliesItsEffectAndNamesIt) {
    WeeklyDecision d;
    d.options = {DilemmaOption{"Take it", Json{{"money", 300}, {"rep_delta", -2}}}, DilemmaOption{"", Json::object()}};
    Player p("P", "#FFFFFF");
    p.money = 100;
    p.reputation = 10;
    const Outcome out = tvtest::expect_done(
        [&] { return check_answer_dilemma(d, 0); }, [&] { return answer_dilemma(p, d, 0); }, "decided", "YELLOW");
    EXPECT_EQ(tvtest::param(out, "label"), "Take it");
    EXPECT_EQ(p.money, 400);
    EXPECT_EQ(p.reputation, 8);
    EXPECT_EQ(tvtest::param(answer_dilemma(p, d, 1), "label"), "?");

    tvtest::expect_refused(
        p, [&] { return check_answer_dilemma(d, 2); }, [&] { return answer_dilemma(p, d, 2); },
        "dilemma_unknown_option");
}
