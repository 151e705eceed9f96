#pragma once
// Planning a set: records go into a working copy of the set (at most
// twelve), and only saving or clearing stores it for the booking.

#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct Player;

// Adds a record to the working copy; one already in it (the same track,
// whatever its hype has become since) is not added twice.
// Refused when the set is full ("library_set_full", yellow).
Refusal check_add_to_set(const std::vector<Json>& set);
Outcome add_to_set(std::vector<Json>& set, const Json& track);

// Stores the set for one of the player's bookings (an accepted gig or a
// residency, by its set key): "msg_set_saved" with the venue. Refused for a
// booking the player does not hold ("set_no_booking") or a set over the
// limit ("library_set_full").
Refusal check_save_set(const Player& p, const std::string& booking_id, const std::vector<Json>& tracks);
Outcome save_set(Player& p, const std::string& booking_id, const std::vector<Json>& tracks);

// Stores an empty set for the booking; says nothing.
Refusal check_clear_set(const Player& p, const std::string& booking_id);
Outcome clear_set(Player& p, const std::string& booking_id);

}  // namespace tv
