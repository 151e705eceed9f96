/*
 * Exercises ChartSystem: building the chart from a catalogue, letting player and rival releases
 * enter, the weekly update of hype and score, promotions, gig boosts, the key trend bonus and the
 * saved form. Most tests install a ScriptedRandom through ScopedRng so every random value the code
 * asks for comes from a fixed list in order, and r->finished() shows the whole list was used,
 * which pins down how many values each step takes. Hype is rounded to three places and scores to
 * four, so expected numbers are worked out by hand from the script. The last test runs two seeded
 * years to check that the chart's invariants hold over time.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/economy/charts.hpp"
#include "core/economy/harmony.hpp"
#include "core/economy/market.hpp"
#include "core/music/music_catalog.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// A catalogue as a scan writes it: 120 tracks over a few styles and years,
// some without hype, some with broken years, one with a long title.
Json fixture_catalogue() {
    // The sixth style is empty, so every sixth track has no style; with i % 5, i % 11 and i % 13
    // the fixture spreads zero hype, empty artists and unreadable years over the first hundred
    // tracks.
    const char* styles[] = {"Techno", "House", "Deep House", "Drum & Bass", "Minimal Techno", ""};
    Json entries = Json::array();
    for (int i = 0; i < 120; ++i) {
        Json t = Json::object();
        // Track 7 gets a 55-character title to show the cut to 40 characters.
        t["title"] = i == 7 ? std::string(55, 'X') : "Track " + std::to_string(i);
        t["artist"] = i % 11 == 0 ? "" : "Artist " + std::to_string(i % 9);
        t["label"] = "";
        t["year"] = i % 13 == 0 ? "n/a" : std::to_string(2010 + i % 15);
        t["style"] = styles[i % 6];
        t["key"] = i % 4 == 0 ? "Am" : "";
        t["genre"] = "Electronic";
        t["bpm"] = 120.0 + i % 20;
        t["energy"] = 0.7;
        t["hype"] = i % 5 == 0 ? 0.0 : 0.6 + (i % 40) / 100.0;
        t["price"] = 9.99;
        t["id"] = "id" + std::to_string(i);
        entries.push_back(t);
    }
    Json catalog = Json::object();
    catalog["source"] = "local_scan";
    catalog["entries"] = entries;
    return catalog;
}

// A bare entry; owner "human" marks it as the player's, any other owner makes it a catalogue or
// rival entry.
ChartEntry entry(const std::string& title, double score, const std::string& owner = "library",
                 const std::string& key = "") {
    ChartEntry e;
    e.title = title;
    e.artist = "A";
    e.genre = "Techno";
    e.hype = 0.5;
    e.owner = owner;
    e.is_player = owner == "human";
    e.chart_score = score;
    e.camelot_key = key;
    return e;
}

// A track marked released in the given week with the given hype, which is what the chart accepts.
Track released(const std::string& title, double hype, int week = 1) {
    Track t(title, "Techno", 0.7, "Me", week);
    t.released = true;
    t.release_week = week;
    t.hype = hype;
    return t;
}

}  // namespace

// Of 120 catalogue tracks only the first 100 enter; each gets hype from 0.03 to 1, a year after
// 2000 even where the file says "n/a", and a computed key.
TEST(Charts, BuildTakesTheFirstHundredTracksOnce) {
    ChartSystem chart;
    chart.build_from_library(fixture_catalogue(), 2024);
    ASSERT_EQ(chart.entries.size(), 100u);
    EXPECT_TRUE(chart._library_loaded);
    for (const auto& e : chart.entries) {
        EXPECT_EQ(e.owner, "library");
        EXPECT_EQ(e.owner_color, "#888888");
        EXPECT_EQ(e.week_released, 0);
        EXPECT_GE(e.hype, 0.03);
        EXPECT_LE(e.hype, 1.0);
        EXPECT_EQ(round_half_even(e.hype, 3), e.hype);
        EXPECT_EQ(round_half_even(e.chart_score, 4), e.chart_score);
        EXPECT_FALSE(e.camelot_key.empty());
        EXPECT_GT(e.release_year, 2000);
        EXPECT_LE(e.title.size(), 40u);
    }
    EXPECT_EQ(chart.entries[7].title, std::string(40, 'X'));
    // Track 0 has an empty artist, which is shown as Unknown.
    EXPECT_EQ(chart.entries[0].artist, "Unknown");
    EXPECT_EQ(chart.entries[5].genre, "Electronic");  // empty style: the genre
    // The key comes from title and genre, never from the file's tag.
    Json probe = {{"title", "Track 0"}, {"style", "Techno"}, {"id", "Track 0"}};
    EXPECT_EQ(chart.entries[0].camelot_key, get_key_for_track(probe));

    // A second build still leaves 100 entries, so the library is never added twice.
    chart.build_from_library(fixture_catalogue(), 2024);
    EXPECT_EQ(chart.entries.size(), 100u);
}

TEST(Charts, BuildAcceptsEveryCatalogueForm) {
    Json list = fixture_catalogue()["entries"];
    Json under_tracks = Json::object();
    under_tracks["tracks"] = Json::array({list[1], list[2]});
    struct Case {
        Json catalog;
        size_t size;
    };
    // A bare array, an object holding "tracks", then null, text and an empty object; the last
    // three give no entries but still mark the library as loaded.
    const Case cases[] = {{list, 100}, {under_tracks, 2}, {Json(), 0}, {Json("text"), 0},
                          {Json::object(), 0}};
    for (const auto& c : cases) {
        ChartSystem chart;
        chart.build_from_library(c.catalog);
        EXPECT_EQ(chart.entries.size(), c.size);
        EXPECT_TRUE(chart._library_loaded);
    }
}

TEST(Charts, FirstScoreComesFromTheDrawnHypeNotTheStoredOne) {
    Json fresh = {{"title", "Fresh"}, {"year", "2024"}};  // no hype of its own
    Json old = {{"title", "Old"}, {"year", "2001"}, {"hype", 0.0}};
    // Fresh's drawn hype 0.61234 is stored as 0.612, yet its score is 0.61234 × 1.0 = 0.6123;
    // Old's stored 0.0 counts as no hype, so 0.12345 is drawn and scored 0.12345 × 0.9 = 0.111105,
    // rounded to 0.1111.
    auto r = std::make_shared<ScriptedRandom>(Script{
        U(0.61234), U(1.0),          // fresh hype, score
        U(0.12345), R(0.9), U(0.9),  // old hype, no lift, score
    });
    ScopedRng scope(r);
    ChartSystem chart;
    chart.build_from_library(Json::array({fresh, old}), 2024);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(chart.entries.size(), 2u);
    EXPECT_EQ(chart.entries[0].hype, 0.612);
    EXPECT_EQ(chart.entries[0].chart_score, 0.6123);
    EXPECT_EQ(chart.entries[1].hype, 0.123);
    EXPECT_EQ(chart.entries[1].chart_score, 0.1111);
}

TEST(Charts, BuildFromScannedTracks) {
    std::vector<CatalogTrack> tracks(3);
    tracks[0].title = "Scanned";
    tracks[0].year = "2024";
    tracks[0].style = "House";
    tracks[0].hype = 0.8;
    ChartSystem chart;
    chart.build_from_library(tracks, 2024);
    ASSERT_EQ(chart.entries.size(), 3u);
    EXPECT_EQ(chart.entries[0].title, "Scanned");
    EXPECT_EQ(chart.entries[0].genre, "House");
    EXPECT_EQ(chart.entries[0].hype, 0.8);
    // The two default scanned tracks have no title and read as Unknown.
    EXPECT_EQ(chart.entries[1].title, "Unknown");
}

TEST(Charts, BuildDrawsOnlyWhatEachTrackNeeds) {
    Json old_hit = {{"title", "Old"}, {"year", "2010"}, {"hype", 0.8}};
    Json no_year = {{"title", "New"}, {"year", "abcd"}};
    Json fresh = {{"title", "Fresh"}, {"year", " 2023 "}, {"hype", 0.9}};
    Json mid = {{"title", "Mid"}, {"year", "2019-05"}, {"hype", 0.5}};
    // Old hit: 0.8 × 0.2 = 0.16, lifted 2.5 times to 0.4, score 0.4 × 1.0. "abcd" takes a drawn
    // year 2023, hype 0.6, score 0.6 × 0.9 = 0.54. " 2023 " is trimmed and keeps its 0.9 with one
    // value used. "2019-05" reads as 2019, 0.5 × 0.5 = 0.25, with no lift roll at age 5.
    auto r = std::make_shared<ScriptedRandom>(Script{
        U(0.2), R(0.1), U(1.0),   // age 14: damped, then lifted 2.5x; score
        I(1), U(0.6), U(0.9),     // no year: 2023, age 1: fresh hype; score
        U(1.0),                   // age 1 with hype: unchanged; score only
        U(0.5), U(0.85),          // age 5: damped; score
    });
    ScopedRng scope(r);
    ChartSystem chart;
    chart.build_from_library(Json::array({old_hit, no_year, fresh, mid}), 2024);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(chart.entries.size(), 4u);
    EXPECT_EQ(chart.entries[0].hype, 0.4);
    EXPECT_EQ(chart.entries[0].chart_score, 0.4);
    EXPECT_EQ(chart.entries[0].release_year, 2010);
    EXPECT_EQ(chart.entries[1].release_year, 2023);
    EXPECT_EQ(chart.entries[1].hype, 0.6);
    EXPECT_EQ(chart.entries[1].chart_score, 0.54);
    EXPECT_EQ(chart.entries[1].genre, "Techno");
    EXPECT_EQ(chart.entries[2].hype, 0.9);
    EXPECT_EQ(chart.entries[3].release_year, 2019);
    EXPECT_EQ(chart.entries[3].hype, 0.25);
}

TEST(Charts, EntryThresholdWithoutAndWithAFullLibrary) {
    ChartSystem chart;
    EXPECT_EQ(chart.entry_threshold(), 0.03);
    Player me("Me", "#FA4C29");
    {
        auto r = std::make_shared<ScriptedRandom>(Script{U(1.0)});
        ScopedRng scope(r);
        EXPECT_EQ(chart.add_player_track(released("Exact", 0.03), me, 5), (std::pair{true, false}));
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{U(0.85)});
        ScopedRng scope(r);
        EXPECT_EQ(chart.add_player_track(released("Low", 0.03), me, 5), (std::pair{false, false}));
        EXPECT_TRUE(r->finished());  // nothing drawn past the refusal
    }
    ChartSystem full;
    // Scores run 1.0, 0.995, 0.990 and on down to 0.405 for the 120th entry.
    for (int i = 0; i < 120; ++i) full.entries.push_back(entry("L" + std::to_string(i), 1.0 - i * 0.005));
    // The 100th score is 0.505; a release needs 95 % of it.
    EXPECT_NEAR(full.entry_threshold(), 0.95 * 0.505, 1e-12);
}

// The entry takes the player's name and colour and the week passed in, 4, not the track's own
// release week 3; the key is built from the full 45-character title.
TEST(Charts, PlayerTrackEntersOnceWithAStableKey) {
    ChartSystem chart;
    Player me("Me", "#FA4C29");
    const std::string long_title(45, 'Z');
    Track t = released(long_title, 0.5, 3);
    auto first = chart.add_player_track(t, me, 4);
    EXPECT_TRUE(first.first);
    ASSERT_EQ(chart.entries.size(), 1u);
    const ChartEntry& e = chart.entries[0];
    EXPECT_EQ(e.title, std::string(40, 'Z'));
    EXPECT_EQ(e.artist, "Me");
    EXPECT_EQ(e.owner, "human");
    EXPECT_EQ(e.owner_color, "#FA4C29");
    EXPECT_TRUE(e.is_player);
    EXPECT_EQ(e.week_released, 4);
    EXPECT_EQ(e.hype, 0.5);
    // Same track, same key, in this run and the next.
    Json probe = {{"title", long_title}, {"style", "Techno"}, {"id", chart_track_id(t)}};
    EXPECT_EQ(e.camelot_key, get_key_for_track(probe));
    Track copy = t;
    EXPECT_EQ(chart_track_id(copy), chart_track_id(t));

    // A track already on the chart is accepted at once, with no value used and no second entry.
    auto r = std::make_shared<ScriptedRandom>(Script{});
    ScopedRng scope(r);
    EXPECT_EQ(chart.add_player_track(t, me, 9), (std::pair{true, false}));  // no draw at all
    EXPECT_EQ(chart.entries.size(), 1u);
}

// Only the ten highest scores count: 9A in the top ten gives 0.04 for 8A, adding an 8A gives 0.08,
// while an 8B alone or an empty key gives nothing.
TEST(Charts, KeyTrendBonusAgainstTheTopTen) {
    ChartSystem chart;
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.0);
    for (int i = 0; i < 10; ++i) chart.entries.push_back(entry("T" + std::to_string(i), 0.9, "library", "3A"));
    chart.entries.push_back(entry("Below", 0.1, "library", "8A"));  // not in the top ten
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.0);
    chart.entries[4].camelot_key = "9A";
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.04);
    chart.entries[5].camelot_key = "8A";
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.08);
    chart.entries[4].camelot_key = "";
    chart.entries[5].camelot_key = "8B";
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.0);  // relative key: 0.8 is not enough
    EXPECT_EQ(chart.key_trend_bonus(""), 0.0);
    // A tie at the tenth place keeps the earlier entry.
    chart.entries.push_back(entry("Late", 0.9, "library", "8A"));
    EXPECT_EQ(chart.key_trend_bonus("8A"), 0.0);
}

// The top entry has the release's own key, so the score is 0.5 × 1.0 × 1.08 = 0.54 and the second
// flag reports the bonus.
TEST(Charts, ReleaseWithAFittingKeyGetsTheBonus) {
    ChartSystem chart;
    Player me("Me", "#FA4C29");
    Track t = released("Bonus", 0.5);
    Json probe = {{"title", "Bonus"}, {"style", "Techno"}, {"id", chart_track_id(t)}};
    chart.entries.push_back(entry("Top", 0.9, "library", get_key_for_track(probe)));
    auto r = std::make_shared<ScriptedRandom>(Script{U(1.0)});
    ScopedRng scope(r);
    EXPECT_EQ(chart.add_player_track(t, me, 2), (std::pair{true, true}));
    EXPECT_EQ(chart.entries.back().chart_score, 0.54);
}

// A second add of the same title by the same rival is ignored, keeping hype at 0.45678 rounded to
// 0.457; another rival with that title gets its own entry, unscored and without key.
TEST(Charts, RivalTrackEntersOncePerTitleAndRival) {
    ChartSystem chart;
    chart.add_ai_track("Nachtschicht", "BASSGEIST", "#00DCC8", "Techno", 0.45678, 12);
    chart.add_ai_track("Nachtschicht", "BASSGEIST", "#00DCC8", "Techno", 0.9, 13);
    chart.add_ai_track("Nachtschicht", "KLANGKIND", "#3CDC64", "House", 0.5, 13);
    ASSERT_EQ(chart.entries.size(), 2u);
    const ChartEntry& e = chart.entries[0];
    EXPECT_EQ(e.hype, 0.457);
    EXPECT_EQ(e.artist, "BASSGEIST");
    EXPECT_EQ(e.owner, "BASSGEIST");
    EXPECT_EQ(e.week_released, 12);
    EXPECT_EQ(e.chart_score, 0.0);
    EXPECT_TRUE(e.camelot_key.empty());
    EXPECT_FALSE(e.is_player);
}

TEST(Charts, WeeklyUpdateDecaysScoresAndPrunes) {
    ChartSystem chart;
    ChartEntry lib = entry("Lib", 0.3);
    lib.release_year = 2001;
    lib.hype = 0.021;
    ChartEntry rival = entry("Rival", 0.2, "BASSGEIST");
    rival.hype = 0.03;
    rival.week_released = 3;
    ChartEntry first = entry("First", 0.1);
    first.hype = 0.5;
    first.camelot_key = "8A";
    chart.entries = {lib, rival, first};

    MarketSystem market(std::vector<std::string>{"Techno"});
    market.genre_popularity = {{"Techno", 0.8}};
    // Ranks before the update go by score: Lib 1, Rival 2, First 3. Lib falls from 0.021 to the
    // 0.02 floor, a delta of -0.001; Rival also reaches 0.02 but only catalogue entries with a
    // year stay at the floor. First loses 0.03 and spikes by 0.1 to 0.57.
    auto r = std::make_shared<ScriptedRandom>(Script{
        U(1.0), R(0.5), R(0.5), U(1.0),   // Lib: to the floor, no spike, no catalogue lift, score
        U(1.0), R(0.5), U(1.0),           // Rival: to the floor, no spike, score
        U(1.0), R(0.05), U(0.1), R(0.9), U(1.0),  // First: spike, not scaled (week 0), score
    });
    ScopedRng scope(r);
    chart.tick_week(std::vector<const Player*>{}, &market, 1.0);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(chart.entries.size(), 2u);  // the rival sank to 0.02 and left
    EXPECT_EQ(chart.entries[0].title, "Lib");
    EXPECT_EQ(chart.entries[0].prev_rank, 1);
    EXPECT_EQ(chart.entries[0].hype, 0.02);
    EXPECT_EQ(chart.entries[0].hype_delta, -0.001);
    // Techno at popularity 0.8 scales the score by 0.94; the next test shows 0.85 for the 0.5 used
    // without a market.
    EXPECT_EQ(chart.entries[0].chart_score, round_half_even(0.02 * 0.94, 4));
    EXPECT_EQ(chart.entries[1].prev_rank, 3);
    EXPECT_DOUBLE_EQ(chart.entries[1].hype, 0.5 - 0.03 + 0.1);
    EXPECT_EQ(chart.entries[1].hype_delta, 0.07);
    // Its own key is in the top ten by now: +8 %.
    EXPECT_EQ(chart.entries[1].chart_score, round_half_even(0.57 * 0.94 * 1.08, 4));
}

TEST(Charts, SpikeOfAReleasedEntryIsScaled) {
    ChartSystem chart;
    ChartEntry e = entry("New", 0.1, "BASSGEIST");
    e.hype = 0.5;
    e.week_released = 8;
    chart.entries = {e};
    // The last argument 2.0 doubles the drop from 0.03 to 0.06, and the 0.1 spike is scaled by 1.5
    // because the entry has a release week.
    auto r = std::make_shared<ScriptedRandom>(Script{U(1.0), R(0.0), U(0.1), U(1.5), U(1.0)});
    ScopedRng scope(r);
    chart.tick_week(std::vector<const Player*>{}, nullptr, 2.0);
    EXPECT_TRUE(r->finished());
    EXPECT_DOUBLE_EQ(chart.entries[0].hype, 0.5 - 0.06 + 0.15);
    EXPECT_EQ(chart.entries[0].chart_score, round_half_even(chart.entries[0].hype * 0.85, 4));  // genre 0.5
}

TEST(Charts, PromotionRisesForWeeksMinusOneUpdates) {
    ChartSystem chart;
    ChartEntry mine = entry("Mine", 0.5, "human");
    mine.hype = 0.5;
    chart.entries = {mine};
    // An unknown title changes nothing; a known one gains 0.1 hype and three promotion weeks.
    chart.apply_promo("Nope");
    EXPECT_EQ(chart.entries[0].hype, 0.5);
    chart.apply_promo("Mine");
    EXPECT_DOUBLE_EQ(chart.entries[0].hype, 0.6);
    EXPECT_EQ(chart.entries[0]._promo_weeks, 3);
    // Two rising weeks, then decay.
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.04), U(1.0), U(0.04), U(1.0),
                                                     U(1.0), R(0.9), U(1.0)});
    ScopedRng scope(r);
    chart.tick_week(std::vector<const Player*>{});
    chart.tick_week(std::vector<const Player*>{});
    // 0.6 + 0.04 + 0.04 = 0.68 after the two rising updates; the third update drops 0.03 to 0.65.
    EXPECT_DOUBLE_EQ(chart.entries[0].hype, 0.68);
    chart.tick_week(std::vector<const Player*>{});
    EXPECT_DOUBLE_EQ(chart.entries[0].hype, 0.65);
    EXPECT_TRUE(r->finished());

    ChartSystem one;
    one.entries = {mine};
    // With one promotion week there is no rising update at all; hype starts at 1.0 here.
    one.apply_promo("Mine", 2.0, 1);
    EXPECT_EQ(one.entries[0].hype, 1.0);
    auto r2 = std::make_shared<ScriptedRandom>(Script{U(1.0), R(0.9), U(1.0)});
    ScopedRng scope2(r2);
    one.tick_week(std::vector<const Player*>{});
    EXPECT_DOUBLE_EQ(one.entries[0].hype, 0.97);  // decay at once
}

TEST(Charts, SynchronisationRaisesHypeOrReentersFallenTracks) {
    ChartSystem chart;
    Player me("Me", "#FA4C29");
    me.tracks.push_back(released("Charted", 0.9));
    me.tracks.push_back(released("Fallen", 0.5));
    Track unreleased("Draft", "Techno", 0.5, "Me", 1);
    me.tracks.push_back(unreleased);
    ChartEntry charted = entry("Charted", 0.3, "human");
    charted.hype = 0.4;
    chart.entries = {charted};
    Player rival("R", "#00DCC8", false);
    rival.tracks.push_back(released("Rival song", 0.9));

    // Fallen is released but off the chart, so it re-enters first with score 0.5 × 1.0, above
    // 0.03; then both entries update in order. Charted is raised to the track's 0.9 and decays to
    // 0.87. The draft is unreleased, and the rival's track uses no value and adds no entry.
    auto r = std::make_shared<ScriptedRandom>(Script{
        U(1.0),                     // Fallen: entry score, passes 0.03
        U(1.0), R(0.9), U(1.0),     // Charted
        U(1.0), R(0.9), U(1.0),     // Fallen
    });
    ScopedRng scope(r);
    chart.tick_week(std::vector<const Player*>{&me, &rival});
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(chart.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(chart.entries[0].hype, 0.87);
    EXPECT_EQ(chart.entries[1].title, "Fallen");
    EXPECT_EQ(chart.entries[1].week_released, 0);
    // Positions count from 1, and Charted leads with the higher score.
    EXPECT_EQ(chart.get_player_position(), 1);
}

TEST(Charts, TopPositionBoostAndSavedForm) {
    ChartSystem chart;
    EXPECT_EQ(chart.get_player_position(), std::nullopt);
    // Ties keep their order: B before D at 0.7, A before C at 0.5, so the player's C is fourth.
    chart.entries = {entry("A", 0.5), entry("B", 0.7), entry("C", 0.5, "human"), entry("D", 0.7)};
    auto top = chart.get_top(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].title, "B");
    EXPECT_EQ(top[1].title, "D");
    EXPECT_EQ(top[2].title, "A");
    EXPECT_EQ(chart.get_player_position(), 4);

    chart.entries[2].genre = "Drum & Bass";
    chart.entries[2].hype = 0.99;
    // The genre must match exactly, capitals included; the matching boost lifts the player's 0.99
    // and caps it at 1.0, while catalogue entries are untouched.
    chart.apply_gig_boost("Drum & bass");
    EXPECT_EQ(chart.entries[2].hype, 0.99);
    chart.apply_gig_boost("Drum & Bass");
    EXPECT_EQ(chart.entries[2].hype, 1.0);
    chart.apply_gig_boost("Techno");
    EXPECT_EQ(chart.entries[0].hype, 0.5);  // not the player's

    ChartEntry saved = chart.entries[2];
    saved.camelot_key = "8A";
    saved.prev_rank = 3;
    Json d = saved.to_dict();
    // Ten kept keys; the runtime camelot_key and prev_rank are not among them.
    EXPECT_EQ(d.size(), 10u);
    EXPECT_FALSE(d.contains("camelot_key"));
    ChartEntry back = ChartEntry::from_dict(d);
    EXPECT_EQ(back.title, "C");
    EXPECT_TRUE(back.is_player);
    EXPECT_EQ(back.camelot_key, "");
    ChartEntry empty = ChartEntry::from_dict(Json::object());
    EXPECT_EQ(empty.genre, "Techno");
    EXPECT_EQ(empty.hype, 0.1);
    EXPECT_EQ(empty.owner, "library");
    EXPECT_EQ(empty.owner_color, "#888888");
}

// Seeded with 2024 instead of a script, it runs 104 weeks with a rival release every third week
// and a player release every tenth, checking size, hype range, rounding and that only catalogue
// entries with a year may sit at the 0.02 floor.
TEST(Charts, AYearOfWeeksKeepsTheChartInShape) {
    tv::set_rng(std::make_shared<SystemRandom>(2024));
    ChartSystem chart;
    chart.build_from_library(fixture_catalogue(), 2024);
    MarketSystem market(std::vector<std::string>{"Deep House", "Drum & Bass", "House", "Techno"});
    std::vector<Player> players{Player("Me", "#FA4C29"), Player("R", "#00DCC8", false)};
    for (int week = 1; week <= 104; ++week) {
        if (week % 3 == 0) chart.add_ai_track("Rival " + std::to_string(week), "R", "#00DCC8", "Techno", 0.6, week);
        if (week % 10 == 0) {
            players[0].tracks.push_back(released("Mine " + std::to_string(week), 0.8, week));
            chart.add_player_track(players[0].tracks.back(), players[0], week);
        }
        market.tick_week(players, {"Deep House", "Drum & Bass", "House", "Techno"});
        chart.tick_week(players, &market, 1.5);
        ASSERT_LE(chart.entries.size(), CHART_MAX_ENTRIES);
        for (const auto& e : chart.entries) {
            ASSERT_GE(e.hype, 0.02);
            ASSERT_LE(e.hype, 1.0);
            ASSERT_EQ(round_half_even(e.chart_score, 4), e.chart_score);
            ASSERT_TRUE(e.hype > 0.02 || (e.owner == "library" && e.release_year > 0)) << e.title;
        }
    }
    // Catalogue tracks with a year never fall out through low hype.
    size_t library = 0;
    for (const auto& e : chart.entries) library += e.owner == "library";
    EXPECT_EQ(library, 100u);
    std::set<std::string> human_titles;
    for (const auto& e : chart.entries)
        if (e.owner == "human") {
            EXPECT_TRUE(human_titles.insert(e.title).second) << "charted twice: " << e.title;
        }
}
