/*
 * Tests how user JSON files in the user-data folder are merged over the built-in catalogues,
 * venues, events, world clubs and genres, and how they are written back. Each test writes files
 * through write_user, then compares the getters' results with the built-in tables, which stay
 * unchanged. The fixture clears STYLE_BPM and loads German before and after each test, because
 * user styles register tempo ranges in that shared table and some tests switch language. Broken,
 * too deeply nested or missing files leave the built-ins alone, and a file's parse is reused until
 * the file changes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>

#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/genres.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/music/music_catalog.hpp"
#include "core/base/paths.hpp"
#include "core/content/random_events.hpp"
#include "core/content/styles.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

struct CustomContent : ::testing::Test {
    void SetUp() override {
        STYLE_BPM().reset();
        load_language("de");
    }
    void TearDown() override {
        STYLE_BPM().reset();
        load_language("de");
    }
    static void write_user(const std::string& name, const std::string& text) {
        write_file_atomic(userdata_path(name), text);
    }
};

std::vector<std::string> custom_ids(const std::vector<Json>& rows) {
    std::vector<std::string> ids;
    // value() gives "?" for a row without an id instead of throwing, so the list still shows where
    // such a row ends up.
    for (const Json& r : rows) ids.push_back(r.value("id", std::string("?")));
    return ids;
}

}  // namespace

// No user file is written here, so every getter must give its built-in table unchanged.
TEST_F(CustomContent, WithoutUserFilesTheGettersGiveTheBuiltIns) {
    EXPECT_EQ(get_equipment_catalog(), EQUIPMENT_CATALOG());
    EXPECT_EQ(get_software_catalog(), SOFTWARE_CATALOG());
    EXPECT_EQ(get_distributor_catalog(), DISTRIBUTOR_CATALOG());
    EXPECT_EQ(get_venues(), VENUES());
    EXPECT_EQ(get_random_events(), RANDOM_EVENTS());
    EXPECT_EQ(get_all_genres(), BUILTIN_GENRES());
}

TEST_F(CustomContent, UserGearReplacesByIdOrFollowsTheBuiltIns) {
    // The file mixes valid rows with a repeated id, a row without an id, rows with a missing or
    // text price and a bare string. Only rows with an id and a numeric price survive.
    write_user("custom_equipment.json", R"([
        {"id": "custom_dj_1", "name": "FIRST", "cat": "dj", "price": 10, "quality": 0.5, "desc": ""},
        {"id": "ctrl_cheap", "name": "MEIN CONTROLLER", "name_de": "MEIN CONTROLLER", "name_en": "MY CONTROLLER",
         "cat": "dj", "price": 99, "quality": 0.45, "desc": "eigen", "desc_de": "eigen", "desc_en": "own"},
        {"id": "custom_dj_1", "name": "SECOND", "cat": "dj", "price": 20, "quality": 0.5, "desc": ""},
        {"name": "NO ID", "cat": "prod", "price": 5},
        {"id": "no_price", "name": "X", "cat": "prod"},
        {"id": "text_price", "name": "X", "cat": "prod", "price": "100"},
        "not a record"
    ])");
    const auto gear = get_equipment_catalog();
    // The 11 built-ins come first, with ctrl_cheap overwritten at index 0. Both custom_dj_1 rows
    // follow in file order, so a repeated user id is appended twice, not merged.
    EXPECT_EQ(custom_ids(gear), (std::vector<std::string>{"ctrl_cheap", "ctrl_mid", "ctrl_pro", "cdj_setup",
                                                      "full_booth", "technics", "interface", "monitors", "synth",
                                                      "sampler", "studio_full", "custom_dj_1", "custom_dj_1"}));
    // the user row takes the built-in place whole, with every key it carries
    EXPECT_EQ(gear[0]["price"], 99);
    EXPECT_EQ(gear[0]["name_en"], "MY CONTROLLER");
    EXPECT_EQ(gear[0]["desc_en"], "own");
    EXPECT_EQ(gear[11]["name"], "FIRST");
    EXPECT_EQ(gear[12]["name"], "SECOND");
    // the built-in table itself stays as it was
    EXPECT_EQ(EQUIPMENT_CATALOG()[0]["price"], 150);
}

TEST_F(CustomContent, OtherCataloguesMergeTheSameWay) {
    write_user("custom_software.json",
               R"([{"id": "serato", "name": "MY DJ SOFT", "monthly": 4.99, "onetime": 0, "prod_quality": 0.0,
                    "dj_quality": 0.2, "crash_risk": 0.0, "desc": "x"},
                   {"id": "custom_sw_1", "name": "NEW", "monthly": 0, "onetime": 50}])");
    write_user("custom_distributors.json", R"([{"id": "my_dist", "name": "Mine", "monthly": 1.0}])");
    write_user("custom_events.json",
               R"([{"id": "custom_event_1", "text": "Ein Fan schenkt dir Platten", "type": "good", "prob": 0.1,
                    "money": 0, "fans": 20, "reputation": 1},
                   {"id": "custom_event_2", "text": "kein prob", "type": "bad"}])");
    write_user("custom_venues.json",
               R"([{"id": "bar_klein", "name": "NEUE BAR", "capacity": 90, "min_stage": 0, "base_fee": 150,
                    "genre_bonus": ["HOUSE"]},
                   {"id": "keller", "name": "KELLER", "capacity": 60, "min_stage": 0, "base_fee": 80}])");

    // serato is replaced at its built-in index 3, and custom_sw_1 is appended even though it lacks
    // most software keys: 6 + 1 = 7.
    const auto software = get_software_catalog();
    ASSERT_EQ(software.size(), 7u);
    EXPECT_EQ(software[3]["name"], "MY DJ SOFT");
    EXPECT_EQ(software[6]["id"], "custom_sw_1");

    const auto dists = get_distributor_catalog();
    ASSERT_EQ(dists.size(), 4u);
    EXPECT_EQ(dists[3]["id"], "my_dist");

    // custom_event_2 has no prob and is dropped, so only one event is added: 18 + 1 = 19. A user
    // event carries plain text in place of a text_key.
    const auto events = get_random_events();
    ASSERT_EQ(events.size(), 19u);
    EXPECT_EQ(events[18]["text"], "Ein Fan schenkt dir Platten");
    EXPECT_FALSE(events[18].contains("text_key"));

    // bar_klein takes index 1 with its new genre_bonus. keller has no genre_bonus and is still
    // appended at 11.
    const auto venues = get_venues();
    ASSERT_EQ(venues.size(), 12u);
    EXPECT_EQ(venues[1]["name"], "NEUE BAR");
    EXPECT_EQ(venues[1]["genre_bonus"], Json::array({"HOUSE"}));
    EXPECT_EQ(venues[11]["id"], "keller");
}

TEST_F(CustomContent, BrokenUserFilesGiveTheBuiltIns) {
    // The cases are empty text, a cut-off list, an object instead of a list, a list with no
    // records and a bare string. Each is written to all five files and must give the built-ins.
    const char* broken[] = {"", "[{\"id\": ", "{\"id\": \"x\", \"prob\": 0.5, \"name\": \"X\"}", "[1, \"two\", null]",
                            "\"text\""};
    const char* files[] = {"custom_equipment.json", "custom_software.json", "custom_distributors.json",
                           "custom_venues.json", "custom_events.json"};
    for (const char* text : broken) {
        for (const char* f : files) write_user(f, text);
        EXPECT_EQ(get_equipment_catalog(), EQUIPMENT_CATALOG()) << text;
        EXPECT_EQ(get_software_catalog(), SOFTWARE_CATALOG()) << text;
        EXPECT_EQ(get_distributor_catalog(), DISTRIBUTOR_CATALOG()) << text;
        EXPECT_EQ(get_venues(), VENUES()) << text;
        EXPECT_EQ(get_random_events(), RANDOM_EVENTS()) << text;
    }
}

TEST_F(CustomContent, FilesNestedTooDeepCountAsEmptyAndStayAsTheyAre) {
    // 100,000 open brackets once overflowed the stack in the merge; a valid
    // list one level past the limit is refused the same way.
    const std::string deep[] = {std::string(100000, '['),
                                "[" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "]"};
    const char* files[] = {"custom_equipment.json", "custom_software.json", "custom_distributors.json",
                           "custom_venues.json",    "custom_events.json",   "custom_clubs.json",
                           "custom_styles.json"};
    for (const std::string& text : deep) {
        for (const char* f : files) write_user(f, text);
        EXPECT_EQ(get_equipment_catalog(), EQUIPMENT_CATALOG());
        EXPECT_EQ(get_software_catalog(), SOFTWARE_CATALOG());
        EXPECT_EQ(get_distributor_catalog(), DISTRIBUTOR_CATALOG());
        EXPECT_EQ(get_venues(), VENUES());
        EXPECT_EQ(get_random_events(), RANDOM_EVENTS());
        EXPECT_EQ(get_world_clubs(), WORLD_CLUBS());
        EXPECT_EQ(get_all_genres(), BUILTIN_GENRES());
        EXPECT_TRUE(_get_custom_genre_map().empty());
        // The files on disk are left as written; rejecting them neither rewrites nor deletes them.
        for (const char* f : files) EXPECT_EQ(read_file(userdata_path(f)), text) << f;
    }
}

TEST_F(CustomContent, AFileIsReadOnceAndAHandEditCountsFromTheNextRead) {
    const fs::path path = userdata_path("custom_software.json");
    const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    write_user("custom_software.json", R"([{"id": "aa", "name": "A"}])");
    fs::last_write_time(path, an_hour_ago);  // old enough for its parse to be kept
    // Two reads in a row give the same result from the kept parse.
    EXPECT_EQ(custom_ids(get_software_catalog()).back(), "aa");
    EXPECT_EQ(custom_ids(get_software_catalog()).back(), "aa");

    // In place, the same size, the time put back: the change time tells.
    const auto rewrite = [&](const char* text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    };
    rewrite(R"([{"id": "bb", "name": "B"}])");
    // "bb" has the same size as "aa" and the modify time is put back, so the change can only be
    // noticed through the change time.
    fs::last_write_time(path, an_hour_ago);
    EXPECT_EQ(custom_ids(get_software_catalog()).back(), "bb");
    // Another size, just written: read at once, and again while that recent.
    rewrite(R"([{"id": "ccc", "name": "C"}])");
    EXPECT_EQ(custom_ids(get_software_catalog()).back(), "ccc");
    // A clubs file takes effect at once as well, so the world clubs now differ from the built-in
    // set.
    write_user("custom_clubs.json", R"([{"city_id": "berlin", "id": "eigen", "name": "Eigen"}])");
    EXPECT_NE(get_world_clubs(), WORLD_CLUBS());
    // Gone: the built-ins alone.
    fs::remove(path);
    fs::remove(userdata_path("custom_clubs.json"));
    EXPECT_EQ(get_software_catalog(), SOFTWARE_CATALOG());
    EXPECT_EQ(get_world_clubs(), WORLD_CLUBS());
}

// _loc prefers the field with the current language's suffix when it is non-empty, and otherwise
// the plain field. A missing field or a non-object gives an empty text.
TEST_F(CustomContent, LocPicksTheCurrentLanguage) {
    const Json both = {{"name", "Plain"}, {"name_de", "Deutsch"}, {"name_en", "English"}, {"desc", "D"}};
    const Json only_plain = {{"name", "Plain"}, {"name_de", ""}};
    EXPECT_EQ(_loc(both), "Deutsch");
    EXPECT_EQ(_loc(only_plain), "Plain");
    // There is no desc_de here, so the plain desc is used.
    EXPECT_EQ(_loc(both, "desc"), "D");
    EXPECT_EQ(_loc(Json::object(), "desc"), "");
    EXPECT_EQ(_loc(Json("not a record")), "");
    load_language("en");
    EXPECT_EQ(_loc(both), "English");
    EXPECT_EQ(_loc(only_plain), "Plain");
}

TEST_F(CustomContent, UserWorldClubsBecomeLocalVenues) {
    // Of the five rows, the unflagged one gives no venue, and neither does bar_klein, whose id a
    // local venue already has. That leaves 11 + 3 = 14.
    write_user("custom_clubs.json", R"([
        {"city_id": "berlin", "id": "bar_klein", "name": "Doppelt", "_custom": true},
        {"city_id": "hamburg", "id": "my_club", "name": "MY CLUB", "name_de": "MEIN CLUB", "name_en": "MY CLUB",
         "club_name": "Clubname", "capacity": 250, "min_rep": 10, "min_stage": 1, "base_fee": 300,
         "fee_base": 300, "_custom": true},
        {"city_id": "oslo", "id": "c2", "club_name": "CLUB C", "name": "Name C", "fee_base": 222, "_custom": true},
        {"city_id": "paris", "id": "c3", "name": "Nur Name", "_custom": true},
        {"city_id": "paris", "id": "not_flagged", "name": "Ohne Flag", "base_fee": 1}
    ])");
    auto venues = get_venues();
    ASSERT_EQ(venues.size(), 14u);
    EXPECT_EQ(venues[1]["name"], "KIEZ-BAR");  // a local venue keeps its id
    // A converted club has exactly these keys, and city_id becomes city. In German the name comes
    // from name_de ahead of club_name.
    const Json expected_mine = {{"id", "my_club"},   {"name", "MEIN CLUB"}, {"city", "hamburg"},
                                {"capacity", 250},   {"min_stage", 1},      {"min_rep", 10},
                                {"base_fee", 300},   {"genre_bonus", Json::array()}};
    EXPECT_EQ(venues[11], expected_mine);
    // world-club order: the built-in cities first, a new city after them
    EXPECT_EQ(venues[12]["id"], "c3");
    EXPECT_EQ(venues[12]["name"], "Nur Name");
    // c3 has only a name, so capacity and base_fee fall back to 100 each.
    EXPECT_EQ(venues[12]["capacity"], 100);
    EXPECT_EQ(venues[12]["base_fee"], 100);
    EXPECT_EQ(venues[13]["id"], "c2");
    // c2 has no localised name, so club_name is taken over name, and fee_base fills base_fee.
    EXPECT_EQ(venues[13]["name"], "CLUB C");
    EXPECT_EQ(venues[13]["base_fee"], 222);
    EXPECT_EQ(venues[13]["city"], "oslo");

    load_language("en");
    EXPECT_EQ(get_venues()[11]["name"], "MY CLUB");
    EXPECT_EQ(shared_venues(shared_world_clubs())->at(11)["name"], "MY CLUB") << "the shared list follows the switch";
}

// A user's club, gear and software and a built-in venue of a translated
// name read in the language of the moment, also where a record kept the
// name of an earlier language (an offer, a gig, a news line).
TEST_F(CustomContent, NamesReadInTheLanguageOfTheMoment) {
    write_user("custom_clubs.json", R"([{"city_id": "hamburg", "id": "keller", "name": "Keller", "name_de": "Keller",
        "name_en": "Cellar", "club_name": "Keller", "_custom": true}])");
    write_user("custom_equipment.json", R"([{"id": "custom_dj_1", "name": "Pult", "name_de": "Pult", "name_en": "Deck",
        "desc": "Alt", "desc_de": "Alt", "desc_en": "Old", "cat": "dj", "price": 90, "quality": 0.5}])");
    // The club record is taken once, under German, and read again after each language switch, as a
    // stored record would be.
    const Json club = get_world_clubs()["hamburg"].back();
    const Json& living_room = VENUES().front();
    const std::vector<Json> gear = get_equipment_catalog();
    struct Case {
        const char* language;
        const char* club;
        const char* living_room;
        const char* deck;
        const char* deck_desc;
    } cases[] = {{"de", "Keller", "WOHNZIMMER-PARTY", "Pult", "Alt"}, {"en", "Cellar", "LIVING ROOM PARTY", "Deck", "Old"}};
    for (const Case& c : cases) {
        load_language(c.language);
        // club_name_now and row_text pick the field for the language just loaded; gear_name finds
        // the user item by its id.
        EXPECT_EQ(club_name_now(club), c.club) << c.language;
        EXPECT_EQ(row_text(living_room), c.living_room) << c.language;
        EXPECT_EQ(row_text(gear.back()), c.deck) << c.language;
        EXPECT_EQ(row_text(gear.back(), "desc"), c.deck_desc) << c.language;
        EXPECT_EQ(gear_name("custom_dj_1"), c.deck) << c.language;
        // name_now maps a name stored in either language to the current one. An unknown name such
        // as "Tresor" is left as it is.
        for (const char* kept : {"Keller", "Cellar"}) EXPECT_EQ(name_now(kept), c.club) << c.language << " " << kept;
        for (const char* kept : {"WOHNZIMMER-PARTY", "LIVING ROOM PARTY"})
            EXPECT_EQ(name_now(kept), c.living_room) << c.language << " " << kept;
        EXPECT_EQ(name_now("Tresor"), "Tresor");
    }
    load_language("de");
}

TEST_F(CustomContent, AllGenresAddCatalogueAndUserStyles) {
    // Catalogue entries add their style or genre field. "techno" counts apart from "Techno", so
    // names are matched case-sensitively.
    write_json_file(catalog_path(), Json::parse(R"({"entries": [
        {"style": "Techno"}, {"style": "Lo-Fi"}, {"style": "techno"}, {"genre": "Zydeco"}
    ]})"));
    // The user file mixes a padded plain name, an object with reversed bounds and aliases in a
    // comma list, bounds given as text and as a fraction, a built-in name and an empty string.
    write_user("custom_styles.json", R"([
        "  Vaporwave ",
        {"name": " Goa ", "bpm_lo": 150, "bpm_hi": 140, "aliases": "goa trance, Psy Goa ,"},
        {"name": "Lo-Fi", "bpm_lo": "70", "bpm_hi": 90.9},
        {"name": "Techno"},
        ""
    ])");
    const auto genres = get_all_genres();
    EXPECT_EQ(genres.size(), 37u + 5u);  // Lo-Fi, techno, Zydeco, Vaporwave, Goa
    EXPECT_TRUE(std::is_sorted(genres.begin(), genres.end()));
    // Each name appears exactly once. Neither the catalogue nor the user file adds the built-in
    // Techno again, and the empty string adds nothing.
    for (const char* name : {"Lo-Fi", "techno", "Zydeco", "Vaporwave", "Goa", "Techno"})
        EXPECT_EQ(std::count(genres.begin(), genres.end(), name), 1) << name;

    // each user style with a range, and each of its aliases, got that range
    EXPECT_EQ(STYLE_BPM().get("Goa"), (BpmRange{140, 150}));
    EXPECT_EQ(STYLE_BPM().get("goa trance"), (BpmRange{140, 150}));
    EXPECT_EQ(STYLE_BPM().get("Psy Goa"), (BpmRange{140, 150}));
    // "70" is read from text, and 90.9 drops its fraction to 90.
    EXPECT_EQ(STYLE_BPM().get("Lo-Fi"), (BpmRange{70, 90}));
    EXPECT_EQ(STYLE_BPM().get("Techno"), (BpmRange{125, 145}));  // a bare name takes the default range
    EXPECT_FALSE(STYLE_BPM().get("Vaporwave"));                  // a plain name has no range
}

TEST_F(CustomContent, AnUnreadableTempoDropsEveryUserStyle) {
    write_user("custom_styles.json", R"([
        {"name": "Goa", "bpm_lo": 140, "bpm_hi": 150},
        {"name": "Broken", "bpm_lo": "fast"},
        "Vaporwave"
    ])");
    // One unreadable bound, "fast", makes the whole load return empty, so none of the three styles
    // reaches the genre list.
    EXPECT_TRUE(_load_custom_genres().empty());
    EXPECT_EQ(get_all_genres(), BUILTIN_GENRES());
    // what was entered before the fault stays entered
    EXPECT_EQ(STYLE_BPM().get("Goa"), (BpmRange{140, 150}));
    // Broken stops the load, so it never gets a range.
    EXPECT_FALSE(STYLE_BPM().get("Broken"));

    // A broken styles file, and then a broken music catalogue, each leave the built-in genres.
    write_user("custom_styles.json", "{broken");
    EXPECT_EQ(get_all_genres(), BUILTIN_GENRES());
    write_file_atomic(catalog_path(), "{broken");
    EXPECT_EQ(get_all_genres(), BUILTIN_GENRES());
}

// Aliases that are not a text cost the aliases only; tempo bounds the table
// cannot hold are kept at its limits, never wrapped into another tempo.
TEST_F(CustomContent, OddUserStyleEntriesKeepTheStyle) {
    write_user("custom_styles.json", R"([
        {"name": "Goa", "bpm_lo": 140, "bpm_hi": 150, "aliases": ["psy goa"]},
        {"name": "Huge", "bpm_lo": 1e300, "bpm_hi": -5000000000},
        {"name": "Long", "bpm_lo": "99999999999999999999", "bpm_hi": 4294967426}
    ])");
    // All three styles load. The list-form aliases are ignored, and out-of-range bounds are
    // clamped rather than refused.
    EXPECT_EQ(_load_custom_genres(), (std::vector<std::string>{"Goa", "Huge", "Long"}));
    EXPECT_EQ(STYLE_BPM().get("Goa"), (BpmRange{140, 150}));
    EXPECT_FALSE(STYLE_BPM().get("psy goa"));
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // 1e300 clamps to int max and -5000000000 to int min, and they are ordered into {min, max}.
    EXPECT_EQ(STYLE_BPM().get("Huge"), (BpmRange{kMin, kMax}));
    // The long text and 4294967426 both clamp to int max. Cut to 32 bits, 4294967426, which is
    // 2^32 + 130, would wrap to 130.
    EXPECT_EQ(STYLE_BPM().get("Long"), (BpmRange{kMax, kMax}));
}

TEST_F(CustomContent, SavedEntriesAreReadBack) {
    const std::vector<Json> entries = {
        {{"id", "custom_prod_1"}, {"name", "KLANGKÖRPER"}, {"cat", "prod"}, {"price", 300}, {"quality", 0.5},
         {"desc", "Für Ä"}}};
    ASSERT_TRUE(save_custom_entries("custom_equipment.json", entries));
    const std::string text = read_file(userdata_path("custom_equipment.json"));
    EXPECT_NE(text.find("KLANGKÖRPER"), std::string::npos);  // non-ASCII kept as written
    // Inside a list, an indent of 2 puts each entry's keys four spaces in.
    EXPECT_NE(text.find("\n    \"id\""), std::string::npos);  // indent of 2 inside a list
    // custom_prod_1 is not a built-in id, so the saved row reads back as the last catalogue entry.
    EXPECT_EQ(get_equipment_catalog().back(), entries[0]);

    // An empty list is written out as [], so the file exists and reads back as an empty array.
    ASSERT_TRUE(save_custom_entries("custom_events.json", {}));
    EXPECT_EQ(read_json_file(userdata_path("custom_events.json")), Json::array());
}

TEST_F(CustomContent, AFailedWriteIsReportedByTheResult) {
    const fs::path dir = tvtest::test_home() / ".tonvelar_userdata";
    fs::create_directories(dir);
    // A directory at the file's path makes the write fail, so save_custom_entries must return
    // false. The getter, finding no readable file there, gives the built-ins.
    fs::create_directories(dir / "custom_software.json");  // a folder where the file should be
    EXPECT_FALSE(save_custom_entries("custom_software.json", {Json{{"id", "x"}, {"name", "X"}}}));
    EXPECT_EQ(get_software_catalog(), SOFTWARE_CATALOG());
}
