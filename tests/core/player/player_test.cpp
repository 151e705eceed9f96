#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/content/stages.hpp"
#include "core/content/venues.hpp"
#include "core/content/week_plan.hpp"
#include "support/outcome_text.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

std::shared_ptr<ScriptedRandom> script(Script s) { return std::make_shared<ScriptedRandom>(std::move(s)); }

void write_user_file(const std::string& name, const Json& rows) {
    write_json_file(userdata_path(name), rows);
}

}  // namespace

TEST(PlayerRecord, NewPlayerStartsAsABedroomDj) {
    Player p("Anna", "#FA4C29");
    EXPECT_EQ(p.name, "Anna");
    EXPECT_TRUE(p.is_human);
    EXPECT_FALSE(p.ai_profile.has_value());
    EXPECT_DOUBLE_EQ(p.money, 800.0);
    EXPECT_EQ(p.total_fans(), 50);
    EXPECT_EQ(p.fans_hardcore(), 10);
    EXPECT_EQ(p.fans_regular(), 30);
    EXPECT_EQ(p.fans_casual(), 10);
    EXPECT_DOUBLE_EQ(p.dj_quality(), 0.3);
    EXPECT_DOUBLE_EQ(p.prod_quality(), 0.025);
    EXPECT_EQ(p.get_stage_data().name, "BEDROOM DJ");
    EXPECT_EQ(p.week_plan, DEFAULT_WEEK_PLAN());
    EXPECT_EQ(p.software, std::vector<std::string>{"pirated_daw"});

    Player rival("DJ PHANTOM", "#00DCC8", false, "grinder");
    EXPECT_FALSE(rival.is_human);
    EXPECT_EQ(rival.ai_profile, "grinder");
}

TEST(PlayerRecord, SegmentsFollowTheTotalUntilAssigned) {
    Player p("A", "#FFF");
    p.set_fans_regular(200);
    EXPECT_EQ(p.fans_casual(), 0);  // 50 - 10 - 200, not below zero

    p.fans_local = 1000;
    EXPECT_EQ(p.fans_hardcore(), 50);   // still derived: 5 % of 1000
    EXPECT_EQ(p.fans_regular(), 200);   // stored, no longer follows the total
    EXPECT_EQ(p.fans_casual(), 750);

    struct Case { double assigned; long long stored; };
    for (const Case c : {Case{-3, 0}, Case{7.9, 7}, Case{0.2, 0}, Case{12, 12}}) {
        p.set_fans_hardcore(c.assigned);
        EXPECT_EQ(p.fans_hardcore(), c.stored) << c.assigned;
    }
}

// Stored segments that drifted from the total are scaled back to it, their
// proportions kept; segments never stored, or already summing to the total,
// stay as they are.
TEST(PlayerRecord, SegmentsAreScaledBackToTheTotal) {
    struct Case {
        long long total;
        std::optional<long long> hardcore, regular, casual;  // stored, or derived
        long long want_hardcore, want_regular, want_casual;
    };
    const Case cases[] = {
        {94000, 10, 30, 1200, 758, 2274, 90968},  // 1.2K of segments against 94K fans
        {94000, 4700, 28200, 61100, 4700, 28200, 61100},  // already the total
        {50, 100, 100, 0, 25, 25, 0},                      // more segment fans than fans
        {1000, std::nullopt, std::nullopt, std::nullopt, 50, 300, 650},  // derived: untouched
        {1000, 0, 0, 0, 50, 300, 650},                     // nothing to scale by: derived again
        {39, 5, 5, 5, 5, 5, 5},  // below the segments' minimums: left alone
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.fans_local = c.total;
        if (c.hardcore) p.set_fans_hardcore(double(*c.hardcore));
        if (c.regular) p.set_fans_regular(double(*c.regular));
        if (c.casual) p.set_fans_casual(double(*c.casual));
        p.rescale_fan_segments();
        EXPECT_EQ(p.fans_hardcore(), c.want_hardcore) << c.total;
        EXPECT_EQ(p.fans_regular(), c.want_regular) << c.total;
        EXPECT_EQ(p.fans_casual(), c.want_casual) << c.total;
        if (c.total >= 40) EXPECT_EQ(p.fans_hardcore() + p.fans_regular() + p.fans_casual(), c.total);
    }
}

TEST(PlayerRecord, DjQualityReadsGearSkillTurntableAndSoftware) {
    struct Case { const char* gear; double skill; bool technics; bool serato; double expected; };
    const Case cases[] = {
        {"ctrl_cheap", 20, false, false, 0.3},
        {"ctrl_pro", 20, false, false, 0.475},
        {"ctrl_cheap", 20, true, true, 0.415},
        {"no_such_gear", 0, false, false, 0.15},     // unknown gear counts as 0.3
        {"full_booth", 100, true, true, 1.0},        // capped
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.dj_equipment = c.gear;
        p.skill_djing = c.skill;
        p.has_technics = c.technics;
        if (c.serato) p.software.push_back("serato");
        EXPECT_NEAR(p.dj_quality(), c.expected, 1e-12) << c.gear;
    }
}

TEST(PlayerRecord, DjQualitySeesTheUsersOwnGear) {
    write_user_file("custom_equipment.json",
                    Json::array({{{"id", "ctrl_cheap"}, {"name", "BUDGET DECK"}, {"cat", "dj"},
                                  {"price", 10}, {"quality", 0.9}, {"desc", ""}},
                                 {{"id", "custom_dj_1"}, {"name", "MY DECK"}, {"cat", "dj"},
                                  {"price", 100}, {"quality", 0.7}, {"desc", ""}}}));
    Player p("A", "#FFF");
    EXPECT_NEAR(p.dj_quality(), 0.45 + 0.1, 1e-12);

    auto [ok, msg] = tvtest::said(p.buy_equipment("custom_dj_1"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(msg, "MY DECK gekauft!");
    EXPECT_DOUBLE_EQ(p.money, 700.0);
    EXPECT_NEAR(p.dj_quality(), 0.35 + 0.1, 1e-12);

    // The overridden controller is sold at the user's price.
    EXPECT_TRUE(p.buy_equipment("ctrl_cheap").done);
    EXPECT_DOUBLE_EQ(p.money, 690.0);
}

TEST(PlayerRecord, ProductionQualityFromSoftwareSkillAndGear) {
    struct Case {
        std::vector<std::string> software;
        std::vector<std::string> gear;
        double skill;
        double expected;
    };
    const Case cases[] = {
        {{"pirated_daw"}, {}, 0, 0.025},
        {{"pirated_daw", "ableton_suite"}, {"monitors"}, 50, 0.85 * 0.75 + 0.1},
        // The sample library counts once as software and again as a bonus.
        {{"pirated_daw", "splice"}, {}, 0, 0.3 * 0.5},
        // Owning only non-production software leaves the cracked DAW's penalty.
        {{"pirated_daw", "serato"}, {"interface"}, 0, 0.05 * 0.5 + 0.04},
        {{}, {}, 100, 0.05},
        {{"ableton_suite", "splice"},
         {"monitors", "synth", "sampler", "studio_full", "interface", "mystery_box"}, 100, 1.0},
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.software = c.software;
        p.prod_equipment = c.gear;
        p.skill_production = c.skill;
        EXPECT_NEAR(p.prod_quality(), c.expected, 1e-12);
    }
}

TEST(PlayerRecord, ProductionQualityIgnoresTheUsersOwnSoftware) {
    write_user_file("custom_software.json",
                    Json::array({{{"id", "custom_sw_1"}, {"name", "MEGA DAW"}, {"monthly", 0},
                                  {"onetime", 10}, {"prod_quality", 0.9}, {"dj_quality", 0.0},
                                  {"crash_risk", 0.0}, {"desc", ""}}}));
    Player p("A", "#FFF");
    p.software = {"custom_sw_1"};
    EXPECT_NEAR(p.prod_quality(), 0.025, 1e-12);
}

TEST(PlayerRecord, StageNeedsBothFansAndReputation) {
    struct Case { long long fans; double rep; int stage; };
    const Case cases[] = {
        {50, 5, 0},       {500, 20, 1},   {499, 99, 0},  {3000, 40, 2},
        {60000, 70, 3},   {8000, 64.9, 2}, {50000, 85, 4}, {1000000, 19.99, 0},
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.fans_local = c.fans;
        p.reputation = c.rep;
        EXPECT_EQ(p.get_stage_data().id, c.stage) << c.fans << " / " << c.rep;
        p.update_stage();
        EXPECT_EQ(p.stage, c.stage);
    }
}

TEST(PlayerRecord, BuyingGear) {
    Player p("A", "#FFF");

    auto [ok, msg] = tvtest::said(p.buy_equipment("ctrl_mid"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(msg, "PRO-CONTROLLER 400 gekauft!");
    EXPECT_DOUBLE_EQ(p.money, 450.0);
    EXPECT_EQ(p.dj_equipment, "ctrl_mid");

    for (const char* refused : {"no_such_item", "ctrl_pro"}) {
        const Refusal why = p.check_buy_equipment(refused);
        ASSERT_TRUE(why) << refused;
        EXPECT_EQ(why->key, "shop_no_money_short");
        const Outcome r = p.buy_equipment(refused);
        EXPECT_FALSE(r.done) << refused;
        EXPECT_EQ(r.text(), "Kein Geld");
        EXPECT_DOUBLE_EQ(p.money, 450.0);
        EXPECT_EQ(p.dj_equipment, "ctrl_mid");
    }

    // The turntable stands beside the controller; the last euro is enough.
    p.money = 3200;
    EXPECT_TRUE(p.buy_equipment("technics").done);
    EXPECT_TRUE(p.has_technics);
    EXPECT_EQ(p.dj_equipment, "ctrl_mid");
    EXPECT_DOUBLE_EQ(p.money, 0.0);

    // Production gear bought twice is paid twice and listed once.
    p.money = 1000;
    EXPECT_TRUE(p.buy_equipment("synth").done);
    EXPECT_TRUE(p.buy_equipment("synth").done);
    EXPECT_DOUBLE_EQ(p.money, 100.0);
    EXPECT_EQ(p.prod_equipment, std::vector<std::string>{"synth"});
}

TEST(PlayerRecord, MonthlyFanChurn) {
    struct Case {
        int gigs_this_month;
        bool burned_out;
        std::optional<double> locked_social;  // none: the open plan (7 social hours)
        long long local, social, hardcore, regular, casual;
    };
    const Case cases[] = {
        // No gigs: the scene and the feed forget a little.
        {0, false, std::nullopt, 970, 465, 126, 736, 1602},
        {1, false, std::nullopt, 1000, 500, 129, 755, 1642},
        // Burned out, and the locked plan has no social hours.
        {1, true, 0.0, 1000, 500, 129, 675, 1624},
        // Five social hours are enough to hold the casual fans; four are not.
        {1, false, 5.0, 1000, 500, 129, 755, 1642},
        {1, false, 4.0, 1000, 500, 129, 755, 1554},
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.fans_local = 1000;
        p.fans_social = 500;
        p.fans_streaming = 300;
        p.fans_festival = 1000;
        p.gigs_this_month = c.gigs_this_month;
        p.is_burned_out = c.burned_out;
        if (c.locked_social) {
            WeekPlan locked = DEFAULT_WEEK_PLAN();
            locked["social"] = *c.locked_social;
            p._locked_week_plan = locked;
        }
        p.fan_churn();
        EXPECT_EQ(p.fans_local, c.local);
        EXPECT_EQ(p.fans_social, c.social);
        EXPECT_EQ(p.fans_streaming, 300);
        EXPECT_EQ(p.fans_festival, 850);
        EXPECT_EQ(p.fans_hardcore(), c.hardcore);
        EXPECT_EQ(p.fans_regular(), c.regular);
        EXPECT_EQ(p.fans_casual(), c.casual);

        // From now on the segments are counters of their own.
        p.fans_local += 100000;
        EXPECT_EQ(p.fans_hardcore(), c.hardcore);
        EXPECT_EQ(p.fans_casual(), c.casual);
    }
}

TEST(PlayerRecord, FansWonAtAGig) {
    struct Case {
        Json venue;
        double crowd;
        double draw;
        long long local, social, festival, hardcore, regular, returned;
    };
    auto venue = [](int capacity, int min_stage) {
        return Json{{"capacity", capacity}, {"min_stage", min_stage}};
    };
    const Case cases[] = {
        // gain 10 at a small venue: all local; a great crowd makes hardcore fans.
        {venue(90, 0), 0.8, 0.15, 60, 0, 0, 11, 31, 1},
        // No gain at all still turns one fan hardcore and one regular.
        {venue(0, 0), 0.8, 0.2, 50, 0, 0, 11, 31, 1},
        // gain 7 at a tier-2 club: 3 local, 3 social; one fan gets lost in halving.
        {venue(80, 2), 0.75, 0.125, 53, 3, 0, 10, 31, 0},
        // gain 62 on a festival tier; a middling crowd leaves the regulars derived.
        {venue(1000, 3), 0.5, 0.125, 50, 31, 31, 10, 33, 0},
        // Exactly 0.55 still wins a regular.
        {venue(80, 0), 0.55, 0.125, 55, 0, 0, 10, 31, 0},
        // Exactly 0.35 loses none.
        {venue(100, 1), 0.35, 0.25, 54, 4, 0, 10, 30, 0},
        // A poor crowd costs regulars: gain 25, 10 % of it.
        {venue(400, 4), 0.25, 0.25, 50, 12, 12, 10, 28, 0},
        // A venue map without figures counts as 100 people, tier 0.
        {Json::object(), 0.5, 0.25, 62, 0, 0, 10, 30, 0},
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        auto r = script({U(c.draw)});
        ScopedRng scope(r);
        const long long returned = p.gain_fans_from_gig(c.venue, c.crowd);
        EXPECT_TRUE(r->finished());
        const std::string where = c.venue.dump() + " @ " + std::to_string(c.crowd);
        EXPECT_EQ(p.fans_local, c.local) << where;
        EXPECT_EQ(p.fans_social, c.social) << where;
        EXPECT_EQ(p.fans_festival, c.festival) << where;
        EXPECT_EQ(p.fans_hardcore(), c.hardcore) << where;
        EXPECT_EQ(p.fans_regular(), c.regular) << where;
        EXPECT_EQ(returned, c.returned) << where;
    }
}

TEST(PlayerRecord, FansStopAtTheCeilingWhateverAVenueClaims) {
    // A hand-edited venue of 10^300 people: every count the gig touches
    // ends at the ceiling rather than wrapping round to a negative number.
    for (const Json& venue : {Json{{"capacity", 1e300}, {"min_stage", 0}},
                              Json{{"capacity", 1e300}, {"min_stage", 2147483647}}}) {
        SCOPED_TRACE(venue.dump());
        Player p("A", "#FFF");
        for (int gig = 0; gig < 3; ++gig) (void)p.gain_fans_from_gig(venue, 0.9);
        for (long long count : {p.fans_local, p.fans_social, p.fans_festival, p.fans_hardcore(),
                                p.fans_regular(), p.fans_casual(), p.total_fans()}) {
            EXPECT_GE(count, 0);
            EXPECT_LE(count, kCountCeiling);
        }
        EXPECT_EQ(p.total_fans(), kCountCeiling);
        EXPECT_EQ(p.fans_hardcore(), kCountCeiling);
        p.fan_churn();
        EXPECT_GT(p.total_fans(), 0);
    }
}

TEST(PlayerRecord, WeeklyTrainingInAQuietWeek) {
    Player p("A", "#FFF");
    auto r = script({U(1.0), U(1.0), U(1.0), U(1.0), U(1.0)});
    ScopedRng scope(r);
    p.apply_skill_training();
    EXPECT_TRUE(r->finished());  // nothing done this week: no fan or reputation draws
    EXPECT_NEAR(p.skill_djing, 25.0, 1e-9);
    EXPECT_NEAR(p.skill_production, 4.0, 1e-9);
    EXPECT_NEAR(p.skill_networking, 5 + 3.2 * (1 - 5 / 120.0), 1e-9);
    EXPECT_NEAR(p.skill_social, 5 + 2.8 * (1 - 5 / 120.0), 1e-9);
    EXPECT_NEAR(p.skill_business, 5 + 2.0 * (1 - 5 / 120.0), 1e-9);
    EXPECT_EQ(p.fans_social, 0);
    EXPECT_DOUBLE_EQ(p.reputation, 5.0);
}

TEST(PlayerRecord, WeeklyTrainingInAnActiveWeekWinsFansAndStanding) {
    Player p("A", "#FFF");
    p._post_done_this_week = true;
    auto r = script({U(1.0), U(1.0), U(1.0), U(1.2), U(1.0), U(1.0), U(1.5)});
    ScopedRng scope(r);
    EXPECT_EQ(p.apply_skill_training(), 122) << "the social fans it added";
    EXPECT_TRUE(r->finished());
    const double social = 5 + 2.8 * (1 - 5 / 120.0) * 1.2;
    EXPECT_NEAR(p.skill_social, social, 1e-9);
    // The multiplier uses the skill just trained: 7 h x 15 x 1.1644 = 122.26
    EXPECT_EQ(p.fans_social, 122);
    // Casual fans: derived 172 - 10 - 51 = 111, plus 40 % of the gain.
    EXPECT_EQ(p.fans_casual(), 111 + 48);
    EXPECT_NEAR(p.reputation, 5 + 8 * 0.02 * 1.5, 1e-12);
}

TEST(PlayerRecord, TrainingEdges) {
    // Near the top an hour adds less; the top itself is a ceiling.
    struct Case { double start; double expected; };
    for (const Case c : {Case{90, 91}, Case{100, 100}, Case{99.5, 100}}) {
        Player p("A", "#FFF");
        p.week_plan = Json{{"djing", 10}};
        p.skill_djing = c.start;
        auto r = script({U(1.0)});
        ScopedRng scope(r);
        p.apply_skill_training();
        EXPECT_TRUE(r->finished());
        EXPECT_NEAR(p.skill_djing, c.expected, 1e-9) << c.start;
    }

    // A rival's plan names its networking hours `network`.
    Player rival("R", "#FFF", false, "networker");
    rival.week_plan = Json{{"network", 10}};
    rival._network_done_this_week = true;
    {
        auto r = script({U(1.0), U(1.0)});
        ScopedRng scope(r);
        rival.apply_skill_training();
        EXPECT_TRUE(r->finished());
    }
    EXPECT_NEAR(rival.skill_networking, 5 + 4 * (1 - 5 / 120.0), 1e-9);
    EXPECT_NEAR(rival.reputation, 5.2, 1e-12);

    // Burned out: no training, no fans, no standing, no draws.
    Player tired("T", "#FFF");
    tired.is_burned_out = true;
    tired._gig_played_this_week = true;
    {
        auto r = script({});
        ScopedRng scope(r);
        tired.apply_skill_training();
    }
    EXPECT_DOUBLE_EQ(tired.skill_djing, 20);
    EXPECT_EQ(tired.fans_social, 0);
    EXPECT_DOUBLE_EQ(tired.reputation, 5);
}

// A plan with a `networking` entry trains on it even when it is zero; the
// rivals' `network` entry only stands in where `networking` is missing.
TEST(PlayerRecord, TrainingPrefersTheNetworkingEntry) {
    Player p("A", "#FFF");
    p.week_plan = Json{{"networking", 0}, {"network", 10}};
    p._network_done_this_week = true;
    auto r = script({});
    ScopedRng scope(r);
    p.apply_skill_training();
    EXPECT_DOUBLE_EQ(p.skill_networking, 5);
    EXPECT_DOUBLE_EQ(p.reputation, 5);
}

TEST(PlayerRecord, TrainingReadsTheLockedPlan) {
    Player p("A", "#FFF");
    p._locked_week_plan = Json{{"production", 10}};
    auto r = script({U(1.0)});
    ScopedRng scope(r);
    p.apply_skill_training();
    EXPECT_TRUE(r->finished());
    EXPECT_DOUBLE_EQ(p.skill_djing, 20);
    EXPECT_NEAR(p.skill_production, 4.0, 1e-9);
}

TEST(PlayerRecord, BurnoutRiskByRestAndWork) {
    struct Case { Json plan; double risk; int gigs; double expected; bool vacation; };
    const Case cases[] = {
        {{{"djing", 20}, {"rest", 40}}, 30, 3, 5, true},
        {{{"rest", 45}}, 10, 0, 0, true},
        {{{"djing", 10}, {"rest", 10}}, 50, 0, 48, false},
        {{{"djing", 10}, {"rest", 20}}, 50, 0, 45, false},
        {{{"djing", 10}, {"rest", 19}}, 50, 0, 48, false},
        {{{"production", 10}, {"rest", 0}}, 50, 0, 83, false},
        {{{"djing", 10}, {"rest", 9}}, 50, 0, 58, false},   // short of rest: at least 5
        {{{"social", 10}, {"rest", 15}}, 50, 2, 49, false},  // no studio or decks: gigs only
        {{{"rest", 30}}, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        Player p("A", "#FFF");
        p.week_plan = c.plan;
        p.burnout_risk = c.risk;
        p._on_vacation = !c.vacation;
        auto r = script({});
        ScopedRng scope(r);
        EXPECT_FALSE(p.calculate_burnout(c.gigs));
        EXPECT_NEAR(p.burnout_risk, c.expected, 1e-12) << c.plan.dump();
        EXPECT_EQ(p._on_vacation, c.vacation) << c.plan.dump();
        EXPECT_FALSE(p.is_burned_out);
    }
}

TEST(PlayerRecord, BurnoutStartsOnceAndEndsAfterItsWeeks) {
    Player p("A", "#FFF");
    p._locked_week_plan = Json{{"djing", 30}, {"production", 25}, {"rest", 5}};
    p.burnout_risk = 90;
    {
        auto r = script({I(2)});
        ScopedRng scope(r);
        EXPECT_TRUE(p.calculate_burnout(1));
        EXPECT_TRUE(r->finished());
    }
    EXPECT_TRUE(p.is_burned_out);
    EXPECT_DOUBLE_EQ(p.burnout_risk, 100);
    EXPECT_EQ(p.burnout_weeks_left, 2);
    WeekPlan resting = DEFAULT_WEEK_PLAN();
    for (auto& h : resting) h = 0;
    resting["rest"] = 60;
    EXPECT_EQ(p.week_plan, resting);

    // The countdown runs in the turn that started it: two weeks drawn means
    // one further week burned out.
    p.tick_burnout();
    EXPECT_TRUE(p.is_burned_out);
    EXPECT_EQ(p.burnout_weeks_left, 1);

    // Still at the top while burned out: no second burnout, no new draw.
    p.burnout_risk = 100;
    {
        auto r = script({});
        ScopedRng scope(r);
        EXPECT_FALSE(p.calculate_burnout(0));
    }
    EXPECT_EQ(p.burnout_weeks_left, 1);

    p.tick_burnout();
    EXPECT_FALSE(p.is_burned_out);
    EXPECT_TRUE(p.burnout_survived);
    EXPECT_DOUBLE_EQ(p.burnout_risk, 20);
    EXPECT_EQ(p.week_plan, DEFAULT_WEEK_PLAN());

    // Nothing to count down for a rested player.
    p.tick_burnout();
    EXPECT_DOUBLE_EQ(p.burnout_risk, 20);
}

TEST(PlayerRecord, PressLogKeepsTheLastTwenty) {
    Player p("A", "#FFF");
    for (int i = 1; i <= 21; ++i) p.add_press_mention("auto", "story " + std::to_string(i), i % 2 == 0, i);
    ASSERT_EQ(p.press_mentions.size(), 20u);
    EXPECT_EQ(p.press_mentions.front().text, "story 2");
    EXPECT_EQ(p.press_mentions.back().week, 21);

    const Json d = p.press_mentions.back().to_dict();
    EXPECT_EQ(d.dump(), R"({"outlet":"auto","text":"story 21","positive":false,"week":21})");
    const PressMention back = PressMention::from_dict(d);
    EXPECT_EQ(back.text, "story 21");
    EXPECT_FALSE(back.positive);
    EXPECT_EQ(back.week, 21);
}

// A whole career on a seeded generator: the rules together keep every value
// in range, a reckless schedule burns the player out, and gigs and contacts
// carry the player up the stages.
TEST(PlayerRecord, ASeededCareerClimbsAndBurnsOut) {
    ScopedRng scope(std::make_shared<SystemRandom>(2024));
    Player p("A", "#FFF");
    const std::vector<Json> venues = get_venues();
    ASSERT_FALSE(venues.empty());
    int burnouts = 0;
    int highest = 0;
    for (int week = 1; week <= 260; ++week) {
        if (!p.is_burned_out) {
            // Grind in the first year, a sane plan afterwards.
            p.week_plan = week < 52 ? Json{{"djing", 25}, {"production", 10}, {"networking", 15},
                                           {"social", 5}, {"business", 0}, {"rest", 5}}
                                    : Json{{"djing", 15}, {"production", 5}, {"networking", 15},
                                           {"social", 10}, {"business", 0}, {"rest", 15}};
        }
        const int gigs_before = p.gigs_played;
        if (!p.is_burned_out) {
            for (const Json& v : venues) {
                if (v.value("min_stage", 0) == p.stage) {
                    p.gain_fans_from_gig(v, rng().uniform(0.3, 1.0));
                    ++p.gigs_played;
                    ++p.gigs_this_month;
                    p._gig_played_this_week = true;
                    break;
                }
            }
        }
        if (week % 4 == 0) {
            p.fan_churn();
            p.gigs_this_month = 0;
        }
        p.apply_skill_training();
        if (p.calculate_burnout(p.gigs_played - gigs_before)) ++burnouts;
        p.tick_burnout();
        p.update_stage();
        p._gig_played_this_week = false;

        for (double s : {p.skill_djing, p.skill_production, p.skill_networking, p.skill_social,
                         p.skill_business, p.reputation, p.burnout_risk}) {
            ASSERT_GE(s, 0.0);
            ASSERT_LE(s, 100.0);
        }
        for (long long f : {p.fans_local, p.fans_social, p.fans_festival, p.fans_hardcore(),
                            p.fans_regular(), p.fans_casual()})
            ASSERT_GE(f, 0);
        ASSERT_EQ(p.stage, p.get_stage_data().id);
        highest = std::max(highest, p.stage);
    }
    EXPECT_GE(burnouts, 1);
    EXPECT_TRUE(p.burnout_survived);
    EXPECT_GE(highest, 2);
    EXPECT_GT(p.skill_djing, 60);
}
