/*
 * Builds the built-in shop tables of gear, software and distributors as JSON rows through small
 * row makers, and hands out the lists that lay the user's own files over them. Each table is a
 * function-local static built on first call, so its address stays fixed, and shared_merge keys its
 * kept result by that address: the shared_ functions return the same list until the user's file
 * reads differently. The get_ functions copy that shared list. catalog_price is the check a row's
 * price or fee goes through.
 */
#include "core/content/catalogs.hpp"

#include <cmath>

#include <string>

#include "core/content/custom_content.hpp"
#include "core/base/lang.hpp"

namespace tv {

namespace {

// A built-in text: a name that reads the same in both languages, or a
// translation key. A keyed row keeps its German text beside the key, where
// a user's rows keep theirs; the pages show row_text.
struct Text {
    const char* literal = nullptr;
    const char* key = nullptr;
};
Text same(const char* literal) { return {literal, nullptr}; }
Text keyed(const char* key) { return {nullptr, key}; }

// A keyed text stores the German translation under `field` and the key under field + "_key", so
// row_text can translate it later. For example, keyed("equip_name_monitors") for "name" sets name
// to the German text and name_key to the key. A literal stores only `field`.
void put(Json& row, const char* field, const Text& text) {
    if (text.key) {
        row[field] = t_in("de", text.key);
        row[std::string(field) + "_key"] = text.key;
    } else {
        row[field] = text.literal;
    }
}

// The name may be literal or keyed, but the description is always a translation key.
Json gear(const char* id, Text name, const char* cat, int price, double quality, const char* desc_key) {
    Json row{{"id", id}};
    put(row, "name", name);
    row["cat"] = cat;
    row["price"] = price;
    row["quality"] = quality;
    put(row, "desc", keyed(desc_key));
    return row;
}

// Money in the tables is a whole number where it is whole and a float where
// it has cents, so that a save or an export keeps the value as written.
Json money(double v) {
    // A whole value survives the round trip through long long: 799.0 becomes the integer 799,
    // while 9.99 differs from 9 and stays a double.
    if (v == static_cast<double>(static_cast<long long>(v))) return Json(static_cast<long long>(v));
    return Json(v);
}

Json software(const char* id, Text name, double monthly, double onetime, double prod_quality, double dj_quality,
              double crash_risk, Text desc) {
    Json row{{"id", id}};
    put(row, "name", name);
    row["monthly"] = money(monthly);
    row["onetime"] = money(onetime);
    row["prod_quality"] = prod_quality;
    row["dj_quality"] = dj_quality;
    row["crash_risk"] = crash_risk;
    put(row, "desc", desc);
    return row;
}

// The name is always literal. Unlike the software rows, the monthly fee goes in as a double as
// given, not through money().
Json distributor(const char* id, const char* name, const char* desc_key, double monthly,
                 double royalty, double hype_bonus, double playlist_chance, int min_stage) {
    Json row{{"id", id}, {"name", name}};
    put(row, "desc", keyed(desc_key));
    row["monthly"] = monthly;
    row["royalty"] = royalty;
    row["hype_bonus"] = hype_bonus;
    row["playlist_chance"] = playlist_chance;
    row["min_stage"] = min_stage;
    return row;
}

}  // namespace

// Built once on first call and returned by reference, so its address can serve as shared_merge's
// cache key.
const std::vector<Json>& EQUIPMENT_CATALOG() {
    static const std::vector<Json> table = {
        gear("ctrl_cheap", same("USB CONTROLLER"), "dj", 150, 0.4, "equip_desc_ctrl_cheap"),
        gear("ctrl_mid", same("PRO-CONTROLLER 400"), "dj", 350, 0.6, "equip_desc_ctrl_mid"),
        gear("ctrl_pro", same("PRO-CONTROLLER 1000"), "dj", 1200, 0.75, "equip_desc_ctrl_pro"),
        gear("cdj_setup", same("DUAL-DECK + MIXER PRO"), "dj", 4800, 0.9, "equip_desc_cdj"),
        gear("full_booth", same("FESTIVAL BOOTH"), "dj", 12000, 1.0, "equip_desc_booth"),
        gear("technics", same("VINYL TURNTABLE MK7"), "dj", 3200, 0.85, "equip_desc_vinyl"),
        gear("interface", same("AUDIO INTERFACE"), "prod", 120, 0.3, "equip_desc_interface"),
        gear("monitors", keyed("equip_name_monitors"), "prod", 600, 0.5, "equip_desc_monitors"),
        gear("synth", same("SYNTHESIZER"), "prod", 450, 0.4, "equip_desc_synth"),
        gear("sampler", same("SAMPLER MK2"), "prod", 500, 0.35, "equip_desc_sampler"),
        gear("studio_full", keyed("equip_name_profi"), "prod", 8000, 1.0, "equip_desc_studio"),
    };
    return table;
}

const std::vector<Json>& SOFTWARE_CATALOG() {
    static const std::vector<Json> table = {
        software("pirated_daw", keyed("equip_name_pirated"), 0, 0, -0.3, 0.0, 0.15, keyed("equip_desc_pirated")),
        software("ableton_intro", same("STUDIO DAW INTRO"), 0, 99, 0.4, 0.0, 0.0, keyed("equip_desc_daw_intro")),
        software("ableton_suite", same("STUDIO DAW SUITE"), 0, 799, 0.85, 0.0, 0.0, keyed("equip_desc_daw_suite")),
        software("serato", same("DJ PERFORMANCE PRO"), 9.99, 0, 0.0, 0.15, 0.0, same("DJ Performance +15%")),
        software("splice", same("SAMPLE CLOUD"), 7.99, 0, 0.2, 0.0, 0.0, keyed("equip_desc_splice")),
        software("beatport_str", same("TRACK STORE PRO"), 19.99, 0, 0.0, 0.05, 0.0, keyed("equip_desc_beatport")),
    };
    return table;
}

const std::vector<Json>& DISTRIBUTOR_CATALOG() {
    static const std::vector<Json> table = {
        distributor("tunecore_basic", "TonvDist Basic", "equip_desc_einfach", 9.99, 1.0, 0.0, 0.02, 0),
        distributor("distrokid", "SwiftDist", "equip_desc_indie", 19.99, 1.0, 0.05, 0.05, 0),
        distributor("amuse_pro", "ArtistRoute Pro", "equip_desc_profi_dist", 49.99, 1.0, 0.12, 0.12, 1),
    };
    return table;
}

// For example, a row that is not an object gives nothing, and an absent key gives `missing`. A
// string "12" or a -5 gives nothing, and 12 gives 12.0. With the default `missing`, a row without
// the key has no price either.
std::optional<double> catalog_price(const Json& row, const char* key, std::optional<double> missing) {
    if (!row.is_object()) return std::nullopt;
    const auto it = row.find(key);
    if (it == row.end()) return missing;
    if (!it->is_number()) return std::nullopt;
    const double price = it->get<double>();
    if (!std::isfinite(price) || price < 0) return std::nullopt;
    return price;
}

std::shared_ptr<const std::vector<Json>> shared_equipment_catalog() {
    // A user equipment row must carry id, name and cat as texts and price as a number, or
    // keep_complete drops it before the merge.
    return shared_merge("custom_equipment.json", EQUIPMENT_CATALOG(), {"id", "name", "cat"}, {"price"});
}

std::vector<Json> get_equipment_catalog() { return *shared_equipment_catalog(); }

// Scans the shared list without copying it. The first object row with a matching id wins, and an
// unknown id comes back unchanged.
std::string gear_name(const std::string& id) {
    for (const Json& row : *shared_equipment_catalog())
        if (row.is_object() && row.value("id", std::string()) == id) return row_text(row);
    return id;
}

std::shared_ptr<const std::vector<Json>> shared_software_catalog() {
    // Only id and name are required here, so a user row without fees still merges.
    return shared_merge("custom_software.json", SOFTWARE_CATALOG(), {"id", "name"}, {});
}

std::shared_ptr<const std::vector<Json>> shared_distributor_catalog() {
    return shared_merge("custom_distributors.json", DISTRIBUTOR_CATALOG(), {"id", "name"}, {});
}

// Copies the shared list, so the caller may change its rows freely.
std::vector<Json> get_software_catalog() { return *shared_software_catalog(); }

std::vector<Json> get_distributor_catalog() { return *shared_distributor_catalog(); }

}  // namespace tv
