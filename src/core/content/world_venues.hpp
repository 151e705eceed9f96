#pragma once
// The world map: 36 cities with their position, the stage from which they
// open up and the travel cost from home, and the clubs of each city. Users
// add clubs of their own in custom_clubs.json; they are merged in on every
// read so that an edit in the content editor shows at the next offers.
#include <memory>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct WorldCity {
    std::string id;
    std::string name;     // the same in both languages
    std::string country;  // two-letter code
    int x = 0;            // position in a 1000 x 500 map frame
    int y = 0;
    int stage_min = 0;    // stage from which offers come and travel opens
    int travel_cost = 0;  // euros, for a world-club offer when the player is elsewhere
    std::string region;   // "local", "regional", "national" or "international"
    std::string desc_key;

    // The description in the current language.
    std::string desc() const;
};

// The cities in map order.
const std::vector<WorldCity>& WORLD_CITIES();
// The city of an id; nullptr for a place that is not on the map.
const WorldCity* world_city(const std::string& id);

// The built-in clubs: a JSON object from city id to the list of that city's
// clubs (id, name, capacity, min_rep, min_stage, fee_base). Never holds user
// clubs.
const Json& WORLD_CLUBS();

// A club's name as the player reads it now: a user's club has a name per
// language (name_de or club_name_de, name_en or club_name_en); else its
// club_name, else its name.
std::string club_name_now(const Json& club);

// A fresh copy of WORLD_CLUBS with the user's clubs merged in: a user club
// replaces the club with its id in its city, in place, or joins the end of
// that city's list (a city without built-in clubs gets a list). The copy is
// the caller's to change.
Json get_world_clubs();

// The same, shared and read-only, for readers that only look: merged again
// only when the user's clubs file changed.
std::shared_ptr<const Json> shared_world_clubs();

// Whether a clubs file's value is one the club merge takes whole: records
// as check_custom_records asks, each `city_id` a text or null (any other
// value ends the merge there). The refusal names `member`.
Refusal check_custom_clubs(const std::string& member, const Json& value);

// Writes the clubs (each with its `city_id`) as the whole of custom_clubs.json.
// False when the file cannot be written, with the reason in `reason` when given.
bool save_custom_clubs(const std::vector<Json>& clubs_with_city, std::string* reason = nullptr);

}  // namespace tv
