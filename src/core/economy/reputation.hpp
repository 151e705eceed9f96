#pragma once
// What a reputation does to a career week by week: venues that stop booking
// a player with a poor name, a label that walks away, the chance that a fresh
// release goes viral, and the stretches in which fan growth stalls. All of it
// follows the difficulty through BALANCE().

#include <functional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

// Where the viral hits are announced: the game's news feed takes the text,
// the player, the news type, the translation key and its values.
using NewsSink = std::function<void(const std::string& text, const Player* player,
                                    const std::string& type, const std::string& key,
                                    const Json& params)>;

// Counts every blacklist down by one turn and drops the finished ones.
void update_blacklists(Player& player);

// Low reputation may cost a local venue or the label contract: zero to two
// events, the blacklist first.
std::vector<WeekEvent> check_reputation_consequences(Player& player);

// Rolls every release of the last twelve weeks; one event per hit, and the
// hit goes to the news.
std::vector<WeekEvent> check_virality(Player& player, int current_week, const NewsSink& add_news);

// True while a fan plateau runs this week.
bool apply_fan_plateau(Player& player);

}  // namespace tv
