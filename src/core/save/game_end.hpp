#pragma once
// The close of every weekly turn: the week moves on, every fourth turn the
// game is autosaved, and the game may end, won by a player or lost by the
// human's bankruptcy. The main window shows the game-over dialog when the
// turn leaves `phase` at "gameover".

#include "core/game/game_state.hpp"

namespace tv {

// Below this the human is bankrupt; exactly at it, not yet.
inline constexpr double kBankruptcyLine = -2000.0;

// The weekly turn's last steps, after the statistics snapshot: week + 1,
// the autosave in every fourth turn since the game state was made (a new
// game or a load), then the win check. The autosave holds the raised week,
// so a loaded autosave starts with the week that comes next; its slot is
// named after that week too (a new game's fourth turn writes AUTOSAVE_04
// holding week 5).
void close_week(GameState& gs);

// Writes the game to its autosave slot. A failure costs only the autosave:
// one "[Autosave] " console line, and the game goes on.
void _do_autosave(GameState& gs);

// Ends the game when the human is bankrupt (money below -2,000) or a player
// meets the win condition, checking the players in turn order. "sandbox"
// knows no winner; "time" ends after week 520 with the best score of
// reputation x 100 + fans x 0.001 + money x 0.01 (the first on a tie).
void _check_win(GameState& gs);

// No winner; the player's name goes into `_bankrupt_player`.
void _trigger_bankrupt(GameState& gs, const Player& player);

}  // namespace tv
