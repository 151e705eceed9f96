#pragma once
// The week's press article about a player: more likely the better known the
// player is. The weekly turn files it as a press mention and posts it.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

class GameState;
struct Player;

struct PressArticle {
    std::string text;
    std::string type = "good";
    int week = 0;

    Json to_dict() const {
        Json d = Json::object();
        d["text"] = text;
        d["type"] = type;
        d["week"] = week;
        return d;
    }
};

// The press cities, as the articles name them.
const std::vector<std::string>& PRESS_CITIES();

std::optional<PressArticle> _generate_press_article(const GameState& gs, const Player& player);

}  // namespace tv
