/*
 * Scores the gig minigame from tap times in seconds. The gaps between consecutive taps give a
 * consistency score and a tempo, each round's consistency maps to a grade, and the rounds' mean
 * picks a tap bonus that is added to the chosen crowd approach's bonus.
 */
#include "core/week/gig_minigame_score.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/numbers.hpp"

namespace tv {

const std::vector<CrowdApproach>& crowd_approaches() {
    static const std::vector<CrowdApproach> rows = {
        {"gig_mini_slow", "CYAN", 0.08}, {"gig_mini_hype", "ORANGE", 0.12}, {"gig_mini_vibe", "GREEN", 0.10}};
    return rows;
}

namespace {

// n taps yield n - 1 gaps.
std::vector<double> intervals(const std::vector<double>& taps) {
    std::vector<double> out;
    for (std::size_t i = 1; i < taps.size(); ++i) out.push_back(taps[i] - taps[i - 1]);
    return out;
}

double mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    // With no rounds the mean is 0, which tap_bonus puts in its lowest tier, 0.01.
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

}  // namespace

double tap_consistency(const std::vector<double>& taps) {
    if (taps.size() < 2) return 0;
    const std::vector<double> iv = intervals(taps);
    const double m = mean(iv);
    double d = 0;
    for (double x : iv) d += std::fabs(x - m);
    d /= static_cast<double>(iv.size());
    // Taps 0, 0.5, 1.0, 1.6 give gaps 0.5, 0.5, 0.6, mean 0.533, mean deviation 0.0444; 0.0444 /
    // 0.2677 = 0.166, so the consistency is 0.834. A deviation of half the mean gap or more scores
    // 0.
    return 1 - std::min(1.0, d / (0.5 * m + 0.001));
}

std::optional<long long> tap_tempo(const std::vector<double>& taps) {
    if (taps.size() < 2) return std::nullopt;
    const double m = mean(intervals(taps));
    // The negated test also rejects a NaN mean; a mean gap of 0.5 s gives 120.
    if (!(m > 0)) return std::nullopt;
    return round_half_even_int(60.0 / m);
}

std::pair<std::string, std::string> round_grade(double c) {
    if (c >= 0.85) return {"gig_mini_perfect", "GREEN"};
    if (c >= 0.70) return {"gig_mini_good", "CYAN"};
    if (c >= 0.50) return {"gig_mini_ok", "YELLOW"};
    return {"gig_mini_miss", "RED"};
}

double tap_bonus(const std::vector<double>& consistencies) {
    const double a = mean(consistencies);
    if (a >= 0.85) return 0.10;
    if (a >= 0.70) return 0.07;
    if (a >= 0.50) return 0.04;
    return 0.01;
}

double minigame_bonus_with_set(double approach, const std::vector<double>& consistencies) {
    // The clamp keeps the result between 0 and 0.25 for any approach value passed in; with the
    // listed approaches, 0.12 + 0.10 reaches 0.22.
    return std::clamp(approach + tap_bonus(consistencies), 0.0, 0.25);
}

// An approach of 0.12 played without a set gives -0.03.
double minigame_bonus_without_set(double approach) { return std::clamp(approach - 0.15, -0.15, 0.25); }

}  // namespace tv
