#include "core/player/track.hpp"

#include <algorithm>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"

namespace tv {

Track::Track(std::string title_, std::string genre_, double quality_, std::string owner_, int week)
    : title(std::move(title_)),
      genre(std::move(genre_)),
      quality(quality_),
      owner(std::move(owner_)),
      week_created(week),
      hype(quality_ * 0.8) {}

double Track::tick_week(int current_week) {
    if (!released) return 0.0;
    // A released track without a release week counts as released this week
    // rather than failing the whole weekly turn.
    const int age = current_week - release_week.value_or(current_week);

    // A fresh release builds up for a month, then the attention fades.
    if (age < 4) {
        hype = std::min(1.0, hype * 1.05);
    } else if (age < 12) {
        hype *= 0.96;
    } else {
        hype *= 0.92;
    }
    // Old catalogue keeps a trickle of listeners.
    if (age > 104) hype = std::min(0.5, hype + 0.002);
    hype = std::max(0.01, hype);

    weekly_streams = std::clamp(
        trunc_toward_zero(hype * quality * static_cast<double>(rng().randint(200, 2000))), -kCountCeiling,
        kCountCeiling);
    streams = add_count(streams, weekly_streams);
    const double earned = static_cast<double>(weekly_streams) * 0.004;
    earned_total += earned;
    return earned;
}

TV_SAVED_RECORD_DEFINE(Track)

}  // namespace tv
