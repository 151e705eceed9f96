// Ending the human's week without a window: the plan locked, the due gigs
// played in list order with everything they leave behind, and the weekly
// turn run exactly once.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/economy/balance.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/set_actions.hpp"
#include "core/game/set_planning.hpp"
#include "core/turn/end_week.hpp"

using namespace tv;

namespace {

// Builds a one-player game at the given week with the "normal" difficulty profile applied first
// and the random events cleared. The third argument of the player marks the human; the rival test
// below passes false there.
GameState one_human(int week) {
    apply_difficulty_profile("normal");
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = week;
    gs.phase = "playing";
    gs.random_events.clear();
    return gs;
}

// Every offer made here pays a fee of 150. A week of 0 counts as due in any week, and an earlier
// week than the current one counts as missed and is played now.
BookingOffer offer(const std::string& id, const std::string& venue, const std::string& name, int week,
                   bool accepted) {
    BookingOffer o;
    o.id = id;
    o.venue_id = venue;
    o.venue_name = name;
    o.fee = 150;
    o.week = week;
    o.accepted = accepted;
    return o;
}

// Sums every value of a plan as hours, whatever the activity; for example {"djing": 4,
// "production": 5} gives 9.
double hours(const WeekPlan& plan) {
    double sum = 0;
    for (const auto& [k, v] : plan.items()) sum += v.get<double>();
    return sum;
}

}  // namespace

// Four hours of djing plus five of production is 9 hours, so the default plan is locked. Five plus
// five is 10, so the player's own plan is locked.
TEST(EndWeek, UnderTenHoursTheDefaultPlanIsLockedFromTenTheOwnAsACopy) {
    struct Case {
        double djing;
        bool own;
    } cases[] = {{4, false}, {5, true}};
    for (const Case& c : cases) {
        GameState gs = one_human(3);
        Player& p = gs.players[0];
        p.week_plan = Json{{"djing", c.djing}, {"production", 5}};  // 9 or 10 hours
        // Locking happens even with no offers at all, so this call alone fills _locked_week_plan.
        play_due_gigs(gs);
        ASSERT_TRUE(p._locked_week_plan.has_value());
        EXPECT_EQ(*p._locked_week_plan, c.own ? p.week_plan : DEFAULT_WEEK_PLAN());
        // The locked default plan totals 60 hours, against the own plan's 10.
        EXPECT_DOUBLE_EQ(hours(*p._locked_week_plan), c.own ? 10 : 60);
        // Changing the live plan after the lock must leave the locked one alone, which shows the
        // lock holds a copy and not a reference.
        p.week_plan["djing"] = 30;  // next week's plan
        EXPECT_NE((*p._locked_week_plan)["djing"], 30);
    }
}

// Of the five offers, "b" is declined and "c" falls in week 6, so both stay. "a" is due, "d" has
// no week and "e" is missed, so those three are played in list order.
TEST(EndWeek, AcceptedDueOffersArePlayedInListOrderAndLeaveTheirTraces) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    p.gigs_played = 7;
    p.booking_offers = {offer("a", "bar_klein", "KIEZ-BAR", 5, true),
                        offer("b", "bar_klein", "KIEZ-BAR", 5, false),
                        offer("c", "bar_mittel", "SZENEKNEIPE", 6, true),
                        offer("d", "living_room", "WOHNZIMMER", 0, true),   // no week: due
                        offer("e", "bar_mittel", "SZENEKNEIPE", 3, true)};  // missed: played now
    p.booking_sets["a"] = {Json{{"title", "T"}}};
    p.booking_sets["b"] = {Json{{"title", "T"}}};
    std::vector<std::string> asked;
    // The callback is asked once for each gig it plays, and the order it is asked in is recorded.
    const PlayedWeek week = play_due_gigs(gs, [&](Player&, const BookingOffer& o) {
        asked.push_back(*o.id);
        return 0.1;
    });

    ASSERT_TRUE(week.ran);
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "d", "e"}));
    ASSERT_EQ(week.results.size(), 3u);
    EXPECT_EQ(week.results[0].venue_id, "bar_klein");
    EXPECT_EQ(week.results[1].venue_id, "living_room");
    EXPECT_EQ(week.results[2].venue_id, "bar_mittel");
    ASSERT_EQ(p.booking_offers.size(), 2u);
    EXPECT_EQ(*p.booking_offers[0].id, "b");
    EXPECT_EQ(*p.booking_offers[1].id, "c");
    // A played offer's saved set goes with it; the declined offer's set stays.
    EXPECT_FALSE(p.booking_sets.count("a"));
    EXPECT_TRUE(p.booking_sets.count("b"));

    double fees = 0;
    size_t logged = 0;
    // A negative fee is counted as zero here, since the week's gig income holds earnings only.
    for (const GigResult& r : week.results) fees += static_cast<double>(std::max(0LL, r.fee));
    for (const TransactionEntry& tx : p._week_transactions) {
        EXPECT_EQ(tx.category, "Gig");
        ++logged;
    }
    EXPECT_EQ(logged, 3u);
    EXPECT_EQ(p._week_transactions[0].description, week.results[0].venue);
    EXPECT_DOUBLE_EQ(p._week_gig_income, fees);
    // The count from before the gigs is kept (7), and three gigs raise gigs_played to 10.
    EXPECT_EQ(p._gigs_at_week_start, 7);
    EXPECT_EQ(p.gigs_played, 10);
    EXPECT_TRUE(p._gig_played_this_week);
    EXPECT_EQ(p._last_event_type.value_or(""), "gig");
    ASSERT_EQ(p.gig_history.size(), 3u);
    EXPECT_EQ(p.gig_history[0].week, 5);
    EXPECT_EQ(p._last_gig_results.size(), 3u);
}

// Travel is needed to a city the player has not reached, so the gig never starts. The callback is
// not asked, and the player loses money.
TEST(EndWeek, AGigInACityNeverReachedIsANoShowWithoutMinigameBookedAsItsPenalty) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    p.money = 500;
    BookingOffer away = offer("x", "bar_klein", "KIEZ-BAR", 5, true);
    away.needs_travel = true;
    away.city_id = "hamburg";
    p.booking_offers = {away};
    bool asked = false;
    const PlayedWeek week = play_due_gigs(gs, [&](Player&, const BookingOffer&) {
        asked = true;
        return 0.2;
    });
    EXPECT_FALSE(asked);
    ASSERT_EQ(week.results.size(), 1u);
    EXPECT_TRUE(week.results[0].no_show());
    EXPECT_LT(p.money, 500);
    // The penalty is booked as what it took, not as a fee.
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Strafe");
    // The booked amount is the change in money, so it is negative and matches exactly what the
    // penalty took.
    EXPECT_DOUBLE_EQ(p._week_transactions[0].amount, p.money - 500);
    EXPECT_EQ(p._week_transactions[0].description, "Nicht erschienen: KIEZ-BAR");
    EXPECT_DOUBLE_EQ(p._week_gig_income, 0);
    ASSERT_EQ(p.gig_history.size(), 1u);
    EXPECT_EQ(p.gig_history[0].result, "NO_SHOW");
    EXPECT_TRUE(p._gig_played_this_week);
    // A no-show enters the history and marks the week as having a gig, but gives no result to the
    // list of last results.
    EXPECT_TRUE(p._last_gig_results.empty());
}

// Top djing skill, good reputation and ten hyped Techno tracks should make a night that is not
// BAD.
TEST(EndWeek, AGoodGigLiftsTheHumansChartEntriesOfTheVenuesGenres) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    p.skill_djing = 100;
    p.reputation = 60;
    gs.chart_system.emplace();
    ChartEntry techno, acid;
    techno.title = "Nebel";
    techno.genre = "Techno";
    techno.owner = "human";
    techno.hype = 0.5;
    acid = techno;
    acid.title = "Säure";
    acid.genre = "Acid";
    // Both chart entries belong to the human and start at hype 0.5, but only the Techno one shares
    // a genre with the venue.
    gs.chart_system->entries = {techno, acid};
    p.booking_offers = {offer("a", "bar_klein", "KIEZ-BAR", 5, true)};  // TECHNO, HOUSE
    std::vector<Json> set;
    for (int i = 0; i < 10; ++i)
        set.push_back(Json{{"title", "T" + std::to_string(i)}, {"style", "Techno"}, {"bpm", 130.0}, {"hype", 0.9},
                           {"key", "8A"}});
    p.music_library = set;
    // Attaches the ten tracks to offer "a" as the set it is played with.
    save_set_for_booking(p, "a", set);
    const PlayedWeek week = play_due_gigs(gs, [](Player&, const BookingOffer&) { return 0.25; });
    ASSERT_EQ(week.results.size(), 1u);
    ASSERT_NE(week.results[0].result, "BAD");  // the seed gives a good night
    // The Techno entry rises from 0.5 to 0.53. The Acid entry, in none of the venue's genres, is
    // left as it was.
    EXPECT_NEAR(gs.chart_system->entries[0].hype, 0.53, 1e-9);
    EXPECT_DOUBLE_EQ(gs.chart_system->entries[1].hype, 0.5);
}

// The first call throws "boom", which is caught, printed with the venue's name, and ends only that
// gig. The second call returns 0 and its gig counts.
TEST(EndWeek, AFailingGigPrintsItsLineAndTheNextGigIsPlayed) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    p.booking_offers = {offer("a", "bar_klein", "KIEZ-BAR", 5, true), offer("b", "bar_klein", "KIEZ-BAR", 5, true)};
    int calls = 0;
    testing::internal::CaptureStdout();
    const PlayedWeek week = play_due_gigs(gs, [&](Player&, const BookingOffer&) -> double {
        if (calls++ == 0) throw std::runtime_error("boom");
        return 0;
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[SIMULATE_GIG] Fehler bei KIEZ-BAR: boom"), std::string::npos) << out;
    ASSERT_EQ(week.results.size(), 1u);
    // Both offers are gone: the failed one is not put back for another try, yet only the second
    // gig adds to gigs_played.
    EXPECT_TRUE(p.booking_offers.empty());  // the failed offer stays taken out
    EXPECT_EQ(p.gigs_played, 1);
}

// The hook runs once, after the gigs and before the week advances, while the weekly marks still
// hold. Only after it does the turn clear them and move the week from 5 to 6.
TEST(EndWeek, TheTurnRunsOnceAfterTheHookAndTheWeeksMarksAreClearedAfterIt) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    p.booking_offers = {offer("a", "bar_klein", "KIEZ-BAR", 5, true)};
    // A chained assignment sets all four activity marks, so the test can see them survive into the
    // hook and be cleared afterwards.
    p._post_done_this_week = p._prod_done_this_week = p._remix_done_this_week = p._network_done_this_week = true;
    int hooked = 0;
    long long fans_before_turn = -1;
    const EndedWeek ended = end_week_core(gs, {}, [&](GameState& g, Player& human, const PlayedWeek& played) {
        ++hooked;
        EXPECT_EQ(g.current_week, 5);
        EXPECT_EQ(&human, &g.players[0]);
        EXPECT_EQ(played.results.size(), 1u);
        EXPECT_TRUE(human._post_done_this_week);  // the turn still reads them
        fans_before_turn = human.total_fans();
    });
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(gs.current_week, 6);
    ASSERT_EQ(ended.results.size(), 1u);
    EXPECT_EQ(ended.results[0].first, "Anna");
    // The turn's finance result carries the fee of the gig that was played, while the player's
    // running gig income is reset to 0 after the turn.
    EXPECT_DOUBLE_EQ(ended.results[0].second.finance.gig_income, static_cast<double>(ended.played.results[0].fee));
    EXPECT_DOUBLE_EQ(p._week_gig_income, 0);
    EXPECT_FALSE(p._post_done_this_week || p._prod_done_this_week || p._remix_done_this_week ||
                 p._network_done_this_week);
    EXPECT_TRUE(p._gig_played_this_week);  // cleared before next week's gigs, not now
    ASSERT_TRUE(p._fans_snapshot.has_value());
    // The fan snapshot is taken before the turn changes fans, so it equals what the hook saw.
    EXPECT_EQ(p._fans_snapshot->total, fans_before_turn);  // the week's gigs counted, the turn not
    EXPECT_GT(p._fans_snapshot->hardcore, 0);
}

// The current player is the rival at index 1, so end_week_core does nothing. No gigs run, the hook
// is not called, the week stays 5 and no plan is locked.
TEST(EndWeek, WithoutAHumanCurrentPlayerNothingHappens) {
    GameState gs = one_human(5);
    gs.players.emplace_back("Rico", "#00FF00", false, std::string("grinder"));
    gs.current_player_idx = 1;
    bool hooked = false;
    const EndedWeek ended = end_week_core(gs, {}, [&](GameState&, Player&, const PlayedWeek&) { hooked = true; });
    EXPECT_FALSE(ended.played.ran);
    EXPECT_FALSE(hooked);
    EXPECT_TRUE(ended.results.empty());
    EXPECT_EQ(gs.current_week, 5);
    EXPECT_FALSE(gs.players[0]._locked_week_plan.has_value());
}

// The turn lowers the collection's hype but not the copies a set keeps, so
// the set must know its records by which track they are, not by every value.
TEST(EndWeek, ARecordSetLastWeekStaysInItsSetAfterTheTurnLoweredItsHype) {
    GameState gs = one_human(5);
    Player& p = gs.players[0];
    // Both records share title, style, bpm and hype and differ only in artist, so they are two
    // separate tracks.
    const auto record = [](const char* artist) {
        return Json{{"title", "Orbit"}, {"artist", artist}, {"style", "Techno"}, {"genre", "Techno"},
                    {"bpm", 128},       {"hype", 0.8},      {"week_bought", 1}};
    };
    p.music_library = {record("Vela"), record("Nadir")};
    p.booking_offers = {offer("g", "bar_klein", "KIEZ-BAR", 9, true)};
    // Offer "g" is for week 9, so the turn at week 5 does not play it and its set survives the
    // turn.
    ASSERT_TRUE(save_set(p, "g", {p.music_library[0]}).done);

    end_week_core(gs);
    std::vector<Json> set = get_set_for_booking(p, "g");
    ASSERT_EQ(set.size(), 1u);
    // The turn lowered the collection's hype but not the set's copy, so the two records no longer
    // compare equal.
    ASSERT_NE(set[0]["hype"], p.music_library[0]["hype"]);

    // Adding the record from the collection is reported as done, yet the set stays at one. The set
    // already holds that track even though its hype differs.
    EXPECT_TRUE(add_to_set(set, p.music_library[0]).done);
    EXPECT_EQ(set.size(), 1u);
    const std::vector<Json> offered =
        collection_for_set(p.music_library, set, "", std::nullopt, get_venue_profile("bar_klein"));
    ASSERT_EQ(offered.size(), 1u);
    // The record already in the set is not offered again, which leaves only the other artist's
    // record.
    EXPECT_EQ(offered[0]["artist"], "Nadir");
    // The same title by another artist is another track.
    EXPECT_TRUE(add_to_set(set, p.music_library[1]).done);
    EXPECT_EQ(set.size(), 2u);
}
