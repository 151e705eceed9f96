/*
 * Holds the world map's cities and their clubs, and merges the user's club file into those clubs.
 * The built-in clubs live in a flat row table that is grouped, once, into a JSON object keyed by
 * city. shared_world_clubs reads custom_clubs.json through the file cache and merges it over that
 * object. It keeps the merge until the cache hands back a different parse, and get_world_clubs
 * copies it. club_name_now picks a club's name for the current language. check_custom_clubs vets
 * the user's file and save_custom_clubs writes it.
 */
#include "core/content/world_venues.hpp"

#include <filesystem>
#include <memory>
#include <mutex>

#include "core/base/file_cache.hpp"
#include "core/content/custom_content.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"

namespace tv {

namespace {

// A plain pass-through, so each table row below reads as one call; the arguments fill WorldCity in
// the order of its fields.
WorldCity city(const char* id, const char* name, const char* country, int x, int y, int stage_min,
               int travel_cost, const char* region, const char* desc_key) {
    return WorldCity{id, name, country, x, y, stage_min, travel_cost, region, desc_key};
}

// One built-in club. WORLD_CLUBS turns it into a JSON record with every field except `city`, which
// becomes the key of the club's list. The field name fee_base is the one club_as_venue falls back
// to.
struct ClubRow {
    const char* city;
    const char* id;
    const char* name;
    int capacity;
    int min_rep;
    int min_stage;
    int fee_base;
};

// Grouped by city; a city's list follows the order of its rows here.
constexpr ClubRow kClubs[] = {
        {"berlin", "berghain", "Bergwerk", 1500, 70, 2, 800},
        {"berlin", "tresor", "Reaktor", 800, 40, 1, 350},
        {"berlin", "watergate", "Flusstor", 600, 35, 1, 300},
        {"berlin", "sisyphos", "Sisyphos", 2000, 30, 1, 250},
        {"berlin", "about_blank", "About Blank", 500, 20, 0, 150},
        {"berlin", "ohm", "OHM", 250, 15, 0, 100},
        {"berlin", "kitkat", "KatzKlub", 700, 25, 0, 180},
        {"berlin", "kater_blau", "Kater Blau", 1200, 20, 0, 160},
        {"hamburg", "uebel", "Laut & Gefährlich", 600, 25, 0, 180},
        {"hamburg", "hafenklang", "Hafenklang", 300, 10, 0, 80},
        {"hamburg", "golem", "Golem", 400, 20, 0, 130},
        {"hamburg", "hv_hamburg", "Hühnerposten", 800, 30, 1, 220},
        {"koeln", "bootshaus", "Maschinenhaus", 2500, 45, 2, 600},
        {"koeln", "odonien", "Odonien", 1500, 30, 1, 280},
        {"koeln", "club_bahnhof", "Club Bahnhof Ehrenfeld", 500, 15, 0, 120},
        {"muenchen", "blitz", "Blitzlicht", 600, 30, 1, 250},
        {"muenchen", "harry_klein", "Harry Klein", 200, 20, 0, 150},
        {"muenchen", "rote_sonne", "Rote Sonne", 300, 10, 0, 90},
        {"frankfurt", "black_label_ffm", "Black Label Club", 400, 35, 1, 280},
        {"frankfurt", "cocoon_ffm", "Cocon Club", 1200, 50, 2, 500},
        {"amsterdam", "shelter_ams", "Shelter", 800, 35, 1, 350},
        {"amsterdam", "patronaat", "Patronaat", 600, 25, 1, 280},
        {"amsterdam", "air_amsterdam", "Air Amsterdam", 1200, 40, 1, 420},
        {"amsterdam", "warehouse_ade", "Warehouse Elementenstraat", 2000, 55, 2, 700},
        {"london", "fabric", "Textur", 1500, 55, 2, 700},
        {"london", "fold_london", "Fold", 600, 40, 2, 450},
        {"london", "junction_2", "Junction X", 2000, 50, 2, 600},
        {"london", "printworks", "Druckwerk", 5000, 65, 3, 1200},
        {"london", "mos_london", "Ministry of Bass", 2000, 45, 2, 550},
        {"paris", "rex_club", "Rex Underground", 700, 45, 2, 500},
        {"paris", "concrete", "Concrete", 1000, 40, 2, 420},
        {"paris", "batofar", "Batofar", 600, 35, 1, 300},
        {"barcelona", "moog_bcn", "Moog", 400, 35, 1, 320},
        {"barcelona", "razzmatazz", "Razzmatazz", 3000, 50, 2, 650},
        {"barcelona", "input_bcn", "Input", 1500, 45, 2, 550},
        {"ibiza", "dc10_ibiza", "DX-11", 1500, 65, 3, 2000},
        {"ibiza", "amnesia_ibiza", "Akropolis", 5000, 70, 3, 2500},
        {"ibiza", "hi_ibiza", "Hi-Fi Ibiza", 4000, 75, 3, 3000},
        {"tbilisi", "bassiani", "Bassiani", 1500, 50, 2, 600},
        {"tbilisi", "khidi", "Khidi", 400, 35, 1, 300},
        {"wien", "pratersauna", "Pratersauna", 1200, 40, 1, 380},
        {"wien", "flex_wien", "Flex", 500, 25, 1, 220},
        {"tokyo", "womb_tokyo", "Womb", 1000, 55, 3, 1200},
        {"tokyo", "contact_tokyo", "Contact", 500, 45, 2, 800},
        {"tokyo", "warp_tokyo", "WARPZONE", 2000, 60, 3, 1500},
        {"new_york", "nowadays_nyc", "Nowadays", 1500, 55, 3, 1500},
        {"new_york", "good_room", "Good Room", 500, 45, 2, 900},
        {"new_york", "public_records", "Public Records", 400, 40, 2, 750},
        {"chicago", "smart_bar", "Smart Bar", 500, 40, 2, 800},
        {"detroit", "movement_fest", "Motorhall Festival", 10000, 70, 3, 3000},
        {"detroit", "spot_lite", "Spot Lite", 300, 30, 1, 400},
        {"miami", "club_space", "Club Space", 3000, 60, 3, 2000},
        {"miami", "do_not_sit", "Do Not Sit", 800, 45, 2, 900},
        {"melbourne", "revolver", "Revolver Upstairs", 800, 45, 2, 900},
        {"seoul", "faust_seoul", "Faust", 600, 40, 2, 700},
        {"seoul", "cakeshop", "Cakeshop", 300, 30, 1, 400},
        {"sao_paulo", "d_edge", "D-Edge", 1200, 50, 2, 800},
        {"prag", "cross_prag", "Cross Club", 800, 25, 1, 180},
        {"stockholm", "under_sthlm", "Under Bron", 1000, 35, 1, 350},
        {"warschau", "luzztro", "Luzztro", 600, 25, 1, 200},
        {"budapest", "akwarium", "Akvárium Klub", 1500, 35, 1, 280},
        {"zuerich", "hive_zuerich", "Hive Club", 400, 35, 1, 400},
        {"zuerich", "kaufleuten", "Kaufleuten", 800, 45, 2, 600},
        {"kapstadt", "galaxy_cpt", "Galaxy", 1200, 50, 2, 900},
        {"kapstadt", "we_cpt", "WE", 500, 40, 2, 600},
        {"dubai", "base_dubai", "BASE Dubai", 2000, 55, 3, 2500},
        {"dubai", "white_dubai", "WHITE Dubai", 3000, 60, 3, 3000},
        {"buenos_aires", "creamfields_ba", "Creamfields BA", 8000, 55, 3, 1800},
        {"buenos_aires", "corregidor_ba", "Corregidor", 800, 45, 2, 900},
        {"mexico_city", "fabric_mx", "Fabric MX", 1500, 50, 2, 1200},
        {"mexico_city", "bósforo_mx", "Bósforo", 400, 35, 2, 600},
        {"mumbai", "blue_frog_mum", "Blue Frog", 600, 45, 2, 1000},
        {"mumbai", "anti_social", "Anti Social", 400, 35, 2, 700},
        {"lagos", "terra_lago", "Terra Kulture", 1000, 60, 3, 1500},
        {"lagos", "bloom_lagos", "Bloom", 2000, 65, 3, 2000},
        {"riad", "mdlbeast_ryd", "MDL Beast Arena", 15000, 70, 4, 5000},
        {"riad", "sound_ryd", "Sound Riyadh", 3000, 65, 3, 3500},
        {"bogota", "armando_bog", "Armando Records", 600, 55, 3, 1200},
        {"bogota", "video_bog", "Video Club", 800, 50, 3, 1000},
        {"shanghai", "shelter_sh", "Shelter", 500, 55, 3, 1800},
        {"shanghai", "arkham_sh", "Arkham", 2000, 60, 3, 2500},
        {"sydney", "chinese_laund", "Chinese Laundry", 1200, 55, 3, 1600},
        {"sydney", "revolver_syd", "Revolver", 800, 50, 3, 1200},
        {"brussels", "fuse_bxl", "Fuse", 600, 30, 1, 280},
};

}  // namespace

// The rows run outward from the home region: stage_min climbs from 0 to 4, travel_cost starts at 0
// for Berlin, and the region labels go from local to international. world_city searches this table
// in row order.
const std::vector<WorldCity>& WORLD_CITIES() {
    // Positions on the map frame of the world outline (world_map.json). Ten
    // cities sat far from their own coast (Sydney west of Melbourne); they
    // take their projected place, which only the map reads.
    static const std::vector<WorldCity> table = {
        city("berlin", "Berlin", "DE", 537, 95, 0, 0, "local", "city_desc_berlin"),
        city("hamburg", "Hamburg", "DE", 527, 92, 0, 35, "local", "city_desc_hamburg"),
        city("koeln", "Köln", "DE", 519, 100, 0, 45, "local", "city_desc_koeln"),
        city("muenchen", "München", "DE", 532, 108, 0, 55, "local", "city_desc_muenchen"),
        city("frankfurt", "Frankfurt", "DE", 524, 102, 0, 40, "local", "city_desc_frankfurt"),
        city("amsterdam", "Amsterdam", "NL", 513, 95, 1, 80, "regional", "city_desc_amsterdam"),
        city("wien", "Wien", "AT", 545, 107, 1, 70, "regional", "city_desc_wien"),
        city("zuerich", "Zürich", "CH", 523, 110, 1, 85, "regional", "city_desc_zuerich"),
        city("prag", "Prag", "CZ", 540, 102, 1, 60, "regional", "city_desc_prag"),
        city("brussels", "Brüssel", "BE", 512, 100, 1, 75, "regional", "city_desc_brussels"),
        city("london", "London", "GB", 499, 98, 2, 120, "national", "city_desc_london"),
        city("paris", "Paris", "FR", 506, 105, 2, 95, "national", "city_desc_paris"),
        city("barcelona", "Barcelona", "ES", 505, 127, 2, 130, "national", "city_desc_barcelona"),
        city("stockholm", "Stockholm", "SE", 550, 75, 2, 110, "national", "city_desc_stockholm"),
        city("warschau", "Warschau", "PL", 558, 96, 2, 90, "national", "city_desc_warschau"),
        city("budapest", "Budapest", "HU", 552, 110, 2, 95, "national", "city_desc_budapest"),
        city("ibiza", "Ibiza", "ES", 503, 135, 2, 180, "national", "city_desc_ibiza"),
        city("tbilisi", "Tbilisi", "GE", 624, 127, 2, 180, "national", "city_desc_tbilisi"),
        city("new_york", "New York", "US", 294, 130, 3, 650, "international", "city_desc_new_york"),
        city("tokyo", "Tokyo", "JP", 887, 145, 3, 900, "international", "city_desc_tokyo"),
        city("chicago", "Chicago", "US", 256, 126, 3, 700, "international", "city_desc_chicago"),
        city("detroit", "Detroit", "US", 269, 125, 3, 680, "international", "city_desc_detroit"),
        city("miami", "Miami", "US", 277, 173, 3, 720, "international", "city_desc_miami"),
        city("melbourne", "Melbourne", "AU", 902, 360, 3, 1400, "international", "city_desc_melbourne"),
        city("seoul", "Seoul", "KR", 852, 139, 3, 880, "international", "city_desc_seoul"),
        city("sao_paulo", "São Paulo", "BR", 370, 318, 3, 950, "international", "city_desc_sao_paulo"),
        city("kapstadt", "Kapstadt", "ZA", 551, 350, 3, 1100, "international", "city_desc_kapstadt"),
        city("dubai", "Dubai", "AE", 654, 176, 3, 750, "international", "city_desc_dubai"),
        city("buenos_aires", "Buenos Aires", "AR", 338, 352, 3, 1050, "international", "city_desc_buenos_aires"),
        city("mexico_city", "Mexico City", "MX", 225, 193, 3, 820, "international", "city_desc_mexico_city"),
        city("mumbai", "Mumbai", "IN", 702, 194, 3, 880, "international", "city_desc_mumbai"),
        city("lagos", "Lagos", "NG", 509, 231, 4, 1200, "international", "city_desc_lagos"),
        city("riad", "Riad", "SA", 630, 177, 4, 900, "international", "city_desc_riad"),
        city("bogota", "Bogotá", "CO", 294, 236, 4, 1150, "international", "city_desc_bogota"),
        city("shanghai", "Shanghai", "CN", 837, 158, 4, 1100, "international", "city_desc_shanghai"),
        city("sydney", "Sydney", "AU", 920, 350, 4, 1400, "international", "city_desc_sydney"),
    };
    return table;
}

// The description is translated anew on every call, in the current language.
std::string WorldCity::desc() const { return t(desc_key); }

std::string club_name_now(const Json& club) {
    // A non-object gives "", and so does a club with no non-empty name field.
    if (!club.is_object()) return "";
    std::string lang = "de";
    // If the language lookup throws, the exception is swallowed and "de" is used.
    try {
        lang = get_current_language();
    } catch (...) {
    }
    // The order is name_<lang>, club_name_<lang>, club_name, name, and the first non-empty string
    // wins. Example: with lang "en", an empty name_en and a club_name of "X", the result is "X".
    // Empty and non-string values are skipped.
    for (const std::string& key : {"name_" + lang, "club_name_" + lang, std::string("club_name"), std::string("name")}) {
        const auto it = club.find(key);
        if (it != club.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return *it;
    }
    return "";
}

const WorldCity* world_city(const std::string& id) {
    // A linear search. The returned pointer points into the static table, so it stays valid for
    // the whole run; an unknown id gives nullptr.
    for (const WorldCity& c : WORLD_CITIES())
        if (c.id == id) return &c;
    return nullptr;
}

const Json& WORLD_CLUBS() {
    // Built once, on the first call, by an immediately invoked lambda; later calls return the same
    // object.
    static const Json table = [] {
        Json clubs = Json::object();
        for (const ClubRow& row : kClubs) {
            // The first row of a city creates its key as null, which is then made an array. The
            // clubs therefore append in table order, grouped under their city.
            Json& list = clubs[row.city];
            if (list.is_null()) list = Json::array();
            list.push_back(Json{{"id", row.id},
                                {"name", row.name},
                                {"capacity", row.capacity},
                                {"min_rep", row.min_rep},
                                {"min_stage", row.min_stage},
                                {"fee_base", row.fee_base}});
        }
        return clubs;
    }();
    return table;
}

namespace {

Json merged_world_clubs(const std::shared_ptr<const Json>& custom) {
    // Starts from a copy, so the static built-in object is never altered.
    Json clubs = WORLD_CLUBS();
    try {
        // A missing, unreadable or non-array file gives the built-in clubs unchanged.
        if (!custom || !custom->is_array()) return clubs;
        for (const Json& entry : *custom) {
            // Anything but a record stops the merge; what was merged stays.
            if (!entry.is_object()) break;
            auto city_it = entry.find("city_id");
            // An entry with no city_id, or a null one, is skipped and the merge goes on. A city_id
            // that is present but not a string stops the merge, as a non-record does.
            if (city_it == entry.end() || city_it->is_null()) continue;
            if (!city_it->is_string()) break;
            const std::string city_id = city_it->get<std::string>();
            // An empty city id is skipped as well, so no club is filed under an empty key.
            if (city_id.empty()) continue;

            Json club = entry;
            // city_id is removed from the stored club; the key of its list now carries the city
            // instead.
            club.erase("city_id");
            Json& list = clubs[city_id];
            // An unknown city id gets a list of its own, so user clubs can sit in cities that
            // WORLD_CITIES does not list.
            if (!list.is_array()) list = Json::array();
            // A match compares whole JSON id values, so the string "7" does not match the number
            // 7. An entry without an id replaces the first record in the list that also has no id.
            // Example: an entry with city_id "berlin" and id "tresor" replaces the built-in record
            // whole, and fields it does not repeat are lost.
            const Json id = club.contains("id") ? club["id"] : Json();
            bool replaced = false;
            for (Json& existing : list) {
                const Json other = existing.is_object() && existing.contains("id") ? existing["id"] : Json();
                if (other == id) {
                    existing = club;
                    replaced = true;
                    break;
                }
            }
            // An entry with no matching id is appended after the city's existing clubs, in file
            // order.
            if (!replaced) list.push_back(std::move(club));
        }
    } catch (...) {
        // the clubs merged before the failure stay
    }
    return clubs;
}

}  // namespace

std::shared_ptr<const Json> shared_world_clubs() {
    // If the cached read throws, `custom` stays null and the merge sees no user clubs.
    std::shared_ptr<const Json> custom;
    try {
        custom = read_json_file_cached(userdata_path("custom_clubs.json"), kMaxCustomContentBytes);
    } catch (...) {
        // read as no user clubs
    }
    // The merge is kept for as long as the user's file reads the same (its
    // cache hands out the same parse): a rival's gigs ask for it every week.
    static std::mutex mutex;
    static std::shared_ptr<const Json> merged_from;
    static std::shared_ptr<const Json> merged;
    std::lock_guard lock(mutex);
    // Pointers are compared, not contents. An unchanged file gets the same parse from the cache,
    // so the same merged object comes back. shared_venues then sees an equal clubs pointer and
    // keeps its own list. The mutex stops concurrent callers from racing on the two statics.
    if (!merged || custom != merged_from) {
        merged = std::make_shared<const Json>(merged_world_clubs(custom));
        merged_from = custom;
    }
    // The caller's shared_ptr keeps this merge alive, so a later rebuild never invalidates a merge
    // already handed out.
    return merged;
}

// Copies the whole merged object on every call; a caller that only reads can use
// shared_world_clubs and skip the copy.
Json get_world_clubs() { return *shared_world_clubs(); }

Refusal check_custom_clubs(const std::string& member, const Json& value) {
    // The shared record checks run first, and only values that pass them reach the city_id test.
    // Entries are numbered from 1 in the refusal.
    if (auto refusal = check_custom_records(member, value)) return refusal;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto city = value[i].find("city_id");
        // An absent or null city_id is accepted, and the merge simply skips such an entry. Only a
        // present non-string value is refused, the case that would stop the merge.
        if (city != value[i].end() && !city->is_null() && !city->is_string())
            return entry_refusal("ed_backup_value", member, i + 1, "city_id");
    }
    return std::nullopt;
}

bool save_custom_clubs(const std::vector<Json>& clubs_with_city, std::string* reason) {
    // Saves under the same file name that shared_world_clubs reads, so the list saved here is what
    // the next merge reads.
    return save_custom_entries("custom_clubs.json", clubs_with_city, reason);
}

}  // namespace tv
