#pragma once
// Buying an endgame goal: once each, when stage, fans and money suffice; its
// rewards are paid at once. No transaction is booked for it.

#include <string>

#include "core/base/action.hpp"

namespace tv {

struct EndgameGoal;
struct Player;

// The goal of an id; null for an unknown one.
const EndgameGoal* find_endgame_goal(const std::string& goal_id);

bool goal_achieved(const Player& player, const std::string& goal_id);
// Stage, fans and money all reach the goal's minimums.
bool goal_affordable(const Player& player, const EndgameGoal& goal);
// What the player still lacks, joined by ", ": the stage, the fans, the
// capital, in this order; empty when nothing is missing.
std::string goal_missing(const Player& player, const EndgameGoal& goal);

Refusal check_achieve_goal(const Player& player, const std::string& goal_id);
// Pays the cost and applies the rewards: "eg_achieved" with the goal's name.
Outcome achieve_goal(Player& player, const std::string& goal_id);

}  // namespace tv
