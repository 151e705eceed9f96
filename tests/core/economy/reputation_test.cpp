/*
 * Tests the weekly reputation rules: the blacklist countdown, the low-reputation blacklist and
 * label-cancellation rolls, viral hits with their fan, stream, reputation and news effects, and
 * the fan plateau. Each test scripts the exact random draws through ScopedRng. An empty script
 * shows that a rule made no roll, and finished() shows that every scripted draw was used.
 * Difficulty profiles change the global balance, which the fixture resets around every test.
 */
#include <gtest/gtest.h>

#include "core/economy/balance.hpp"
#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "core/economy/reputation.hpp"
#include "core/content/venues.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

class ReputationTest : public ::testing::Test {
protected:
    // Resetting before and after each test means a difficulty profile applied in one test
    // (hardcore, easy) cannot change thresholds or chances in the next, whatever the run order.
    void SetUp() override { BALANCE() = Balance{}; }
    void TearDown() override { BALANCE() = Balance{}; }
};

// Holds one call of the news sink so the viral test can check text, type, key, params and player
// pointer afterwards.
struct News {
    std::string text, type, key;
    Json params;
    const Player* player;
};

// A Techno track marked released. The week is used both as creation week and as release_week,
// which the virality window reads.
Track released_at(const std::string& title, int week, double quality = 0.5) {
    Track t(title, "Techno", quality, "Me", week);
    t.released = true;
    t.release_week = week;
    return t;
}

}  // namespace

TEST_F(ReputationTest, BlacklistsCountDownAndExpire) {
    Player p("Me", "#FA4C29");
    p.blacklisted_venues = {{"bar_klein", 1}, {"club_klein", 3}};
    // Each call lowers every count by one and drops an entry when it reaches zero. bar_klein at 1
    // goes at once, while club_klein at 3 stays at 2 and goes after two more calls.
    update_blacklists(p);
    EXPECT_EQ(p.blacklisted_venues, (std::map<std::string, int>{{"club_klein", 2}}));
    update_blacklists(p);
    update_blacklists(p);
    EXPECT_TRUE(p.blacklisted_venues.empty());
}

TEST_F(ReputationTest, BlacklistNeedsLowReputationAndALuckyRoll) {
    Player p("Me", "#FA4C29");
    p.reputation = 15;  // exactly the threshold: no roll at all
    {
        // An empty script makes any draw fail, so this shows that reputation 15 is not below the
        // threshold and no roll happens.
        auto r = std::make_shared<ScriptedRandom>(Script{});
        ScopedRng scope(r);
        EXPECT_TRUE(check_reputation_consequences(p).empty());
    }
    p.reputation = 14.9;
    {
        // At 14.9 the roll is made. 0.2 is too high, so nothing is blacklisted and the roll is the
        // only draw.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.2)});
        ScopedRng scope(r);
        EXPECT_TRUE(check_reputation_consequences(p).empty());
        EXPECT_TRUE(r->finished());
    }
    p.blacklisted_venues["living_room"] = 2;
    {
        // Candidates skip the blacklisted first venue: index 0 is bar_klein.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.1), B(0), I(8)});
        ScopedRng scope(r);
        auto events = check_reputation_consequences(p);
        EXPECT_TRUE(r->finished());
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].type, "bad");
        EXPECT_EQ(p.blacklisted_venues.at("bar_klein"), 8);
        EXPECT_EQ(events[0].text, t("event_blacklist", {{"venue", "KIEZ-BAR"}, {"weeks", 8}}));
        EXPECT_NE(events[0].text.find("KIEZ-BAR"), std::string::npos);
    }
}

TEST_F(ReputationTest, NoBlacklistWhenEveryVenueIsTaken) {
    Player p("Me", "#FA4C29");
    p.reputation = 0;
    ASSERT_EQ(VENUES().size(), 11u);
    for (const auto& v : VENUES()) p.blacklisted_venues[v["id"].get<std::string>()] = 5;
    // The roll is still drawn, but with all 11 venues blacklisted there is no candidate, so no
    // index or duration is drawn and no event results.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.0)});
    ScopedRng scope(r);
    EXPECT_TRUE(check_reputation_consequences(p).empty());
    EXPECT_TRUE(r->finished());
}

TEST_F(ReputationTest, DurationFollowsTheDifficulty) {
    apply_difficulty_profile("hardcore");
    Player p("Me", "#FA4C29");
    p.reputation = 24;  // below 25 on hardcore
    // Hardcore raises the threshold to 25, so 24 is rolled. Index 10 of the 11 venues is
    // festival_main, and the duration draw of 12 is stored as given.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.0), B(10), I(12)});
    ScopedRng scope(r);
    ASSERT_EQ(check_reputation_consequences(p).size(), 1u);
    EXPECT_EQ(p.blacklisted_venues.at("festival_main"), 12);
}

TEST_F(ReputationTest, LabelMayWalkAwayFromALowReputation) {
    Player p("Me", "#FA4C29");
    p.reputation = 19;  // above the blacklist threshold, below the label's
    p.label_contract = LabelContract();
    p.label_contract->label_name = "Tiefton Records";
    p.label_contract->active = true;
    {
        // A label roll of 0.15 keeps the contract and 0.1 ends it. Only active is cleared; the
        // contract itself stays on the player.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.15)});
        ScopedRng scope(r);
        EXPECT_TRUE(check_reputation_consequences(p).empty());
        EXPECT_TRUE(p.label_contract->active);
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.1)});
        ScopedRng scope(r);
        auto events = check_reputation_consequences(p);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].text, t("event_label_cancels", {{"label", "Tiefton Records"}}));
        EXPECT_FALSE(p.label_contract->active);
        EXPECT_TRUE(p.label_contract.has_value());  // kept, inactive
    }
    {
        // An ended contract is not rolled again; both rules in one week, blacklist first.
        p.reputation = 1;
        // With the contract inactive, reputation 1 triggers only the three blacklist draws, and
        // finished() confirms no label roll was added.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.0), B(0), I(3)});
        ScopedRng scope(r);
        EXPECT_EQ(check_reputation_consequences(p).size(), 1u);
        EXPECT_TRUE(r->finished());
        p.label_contract->active = true;
        // Once reactivated, the same week adds the label roll after the blacklist draws. The
        // events come back in that order, the first carrying the 3 weeks.
        auto r2 = std::make_shared<ScriptedRandom>(Script{R(0.0), B(0), I(3), R(0.0)});
        ScopedRng scope2(r2);
        auto both = check_reputation_consequences(p);
        ASSERT_EQ(both.size(), 2u);
        EXPECT_NE(both[0].text.find("3"), std::string::npos);
        EXPECT_EQ(both[1].text, t("event_label_cancels", {{"label", "Tiefton Records"}}));
    }
}

TEST_F(ReputationTest, ViralHitGivesFansStreamsReputationAndNews) {
    Player p("Me", "#FA4C29");
    p.stage = 2;
    p.reputation = 40;
    p.fans_social = 100;
    p.fans_streaming = 10;
    p.fan_plateau_weeks_left = 3;
    p.tracks.push_back(released_at("Nachtschicht", 10, 0.5));
    p.tracks[0].weekly_streams = 200;
    p.tracks[0].streams = 1000;
    std::vector<News> news;
    NewsSink sink = [&](const std::string& text, const Player* who, const std::string& type,
                        const std::string& key, const Json& params) {
        news.push_back({text, type, key, params, who});
    };
    // chance = 0.04 + 0.005 + 0.15 * 1.0 = 0.195; the roll must be below 0.0585.
    auto r = std::make_shared<ScriptedRandom>(Script{U(1.0), R(0.058), I(25), U(5.0)});
    ScopedRng scope(r);
    auto events = check_virality(p, 11, sink);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "good");
    EXPECT_EQ(events[0].text,
              t("event_viral", {{"title", "Nachtschicht"}, {"fans", "37.500"}, {"mult", 25}}));
    EXPECT_NE(events[0].text.find("37.500"), std::string::npos);
    // A third of the social gain, 12500, goes to streaming fans. The track's streams grow by
    // weekly_streams times the multiplier, reputation rises from 40 to 45, and a running plateau
    // is ended.
    EXPECT_EQ(p.fans_social, 100 + 37500);
    EXPECT_EQ(p.fans_streaming, 10 + 12500);
    EXPECT_EQ(p.tracks[0].streams, 1000 + 200 * 25);
    EXPECT_EQ(p.reputation, 45);
    EXPECT_EQ(p.fan_plateau_weeks_left, 0);
    EXPECT_TRUE(p.tracks[0].went_viral);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].text, "Me: Nachtschicht \u2013 37.500 neue Fans!");
    EXPECT_EQ(news[0].type, "good");
    EXPECT_EQ(news[0].key, "news_viral_event");
    // The news params carry the raw number 37500, not the formatted text.
    EXPECT_EQ(news[0].params, (Json{{"name", "Me"}, {"title", "Nachtschicht"}, {"fans", 37500}}));
    EXPECT_EQ(news[0].player, &p);
}

TEST_F(ReputationTest, OnlyReleasesOfTheLastTwelveWeeksAreRolled) {
    Player p("Me", "#FA4C29");
    p.tracks.push_back(released_at("Today", 20));
    p.tracks.push_back(released_at("Old", 7));
    p.tracks.push_back(released_at("Oldest allowed", 8));
    Track draft("Draft", "Techno", 0.9, "Me", 19);
    p.tracks.push_back(draft);
    p.tracks.push_back(released_at("Last week", 19));
    // The script holds just two roll pairs for five tracks, so only two are rolled. The unreleased
    // draft and the week-7 release, more than twelve weeks back, are among those skipped, and
    // rolls of 0.99 make no hit.
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.5), R(0.99), U(0.5), R(0.99)});
    ScopedRng scope(r);
    EXPECT_TRUE(check_virality(p, 20, nullptr).empty());
    EXPECT_TRUE(r->finished());
}

TEST_F(ReputationTest, StageCapsTheFanGain) {
    struct Case {
        int stage;
        long long mult, gain;
    };
    // The gain is the multiplier times a stage factor, capped per stage. Stage 1 gives 1000 per
    // step up to 10000, and stage 2 gives 1500 per step up to 50000. Stage 7 with multiplier 40
    // gives only 2000.
    const Case cases[] = {{0, 5, 2000},    {1, 9, 9000},    {1, 10, 10000},  {1, 40, 10000},
                          {2, 33, 49500},  {2, 34, 50000},  {3, 40, 80000},  {4, 40, 100000},
                          {7, 40, 2000}};
    for (const auto& c : cases) {
        Player p("Me", "#FA4C29");
        p.stage = c.stage;
        p.tracks.push_back(released_at("Hit", 1));
        auto r = std::make_shared<ScriptedRandom>(Script{U(1.0), R(0.0), I(c.mult), U(3.0)});
        ScopedRng scope(r);
        check_virality(p, 2, nullptr);
        EXPECT_EQ(p.fans_social, c.gain) << "stage " << c.stage << " x" << c.mult;
        // Streaming fans get the integer division gain / 3, for example 49500 / 3 = 16500 and
        // 10000 / 3 = 3333.
        EXPECT_EQ(p.fans_streaming, c.gain / 3);
        EXPECT_EQ(p.tracks[0].streams, 0);  // no weekly streams, no extra streams
    }
}

TEST_F(ReputationTest, FanPlateauCountsDownOrStarts) {
    Player p("Me", "#FA4C29");
    p.fan_plateau_weeks_left = 2;
    {
        // A running plateau counts down without any draw and reports true while it lasts.
        auto r = std::make_shared<ScriptedRandom>(Script{});
        ScopedRng scope(r);
        EXPECT_TRUE(apply_fan_plateau(p));
        EXPECT_EQ(p.fan_plateau_weeks_left, 1);
    }
    p.fan_plateau_weeks_left = 0;
    {
        // Starting a plateau needs a roll below the chance: 0.25 fails and 0.24 succeeds, after
        // which an integer draw of 5 sets the weeks.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.25)});
        ScopedRng scope(r);
        EXPECT_FALSE(apply_fan_plateau(p));
        EXPECT_TRUE(r->finished());
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.24), I(5)});
        ScopedRng scope(r);
        EXPECT_TRUE(apply_fan_plateau(p));
        EXPECT_EQ(p.fan_plateau_weeks_left, 5);
    }
    apply_difficulty_profile("easy");
    p.fan_plateau_weeks_left = 0;
    {
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.1)});  // easy: 10 %
        ScopedRng scope(r);
        EXPECT_FALSE(apply_fan_plateau(p));
    }
}
