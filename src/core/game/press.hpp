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
    std::string headline;  // the press page's articles only
    std::string text;
    std::string source;    // the press page's articles only: the outlet
    std::string type = "good";
    int week = 0;
    Json parts = Json::array();  // the text's pieces (TextParts), not saved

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

// The outlets the press page's articles appear in.
const std::vector<std::string>& PRESS_OUTLETS();

// The press page's articles about the player's career, at most three. The
// outlets come from a generator of their own seeded with total fans plus the
// week, so the page shows the same ones until either changes.
std::vector<PressArticle> _generate_press_articles(const Player& player, const GameState& gs);

}  // namespace tv
