#pragma once
// A game at the end of a ten-year season (week 520), built by hand at the
// size a full season reaches: 500 statistics snapshots, full news, finance
// and gig histories, a hundred own tracks per player, the human's 300
// records with their covers and 300 for each rival. Its save is about 3.7 MB.

#include "core/game/game_state.hpp"

namespace tvbench {

// Built once (seeded, so every run saves the same game); later calls return it.
tv::GameState& season_end();

}  // namespace tvbench
