// Whole turns: the result for every player, the money of a plain month, the
// closing order (statistics, week + 1, autosave, win check) and what the
// turn leaves alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/base/deferred_write.hpp"
#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/economy/balance.hpp"
#include "core/game/highscores.hpp"
#include "core/save/savegame.hpp"
#include "core/turn/weekly_turn.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// One human in a given week, no market, chart or event table: a turn moves
// money only by the rules that charge or pay.
GameState plain_game(int week) {
    apply_difficulty_profile("normal");
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = week;
    gs.phase = "playing";
    gs.random_events.clear();
    gs.players[0].monthly_costs = 350;
    return gs;
}

GameState new_game(int rivals) {
    GameState gs;
    gs.setup_players({"Anna"}, rivals, "normal");
    gs.phase = "playing";
    return gs;
}

}  // namespace

TEST(WeeklyTurn, AMonthEndOfRentSoftwareAndDistributorLeaves61203) {
    GameState gs = plain_game(8);
    Player& p = gs.players[0];
    p.money = 1000;
    p.software = {"pirated_daw", "serato", "splice"};
    p.distributor = "distrokid";

    const WeekResults results = process_week_end(gs);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, "Anna");
    const WeekFinance& f = results[0].second.finance;
    EXPECT_DOUBLE_EQ(f.rent, 350);
    EXPECT_NEAR(f.sw_costs, 17.98, 1e-9);
    EXPECT_NEAR(f.total_out, 387.97, 1e-9);  // every bill, the distributor's too: the change in money
    EXPECT_NEAR(p.money, 612.03, 1e-9);
    ASSERT_FALSE(p.finance_history.empty());
    EXPECT_EQ(p.finance_history.back().week, 8);
    EXPECT_DOUBLE_EQ(p.finance_history.back().rent, 350);
    EXPECT_NEAR(p.finance_history.back().balance, 612.03, 1e-9);
    EXPECT_TRUE(p._week_transactions.empty());
    ASSERT_EQ(p._all_transactions.size(), 3u);  // the log keeps the month's lines
    EXPECT_EQ(p._all_transactions[0].description, "SwiftDist Abo");

    EXPECT_EQ(gs.current_week, 9);
    ASSERT_FALSE(gs.stat_history.empty());
    EXPECT_EQ(gs.stat_history.back().week, 8);  // recorded before the week moved on
    EXPECT_EQ(p.weeks_played, 1);

    const WeekResults next = process_week_end(gs);
    EXPECT_DOUBLE_EQ(next[0].second.finance.rent, 0);
    EXPECT_DOUBLE_EQ(next[0].second.finance.sw_costs, 0);
}

TEST(WeeklyTurn, EveryPlayerGetsOneResultInTurnOrderAndARivalsRiseIsItsAction) {
    GameState gs = new_game(3);
    Player& rival = gs.players[2];
    rival.fans_local = 2000;
    rival.reputation = 30;

    const WeekResults results = process_week_end(gs);

    ASSERT_EQ(results.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(results[i].first, gs.players[i].name);
    const WeekResult* r = find_result(results, rival.name);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->stage_up.has_value());
    EXPECT_EQ(r->stage_up->new_stage, 1);
    EXPECT_EQ(r->ai_actions.count("stage_up"), 1);
    EXPECT_EQ(rival.stage, 1);
    EXPECT_FALSE(results[0].second.ai_actions.has("stage_up"));
    EXPECT_EQ(find_result(results, "nobody"), nullptr);
    // The human's result alone carries the chart; the turn draws no dilemma.
    EXPECT_TRUE(results[0].second.chart_ran);
    EXPECT_FALSE(r->chart_ran);
    EXPECT_TRUE(gs.players[0]._recent_dilemmas.empty());
    // Every week the human's standing enters the local list.
    const Json list = load_highscores();
    ASSERT_EQ(list["entries"].size(), 1u);
    EXPECT_EQ(list["entries"][0]["condition"], "laufend");
}

TEST(WeeklyTurn, TheYearsLastWeekBringsTheHumanItsYearReport) {
    GameState gs = new_game(1);
    gs.current_week = 50;
    WeekResults results;
    for (int i = 0; i < 3; ++i) {
        results = process_week_end(gs);
        EXPECT_EQ(results[0].second.year_report.has_value(), i == 2) << i;
        EXPECT_FALSE(results[1].second.year_report.has_value());
    }
    ASSERT_TRUE(results[0].second.year_report.has_value());
    EXPECT_EQ(results[0].second.year_report->year, 1);
    EXPECT_EQ(gs.current_week, 53);
}

// Gigs, posts, events and the monthly churn move the channels and the
// segments each by their own rules; after every turn the segments are the
// shares of the whole following again, for the human and the rivals.
TEST(WeeklyTurn, FanSegmentsAddUpToTheFansAfterEveryTurn) {
    ScopedRng seeded(std::make_shared<SystemRandom>(77));
    GameState gs = new_game(2);
    Player& p = gs.players[0];
    p.fans_social = 93000;  // 94K fans against 1.2K of segments, as an older game had them
    p.set_fans_hardcore(10);
    p.set_fans_regular(30);
    p.set_fans_casual(1200);
    for (int turn = 0; turn < 8; ++turn) {
        process_week_end(gs);
        for (const Player& q : gs.players)
            EXPECT_EQ(q.fans_hardcore() + q.fans_regular() + q.fans_casual(), q.total_fans()) << q.name << " " << turn;
    }
    EXPECT_LT(p.fans_hardcore(), p.fans_regular()) << "the proportions are kept";
}

TEST(WeeklyTurn, ANewGamesFourthTurnAutosavesTheRaisedWeekAndSoDoesTheFourthAfterALoad) {
    GameState gs = new_game(0);
    const fs::path slot4 = save_dir() / autosave_file_name(gs.career_id, 5);
    for (int turn = 1; turn <= 3; ++turn) process_week_end(gs);
    EXPECT_FALSE(fs::exists(slot4));
    process_week_end(gs);
    wait_for_file_writes();
    ASSERT_TRUE(fs::exists(slot4));
    EXPECT_EQ(read_json_file(slot4)["current_week"], 5);
    EXPECT_EQ(gs.current_week, 5);

    LoadedGame loaded = load_game(slot4);
    EXPECT_EQ(loaded.game.current_week, 5);
    EXPECT_EQ(loaded.game.career_id, gs.career_id);
    const fs::path slot8 = save_dir() / autosave_file_name(gs.career_id, 9);
    for (int turn = 1; turn <= 3; ++turn) process_week_end(loaded.game);
    EXPECT_FALSE(fs::exists(save_dir() / autosave_file_name(gs.career_id, 8)));
    process_week_end(loaded.game);
    wait_for_file_writes();
    ASSERT_TRUE(fs::exists(slot8));
    EXPECT_EQ(read_json_file(slot8)["current_week"], 9);
}

TEST(WeeklyTurn, TheTurnOfWeek520EndsATimedGameAfterItsStatistics) {
    GameState gs = new_game(1);
    gs.win_condition = "time";
    gs.current_week = 519;
    process_week_end(gs);
    EXPECT_EQ(gs.phase, "playing");
    process_week_end(gs);
    EXPECT_EQ(gs.phase, "gameover");
    EXPECT_EQ(gs.current_week, 521);
    EXPECT_EQ(gs.stat_history.back().week, 520);
    EXPECT_TRUE(gs.winner.has_value());
}
