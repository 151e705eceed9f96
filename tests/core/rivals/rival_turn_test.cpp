// A rival's week, step by step, against scripted draws: each step draws
// exactly where and when its rule says, and changes what it should.

#include "core/rivals/rival_turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/content/catalogs.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"
#include "core/music/music_catalog.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// A game of the human and one rival, Rex, in week 5; no market, so genre
// draws give the profile's own seven genres without drawing.
struct RivalGame {
    GameState gs;
    WeekResult res;

    // Anna is players[0] and Rex is players[1], which is what rex() relies on.
    explicit RivalGame(const std::string& profile = "producer") {
        gs.players.emplace_back("Anna", "#FA4C29", true);
        gs.players.emplace_back("Rex", "#3CC8FF", false, profile);
        gs.ai_controllers.emplace("Rex", AIPlayer(1, profile));
        gs.current_week = 5;
    }
    Player& rex() { return gs.players[1]; }
    AIPlayer& ai() { return gs.ai_controllers.at("Rex"); }

    // Runs one step with the scripted draws; every draw must be used.
    template <class Step>
    void run(Step step, Script script) {
        auto r = std::make_shared<ScriptedRandom>(std::move(script));
        ScopedRng scope(r);
        RivalTurn turn(gs, "Rex", &res);
        step(turn);
        EXPECT_TRUE(r->finished()) << "draws used: " << r->used();
    }

    std::vector<std::string> news_texts() const {
        std::vector<std::string> out;
        for (const NewsEntry& e : gs.news_feed) out.push_back(e.text);
        return out;
    }
};

// Builds the expected text of a rival news entry: "[W<week>] Rex " followed by the translated key.
std::string rival_news(int week, const std::string& key, const TParams& params) {
    return "[W" + std::to_string(week) + "] Rex " + t(key, params);
}

// Catalogue entries fix bpm at 130, energy at 0.8 and genre at "Electronic". Only id, style, price
// and hype vary.
Json catalogue_track(const std::string& id, const std::string& style, double price, double hype = 0.7) {
    return Json{{"title", "Title " + id}, {"artist", "Artist " + id}, {"style", style}, {"genre", "Electronic"},
                {"bpm", 130.0}, {"energy", 0.8}, {"hype", hype}, {"price", price}, {"id", id}};
}

void write_catalogue(const Json& entries) {
    Json doc = Json::object();
    doc["source"] = "local_scan";
    doc["entries"] = entries;
    write_json_file(catalog_path(), doc);
}

}  // namespace

// Recovery is the whole part of 1.5 times the rest hours. Rest 8 recovers 12 and rest 10 recovers
// 15. Rest 5 recovers 7 (7.5) and rest 13 recovers 19 (19.5).
TEST(RivalPlan, WeekPlanAndRestRecoverFromTheProfile) {
    struct Case {
        const char* profile;
        long long rest_draw;
        std::vector<long long> plan;  // djing, production, networking, social, business, rest
        double burnout_after;         // from 50
    };
    const Case cases[] = {
        // The producer's rest draw +3: rest 8 recovers 12.
        {"producer", 3, {10, 23, 5, 7, 7, 8}, 38},
        {"grinder", 0, {28, 5, 5, 5, 7, 10}, 35},
        {"networker", 0, {16, 2, 19, 13, 5, 5}, 43},
        // Rest 7 recovers the whole part of 10.5.
        {"producer", 2, {11, 23, 5, 7, 7, 7}, 40},
        // Rest is at least 5.
        {"producer", -2, {10, 24, 5, 8, 8, 5}, 43},
        // An unknown profile plays as a grinder.
        {"allrounder", 3, {28, 4, 4, 4, 7, 13}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(c.rest_draw));
        RivalGame g(c.profile);
        g.rex().burnout_risk = 50;
        g.run(
            [](RivalTurn& t) {
                _plan_week(t);
                _handle_burnout_recovery(t);
            },
            {I(c.rest_draw)});
        const Json& plan = g.rex().week_plan;
        std::vector<std::string> keys;
        std::vector<long long> hours;
        long long sum = 0;
        // Checks the plan keys in insertion order, and the hours must always total 60.
        for (auto it = plan.begin(); it != plan.end(); ++it) {
            keys.push_back(it.key());
            hours.push_back(it.value().get<long long>());
            sum += hours.back();
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"djing", "production", "networking", "social", "business", "rest"}));
        EXPECT_EQ(hours, c.plan);
        EXPECT_EQ(sum, 60);
        EXPECT_EQ(g.rex().burnout_risk, c.burnout_after);
    }
    // An unknown profile is replaced by "grinder" when the controller is built.
    EXPECT_EQ(AIPlayer(0, "allrounder").profile, "grinder");
}

TEST(RivalTurnOrder, ADeeplyIndebtedRivalWithNothingToDoDrawsOnlyWhereItMust) {
    RivalGame g("producer");
    Player& p = g.rex();
    p.money = -50;
    // In week 1 no gig is considered, and with money below zero nothing is bought. Only the four
    // listed draws happen.
    g.gs.current_week = 1;
    g.run([](RivalTurn& t) { execute_turn(t.gs, "Rex", t.week_res); },
          {I(60),      // money floor: -50 becomes 10
           I(0),       // rest 5
           R(0.9),     // no residency
           R(0.9)});   // no social post (above 0.4)
    // -50 plus the floor draw of 60 leaves 10.
    EXPECT_EQ(p.money, 10);
    EXPECT_TRUE(p.music_library.empty());
    EXPECT_TRUE(p.tracks.empty());
    EXPECT_TRUE(g.res.ai_actions.empty());
    EXPECT_TRUE(g.gs.news_feed.empty());
}

TEST(RivalGear, TheWorkedPurchaseAndRollsOnlyWhereAffordable) {
    {
        // 520 euros on the cheap controller: the mid controller at 0.1, then
        // the interface at 0.14, exactly two draws, 50 euros left.
        RivalGame g;
        // 520 minus the 400 controller leaves 120. The 70 interface then leaves 50.
        g.rex().money = 520;
        g.run(_buy_equipment, {R(0.1), R(0.14)});
        EXPECT_EQ(g.rex().dj_equipment, "ctrl_mid");
        EXPECT_EQ(g.rex().prod_equipment, std::vector<std::string>{"interface"});
        EXPECT_DOUBLE_EQ(g.rex().money, 50);
        EXPECT_EQ(g.news_texts(), std::vector<std::string>{rival_news(5, "news_ai_buys_equip",
                                                                      {{"name", "PRO-CONTROLLER 400"}})});
    }
    {
        // Failed rolls: the next controller is out of reach, and of the
        // studio items only the interface is affordable 1.2 times over.
        RivalGame g;
        // The controller roll fails at 0.2 and the interface roll at 0.15. The interface qualifies
        // because 120 covers 1.2 times its price of 70, which is 84.
        g.rex().money = 520;
        g.run(_buy_equipment, {R(0.2), R(0.15)});
        EXPECT_EQ(g.rex().dj_equipment, "ctrl_cheap");
        EXPECT_TRUE(g.rex().prod_equipment.empty());
        EXPECT_EQ(g.rex().money, 520);
    }
    {
        RivalGame g;
        // At 399.99 the 400 controller is out of reach, so no roll is drawn.
        g.rex().money = 399.99;
        g.run(_buy_equipment, {});
        EXPECT_EQ(g.rex().money, 399.99);
    }
}

TEST(RivalSoftware, TakesTheFirstAffordableEntryAndSkipsWhatCostsNothing) {
    // A user entry with a price of the wrong kind counts 0 and is skipped; one
    // without a one-time price costs its price.
    write_json_file(userdata_path("custom_software.json"),
                    Json::array({Json{{"id", "odd_daw"}, {"name", "ODD"}, {"onetime", "12"}, {"prod_quality", 0.9}},
                                 Json{{"id", "cheap_fx"}, {"name", "FX"}, {"price", 50}, {"prod_quality", 0.1}}}));
    {
        // The rival already owns both built-in entries, so the first affordable purchase is the
        // user's cheap_fx at 50.
        RivalGame g;
        g.rex().money = 200;
        g.rex().software = {"pirated_daw", "ableton_intro"};
        g.run(_buy_software, {R(0.09)});
        EXPECT_EQ(g.rex().software, (std::vector<std::string>{"pirated_daw", "ableton_intro", "cheap_fx"}));
        EXPECT_EQ(g.rex().money, 150);
    }
    {
        // A DAW succeeds at 0.4.
        RivalGame g;
        // With nothing owned, the first affordable entry costs 99, leaving 51.
        g.rex().money = 150;
        g.run(_buy_software, {R(0.39)});
        EXPECT_EQ(g.rex().software, (std::vector<std::string>{"pirated_daw", "ableton_intro"}));
        EXPECT_EQ(g.rex().money, 51);
    }
    {
        RivalGame g;
        // At 149 nothing is drawn at all, while 150 still takes a roll.
        g.rex().money = 149;
        g.run(_buy_software, {});
    }
    std::filesystem::remove(userdata_path("custom_software.json"));
}

TEST(RivalMarketGenres, WeightedDrawsAndThePreferredListWithoutAMarket) {
    RivalGame g("grinder");
    EXPECT_EQ(_get_market_genres(g.gs, "grinder"), ai_profile_row("grinder").genres);  // no draw

    // With a market, each genre is weighted by its popularity.
    g.gs.market = std::make_shared<MarketSystem>(std::vector<std::string>{});
    g.gs.market->genre_popularity = {{"House", 0.5}, {"Techno", 0.02}, {"Trance", 0.3}};
    // Weights 0.5, 3 x 0.05 (a grinder genre, at least 0.05), 0.3: total 0.95.
    auto r = std::make_shared<ScriptedRandom>(
        Script{R(0.0), R(0.5), R(0.53), R(0.99), R(0.6842), R(0.6843), R(0.1), R(0.999999)});
    // Each draw is scaled by the total 0.95 and compared with the cumulative bounds 0.5, 0.65 and
    // 0.95. So 0.6842 lands at 0.64999, still Techno, and 0.6843 at 0.65008, Trance.
    ScopedRng scope(r);
    EXPECT_EQ(_get_market_genres(g.gs, "grinder"),
              (std::vector<std::string>{"House", "House", "Techno", "Trance", "Techno", "Trance", "House", "Trance"}));
    EXPECT_TRUE(r->finished());

    // An empty popularity table falls back to the profile's own list with no draw.
    g.gs.market->genre_popularity.clear();
    EXPECT_EQ(_get_market_genres(g.gs, "networker"), ai_profile_row("networker").genres);
}

TEST(RivalRecords, NoCatalogueMakesGeneratedRecordsInDrawOrder) {
    RivalGame g("grinder");
    Player& p = g.rex();
    // Per record the draws are price, title number, two picks, hype, bpm, energy and id.
    p.money = 450;  // a quarter of the budget 50: 12
    g.run(_spend_on_music,
          {R(0.9),                 // at most the purchase probability: buys
           B(1),                   // preferred style: the second draw
           U(9.999), I(123), B(2), B(4), U(0.555), U(140.04), U(0.7249), I(12345),
           U(9.0), I(999), B(11), B(0), U(0.35), U(150.0), U(1.0), I(99999)});
    ASSERT_EQ(p.music_library.size(), 2u);
    const Json& first = p.music_library[0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "artist", "genre", "style", "hype", "price", "bpm", "energy",
                                              "week_bought", "cover_b64", "id"}));
    EXPECT_EQ(first["title"], "TRACK #123");
    EXPECT_EQ(first["genre"], "Industrial Techno");
    EXPECT_EQ(first["style"], "Industrial Techno");
    // Price, hype and energy are rounded to two decimals: 9.999 becomes 10.0, 0.555 becomes 0.56
    // and 0.7249 becomes 0.72. The bpm draw 140.04 comes out as 140.0.
    EXPECT_EQ(first["hype"].get<double>(), 0.56);
    EXPECT_EQ(first["price"].get<double>(), 10.0);
    EXPECT_EQ(first["bpm"].get<double>(), 140.0);
    EXPECT_EQ(first["energy"].get<double>(), 0.72);
    EXPECT_EQ(first["week_bought"], 5);
    EXPECT_EQ(first["cover_b64"], "");
    EXPECT_EQ(first["id"], "ai_12345");
    EXPECT_EQ(p.music_library[1]["genre"], "Techno");
    EXPECT_EQ(p.music_library[1]["id"], "ai_99999");
    // 450 minus the prices 10 and 9 leaves 431.
    EXPECT_DOUBLE_EQ(p.money, 431);
    EXPECT_EQ(g.res.ai_actions.count("tracks_bought"), 2);
}

TEST(RivalRecords, BelowTheThresholdsNothingIsDrawn) {
    // Below 200 no record purchase is even rolled.
    for (double money : {199.99, 150.0}) {
        RivalGame g;
        g.rex().money = money;
        g.run(_spend_on_music, {});
        EXPECT_TRUE(g.rex().music_library.empty());
    }
    // The producer only buys on a roll of 0.3 or less, so 0.31 buys nothing.
    RivalGame g("producer");  // buys at 0.3 only
    g.rex().money = 1000;
    g.run(_spend_on_music, {R(0.31)});
    EXPECT_TRUE(g.rex().music_library.empty());
}

TEST(RivalRecords, CatalogueBuysSkipOwnedIdsAndDrawAMissingPrice) {
    Json entries = Json::array();
    const double prices[] = {12.5, 0, 30, 9.99, 11, 8};
    for (int i = 0; i < 6; ++i) entries.push_back(catalogue_track("c" + std::to_string(i + 1), "Techno", prices[i]));
    entries.push_back(catalogue_track("h1", "Deep House", 5));
    write_catalogue(entries);

    RivalGame g("grinder");
    Player& p = g.rex();
    p.money = 1000;  // budget 50
    // An id already in the library is dropped from the candidates.
    p.music_library.push_back(Json{{"id", "c6"}, {"title", "Owned"}});
    // Each purchase removes its entry from the candidates, so the index picks shift. After c2 the
    // list is c1, c3, c4, c5, then c3, c4, c5, then c3, c4. A price of 0 counts as missing and is
    // drawn instead.
    g.run(_spend_on_music, {R(0.5), B(0),           // preferred "Techno": 6 entries, c6 owned
                            B(1), U(14.2),          // c2 without a price: 14.20
                            B(0),                   // c1 12.50
                            B(2),                   // c5 11
                            B(0)});                 // c3 30: 67.70 spent, past the budget
    std::vector<std::string> ids;
    for (const Json& e : p.music_library) ids.push_back(e["id"].get<std::string>());
    EXPECT_EQ(ids, (std::vector<std::string>{"c6", "c2", "c1", "c5", "c3"}));
    EXPECT_EQ(p.music_library[1]["price"].get<double>(), 14.2);
    EXPECT_EQ(p.music_library[1]["week_bought"], 5);
    EXPECT_EQ(p.music_library[1]["style"], "Techno");
    EXPECT_EQ(p.music_library[2]["price"].get<double>(), 12.5);
    // Buying continues while spending is below 50. It reaches 37.70 before c3, and 67.70 after it,
    // so c3 is the last purchase.
    EXPECT_NEAR(p.money, 1000 - 67.7, 1e-9);
    EXPECT_EQ(g.res.ai_actions.count("tracks_bought"), 4);
    std::filesystem::remove(catalog_path());
}

TEST(RivalRecords, FewerThanFiveOfTheStyleTakesAnyStyle) {
    write_catalogue(Json::array({catalogue_track("h1", "Deep House", 20), catalogue_track("h2", "Deep House", 20),
                                 catalogue_track("t1", "Techno", 20)}));
    RivalGame g("grinder");
    g.rex().money = 210;  // budget 12: one record
    // Only one Techno entry exists, so the second pick is made across all styles. The 20 record
    // already exceeds the budget of 12, so it is the only buy.
    g.run(_spend_on_music, {R(0.5), B(0), B(1)});
    ASSERT_EQ(g.rex().music_library.size(), 1u);
    EXPECT_EQ(g.rex().music_library[0]["id"], "h2");
    std::filesystem::remove(catalog_path());
}

TEST(RivalRecords, AFullCollectionLosesItsTenLowestHypeRecordsFirst) {
    RivalGame g("grinder");
    Player& p = g.rex();
    p.money = 210;
    for (int i = 0; i < 300; ++i) {
        // 37 and 300 share no factor, so each hype from 0 to 299 / 300 occurs exactly once.
        Json e{{"id", "r" + std::to_string(i)}, {"hype", ((i * 37) % 300) / 300.0}};
        if (i == 7) e.erase("hype");  // counts as 0
        p.music_library.push_back(e);
    }
    g.run(_spend_on_music,
          {R(0.5), B(0), U(12.5), I(100), B(0), B(0), U(0.5), U(130.0), U(0.5), I(10000)});
    // Adding to a full collection removes ten records and then adds one: 300 - 10 + 1 = 291.
    ASSERT_EQ(p.music_library.size(), 291u);
    // The survivors stay in ascending hype order. The new record is appended last and sits outside
    // this check.
    for (size_t i = 0; i + 2 < p.music_library.size(); ++i)
        ASSERT_LE(p.music_library[i]["hype"].get<double>(), p.music_library[i + 1]["hype"].get<double>());
    // Gone: the two at 0 (one without hype) and 1..8 / 300.
    EXPECT_EQ(p.music_library.front()["hype"].get<double>(), 9 / 300.0);
    EXPECT_EQ(p.music_library.back()["id"], "ai_10000");
}

TEST(RivalProduction, AProducedTrackInDrawOrder) {
    RivalGame g("producer");
    Player& p = g.rex();
    p.software = {"pirated_daw", "ableton_intro"};
    p.prod_equipment = {"interface"};
    p.skill_tree_unlocked = {"daw_basics", "sound_design"};
    p.week_plan["production"] = 23;
    g.run(_produce_track, {R(0.7),      // at most the producer's 0.7
                           U(0.05),     // quality
                           B(3), I(7),  // "Neural Grid 7"
                           B(1),        // genre of the seven (no market)
                           U(131.04), U(0.777), I(2)});
    ASSERT_EQ(p.tracks.size(), 1u);
    const Track& track = p.tracks[0];
    EXPECT_EQ(track.title, "Neural Grid 7");
    EXPECT_EQ(track.genre, "Melodic Techno");
    // 0.35 + 0.5 x (0.4 - 0.3) + 0.04 + 0.05 + 0.1 + 0.05
    EXPECT_NEAR(track.quality, 0.64, 1e-12);
    EXPECT_EQ(track.owner, "Rex");
    EXPECT_EQ(track.week_created, 5);
    // The bpm draw 131.04 becomes 131.0 and the energy draw 0.777 becomes 0.78.
    EXPECT_EQ(track.bpm, 131.0);
    EXPECT_EQ(track.energy, 0.78);
    EXPECT_FALSE(track.released);
    EXPECT_EQ(p._prod_done_week, 5);
    EXPECT_EQ(g.ai()._prod_cooldown, 2);
    EXPECT_EQ(g.res.ai_actions.count("tracks_produced"), 1);
    EXPECT_EQ(g.news_texts(), std::vector<std::string>{rival_news(5, "news_ai_produced", {{"title", "Neural Grid 7"}})});

    // Cooling down: counted down, nothing drawn.
    g.run(_produce_track, {});
    EXPECT_EQ(g.ai()._prod_cooldown, 1);
}

TEST(RivalProduction, NoDawNoHoursOrAFailedRollProduceNothing) {
    struct Case {
        const char* profile;
        std::vector<std::string> software;
        long long production_hours;
        Script script;
    };
    // The first, second and fourth cases end before any draw: no DAW, or too few production hours.
    const Case cases[] = {
        {"producer", {"pirated_daw"}, 23, {}},                    // no DAW
        {"networker", {"ableton_suite"}, 2, {}},                  // a networker's 2 hours
        {"producer", {"ableton_suite"}, 23, {R(0.71)}},           // above 0.7
        {"grinder", {"ableton_suite"}, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        RivalGame g(c.profile);
        g.rex().software = c.software;
        g.rex().week_plan["production"] = c.production_hours;
        g.run(_produce_track, c.script);
        EXPECT_TRUE(g.rex().tracks.empty());
    }
    // The quality stops at 0.95.
    RivalGame g;
    g.rex().software = {"ableton_suite", "ableton_intro"};
    g.rex().prod_equipment = {"interface", "synth", "monitors"};
    g.rex().week_plan["production"] = 23;
    // The same quality sum with more gear and software would exceed the 0.95 cap.
    g.run(_produce_track, {R(0.1), U(0.1), B(0), I(1), B(0), U(125.0), U(0.55), I(3)});
    ASSERT_EQ(g.rex().tracks.size(), 1u);
    EXPECT_EQ(g.rex().tracks[0].quality, 0.95);
}

TEST(RivalRelease, OneTrackAWeekAndOnlyWithADistributor) {
    RivalGame g;
    Player& p = g.rex();
    p.tracks.emplace_back("Done", "Techno", 0.9, "Rex", 1).released = true;
    p.tracks.emplace_back("Weak", "Techno", 0.34, "Rex", 1);
    p.tracks.emplace_back("Missed", "Techno", 0.5, "Rex", 2);
    p.tracks.emplace_back("Out", "Techno", 0.6, "Rex", 3);
    p.tracks.emplace_back("Later", "Techno", 0.7, "Rex", 4);
    // Without a distributor nothing is released and nothing is drawn.
    g.run(_release_tracks, {});  // no distributor
    EXPECT_FALSE(p.tracks[3].released);

    p.distributor = "tunecore_basic";
    const auto fans = p.fans_streaming;
    // Two draws for the eligible tracks. "Out" takes the 0.29 and is the week's only release, and
    // "Later" stays unreleased.
    g.run(_release_tracks, {R(0.3), R(0.29)});
    EXPECT_FALSE(p.tracks[1].released);
    EXPECT_FALSE(p.tracks[2].released);
    EXPECT_TRUE(p.tracks[3].released);
    EXPECT_EQ(p.tracks[3].release_week, 5);
    EXPECT_FALSE(p.tracks[4].released);
    EXPECT_GT(p.fans_streaming, fans);
    EXPECT_EQ(p.stage, 0);
    EXPECT_EQ(g.news_texts().back(), rival_news(5, "news_ai_released", {{"title", "Out"}}));
    EXPECT_FALSE(g.res.ai_actions.has("stage_up"));
}

TEST(RivalDistributor, SubscribesToTheFirstEntryAndPaysOneMonth) {
    {
        RivalGame g;
        // 19.99 is below the 20 needed to roll for a distributor.
        g.rex().money = 19.99;
        g.rex().tracks.emplace_back("One", "Techno", 0.5, "Rex", 1);
        g.run(_handle_distributor, {});
        EXPECT_FALSE(g.rex().distributor);
    }
    {
        RivalGame g;
        g.rex().money = 20;
        g.run(_handle_distributor, {R(0.35)});
        EXPECT_FALSE(g.rex().distributor);
        g.run(_handle_distributor, {R(0.34)});
        EXPECT_EQ(g.rex().distributor, "tunecore_basic");
        // 20 minus the first month of 9.99 leaves 10.01.
        EXPECT_NEAR(g.rex().money, 10.01, 1e-9);
        g.run(_handle_distributor, {});  // has one
    }
}

namespace {
// Builds a bare offer at living_room unless another venue is given.
BookingOffer offer(const std::string& id, long long fee, const std::string& venue = "living_room") {
    BookingOffer o;
    o.id = id;
    o.venue_id = venue;
    o.fee = fee;
    return o;
}
std::vector<std::string> offer_ids(const Player& p) {
    std::vector<std::string> ids;
    // Dereferences id, so every offer passed here needs one.
    for (const BookingOffer& o : p.booking_offers) ids.push_back(*o.id);
    return ids;
}
}  // namespace

TEST(RivalGigs, TakenOffersArePlayedAndTravelOrLowFeesStay) {
    RivalGame g("producer");  // min fee 200, accepts at 0.4
    Player& p = g.rex();
    BookingOffer away = offer("away", 900, "hafenklang");
    away.city_id = "hamburg";
    away.city_name = "Hamburg";
    away.needs_travel = true;
    p.booking_offers = {away, offer("low", 199), offer("played", 300), offer("declined", 400),
                        offer("ghost", 250, "no_such_club"), offer("late", 500)};
    p.booking_offers[2].city_name = "";
    p.burnout_risk = 10;
    const double money = p.money;
    // "away" needs travel and "low" is under the 200 minimum fee, so neither is rolled. Each
    // accepted offer then draws two uniforms and a burnout increase.
    g.run(_handle_bookings, {R(0.39), U(0.05), U(0.175), I(8),  // "played"
                             R(0.4),                            // "declined": not below 0.4
                             R(0.0),                            // "ghost": no venue, not counted
                             R(0.2), U(0.05), U(0.175), I(3)});  // "late"
    // Accepted offers leave the list even when their venue is unknown. "away", "low" and the
    // declined offer remain.
    EXPECT_EQ(offer_ids(p), (std::vector<std::string>{"away", "low", "declined"}));
    EXPECT_EQ(g.res.ai_actions.count("gigs"), 2);
    // Only the known venues count: 300 plus 500 makes 800. The unknown venue still gets a news
    // entry.
    EXPECT_EQ(g.res.ai_actions.amount("gig_income"), 800);
    EXPECT_EQ(p.gigs_played, 2);
    EXPECT_GT(p.money, money);
    EXPECT_EQ(p.burnout_risk, 10 + 8 + 3 + 2 * 5);  // both gigs went badly: 5 more each
    EXPECT_EQ(g.news_texts(), (std::vector<std::string>{
                                  rival_news(5, "news_ai_gig", {{"city", "?"}, {"fee", 300}}),
                                  rival_news(5, "news_ai_gig", {{"city", "berlin"}, {"fee", 250}}),
                                  rival_news(5, "news_ai_gig", {{"city", "berlin"}, {"fee", 500}}),
                              }));
}

TEST(RivalGigs, WeekOneAndBurnoutLimitTheGigs) {
    {
        RivalGame g("grinder");
        g.gs.current_week = 1;
        g.rex().booking_offers = {offer("a", 100)};
        g.run(_handle_bookings, {});
        // In week 1 no offer is rolled.
        EXPECT_EQ(offer_ids(g.rex()), std::vector<std::string>{"a"});
    }
    {
        RivalGame g("grinder");
        g.rex().burnout_risk = 90;
        g.rex().booking_offers = {offer("a", 100)};
        g.run(_handle_bookings, {});
        // At burnout 90 no offer is rolled.
        EXPECT_EQ(offer_ids(g.rex()), std::vector<std::string>{"a"});
    }
    {
        // From 60 one gig at most; a later offer still takes its roll.
        RivalGame g("grinder");
        g.rex().burnout_risk = 60;
        g.rex().booking_offers = {offer("a", 100), offer("b", 100)};
        g.run(_handle_bookings, {R(0.1), U(0.05), U(0.175), I(3), R(0.1)});
        EXPECT_EQ(offer_ids(g.rex()), std::vector<std::string>{"b"});
        EXPECT_EQ(g.res.ai_actions.count("gigs"), 1);
        EXPECT_EQ(g.rex().burnout_risk, 60 + 3 + 5);  // a bad gig adds 5
    }
}

TEST(RivalResidency, AppliesOnceToAnEligibleClubAndMayWin) {
    RivalGame g;
    Player& p = g.rex();
    p.reputation = 10;
    p._resident_applied_ids = {"kiezkeller"};
    // Eligible at reputation 10, stage 0: Rote Sonne, Hafenklang, Club Bahnhof.
    g.run(_handle_resident, {R(0.049), B(1), R(0.39), U(1.05)});
    ASSERT_EQ(p.resident_contracts.size(), 1u);
    const ResidentContract& c = p.resident_contracts[0];
    EXPECT_EQ(c.club_id, "hafenklang");
    EXPECT_EQ(c.club_name, "Hafenklang Hamburg");
    EXPECT_EQ(c.fee, 84);  // 80 x 1.05
    EXPECT_EQ(c.since_week, 5);
    EXPECT_EQ(g.res.ai_actions.text("new_resident"), "Hafenklang Hamburg");
    EXPECT_EQ(g.news_texts(), std::vector<std::string>{rival_news(5, "news_ai_resident", {{"club", "Hafenklang Hamburg"}})});

    // Lost: remembered all the same.
    g.run(_handle_resident, {R(0.0), B(0), R(0.4)});
    EXPECT_EQ(p.resident_contracts.size(), 1u);
    EXPECT_EQ(p._resident_applied_ids, (std::set<std::string>{"kiezkeller", "hafenklang", "rote_sonne"}));
    // The controller's applied set is the player's own set, not a copy.
    EXPECT_EQ(&g.ai()._resident_applied(g.gs), &p._resident_applied_ids);

    // The last club, then none left: no pick is drawn.
    g.run(_handle_resident, {R(0.0), B(0), R(0.9)});
    // With every eligible club applied for, only the first roll is drawn.
    g.run(_handle_resident, {R(0.0)});
    g.run(_handle_resident, {R(0.05)});
    EXPECT_EQ(p._resident_applied_ids.size(), 4u);
}

TEST(RivalRemix, TheWorkedRemixAndItsGrades) {
    RivalGame g;
    Player& p = g.rex();
    p.skill_tree_unlocked = {"daw_basics", "sound_design"};
    RemixOffer declined;
    declined.status = "declined";
    RemixOffer open;
    open.id = "rmx1";
    open.artist = "Kalt";
    open.track_name = "Frost";
    open.fee = 500;
    open.streaming_pct = 20;
    p.remix_offers = {declined, open};
    const double money = p.money;
    // The declined offer is skipped. With daw_basics and sound_design the base quality is 65, and
    // the draw -5 brings it to 60. The fee earned is 500 × 60 / 100 = 300.
    g.run(_handle_remix, {R(0.29), B(0), I(-5)});
    EXPECT_EQ(p.remix_offers[1].status, "completed");
    ASSERT_EQ(p.completed_remixes.size(), 1u);
    const RemixOffer& done = p.completed_remixes[0];
    EXPECT_EQ(done.quality, 60);
    EXPECT_EQ(done.grade, "B");
    EXPECT_EQ(done.fee_earned, 300);
    EXPECT_EQ(done.artist, "Kalt");
    EXPECT_EQ(done.track_name, "Frost");
    EXPECT_EQ(done.streams_earned, 0);
    EXPECT_EQ(done.streaming_pct, 20);
    EXPECT_EQ(p.money, money + 300);
    // The remix fee is counted as income in total_earned as well as money.
    EXPECT_EQ(p.total_earned, 300);
    EXPECT_EQ(g.news_texts(), std::vector<std::string>{rival_news(5, "news_ai_remix_for", {{"artist", "Kalt"}})});

    g.run(_handle_remix, {});  // nothing open any more

    struct Case {
        std::vector<std::string> skills;
        long long draw;
        int fee;
        int quality;
        const char* grade;
        int fee_earned;
    };
    // The base quality is 85 with all four skills and 40 with none. 85 + 15 is capped at 95. Fee
    // earned is the whole part of fee × quality / 100, so 333 × 0.39 = 129.87 gives 129. A fee of
    // 0 is treated as 300.
    const Case cases[] = {
        {{"daw_basics", "drum_programming", "sound_design", "signature_sound"}, -5, 1000, 80, "A", 800},
        {{"daw_basics", "drum_programming", "sound_design", "signature_sound"}, 15, 1000, 95, "A", 950},
        {{}, 15, 0, 55, "C", 165},  // no fee: 300
        {{}, -1, 333, 39, "C", 129},
    };
    for (const Case& c : cases) {
        RivalGame h;
        h.rex().skill_tree_unlocked = c.skills;
        RemixOffer o;
        o.fee = c.fee;
        h.rex().remix_offers = {o};
        h.run(_handle_remix, {R(0.0), B(0), I(c.draw)});
        ASSERT_EQ(h.rex().completed_remixes.size(), 1u);
        EXPECT_EQ(h.rex().completed_remixes[0].quality, c.quality);
        EXPECT_EQ(h.rex().completed_remixes[0].grade, c.grade);
        EXPECT_EQ(h.rex().completed_remixes[0].fee_earned, c.fee_earned);
        EXPECT_EQ(h.rex().completed_remixes[0].artist, "?");
    }

    RivalGame busy;
    busy.rex().active_remix = RemixOffer{};
    busy.rex().remix_offers = {RemixOffer{}};
    // An active remix stops the step before any draw.
    busy.run(_handle_remix, {});
    RivalGame unlucky;
    unlucky.rex().remix_offers = {RemixOffer{}};
    // A roll of 0.3 is too high, so the offer stays open.
    unlucky.run(_handle_remix, {R(0.3)});
    EXPECT_EQ(unlucky.rex().remix_offers[0].status, "open");
}

TEST(RivalSocial, PostsAndTheViralFactorTruncates) {
    {
        RivalGame g("grinder");  // social chance 0.3, 20..150 fans
        g.rex().week_plan["social"] = 3;
        // Draws: post roll, fans gained, viral roll. At 0.08 the post does not go viral and writes
        // no news.
        g.run(_post_social, {R(0.3), I(100), R(0.08)});  // exactly at the chance still posts
        EXPECT_EQ(g.rex().fans_social, 100);
        EXPECT_TRUE(g.gs.news_feed.empty());
        g.run(_post_social, {R(0.31)});
        EXPECT_EQ(g.rex().fans_social, 100);
    }
    {
        RivalGame g("networker");  // 80..400 fans
        g.rex().week_plan["social"] = 5;
        // A viral roll of 0.079 draws a multiplier. 200 × 2.55 computes just under 510, and
        // truncation gives 509.
        g.run(_post_social, {R(0.1), I(200), R(0.079), U(2.55)});
        EXPECT_EQ(g.rex().fans_social, 509);  // 200 x 2.55 lies just below 510
        EXPECT_EQ(g.news_texts(), std::vector<std::string>{rival_news(5, "news_ai_viral", {{"fans", 509}})});
    }
    RivalGame g;
    g.rex().week_plan["social"] = 2;
    // With 2 social hours nothing is drawn.
    g.run(_post_social, {});
}

TEST(RivalSkills, PicksFromTheFocusedCandidatesElseFromAll) {
    {
        // With one point a grinder's only focused candidate is the mixing root.
        RivalGame g("grinder");
        g.rex().skill_points_earned = 1;
        // The first roll chooses the focused list, and the pick then selects within it.
        g.run(_spend_skill_points, {R(0.4), B(0)});
        EXPECT_EQ(g.rex().skill_tree_unlocked, std::vector<std::string>{"grundrhythmus"});
        EXPECT_EQ(g.rex().skill_points_spent, 1);
    }
    {
        // Every mixing skill in reach taken or blocked: the pick is from all.
        RivalGame g("grinder");
        g.rex().skill_points_earned = 1;
        g.rex().skill_tree_unlocked = {"grundrhythmus"};
        g.rex().skill_points_spent = 0;
        // With the only reachable mixing skill taken, the pick falls to the full list, whose first
        // entry is daw_basics.
        g.run(_spend_skill_points, {R(0.0), B(0)});
        ASSERT_EQ(g.rex().skill_tree_unlocked.size(), 2u);
        EXPECT_EQ(g.rex().skill_tree_unlocked[1], "daw_basics");
    }
    {
        RivalGame g("producer");
        g.rex().skill_points_earned = 3;
        g.rex().skill_points_spent = 3;
        // With no unspent points nothing is drawn. With one point, a roll of 0.41 spends nothing.
        g.run(_spend_skill_points, {});
        g.rex().skill_points_earned = 4;
        g.run(_spend_skill_points, {R(0.41)});
        EXPECT_TRUE(g.rex().skill_tree_unlocked.empty());
    }
}

TEST(RivalMerch, UnlocksOnceAtAHundredFans) {
    RivalGame g;
    Player& p = g.rex();
    p.fans_local = 99;
    g.run(_handle_merch, {});
    EXPECT_FALSE(p.merch_unlocked);
    // Local and social fans together reach 1,499, which unlocks merch.
    p.fans_social = 1400;  // 1,499 fans
    g.run(_handle_merch, {});
    EXPECT_TRUE(p.merch_unlocked);
    EXPECT_EQ(p.merch_income_weekly, 2);
    p.fans_social = 100000;
    g.run(_handle_merch, {});
    // The weekly merch income is set once at unlock and does not grow with fans.
    EXPECT_EQ(p.merch_income_weekly, 2);
}

TEST(RivalNews, EntriesCarryTheRivalAndKeepKeyAndValues) {
    RivalGame g;
    g.gs.current_week = 12;
    // A null result is allowed. News still reaches the feed.
    RivalTurn turn(g.gs, "Rex", nullptr);
    _news(turn, "news_ai_gig", {{"city", "Köln"}, {"fee", 1500}});
    ASSERT_EQ(g.gs.news_feed.size(), 1u);
    const NewsEntry& e = g.gs.news_feed[0];
    EXPECT_EQ(e.text, "[W12] Rex " + t("news_ai_gig", {{"city", "Köln"}, {"fee", 1500}}));
    EXPECT_EQ(e.text_key, "news_ai_gig");
    EXPECT_EQ(e.text_params, (Json{{"city", "Köln"}, {"fee", 1500}}));
    EXPECT_EQ(e.type, "neutral");
    EXPECT_EQ(e.player, "Rex");
    // Without a result the actions go nowhere.
    _track(turn, "gigs", 1);
    // A name with no rival controller throws out_of_range from the constructor.
    EXPECT_THROW(RivalTurn(g.gs, "Nobody", nullptr), std::out_of_range);
}

TEST(AIActionsRecord, KeysInOrderOfFirstUseNumbersAddTextsReplace) {
    AIActions a;
    // Missing keys read as 0 for counts and amounts, and as empty for texts.
    EXPECT_EQ(a.count("gigs"), 0);
    EXPECT_EQ(a.amount("gig_income"), 0);
    EXPECT_FALSE(a.text("new_resident"));
    a.track("gigs", 1);
    a.track("tracks_bought", 3);
    a.track("gig_income", 250);
    a.track("gigs", 1);
    a.track("gig_income", 99.5);
    a.track("new_resident", "Kiezkeller");
    a.track("new_resident", "OHM Berlin");
    std::vector<std::string> keys;
    for (auto it = a.items().begin(); it != a.items().end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"gigs", "tracks_bought", "gig_income", "new_resident"}));
    // Counts add and stay integers, amounts add as decimals (250 + 99.5 = 349.5), and a text is
    // replaced by the latest value.
    EXPECT_EQ(a.count("gigs"), 2);
    EXPECT_TRUE(a.items()["gigs"].is_number_integer());
    EXPECT_EQ(a.amount("gig_income"), 349.5);
    EXPECT_EQ(a.text("new_resident"), "OHM Berlin");
}
