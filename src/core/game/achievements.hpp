#pragma once
// The 43 career milestones. The weekly turn checks them for every player,
// rival or human; a milestone once met stays met.

#include <string>
#include <vector>

namespace tv {

class GameState;
struct Player;

struct Achievement {
    std::string id;
    std::string name;  // translated
    std::string desc;  // translated
    std::string icon;
    bool (*test)(const Player&, const GameState&) = nullptr;
    std::string name_key;  // for a line kept to be read in a later language
};

// All 43 in display order; the page shows the first unmet one as the next
// goal. Built at every call, so the texts follow the current language.
std::vector<Achievement> get_achievements();

// The achievements newly met, in list order; their ids join the player's
// `achievements`. A test that fails with an error counts as not met this
// time.
std::vector<Achievement> check_achievements(Player& player, const GameState& gs);

}  // namespace tv
