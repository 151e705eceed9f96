#pragma once
// The clubs of the home city. Rows are JSON objects:
//   id, name, capacity, min_stage, base_fee, genre_bonus (upper-case style words)
// A venue's min_stage is also its tier for the fans won there.
#include <memory>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

// The built-in venues, smallest first. A venue whose name is translated
// keeps its key under "name_key" (row_text reads it).
const std::vector<Json>& VENUES();

// VENUES merged with custom_venues.json, followed by the user's own world
// clubs as local venues (those also carry `city` and `min_rep`). A new list
// on every call.
std::vector<Json> get_venues();
// The same with the world clubs already read (what get_world_clubs gave), for
// a rule that needs both and reads the user's clubs once.
std::vector<Json> get_venues(const Json& world_clubs);
// get_venues(*world_clubs) without a copy, made again only when the user's
// venue file reads differently, other clubs are given (shared_world_clubs
// hands out the same while the user's clubs stay as they are) or the
// language changed (a user's club is named in the current one).
std::shared_ptr<const std::vector<Json>> shared_venues(const std::shared_ptr<const Json>& world_clubs);

// A name kept in a record (an offer's venue, a gig's or an application's
// club, a value of a news line) as it reads now: the name of a user's club
// or of a built-in venue, gear or software whose name is translated, in the
// language of the moment; any other name as it stands.
std::string name_now(const std::string& stored);

}  // namespace tv
