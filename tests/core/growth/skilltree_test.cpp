/*
 * Checks the skill tree: the table of 48 skills with branches, costs and links, the endgame goals,
 * the fixed order of unlock refusals, point accounting, one-off effects applied at unlock, special
 * conditions, the points earned each week, and translation of every text. Literal German strings
 * assume German is loaded; the language-switch test loads German again at its end. Players are
 * built through with_skills, which sets unlocked ids and earned points, while spent points stay at
 * the default.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/player/city_reputation.hpp"
#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "core/growth/skilltree.hpp"

using namespace tv;

namespace {

// With nothing spent, `points` is the whole balance available for unlocking.
Player with_skills(std::vector<std::string> ids, int points = 0) {
    Player p("Anna", "#FA4C29");
    p.skill_tree_unlocked = std::move(ids);
    p.skill_points_earned = points;
    return p;
}

// Dereferences find_skill's result unchecked, so it is used only with ids that exist in the table.
std::string name_of(const std::string& id) { return find_skill(id)->name(); }

}  // namespace

TEST(SkillTable, HasTheBranchesCostsAndLinksOfTheTree) {
    const auto& skills = SKILLS();
    ASSERT_EQ(skills.size(), 48u);

    std::map<std::string, std::pair<int, int>> per_branch;  // count, points
    int total = 0, legendary = 0;
    std::set<std::string> ids;
    for (const auto& s : skills) {
        ids.insert(s.id);
        per_branch[s.ast].first += 1;
        per_branch[s.ast].second += s.cost;
        total += s.cost;
        legendary += s.legendary ? 1 : 0;
    }
    EXPECT_EQ(ids.size(), 48u);
    // 168 is the sum of the branch points: 33+29+26+28+33+19. The counts 11+9+7+8+10+3 give the 48
    // skills.
    EXPECT_EQ(total, 168);
    EXPECT_EQ(legendary, 8);
    const std::map<std::string, std::pair<int, int>> expected = {
        {"mixing", {11, 33}},  {"produktion", {9, 29}}, {"business", {7, 26}},
        {"netzwerk", {8, 28}}, {"social", {10, 33}},    {"special", {3, 19}}};
    EXPECT_EQ(per_branch, expected);

    // Every link names a skill of the table, so no requirement is unmeetable.
    for (const auto& s : skills) {
        // All three link lists are checked: required, requires_also and conflicts.
        for (const auto& lists : {s.required, s.requires_also, s.conflicts})
            for (const auto& id : lists) EXPECT_TRUE(ids.count(id)) << s.id << " -> " << id;
        EXPECT_TRUE(AST_COLORS().contains(s.ast));
    }

    const SkillDef* remix = find_skill("remix_koenig");
    ASSERT_NE(remix, nullptr);
    EXPECT_EQ(remix->required, (std::vector<std::string>{"sample_kunst", "arrangement"}));
    EXPECT_EQ(remix->requires_also, std::vector<std::string>{"b2b_skill"});
    EXPECT_EQ(remix->desc(), "Remixes für andere DJs. Zusätzliche Einnahmequelle +50€/Woche.");
    EXPECT_EQ(find_skill("festival_headliner")->special, "stage3_50gigs");
    // Effects are kept as raw JSON, as written in the table.
    EXPECT_EQ(find_skill("peak_hour")->effect, Json({{"crowd_score", 0.15}, {"night_bonus", true}}));
    EXPECT_EQ(find_skill("nope"), nullptr);
    EXPECT_EQ(AST_NAMES()["special"], "SPEZIAL");

    // The two exclusive pairs share a grid cell.
    for (auto [a, b] : {std::pair{"vinyl_purist", "digital_dj"},
                        std::pair{"brand_deal", "underground_authentizitaet"}}) {
        EXPECT_EQ(find_skill(a)->row, find_skill(b)->row);
        EXPECT_EQ(find_skill(a)->col, find_skill(b)->col);
    }
}

TEST(SkillTable, EndgameGoals) {
    const auto& goals = ENDGAME_GOALS();
    // The cases below show that `berghain_slot` costs nothing and that `dj_legende` needs stage 4,
    // 50000 fans and 100000 to buy.
    ASSERT_EQ(goals.size(), 14u);
    EXPECT_EQ(goals.front().id, "eigenes_label");
    EXPECT_EQ(goals[5].id, "berghain_slot");
    EXPECT_EQ(goals[5].cost, 0);
    EXPECT_EQ(goals[5].reward, Json({{"rep_bonus", 30}, {"city_rep_berlin", 40}}));
    EXPECT_EQ(goals[12].name(), "👕 Eigene Merch-Linie");
    const auto& last = goals.back();
    EXPECT_EQ(last.id, "dj_legende");
    EXPECT_EQ(last.min_stage, 4);
    EXPECT_EQ(last.min_fans, 50000);
    EXPECT_EQ(last.cost, 100000);
    EXPECT_EQ(last.reward,
              Json({{"rep_bonus", 50}, {"all_income_mult", 0.25}, {"fan_gain", 20000}}));
}

TEST(SkillUnlock, RefusalsComeInTheirFixedOrder) {
    struct Case {
        const char* label;
        std::vector<std::string> unlocked;
        int points;
        int stage;
        const char* skill;
        std::string expected;
    };
    // Each case meets every earlier check and fails only the one it names. So the order is:
    // unknown id, already unlocked (even with 0 points), points, required skills in list order,
    // cross-branch requirement, conflict, special condition.
    const std::vector<Case> cases = {
        {"unknown id", {}, 99, 0, "moonwalk", t("skill_not_found")},
        {"already unlocked beats missing points", {"grundrhythmus"}, 0, 0, "grundrhythmus",
         "Bereits freigeschaltet"},
        {"points before requirements", {}, 2, 0, "crowd_reading",
         t("st_not_enough_pts", {{"cost", 3}, {"avail", 2}})},
        {"first missing requirement in list order", {}, 3, 0, "crowd_reading",
         t("skill_requires_name", {{"name", name_of("beat_matching")}})},
        {"second requirement", {"beat_matching"}, 3, 0, "crowd_reading",
         t("skill_requires_name", {{"name", name_of("harmonic_mix")}})},
        {"cross-branch requirement", {"sample_kunst", "arrangement"}, 4, 0, "remix_koenig",
         t("skill_requires_cross", {{"name", name_of("b2b_skill")}})},
        {"conflict", {"harmonic_mix", "digital_dj"}, 3, 0, "vinyl_purist",
         "Konflikt mit: " + name_of("digital_dj")},
        {"special condition", {"headliner_status", "world_tour"}, 7, 2, "festival_headliner",
         t("skill_stage3_gigs")},
        {"berghain condition", {"resident_status"}, 7, 0, "berghain_resident",
         t("skill_3great_bergwerk")},
        {"viral condition", {"viral_instinkt"}, 5, 0, "viral_moment_skill", t("skill_track_viral")},
        {"allowed", {"beat_matching", "harmonic_mix"}, 3, 0, "crowd_reading", "OK"},
    };
    for (const auto& c : cases) {
        Player p = with_skills(c.unlocked, c.points);
        p.stage = c.stage;
        const Refusal why = check_unlock_skill(p, c.skill);
        // `!why` is true when there is no refusal, which means the unlock is allowed.
        EXPECT_EQ(!why, c.expected == "OK") << c.label;
        EXPECT_EQ(why ? why->text() : "OK", c.expected) << c.label;
        if (why) {
            EXPECT_EQ(why->colour, "RED") << c.label;
        }
    }
}

TEST(SkillUnlock, SpentPointsNeverLeaveANegativeBalance) {
    Player p = with_skills({}, 3);
    p.skill_points_spent = 5;
    // 3 earned minus 5 spent would be -2; the balance is held at 0.
    EXPECT_EQ(calc_skill_points(p), 0);
}

TEST(SkillUnlock, UnlockingPaysTheCostAndNamesTheSkill) {
    Player p = with_skills({"beat_matching", "harmonic_mix"}, 3);
    const Outcome out = unlock_skill(p, "crowd_reading");
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.key, "skill_unlocked");
    EXPECT_EQ(out.text(), "\"" + name_of("crowd_reading") + "\" freigeschaltet!");
    // `crowd_reading` costs 3, which uses the whole balance of 3.
    EXPECT_EQ(p.skill_points_spent, 3);
    EXPECT_EQ(calc_skill_points(p), 0);
    EXPECT_EQ(p.skill_tree_unlocked.back(), "crowd_reading");

    // A refusal changes nothing.
    const Player before = p;
    // The second attempt is refused as already unlocked, and points and list stay as they were.
    const Outcome again = unlock_skill(p, "crowd_reading");
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.key, "skill_already_unlocked");
    EXPECT_EQ(p.skill_points_spent, before.skill_points_spent);
    EXPECT_EQ(p.skill_tree_unlocked, before.skill_tree_unlocked);
}

TEST(SkillUnlock, OneOffEffectsActOnceAtUnlock) {
    {
        Player p = with_skills({}, 2);
        ASSERT_TRUE(unlock_skill(p, "grundrhythmus").done);  // crowd_score 0.05 -> DJ skill +1
        ASSERT_TRUE(unlock_skill(p, "daw_basics").done);     // track_quality 0.05 -> production +1
        // DJ skill goes from 20 to 21 and production from 0 to 1. Two points are enough for both
        // unlocks.
        EXPECT_DOUBLE_EQ(p.skill_djing, 21.0);
        EXPECT_DOUBLE_EQ(p.skill_production, 1.0);
    }
    {
        Player p = with_skills({"eq_mastery"}, 3);
        p.burnout_risk = 4;
        ASSERT_TRUE(unlock_skill(p, "long_mix").done);
        EXPECT_DOUBLE_EQ(p.burnout_risk, 0.0);
    }
    {
        Player p = with_skills({"press_coverage"}, 3);
        p.reputation = 95;
        ASSERT_TRUE(unlock_skill(p, "magazine_feature").done);  // rep 8, fans 500
        // Reputation reaches 100.0 from 95 plus 8.
        EXPECT_DOUBLE_EQ(p.reputation, 100.0);
        EXPECT_EQ(p.fans_social, 500);
    }
    {
        Player p = with_skills({"sample_kunst", "arrangement", "b2b_skill"}, 4);
        ASSERT_TRUE(unlock_skill(p, "remix_koenig").done);
        EXPECT_DOUBLE_EQ(p.weekly_income_bonus, 50.0);
    }
    {
        // Lasting effects such as fee bonuses change nothing on the record.
        Player p = with_skills({"self_booking"}, 2);
        const Player before = p;
        ASSERT_TRUE(unlock_skill(p, "verhandlung").done);
        EXPECT_DOUBLE_EQ(p.money, before.money);
        EXPECT_DOUBLE_EQ(p.reputation, before.reputation);
        EXPECT_DOUBLE_EQ(p.skill_business, before.skill_business);
    }
}

TEST(SkillUnlock, CityReputationEffectsTouchOnlyARecordThePlayerHas) {
    // Sixteen points here and eight below both unlock `scene_legende`. Without a city record
    // nothing is created.
    Player p = with_skills({"mentoring", "club_partner"}, 16);
    ASSERT_TRUE(unlock_skill(p, "scene_legende").done);  // no city record yet: nothing
    EXPECT_FALSE(p.city_rep.has_value());

    Player q = with_skills({"mentoring", "club_partner"}, 8);
    q.city_rep = CityReputation{};
    q.city_rep->add("berlin", 95);
    q.city_rep->add("london", 20);
    ASSERT_TRUE(unlock_skill(q, "scene_legende").done);
    // Berlin ends at 100 from 95, London goes from 20 to 30, and Paris gets no entry.
    EXPECT_EQ(q.city_rep->get("berlin"), 100);
    EXPECT_EQ(q.city_rep->get("london"), 30);
    EXPECT_EQ(q.city_rep->get("paris"), 0);  // no entry, no gain
    EXPECT_EQ(q.city_rep->reps.size(), 2u);
}

TEST(SkillUnlock, BerghainResidencyNeedsThreeGreatNightsThere) {
    Player p = with_skills({"resident_status"}, 7);
    p.city_rep = CityReputation{};
    auto gig = [](const char* venue, const char* result) {
        GigHistoryEntry g;
        g.venue_id = venue;
        g.result = result;
        return g;
    };
    // Only GREAT results at the "berghain" venue count: the OK there and the GREAT at "tresor" do
    // not. That makes 2, then 3 after the extra gig.
    p.gig_history = {gig("berghain", "GREAT"), gig("berghain", "GREAT"), gig("berghain", "OK"),
                     gig("tresor", "GREAT")};
    EXPECT_FALSE(check_special_condition(p, "berghain_3x_great"));
    p.gig_history.push_back(gig("berghain", "GREAT"));
    EXPECT_TRUE(check_special_condition(p, "berghain_3x_great"));

    ASSERT_TRUE(unlock_skill(p, "berghain_resident").done);
    // Berlin reputation goes from 0 to 50, and player reputation ends at 20.
    EXPECT_EQ(p.city_rep->get("berlin"), 50);
    EXPECT_DOUBLE_EQ(p.reputation, 20.0);
}

TEST(SkillUnlock, SpecialConditions) {
    Player p("Anna", "#FA4C29");
    struct Case {
        int stage, gigs;
        bool holds;
    };
    // `stage3_50gigs` holds from stage 3 with at least 50 gigs: stage 2 fails even with 99 gigs,
    // and 49 gigs fail at stage 3.
    for (auto c : {Case{3, 50, true}, Case{4, 80, true}, Case{2, 99, false}, Case{3, 49, false}}) {
        p.stage = c.stage;
        p.gigs_played = c.gigs;
        EXPECT_EQ(check_special_condition(p, "stage3_50gigs"), c.holds) << c.stage << "/" << c.gigs;
    }
    EXPECT_FALSE(check_special_condition(p, "track_went_viral"));
    EXPECT_FALSE(check_special_condition(p, "anything_else"));

    // One viral track among others is enough, and then the viral skill opens.
    p.tracks = {Track("Quiet", "Techno", 0.5, "Anna", 1), Track("Loud", "Techno", 0.9, "Anna", 2)};
    EXPECT_FALSE(check_special_condition(p, "track_went_viral"));
    p.tracks[1].went_viral = true;
    EXPECT_TRUE(check_special_condition(p, "track_went_viral"));
    p.skill_tree_unlocked = {"viral_instinkt"};
    p.skill_points_earned = 5;
    // An empty refusal means allowed: 5 points, the required skill and the viral condition are all
    // met.
    EXPECT_FALSE(check_unlock_skill(p, "viral_moment_skill"));
}

TEST(SkillPoints, LogKeepsTheLastTwentyAwards) {
    Player p("Anna", "#FA4C29");
    earn_skill_points(p, 4);  // no reason, no line
    EXPECT_TRUE(p.skill_point_log.empty());
    // 4 unreasoned points plus 21 single ones make 25. The log keeps the newest 20, so "r1" has
    // dropped out.
    for (int i = 1; i <= 21; ++i) earn_skill_points(p, 1, "r" + std::to_string(i));
    EXPECT_EQ(p.skill_points_earned, 25);
    ASSERT_EQ(p.skill_point_log.size(), 20u);
    EXPECT_EQ(p.skill_point_log.front(), "+1 (r2)");
    EXPECT_EQ(p.skill_point_log.back(), "+1 (r21)");
}

TEST(SkillPoints, WeeklyActivitiesAndGrades) {
    Player p("Anna", "#FA4C29");
    p._prod_done_week = 12;
    p._remix_done_this_week = true;
    p._label_deal_this_week = true;
    // Production finished in the current week (12), a remix and a label deal give 2 each, 6 in
    // all. The remix and label flags are cleared.
    EXPECT_EQ(process_weekly_skill_points(p, 12), 6);
    EXPECT_FALSE(p._remix_done_this_week);
    EXPECT_FALSE(p._label_deal_this_week);
    EXPECT_EQ(p.skill_point_log,
              (std::vector<std::string>{"+2 (" + t("skill_track_done") + ")",
                                        "+2 (" + t("skill_remix_done") + ")",
                                        "+2 (" + t("skill_label_deal") + ")"}));
    // The production week has passed; the flags stay cleared.
    EXPECT_EQ(process_weekly_skill_points(p, 13), 0);

    struct Case {
        std::optional<std::string> grade;
        int points;
    };
    // GREAT pays 3, OK pays 1, and BAD or no gig pays nothing.
    for (const auto& c : {Case{"GREAT", 3}, Case{"OK", 1}, Case{"BAD", 0}, Case{std::nullopt, 0}}) {
        Player q("Ben", "#00DCC8");
        EXPECT_EQ(process_weekly_skill_points(q, 5, c.grade), c.points) << c.grade.value_or("none");
    }
    Player r("Cem", "#00DCC8");
    process_weekly_skill_points(r, 5, std::string("GREAT"));
    EXPECT_EQ(r.skill_point_log.back(), "+3 (" + t("gig_great") + ")");
}

TEST(SkillPoints, MilestonesPayOncePerMilestone) {
    Player p("Anna", "#FA4C29");
    p.gigs_played = 4;
    EXPECT_EQ(process_weekly_skill_points(p, 1), 0);
    p.gigs_played = 5;
    EXPECT_EQ(process_weekly_skill_points(p, 2), 1);
    EXPECT_EQ(p.skill_point_log.back(), "+1 (5 Gigs Meilenstein)");
    EXPECT_EQ(process_weekly_skill_points(p, 3), 0);  // still on 5: nothing again

    p.gigs_played = 24;
    // From 5 to 24 gigs passes 10, 15 and 20, one point each.
    EXPECT_EQ(process_weekly_skill_points(p, 4), 3);  // 10, 15 and 20 reached in one go
    p.gigs_played = 26;                               // steps over 25
    // Passing 25 pays 4, with the big +3 logged last.
    EXPECT_EQ(process_weekly_skill_points(p, 5), 4);
    EXPECT_EQ(p.skill_point_log.back(), "+3 (25 Gigs Gross-Meilenstein)");
    EXPECT_EQ(process_weekly_skill_points(p, 6), 0);

    // A loaded career carries no marker: milestones already reached are not paid again.
    Player loaded("Ben", "#00DCC8");
    // Without a marker, the first call takes the current 50 gigs as its start and pays nothing.
    // Reaching 55 then pays 1.
    loaded._skill_milestone_gigs.reset();
    loaded.gigs_played = 50;
    EXPECT_EQ(process_weekly_skill_points(loaded, 60), 0);
    loaded.gigs_played = 55;
    EXPECT_EQ(process_weekly_skill_points(loaded, 61), 1);
}

TEST(SkillPoints, WonResidencyPaysThreeAndClearsItsFlag) {
    Player p("Anna", "#FA4C29");
    p._resident_won_this_week = true;
    // The residency flag pays 3 and is cleared, so it does not pay again next week.
    EXPECT_EQ(process_weekly_skill_points(p, 7), 3);
    EXPECT_FALSE(p._resident_won_this_week);
    EXPECT_EQ(p.skill_point_log.back(), "+3 (" + t("skill_resident_won") + ")");
}

TEST(SkillTable, EveryTextIsTranslated) {
    // A key without a text would come back as the bare key.
    auto looks_like_key = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    };
    for (const auto& s : SKILLS()) {
        // Names and descriptions of skills and goals, and the branch names, must all resolve to
        // real text.
        EXPECT_FALSE(looks_like_key(s.name())) << s.id;
        EXPECT_FALSE(looks_like_key(s.desc())) << s.id;
    }
    for (const auto& g : ENDGAME_GOALS()) {
        EXPECT_FALSE(looks_like_key(g.name())) << g.id;
        EXPECT_FALSE(looks_like_key(g.desc())) << g.id;
    }
    const Json branches = AST_NAMES();
    for (auto it = branches.begin(); it != branches.end(); ++it)
        EXPECT_FALSE(looks_like_key(it.value().get<std::string>())) << it.key();
}

TEST(SkillTable, TextsFollowALanguageSwitchAtOnce) {
    // The tables are built before the switch; their texts come in the
    // language of the moment they are read.
    load_language("de");
    // References taken under German give English text after the switch, so texts are looked up
    // each time they are read.
    const SkillDef& b2b = *find_skill("b2b_skill");
    const EndgameGoal& merch = ENDGAME_GOALS()[12];
    EXPECT_EQ(b2b.desc(), "Mit anderen DJs zusammen spielen. Netzwerk-Bonus +1/Woche.");
    EXPECT_EQ(merch.name(), "👕 Eigene Merch-Linie");
    EXPECT_EQ(AST_NAMES()["special"], "SPEZIAL");
    load_language("en");
    EXPECT_EQ(b2b.desc(), "Play together with other DJs. Network bonus +1/week.");
    EXPECT_EQ(merch.name(), "👕 Own merch line");
    EXPECT_EQ(AST_NAMES()["special"], "SPECIAL");
    // A skill's id and its text key can differ: `b2b_skill` reads its name from `sn_b2b_kunst`.
    EXPECT_EQ(b2b.name(), t("sn_b2b_kunst"));
    load_language("de");
}
