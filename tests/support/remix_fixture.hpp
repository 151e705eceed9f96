#pragma once
// The commission the remix tests judge and play: "Signal" by Ferrozell,
// Techno at 135 BPM for 450 euros, a reward of 5 and 20 % of the streams.

#include <string>

#include "core/player/remix_offer.hpp"

namespace tvtest {

inline tv::RemixOffer techno_remix_offer(const std::string& id, int deadline = 9) {
    tv::RemixOffer o;
    o.id = id;
    o.artist = "Ferrozell";
    o.label = "KESSELHALL";
    o.track_name = "Signal";
    o.style = "Techno";
    o.orig_bpm = 135;
    o.fee = 450;
    o.rep_bonus = 5;
    o.streaming_pct = 20;
    o.deadline = deadline;
    o.week_offered = 5;
    return o;
}

}  // namespace tvtest
