/*
 * Gives OwnLabel its one out-of-line rule, releasing a player's track, and expands the
 * saved-record definitions for the five label record types.
 */
#include "core/player/own_label_records.hpp"

#include <algorithm>

#include "core/player/track.hpp"

namespace tv {

void OwnLabel::release_own_track(Track& track) {
    track.label = name;
    track.label_own = true;
    own_releases += 1;
    total_releases += 1;
    reputation = std::min(100.0, reputation + 5 * track.quality);
}

TV_SAVED_RECORD_DEFINE(DemoTape)
TV_SAVED_RECORD_DEFINE(SignedArtist)
TV_SAVED_RECORD_DEFINE(VinylRelease)
TV_SAVED_RECORD_DEFINE(MarketingCampaign)
TV_SAVED_RECORD_DEFINE(OwnLabel)

}  // namespace tv
