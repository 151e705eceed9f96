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

namespace {

// The euros a week's streams pay.
constexpr double kPerStream = 0.004;

// The hype a released track has after the week: a fresh release builds up
// for a month, then the attention fades; old catalogue keeps a trickle.
double week_hype(const Track& track, int current_week) {
    // A released track without a release week counts as released this week
    // rather than failing the whole weekly turn.
    const int age = current_week - track.release_week.value_or(current_week);
    double hype = track.hype;
    if (age < 4) {
        hype = std::min(1.0, hype * 1.05);
    } else if (age < 12) {
        hype *= 0.96;
    } else {
        hype *= 0.92;
    }
    if (age > 104) hype = std::min(0.5, hype + 0.002);
    return std::max(0.01, hype);
}

}  // namespace

double Track::tick_week(int current_week) {
    if (!released) return 0.0;
    hype = week_hype(*this, current_week);
    weekly_streams = std::clamp(
        trunc_toward_zero(hype * quality * static_cast<double>(rng().randint(200, 2000))), -kCountCeiling,
        kCountCeiling);
    streams = add_count(streams, weekly_streams);
    const double earned = static_cast<double>(weekly_streams) * kPerStream;
    earned_total += earned;
    return earned;
}

double Track::expected_week_income(int current_week) const {
    if (!released) return 0.0;
    // The mean of the draw of 200..2000 listeners per unit of hype and quality.
    return week_hype(*this, current_week) * quality * 1100.0 * kPerStream;
}

TV_SAVED_RECORD_DEFINE(Track)

}  // namespace tv
