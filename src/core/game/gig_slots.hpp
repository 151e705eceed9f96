#pragma once
// How many gigs a player may hold at once, and the small rules the booking
// page shares with the weekly turn: when an offer lapses, whether a gig
// abroad is reached in time, and when a quick journey should arrive.

#include <optional>
#include <string>

#include "core/player/booking_offer.hpp"

namespace tv {

struct Player;
class GameState;

struct GigSlots {
    int free = 0;
    int total = 0;
    std::optional<std::string> reason;  // set while something blocks booking
};

// Accepted gigs hold their slot until the week end plays them, whatever
// their week; an active tour blocks booking altogether.
GigSlots get_gig_slots(const Player& p, const GameState& gs);

// Weeks an unaccepted offer stays open, at least 0. The weekly turn keeps it
// while (current week - gig week) <= ttl.
int offer_weeks_left(const BookingOffer& offer, int current_week);

// Whether the player will be in the gig's city when it is played: no travel
// needed, or there by the week before (see gig_reached).
bool gig_travel_covered(const Player& p, const BookingOffer& offer);

}  // namespace tv
