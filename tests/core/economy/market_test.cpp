/*
 * Tests MarketSystem, the weekly model of genre popularity, trend, price index and per-city
 * saturation that feeds gig fees. Creation and each tick_week consume random draws in a fixed
 * order. quiet_market and quiet_tick therefore script exactly one entry per draw with zero noise,
 * so a test can change popularity values, timers or players between calls and read back exact
 * three-decimal results. The long-run test instead seeds a SystemRandom and checks only the bounds
 * the model must keep.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/economy/market.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// True when rounding x half-even to three places leaves it unchanged; the long-run test uses it to
// show that popularity values are stored rounded.
bool three_decimals(double x) { return round_half_even(x, 3) == x; }

// A player whose music library holds count records of one style; tick_week reads these collections
// to push a genre.
Player collector(const std::string& style, int count) {
    Player p("C", "#FA4C29");
    for (int i = 0; i < count; ++i) {
        Json t = Json::object();
        t["title"] = "t" + std::to_string(i);
        t["style"] = style;
        p.music_library.push_back(t);
    }
    return p;
}

// A market over the given genres with no noise at creation and the trend
// on `trend_index` of the known genres.
MarketSystem quiet_market(const std::vector<std::string>& genres, long long trend_index) {
    // Creation draws one entry per given genre, then the trend index, so the script is sized from
    // genres; a size mismatch makes the finished() check fail.
    Script s;
    for (size_t i = 0; i < genres.size(); ++i) s.push_back(U(0.0));
    s.push_back(B(trend_index));
    auto r = std::make_shared<ScriptedRandom>(s);
    ScopedRng scope(r);
    MarketSystem m(genres);
    EXPECT_TRUE(r->finished());
    return m;
}

// One weekly update without noise and without a trend change.
void quiet_tick(MarketSystem& m, const std::vector<const Player*>& players,
                const std::vector<std::string>& genres) {
    // With trend_timer at 0, the first scripted draw of 20 does not end the trend. The script then
    // holds a zero for each genre and one more for the price index, so only gravity, momentum,
    // trend and player effects move the values.
    m.trend_timer = 0;  // keep the trend where it is
    Script s{I(20)};
    for (size_t i = 0; i < genres.size(); ++i) s.push_back(U(0.0));
    s.push_back(U(0.0));
    auto r = std::make_shared<ScriptedRandom>(s);
    ScopedRng scope(r);
    m.tick_week(players, genres);
    EXPECT_TRUE(r->finished());
}

}  // namespace

TEST(Market, TablesHaveTheirShape) {
    EXPECT_EQ(BASELINE_POPULARITY().size(), 37u);
    EXPECT_EQ(TREND_MOMENTUM().size(), 9u);
    std::set<std::string> names;
    for (const auto& [g, v] : BASELINE_POPULARITY()) names.insert(g);
    EXPECT_EQ(names.size(), 37u);
    for (const auto& [g, v] : TREND_MOMENTUM()) EXPECT_TRUE(names.count(g)) << g;
}

TEST(Market, CreationDrawsOnePerGenreThenTheTrend) {
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.05), U(-0.05), U(0.0), B(1)});
    ScopedRng scope(r);
    MarketSystem m(std::vector<std::string>{"House", "Polka", "Techno"});
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(m.genre_popularity.size(), 3u);
    // Each genre starts at its baseline plus its draw: House 0.82 + 0.05 = 0.87 and Techno 0.78 +
    // 0.0. Polka has no baseline and starts from the default 0.45 - 0.05 = 0.4, the same default
    // seen in NewGenresJoinAtTheEnd.
    EXPECT_EQ(m.genre_popularity[0], (std::pair<std::string, double>{"House", 0.87}));
    EXPECT_EQ(m.genre_popularity[1], (std::pair<std::string, double>{"Polka", 0.4}));
    EXPECT_EQ(m.genre_popularity[2], (std::pair<std::string, double>{"Techno", 0.78}));
    EXPECT_EQ(m.trend_genre, "Techno");  // index 1 of the known genres House, Techno
    EXPECT_EQ(m.trend_direction, 1);
    EXPECT_EQ(m.trend_timer, 0);
    EXPECT_EQ(m.week, 0);
    EXPECT_EQ(m.price_index, 1.0);
    EXPECT_EQ(m.current_city, "berlin");
    ASSERT_EQ(m.city_saturation.size(), 6u);
    for (const auto& [city, sat] : m.city_saturation) EXPECT_EQ(sat, 0.0) << city;
}

TEST(Market, WeeklyDriftFollowsGravityMomentumAndTrend) {
    const std::vector<std::string> genres{"Afro House", "House", "Techno"};
    MarketSystem m = quiet_market(genres, 2);  // trend on Techno
    m.genre_popularity = {{"Afro House", 0.70}, {"House", 0.92}, {"Techno", 0.78}};
    // Script order for a tick: the weekly integer draw, one entry per genre in the order of
    // genres, then the price step. The last entry moves the price index from 1.0 to 1.02.
    auto r = std::make_shared<ScriptedRandom>(Script{I(8), U(0.0), U(0.005), U(-0.005), U(0.02)});
    ScopedRng scope(r);
    m.tick_week(std::vector<const Player*>{}, genres);
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(m.week, 1);
    EXPECT_EQ(m.trend_timer, 1);
    EXPECT_EQ(*m.popularity("Afro House"), 0.704);             // momentum
    EXPECT_EQ(*m.popularity("House"), 0.923);  // (0.82-0.92)*0.02 + noise
    EXPECT_EQ(*m.popularity("Techno"), 0.787);                  // trend +0.012, noise -0.005
    EXPECT_DOUBLE_EQ(m.price_index, 1.02);
}

TEST(Market, TrendChangesByWeightedDrawAfterItsTime) {
    const std::vector<std::string> genres{"Afro House", "House", "Polka"};
    // With trend_timer at 20 and the weekly draw at 20, the trend is redrawn by weight, and Polka
    // is not among the weighted genres. A pick of 0.5 of the total 1.08 is 0.54, below Afro
    // House's 0.58; 0.6 gives 0.648 and lands in House. The following index draw of 0 goes with
    // direction -1, and the timer restarts at 0.
    for (auto [pick, expected] : {std::pair{0.5, "Afro House"}, std::pair{0.6, "House"}}) {
        MarketSystem m = quiet_market(genres, 1);
        m.trend_timer = 20;
        // Weights 0.58 and 0.5: a draw of 0.5 lands at 0.54, inside Afro House.
        auto r = std::make_shared<ScriptedRandom>(
            Script{I(20), R(pick), B(0), U(0.0), U(0.0), U(0.0), U(0.0)});
        ScopedRng scope(r);
        m.tick_week(std::vector<const Player*>{}, genres);
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(m.trend_genre, expected);
        EXPECT_EQ(m.trend_direction, -1);
        EXPECT_EQ(m.trend_timer, 0);
    }
}

TEST(Market, BigCollectionsPushTheirGenre) {
    const std::vector<std::string> genres{"Polka", "Techno"};
    struct Case {
        std::vector<int> collections;
        double expected;
    };
    // A collection of 10 Polka records leaves Polka at its 0.45 start, and 11 adds 0.003. A second
    // player with 30 adds another 0.003 while one with 3 adds nothing, so each player counts on
    // its own once above 10.
    const Case cases[] = {{{10}, 0.45}, {{11}, 0.453}, {{11, 30}, 0.456}, {{11, 3}, 0.453}};
    for (const auto& c : cases) {
        MarketSystem m = quiet_market(genres, 0);
        std::vector<Player> players;
        for (int n : c.collections) players.push_back(collector("Polka", n));
        std::vector<const Player*> refs;
        for (const auto& p : players) refs.push_back(&p);
        quiet_tick(m, refs, genres);
        EXPECT_EQ(*m.popularity("Polka"), c.expected) << c.collections.size() << " players";
    }
}

TEST(Market, NewGenresJoinAtTheEnd) {
    MarketSystem m = quiet_market({"Techno"}, 0);
    const std::vector<std::string> later{"Polka", "Techno"};
    quiet_tick(m, {}, later);
    ASSERT_EQ(m.genre_popularity.size(), 2u);
    EXPECT_EQ(m.genre_popularity[1].first, "Polka");
    // A genre first seen in a tick is appended after the existing ones at the default 0.45, so
    // earlier indices keep their place.
    EXPECT_EQ(m.genre_popularity[1].second, 0.45);
}

TEST(Market, SaturationRisesWithGigsAndFadesWeekly) {
    MarketSystem m = quiet_market({"Techno"}, 0);
    Player busy("B", "#FA4C29");
    busy.gigs_this_month = 5;
    quiet_tick(m, {&busy}, {"Techno"});
    // Five gigs in the month raise berlin, the current city, and after the weekly fade of 0.01 it
    // holds 0.09; other cities stay at 0.
    EXPECT_NEAR(m.saturation("berlin"), 0.09, 1e-12);
    EXPECT_EQ(m.saturation("hamburg"), 0.0);

    busy.gigs_this_month = 100;
    quiet_tick(m, {&busy}, {"Techno"});
    EXPECT_NEAR(m.saturation("berlin"), 0.99, 1e-12);  // capped at 1.0 before the fade

    m.city_saturation[0].second = 0.35;
    // From 0.35, the fade of 0.01 per week reaches 0.01 after 34 quiet weeks, and after three more
    // the value is held at 0 rather than going negative.
    for (int i = 0; i < 34; ++i) quiet_tick(m, {}, {"Techno"});
    EXPECT_NEAR(m.saturation("berlin"), 0.01, 1e-9);
    for (int i = 0; i < 3; ++i) quiet_tick(m, {}, {"Techno"});
    EXPECT_EQ(m.saturation("berlin"), 0.0);
}

TEST(Market, FeeModifierAndTrendingGenre) {
    MarketSystem m = quiet_market({"House", "Techno"}, 0);
    m.price_index = 1.2;
    m.city_saturation[0].second = 0.5;  // berlin
    // Saturation 0.5 in berlin scales the fee by 0.8 on top of the price index; unsaturated
    // hamburg and the unknown city tokyo give only the price index.
    EXPECT_DOUBLE_EQ(m.get_fee_modifier(), 1.2 * 0.8);
    EXPECT_DOUBLE_EQ(m.get_fee_modifier(std::string("hamburg")), 1.2);
    EXPECT_DOUBLE_EQ(m.get_fee_modifier(std::string("tokyo")), 1.2);

    m.genre_popularity = {{"Techno", 0.8}, {"House", 0.8}, {"Polka", 0.3}};
    // On a tie at 0.8 the genre listed first wins; an empty popularity list yields an empty name.
    EXPECT_EQ(m.get_trending_genre(), (std::pair<std::string, double>{"Techno", 0.8}));
    m.genre_popularity.clear();
    EXPECT_EQ(m.get_trending_genre().first, "");
}

TEST(Market, LongRunStaysInBoundsAndTrendsLastNineToTwentyOneWeeks) {
    // A seeded engine makes the 1000-week run repeatable. Each week checks popularity in [0.1,
    // 1.0] with three decimals and the price index in [0.6, 1.8].
    tv::set_rng(std::make_shared<SystemRandom>(777));
    MarketSystem m(std::vector<std::string>{"Afro House", "Gabber", "House", "Polka", "Techno"});
    std::vector<Player> players{collector("Techno", 20)};
    players[0].gigs_this_month = 3;
    int run = 0;
    std::vector<int> runs;
    for (int week = 0; week < 1000; ++week) {
        m.tick_week(players, {"Afro House", "Gabber", "House", "Polka", "Techno"});
        for (const auto& [g, v] : m.genre_popularity) {
            ASSERT_GE(v, 0.1) << g;
            ASSERT_LE(v, 1.0) << g;
            ASSERT_TRUE(three_decimals(v)) << g << " " << v;
        }
        ASSERT_GE(m.price_index, 0.6);
        ASSERT_LE(m.price_index, 1.8);
        ++run;
        // trend_timer returns to 0 in the week a new trend starts, so run holds the number of
        // weeks each trend lasted.
        if (m.trend_timer == 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // At least 31 completed trends in 1000 weeks, and every run after the first must last 9 to 21
    // weeks.
    ASSERT_GT(runs.size(), 30u);
    for (size_t i = 1; i < runs.size(); ++i) {  // the first run started at creation
        EXPECT_GE(runs[i], 9);
        EXPECT_LE(runs[i], 21);
    }
    EXPECT_NE(m.trend_genre, "Polka");  // only genres with a baseline are drawn
}

// Each call returns a new instance, not a shared one, covering at least the 37 baseline genres and
// starting at week 0.
TEST(Market, ResetMarketBuildsAFreshMarketOverTheGameGenres) {
    auto a = reset_market();
    auto b = reset_market();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_GE(b->genre_popularity.size(), 37u);
    EXPECT_TRUE(b->popularity("Techno").has_value());
    EXPECT_EQ(b->week, 0);
}
