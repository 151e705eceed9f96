// The steps of one player's week, each on its own, with the draws it makes
// scripted where it makes any.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/mixtape.hpp"
#include "core/base/format.hpp"
#include "core/economy/balance.hpp"
#include "core/game/booking.hpp"
#include "core/growth/travel.hpp"
#include "core/game/game_state.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/turn/turn_steps.hpp"
#include "core/turn/weekly_turn.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using tvtest::B;
using tvtest::I;
using tvtest::R;
using tvtest::Script;
using tvtest::ScriptedRandom;
using tvtest::U;

namespace {

// A game of one human (and a rival when asked) in a given week, without
// market, chart or event table, so a step draws only what it draws itself.
struct Week {
    GameState gs;
    WeekResult res;

    // Builds one human with 350 rent under the normal profile, plus a rival "grinder" when asked.
    // The random event table is cleared so a step draws only its own numbers.
    explicit Week(int week, bool with_rival = false) {
        apply_difficulty_profile("normal");
        gs.players.emplace_back("Anna", "#FA4C29", true);
        if (with_rival) gs.players.emplace_back("Rico", "#00FF00", false, std::string("grinder"));
        gs.current_week = week;
        gs.random_events.clear();
        human().monthly_costs = 350;
    }
    Player& human() { return gs.players[0]; }
    Player& rival() { return gs.players[1]; }
    // Every turn made from one Week writes into the same res, so events and finance add up across
    // the steps called on it.
    PlayerTurn turn(Player& p) { return PlayerTurn(gs, p, res); }
    PlayerTurn turn() { return turn(human()); }
};

struct Scripted {
    // r is declared before scope, so the scripted source exists before ScopedRng installs it for
    // the object's lifetime. finished() and used() tell how much of the script the step drew.
    std::shared_ptr<ScriptedRandom> r;
    ScopedRng scope;
    explicit Scripted(Script s) : r(std::make_shared<ScriptedRandom>(std::move(s))), scope(r) {}
};

bool has_event(const WeekResult& r, const std::string& text, const std::string& type) {
    for (const WeekEvent& e : r.events)
        if (e.text == text && e.type == type) return true;
    return false;
}

// Returns the first entry of the week's log with that category, or nullptr when there is none.
const TransactionEntry* logged(const Player& p, const std::string& category) {
    for (const TransactionEntry& tx : p._week_transactions)
        if (tx.category == category) return &tx;
    return nullptr;
}

// Ten hours of djing and five of production, no business, and 15 hours of rest unless given.
WeekPlan plan(double networking, double social, double rest = 15) {
    WeekPlan w = Json::object();
    w["djing"] = 10;
    w["production"] = 5;
    w["networking"] = networking;
    w["social"] = social;
    w["business"] = 0;
    w["rest"] = rest;
    return w;
}

}  // namespace

// --- Monthly costs ---------------------------------------------------------

TEST(MonthlyCosts, WeekEightChargesDistributorRentAndSoftwareWithTheirLogLines) {
    // In week 8 the three monthly charges are logged in a fixed order: distributor, then rent,
    // then software. Software is serato 9.99 plus splice 7.99 = 17.98, and pirated_daw adds
    // nothing. The money left is 1000 − 19.99 − 350 − 17.98 = 612.03.
    Week w(8);
    Player& p = w.human();
    p.money = 1000;
    p.software = {"pirated_daw", "serato", "splice"};
    p.distributor = "distrokid";
    PlayerTurn turn = w.turn();
    _monthly_costs(turn);

    ASSERT_EQ(p._week_transactions.size(), 3u);
    const TransactionEntry& music = p._week_transactions[0];
    EXPECT_EQ(music.category, "Musik");
    EXPECT_DOUBLE_EQ(music.amount, -19.99);
    EXPECT_EQ(music.description, "SwiftDist Abo");
    EXPECT_EQ(p._week_transactions[1].category, "Miete");
    EXPECT_DOUBLE_EQ(p._week_transactions[1].amount, -350);
    EXPECT_EQ(p._week_transactions[1].description, "Monatsmiete & Lebenshaltung");
    EXPECT_EQ(p._week_transactions[2].category, "Software");
    EXPECT_NEAR(p._week_transactions[2].amount, -17.98, 1e-9);
    EXPECT_EQ(p._week_transactions[2].description, "Monatliche Software-Abos");
    EXPECT_NEAR(p.money, 612.03, 1e-9);

    _finance_totals(turn);
    EXPECT_NEAR(w.res.finance.sw_costs, 17.98, 1e-9);  // the distributor is not part of it
    EXPECT_DOUBLE_EQ(w.res.finance.rent, 350);
    // Closing the books writes one history row and empties the week's log.
    _close_books(turn);
    ASSERT_EQ(p.finance_history.size(), 1u);
    const FinanceHistoryRow& row = p.finance_history.back();
    EXPECT_DOUBLE_EQ(row.rent, 350);
    EXPECT_NEAR(row.sw_costs, 17.98, 1e-9);
    EXPECT_TRUE(p._week_transactions.empty());
}

TEST(MonthlyCosts, RentRisesEachYearByTheDifficultysRate) {
    struct Case {
        int week;
        const char* difficulty;
        double rent;
    } cases[] = {{4, "normal", 350}, {56, "normal", 364}, {56, "easy", 357}, {108, "hardcore", 350 * 1.16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.week) + " " + c.difficulty);
        Week w(c.week);
        apply_difficulty_profile(c.difficulty);
        w.human().money = 0;
        PlayerTurn turn = w.turn();
        _monthly_costs(turn);
        EXPECT_NEAR(w.human().money, -c.rent, 1e-9);
        ASSERT_EQ(w.human()._week_transactions.size(), 1u);
        EXPECT_NEAR(w.human()._week_transactions[0].amount, -c.rent, 1e-9);
    }
    // The difficulty profile is process-wide, so it is put back to normal for the tests that
    // follow.
    apply_difficulty_profile("normal");
}

// Week 9 is not a charging week, so money stays the same and gigs_this_month is left alone, unlike
// in week 8, where it is reset.
TEST(MonthlyCosts, OtherWeeksChargeNothingAndReportNoRent) {
    Week w(9);
    Player& p = w.human();
    p.money = 100;
    p.gigs_this_month = 2;
    PlayerTurn turn = w.turn();
    _monthly_costs(turn);
    _finance_totals(turn);
    EXPECT_DOUBLE_EQ(p.money, 100);
    EXPECT_EQ(p.gigs_this_month, 2);
    EXPECT_DOUBLE_EQ(w.res.finance.rent, 0);
    EXPECT_DOUBLE_EQ(w.res.finance.sw_costs, 0);
}

// Money of 15 does not cover the 19.99 distributor, so the distributor ends with a bad event and
// no Musik entry. Rent and serato still go out, leaving 15 − 350 − 9.99 = −344.99. The month's gig
// count is reset.
TEST(MonthlyCosts, TooLittleMoneyEndsTheDistributorButRentAndSoftwareStillGoOut) {
    Week w(8);
    Player& p = w.human();
    p.money = 15;
    p.software = {"serato"};
    p.distributor = "distrokid";
    p.gigs_this_month = 3;
    PlayerTurn turn = w.turn();
    _monthly_costs(turn);
    EXPECT_FALSE(p.distributor.has_value());
    EXPECT_TRUE(has_event(w.res, t("ev_dist_cancelled"), "bad"));
    EXPECT_EQ(logged(p, "Musik"), nullptr);
    EXPECT_NEAR(p.money, 15 - 350 - 9.99, 1e-9);
    EXPECT_EQ(p.gigs_this_month, 0);
}

// The rival's log follows the same pattern: tunecore_basic at 9.99, rent, then splice at 7.99. The
// three entries sum to exactly the change in money.
TEST(MonthlyCosts, ARivalPaysAndBooksItsBillsAsTheHumanDoes) {
    Week w(8, true);
    Player& r = w.rival();
    r.money = 1000;
    r.monthly_costs = 350;
    r.software = {"splice"};
    r.distributor = "tunecore_basic";
    PlayerTurn turn = w.turn(r);
    _monthly_costs(turn);
    EXPECT_NEAR(r.money, 1000 - 350 - 7.99 - 9.99, 1e-9);
    ASSERT_EQ(r._week_transactions.size(), 3u);
    EXPECT_EQ(r._week_transactions[0].category, "Musik");
    EXPECT_EQ(r._week_transactions[0].description, "TonvDist Basic Abo");
    double booked = 0;
    for (const TransactionEntry& e : r._week_transactions) booked += e.amount;
    EXPECT_NEAR(booked, -350 - 7.99 - 9.99, 1e-9);
}

// --- The plan's reputation and the city -----------------------------------

TEST(PlanReputation, NetworkingAndSocialHoursRaiseReputationAndCityStanding) {
    // Three networking hours give nothing, while four give 0.31 reputation and +1 city standing.
    // Burnout blocks the reputation gain but not the city's +3. A plan keyed `network` earns no
    // reputation here.
    struct Case {
        WeekPlan plan;
        bool burned_out;
        double rep_gain;
        int city_gain;
    } cases[] = {
        {plan(3, 0), false, 0, 0},
        {plan(4, 0), false, 0.31, 1},
        {plan(12, 0), false, 0.92, 3},
        {plan(4, 3), false, 0.49, 2},
        {plan(8, 7), false, 1.04, 3},
        {plan(8, 7), true, 0, 3},
        // A rival's plan names the hours `network`: the city counts them.
        {Json{{"network", 8}, {"social", 2}}, false, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan.dump());
        Week w(5);
        Player& p = w.human();
        p._locked_week_plan = c.plan;
        p.is_burned_out = c.burned_out;
        p.reputation = 30;
        p.city_rep.emplace();
        p.city_rep->add("berlin", 20);
        PlayerTurn turn = w.turn();
        _plan_reputation(turn);
        _city_reputation(turn);
        EXPECT_NEAR(p.reputation - 30, c.rep_gain, 1e-9);
        EXPECT_EQ(p.city_rep->get("berlin") - 20, c.city_gain);
    }
}

// 99.5 plus the week's gain is capped at 100. A player with no city record gets none created.
TEST(PlanReputation, NeverAbove100AndNoCityWithoutAStandingRecord) {
    Week w(5);
    Player& p = w.human();
    p._locked_week_plan = plan(12, 10);
    p.reputation = 99.5;
    PlayerTurn turn = w.turn();
    _plan_reputation(turn);
    _city_reputation(turn);
    EXPECT_DOUBLE_EQ(p.reputation, 100);
    EXPECT_FALSE(p.city_rep.has_value());
}

// --- Burnout ----------------------------------------------------------------

TEST(Burnout, TheHumanCountsThisWeeksGigsARivalNone) {
    // Both start at risk 10 and go up 3 for work and down 5 for rest. Only the human adds 2 per
    // gig played since the week began: 50 − 48 = 2 gigs, so +4, giving 12 against the rival's 8.
    Week w(5, true);
    for (Player* p : {&w.human(), &w.rival()}) {
        p->_locked_week_plan = plan(8, 7, 15);  // work: +3, 15 h rest: -5
        p->burnout_risk = 10;
        p->gigs_played = 50;
        p->_gigs_at_week_start = 48;
        PlayerTurn turn = w.turn(*p);
        _burnout(turn);
    }
    EXPECT_DOUBLE_EQ(w.human().burnout_risk, 12);  // two gigs: +4
    EXPECT_DOUBLE_EQ(w.rival().burnout_risk, 8);
}

TEST(Burnout, AStartReportsBurnoutWithItsWeeksAndAHolidayTheRisk) {
    {
        Week w(5);
        Player& p = w.human();
        // Risk 95 with only 5 hours of rest starts burnout. I(3) is the length the event reports,
        // and the whole script must be used.
        p._locked_week_plan = plan(8, 7, 5);
        p.burnout_risk = 95;
        Scripted s({I(3)});
        PlayerTurn turn = w.turn();
        _burnout(turn);
        ASSERT_TRUE(p.is_burned_out);
        EXPECT_TRUE(has_event(w.res, t("burnout_weeks", {{"weeks", 3}}), "bad"));
        EXPECT_NE(utf8::to_upper(w.res.events[0].text).find("BURNOUT"), std::string::npos);
        EXPECT_TRUE(s.r->finished());
    }
    {
        Week w(5);
        Player& p = w.human();
        // With 45 hours of rest and risk 60, the holiday event reports 35.
        p._locked_week_plan = plan(0, 0, 45);
        p.burnout_risk = 60;
        PlayerTurn turn = w.turn();
        _burnout(turn);
        EXPECT_TRUE(has_event(w.res, t("ev_vacation_week", {{"pct", 35.0}}), "good"));
    }
}

// --- Stream cut, booking lock ------------------------------------------------

TEST(Countdowns, AStreamCutWithholdsItsShareForItsWeeksThenEnds) {
    // For four weeks 30 % of 100 is withheld, leaving 70. Only the fourth week announces the end.
    // After that, stream_cut is 0 and the full 100 arrives.
    Week w(5);
    Player& p = w.human();
    p.stream_cut = 0.3;
    p.stream_cut_weeks = 4;
    for (int week = 1; week <= 4; ++week) {
        WeekResult res;
        PlayerTurn turn(w.gs, p, res);
        turn.track_income = 100;
        _stream_cut(turn);
        EXPECT_NEAR(turn.track_income, 70, 1e-9);
        EXPECT_EQ(has_event(res, t("dilemma_stream_cut_over"), "good"), week == 4) << week;
    }
    EXPECT_EQ(p.stream_cut, 0);
    WeekResult res;
    PlayerTurn turn(w.gs, p, res);
    turn.track_income = 100;
    _stream_cut(turn);
    EXPECT_DOUBLE_EQ(turn.track_income, 100);
}

// Each call counts one week down. The first leaves the lock and posts nothing; the second lifts
// the lock with a good event.
TEST(Countdowns, ABookingLockLiftsWhenItsWeeksRunOut) {
    Week w(5);
    Player& p = w.human();
    p.booking_lock = true;
    p.booking_lock_weeks = 2;
    PlayerTurn turn = w.turn();
    _booking_lock(turn);
    EXPECT_TRUE(p.booking_lock);
    EXPECT_TRUE(w.res.events.empty());
    _booking_lock(turn);
    EXPECT_FALSE(p.booking_lock);
    EXPECT_TRUE(has_event(w.res, t("dilemma_booking_lock_over"), "good"));
}

// --- Collection hype ---------------------------------------------------------

TEST(CollectionHype, OlderRecordsFadeFasterNeverBelowTheFloor) {
    // Week 20, with Acid as the trend. A record bought this week does not fade. Ages 1 to 12 lose
    // 0.003, older records lose 0.005, and trend records lose 0.002. Nothing falls below 0.05, as
    // with 0.052 going to 0.05. A record without a week is left alone, one without hype ends at
    // 0.497, and a non-object entry is untouched.
    Week w(20);
    w.gs.market = std::make_shared<MarketSystem>();
    w.gs.market->trend_genre = "Acid";
    Player& p = w.human();
    p.music_library = {
        Json{{"title", "new"}, {"week_bought", 20}, {"hype", 0.5}},
        Json{{"title", "twelve"}, {"week_bought", 8}, {"hype", 0.5}},
        Json{{"title", "thirteen"}, {"week_bought", 7}, {"hype", 0.5}},
        Json{{"title", "floor"}, {"week_bought", 1}, {"hype", 0.052}},
        Json{{"title", "trend"}, {"week_bought", 10}, {"hype", 0.5}, {"style", "Acid"}},
        Json{{"title", "no week"}, {"hype", 0.5}},
        Json{{"title", "no hype"}, {"week_bought", 19}},
        Json("not a record"),
    };
    PlayerTurn turn = w.turn();
    _collection_hype_decay(turn);
    const double expected[] = {0.5, 0.497, 0.495, 0.05, 0.498, 0.5, 0.497};
    for (size_t i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(rec::num(p.music_library[i], "hype", -1), expected[i]) << i;
    EXPECT_EQ(p.music_library[7], Json("not a record"));
}

// --- Standing income, track income, remix fees --------------------------------

TEST(StandingIncome, ResidencyFeesAndTheWeeklyBonusArePaidAndBooked) {
    // Fees of 90 and 0 plus a 25 bonus pay 115. The bonus is counted as merch income. The zero-fee
    // contract leaves no log line, so there are two entries. The rival is paid the same way into
    // its own result.
    Week w(6, true);
    for (Player* p : {&w.human(), &w.rival()}) {
        p->money = 0;
        p->resident_contracts = {{"kater_blau", "Kater Blau Berlin", 90, 3}, {"ohm", "OHM Berlin", 0, 4}};
        p->weekly_income_bonus = 25;
    }
    PlayerTurn turn = w.turn();
    _standing_income(turn);
    Player& p = w.human();
    EXPECT_DOUBLE_EQ(p.money, 115);
    EXPECT_DOUBLE_EQ(p.total_earned, 115);
    EXPECT_DOUBLE_EQ(w.res.finance.resident_income, 90);
    EXPECT_DOUBLE_EQ(w.res.finance.merch_income, 25);
    ASSERT_EQ(p._week_transactions.size(), 2u);
    EXPECT_EQ(p._week_transactions[0].category, "Resident");
    EXPECT_EQ(p._week_transactions[0].description, "Kater Blau Berlin");
    EXPECT_EQ(p._week_transactions[1].category, "Brand");
    EXPECT_EQ(p._week_transactions[1].description, "Wöchentlicher Bonus");

    WeekResult rival_res;
    PlayerTurn rival_turn(w.gs, w.rival(), rival_res);
    _standing_income(rival_turn);
    EXPECT_DOUBLE_EQ(w.rival().money, 115);
    EXPECT_DOUBLE_EQ(rival_res.finance.resident_income, 90);
    EXPECT_EQ(w.rival()._week_transactions.size(), 2u);
}

TEST(StandingIncome, TheWeeksMerchPaymentIsMerchIncome) {
    Week w(6);
    Player& p = w.human();
    p.merch_unlocked = true;
    p.merch_income_weekly = 100;  // 10 hardcore of 50 fans: x 1.3
    // The single R(0.99) is the only draw the step makes.
    Scripted s({R(0.99)});        // no remix commission this week
    PlayerTurn turn = w.turn();
    _random_events(turn);
    EXPECT_DOUBLE_EQ(w.res.finance.merch_income, 130);
    const TransactionEntry* tx = logged(p, "Merch");
    ASSERT_NE(tx, nullptr);
    EXPECT_DOUBLE_EQ(tx->amount, 130);
    EXPECT_EQ(tx->description, "Merch-Einnahmen");
    EXPECT_TRUE(s.r->finished());
}

// The label keeps 60 %, so 40 of 100 arrives. The contract has one week left, so it ends in this
// tick and the end is posted as news. The next 100 then arrives in full, giving 140.
TEST(TrackIncome, UnderAContractOnlyThePlayersShareArrives) {
    Week w(6);
    Player& p = w.human();
    p.money = 0;
    LabelContract c;
    c.label_name = "SCHATTEN RECORDS";
    c.royalty_cut = 0.6;
    c.duration_weeks = 1;  // ends with this tick
    p.label_contract = c;
    PlayerTurn turn = w.turn();
    turn.track_income = 100;
    _credit_track_income(turn);
    EXPECT_NEAR(p.money, 40, 1e-9);
    EXPECT_NEAR(w.res.finance.track_income, 40, 1e-9);
    EXPECT_NEAR(w.res.income, 40, 1e-9);
    EXPECT_FALSE(p.label_contract->active);
    ASSERT_FALSE(w.gs.news_feed.empty());
    EXPECT_EQ(w.gs.news_feed.back().text_key.value_or(""), "news_contract_ended");

    // The ended contract no longer takes its cut.
    WeekResult res;
    PlayerTurn next(w.gs, p, res);
    next.track_income = 100;
    _credit_track_income(next);
    EXPECT_NEAR(p.money, 140, 1e-9);
    EXPECT_NEAR(p.total_earned, 140, 1e-9);
}

// Only the remix entries count: 120 + 80.5 = 200.5, with the 30 marked other left out. The whole
// list is emptied, so a second call finds nothing to report.
TEST(RemixFees, TheWeeksRemixFeesAreReportedOnceAndTheListEmptied) {
    Week w(6);
    Player& p = w.human();
    p._pending_week_income = {{120, "KLANG LABEL", "remix"}, {30, "X", "other"}, {80.5, "SUBBEAT", "remix"}};
    PlayerTurn turn = w.turn();
    _remix_fees(turn);
    ASSERT_TRUE(w.res.finance.remix_income.has_value());
    EXPECT_DOUBLE_EQ(*w.res.finance.remix_income, 200.5);
    EXPECT_EQ(w.res.events.size(), 1u);
    EXPECT_TRUE(p._pending_week_income.empty());

    WeekResult res;
    PlayerTurn again(w.gs, p, res);
    _remix_fees(again);
    EXPECT_FALSE(res.finance.remix_income.has_value());
    EXPECT_TRUE(res.events.empty());
}

// --- Tour stops ----------------------------------------------------------------

TEST(TourStops, DueStopsPlayWithADrawnCrowdAndTheTourEndsWithItsLastWeek) {
    // In week 10, the overdue week-9 stop and the week-10 stop play, and the week-11 stop waits.
    // Each stop draws one crowd value in order.
    Week w(10);
    Player& p = w.human();
    p.skill_djing = 60;
    Tour tour;
    tour.name = "Nordtour";
    tour.start_week = 9;
    tour.end_week = 11;
    tour.stops = {{"Hamburg", "regional", "", 9, 400, false, {}, 0, 100},
                  {"Kiel", "regional", "", 10, 50, false, {}, 0, 100},
                  {"Bremen", "regional", "", 11, 300, false, {}, 0, 100}};
    p.active_tour = tour;
    {
        Scripted s({U(0.15), U(-0.15)});  // crowds 0.75 and 0.45
        PlayerTurn turn = w.turn();
        _tour_stops(turn);
        EXPECT_TRUE(s.r->finished());
    }
    const Tour& t1 = *p.active_tour;
    EXPECT_TRUE(t1.stops[0].played && t1.stops[1].played && !t1.stops[2].played);
    // 400 - 100, and Kiel's fee below its travel counts 0.
    EXPECT_DOUBLE_EQ(w.res.finance.gig_income, 300);
    ASSERT_EQ(w.res.events.size(), 2u);
    EXPECT_EQ(w.res.events[0].type, "good");
    EXPECT_EQ(w.res.events[0].text,
              t("news_tour_stop", {{"city", "Hamburg"}, {"result", "GREAT"}, {"fee", 400}, {"travel", 100}}));
    EXPECT_EQ(w.res.events[1].type, "neutral");
    EXPECT_TRUE(t1.active);

    // The last stop in the tour's end week plays and completes the tour.
    w.gs.current_week = 11;
    WeekResult res;
    Scripted s({U(0.0)});
    PlayerTurn turn(w.gs, p, res);
    _tour_stops(turn);
    EXPECT_TRUE(has_event(res, t("news_tour_done", {{"name", "Nordtour"}, {"fans", 500}}), "good"));
    EXPECT_FALSE(p.active_tour->active);
    EXPECT_TRUE(p.active_tour->completed);
}

// A tour past its end week with stops still ahead is ended without being marked completed.
TEST(TourStops, ATourPastItsEndWeekWithStopsLeftStopsUncompleted) {
    Week w(12);
    Player& p = w.human();
    Tour tour;
    tour.end_week = 11;
    tour.stops = {{"Hamburg", "regional", "", 13, 400, false, {}, 0, 100}};
    p.active_tour = tour;
    PlayerTurn turn = w.turn();
    _tour_stops(turn);
    EXPECT_FALSE(p.active_tour->active);
    EXPECT_FALSE(p.active_tour->completed);
}

// --- Offers ----------------------------------------------------------------------

TEST(Offers, ExpiryKeepsAcceptedOffersAndUnacceptedOnesUntilTheirTtlRunsOut) {
    auto offer = [](const std::string& venue, int week, int ttl, bool accepted) {
        BookingOffer o;
        o.id = venue + "_id";
        o.venue_id = venue;
        o.week = week;
        o.ttl = ttl;
        o.accepted = accepted;
        return o;
    };
    // The accepted offer from week 3 is kept however old it is. The unaccepted week-12 offer with
    // ttl 3 survives through week 15 and is gone in week 16. The blacklisted venue's offer is
    // dropped in every case.
    struct Case {
        int week;
        bool kept;
    } cases[] = {{12, true}, {15, true}, {16, false}};
    for (const Case& c : cases) {
        Week w(c.week);
        Player& p = w.human();
        p.booking_offers = {offer("old_accepted", 3, 1, true), offer("club", 12, 3, false),
                            offer("banned", 30, 5, false)};
        p.blacklisted_venues["banned"] = 2;
        PlayerTurn turn = w.turn();
        _expire_offers(turn);
        ASSERT_GE(p.booking_offers.size(), 1u);
        EXPECT_EQ(p.booking_offers[0].venue_id, "old_accepted");
        EXPECT_EQ(p.booking_offers.size(), c.kept ? 2u : 1u) << c.week;
    }
}

TEST(Offers, NewOffersAreScaledByTheMarketAndTheContactsAndSkipBlacklistedVenues) {
    const auto make = [] {
        auto w = std::make_unique<Week>(6);
        Player& p = w->human();
        p.reputation = 40;
        p.stage = 2;
        p.network.emplace();
        NPC agent;
        agent.role = "agent";
        agent.unlocked = true;
        agent.relationship = 80;
        p.network->npcs.push_back(agent);
        return w;
    };
    auto plain = make();
    // The same seed is set before both runs so _new_offers draws the same offers as
    // generate_booking_offers. The blacklisted venue is then left out, and each fee becomes
    // trunc(fee × 1.1 × bonus). For example, a fee of 100 with a bonus of 1.25 gives trunc(137.5)
    // = 137.
    set_rng(std::make_shared<SystemRandom>(77));
    const std::vector<BookingOffer> drawn = generate_booking_offers(plain->gs, plain->human());
    ASSERT_GE(drawn.size(), 2u);

    auto scaled = make();
    Player& p = scaled->human();
    // The unlocked agent at relationship 80 must lift the booking bonus above 1.
    const double contacts = p.network->get_booking_bonus();
    ASSERT_GT(contacts, 1.0);
    p.blacklisted_venues[drawn[0].venue_id] = 3;
    set_rng(std::make_shared<SystemRandom>(77));
    PlayerTurn turn = scaled->turn();
    turn.fee_factor = 1.1;
    _new_offers(turn);
    std::vector<const BookingOffer*> expected;
    for (const BookingOffer& o : drawn)
        if (o.venue_id != drawn[0].venue_id) expected.push_back(&o);
    ASSERT_EQ(p.booking_offers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(p.booking_offers[i].id, expected[i]->id);
        EXPECT_EQ(p.booking_offers[i].fee,
                  static_cast<long long>(std::trunc(static_cast<double>(expected[i]->fee) * 1.1 * contacts)));
    }
}

// --- Rivals in the week --------------------------------------------------------

TEST(RivalWeek, PressureNoticesBecomeTheRivalsEventsAndTheToastListEmpties) {
    Week w(6, true);
    w.gs._rival_toasts.push_back({"⚠", "left from before", "bad"});
    // B(0) picks the human as the target, and R(0.99) puts no pressure on them. A toast left over
    // from before becomes the rival's event, and the toast list is emptied.
    Scripted s({B(0), R(0.99)});  // the human is chosen; no pressure this week
    PlayerTurn turn = w.turn(w.rival());
    _rival_pressure(turn);
    ASSERT_TRUE(w.res.rival_events.has_value());
    ASSERT_EQ(w.res.rival_events->size(), 1u);
    EXPECT_EQ((*w.res.rival_events)[0].text, "left from before");
    EXPECT_TRUE(w.gs._rival_toasts.empty());

    WeekResult human_res;
    PlayerTurn human_turn(w.gs, w.human(), human_res);
    // The human's turn makes no draw, so the script ends here fully used.
    _rival_pressure(human_turn);  // the human presses nobody
    EXPECT_FALSE(human_res.rival_events.has_value());
    EXPECT_TRUE(s.r->finished());
}

TEST(RivalWeek, ARivalMeetsTheFirstUnmetContactItsReputationAllowsNowAndThen) {
    // Only the first unmet, reachable contact is tried: a draw of 0.1 (below 0.15) meets it, while
    // 0.2 does not. The second contact is never tried in the same week.
    for (const double draw : {0.1, 0.2}) {
        Week w(6, true);
        Player& r = w.rival();
        r.reputation = 50;
        r.network.emplace();
        NPC met, first, second, out_of_reach;
        met.name = "Met";
        met.unlocked = true;
        first.name = "First";
        second.name = "Second";
        out_of_reach.name = "Far";
        out_of_reach.role = "press_contact";
        out_of_reach.active = false;
        r.network->npcs = {met, first, second, out_of_reach};
        Scripted s({R(draw)});
        PlayerTurn turn = w.turn(r);
        _rival_meets_contact(turn);
        EXPECT_EQ(r.network->npcs[1].unlocked, draw < 0.15);
        EXPECT_FALSE(r.network->npcs[2].unlocked);
        EXPECT_TRUE(s.r->finished());
    }
    // Nobody left to meet: no draw.
    Week w(6, true);
    w.rival().network.emplace();
    // With an empty network and an empty script, the step must not draw at all.
    Scripted s({});
    PlayerTurn turn = w.turn(w.rival());
    _rival_meets_contact(turn);
}

TEST(Achievements, EachNewOneIsPostedAsNewsInTheCurrentLanguage) {
    Week w(6);
    Player& p = w.human();
    p.gigs_played = 1;
    PlayerTurn turn = w.turn();
    _achievements(turn);
    // One played gig is enough for a new achievement. Each new one appears once in the news, and a
    // second call finds nothing new.
    ASSERT_FALSE(turn.result.new_achievements.empty());
    size_t posted = 0;
    for (const NewsEntry& n : w.gs.news_feed)
        if (n.text_key.value_or("") == "news_achievement") ++posted;
    EXPECT_EQ(posted, turn.result.new_achievements.size());
    // Met once, never again.
    WeekResult res;
    PlayerTurn again(w.gs, p, res);
    _achievements(again);
    EXPECT_TRUE(res.new_achievements.empty());
}

// --- Own label, planned events, streaming ----------------------------------------

TEST(OwnLabel, ItsFinanceMarkerIsBookedNotReported) {
    Week w(6);
    Player& p = w.human();
    p.money = 1000;
    OwnLabel label;
    label.name = "Nachtwerk";
    label.active = true;
    p.own_label = label;
    // The label's 125 in costs goes into finance with no event; the totals count it as money going
    // out.
    PlayerTurn turn = w.turn();
    _own_label(turn);
    EXPECT_TRUE(w.res.events.empty());
    EXPECT_DOUBLE_EQ(w.res.finance.label_income.value_or(-1), 0);
    EXPECT_DOUBLE_EQ(w.res.finance.label_costs.value_or(-1), 125);
    _finance_totals(turn);
    EXPECT_DOUBLE_EQ(w.res.finance.total_out, 125);
}

TEST(PlannedEvents, ADueEventPlaysPostsItsResultAndBooksItsProfit) {
    Week w(8);
    Player& p = w.human();
    PlannedEvent due;
    due.name = "Kellerparty";
    due.week_planned = 8;
    due.capacity = 100;
    due.ticket_price = 10;
    PlannedEvent later = due;
    later.week_planned = 9;
    p.planned_events = {due, later};
    PlayerTurn turn = w.turn();
    // Only the event due in week 8 plays, and the week-9 event stays planned. The player's name
    // leads the result text, and the profit's sign picks the event type. Event income is set only
    // when the profit is not zero.
    _planned_events(turn);
    const PlannedEvent& played = p.planned_events[0];
    EXPECT_NE(played.status, "planned");
    EXPECT_EQ(p.planned_events[1].status, "planned");
    ASSERT_EQ(w.res.events.size(), 1u);
    EXPECT_EQ(w.res.events[0].text, "Anna: " + played.result_text());
    EXPECT_EQ(w.res.events[0].type, played.profit >= 0 ? "good" : "bad");
    EXPECT_EQ(w.gs.news_feed.back().text, w.res.events[0].text);
    if (played.profit != 0) EXPECT_DOUBLE_EQ(w.res.finance.event_income.value_or(0), played.profit);
    else EXPECT_FALSE(w.res.finance.event_income.has_value());
}

TEST(Streaming, TheReportCountsTracksAndRemixesButPaysOnlyTheRemixes) {
    Week w(6);
    Player& p = w.human();
    p.money = 0;
    p.weeks_played = 10;
    Track track("Nebel", "Techno", 0.7, "Anna", 1);
    track.released = true;
    track.weekly_streams = 10000;  // 40 euros, credited as track income before
    p.tracks.push_back(track);
    RemixOffer remix;
    remix.artist = "Kollektiv";
    remix.track_name = "Rauch";
    remix.quality = 100;
    remix.streaming_pct = 50;
    remix.status = "completed";
    remix.week_completed = 10;  // age 1: 0.975
    remix.streaming_active = true;
    p.completed_remixes.push_back(remix);
    // The remix earns 2000 × 0.975 = 1950 streams, paying 3.90. The track's 10000 streams appear
    // in the report, but their 40 was already credited as track income. Money therefore ends at
    // 43.90, and total_in counts it once.
    Scripted s({I(2000)});  // 1,950 streams: 3.90 euros
    PlayerTurn turn = w.turn();
    turn.track_income = 40;
    _credit_track_income(turn);
    _streaming(turn);
    EXPECT_TRUE(s.r->finished());
    EXPECT_NEAR(p.money, 43.9, 1e-9);
    EXPECT_NEAR(w.res.streaming_earned.value_or(0), 43.9, 1e-9);
    EXPECT_EQ(w.res.streaming_streams.value_or(0), 11950);
    ASSERT_TRUE(w.res.streaming_breakdown.has_value());
    EXPECT_EQ(w.res.streaming_breakdown->size(), 2u);
    EXPECT_EQ(p.completed_remixes[0].streams_earned, 1950);
    _finance_totals(turn);
    EXPECT_NEAR(w.res.finance.total_in, 43.9, 1e-9);  // streaming in place of the track income
}

// --- Finance totals and the history row ----------------------------------------------

TEST(FinanceTotals, TheRowSumsTheWeeksLogByCategoryAndTheHistoryKeeps260Rows) {
    Week w(7);
    Player& p = w.human();
    p.money = 500;
    const std::pair<double, const char*> log[] = {
        {100, "Gig"},      {-5, "Gig"},          {10, "Track"},     {5, "Release"},         {7, "Label"},
        {-3, "Label"},     {90, "Resident"},     {20, "Merch"},     {5, "Brand"},           {4, "Remix"},
        {6, "Streaming"},  {-350, "Miete"},      {-10, "Software"}, {-2, "Distributor"},    {-50, "Kredit"},
        {-40, "Kredit-Rate"}, {-100, "Ausrüstung"}, {-19.99, "Musik"},
    };
    // In is 100 + 10 + 5 + 7 + 90 + 20 + 5 + 4 + 6 = 247, and out is 579.99. The history is
    // already full at 260 rows, so closing the books drops the oldest row (week −1).
    for (const auto& [amount, category] : log) log_transaction(p, amount, category, "x");
    p.finance_history.resize(260);
    p.finance_history[0].week = -1;
    p.loans.push_back(ActiveLoan{});
    p.loans.back().weekly_payment = 12.5;
    PlayerTurn turn = w.turn();
    turn.result.finance.gig_income = 100;
    turn.result.finance.remix_income = 4;
    _finance_totals(turn);
    // loan_costs in finance is the 12.5 weekly payment. The row's 90 comes from the log's Kredit
    // and Kredit-Rate entries.
    EXPECT_DOUBLE_EQ(w.res.finance.loan_costs, 12.5);
    _close_books(turn);

    // The week's totals are its books: every movement, whatever its category.
    EXPECT_DOUBLE_EQ(w.res.finance.total_in, 247);
    EXPECT_NEAR(w.res.finance.total_out, 579.99, 1e-9);
    EXPECT_EQ(w.res.finance.books.size(), std::size(log));
    ASSERT_EQ(p.finance_history.size(), 260u);
    EXPECT_NE(p.finance_history.front().week, -1);
    const FinanceHistoryRow& row = p.finance_history.back();
    EXPECT_EQ(row.week, 7);
    // Gig income and remix income come from finance. Track is Track, Release and the positive
    // Label entry (10 + 5 + 7 = 22). Merch is Merch plus Brand (25). Software is Software plus
    // Distributor (12). The balance is the money, which logging does not move.
    EXPECT_DOUBLE_EQ(row.gig_income, 100);
    EXPECT_DOUBLE_EQ(row.track_income, 22);
    EXPECT_DOUBLE_EQ(row.resident, 90);
    EXPECT_DOUBLE_EQ(row.merch, 25);
    EXPECT_DOUBLE_EQ(row.remix_income, 4);
    EXPECT_DOUBLE_EQ(row.streaming, 6);
    EXPECT_DOUBLE_EQ(row.rent, 350);
    EXPECT_DOUBLE_EQ(row.sw_costs, 12);
    EXPECT_DOUBLE_EQ(row.loan_costs, 90);
    EXPECT_DOUBLE_EQ(row.equip_costs, 100);
    EXPECT_DOUBLE_EQ(row.total_in, 247);
    EXPECT_NEAR(row.total_out, 579.99, 1e-9);
    EXPECT_NEAR(row.net, -332.99, 1e-9);
    EXPECT_DOUBLE_EQ(row.balance, 500);
    EXPECT_TRUE(p._week_transactions.empty());
}

// Rivals keep no history rows, but their log is still emptied each week.
TEST(FinanceTotals, ARivalKeepsNoHistory) {
    Week w(7, true);
    Player& r = w.rival();
    log_transaction(r, -19.99, "Musik", "x");
    PlayerTurn turn = w.turn(r);
    _finance_totals(turn);
    _close_books(turn);
    EXPECT_TRUE(r.finance_history.empty());
    EXPECT_TRUE(r._week_transactions.empty());  // read by nothing, so it does not grow
}

// --- Label replies ------------------------------------------------------------------------

namespace {
LabelDemo demo(const std::string& label_id, int response_week) {
    LabelDemo d;
    d.label_id = label_id;
    d.label_name = "SCHATTEN RECORDS";
    d.track_title = "Nebel";
    d.submitted_week = 3;
    d.response_week = response_week;
    d.status = "pending";
    return d;
}
}  // namespace

TEST(LabelReplies, AnOfferDrawsItsAdvanceFromTheLabelsRange) {
    Week w(5);
    Player& p = w.human();
    // In week 5, only the first demo is due. The second is due next week, the unknown label is
    // rejected silently, and the demo without a reply week waits. R(0.29) makes an offer and
    // I(4321) is its advance. The split is 0.6 to the label and 0.4 to the player.
    p.label_demos = {demo("indie_small", 5), demo("indie_small", 6), demo("gone_label", 4)};
    LabelDemo unanswerable;
    unanswerable.label_id = "indie_small";
    unanswerable.status = "pending";
    p.label_demos.push_back(unanswerable);  // no reply week
    Scripted s({R(0.29), I(4321)});
    PlayerTurn turn = w.turn();
    _label_replies(turn);
    EXPECT_TRUE(s.r->finished());
    const LabelDemo& offer = p.label_demos[0];
    EXPECT_EQ(offer.status, "offer");
    EXPECT_EQ(offer.advance, 4321);
    EXPECT_DOUBLE_EQ(offer.royalty_cut.value_or(0), 0.6);
    EXPECT_DOUBLE_EQ(offer.player_royalty.value_or(0), 0.4);
    EXPECT_EQ(p.label_demos[1].status, "pending");
    EXPECT_EQ(p.label_demos[2].status, "rejected");  // no such label: no event
    EXPECT_FALSE(p.label_demos[2].rejection_reason.has_value());
    EXPECT_EQ(p.label_demos[3].status, "pending");
    ASSERT_EQ(w.res.events.size(), 1u);
    EXPECT_EQ(w.res.events[0].text,
              t("news_label_offer_full", {{"label", "SCHATTEN RECORDS"}, {"track", "Nebel"}}));
    EXPECT_EQ(w.gs.news_feed.back().text_key.value_or(""), "news_label_offer");
}

TEST(LabelReplies, ARejectionGivesOneOfFourReasonsCutTo30InTheReport) {
    const char* keys[] = {"rejection_quality", "rejection_sound", "rejection_reach", "rejection_interesting"};
    for (long long k = 0; k < 4; ++k) {
        Week w(5);
        Player& p = w.human();
        p.label_demos = {demo("indie_mid", 4)};
        // R(0.3) rejects the demo and B(k) picks reason k. The report shortens the reason to 30
        // characters, while the demo keeps it whole.
        Scripted s({R(0.3), B(k)});
        PlayerTurn turn = w.turn();
        _label_replies(turn);
        const std::string reason = t(keys[k]);
        EXPECT_EQ(p.label_demos[0].status, "rejected");
        EXPECT_EQ(p.label_demos[0].rejection_reason, reason);
        ASSERT_EQ(w.res.events.size(), 1u);
        EXPECT_EQ(w.res.events[0].text,
                  t("news_label_rejected", {{"label", "SCHATTEN RECORDS"}, {"reason", utf8::truncate(reason, 30)}}));
        EXPECT_EQ(w.res.events[0].type, "bad");
    }
    EXPECT_GT(utf8::length(t("rejection_interesting")), 30u);  // the cut is seen
}

// --- Stage ---------------------------------------------------------------------------------

TEST(Stage, ARiseBringsNewsFiveReputationAndAStageUpAFallIsSilent) {
    // _pre_stage is set before each call because the step compares the new stage against it. 600
    // local fans lift the rival from stage 0 to 1 with +5 reputation.
    Week w(5, true);
    Player& p = w.rival();
    p.fans_local = 600;
    p.reputation = 25;
    {
        PlayerTurn turn = w.turn(p);
        p._pre_stage = p.stage;
        _stage_change(turn);
    }
    EXPECT_EQ(p.stage, 1);
    EXPECT_DOUBLE_EQ(p.reputation, 30);
    ASSERT_TRUE(w.res.stage_up.has_value());
    EXPECT_EQ(w.res.stage_up->old_stage, 0);
    EXPECT_EQ(w.res.stage_up->new_stage, 1);
    EXPECT_EQ(w.res.stage_up->name, "LOCAL SCENE");
    EXPECT_EQ(w.res.stage_up->desc, "");
    EXPECT_EQ(w.res.stage_up->color, std::string(STAGES[1].color));
    EXPECT_EQ(w.res.ai_actions.count("stage_up"), 1);
    EXPECT_EQ(w.gs.news_feed.back().text_key.value_or(""), "news_stage_up_feed");

    const size_t news = w.gs.news_feed.size();
    // A fall to 100 fans drops the stage silently, keeping the reputation and adding no news.
    p.fans_local = 100;
    WeekResult fall;
    PlayerTurn down(w.gs, p, fall);
    p._pre_stage = p.stage;
    _stage_change(down);
    EXPECT_EQ(p.stage, 0);
    EXPECT_FALSE(fall.stage_up.has_value());
    EXPECT_FALSE(fall.ai_actions.has("stage_up"));
    EXPECT_DOUBLE_EQ(p.reputation, 30);
    EXPECT_EQ(w.gs.news_feed.size(), news);

    // A second rise pays the +5 again, giving 35.
    p.fans_local = 600;
    WeekResult again;
    PlayerTurn up(w.gs, p, again);
    p._pre_stage = p.stage;
    _stage_change(up);
    EXPECT_TRUE(again.stage_up.has_value());
    EXPECT_DOUBLE_EQ(p.reputation, 35);
}

// --- Residency applications and probe gigs ----------------------------------------------

namespace {

Json club_row(const std::string& id) {
    // An unknown id records a failure and returns an empty object, so the test goes on and reports
    // it.
    for (const Json& c : RESIDENT_CLUBS())
        if (rec::text(c, "club_id") == id) return c;
    ADD_FAILURE() << "no club " << id;
    return Json::object();
}

Json application(const std::string& club_id, const std::string& status, std::optional<int> mixtape_score) {
    Json app = Json::object();
    const Json club = club_row(club_id);
    app["club_id"] = club_id;
    app["club_name"] = club["club_name"];
    app["club_data"] = club;
    // Without a score, the mixtape is null. The application is sent in week 17 and answered in
    // week 20.
    app["mixtape"] = mixtape_score ? Json{{"name", "Tape"}, {"quality", {{"score", *mixtape_score}}}} : Json();
    app["status"] = status;
    app["week_sent"] = 17;
    app["response_week"] = 20;
    return app;
}

ResidentApplication applied(const std::string& club_id, const std::string& status, std::optional<int> mixtape_score) {
    return ResidentApplication::from_dict(application(club_id, status, mixtape_score));
}

// Reputation 30 and Berlin 20, no gigs.
Player& kater_blau_applicant(Week& w) {
    Player& p = w.human();
    p.reputation = 30;
    p.city_rep.emplace();
    p.city_rep->add("berlin", 20);
    return p;
}

}  // namespace

TEST(Residency, TheMixtapeScoresTheChanceAndAHitInvitesToAProbeGigNextWeek) {
    Week w(20);
    Player& p = kater_blau_applicant(w);
    // A score of 60 lifts the chance from 12 to 33. A draw of 33 hits, so a draw at or below the
    // chance passes. I(4711) becomes part of the probe gig's id, after the club and week 21.
    EXPECT_EQ(calc_resident_chance(p, club_row("kater_blau"), Json{{"score", 60}}), 33);
    EXPECT_EQ(calc_resident_chance(p, club_row("kater_blau"), Json::object()), 12);

    p.resident_applications = {applied("kater_blau", "pending", 60)};
    Scripted s({I(33), I(4711)});
    PlayerTurn turn = w.turn();
    _residency_applications(turn);
    EXPECT_TRUE(s.r->finished());
    const Json app = p.resident_applications[0].to_dict();
    EXPECT_EQ(app["status"], "probeset");
    EXPECT_EQ(app["invite_week"], 20);
    ASSERT_EQ(p.booking_offers.size(), 1u);
    const BookingOffer& o = p.booking_offers[0];
    EXPECT_EQ(o.id.value_or(""), "kater_blau_w21_4711");
    EXPECT_EQ(o.venue_id, "kater_blau");
    EXPECT_EQ(o.venue_name, "Kater Blau Berlin");
    EXPECT_EQ(o.city_id, "berlin");
    EXPECT_EQ(o.city_name, "Berlin");
    EXPECT_EQ(o.fee, 90);
    EXPECT_EQ(o.capacity, 150);
    EXPECT_EQ(o.ttl, 3);
    EXPECT_EQ(o.week, 21);
    EXPECT_FALSE(o.accepted);
    EXPECT_FALSE(o.needs_travel);
    EXPECT_TRUE(o.is_probe_gig);
    EXPECT_EQ(o.probe_for, "kater_blau");
    EXPECT_TRUE(has_event(w.res, t("ev_resident_invited", {{"club", "Kater Blau Berlin"}}), "good"));
}

TEST(Residency, AMissWithoutTheSkillIsRejectedWithoutASecondDraw) {
    Week w(20);
    Player& p = kater_blau_applicant(w);
    // The first application has no mixtape, so its chance is 12 and I(13) misses. With no skill
    // unlocked there is no second draw. The second application is not due until week 21.
    p.resident_applications = {applied("kater_blau", "pending", std::nullopt),
                               applied("kater_blau", "pending", 60)};
    p.resident_applications[1].response_week = 21;  // not yet
    Scripted s({I(13)});
    PlayerTurn turn = w.turn();
    _residency_applications(turn);
    EXPECT_TRUE(s.r->finished());
    EXPECT_EQ(p.resident_applications[0].status, "rejected");
    EXPECT_EQ(p.resident_applications[1].status, "pending");
    EXPECT_TRUE(p.booking_offers.empty());
    EXPECT_TRUE(has_event(w.res, t("ev_resident_rejected", {{"club", "Kater Blau Berlin"}}), "bad"));
}

TEST(Residency, SkillsRaiseTheChanceUpTo95AndOpenASecondChance) {
    {
        Week w(20);
        Player& p = kater_blau_applicant(w);
        // I(34) misses the 33, and sound_design allows a second draw, where I(6) hits. The
        // application becomes probeset, but no offer is booked here.
        p.skill_tree_unlocked = {"sound_design"};  // second chance 6 %
        p.resident_applications = {applied("kater_blau", "pending", 60)};
        Scripted s({I(34), I(6)});
        PlayerTurn turn = w.turn();
        _residency_applications(turn);
        EXPECT_TRUE(s.r->finished());
        EXPECT_EQ(p.resident_applications[0].status, "probeset");
        EXPECT_TRUE(p.booking_offers.empty());  // the residency page books the probe set
        EXPECT_TRUE(has_event(w.res, t("resident_second_chance", {{"club", "Kater Blau Berlin"}}), "good"));
    }
    {
        Week w(20);
        Player& p = kater_blau_applicant(w);
        p.reputation = 100;
        p.city_rep->add("berlin", 80);
        // Chance is capped at 95, so I(96) misses. With no second-chance skill, only one draw is
        // used.
        p.skill_tree_unlocked = {"berghain_resident"};  // +25, but never above 95
        p.resident_applications = {applied("kater_blau", "pending", 100)};
        Scripted s({I(96), I(1)});  // a miss at 96; without a second chance the 1 is never drawn
        PlayerTurn turn = w.turn();
        _residency_applications(turn);
        EXPECT_EQ(p.resident_applications[0].status, "rejected");
        EXPECT_EQ(s.r->used(), 1u);
    }
}

TEST(ProbeGigs, WithoutAGigTheInvitationLapsesAfterFourWeeks) {
    // The invitation dates from week 10. It still stands in week 13 and lapses in week 14 with a
    // combined rejection text.
    for (const int week : {13, 14}) {
        Week w(week);
        Player& p = w.human();
        Json app = application("kater_blau", "invited", 60);
        app["invite_week"] = 10;
        p.resident_applications = {ResidentApplication::from_dict(app)};
        PlayerTurn turn = w.turn();
        _probe_gigs(turn);
        if (week == 13) {
            EXPECT_EQ(p.resident_applications[0].status, "invited");
            EXPECT_TRUE(w.res.events.empty());
        } else {
            EXPECT_EQ(p.resident_applications[0].status, "rejected");
            EXPECT_TRUE(has_event(w.res,
                                  t("ev_resident_rejected", {{"club", "Kater Blau Berlin"}}) + t("resident_no_probe_gig"),
                                  "bad"));
        }
    }
}

TEST(ProbeGigs, TheNewestProbeGigDecidesAndAPassCarriesTheNegotiationsTerms) {
    struct Case {
        std::string venue_id, venue_name, result;
        double crowd;
        int week;
        std::string status;
        long long start_offer;
    } cases[] = {
        {"kater_blau", "Kater Blau Berlin", "GREAT", 0.9, 11, "negotiating", 180},
        {"kater_blau", "", "BAD", 0.45, 11, "negotiating", 150},
        {"kater_blau", "", "BAD", 0.44, 11, "rejected", 0},
        {"other", "Kater Blau Berlin", "OK", 0.5, 12, "negotiating", 150},
        {"kater_blau_probe", "", "GREAT", 0.9, 12, "negotiating", 180},
        {"kater_blau", "", "GREAT", 0.9, 9, "probeset", 0},  // before the invitation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.venue_id + " " + c.result + " week " + std::to_string(c.week));
        Week w(12);
        Player& p = w.human();
        p.reputation = 30;
        Json other = application("ohm", "rejected", std::nullopt);
        Json app = application("kater_blau", "probeset", 60);
        app["invite_week"] = 10;
        p.resident_applications = {ResidentApplication::from_dict(other), ResidentApplication::from_dict(app)};
        GigHistoryEntry g;
        g.venue_id = c.venue_id;
        if (!c.venue_name.empty()) g.venue_name = c.venue_name;
        g.result = c.result;
        g.crowd_score = c.crowd;
        g.week = c.week;
        p.gig_history = {g};
        PlayerTurn turn = w.turn();
        _probe_gigs(turn);
        const Json done = p.resident_applications[1].to_dict();
        EXPECT_EQ(done["status"], c.status);
        if (c.status != "negotiating") {
            EXPECT_FALSE(w.res.resident_success.has_value());
            continue;
        }
        // A pass adds 1 reputation, and ap_ref carries the application's index for take_residency.
        EXPECT_DOUBLE_EQ(p.reputation, 31);
        EXPECT_EQ(done["probe_result"], c.result);
        ASSERT_TRUE(w.res.resident_success.has_value());
        const Json& success = *w.res.resident_success;
        EXPECT_EQ(success["club_name"], "Kater Blau Berlin");
        EXPECT_EQ(success["probe_passed"], true);
        const Json& data = success["club_data"];
        EXPECT_EQ(data["start_offer"], c.start_offer);
        EXPECT_DOUBLE_EQ(data["max_fee"].get<double>(), 320);
        EXPECT_DOUBLE_EQ(data["base_fee"].get<double>(), 150);
        EXPECT_EQ(data["personality"], "fair");
        EXPECT_EQ(data["club_id"], "kater_blau");
        EXPECT_EQ(data["ap_ref"], 1);  // its place in the list
    }
}

TEST(ProbeGigs, WithoutAClubMaximumTheCeilingIs18TimesTheBaseFee) {
    Week w(12);
    Player& p = w.human();
    Json app = application("kater_blau", "invited", 60);
    app.erase("invite_week");
    app["response_week"] = 12;  // invited from week 10
    // Here club_data holds only base_fee 200, so GREAT opens at 240 and the ceiling is 1.8 × 200 =
    // 360. The application's own personality wins over the one in club_data.
    app["club_data"] = Json{{"base_fee", 200}, {"personality", "tough"}};
    app["personality"] = "generous";
    p.resident_applications = {ResidentApplication::from_dict(app)};
    GigHistoryEntry g;
    g.venue_id = "kater_blau";
    g.result = "GREAT";
    g.week = 10;
    p.gig_history = {g};
    PlayerTurn turn = w.turn();
    _probe_gigs(turn);
    ASSERT_TRUE(w.res.resident_success.has_value());
    const Json& data = (*w.res.resident_success)["club_data"];
    EXPECT_EQ(data["start_offer"], 240);
    EXPECT_DOUBLE_EQ(data["max_fee"].get<double>(), 360);
    EXPECT_EQ(data["personality"], "generous");
}

// --- Skill effects, travel, skill points --------------------------------------------------

TEST(SkillEffects, TheSuperstarEarnsHalfAgainOnGigsStreamingResidencyAndMerch) {
    Week w(6);
    Player& p = w.human();
    p.money = 0;
    p.skill_tree_unlocked = {"superstar_dj"};
    PlayerTurn turn = w.turn();
    // Half of 600 + 100 + 200 + 100 = 1000 is paid on top, which is 500. Track income does not
    // count toward it.
    turn.result.finance.gig_income = 600;
    turn.result.finance.streaming_earned = 100;
    turn.result.finance.resident_income = 200;
    turn.result.finance.merch_income = 100;
    turn.result.finance.track_income = 5000;  // not part of it
    _skill_effects(turn);
    EXPECT_DOUBLE_EQ(p.money, 500);
    EXPECT_DOUBLE_EQ(p.total_earned, 500);
    EXPECT_TRUE(has_event(w.res, t("ev_superstar_bonus", {{"amount", fmt_money(500)}}), "good"));
}

TEST(Travel, FaresHotelAndSecondHomesAreBookedNotReported) {
    Week w(6);
    Player& p = w.human();
    p.money = 1000;
    TravelPlanEntry trip;
    trip.destination = "hamburg";
    trip.arrive_week = 6;
    trip.total_cost = 80;
    p.travel_plan = {trip};
    // The trip arrives in week 6. The fare of 80, the hotel for Hamburg and the second home's 300
    // rent all come out of the money. Finance carries these costs, while the only event is the
    // arrival.
    p.second_homes = {{"munich", 300, 1000, 2}};
    PlayerTurn turn = w.turn();
    _travel(turn);
    EXPECT_EQ(p.current_city, "hamburg");
    const double hotel = hotel_cost_of("hamburg");
    EXPECT_DOUBLE_EQ(w.res.finance.travel_cost.value_or(0), 80);
    EXPECT_DOUBLE_EQ(w.res.hotel_cost.value_or(0), hotel);
    EXPECT_DOUBLE_EQ(w.res.finance.hotel_cost.value_or(0), hotel);
    EXPECT_DOUBLE_EQ(w.res.finance.second_home_rent.value_or(0), 300);
    EXPECT_DOUBLE_EQ(p.money, 1000 - 80 - hotel - 300);
    for (const WeekEvent& e : w.res.events) EXPECT_NE(e.type, "travel");
    EXPECT_EQ(w.res.events.size(), 1u);  // the arrival
}

TEST(SkillPoints, TheWeeksBestGradeDecides) {
    struct Case {
        std::vector<std::pair<int, const char*>> gigs;  // week, grade
        std::optional<std::string> best;
    } cases[] = {
        {{}, std::nullopt},
        {{{5, "BAD"}}, "BAD"},
        {{{5, "OK"}, {5, "BAD"}}, "OK"},
        {{{5, "BAD"}, {5, "GREAT"}, {5, "OK"}}, "GREAT"},
        {{{4, "GREAT"}, {5, "NO_SHOW"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Player p;
        for (const auto& [week, grade] : c.gigs) {
            GigHistoryEntry g;
            g.week = week;
            g.result = grade;
            p.gig_history.push_back(g);
        }
        EXPECT_EQ(best_gig_grade(p, 5), c.best);
    }

    Week w(5);
    GigHistoryEntry great;
    great.week = 5;
    great.result = "GREAT";
    w.human().gig_history = {great};
    PlayerTurn turn = w.turn();
    // A GREAT this week earns at least 3 skill points.
    _skill_points(turn);
    EXPECT_GE(turn.result.skill_points_earned.value_or(0), 3);
}
