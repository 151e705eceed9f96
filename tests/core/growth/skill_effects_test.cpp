/*
 * Checks get_skill_bonuses, which folds the effects of a list of skill ids, or of a player's
 * unlocked skills, into one SkillBonuses record. Also checks apply_weekly_skill_effects, which
 * changes the player once per week and returns any events. The whole-tree sums show that
 * multipliers start at 1.0 and add their contributions, while bonuses start at 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/growth/skilltree.hpp"

using namespace tv;

namespace {

// The identity values: 0 for additive bonuses, 1.0 for multipliers, false for the night flag.
// These are what no skills, or only unknown ids, must give.
void expect_neutral(const SkillBonuses& b) {
    EXPECT_EQ(b.crowd_score_bonus, 0.0);
    EXPECT_EQ(b.gig_fee_mult, 1.0);
    EXPECT_EQ(b.gig_fail_reduction, 0.0);
    EXPECT_FALSE(b.night_bonus);
    EXPECT_EQ(b.burnout_reduction, 0);
    EXPECT_EQ(b.booking_offers_mult, 1.0);
    EXPECT_EQ(b.min_fee_bonus, 0);
    EXPECT_EQ(b.travel_cost_mult, 1.0);
    EXPECT_EQ(b.track_quality_bonus, 0.0);
    EXPECT_EQ(b.release_hype_bonus, 0.0);
    EXPECT_EQ(b.streaming_bonus, 0.0);
    EXPECT_EQ(b.demo_success_bonus, 0.0);
    EXPECT_EQ(b.social_fan_bonus, 0.0);
    EXPECT_EQ(b.viral_mult, 1.0);
    EXPECT_EQ(b.network_weekly, 0);
    EXPECT_EQ(b.collab_chance_mult, 1.0);
    EXPECT_EQ(b.resident_chance_bonus, 0.0);
    EXPECT_EQ(b.all_income_mult, 1.0);
    EXPECT_EQ(b.fan_growth_mult, 1.0);
    EXPECT_EQ(b.venue_rep_bonus, 0);
}

std::vector<std::string> all_skill_ids() {
    std::vector<std::string> ids;
    for (const auto& s : SKILLS()) ids.push_back(s.id);
    return ids;
}

}  // namespace

TEST(SkillBonuses, NoSkillsGiveTheNeutralValues) {
    expect_neutral(get_skill_bonuses(Player("Anna", "#FA4C29")));
    // An unknown id is ignored rather than rejected.
    expect_neutral(get_skill_bonuses(std::vector<std::string>{"not_a_skill"}));
}

TEST(SkillBonuses, SingleSkillsAndSums) {
    EXPECT_DOUBLE_EQ(get_skill_bonuses({"vinyl_purist"}).booking_offers_mult, 0.8);
    EXPECT_DOUBLE_EQ(get_skill_bonuses({"tourmanagement"}).travel_cost_mult, 0.8);
    EXPECT_EQ(get_skill_bonuses({"rider_demands"}).min_fee_bonus, 50);
    EXPECT_TRUE(get_skill_bonuses({"peak_hour"}).night_bonus);
    // Mentoring counts for the contacts' weekly growth, not its table effect.
    EXPECT_EQ(get_skill_bonuses({"mentoring"}).network_weekly, 3);

    const std::vector<std::string> fee_skills = {"crowd_reading", "legendary_set", "verhandlung",
                                                 "headliner_status", "world_tour", "club_partner",
                                                 "festival_headliner"};
    // Seven fee skills add 2.1 on top of the base of 1.0.
    EXPECT_NEAR(get_skill_bonuses(fee_skills).gig_fee_mult, 3.1, 1e-12);
    // The order of buying does not change a single bit of the result.
    std::vector<std::string> reversed(fee_skills.rbegin(), fee_skills.rend());
    // Compared exactly, not with EXPECT_NEAR. Adding doubles in another order can change the last
    // bit, so equality requires a result that does not depend on the order of the list.
    EXPECT_EQ(get_skill_bonuses(reversed).gig_fee_mult, get_skill_bonuses(fee_skills).gig_fee_mult);
}

TEST(SkillBonuses, EveryContributionOfTheWholeTree) {
    // The whole tree includes both sides of each conflicting pair, such as `vinyl_purist` with its
    // -0.2, so bonuses are summed without checking conflicts.
    const SkillBonuses b = get_skill_bonuses(all_skill_ids());
    EXPECT_NEAR(b.crowd_score_bonus, 0.28, 1e-12);
    EXPECT_NEAR(b.gig_fee_mult, 3.1, 1e-12);
    EXPECT_NEAR(b.gig_fail_reduction, 0.2, 1e-12);
    EXPECT_TRUE(b.night_bonus);
    EXPECT_EQ(b.burnout_reduction, 10);
    // -0.2 + 0.15 + 0.1 + 0.1 + 0.15 + 0.25 + 0.25 + 0.2 + 0.2
    EXPECT_NEAR(b.booking_offers_mult, 2.2, 1e-12);
    EXPECT_EQ(b.min_fee_bonus, 50);
    EXPECT_NEAR(b.travel_cost_mult, 0.8, 1e-12);
    EXPECT_NEAR(b.track_quality_bonus, 0.17, 1e-12);
    EXPECT_NEAR(b.release_hype_bonus, 0.1, 1e-12);
    EXPECT_NEAR(b.streaming_bonus, 0.35, 1e-12);
    EXPECT_NEAR(b.demo_success_bonus, 0.45, 1e-12);
    EXPECT_NEAR(b.social_fan_bonus, 0.25, 1e-12);
    EXPECT_NEAR(b.viral_mult, 3.0, 1e-12);
    EXPECT_EQ(b.network_weekly, 12);
    // Even the whole tree leaves the collab multiplier at 1.0, so no skill in the table changes
    // it.
    EXPECT_EQ(b.collab_chance_mult, 1.0);
    EXPECT_NEAR(b.resident_chance_bonus, 0.95, 1e-12);
    EXPECT_NEAR(b.all_income_mult, 1.5, 1e-12);
    EXPECT_NEAR(b.fan_growth_mult, 2.2, 1e-12);
    EXPECT_EQ(b.venue_rep_bonus, 2);
}

TEST(WeeklySkillEffects, BurnoutReliefAndMentoring) {
    struct Case {
        double risk_before, risk_after;
    };
    // `long_mix` takes 10 off the burnout risk each week without going below 0: 15 becomes 5, 5
    // becomes 0, 0 stays 0.
    for (auto c : {Case{15, 5}, Case{5, 0}, Case{0, 0}}) {
        Player p("Anna", "#FA4C29");
        p.skill_tree_unlocked = {"long_mix"};
        p.burnout_risk = c.risk_before;
        EXPECT_TRUE(apply_weekly_skill_effects(p).empty());
        EXPECT_DOUBLE_EQ(p.burnout_risk, c.risk_after);
    }

    Player m("Ben", "#00DCC8");
    m.skill_tree_unlocked = {"mentoring"};
    m.reputation = 99.5;
    const auto events = apply_weekly_skill_effects(m);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], WeekEvent(t("ev_mentoring"), "good"));
    // Reputation ends at 100.0 from 99.5.
    EXPECT_DOUBLE_EQ(m.reputation, 100.0);
}

TEST(WeeklySkillEffects, ExtraSocialFans) {
    struct Case {
        std::vector<std::string> skills;
        long long fans_before, fans_after;
    };
    const std::vector<Case> cases = {
        {{"signature_sound"}, 1000, 1010},  // 1000 x 0.2 x 0.05, exactly 10
        {{"signature_sound"}, 99, 99},      // 0.99 rounds down to nothing
        {{}, 1000, 1000},
        {{"signature_sound", "world_tour"}, 1000, 1035},
    };
    for (const auto& c : cases) {
        Player p("Anna", "#FA4C29");
        p.skill_tree_unlocked = c.skills;
        p.fans_social = c.fans_before;
        apply_weekly_skill_effects(p);
        EXPECT_EQ(p.fans_social, c.fans_after) << c.fans_before;
    }
}

TEST(WeeklySkillEffects, SuperstarMarkerFollowsTheSkill) {
    Player p("Anna", "#FA4C29", false, std::string("grinder"));
    p.skill_tree_unlocked = {"superstar_dj"};
    p._superstar_income_mult = 1.0;
    apply_weekly_skill_effects(p);
    EXPECT_DOUBLE_EQ(p._superstar_income_mult, 1.5);

    // Removing the skill brings the multiplier back to 1.0, so the marker is set from the current
    // skills each week rather than raised once.
    p.skill_tree_unlocked.clear();
    apply_weekly_skill_effects(p);
    EXPECT_DOUBLE_EQ(p._superstar_income_mult, 1.0);
}
