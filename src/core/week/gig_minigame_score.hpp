#pragma once
// The scoring of the gig minigame: how steady the taps were, what a round
// is worth and the bonus the gig simulation adds to the crowd score.

#include <optional>
#include <string>
#include <vector>

namespace tv {

inline constexpr int MIN_TAPS = 4;
inline constexpr int MAX_TAPS = 16;

// The three crowd approaches, in button order.
struct CrowdApproach {
    const char* key;
    const char* color_name;  // "CYAN", "ORANGE", "GREEN"
    double bonus;
};
const std::vector<CrowdApproach>& crowd_approaches();

// 1 - min(1, mean absolute deviation / (0.5 x mean interval + 0.001)); 0
// below two taps.
double tap_consistency(const std::vector<double>& tap_seconds);

// 60 / mean interval, half to even; none when the taps span no time.
std::optional<long long> tap_tempo(const std::vector<double>& tap_seconds);

// The grade's key and colour name for a round's consistency.
std::pair<std::string, std::string> round_grade(double consistency);

// 0.10, 0.07, 0.04 or 0.01 by the rounds' mean (0 without rounds).
double tap_bonus(const std::vector<double>& consistencies);

// Approach bonus plus the tap bonus, within 0 and 0.25.
double minigame_bonus_with_set(double approach, const std::vector<double>& consistencies);
// Without a set: approach - 0.15, within -0.15 and 0.25.
double minigame_bonus_without_set(double approach);

}  // namespace tv
