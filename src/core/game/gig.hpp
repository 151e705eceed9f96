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

namespace tv {

class GameState;
struct Player;

struct FeeBreakdown {
    long long base = 0;  // the offer's fee
    // Factor key and whole percentage, in the order applied; "crowd" comes
    // last and only informs: the fee does not depend on the crowd.
    std::vector<std::pair<std::string, long long>> factors;
    long long final = 0;
};

struct GigResult {
    std::string venue;  // the venue's name
    std::string venue_id;
    long long fee = 0;  // paid; minus the penalty for a no-show
    long long offer_fee = 0;
    std::string result;  // "GREAT", "OK", "BAD" or "NO_SHOW"
    double crowd_score = 0;
    long long fans_gain = 0;
    long long hardcore_gain = 0;
    std::string set_feedback;
    FeeBreakdown fee_breakdown;
    bool is_probe_gig = false;
    std::string probe_for;
    // Only the no-show carries these.
    std::string venue_name;
    std::string city_id;
    std::string error;

    bool no_show() const { return result == "NO_SHOW"; }
    // The played gig's keys, or the no-show's.
    Json to_dict() const;
};

// Plays the offer for the player. None when no venue can be found for it
// (the caller skips it); nothing has changed then.
std::optional<GigResult> simulate_gig(GameState& gs, Player& player, const BookingOffer& offer,
                                      double minigame_bonus = 0.0);

// Appends the result to the player's history (its newest 50 kept).
void _record_gig_history(const GameState& gs, Player& player, const GigResult& result);

}  // namespace tv
