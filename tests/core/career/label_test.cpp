/*
 * Tests label contracts in three parts: signing from the label roster, the weekly tick and the
 * save record. The tick splits a week's income, recoups the advance, applies clause penalties and
 * enforces the album deadline. Signing tests pin every random draw with a ScriptedRandom installed
 * through ScopedRng and then check finished(), so adding, dropping or reordering a draw in signing
 * breaks them. Tick tests build contracts by hand with bare_contract and pass the week's income
 * directly. They read the returned cut, share and events, and the contract and player the tick
 * changed.
 */
#include "core/career/label.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tvtest;

namespace {

// A contract with no clauses, so only the term, recoupment and album rules act.
tv::LabelContract bare_contract(int advance, double cut, int duration, int signed_week = 10) {
    // end_week is kept equal to signed_week plus duration, as in a signed contract; with the
    // default week 10 and a 60-week term the contract ends at week 70.
    tv::LabelContract c;
    c.label_id = "indie_mid";
    c.label_name = "DUNKELHEIT MUSIK";
    c.signed_week = signed_week;
    c.duration_weeks = duration;
    c.end_week = signed_week + duration;
    c.advance = advance;
    c.royalty_cut = cut;
    return c;
}

// Looks a clause up by id in the clause table; an unknown id records a non-fatal failure and
// returns a default clause, so the calling test still runs to its end.
tv::ContractClause clause(const std::string& id) {
    for (const auto& c : tv::CONTRACT_CLAUSES())
        if (c.id == id) return c;
    ADD_FAILURE() << "no clause " << id;
    return {};
}

}  // namespace

TEST(LabelContract, SigningTakesTheRosterRowAndDrawsTermAdvanceAndClauses) {
    // term 40, advance 9000, two bad and one good clause; the bad picks are
    // 360_deal then exclusivity, the good pick dist_global.
    auto r = std::make_shared<ScriptedRandom>(Script{I(40), I(9000), I(2), I(1), B(3), B(0), B(1)});
    tv::ScopedRng scope(r);
    const auto c = tv::sign_label_contract("indie_mid", "Kim", 7);
    EXPECT_TRUE(r->finished());

    EXPECT_EQ(c.label_name, "DUNKELHEIT MUSIK");
    EXPECT_EQ(c.tier, 2);
    EXPECT_DOUBLE_EQ(c.royalty_cut, 0.7);
    // Signed in week 7 with a 40-week term, the term ends at 47, and the album deadline of 59
    // falls 52 weeks after signing.
    EXPECT_EQ(c.duration_weeks, 40);
    EXPECT_EQ(c.end_week, 47);
    EXPECT_EQ(c.advance, 9000);
    ASSERT_TRUE(c.album_deadline.has_value());
    EXPECT_EQ(*c.album_deadline, 59);
    ASSERT_EQ(c.clauses.size(), 3u);
    EXPECT_EQ(c.clauses[0].id, "360_deal");
    EXPECT_EQ(c.clauses[1].id, "exclusivity");
    EXPECT_EQ(c.clauses[2].id, "dist_global");
    EXPECT_TRUE(c.has_360);
    EXPECT_TRUE(c.has_global);
    EXPECT_FALSE(c.has_promo);
    EXPECT_TRUE(c.active);
    EXPECT_EQ(c.weeks_remaining(), 40);
}

TEST(LabelContract, UnknownLabelTakesTheFirstRowButKeepsItsId) {
    auto r = std::make_shared<ScriptedRandom>(Script{I(26), I(2000), I(1), I(0), B(0)});
    tv::ScopedRng scope(r);
    const auto c = tv::sign_label_contract("no_such_label", "Kim", 1);
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(c.label_id, "no_such_label");
    EXPECT_EQ(c.label_name, "SCHATTEN RECORDS");
    EXPECT_EQ(c.tier, 1);
    EXPECT_DOUBLE_EQ(c.royalty_cut, 0.6);
    EXPECT_FALSE(c.album_deadline.has_value());  // the small indie sets no album
}

TEST(LabelContract, SteadyIncomeRecoupsTheAdvanceInTheTwentySecondTickOnce) {
    tv::Player p("Kim", "#fff");
    auto c = bare_contract(15000, 0.7, 60);
    int recoup_events = 0;
    // A cut of 0.7 on 1000 sends 700 a week toward the 15000 advance: 21 weeks reach 14700, the
    // 22nd reaches 15400 and turns is_recouped true, and it stays true.
    for (int week = 1; week <= 30; ++week) {
        auto res = tv::label_contract_tick_week(c, p, 1000);
        EXPECT_DOUBLE_EQ(res.label_cut, 700);
        EXPECT_DOUBLE_EQ(res.player_share, 300);
        EXPECT_EQ(c.is_recouped(), week >= 22) << "week " << week;
        recoup_events += static_cast<int>(res.events.size());
    }
    // Only the recouping tick reports an event, and the eight later ticks add nothing more to
    // advance_recouped.
    EXPECT_EQ(recoup_events, 1);
    EXPECT_DOUBLE_EQ(c.advance_recouped, 15400);  // the tick that recoups still counts in full
    EXPECT_DOUBLE_EQ(p.money, 800.0);             // the tick moves no streaming money
}

TEST(LabelContract, ClausePenaltiesBiteOnlyWhenTheContractHoldsTheClause) {
    struct Case {
        const char* clause;
        double rep_after;
        double share;
    };
    // The player posts 2 social hours, played no gig and earned 1000.
    const std::vector<Case> cases = {
        {"", 50, 400},
        {"social_clause", 48, 400},
        {"tour_clause", 49, 400},
        {"exclusivity", 50, 350},
        {"360_deal", 50, 400},
    };
    // With cut 0.6 the baseline share is 400 of 1000. social_clause costs 2 reputation with 2
    // social hours posted, tour_clause costs 1 for the missing gig, exclusivity lowers the share
    // by 50 to 350, and 360_deal changes neither but brings a gig cut of 0.15.
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.clause);
        tv::Player p("Kim", "#fff");
        p.reputation = 50;
        p.week_plan["social"] = 2;
        p._gig_played_this_week = false;
        auto c = bare_contract(0, 0.6, 52);
        if (*cs.clause) c.clauses.push_back(clause(cs.clause));
        // Pushing a clause leaves the has_360 flag as it was, so it is set here from the clause
        // list, and the expected gig cut follows the flag.
        c.has_360 = c.has_clause("360_deal");
        auto res = tv::label_contract_tick_week(c, p, 1000);
        EXPECT_DOUBLE_EQ(p.reputation, cs.rep_after);
        EXPECT_DOUBLE_EQ(res.player_share, cs.share);
        EXPECT_DOUBLE_EQ(res.gig_cut, c.has_360 ? 0.15 : 0.0);
    }
}

TEST(LabelContract, ClauseChecksReadTheLockedPlanAndTheGigFlag) {
    tv::Player p("Kim", "#fff");
    p.reputation = 1;
    p.week_plan["social"] = 0;
    // The locked copy holds 5 social hours against the live plan's 0, and no penalty fires, so the
    // checks read the locked plan while one is set.
    tv::WeekPlan locked = p.week_plan;
    locked["social"] = 5;
    p._locked_week_plan = locked;
    p._gig_played_this_week = true;
    auto c = bare_contract(0, 0.6, 52);
    c.clauses = {clause("social_clause"), clause("tour_clause")};
    auto res = tv::label_contract_tick_week(c, p, 0);
    EXPECT_TRUE(res.events.empty());
    EXPECT_DOUBLE_EQ(p.reputation, 1);

    // A week without income still counts for the term and the checks; the
    // reputation floor holds.
    p._locked_week_plan.reset();
    // With the lock gone, the live plan's 0 social hours count and no gig was played, so both
    // clauses fire and reputation 1 stops at 0.
    p._gig_played_this_week = false;
    res = tv::label_contract_tick_week(c, p, 0);
    EXPECT_EQ(c.weeks_active, 2);
    EXPECT_EQ(res.events.size(), 2u);
    EXPECT_DOUBLE_EQ(p.reputation, 0);
}

TEST(LabelContract, AlbumDeadlineWarnsAtEightWeeksAndChargesOnceThenExpiresInTheSameTick) {
    tv::Player p("Kim", "#fff");
    p.money = 10000;
    p.reputation = 30;
    // An advance of 2005 and a 52-week term signed in week 10 put both the deadline and end_week
    // at 62, so the last of 52 ticks brings the missed deadline and the expiry together.
    auto c = bare_contract(2005, 0.7, 52);
    c.album_weeks = 52;
    c.album_deadline = c.signed_week + 52;
    c.advance_recouped = 2005;  // keep the recoup event out of the way
    std::vector<std::vector<tv::WeekEvent>> log;
    for (int i = 0; i < 52; ++i) log.push_back(tv::label_contract_tick_week(c, p, 0).events);

    for (int i = 0; i < 52; ++i) {
        SCOPED_TRACE(i + 1);
        // Tick 44 leaves 8 weeks to the deadline at tick 52 and is the only tick up to 51 with an
        // event.
        if (i + 1 == 44) {
            ASSERT_EQ(log[i].size(), 1u);
            EXPECT_EQ(log[i][0].text, "ALBUM-DEADLINE in 8 Wochen! (DUNKELHEIT MUSIK)");
            EXPECT_EQ(log[i][0].type, "bad");
        } else if (i + 1 < 52) {
            EXPECT_TRUE(log[i].empty());
        }
    }
    ASSERT_EQ(log[51].size(), 2u);
    // 30 % of 2005 is 601.5, shown rounded half to even.
    EXPECT_EQ(log[51][0].text, "ALBUM-DEADLINE VERPASST! Strafe: -602€");
    EXPECT_EQ(log[51][1].type, "neutral");  // then the contract expires
    EXPECT_DOUBLE_EQ(p.money, 10000 - 601.5);
    // Reputation 30 loses 10 for the missed deadline.
    EXPECT_DOUBLE_EQ(p.reputation, 20);
    EXPECT_FALSE(c.active);
    // album_delivered is set together with the penalty, and the next tick charges nothing more.
    EXPECT_TRUE(c.album_delivered);
    EXPECT_EQ(c.weeks_remaining(), 0);

    // Charged once: ticking on (as a cancelled-late contract might) costs nothing more.
    tv::label_contract_tick_week(c, p, 0);
    EXPECT_DOUBLE_EQ(p.money, 10000 - 601.5);
    EXPECT_EQ(c.weeks_remaining(), 0);  // never below 0
}

TEST(LabelContract, SaveRecordHoldsTheTwentyFieldsAndRebuildsAContractThatTicksAlike) {
    auto original = tv::sign_label_contract("major_small", "Kim", 12);
    // The keys are compared as an ordered list, so adding, dropping or reordering a field in the
    // record fails here.
    const tv::Json d = original.to_dict();
    const std::vector<std::string> keys = {
        "label_id", "label_name", "tier", "player_name", "signed_week", "duration_weeks", "end_week",
        "advance", "royalty_cut", "album_weeks", "album_deadline", "album_delivered", "tracks_released",
        "advance_recouped", "active", "weeks_active", "clauses", "has_360", "has_promo", "has_global"};
    std::vector<std::string> got;
    for (auto it = d.begin(); it != d.end(); ++it) got.push_back(it.key());
    EXPECT_EQ(got, keys);

    // The rebuild goes through JSON text, as a save file would.
    auto rebuilt = tv::LabelContract::from_dict(tv::parse_json(tv::dump_json(d)));
    EXPECT_EQ(rebuilt.to_dict(), d);
    // Ticking both copies 90 weeks with rising income and comparing every result shows that the
    // rebuilt contract holds everything the tick reads, including clause flags and recoupment.
    tv::Player a("Kim", "#fff"), b("Kim", "#fff");
    for (int i = 0; i < 90; ++i) {
        auto ra = tv::label_contract_tick_week(original, a, 500 + i);
        auto rb = tv::label_contract_tick_week(rebuilt, b, 500 + i);
        ASSERT_EQ(ra.events, rb.events);
        ASSERT_DOUBLE_EQ(ra.player_share, rb.player_share);
    }
    EXPECT_EQ(original.to_dict(), rebuilt.to_dict());
    EXPECT_DOUBLE_EQ(a.money, b.money);
    EXPECT_DOUBLE_EQ(a.reputation, b.reputation);
}

TEST(LabelContract, RebuildingFromAThinRecordFillsDefaultsAndANonRecordReadsAsEmpty) {
    tv::Json d = tv::Json::object();
    d["label_id"] = "indie_small";
    d["advance"] = 3000;
    d["album_deadline"] = nullptr;
    d["unknown_key"] = 1;
    // Fields missing from the record take defaults, a null album_deadline reads as no deadline,
    // and unknown keys are dropped.
    auto c = tv::LabelContract::from_dict(d);
    EXPECT_EQ(c.advance, 3000);
    EXPECT_FALSE(c.album_deadline.has_value());
    EXPECT_TRUE(c.active);
    EXPECT_TRUE(c.clauses.empty());
    EXPECT_FALSE(c.to_dict().contains("unknown_key"));
    // Something that is not a record at all reads as an empty contract.
    const auto none = tv::LabelContract::from_dict(tv::Json::array());
    EXPECT_EQ(none.to_dict(), tv::LabelContract().to_dict());

    // A hand-edited clause of the wrong kind still leaves the contract in place.
    d["clauses"] = tv::Json::array({tv::Json{{"id", "360_deal"}, {"text", 7}, {"bad", 1}}});
    auto edited = tv::LabelContract::from_dict(d);
    ASSERT_EQ(edited.clauses.size(), 1u);
    EXPECT_EQ(edited.clauses[0].id, "360_deal");
    // The record holds no has_360 key, yet the flag comes out true from the clause list alone.
    EXPECT_TRUE(edited.has_360);
}

TEST(LabelRoster, RowsAndClausesInTableOrder) {
    const auto& roster = tv::LABEL_ROSTER();
    ASSERT_EQ(roster.size(), 5u);
    EXPECT_EQ(roster[4].id, "major_big");
    EXPECT_EQ(roster[4].advance_min, 50000);
    EXPECT_EQ(roster[4].advance_max, 150000);
    EXPECT_EQ(roster[4].demo_fee, 50);
    // Every row splits royalties completely between label and player.
    for (const auto& row : roster) EXPECT_DOUBLE_EQ(row.royalty_cut + row.royalty_player, 1.0);
    const auto clauses = tv::CONTRACT_CLAUSES();
    ASSERT_EQ(clauses.size(), 7u);
    int bad = 0;
    for (const auto& c : clauses) bad += c.bad;
    EXPECT_EQ(bad, 4);
    EXPECT_EQ(clauses[2].text, "Social-Media-Pflicht: 2 Posts/Woche");
}
