// Endgame goals: bought once, when stage, fans and money suffice, with their
// rewards paid at once and the price booked.

#include "core/growth/endgame.hpp"

#include <gtest/gtest.h>

#include "core/growth/skilltree.hpp"
#include "core/player/player.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

// Builds a player with the given stage, local fans and money; every other value stays at the
// constructor's default.
Player career(int stage, long long fans, double money) {
    Player p("Anna", "#FA4C29");
    p.stage = stage;
    p.fans_local = fans;
    p.money = money;
    return p;
}

}  // namespace

TEST(Endgame, RefusesWhatIsDoneOutOfReachOrTooDear) {
    struct Case {
        const char* goal;
        int stage;
        long long fans;
        double money;
        bool done;
        const char* key;
        const char* colour;
    };
    // An unknown goal is refused before anything else. club_buyout needs stage 1, 500 fans and
    // 5000 money, so 499 fans or 4999 money falls just short. berghain_slot costs nothing, yet it
    // is refused at negative money.
    for (const Case& k : {Case{"no_such_goal", 4, 99999, 1e6, false, "msg_not_possible", "RED"},
                          Case{"club_buyout", 4, 99999, 1e6, true, "eg_already_done", "YELLOW"},
                          Case{"club_buyout", 0, 99999, 1e6, false, "eg_not_reached", "YELLOW"},
                          Case{"club_buyout", 1, 499, 1e6, false, "eg_not_reached", "YELLOW"},
                          Case{"club_buyout", 1, 500, 4999, false, "shop_no_money", "RED"},
                          Case{"berghain_slot", 2, 8000, -1, false, "shop_no_money", "RED"}}) {
        SCOPED_TRACE(std::string(k.goal) + " " + k.key);
        Player p = career(k.stage, k.fans, k.money);
        if (k.done) p.endgame_achieved.insert(k.goal);
        tvtest::expect_refused(
            p, [&] { return check_achieve_goal(p, k.goal); }, [&] { return achieve_goal(p, k.goal); }, k.key,
            k.colour);
    }
    Player p = career(0, 100, 10);
    // goal_missing lists every unmet requirement, here stage, fans and capital, separated by
    // commas.
    EXPECT_EQ(goal_missing(p, *find_endgame_goal("eigenes_label")), "Stage 2, 10K Fans, " + t("eg_missing_capital"));
}

TEST(Endgame, PaysItsRewardsOnce) {
    Player p = career(3, 40000, 100000);
    p.reputation = 90;
    p.city_rep = CityReputation{};
    const size_t booked = p._all_transactions.size();
    Outcome out = achieve_goal(p, "festival_stage");
    ASSERT_TRUE(out.done);
    EXPECT_EQ(out.key, "eg_achieved");
    // 100000 minus the 80000 price leaves 20000, and the reward adds 5000 social fans.
    EXPECT_DOUBLE_EQ(p.money, 20000);
    EXPECT_DOUBLE_EQ(p.reputation, 100);  // +25 stops at 100
    EXPECT_EQ(p.fans_social, 5000);
    // The price is booked like every other movement of money.
    ASSERT_EQ(p._all_transactions.size(), booked + 1);
    EXPECT_EQ(p._all_transactions.back().category, "Karriere");
    EXPECT_DOUBLE_EQ(p._all_transactions.back().amount, -80000);
    EXPECT_TRUE(p.endgame_achieved.count("festival_stage"));

    // Free goals need only stage and fans; Berlin's standing rises.
    p.reputation = 10;
    ASSERT_TRUE(achieve_goal(p, "berghain_slot").done);
    // berghain_slot adds 30 reputation, taking it from 10 to 40, and sets Berlin's standing in the
    // city record to 40.
    EXPECT_EQ(p.city_rep->get("berlin"), 40);
    EXPECT_DOUBLE_EQ(p.reputation, 40);
    ASSERT_TRUE(achieve_goal(p, "dj_mag_top100").done);
    EXPECT_DOUBLE_EQ(p.endgame_gig_fee_bonus, 0.5);
    ASSERT_TRUE(achieve_goal(p, "club_buyout").done);
    EXPECT_DOUBLE_EQ(p.weekly_income_bonus, 300);
    ASSERT_TRUE(achieve_goal(p, "mastering_studio").done);
    EXPECT_DOUBLE_EQ(p.endgame_track_quality, 0.15);

    // Without a city record the Berlin reward is skipped, the rest applies.
    Player q = career(2, 8000, 0);
    ASSERT_TRUE(achieve_goal(q, "berghain_slot").done);
    // q has no city record and none is created, yet its reputation still ends at 35.
    EXPECT_FALSE(q.city_rep);
    EXPECT_DOUBLE_EQ(q.reputation, 35);
}
