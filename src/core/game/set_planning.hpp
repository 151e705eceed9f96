#pragma once
// The set planner's rules: which records fit a venue, which records of the
// collection are offered for a set, and how a record's tempo reads.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/economy/set_scoring.hpp"

namespace tv {

struct Player;

// One booking a set can be planned for: an accepted gig or a residency.
struct SetBooking {
    std::string id;  // the key of the set in `booking_sets`
    std::string label;
    std::string venue_id;
    std::string venue_name;
    bool is_resident = false;
};

// Accepted gigs in list order, then the residency contracts.
std::vector<SetBooking> set_bookings(const Player& p);

// Whether two records are the same track: by its file when both know one,
// else by title and artist. A copy kept in a set stays the collection's
// record after the weekly turn has lowered the collection's hype.
bool same_record(const Json& a, const Json& b);

// Whether the set already holds the record (same_record).
bool in_set(const std::vector<Json>& set, const Json& track);

// The collection without the set's records (in_set), narrowed by the search text
// (title, artist, style) and the style word (style or genre), fitting records
// (track_fits_venue, the scoring's rule) first, then by hype; ties keep
// collection order.
std::vector<Json> collection_for_set(const std::vector<Json>& library, const std::vector<Json>& set,
                                     const std::string& search, const std::optional<std::string>& style,
                                     const VenueGenreProfile& profile);

// "130", "128" for 127.6; "?" when missing.
std::string bpm_text(const Json& track);

// The largest number of records in a set.
inline constexpr int MAX_SET_TRACKS = 12;

}  // namespace tv
