#pragma once
// The five career stages, lowest first. A stage's id is its position in the
// list, so `STAGES[player.stage]` is the player's current stage.
#include <array>
#include <string_view>

#include "core/content/palette.hpp"

namespace tv {

struct Stage {
    int id = 0;
    std::string_view name;  // the same in both languages
    int min_fans = 0;
    int min_rep = 0;
    std::string_view color;  // a palette value, "#RRGGBB"
};

inline constexpr std::array<Stage, 5> STAGES{{
    {0, "BEDROOM DJ", 0, 0, palette::GRAY3},
    {1, "LOCAL SCENE", 500, 20, palette::GREEN},
    {2, "REGIONAL ACT", 3000, 40, palette::CYAN},
    {3, "NATIONAL ACT", 8000, 65, palette::YELLOW},
    {4, "INTERNATIONAL", 50000, 85, palette::ORANGE},
}};

}  // namespace tv
