#pragma once
// Publishing an own production: streaming fans, a news line and a chart
// entry. The studio page releases the human's tracks; the rivals' turn and
// their pressure on the human release the rivals' tracks.

#include <utility>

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

}  // namespace tv
