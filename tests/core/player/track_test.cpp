/*
 * Tests a track's weekly life and the city reputation rules. Each track test builds a
 * ScriptedRandom holding exactly the draws it expects tick_week to make and keeps a ScopedRng over
 * it while ticking. finished() then confirms every scripted draw was used. City tests cover
 * clamping, fee and crowd bands, and reading saved numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/player/city_reputation.hpp"
#include "core/base/random.hpp"
#include "core/player/track.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

// Starting hype is quality × 0.8, so 0.8 gives 0.64.
TEST(OwnTrack, NewTrackWaitsUnreleased) {
    Track t("NACHTSHIFT 123", "Techno", 0.8, "Anna", 12);
    EXPECT_EQ(t.week_created, 12);
    EXPECT_NEAR(t.hype, 0.64, 1e-12);
    EXPECT_FALSE(t.released);
    EXPECT_FALSE(t.release_week.has_value());

    // The script is empty, so this tick is expected to make no draw while unreleased.
    auto r = std::make_shared<ScriptedRandom>(Script{});
    ScopedRng scope(r);
    EXPECT_EQ(t.tick_week(20), 0.0);
    EXPECT_NEAR(t.hype, 0.64, 1e-12);
    EXPECT_EQ(t.streams, 0);
    EXPECT_EQ(t.weekly_streams, 0);
}

TEST(OwnTrack, HypeRisesThenFadesWithAge) {
    struct Case { double hype; int age; double expected; };
    // Age is the tick week minus release_week. Ages 0–3 multiply hype by 1.05 (0.5 → 0.525),
    // capped at 1.0. Ages 4–11 multiply by 0.96 and ages 12–104 by 0.92, with a floor of 0.01
    // (0.005 × 0.92 → 0.01). From age 105, 0.01 × 1.12 gives 0.0112, but the result stays at or
    // below 0.5.
    const Case cases[] = {
        {0.64, 0, 0.672},
        {0.98, 2, 1.0},          // capped
        {0.5, 3, 0.525},
        {0.5, 4, 0.48},
        {0.5, 11, 0.48},
        {0.5, 12, 0.46},
        {0.005, 50, 0.01},       // floor
        {0.5, 104, 0.46},
        {0.01, 200, 0.0112},     // old catalogue keeps a trickle
        {0.6, 105, 0.5},         // the trickle never lifts above one half
    };
    for (const Case& c : cases) {
        Track t("T", "Techno", 1.0, "A", 0);
        t.released = true;
        t.release_week = 100;
        t.hype = c.hype;
        auto r = std::make_shared<ScriptedRandom>(Script{I(1000)});
        ScopedRng scope(r);
        t.tick_week(100 + c.age);
        // Each tick here takes exactly one draw, so the single I(1000) must be consumed.
        EXPECT_TRUE(r->finished());
        EXPECT_NEAR(t.hype, c.expected, 1e-12) << c.hype << " at age " << c.age;
    }
}

TEST(OwnTrack, StreamsAndEarningsAccumulate) {
    Track t("T", "Techno", 0.8, "A", 10);
    t.released = true;
    t.release_week = 10;
    // One scripted draw per tick, and weekly streams are hype × quality × draw, cut to a whole
    // number.
    auto r = std::make_shared<ScriptedRandom>(Script{I(1000), I(200)});
    ScopedRng scope(r);

    // hype 0.64 -> 0.672; 0.672 x 0.8 x 1000 = 537.6 streams
    EXPECT_NEAR(t.tick_week(10), 537 * 0.004, 1e-12);
    EXPECT_EQ(t.weekly_streams, 537);
    // hype 0.7056; 0.7056 x 0.8 x 200 = 112.9
    EXPECT_NEAR(t.tick_week(11), 112 * 0.004, 1e-12);
    EXPECT_EQ(t.weekly_streams, 112);
    // Streams add up across weeks: 537 + 112 = 649.
    EXPECT_EQ(t.streams, 649);
    EXPECT_NEAR(t.earned_total, 649 * 0.004, 1e-12);
}

// 0.7 × 0.8 stored as a double prints as 0.5599999999999999, so hype is saved at full precision.
// The label and style set here do not appear in the saved form.
TEST(OwnTrack, SavedFormRoundTrips) {
    Track t("BASSWERK 404", "Dub Techno", 0.7, "Anna", 3);
    t.released = true;
    t.release_week = 5;
    t.streams = 1234;
    t.earned_total = 4.936;
    t.label = "Own Label";
    t.style = "experimental";
    const Json d = t.to_dict();
    EXPECT_EQ(d.dump(),
              R"({"title":"BASSWERK 404","genre":"Dub Techno","quality":0.7,"owner":"Anna",)"
              R"("week_created":3,"streams":1234,"released":true,"release_week":5,)"
              R"("hype":0.5599999999999999,"earned_total":4.936})");
    const Track back = Track::from_dict(d);
    EXPECT_EQ(back.to_dict(), d);
    EXPECT_FALSE(back.label.has_value());  // label marks start afresh after a load

    // Only the five production facts are required; the rest have defaults.
    const Track bare = Track::from_dict(
        Json{{"title", "X"}, {"genre", "House"}, {"quality", 0.4}, {"owner", "B"}, {"week_created", 1}});
    EXPECT_DOUBLE_EQ(bare.hype, 0.5);
    EXPECT_FALSE(bare.released);
    EXPECT_FALSE(bare.release_week.has_value());
    EXPECT_EQ(bare.streams, 0);

    Json missing = d;
    missing.erase("owner");
    EXPECT_THROW(Track::from_dict(missing), std::invalid_argument);
}

// add clamps the total to 0..100. -10 leaves paris at 0 but still listed, 80 + 30 stops at 100,
// and a later -3 gives 97. An unknown city reads as 0.
TEST(CityReputationRecord, AddStaysWithinBounds) {
    CityReputation c;
    c.add("paris", -10);
    EXPECT_EQ(c.get("paris"), 0);
    EXPECT_TRUE(c.reps.contains("paris"));
    c.add("berlin", 80);
    c.add("berlin", 30);
    EXPECT_EQ(c.get("berlin"), 100);
    c.add("berlin", -3);
    EXPECT_EQ(c.get("berlin"), 97);
    EXPECT_EQ(c.get("tokyo"), 0);
}

// Fee bands: 0 → 0.65, 1–19 → 0.75, 20–39 → 0.9, 40–59 → 1.0, 60–79 → 1.2, 80+ → 1.5. The crowd
// bonus is rep / 700, so 100 gives about 0.143. A city never added counts as 0.
TEST(CityReputationRecord, FeeFactorAndCrowdBonusByStanding) {
    struct Case { int rep; double factor; };
    const Case cases[] = {{0, 0.65},  {1, 0.75},  {19, 0.75}, {20, 0.9}, {39, 0.9}, {40, 1.0},
                          {59, 1.0},  {60, 1.2},  {79, 1.2},  {80, 1.5}, {100, 1.5}};
    for (const Case& c : cases) {
        CityReputation r;
        r.add("berlin", c.rep);
        EXPECT_DOUBLE_EQ(r.get_fee_multiplier("berlin"), c.factor) << c.rep;
        EXPECT_DOUBLE_EQ(r.get_crowd_bonus("berlin"), c.rep / 700.0) << c.rep;
    }
    CityReputation none;
    EXPECT_DOUBLE_EQ(none.get_fee_multiplier("nowhere"), 0.65);
    EXPECT_DOUBLE_EQ(none.get_crowd_bonus("nowhere"), 0.0);
}

// 42.9 is cut to 42, the text value is dropped, and the earlier entry is cleared.
TEST(CityReputationRecord, DictionaryFormCutsToWholeNumbers) {
    CityReputation c;
    c.add("old", 50);
    const Json saved = Json::parse(R"({"berlin": 42.9, "paris": 10, "broken": "abc"})");
    EXPECT_EQ(&c.from_dict(saved), &c);
    EXPECT_EQ(c.get("berlin"), 42);
    EXPECT_EQ(c.get("paris"), 10);
    EXPECT_EQ(c.get("old"), 0);  // replaced, not merged
    EXPECT_EQ(c.to_dict().dump(), R"({"berlin":42,"paris":10})");
}
