/*
 * Pins the built-in content tables to fixed values, so an edit to any table shows up here as a
 * failing case. The helpers read Json rows: table_ids and row_with_id go by each row's "id", and
 * keys_of gives an object's keys in stored order for checks on record shape. Each test compares
 * one table's size, order and a sample of its fields. The last test loads each language and checks
 * that every text key resolves and that shop, venue and goal names are texts rather than keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/content/catalogs.hpp"
#include "core/content/genres.hpp"
#include "core/base/lang.hpp"
#include "core/content/names.hpp"
#include "core/content/palette.hpp"
#include "core/content/random_events.hpp"
#include "core/content/stages.hpp"
#include "core/content/styles.hpp"
#include "core/content/venues.hpp"
#include "core/content/week_plan.hpp"
#include "core/content/win_conditions.hpp"

using namespace tv;

namespace {

// at() throws on a row without "id", so such a row fails the test instead of adding an empty id.
std::vector<std::string> table_ids(const std::vector<Json>& rows) {
    std::vector<std::string> ids;
    for (const Json& r : rows) ids.push_back(r.at("id").get<std::string>());
    return ids;
}

// The expected key lists are not alphabetical, so the shape checks built on this rely on the Json
// type keeping keys in insertion order.
std::vector<std::string> keys_of(const Json& row) {
    std::vector<std::string> keys;
    for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Returns the first row whose id matches. A missing id throws out_of_range carrying the id, which
// gtest reports as a failure of the calling test.
const Json& row_with_id(const std::vector<Json>& rows, const std::string& id) {
    for (const Json& r : rows)
        if (r.at("id") == id) return r;
    throw std::out_of_range(id);
}

}  // namespace

TEST(ContentTables, PaletteAndPlayerColours) {
    EXPECT_EQ(palette::ALL.size(), 25u);
    const std::pair<std::string_view, std::string_view> sample[] = {
        {"BG", "#06060E"},     {"BORDER2", "#484864"}, {"ORANGE", "#FA4C29"},
        {"CYAN_DIM", "#008276"}, {"YELLOW_DIM", "#A08A24"}, {"PURPLE_DIM", "#5A2E82"},
        {"PINK", "#DC50A0"},   {"GRAY3", "#A0A0B4"},  {"BLACK", "#000000"},
    };
    for (const auto& [name, value] : sample) {
        auto it = std::find_if(palette::ALL.begin(), palette::ALL.end(),
                               [&name = name](const auto& p) { return p.first == name; });
        // Only nine of the 25 entries are spot-checked by name. ASSERT_NE ends the test before
        // end() could be dereferenced.
        ASSERT_NE(it, palette::ALL.end()) << name;
        EXPECT_EQ(it->second, value) << name;
    }
    // Comparing whole arrays also fixes the number of player colours at four.
    EXPECT_EQ(PLAYER_COLORS, (std::array<std::string_view, 4>{"#FA4C29", "#00DCC8", "#3CDC64", "#DC50A0"}));
}

TEST(ContentTables, StagesRiseWithTheirThresholds) {
    struct Row { const char* name; int fans; int rep; const char* color; };
    const Row rows[] = {
        {"BEDROOM DJ", 0, 0, "#A0A0B4"},     {"LOCAL SCENE", 500, 20, "#3CDC64"},
        {"REGIONAL ACT", 3000, 40, "#00DCC8"}, {"NATIONAL ACT", 8000, 65, "#FFDC3C"},
        {"INTERNATIONAL", 50000, 85, "#FA4C29"},
    };
    ASSERT_EQ(STAGES.size(), 5u);
    for (size_t i = 0; i < STAGES.size(); ++i) {
        // Each id equals its position, so a stage id can serve as an index into STAGES.
        EXPECT_EQ(STAGES[i].id, static_cast<int>(i));
        EXPECT_EQ(STAGES[i].name, rows[i].name);
        EXPECT_EQ(STAGES[i].min_fans, rows[i].fans);
        EXPECT_EQ(STAGES[i].min_rep, rows[i].rep);
        EXPECT_EQ(STAGES[i].color, rows[i].color);
    }
}

TEST(ContentTables, DefaultWeekPlanFillsTheWeek) {
    const WeekPlan& plan = DEFAULT_WEEK_PLAN();
    // Key order is part of the plan. Because the hours must add up to HOURS_PER_WEEK, raising one
    // category's hours means taking them from another.
    EXPECT_EQ(keys_of(plan),
              (std::vector<std::string>{"djing", "production", "networking", "social", "business", "rest"}));
    EXPECT_EQ(plan["djing"], 15);
    EXPECT_EQ(plan["networking"], 8);
    EXPECT_EQ(plan["rest"], 15);
    int sum = 0;
    // get<int>() throws on a non-integer value, so a fractional hour count fails here too.
    for (const auto& h : plan) sum += h.get<int>();
    EXPECT_EQ(sum, HOURS_PER_WEEK);
    EXPECT_EQ(WEEKS_PER_YEAR, 52);
}

TEST(ContentTables, ShopCataloguesAsTranscribed) {
    EXPECT_EQ(table_ids(EQUIPMENT_CATALOG()),
              (std::vector<std::string>{"ctrl_cheap", "ctrl_mid", "ctrl_pro", "cdj_setup", "full_booth",
                                        "technics", "interface", "monitors", "synth", "sampler",
                                        "studio_full"}));
    const Json& cdj = row_with_id(EQUIPMENT_CATALOG(), "cdj_setup");
    // For one row of each catalogue the whole key list is pinned, in order. Quality is a float and
    // so is compared with EXPECT_DOUBLE_EQ.
    EXPECT_EQ(keys_of(cdj), (std::vector<std::string>{"id", "name", "cat", "price", "quality", "desc", "desc_key"}));
    EXPECT_EQ(cdj["name"], "DUAL-DECK + MIXER PRO");
    EXPECT_EQ(cdj["cat"], "dj");
    EXPECT_EQ(cdj["price"], 4800);
    EXPECT_DOUBLE_EQ(cdj["quality"].get<double>(), 0.9);
    const Json& sampler = row_with_id(EQUIPMENT_CATALOG(), "sampler");
    EXPECT_EQ(sampler["cat"], "prod");
    EXPECT_EQ(sampler["price"], 500);
    EXPECT_DOUBLE_EQ(sampler["quality"].get<double>(), 0.35);

    EXPECT_EQ(table_ids(SOFTWARE_CATALOG()),
              (std::vector<std::string>{"pirated_daw", "ableton_intro", "ableton_suite", "serato", "splice",
                                        "beatport_str"}));
    const Json& pirated = row_with_id(SOFTWARE_CATALOG(), "pirated_daw");
    EXPECT_DOUBLE_EQ(pirated["prod_quality"].get<double>(), -0.3);
    EXPECT_DOUBLE_EQ(pirated["crash_risk"].get<double>(), 0.15);
    const Json& serato = row_with_id(SOFTWARE_CATALOG(), "serato");
    EXPECT_EQ(keys_of(serato), (std::vector<std::string>{"id", "name", "monthly", "onetime", "prod_quality",
                                                         "dj_quality", "crash_risk", "desc"}));
    EXPECT_EQ(serato["desc"], "DJ Performance +15%");
    EXPECT_DOUBLE_EQ(serato["monthly"].get<double>(), 9.99);
    EXPECT_DOUBLE_EQ(serato["dj_quality"].get<double>(), 0.15);
    // The type is checked apart from the value, so a float 799.0 would fail here.
    EXPECT_TRUE(row_with_id(SOFTWARE_CATALOG(), "ableton_suite")["onetime"].is_number_integer());
    EXPECT_EQ(row_with_id(SOFTWARE_CATALOG(), "ableton_suite")["onetime"], 799);

    EXPECT_EQ(table_ids(DISTRIBUTOR_CATALOG()),
              (std::vector<std::string>{"tunecore_basic", "distrokid", "amuse_pro"}));
    const Json& pro = row_with_id(DISTRIBUTOR_CATALOG(), "amuse_pro");
    EXPECT_EQ(keys_of(pro), (std::vector<std::string>{"id", "name", "desc", "desc_key", "monthly", "royalty",
                                                      "hype_bonus", "playlist_chance", "min_stage"}));
    EXPECT_EQ(pro["name"], "ArtistRoute Pro");
    EXPECT_DOUBLE_EQ(pro["monthly"].get<double>(), 49.99);
    EXPECT_DOUBLE_EQ(pro["hype_bonus"].get<double>(), 0.12);
    EXPECT_EQ(pro["min_stage"], 1);
}

TEST(ContentTables, LocalVenuesAsTranscribed) {
    ASSERT_EQ(VENUES().size(), 11u);
    EXPECT_EQ(VENUES().front()["id"], "living_room");
    EXPECT_EQ(VENUES().back()["id"], "festival_main");
    struct Row { const char* id; const char* name; int capacity; int min_stage; int fee; Json bonus; };
    const Row rows[] = {
        {"bar_mittel", "SZENEKNEIPE", 150, 1, 200, {"TECHNO", "MINIMAL", "ACID"}},
        {"arena_club", "ARENA CLUB", 5000, 3, 6000, {"HOUSE", "DRUM & BASS", "GARAGE"}},
        {"festival_main", "MAIN STAGE", 25000, 4, 30000, Json::array()},
        {"living_room", nullptr, 20, 0, 50, Json::array()},
    };
    for (const Row& r : rows) {
        const Json& v = row_with_id(VENUES(), r.id);
        // A null name skips the name check, so living_room is checked only on its numbers and
        // bonus list.
        if (r.name) {
            EXPECT_EQ(v["name"], r.name);
        }
        EXPECT_EQ(v["capacity"], r.capacity) << r.id;
        EXPECT_EQ(v["min_stage"], r.min_stage) << r.id;
        EXPECT_EQ(v["base_fee"], r.fee) << r.id;
        EXPECT_EQ(v["genre_bonus"], r.bonus) << r.id;
    }
}

TEST(ContentTables, RandomEventsAsTranscribed) {
    const auto& events = RANDOM_EVENTS();
    // The front and back ids pin the ends of the list; the rows below sample its middle.
    ASSERT_EQ(events.size(), 18u);
    EXPECT_EQ(events.front()["id"], "equip_broken");
    EXPECT_EQ(events.back()["id"], "scene_beef");
    struct Row { const char* id; const char* key; const char* type; double prob; };
    const Row rows[] = {
        {"viral_moment", "ev_viral", "good", 0.03},
        {"burnout_warn", "ev_burnout_warn", "bad", 0.05},
        {"competitor_up", "ev_competitor_up", "neutral", 0.06},
        {"label_offer", "news_label_offer_rcvd", "neutral", 0.03},
        {"venue_close", "ev_venue_close", "bad", 0.02},
    };
    for (const Row& r : rows) {
        const Json& e = row_with_id(events, r.id);
        // Every sampled event has exactly these four keys in this order. A text_key need not start
        // with ev_, as label_offer shows.
        EXPECT_EQ(keys_of(e), (std::vector<std::string>{"id", "text_key", "type", "prob"}));
        EXPECT_EQ(e["text_key"], r.key);
        EXPECT_EQ(e["type"], r.type);
        EXPECT_DOUBLE_EQ(e["prob"].get<double>(), r.prob);
    }
}

TEST(ContentTables, NamesAndTitleWords) {
    EXPECT_EQ(AI_NAMES(), (std::vector<std::string>{"DJ PHANTOM", "NACHTFALTER", "BASSGEIST", "KLANGKIND",
                                                    "SCHATTENWERK", "TONVELARJÄGER", "DUNKELSTROM",
                                                    "NEBELKIND"}));
    const auto& titles = TRACK_TITLES();
    ASSERT_EQ(titles.size(), 115u);
    EXPECT_EQ(titles.front(), "NACHTSHIFT");
    EXPECT_EQ(titles[9], "KLANGKÖRPER");
    EXPECT_EQ(titles[18], "ÜBERGANG");
    EXPECT_EQ(titles[88], "ERROR 404");
    EXPECT_EQ(titles.back(), "PORT 22");
    // "SUSTAIN" appears twice in the title list, and the count of 115 includes both copies.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "SUSTAIN"), 2);
}

TEST(ContentTables, BuiltInGenresCoverEveryMappedStyle) {
    const auto& genres = BUILTIN_GENRES();
    ASSERT_EQ(genres.size(), 37u);
    // The list is kept sorted, so std::is_sorted fails if a genre is added out of place.
    EXPECT_TRUE(std::is_sorted(genres.begin(), genres.end()));
    EXPECT_EQ(genres.front(), "140 / Dubstep");
    EXPECT_EQ(genres.back(), "UK Bass");
    EXPECT_NE(std::find(genres.begin(), genres.end(), "Garage"), genres.end());
    // Every style that GENRE_MAP maps to must be a built-in genre; a failure prints the missing
    // style.
    for (const auto& [key, style] : GENRE_MAP)
        EXPECT_NE(std::find(genres.begin(), genres.end(), style), genres.end()) << style;
}

TEST(ContentTables, WinConditionsInSetUpOrder) {
    std::vector<std::string> ids;
    for (const auto& w : WIN_CONDITIONS()) ids.push_back(w.id);
    // The vector comparison fixes both the six ids and their order.
    EXPECT_EQ(ids, (std::vector<std::string>{"sandbox", "headliner", "money", "reputation", "producer", "time"}));
}

// A key without a text would show up in the shop or on the map as the raw key.
TEST(ContentTables, EveryTranslatedTextHasATextInBothLanguages) {
    // The check counts t() returning the key unchanged as a missing text, and it runs once for
    // each language in turn.
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        for (const auto& e : RANDOM_EVENTS()) {
            const std::string key = e["text_key"].get<std::string>();
            EXPECT_NE(t(key), key) << lang;
        }
        for (const auto& w : WIN_CONDITIONS()) EXPECT_NE(t(w.name_key), w.name_key) << lang;
    }
    load_language("de");
    // A text counts as an unresolved key if it is empty or starts with equip_, venue_ or setup_.
    // rfind(prefix, 0) is used as a prefix test.
    auto not_a_key = [](const std::string& text) {
        return text.rfind("equip_", 0) != 0 && text.rfind("venue_", 0) != 0 && text.rfind("setup_", 0) != 0 &&
               !text.empty();
    };
    for (const auto* table : {&EQUIPMENT_CATALOG(), &SOFTWARE_CATALOG(), &DISTRIBUTOR_CATALOG(), &VENUES()}) {
        for (const Json& row : *table) {
            EXPECT_TRUE(not_a_key(row["name"].get<std::string>())) << row["id"];
            // desc is optional in these tables, so only rows that carry one are checked.
            if (row.contains("desc")) {
                EXPECT_TRUE(not_a_key(row["desc"].get<std::string>())) << row["id"];
            }
        }
    }
    // name() must also give a resolved text, not its name_key.
    for (const auto& w : WIN_CONDITIONS()) EXPECT_TRUE(not_a_key(w.name())) << w.id;
}
