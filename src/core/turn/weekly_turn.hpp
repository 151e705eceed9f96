#pragma once
// The weekly turn: one week of the whole game for every player, the human
// first, then the rivals in the order they were created. Costs come before
// income, old offers expire before new ones are made, the rivals act after
// the human, and the stage is judged once the week's money and events are
// in. The week counter moves only when every player is done.
//
// The end-week sequence locks the plan and plays the week's gigs first
// (end_week.hpp); the turn reads what it left on the human and draws no
// dilemma of its own.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"

namespace tv {

// One result per player, in turn order, each under the player's name.
using WeekResults = std::vector<std::pair<std::string, WeekResult>>;

// The result of the player of that name; null when there is none.
const WeekResult* find_result(const WeekResults& results, std::string_view name);
WeekResult* find_result(WeekResults& results, std::string_view name);

// Runs the turn for every player and closes it: statistics, week + 1,
// autosave, win and bankruptcy check. An error in an unguarded step ends the
// turn where it stands (the week is not advanced) and reaches the caller.
WeekResults process_week_end(GameState& gs);

// --- Pieces of the turn, exposed so each can be checked on its own --------

// The best grade of the gigs the player's history holds for `week`:
// "GREAT" over "OK" over "BAD"; none without a graded gig.
std::optional<std::string> best_gig_grade(const Player& player, int week);

// The reputation the plan's networking and social hours give this week,
// before the burnout check and the cap.
double plan_reputation_bonus(const WeekPlan& plan);

// The month's rent for the player in the game's current year.
double monthly_rent(const GameState& gs, const Player& player);

// The finance history row of the week from the player's week transactions:
// the totals hold every movement, the columns their categories.
FinanceHistoryRow finance_row(const GameState& gs, const Player& player);

}  // namespace tv
