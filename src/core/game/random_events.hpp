#pragma once
// The week's chance events for one player, with the side business that
// comes along: merch income and merch notices, label remix requests that run
// out, and now and then a new remix commission.

#include <string>
#include <vector>

#include "core/player/week_event.hpp"

namespace tv {

class GameState;
struct Player;

struct RandomEventsWeek {
    std::vector<WeekEvent> events;  // in the order they came
    // What the merch paid this week (already on the player's account); the
    // weekly turn books it as merch income.
    double merch_payment = 0.0;
};

// The nine labels that ask for remixes.
const std::vector<std::string>& REMIX_REQUESTERS();

// The most fans chance events may bring a player of this stage in one week.
long long event_fan_cap(int stage);

// What the merch pays this week as the player stands: the weekly income,
// raised by the share of loyal fans; 0 before the merch is unlocked.
double merch_payment(const Player& player);

// Rolls every row of the game's event table for `player` and applies what
// happens; most events are also posted as news. Then merch, remix request
// deadlines and the chance of a remix commission.
RandomEventsWeek simulate_random_events(GameState& gs, Player& player);

}  // namespace tv
