/*
 * Checks the difficulty profiles and how they reach the shared BALANCE() values and the players.
 * apply_difficulty copies a profile into BALANCE() and sets the player's money, rent, difficulty
 * id and label. apply_balance_to_player copies only money and monthly costs from whatever
 * BALANCE() holds at that moment, and apply_difficulty_profile changes BALANCE() alone. Because
 * BALANCE() is one shared object, the order of these calls decides what a later player receives,
 * so the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include "core/economy/balance.hpp"
#include "core/player/player.hpp"

using namespace tv;

namespace {

// Resetting BALANCE() to a default Balance before and after each test keeps one test's chosen
// difficulty from leaking into the next.
class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override { BALANCE() = Balance{}; }
    void TearDown() override { BALANCE() = Balance{}; }
};

// Compares the fourteen fields a profile carries into BALANCE(); fee_negotiation_skill_weight is
// left out because applying a profile does not set it.
void expect_matches_profile(const DifficultyProfile& p) {
    const Balance& b = BALANCE();
    EXPECT_EQ(b.start_money, p.start_money);
    EXPECT_EQ(b.monthly_rent, p.monthly_rent);
    EXPECT_EQ(b.rent_increase_yearly, p.rent_increase_yearly);
    EXPECT_EQ(b.fan_plateau_chance, p.fan_plateau_chance);
    EXPECT_EQ(b.fan_plateau_weeks, p.fan_plateau_weeks);
    EXPECT_EQ(b.virality_threshold, p.virality_threshold);
    EXPECT_EQ(b.blacklist_threshold, p.blacklist_threshold);
    EXPECT_EQ(b.blacklist_duration, p.blacklist_duration);
    EXPECT_EQ(b.label_drop_threshold, p.label_drop_threshold);
    EXPECT_EQ(b.fee_variance, p.fee_variance);
    EXPECT_EQ(b.gig_fail_reduction, p.gig_fail_reduction);
    EXPECT_EQ(b.hype_decay_mult, p.hype_decay_mult);
    EXPECT_EQ(b.burnout_mult, p.burnout_mult);
    EXPECT_EQ(b.booking_offer_bonus, p.booking_offer_bonus);
}

}  // namespace

TEST_F(BalanceTest, ProfilesHoldTheirDifficultyValues) {
    struct Row {
        const char* id;
        double money, rent, rise, plateau;
        IntRange plateau_weeks;
        double viral, black;
        IntRange black_weeks;
        double drop, decay;
        const char* label;
    };
    // One row per profile; fee_variance, gig_fail_reduction, burnout_mult and booking_offer_bonus
    // are compared only through expect_matches_profile, not against fixed numbers here.
    const Row rows[] = {
        {"easy", 1200, 200, 0.02, 0.1, {1, 2}, 0.25, 5, {1, 2}, 10, 0.7, "EINSTEIGER"},
        {"normal", 800, 350, 0.04, 0.25, {2, 5}, 0.15, 15, {3, 7}, 20, 1.0, "NORMAL"},
        {"hardcore", 500, 600, 0.08, 0.4, {3, 8}, 0.08, 25, {5, 12}, 30, 1.5, "HARDCORE"},
    };
    ASSERT_EQ(DIFFICULTY_PROFILES().size(), 3u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const auto& p = difficulty_profile(r.id);
        EXPECT_EQ(p.id, r.id);
        EXPECT_EQ(p.start_money, r.money);
        EXPECT_EQ(p.monthly_rent, r.rent);
        EXPECT_EQ(p.rent_increase_yearly, r.rise);
        EXPECT_EQ(p.fan_plateau_chance, r.plateau);
        EXPECT_EQ(p.fan_plateau_weeks, r.plateau_weeks);
        EXPECT_EQ(p.virality_threshold, r.viral);
        EXPECT_EQ(p.blacklist_threshold, r.black);
        EXPECT_EQ(p.blacklist_duration, r.black_weeks);
        EXPECT_EQ(p.label_drop_threshold, r.drop);
        EXPECT_EQ(p.hype_decay_mult, r.decay);
        EXPECT_EQ(p.label_name, r.label);
    }
}

// A default Balance matches normal in money, rent and yearly rise, but its blacklist_duration is
// {3, 8} where the normal profile has {3, 7}, and it holds a negotiation weight of 0.005.
TEST_F(BalanceTest, InitialValuesDifferFromNormalWhereTheyShould) {
    const Balance& b = BALANCE();
    EXPECT_EQ(b.blacklist_duration, (IntRange{3, 8}));
    EXPECT_EQ(b.fee_variance, 0.5);
    EXPECT_EQ(b.fee_negotiation_skill_weight, 0.005);
    EXPECT_EQ(b.rent_increase_yearly, 0.04);
    EXPECT_EQ(b.start_money, 800.0);
    EXPECT_EQ(b.monthly_rent, 350.0);
}

TEST_F(BalanceTest, NewGameSetUpGivesHumanAndRivalsTheChosenMoneyAndCosts) {
    for (const char* id : {"easy", "normal", "hardcore"}) {
        SCOPED_TRACE(id);
        BALANCE() = Balance{};
        Player human("Me", "#FA4C29");
        apply_balance_to_player(human);
        const auto& p = apply_difficulty(human, id);
        EXPECT_EQ(human.money, p.start_money);
        EXPECT_EQ(human.monthly_costs, p.monthly_rent);
        EXPECT_EQ(human._difficulty, id);
        EXPECT_EQ(human._difficulty_label, p.label_name);

        // The rival never passes through apply_difficulty, yet apply_balance_to_player hands it
        // the chosen money and rent from BALANCE(), overwriting the 1.0 set here; its difficulty
        // id and label stay at the Player defaults.
        Player rival("DJ PHANTOM", "#00DCC8", false, std::string("networker"));
        rival.money = 1.0;
        apply_balance_to_player(rival);
        EXPECT_EQ(rival.money, p.start_money);
        EXPECT_EQ(rival.monthly_costs, p.monthly_rent);
        EXPECT_EQ(rival._difficulty, "normal");
        EXPECT_EQ(rival._difficulty_label, "NORMAL");
    }
}

TEST_F(BalanceTest, SecondNewGameReplacesEverySharedValue) {
    Player a("A", "#FA4C29");
    // Hardcore is now in BALANCE(), so b picks up its 500 before choosing a difficulty of its own.
    apply_difficulty(a, "hardcore");
    Player b("B", "#FA4C29");
    apply_balance_to_player(b);
    EXPECT_EQ(b.money, 500.0);  // the previous game's profile is what BALANCE holds
    // Choosing easy must overwrite each of the fourteen profile fields, not just money and rent.
    apply_difficulty(b, "easy");
    expect_matches_profile(difficulty_profile("easy"));
    // Only the process's own start value carries the negotiation weight.
    EXPECT_EQ(BALANCE().fee_negotiation_skill_weight, 0.005);
}

// An unknown id plays with the normal numbers and label, while the player keeps the id exactly as
// given.
TEST_F(BalanceTest, UnknownDifficultyPlaysNormalButKeepsTheId) {
    Player p("Me", "#FA4C29");
    apply_difficulty(p, "nightmare");
    expect_matches_profile(difficulty_profile("normal"));
    EXPECT_EQ(p._difficulty, "nightmare");
    EXPECT_EQ(p._difficulty_label, "NORMAL");
    EXPECT_EQ(p.money, 800.0);
}

// With a default BALANCE() the 12345 becomes 800 and the 1 becomes 350; the blacklist and wear
// maps are left as they were.
TEST_F(BalanceTest, BalanceToPlayerResetsMoneyButKeepsRuleState) {
    Player p("Me", "#FA4C29");
    p.money = 12345;
    p.monthly_costs = 1;
    p.blacklisted_venues["club_klein"] = 4;
    p.equipment_wear["ctrl_cheap"] = 0.5;
    apply_balance_to_player(p);
    EXPECT_EQ(p.money, 800.0);
    EXPECT_EQ(p.monthly_costs, 350.0);
    EXPECT_EQ(p.blacklisted_venues.at("club_klein"), 4);
    EXPECT_EQ(p.equipment_wear.at("ctrl_cheap"), 0.5);
}

// Only BALANCE() changes: money and costs loaded with the game stay at 4321 and 777.
TEST_F(BalanceTest, LoadedGameCanRestoreItsProfileWithoutTouchingMoney) {
    Player p("Me", "#FA4C29");
    p.money = 4321;
    p.monthly_costs = 777;
    apply_difficulty_profile("hardcore");
    expect_matches_profile(difficulty_profile("hardcore"));
    EXPECT_EQ(BALANCE().rent_increase_yearly, 0.08);
    EXPECT_EQ(p.money, 4321);
    EXPECT_EQ(p.monthly_costs, 777);
}
