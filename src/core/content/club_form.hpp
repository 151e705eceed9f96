#pragma once
// The player's own clubs as the editor's clubs page makes them: the record
// its form builds, adding one into the page's list, the fields that follow
// an edit, and the cells its table shows.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

// What the add form holds.
struct ClubForm {
    std::string city_id;
    std::string id;    // as typed
    std::string name;  // as typed
    std::string desc;  // as typed
    int capacity = 500;
    int min_rep = 20;
    int min_stage = 0;
    int fee = 300;
    std::vector<std::string> styles{"Techno"};
};

// A typed id as the game keys clubs: trimmed, lower case, each blank "_"
// ("My Room 2" gives "my_room_2").
std::string club_id_from(std::string_view typed);

// The club record the form gives, keys in saved order.
Json club_from_form(const ClubForm& form);

// Refused when the trimmed id is empty.
Refusal check_add_club(const ClubForm& form);
// Appends the form's club, or puts it in the place of the club with its id
// (whatever that one's city).
Outcome add_club(std::vector<Json>& clubs, const ClubForm& form);

// After the record dialog: the names follow the German and English club
// name, `fee_base` the fee and `max_fee` the whole part of fee × 1.5.
void club_after_edit(Json& club);

// The table's cells of a club: city ("Berlin (DE)", or the bare id of a place
// not on the map), id, name, capacity, minimum reputation, minimum stage,
// fee, styles and description, with the page's fallbacks for missing keys.
std::array<std::string, 9> club_cells(const Json& club);

}  // namespace tv
