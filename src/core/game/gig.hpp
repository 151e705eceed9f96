#pragma once
// Playing one accepted gig: the crowd's verdict, the fee and what it brings
// (fans, reputation, standing in the city), or the penalty of a gig abroad
// that the player never travelled to.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/booking_offer.hpp"
#include "core/player/gig_history_entry.hpp"
#include "core/player/gig_result.hpp"

namespace tv {

class GameState;
struct Player;

// Plays the offer for the player. None when no venue can be found for it
// (the caller skips it); nothing has changed then.
std::optional<GigResult> simulate_gig(GameState& gs, Player& player, const BookingOffer& offer,
                                      double minigame_bonus = 0.0);

// The fee the offer pays as the player stands now, each factor cut to whole
// euros before the next; the crowd is not among its factors.
FeeBreakdown gig_fee(const Player& player, const BookingOffer& offer);

// The offer needs a journey the player has not made: playing it is a no-show
// that costs `no_show_penalty`.
bool misses_gig(const Player& player, const BookingOffer& offer);
long long no_show_penalty(const BookingOffer& offer);

// A gig's or tour stop's verdict ("GREAT", "OK", "BAD", in either case) in
// the words of the current language; an unknown one as it stands, in capitals.
std::string grade_text(const std::string& grade);

// Appends the result to the player's history (its newest 50 kept).
void _record_gig_history(const GameState& gs, Player& player, const GigResult& result);

}  // namespace tv
