#pragma once
// Ending the human's week without the window: lock the plan, play the gigs
// that are due, run the weekly turn once. The window puts its dialogs in
// between (the minigame for each gig, the result dialogs and the dilemma
// before the turn); the tests and the season run call the same functions
// with plain callbacks.

#include <functional>
#include <vector>

#include "core/game/gig.hpp"
#include "core/turn/weekly_turn.hpp"

namespace tv {

// The minigame's bonus for one due offer the player can reach; none, or no
// callback, counts as 0.
using MinigameBonus = std::function<double(Player& player, const BookingOffer& offer)>;

// What the week's gigs came to, in playing order. No-shows are among them
// (the window reports each); offers no venue could be found for are not.
struct PlayedWeek {
    bool ran = false;  // false without a human current player: nothing changed
    std::vector<GigResult> results;
};

// The first half: locks the plan (the default plan under 10 hours), notes
// the gig count, takes the accepted offers whose week has come out of the
// list and plays them in list order, booking fee, history and chart boost
// of each. A gig that fails prints its tag line and the next one is played.
PlayedWeek play_due_gigs(GameState& gs, const MinigameBonus& minigame = {});

// The second half, after the results and the dilemma: the fan snapshot, the
// weekly turn, then the week's activity marks cleared.
WeekResults finish_week(GameState& gs);

// Runs between the halves (the window's result dialogs and the dilemma drawn
// with get_random_dilemma and applied).
using BeforeTurn = std::function<void(GameState& gs, Player& player, const PlayedWeek& played)>;

struct EndedWeek {
    PlayedWeek played;
    WeekResults results;  // empty when the week did not run
};

// Both halves with the hook between them: the weekly turn runs exactly once
// for a human current player, not at all without one.
EndedWeek end_week_core(GameState& gs, const MinigameBonus& minigame = {}, const BeforeTurn& before_turn = {});

}  // namespace tv
