/*
 * Tests the world data: the built-in city list WORLD_CITIES(), the built-in clubs per city
 * WORLD_CLUBS(), and get_world_clubs, which copies the built-ins and merges clubs from
 * custom_clubs.json as written by save_custom_clubs. Local helpers write the user file and read
 * ids and counts from the merged object. A user club whose id matches one already in its city
 * replaces it in place, while other clubs are appended and a new city is added as the last key.
 * city_id is stripped during the merge. An entry without a usable city is skipped, while other bad
 * entries stop the merge but keep what came before.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/content/world_venues.hpp"

using namespace tv;

namespace {

// Writes raw text so the tests can feed malformed files.
void write_clubs(const std::string& text) { write_file_atomic(userdata_path("custom_clubs.json"), text); }

std::vector<std::string> club_ids(const Json& clubs, const std::string& city) {
    std::vector<std::string> ids;
    // at(city) throws for an absent city. A club without an id shows as "?" in a failed
    // comparison.
    for (const Json& c : clubs.at(city)) ids.push_back(c.value("id", std::string("?")));
    return ids;
}

size_t club_count(const Json& clubs) {
    size_t n = 0;
    // Sums the clubs over all cities.
    for (const auto& list : clubs) n += list.size();
    return n;
}

}  // namespace

TEST(WorldCities, AsTranscribed) {
    const auto& cities = WORLD_CITIES();
    // 36 cities in a fixed order, from berlin to sydney, checked at sample rows.
    ASSERT_EQ(cities.size(), 36u);
    EXPECT_EQ(cities.front().id, "berlin");
    EXPECT_EQ(cities.back().id, "sydney");
    struct Row { size_t i; const char* id; const char* name; const char* country; int x; int y; int stage;
                 int cost; const char* region; const char* desc; };
    const Row rows[] = {
        {0, "berlin", "Berlin", "DE", 537, 95, 0, 0, "local", nullptr},
        {2, "koeln", "Köln", "DE", 519, 100, 0, 45, "local", nullptr},
        {9, "brussels", "Brüssel", "BE", 512, 100, 1, 75, "regional", nullptr},
        {15, "budapest", "Budapest", "HU", 552, 110, 2, 95, "national", "Lärm, Akvárium Club"},
        {16, "ibiza", "Ibiza", "ES", 503, 135, 2, 180, "national", "DX-11, Akropolis, Hi-Fi Ibiza – Sommer-Mekka"},
        {23, "melbourne", "Melbourne", "AU", 902, 360, 3, 1400, "international",
         "Revolver, Output, starke AU-Szene"},
        {25, "sao_paulo", "São Paulo", "BR", 370, 318, 3, 950, "international", nullptr},
        // Moved onto its own place on the coastline the map draws.
        {33, "bogota", "Bogotá", "CO", 294, 236, 4, 1150, "international", nullptr},
    };
    for (const Row& r : rows) {
        const WorldCity& c = cities[r.i];
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.name, r.name) << r.id;
        EXPECT_EQ(c.country, r.country) << r.id;
        EXPECT_EQ(c.x, r.x) << r.id;
        EXPECT_EQ(c.y, r.y) << r.id;
        EXPECT_EQ(c.stage_min, r.stage) << r.id;
        EXPECT_EQ(c.travel_cost, r.cost) << r.id;
        EXPECT_EQ(c.region, r.region) << r.id;
        // Without an inline text, desc() must equal the translation of "city_desc_<id>". It must
        // also differ from the bare key, which flags a city with no translation.
        if (r.desc) {
            EXPECT_EQ(c.desc(), r.desc) << r.id;
        } else {
            EXPECT_EQ(c.desc(), t("city_desc_" + c.id)) << r.id;
            EXPECT_NE(c.desc(), "city_desc_" + c.id) << "untranslated " << r.id;
        }
    }
}

TEST(WorldClubs, AsTranscribed) {
    const Json& clubs = WORLD_CLUBS();
    ASSERT_TRUE(clubs.is_object());
    // 36 city keys holding 84 clubs. The keys keep their stored order, which ends with brussels,
    // not with the last city of the list.
    EXPECT_EQ(clubs.size(), 36u);
    EXPECT_EQ(club_count(clubs), 84u);
    EXPECT_EQ(clubs.begin().key(), "berlin");
    EXPECT_EQ((--clubs.end()).key(), "brussels");

    std::set<std::string> city_ids;
    for (const auto& c : WORLD_CITIES()) city_ids.insert(c.id);
    // Every club key names a known city and holds at least one club.
    for (auto it = clubs.begin(); it != clubs.end(); ++it) {
        EXPECT_TRUE(city_ids.count(it.key())) << it.key();
        EXPECT_FALSE(it->empty()) << it.key();
    }

    struct Row { const char* city; size_t i; const char* id; const char* name; int capacity; int rep; int stage;
                 int fee; };
    const Row rows[] = {
        {"berlin", 0, "berghain", "Bergwerk", 1500, 70, 2, 800},
        {"berlin", 7, "kater_blau", "Kater Blau", 1200, 20, 0, 160},
        {"hamburg", 0, "uebel", "Laut & Gefährlich", 600, 25, 0, 180},
        {"london", 3, "printworks", "Druckwerk", 5000, 65, 3, 1200},
        {"detroit", 0, "movement_fest", "Motorhall Festival", 10000, 70, 3, 3000},
        {"budapest", 0, "akwarium", "Akvárium Klub", 1500, 35, 1, 280},
        {"mexico_city", 1, "bósforo_mx", "Bósforo", 400, 35, 2, 600},
        {"riad", 0, "mdlbeast_ryd", "MDL Beast Arena", 15000, 70, 4, 5000},
        {"brussels", 0, "fuse_bxl", "Fuse", 600, 30, 1, 280},
    };
    for (const Row& r : rows) {
        const Json& c = clubs.at(r.city).at(r.i);
        // Each sampled club has exactly these six fields.
        EXPECT_EQ(c, (Json{{"id", r.id}, {"name", r.name}, {"capacity", r.capacity}, {"min_rep", r.rep},
                           {"min_stage", r.stage}, {"fee_base", r.fee}}))
            << r.id;
    }
}

TEST(WorldClubs, WithoutUserClubsACopyOfTheBuiltIns) {
    // The result is a copy: changing or erasing in it leaves WORLD_CLUBS() untouched, as the
    // checks below confirm.
    Json clubs = get_world_clubs();
    EXPECT_EQ(clubs, WORLD_CLUBS());
    clubs["berlin"][0]["name"] = "changed";
    clubs.erase("hamburg");
    EXPECT_EQ(WORLD_CLUBS()["berlin"][0]["name"], "Bergwerk");
    EXPECT_TRUE(WORLD_CLUBS().contains("hamburg"));
}

TEST(WorldClubs, UserClubsReplaceInPlaceOrJoinTheirCity) {
    // Entries without a city_id or with an empty one are skipped. tresor replaces berlin's second
    // club in place, and oslo is a new city. The second hamburg x1 replaces the first. tresor in
    // paris is appended, because ids are matched only within one city.
    write_clubs(R"([
        {"id": "no_city", "name": "Nowhere"},
        {"city_id": "", "id": "empty_city"},
        {"city_id": "berlin", "id": "tresor", "name": "Mein Reaktor", "club_name": "Mein Reaktor",
         "name_de": "Mein Reaktor", "name_en": "My Reactor", "capacity": 900, "base_fee": 400, "fee_base": 400,
         "styles": ["Techno"], "bpm_range": [125, 145], "prestige": 1, "personality": "fair", "_custom": true},
        {"city_id": "oslo", "id": "blaa", "name": "Blå", "_custom": true},
        {"city_id": "hamburg", "id": "x1", "name": "First"},
        {"city_id": "hamburg", "id": "x1", "name": "Second"},
        {"city_id": "paris", "id": "tresor", "name": "Same id elsewhere"}
    ])");
    const Json clubs = get_world_clubs();
    EXPECT_EQ(club_ids(clubs, "berlin"), (std::vector<std::string>{"berghain", "tresor", "watergate", "sisyphos",
                                                                   "about_blank", "ohm", "kitkat", "kater_blau"}));
    // The merged club loses city_id and keeps every other field, including "_custom".
    const Json& mine = clubs["berlin"][1];
    EXPECT_FALSE(mine.contains("city_id"));
    EXPECT_EQ(mine["name_en"], "My Reactor");
    EXPECT_EQ(mine["bpm_range"], Json::array({125, 145}));
    EXPECT_EQ(mine["_custom"], true);

    EXPECT_EQ(club_ids(clubs, "oslo"), (std::vector<std::string>{"blaa"}));
    EXPECT_EQ((--clubs.end()).key(), "oslo");
    EXPECT_EQ(club_ids(clubs, "hamburg"),
              (std::vector<std::string>{"uebel", "hafenklang", "golem", "hv_hamburg", "x1"}));
    EXPECT_EQ(clubs["hamburg"][4]["name"], "Second");
    EXPECT_EQ(club_ids(clubs, "paris").back(), "tresor");
    // Three clubs are added: blaa, x1 and paris's tresor. Berlin's replacement adds none.
    EXPECT_EQ(club_count(clubs), 84u + 3u);
    EXPECT_EQ(WORLD_CLUBS()["berlin"][1]["name"], "Reaktor");
}

TEST(WorldClubs, AFaultInTheUserFileKeepsWhatWasMerged) {
    // The bare 42 stops the merge: "a" is kept and "b" after it is not, so the count is 84 + 1.
    write_clubs(R"([{"city_id": "berlin", "id": "a", "name": "A"}, 42, {"city_id": "berlin", "id": "b"}])");
    EXPECT_EQ(club_ids(get_world_clubs(), "berlin").back(), "a");
    EXPECT_EQ(club_count(get_world_clubs()), 85u);

    // A top-level object, cut-off JSON and empty text each leave exactly the built-ins.
    for (const char* text : {"{\"city_id\": \"berlin\", \"id\": \"a\"}", "[{\"city_id\": ", ""}) {
        write_clubs(text);
        EXPECT_EQ(get_world_clubs(), WORLD_CLUBS()) << text;
    }
}

TEST(WorldClubs, SavedClubsAreMergedAtTheNextRead) {
    // An empty list is saved as "[]" and merges nothing.
    ASSERT_TRUE(save_custom_clubs({}));
    EXPECT_EQ(read_file(userdata_path("custom_clubs.json")), "[]");
    EXPECT_EQ(get_world_clubs(), WORLD_CLUBS());

    ASSERT_TRUE(save_custom_clubs({Json{{"city_id", "koeln"}, {"id", "keller"}, {"name", "Keller"},
                                        {"club_name", "Keller"}, {"_custom", true}}}));
    const Json clubs = get_world_clubs();
    EXPECT_EQ(club_ids(clubs, "koeln").back(), "keller");
    // The saved city_id is stripped when the club is merged into koeln.
    EXPECT_EQ(clubs["koeln"].back(),
              (Json{{"id", "keller"}, {"name", "Keller"}, {"club_name", "Keller"}, {"_custom", true}}));
}
