#pragma once
// A rival's weekly pressure on the human: it may take a booked offer, a
// label's interest or a residency reply away, drain fans, push a release
// and talk about who leads. Its notices go to the game's `_rival_toasts`.

namespace tv {

class GameState;
struct Player;

// The chance that `rival` presses the human this week: 0.12, up to 0.20 the
// further the human leads in fans.
double rival_aggression(const Player& rival, const Player& human);

void _ai_compete(GameState& gs, Player& rival);

}  // namespace tv
