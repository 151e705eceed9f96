/*
 * Builds the game's venue list as JSON records from three sources in order: a built-in table of
 * eleven venues, the custom venues loaded from "custom_venues.json" and passed through
 * keep_complete, and then the user's world clubs marked "_custom", which are turned into venues of
 * their city. Both the built-in table and the world-club conversion write id, name, capacity,
 * min_stage, base_fee and genre_bonus. World clubs are added only under an id not already in the
 * list. A failure while reading the world clubs keeps whatever was gathered before it.
 */
#include "core/venues.hpp"

#include <unordered_set>

#include "core/custom_content.hpp"
#include "core/lang.hpp"
#include "core/world_venues.hpp"

namespace tv {

namespace {

// An empty genre_bonus list, as for the living room and the festival stages, gives the venue no
// favoured genre.
Json venue(const char* id, const std::string& name, int capacity, int min_stage, int base_fee,
           std::vector<std::string> genre_bonus) {
    return Json{{"id", id},
                {"name", name},
                {"capacity", capacity},
                {"min_stage", min_stage},
                {"base_fee", base_fee},
                {"genre_bonus", genre_bonus}};
}

// A present key counts only if it holds a non-empty string, so a number or "" under the key is
// treated as missing.
bool truthy_text(const Json& club, const char* key) {
    auto it = club.find(key);
    return it != club.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// A numeric string such as "300" is not a number here and falls back.
Json number_or(const Json& club, const char* key, int fallback) {
    auto it = club.find(key);
    if (it != club.end() && it->is_number()) return *it;
    return Json(fallback);
}

// A user world club as a venue of the home-city booking.
Json club_as_venue(const std::string& city, const Json& club) {
    // The name is taken from the first of name_de (read through _loc with "name"), club_name and
    // name that holds text; it stays empty when none does.
    std::string name;
    if (truthy_text(club, "name_de"))
        name = _loc(club, "name");
    else if (truthy_text(club, "club_name"))
        name = club["club_name"].get<std::string>();
    else if (truthy_text(club, "name"))
        name = club["name"].get<std::string>();

    // base_fee wins over fee_base; a club with neither, or with only non-numeric values, costs
    // 100.
    Json fee = 100;
    if (auto it = club.find("base_fee"); it != club.end() && it->is_number())
        fee = *it;
    else if (auto jt = club.find("fee_base"); jt != club.end() && jt->is_number())
        fee = *jt;

    // A club without a text id gets the empty string, and its genre bonus is always empty; min_rep
    // is carried over, a key the built-in table never sets.
    return Json{{"id", truthy_text(club, "id") ? club["id"].get<std::string>() : std::string()},
                {"name", name},
                {"city", city},
                {"capacity", number_or(club, "capacity", 100)},
                {"min_stage", number_or(club, "min_stage", 0)},
                {"min_rep", number_or(club, "min_rep", 0)},
                {"base_fee", fee},
                {"genre_bonus", Json::array()}};
}

}  // namespace

// The table is built once, on the first call, so the text t("venue_wohnzimmer") returns at that
// moment is kept for the rest of the run.
const std::vector<Json>& VENUES() {
    static const std::vector<Json> table = {
        venue("living_room", t("venue_wohnzimmer"), 20, 0, 50, {}),
        venue("bar_klein", "KIEZ-BAR", 80, 0, 130, {"TECHNO", "HOUSE"}),
        venue("bar_mittel", "SZENEKNEIPE", 150, 1, 200, {"TECHNO", "MINIMAL", "ACID"}),
        venue("club_klein", "UNDERGROUND CLUB", 300, 1, 400, {"TECHNO", "INDUSTRIAL", "ACID"}),
        venue("club_mittel", "STADTCLUB", 600, 2, 900, {"HOUSE", "TECHNO", "DRUM & BASS"}),
        venue("club_gross", "GROSSCLUB", 1200, 2, 2000, {"HOUSE", "TRANCE", "TECHNO"}),
        venue("warehouse", "WAREHOUSE RAVE", 2000, 3, 3000, {"TECHNO", "INDUSTRIAL", "HARDCORE"}),
        venue("festival_small", "OPEN AIR", 3000, 3, 4000, {"TECHNO", "HOUSE", "TRANCE"}),
        venue("arena_club", "ARENA CLUB", 5000, 3, 6000, {"HOUSE", "DRUM & BASS", "GARAGE"}),
        venue("festival_mid", "FESTIVAL STAGE", 8000, 4, 12000, {}),
        venue("festival_main", "MAIN STAGE", 25000, 4, 30000, {}),
    };
    return table;
}

std::vector<Json> get_venues() {
    std::vector<Json> venues =
        _merge(VENUES(), keep_complete(_load_custom("custom_venues.json"), {"id", "name"},
                                       {"capacity", "min_stage", "base_fee"}));
    try {
        // Seeding the set from the merged list stops a world club from re-adding an id the table
        // or the custom file already holds.
        std::unordered_set<std::string> ids;
        for (const Json& v : venues)
            if (v.contains("id") && v["id"].is_string()) ids.insert(v["id"].get<std::string>());
        const Json clubs = get_world_clubs();
        for (auto city = clubs.begin(); city != clubs.end(); ++city) {
            if (!city->is_array()) continue;
            for (const Json& club : *city) {
                if (!club.is_object()) continue;
                auto flag = club.find("_custom");
                // Only clubs whose "_custom" is the boolean true are added; a missing, false or
                // non-boolean flag skips the club.
                if (flag == club.end() || !flag->is_boolean() || !flag->get<bool>()) continue;
                Json v = club_as_venue(city.key(), club);
                const std::string id = v["id"].get<std::string>();
                // Ids without text map to "", so the first such club is added and every later one
                // is skipped as a duplicate.
                if (ids.count(id)) continue;
                ids.insert(id);
                venues.push_back(std::move(v));
            }
        }
    } catch (...) {
        // keep the venues gathered so far
    }
    // The list is rebuilt and returned as a fresh copy on every call.
    return venues;
}

}  // namespace tv
