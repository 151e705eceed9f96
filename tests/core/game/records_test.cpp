// Saved forms of the game's records, and the log, statistics and calendar
// that keep them.

#include <gtest/gtest.h>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/game/calendar.hpp"
#include "core/game/game_state.hpp"
#include "core/game/stats.hpp"
#include "core/player/booking_offer.hpp"
#include "core/player/finance_history_row.hpp"
#include "core/player/gig_history_entry.hpp"
#include "core/player/transaction_entry.hpp"
#include "support/round_trip.hpp"

using namespace tv;
using tv::test::expect_round_trip;

// Each record is filled with values that differ from its defaults, then checked with
// expect_round_trip under its type name.
TEST(GameRecords, RoundTrips) {
    BookingOffer o;
    o.id = "berghain_w22_1234";
    o.venue_id = "berghain";
    o.venue_name = "Bergwerk";
    o.city_id = "berlin";
    o.city_name = "Berlin";
    o.country = "DE";
    o.fee = 1200;
    o.fee_gross = 1200;
    o.travel_cost = 0;
    o.capacity = 1500;
    o.ttl = 3;
    o.week = 22;
    o.accepted = true;
    o.is_world_club = true;
    o.app_ref = Json{{"club_id", "tresor"}, {"status", "invited"}};
    o.seen = true;
    expect_round_trip(o, "BookingOffer");

    GigHistoryEntry g{"living_room", "WOHNZIMMER-PARTY", "WOHNZIMMER-PARTY", "BAD", 0.171, 39, 0, 4};
    expect_round_trip(g, "GigHistoryEntry");
    FinanceHistoryRow row;
    row.week = 53;
    // Week 53 is the first week of year two, matching the year reported by the weekly snapshot
    // test.
    row.year = 2;
    row.week_in_year = 1;
    row.gig_income = 350.5;
    row.rent = 350;
    // A negative balance with cents checks that signs and fractions survive the round trip.
    row.balance = -12.25;
    expect_round_trip(row, "FinanceHistoryRow");
    expect_round_trip(TransactionEntry{-200, "Netzwerk", "Kontakt gepflegt: Mia"}, "TransactionEntry");

    GameState gs;
    Player p("Anna", "#00DCC8");
    gs.add_news("Hallo", &p, "good", "news_release", Json{{"title", "X"}});
    expect_round_trip(gs.news_feed[0], "NewsEntry");

    // record_week works from gs.players, so the player is added first to give the snapshot an
    // entry.
    gs.players.push_back(p);
    record_week(gs);
    expect_round_trip(gs.stat_history[0], "StatSnapshot");
    expect_round_trip(CalendarEntry(12, "gig", "GIG: Tresor", "DJ X | +350€", "", Json{{"fee", 350}}),
                      "CalendarEntry");
}

// No saved shape may throw. Missing city fields become "berlin" and a missing ttl becomes 5.
// Capacity, week and id stay null. Wrongly typed values fall back: a text fee gives 0, a
// fractional fee is cut to 500, and a text flag gives false.
TEST(GameRecords, OffersFromHandEditedSaves) {
    struct Case {
        const char* label;
        Json saved;
        const char* key;
        Json expected;
    };
    const Case cases[] = {
        {"no city", Json{{"venue_id", "x"}}, "city_id", "berlin"},
        {"no city name", Json{{"venue_id", "x"}}, "city_name", "berlin"},
        {"no ttl", Json::object(), "ttl", 5},
        {"no capacity: stays missing", Json::object(), "capacity", nullptr},
        {"no week: stays missing, due at once", Json::object(), "week", nullptr},
        {"no id", Json{{"venue_id", "x"}}, "id", nullptr},
        {"a numeric id", Json{{"id", 17}}, "id", nullptr},
        {"a fee as text", Json{{"fee", "500"}}, "fee", 0},
        {"a fee with cents", Json{{"fee", 500.9}}, "fee", 500},
        {"a week as text", Json{{"week", "3"}}, "week", nullptr},
        {"a flag as text", Json{{"accepted", "true"}}, "accepted", false},
        {"a city as a number", Json{{"city_id", 7}}, "city_id", "berlin"},
        {"not a record at all", Json("offer"), "fee", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BookingOffer o;
        EXPECT_NO_THROW(o = BookingOffer::from_dict(c.saved));
        EXPECT_EQ(o.to_dict().at(c.key), c.expected);
    }
    // Without an id the offer's set is kept under its venue id.
    EXPECT_EQ(BookingOffer::from_dict(Json{{"id", 17}, {"venue_id", "tresor"}}).set_key(), "tresor");
    EXPECT_EQ(BookingOffer::from_dict(Json{{"id", "b7"}, {"venue_id", "tresor"}}).set_key(), "b7");
}

TEST(Statistics, WeeklySnapshot) {
    GameState gs;
    gs.current_week = 53;
    Player& zed = gs.players.emplace_back("Zed", "#FA4C29");
    Player& amy = gs.players.emplace_back("Amy", "#00DCC8", false);
    zed.reputation = 5.25;
    zed.total_earned = 1234.125;  // a true half: to the even cent
    zed.tracks.emplace_back("A", "Techno", 0.5, "Zed", 1).streams = 100;
    zed.tracks.emplace_back("B", "Techno", 0.5, "Zed", 2).streams = 23;
    zed.gigs_played = 4;
    amy.money = -12.346;
    amy.stage = 2;
    // Zed's money (800.0) and the fan counts (50) come from a player's defaults. Reputation 5.25
    // is also an exact half, so it rounds to the even 5.2, while Amy's −12.346 rounds to −12.35.
    record_week(gs);

    ASSERT_EQ(gs.stat_history.size(), 1u);
    // Turn order, never sorted; money, reputation and earnings stay floats.
    EXPECT_EQ(dump_json(gs.stat_history[0].to_dict(), -1),
              R"({"week":53,"year":2,"players":{)"
              R"("Zed":{"money":800.0,"fans":50,"rep":5.2,"streams":123,"gigs":4,"stage":0,"tracks":2,)"
              R"("earned":1234.12},)"
              R"("Amy":{"money":-12.35,"fans":50,"rep":5.0,"streams":0,"gigs":0,"stage":2,"tracks":0,)"
              R"("earned":0.0}}})");
}

TEST(Statistics, KeepsTheNewestFiveHundred) {
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29");
    // 501 weeks against a cap of 500: only week 1, the oldest, is dropped.
    for (int week = 1; week <= 501; ++week) {
        gs.current_week = week;
        record_week(gs);
    }
    ASSERT_EQ(gs.stat_history.size(), 500u);
    EXPECT_EQ(gs.stat_history.front().week, 2);
    EXPECT_EQ(gs.stat_history.back().week, 501);
}

TEST(Transactions, WeekListAndTheNewestTwoHundred) {
    Player p("Anna", "#FA4C29");
    // Each call appends to both lists. The full list keeps the newest 200, so the first "Release"
    // entry falls off it, while the week list keeps all 201.
    log_transaction(p, 0, "Release", "Track veroeffentlicht");
    log_transaction(p, -200, "Netzwerk");
    EXPECT_EQ(p._week_transactions[1].description, "");
    EXPECT_EQ(p._all_transactions[0].amount, 0.0);
    for (int i = 2; i < 201; ++i) log_transaction(p, i, "Gig", "Gig " + std::to_string(i));
    ASSERT_EQ(p._all_transactions.size(), 200u);
    EXPECT_EQ(p._all_transactions.front().category, "Netzwerk");
    EXPECT_EQ(p._all_transactions.back().description, "Gig 200");
    ASSERT_EQ(p._week_transactions.size(), 201u);
    EXPECT_EQ(p._week_transactions.front().category, "Release");
}

TEST(Calendar, YearOfSceneEvents) {
    // A calendar for game year 2 holds the eleven annual events at fixed weeks, with their texts
    // translated when it is built.
    const GameCalendar cal(2);
    EXPECT_EQ(cal.game_year, 2);
    ASSERT_EQ(cal.entries.size(), 11u);
    const int weeks[] = {1, 8, 13, 20, 26, 30, 35, 40, 44, 48, 51};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(cal.entries[i].week, weeks[i]);
        EXPECT_EQ(cal.entries[i].title, t(std::string(ANNUAL_EVENTS()[i].name_key)));
        EXPECT_EQ(cal.entries[i].desc, t(std::string(ANNUAL_EVENTS()[i].desc_key)));
        EXPECT_EQ(cal.entries[i].data, Json::object());
    }
    EXPECT_EQ(cal.entries[1].type, "festival");
    EXPECT_EQ(cal.entries[1].color, "#FA4C29");
    EXPECT_EQ(cal.entries[2].color, "#FFDC3C");
    EXPECT_EQ(month_name(2), "MÄRZ");

    // Titles stay in the language they were made in.
    load_language("en");
    EXPECT_EQ(cal.entries[0].title, "Silvester-Rave");
    EXPECT_EQ(GameCalendar().entries[0].title, "New Year's Eve Rave");
    load_language("de");
}

TEST(Calendar, EntriesAndGigs) {
    // Each type has its own colour, and an explicit colour overrides the type's.
    EXPECT_EQ(CalendarEntry(3, "tour", "Tour").color, "#808090");
    EXPECT_EQ(CalendarEntry(3, "deadline", "Remix").color, "#DC3C3C");
    EXPECT_EQ(CalendarEntry(3, "gig", "X", "", "#123456").color, "#123456");
    // A saved entry without a colour takes its type's.
    EXPECT_EQ(CalendarEntry::from_dict(Json{{"week", 5}, {"type", "booking"}, {"title", "B"}}).color, "#3C8CDC");

    GameCalendar cal;
    // add_gig appends after the eleven annual entries, giving twelve, and stores the fee and venue
    // as data.
    cal.add_gig(12, "Tresor", 350, "DJ X");
    const CalendarEntry& e = cal.entries.back();
    EXPECT_EQ(cal.entries.size(), 12u);
    EXPECT_EQ(e.week, 12);
    EXPECT_EQ(e.type, "gig");
    EXPECT_EQ(e.title, "GIG: Tresor");
    EXPECT_EQ(e.desc, "DJ X | +350€");
    EXPECT_EQ(e.color, "#3CDC64");
    EXPECT_EQ(e.data, (Json{{"fee", 350}, {"venue", "Tresor"}}));
}
