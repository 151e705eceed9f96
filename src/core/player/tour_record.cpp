/*
 * Counts a tour's unplayed stops and expands TV_SAVED_RECORD_DEFINE for TourStop and Tour.
 */
#include "core/player/tour_record.hpp"

#include <algorithm>

namespace tv {

// A stop counts while played is false, whatever its week; no stops gives 0.
int Tour::stops_remaining() const {
    return static_cast<int>(
        std::count_if(stops.begin(), stops.end(), [](const TourStop& s) { return !s.played; }));
}

TV_SAVED_RECORD_DEFINE(TourStop)
TV_SAVED_RECORD_DEFINE(Tour)

}  // namespace tv
