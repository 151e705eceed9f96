#pragma once
// The week's new gig offers of one player: a few in the home scene, one
// from every custom club the player qualifies for, and some from world
// clubs in the cities the player's stage opens.

#include <vector>

#include "core/player/booking_offer.hpp"

namespace tv {

class GameState;
struct Player;

// New offers, local first, then custom clubs, then world clubs. They are
// not added to the player: the weekly turn filters and scales them first.
std::vector<BookingOffer> generate_booking_offers(const GameState& gs, Player& player);

}  // namespace tv
