/*
 * Turns the clubs page's form into a club record, puts it into the page's list in place of a club
 * with the same id or at the end, refreshes the derived fields after a record edit, and formats a
 * record into table cells. add_club runs check_add_club first, so no record is built from a blank
 * id. Every function works on the caller's Json, and nothing is saved here.
 */
#include "core/content/club_form.hpp"

#include <cmath>

#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_tables.hpp"
#include "core/content/world_venues.hpp"

namespace tv {

namespace {

// An absent key gives the fallback, and a present one goes through plain_text with the same
// fallback.
std::string member_text(const Json& club, const char* key, const std::string& fallback) {
    const auto it = club.find(key);
    return it == club.end() ? fallback : plain_text(*it, fallback);
}

}  // namespace

std::string club_id_from(std::string_view typed) {
    // Strips, lowercases and then swaps plain spaces only: "  My Room 2 " gives "my_room_2", and a
    // tab stays as it is.
    std::string id = utf8::to_lower(utf8::strip(typed));
    for (char& c : id)
        if (c == ' ') c = '_';
    return id;
}

Json club_from_form(const ClubForm& form) {
    // A blank name becomes "My Club". The same text fills name, name_de, name_en and club_name.
    const std::string name = utf8::strip(form.name).empty() ? "My Club" : utf8::strip(form.name);
    const std::string desc = utf8::strip(form.desc);
    Json club = Json::object();
    club["city_id"] = form.city_id;
    club["id"] = club_id_from(form.id);
    club["name"] = name;
    club["name_de"] = name;
    club["name_en"] = name;
    club["club_name"] = name;
    club["capacity"] = form.capacity;
    club["min_rep"] = form.min_rep;
    club["min_stage"] = form.min_stage;
    club["base_fee"] = form.fee;
    // For example, a fee of 301 gives 451.5, truncated to 451.
    club["max_fee"] = trunc_toward_zero(form.fee * 1.5);
    club["fee_base"] = form.fee;
    club["desc"] = desc;
    club["desc_de"] = desc;
    club["desc_en"] = desc;
    // An empty style choice still yields {"Techno"}.
    club["styles"] = form.styles.empty() ? std::vector<std::string>{"Techno"} : form.styles;
    club["bpm_range"] = {125, 145};
    club["prestige"] = 1;
    club["personality"] = "fair";
    club["_custom"] = true;
    return club;
}

Refusal check_add_club(const ClubForm& form) {
    if (utf8::strip(form.id).empty()) return Outcome::refused("ed_dlg_club_id_req");
    return std::nullopt;
}

Outcome add_club(std::vector<Json>& clubs, const ClubForm& form) {
    if (auto refusal = check_add_club(form)) return *refusal;
    Json club = club_from_form(form);
    for (Json& c : clubs) {
        const auto it = c.find("id");
        // Json equality, so an id stored as a number never matches the string id. Only the first
        // match is replaced, and it keeps its place in the list.
        if (it != c.end() && *it == club["id"]) {
            c = std::move(club);
            return Outcome::ok({});
        }
    }
    clubs.push_back(std::move(club));
    return Outcome::ok({});
}

// A missing or non-string club_name or club_name_en leaves the matching names empty.
void club_after_edit(Json& club) {
    const auto text = [&](const char* key) {
        const auto it = club.find(key);
        return it != club.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string de = text("club_name");
    club["name"] = de;
    club["name_de"] = de;
    club["name_en"] = text("club_name_en");
    const auto fee = club.find("base_fee");
    // A base_fee that is not a number sets fee_base to 0.0 and max_fee to 0.
    const Json base = fee != club.end() && fee->is_number() ? *fee : Json(0.0);
    club["fee_base"] = base;
    const double f = base.get<double>();
    club["max_fee"] = std::isfinite(f) ? trunc_toward_zero(f * 1.5) : 0;
}

std::array<std::string, 9> club_cells(const Json& club) {
    std::string city = member_text(club, "city_id", "");
    if (const WorldCity* c = world_city(city)) city = c->name + " (" + c->country + ")";
    // base_fee wins over fee_base, and "300" shows when neither is present.
    std::string fee = "300";
    if (club.contains("base_fee"))
        fee = plain_text(club["base_fee"]);
    else if (club.contains("fee_base"))
        fee = plain_text(club["fee_base"]);
    std::string styles = "Techno";
    if (const auto it = club.find("styles"); it != club.end()) {
        if (it->is_array()) {
            styles.clear();
            // ["Techno", "House"] gives "Techno, House", and an empty array gives "".
            for (const Json& s : *it) styles += (styles.empty() ? "" : ", ") + plain_text(s);
        } else {
            styles = plain_text(*it);
        }
    }
    return {city,
            member_text(club, "id", ""),
            // The name and description a player reads in the current language.
            club.contains("name") && club["name"].is_string() ? club_name_now(club) : member_text(club, "name", ""),
            member_text(club, "capacity", "500"),
            member_text(club, "min_rep", "20"),
            member_text(club, "min_stage", "1"),
            fee,
            styles,
            club.contains("desc") && club["desc"].is_string() ? _loc(club, "desc") : member_text(club, "desc", "")};
}

}  // namespace tv
