/*
 * Turns a gig result into the JSON the week summary reads, with one key set for a played gig and
 * another for a no-show.
 */
#include "core/player/gig_result.hpp"

namespace tv {

Json GigResult::to_dict() const {
    Json d = Json::object();
    // A no-show writes crowd_score as 0 whatever the field holds, and it leaves out fans and the
    // fee breakdown.
    if (no_show()) {
        d["venue_id"] = venue_id;
        d["venue_name"] = venue_name;
        d["result"] = result;
        d["crowd_score"] = 0;
        d["fee"] = fee;
        d["city_id"] = city_id;
        d["error"] = error;
        return d;
    }
    Json factors = Json::array();
    // Each factor becomes a two-element [key, percent] array, kept in the order it was applied.
    for (const auto& [key, pct] : fee_breakdown.factors) factors.push_back(Json::array({key, pct}));
    d["venue"] = venue;
    d["venue_id"] = venue_id;
    d["fee"] = fee;
    d["offer_fee"] = offer_fee;
    d["result"] = result;
    d["crowd_score"] = crowd_score;
    d["fans_gain"] = fans_gain;
    d["hardcore_gain"] = hardcore_gain;
    d["set_feedback"] = set_feedback;
    d["fee_breakdown"] = Json{{"base", fee_breakdown.base}, {"factors", factors}, {"final", fee_breakdown.final}};
    d["is_probe_gig"] = is_probe_gig;
    d["probe_for"] = probe_for;
    return d;
}

}  // namespace tv
