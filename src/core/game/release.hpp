#pragma once
// Publishing an own production: streaming fans, a news line and a chart
// entry. The studio page releases the human's tracks; the rivals' turn and
// their pressure on the human release the rivals' tracks.

#include <cstddef>
#include <utility>

#include "core/base/action.hpp"

namespace tv {

class GameState;
struct Player;
struct Track;

struct ReleaseResult {
    long long fans_gained = 0;
    bool entered_chart = false;    // only for the human with a chart
    bool key_trend_bonus = false;  // likewise
    bool charted = false;          // whether the chart was asked at all (human with a chart)
};

// Marks `track` released this week and adds the fans it brings to the
// player's streaming fans. The stored stage is left alone: the week's stage
// step must see a rise to post its news and bonus. For the human, the chart
// (when there is one) is asked to take the track; a rival's track enters the
// chart as a rival entry, drawing one uniform for its hype. `track` must be
// one of `player`'s tracks.
ReleaseResult release_track(GameState& gs, Player& player, Track& track);

inline constexpr double PROMO_COST = 200.0;

// The studio page releasing one of the human's unreleased tracks (an index
// into `tracks`): refused without a distributor or an active label contract
// (`distributor_no_sub`). Releases it, adds the distributor's hype bonus
// after the chart entry was made, books a "Release" of 0 and answers with
// the chart outcome (`chart_entry_success`, `msg_track_released` or
// `chart_entry_failed`).
Refusal check_release_own_track(const Player& player, std::size_t track_index);
Outcome release_own_track(GameState& gs, Player& player, std::size_t track_index);

// Chart promotion of a released track for 200: refused without the money
// (`promo_no_money`); books it as "Promo" and promotes the player's chart
// entry of that title (hype × 1.2, 3 weeks) when there is a chart.
Refusal check_promote_track(const Player& player, std::size_t track_index);
Outcome promote_track(GameState& gs, Player& player, std::size_t track_index);

}  // namespace tv
