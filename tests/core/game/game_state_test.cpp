// The game record, its news feed and the set-up of a new game.

#include "core/game/game_state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/content/names.hpp"
#include "core/content/palette.hpp"
#include "core/content/random_events.hpp"
#include "core/economy/balance.hpp"
#include "core/growth/network.hpp"
#include "core/music/music_catalog.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

struct Progress {
    std::vector<int> percents;
    std::vector<std::string> texts;
    SetupProgress callback() {
        return [this](int p, const std::string& text) {
            percents.push_back(p);
            texts.push_back(text);
        };
    }
};

std::vector<std::string> npc_names(const Player& p) {
    std::vector<std::string> out;
    for (const auto& npc : p.network->npcs) out.push_back(npc.name + "/" + npc.role + "/" + npc.city);
    return out;
}

void write_catalogue(int tracks) {
    MusicCatalog c;
    c.scan_dir = "/music";
    for (int i = 0; i < tracks; ++i) {
        CatalogTrack t;
        t.title = "Track " + std::to_string(i);
        t.artist = "Artist";
        t.year = "2023";
        t.style = "Techno";
        t.genre = "Electronic";
        t.bpm = 130;
        t.hype = 0.8;
        c.entries.push_back(t);
    }
    c.total_found = c.total_files = tracks;
    save_catalog(c);
}

}  // namespace

// Weeks count from 1 in years of 52: week 53 is week 1 of year 2, week 104 is week 52 of year 2
// and week 105 opens year 3.
TEST(GameWeeks, YearAndWeekInYear) {
    struct Case {
        int week, year, in_year;
    };
    const Case cases[] = {{1, 1, 1}, {52, 1, 52}, {53, 2, 1}, {104, 2, 52}, {105, 3, 1}};
    GameState gs;
    for (const auto& c : cases) {
        gs.current_week = c.week;
        EXPECT_EQ(gs.current_year(), c.year) << c.week;
        EXPECT_EQ(gs.current_week_in_year(), c.in_year) << c.week;
    }
}

// The factor keeps its weeks; the name is the season of the calendar's
// month (four weeks a month, December from week 45): February is winter,
// June summer, September autumn, whatever the factor of the week.
TEST(GameWeeks, SeasonByWeekInYear) {
    struct Case {
        int week;
        double factor;
        const char* key;
    };
    // Factor and name change at different weeks: week 5 already has factor 0.9 but is still
    // winter, and week 33 keeps the summer factor 1.4 but is autumn. Week 53 is week 1 of year 2,
    // so it matches week 1, and week 74 (week 22 of year 2) matches week 22.
    const Case cases[] = {{1, 1.2, "season_winter"},  {4, 1.2, "season_winter"},   {5, 0.9, "season_winter"},
                          {8, 0.9, "season_winter"},  {9, 0.9, "season_spring"},   {10, 1.0, "season_spring"},
                          {20, 1.0, "season_spring"}, {21, 0.9, "season_summer"},  {22, 1.4, "season_summer"},
                          {32, 1.4, "season_summer"}, {33, 1.4, "season_autumn"},  {35, 1.4, "season_autumn"},
                          {36, 0.9, "season_autumn"}, {44, 0.9, "season_autumn"},  {45, 0.9, "season_winter"},
                          {47, 0.9, "season_winter"}, {48, 1.2, "season_winter"},  {52, 1.2, "season_winter"},
                          {53, 1.2, "season_winter"}, {74, 1.4, "season_summer"}};
    GameState gs;
    for (const auto& c : cases) {
        gs.current_week = c.week;
        // The modifier comes back as a pair: the factor first, then the season's name already
        // translated through t().
        const auto [factor, name] = gs.get_season_modifier();
        EXPECT_EQ(factor, c.factor) << c.week;
        EXPECT_EQ(name, t(c.key)) << c.week;
    }
    // The name follows the language of the moment, not that of the game's start.
    gs.current_week = 30;
    // Switching the language after the record exists changes the name on the next call, so the
    // name is looked up each time and not stored.
    load_language("en");
    EXPECT_EQ(gs.get_season_modifier().second, "Summer");
    load_language("de");
    EXPECT_EQ(gs.get_season_modifier().second, "Sommer");
}

// A default-built record has no players, no market, no chart and no calendar. Its event table
// holds exactly the built-in events while no user file exists.
TEST(GameState, FreshRecord) {
    GameState gs;
    EXPECT_TRUE(gs.players.empty());
    EXPECT_EQ(gs.current_player(), nullptr);
    EXPECT_EQ(gs.current_week, 1);
    EXPECT_EQ(gs.phase, "menu");
    EXPECT_EQ(gs.win_condition, "sandbox");
    EXPECT_EQ(gs.difficulty, "normal");
    EXPECT_EQ(gs.winner_player(), nullptr);
    EXPECT_FALSE(gs.market);
    EXPECT_FALSE(gs.chart_system);
    EXPECT_FALSE(gs.calendar);
    EXPECT_EQ(gs.random_events.size(), RANDOM_EVENTS().size());

    // A user event joins the table the game draws from.
    write_file_atomic(userdata_path("custom_events.json"),
                      R"([{"id": "custom_event_1", "text": "Stromausfall", "type": "bad", "prob": 0.1}])");
    // Only a record built after custom_events.json is written picks the file up. The count rises
    // by one, so the user event is added to the built-in ones, not put in their place.
    EXPECT_EQ(GameState().random_events.size(), RANDOM_EVENTS().size() + 1);
}

TEST(NewsFeed, EntryAsWritten) {
    GameState gs;
    gs.current_week = 7;
    gs.add_news("Hallo");
    ASSERT_EQ(gs.news_feed.size(), 1u);
    // A plain line gets a null player and key, empty params, the neutral type and a default grey
    // colour. The week is padded to three digits: week 7 becomes "W007".
    EXPECT_EQ(dump_json(gs.news_feed[0].to_dict(), -1),
              R"({"week":7,"week_str":"W007","text":"Hallo","text_key":null,"text_params":{},)"
              R"("player":null,"player_color":"#505064","type":"neutral"})");

    Player p("Anna", "#00DCC8");
    // Three digits is a minimum width: week 123 stays "W123" and week 1040 keeps all four digits
    // as "W1040".
    for (int week : {123, 1040}) {
        gs.current_week = week;
        gs.add_news("Neu", &p, "good", "news_release", Json{{"title", "X"}, {"name", "Anna"}});
    }
    const NewsEntry& e = gs.news_feed.back();
    EXPECT_EQ(gs.news_feed[1].week_str, "W123");
    EXPECT_EQ(e.week_str, "W1040");
    EXPECT_EQ(e.player, "Anna");
    EXPECT_EQ(e.player_color, "#00DCC8");
    EXPECT_EQ(e.type, "good");
    EXPECT_EQ(e.text_key, "news_release");
    EXPECT_EQ(e.text_params, (Json{{"title", "X"}, {"name", "Anna"}}));
}

// The feed keeps 100 entries: the 101st line drops the oldest, so "n0" is gone and "n1" comes
// first.
TEST(NewsFeed, KeepsTheNewestHundred) {
    GameState gs;
    for (int i = 0; i < 101; ++i) gs.add_news("n" + std::to_string(i));
    ASSERT_EQ(gs.news_feed.size(), 100u);
    EXPECT_EQ(gs.news_feed.front().text, "n1");
    EXPECT_EQ(gs.news_feed.back().text, "n100");
}

TEST(NewsFeed, IsTheNewsSinkOfTheRules) {
    GameState gs;
    Player p("Anna", "#00DCC8");
    // The sink writes into this record's feed. An empty key is stored as no key, and null params
    // become an empty object, matching a line added without them.
    const NewsSink sink = gs.news_sink();
    sink("viral", &p, "good", "news_viral_event", Json{{"fans", 12}});
    sink("plain", nullptr, "bad", "", Json());
    ASSERT_EQ(gs.news_feed.size(), 2u);
    EXPECT_EQ(gs.news_feed[0].text_key, "news_viral_event");
    EXPECT_EQ(gs.news_feed[0].player, "Anna");
    EXPECT_EQ(gs.news_feed[1].text_key, std::nullopt);
    EXPECT_EQ(gs.news_feed[1].text_params, Json::object());
    EXPECT_EQ(gs.news_feed[1].type, "bad");
}

TEST(NewsFeed, OldPlainLinesReadAsTheirText) {
    EXPECT_EQ(NewsEntry::from_dict(Json("Alte Zeile")).text, "Alte Zeile");
    std::vector<NewsEntry> feed;
    // When a saved feed is read, a bare string becomes a neutral entry with the default colour,
    // and an element that is neither a string nor an object (the 42) is skipped. The read still
    // succeeds.
    const Json saved = Json::array({"Alte Zeile", Json{{"week", 3}, {"text", "Neu"}, {"type", "good"}}, 42});
    ASSERT_TRUE(rec::Codec<std::vector<NewsEntry>>::read(saved, feed));
    ASSERT_EQ(feed.size(), 2u);
    EXPECT_EQ(feed[0].text, "Alte Zeile");
    EXPECT_EQ(feed[0].type, "neutral");
    EXPECT_EQ(feed[0].player_color, "#505064");
    EXPECT_EQ(feed[1].week, 3);
    EXPECT_EQ(feed[1].type, "good");
    EXPECT_EQ(feed[1].text_params, Json::object());
}

TEST(BookingIds, VenueWeekAndFourDigits) {
    // The id is the venue, "_w" and the week, then one integer draw: 4821 gives
    // "club_klein_w12_4821". The finished() check proves exactly one draw is taken.
    auto r = std::make_shared<ScriptedRandom>(Script{I(4821)});
    ScopedRng scope(r);
    EXPECT_EQ(_new_booking_id("club_klein", 12), "club_klein_w12_4821");
    EXPECT_TRUE(r->finished());
}

TEST(NewGame, ThreeRivalsByDifficulty) {
    struct Case {
        const char* difficulty;
        double human_money, human_costs, rival_money, rival_costs;
    };
    // Human and rivals start alike except on hardcore, where rivals get 1500 against the human's
    // 500.
    const Case cases[] = {{"easy", 1200, 200, 1200, 200},
                          {"normal", 800, 350, 800, 350},
                          {"hardcore", 500, 600, 1500, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        // A fixed seed makes each difficulty's names and contacts repeatable.
        set_rng(std::make_shared<SystemRandom>(2024));
        GameState gs;
        Progress progress;
        gs.setup_players({"Anna"}, 3, c.difficulty, progress.callback());

        EXPECT_EQ(gs.difficulty, c.difficulty);
        ASSERT_EQ(gs.players.size(), 4u);
        ASSERT_EQ(gs.ai_controllers.size(), 3u);
        EXPECT_EQ(gs.current_player(), &gs.players[0]);
        std::set<std::string> names;
        // Rivals get these profiles in seat order: seat 1 networker, seat 2 producer, seat 3
        // grinder.
        const char* profiles[] = {"networker", "producer", "grinder"};
        for (size_t i = 0; i < 4; ++i) {
            const Player& p = gs.players[i];
            names.insert(p.name);
            EXPECT_EQ(p.color, PLAYER_COLORS[i]);
            EXPECT_EQ(p.is_human, i == 0);
            EXPECT_TRUE(p.network.has_value());
            EXPECT_EQ(p.money, i == 0 ? c.human_money : c.rival_money);
            EXPECT_EQ(p.monthly_costs, i == 0 ? c.human_costs : c.rival_costs);
            EXPECT_EQ(p.skill_djing, 20);
            if (i == 0) continue;
            EXPECT_EQ(p.ai_profile, profiles[i - 1]);
            const AIPlayer& ai = gs.ai_controllers.at(p.name);
            EXPECT_EQ(ai.profile, profiles[i - 1]);
            // The controller resolves its player through the record, giving the very Player object
            // in gs.players and not a copy.
            EXPECT_EQ(&ai.player(gs), &p);
            EXPECT_EQ(ai._prod_cooldown, 0);
            const auto& pool = AI_NAMES();
            EXPECT_NE(std::find(pool.begin(), pool.end(), p.name), pool.end());
        }
        EXPECT_EQ(names.size(), 4u);
        EXPECT_EQ(gs.players[0]._difficulty, c.difficulty);
        // Setting up a game moves the shared balance table's start money to the chosen
        // difficulty's human value.
        EXPECT_EQ(BALANCE().start_money, c.human_money);

        // Steps: 5 market, 15 and 20 chart, 45 the human, then one step per rival (55, 66, 78),
        // then 100. With no catalogue there is no 30 step.
        EXPECT_EQ(progress.percents, (std::vector<int>{5, 15, 20, 45, 55, 66, 78, 100}));
        EXPECT_EQ(progress.texts[0], t("loading_market"));
        EXPECT_EQ(progress.texts[3], t("loading_player"));
        EXPECT_EQ(progress.texts.back(), t("loading_done"));
        const auto& pool = AI_NAMES();
        // The loading line's name is drawn on its own, apart from the rival's name, so the test
        // only checks that it comes from the pool.
        EXPECT_TRUE(std::any_of(pool.begin(), pool.end(), [&](const std::string& n) {
            return progress.texts[4] == t("loading_ai", {{"name", n}});
        })) << progress.texts[4];

        // The controller's applied clubs are the rival's own set.
        AIPlayer& ai = gs.ai_controllers.at(gs.players[1].name);
        // Inserting through the controller changes the player's own set, so the controller holds a
        // reference into the player, not a copy.
        ai._resident_applied(gs).insert("tresor");
        EXPECT_EQ(gs.players[1]._resident_applied_ids.count("tresor"), 1u);
    }
}

// Even with no rivals, the market and the chart are built. The percents skip straight from 45 to
// 100.
TEST(NewGame, NoRivals) {
    GameState gs;
    Progress progress;
    gs.setup_players({"Anna"}, 0, "normal", progress.callback());
    EXPECT_EQ(gs.players.size(), 1u);
    EXPECT_TRUE(gs.ai_controllers.empty());
    EXPECT_EQ(progress.percents, (std::vector<int>{5, 15, 20, 45, 100}));
    EXPECT_TRUE(gs.market);
    ASSERT_TRUE(gs.chart_system);
    EXPECT_TRUE(gs.chart_system->entries.empty());  // no catalogue in a fresh home
}

TEST(NewGame, DrawsInTheOrderOfTheSetUp) {
    // The same seed run by hand through the steps of a new game: market,
    // chart (no catalogue: no draws), the human's contacts, then per rival
    // the loading line's name, its own name and its contacts.
    const uint64_t seed = 99;
    set_rng(std::make_shared<SystemRandom>(seed));
    GameState gs;
    gs.setup_players({"Anna"}, 2, "normal");

    // Re-seeding replays the same stream by hand, so each draw below must match one that
    // setup_players makes, in the same order.
    set_rng(std::make_shared<SystemRandom>(seed));
    const auto market = reset_market();
    Player human("Anna", "#FA4C29");
    init_network_for_player(human);
    std::vector<std::string> used{"Anna"};
    std::vector<Player> rivals;
    for (int i = 0; i < 2; ++i) {
        // This draw only names the rival on its loading line. It is thrown away here, but it still
        // uses up one value from the stream.
        rng().choice(AI_NAMES());
        std::string name;
        // Names are redrawn until one is unused. The human's name is in the list, so a rival never
        // shares it.
        do name = rng().choice(AI_NAMES());
        while (std::find(used.begin(), used.end(), name) != used.end());
        used.push_back(name);
        rivals.emplace_back(name, "", false);
        init_network_for_player(rivals.back());
    }

    EXPECT_EQ(gs.market->genre_popularity, market->genre_popularity);
    EXPECT_EQ(gs.market->trend_genre, market->trend_genre);
    EXPECT_EQ(npc_names(gs.players[0]), npc_names(human));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gs.players[i + 1].name, rivals[i].name);
        EXPECT_EQ(npc_names(gs.players[i + 1]), npc_names(rivals[i]));
    }

    // One seed, one game: a progress display draws nothing of its own.
    set_rng(std::make_shared<SystemRandom>(seed));
    GameState shown;
    Progress progress;
    shown.setup_players({"Anna"}, 2, "normal", progress.callback());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown.players[i].name, gs.players[i].name);
        EXPECT_EQ(npc_names(shown.players[i]), npc_names(gs.players[i]));
    }
}

// The human is given each pool name in turn, over six seeds. The four names must stay distinct,
// which needs the redraw loop to skip the human's name.
TEST(NewGame, AHumanNamedLikeARivalNeverMeetsItsNamesake) {
    for (const std::string& name : AI_NAMES()) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            set_rng(std::make_shared<SystemRandom>(seed));
            GameState gs;
            gs.setup_players({name}, 3, "normal");
            std::set<std::string> names;
            for (const auto& p : gs.players) names.insert(p.name);
            EXPECT_EQ(names.size(), 4u) << name << " seed " << seed;
        }
    }
}

// Invalid calls must throw before they change the existing game or draw anything. The refused
// cases are: no humans, a negative rival count, four rivals, and seven humans with two rivals.
TEST(NewGame, RefusedBeforeAnythingChanges) {
    GameState gs;
    gs.setup_players({"Anna"}, 1, "easy");
    const auto market = gs.market;
    const std::string rival = gs.players[1].name;

    // An empty script makes any draw an error. used() at the end confirms the refusals drew
    // nothing.
    auto r = std::make_shared<ScriptedRandom>(Script{});  // any draw fails the test
    ScopedRng scope(r);
    struct Case {
        std::vector<std::string> humans;
        int rivals;
    };
    const std::vector<std::string> seven(AI_NAMES().begin(), AI_NAMES().begin() + 7);
    const Case cases[] = {{{}, 1}, {{"Anna"}, -1}, {{"Anna"}, 4}, {seven, 2}};
    for (const auto& c : cases) {
        // Hardcore is passed each time, but the difficulty stays "easy" afterwards, so refusal
        // leaves even the simple fields untouched.
        EXPECT_THROW(gs.setup_players(c.humans, c.rivals, "hardcore"), std::invalid_argument);
        EXPECT_EQ(gs.players.size(), 2u);
        EXPECT_EQ(gs.players[1].name, rival);
        EXPECT_EQ(gs.market, market);
        EXPECT_EQ(gs.difficulty, "easy");
    }
    EXPECT_EQ(r->used(), 0u);
}

TEST(NewGame, ChartFilledFromTheCatalogue) {
    // Three identical tracks are saved to the catalogue before setup, so the chart has something
    // to load.
    write_catalogue(3);
    GameState gs;
    Progress progress;
    gs.setup_players({"Anna"}, 0, "normal", progress.callback());
    // A readable catalogue with tracks adds a 30 step ("loading_library_tracks") between 20 and
    // 45. The chart then holds one entry per track.
    EXPECT_EQ(progress.percents, (std::vector<int>{5, 15, 20, 30, 45, 100}));
    EXPECT_EQ(progress.texts[3], t("loading_library_tracks"));
    ASSERT_TRUE(gs.chart_system);
    EXPECT_EQ(gs.chart_system->entries.size(), 3u);
}

TEST(NewGame, MissingOrBrokenCatalogueStartsWithAnEmptyChart) {
    struct Case {
        const char* label;
        const char* content;  // nullptr: no file
    };
    const Case cases[] = {{"missing", nullptr},
                          {"broken", "{\"entries\": [ {\"title\": "},
                          {"no tracks", R"({"entries": []})"},
                          {"not a catalogue", "42"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ec;
        // The error_code overload makes removing an absent file a no-op instead of an exception.
        std::filesystem::remove(catalog_path(), ec);
        if (c.content) write_file_atomic(catalog_path(), c.content);
        GameState gs;
        Progress progress;
        gs.setup_players({"Anna"}, 1, "normal", progress.callback());
        // Every bad case skips the 30 step and still finishes setup. The single rival adds the 55
        // step.
        EXPECT_EQ(progress.percents, (std::vector<int>{5, 15, 20, 45, 55, 100}));
        ASSERT_TRUE(gs.chart_system);
        EXPECT_TRUE(gs.chart_system->entries.empty());
        EXPECT_EQ(gs.players.size(), 2u);
    }
}
