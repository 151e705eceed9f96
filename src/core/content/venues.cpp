/*
 * Builds the list of home-city venues. It starts from the built-in rows, merges the user's venue
 * file over them through shared_merge, and appends the user's own world clubs rewritten as venue
 * rows. get_venues makes a fresh list on every call. shared_venues keeps one shared list and
 * rebuilds it only when the merged rows, the world-club object or the language differ from the
 * last build. name_now turns a name stored in a record back into the current language: it matches
 * the name against every translation of the keyed built-in rows and against the name fields of
 * user clubs.
 */
#include "core/content/venues.hpp"

#include <mutex>
#include <unordered_set>

#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/base/lang.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/world_venues.hpp"

namespace tv {

namespace {

// The genre_bonus vector becomes a JSON array as given; an empty vector gives an empty array.
Json venue(const char* id, const std::string& name, int capacity, int min_stage, int base_fee,
           std::vector<std::string> genre_bonus) {
    return Json{{"id", id},
                {"name", name},
                {"capacity", capacity},
                {"min_stage", min_stage},
                {"base_fee", base_fee},
                {"genre_bonus", genre_bonus}};
}

// A venue whose name is translated keeps its German name and, for row_text,
// the key.
Json keyed_venue(const char* id, const char* name_key, int capacity, int min_stage, int base_fee) {
    // The stored name is always the German text, whatever the current language is; name_now
    // matches it back to the key later.
    Json row = venue(id, t_in("de", name_key), capacity, min_stage, base_fee, {});
    row["name_key"] = name_key;
    return row;
}

Json number_or(const Json& club, const char* key, int fallback) {
    auto it = club.find(key);
    // A key that is present but holds no number also yields the fallback. A number is returned as
    // its own JSON value, so a fraction stays a fraction.
    if (it != club.end() && it->is_number()) return *it;
    return Json(fallback);
}

// A user world club as a venue of the home-city booking.
Json club_as_venue(const std::string& city, const Json& club) {
    const std::string name = club_name_now(club);

    // base_fee is used when it holds a number. Otherwise fee_base is read, the spelling the
    // built-in world clubs use, and 100 is the last resort.
    const Json fee = rec::has_number(club, "base_fee") ? number_or(club, "base_fee", 100)
                                                       : number_or(club, "fee_base", 100);

    // A user club's venue row always gets an empty genre_bonus array and carries its city and
    // min_rep as extra fields.
    return Json{{"id", rec::text(club, "id")},
                {"name", name},
                {"city", city},
                {"capacity", number_or(club, "capacity", 100)},
                {"min_stage", number_or(club, "min_stage", 0)},
                {"min_rep", number_or(club, "min_rep", 0)},
                {"base_fee", fee},
                {"genre_bonus", Json::array()}};
}

}  // namespace

const std::vector<Json>& VENUES() {
    // The table is built once, on first call, and is never changed afterwards. Capacity rises
    // along the rows, from 20 to 25000.
    static const std::vector<Json> table = {
        keyed_venue("living_room", "venue_wohnzimmer", 20, 0, 50),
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

// Copies the current merged world clubs, then builds the list from that copy.
std::vector<Json> get_venues() { return get_venues(get_world_clubs()); }

namespace {
std::shared_ptr<const std::vector<Json>> own_venues() {
    // shared_venues compares the returned pointer by identity, so a different pointer here causes
    // a rebuild there.
    return shared_merge("custom_venues.json", VENUES(), {"id", "name"}, {"capacity", "min_stage", "base_fee"});
}
}  // namespace

std::shared_ptr<const std::vector<Json>> shared_venues(const std::shared_ptr<const Json>& world_clubs) {
    // The merged rows and the language are fetched before the lock is taken, so no file read
    // happens while the mutex is held.
    const std::shared_ptr<const std::vector<Json>> own = own_venues();
    static std::mutex mutex;
    static std::shared_ptr<const std::vector<Json>> made_from_own;
    static std::shared_ptr<const Json> made_from_clubs;
    static std::shared_ptr<const std::vector<Json>> made;
    static std::string made_in;
    const std::string language = get_current_language();
    std::lock_guard lock(mutex);
    // Every test compares pointers or strings, never contents. Example: with the same clubs
    // pointer and the same own rows, a switch of language from "de" to "en" still forces a
    // rebuild, because user club names depend on the language.
    if (!made || own != made_from_own || world_clubs != made_from_clubs || language != made_in) {
        // A null world_clubs is read as a null Json, which get_venues walks as having no cities.
        static const Json none;
        made = std::make_shared<const std::vector<Json>>(get_venues(world_clubs ? *world_clubs : none));
        made_from_own = own;
        made_from_clubs = world_clubs;
        made_in = language;
    }
    // The caller's shared_ptr keeps this list alive even after a later call replaces `made`.
    return made;
}

std::string name_now(const std::string& stored) {
    // An empty name comes back at once, without a search.
    if (stored.empty()) return stored;
    // Each keyed built-in row is checked against its translation in every language, so a name
    // saved in one language still maps to the current one. When two keys share a translation, the
    // first key found wins.
    for (const auto* table : {&VENUES(), &EQUIPMENT_CATALOG(), &SOFTWARE_CATALOG()})
        for (const Json& row : *table) {
            const std::string key = rec::text(row, "name_key");
            if (key.empty()) continue;
            for (const auto& [code, language] : LANGUAGES())
                if (t_in(code, key) == stored) return t(key);
        }
    // Only user clubs are searched, those with `_custom` set. Built-in world club names are
    // returned as stored.
    const std::shared_ptr<const Json> clubs = shared_world_clubs();
    if (!clubs) return stored;
    for (const auto& [city, list] : clubs->items()) {
        if (!list.is_array()) continue;
        for (const Json& club : list) {
            if (!club.is_object() || !rec::flag(club, "_custom", false)) continue;
            // Any of the six name fields may match. The result is the club's name in the current
            // language, taken from club_name_now.
            for (const char* key : {"name", "name_de", "name_en", "club_name", "club_name_de", "club_name_en"})
                if (rec::text(club, key) == stored) return club_name_now(club);
        }
    }
    return stored;
}

std::vector<Json> get_venues(const Json& clubs) {
    // The merged rows are copied, so the shared list itself is never modified.
    std::vector<Json> venues = *own_venues();
    // An exception while walking the clubs ends the walk early; the venues added so far are kept.
    try {
        std::unordered_set<std::string> ids;
        for (const Json& v : venues)
            if (auto id = rec::opt_text(v, "id")) ids.insert(*id);
        for (auto city = clubs.begin(); city != clubs.end(); ++city) {
            if (!city->is_array()) continue;
            for (const Json& club : *city) {
                if (!club.is_object()) continue;
                if (!rec::flag(club, "_custom", false)) continue;
                Json v = club_as_venue(city.key(), club);
                const std::string id = v["id"].get<std::string>();
                if (ids.count(id)) continue;
                ids.insert(id);
                venues.push_back(std::move(v));
            }
        }
    } catch (...) {
        // keep the venues gathered so far
    }
    return venues;
}

}  // namespace tv
