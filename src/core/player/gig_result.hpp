#pragma once
// What one played gig came to, or the no-show of a gig abroad the player
// never travelled to. The week summary reads the week's results from the
// player's `_last_gig_results`.

#include <string>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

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
    // A result made without a crowd (no simulation behind it) reads as a
    // middling one; the simulation and the no-show set their own.
    double crowd_score = 0.5;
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

}  // namespace tv
