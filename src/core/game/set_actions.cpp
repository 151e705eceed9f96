/*
 * Provides the player-facing set actions built on set_planning. Each check_ function refuses
 * before its action changes anything, and saving or clearing writes through save_set_for_booking
 * under the booking's set key.
 */
#include "core/game/set_actions.hpp"

#include <algorithm>
#include <optional>

#include "core/economy/set_scoring.hpp"
#include "core/game/set_planning.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// Builds the bookings afresh and moves out the first one with that id, so the result is a copy.
std::optional<SetBooking> booking_of(const Player& p, const std::string& booking_id) {
    for (SetBooking& b : set_bookings(p))
        if (b.id == booking_id) return std::move(b);
    return std::nullopt;
}

Outcome set_full() { return Outcome::refused("library_set_full", {}, "YELLOW"); }

}  // namespace

Refusal check_add_to_set(const std::vector<Json>& set) {
    if (set.size() >= static_cast<std::size_t>(MAX_SET_TRACKS)) return set_full();
    return std::nullopt;
}

Outcome add_to_set(std::vector<Json>& set, const Json& track) {
    // The full check comes first, so even a record already in a full set is refused.
    if (auto no = check_add_to_set(set)) return *no;
    if (!in_set(set, track)) set.push_back(track);
    return Outcome::ok("");
}

Refusal check_save_set(const Player& p, const std::string& booking_id, const std::vector<Json>& tracks) {
    if (!booking_of(p, booking_id)) return Outcome::refused("set_no_booking");
    // Exactly twelve may be saved, while add_to_set refuses once twelve are in.
    if (tracks.size() > static_cast<std::size_t>(MAX_SET_TRACKS)) return set_full();
    return std::nullopt;
}

Outcome save_set(Player& p, const std::string& booking_id, const std::vector<Json>& tracks) {
    if (auto no = check_save_set(p, booking_id, tracks)) return *no;
    // Copied before storing, for the venue name in the answer.
    const SetBooking b = *booking_of(p, booking_id);
    save_set_for_booking(p, booking_id, tracks);
    return Outcome::ok("msg_set_saved", {{"venue", b.venue_name}});
}

Refusal check_clear_set(const Player& p, const std::string& booking_id) {
    if (!booking_of(p, booking_id)) return Outcome::refused("set_no_booking");
    return std::nullopt;
}

Outcome clear_set(Player& p, const std::string& booking_id) {
    if (auto no = check_clear_set(p, booking_id)) return *no;
    save_set_for_booking(p, booking_id, {});
    return Outcome::ok("");
}

}  // namespace tv
