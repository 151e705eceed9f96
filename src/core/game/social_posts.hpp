#pragma once
// Social-media posts: seven kinds, each once a week, two a week (three from
// stage 2), only with at least 3 hours of social media in the locked plan.
// A post backfires or wins followers, may go viral, and tires a little.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/player/social_post_entry.hpp"

namespace tv {

struct Player;
class GameState;

struct SocialBadEvent {
    std::string key;   // the text's translation key
    std::string text;  // translated
    int rep = 0;
    int fans = 0;
    double money = 0;
};

struct SocialPostType {
    std::string id;
    std::string name;  // translated
    std::string icon;
    std::string desc;  // translated
    double cost = 0;
    std::pair<int, int> fans_local{5, 20};
    std::pair<int, int> fans_social;
    double viral_chance = 0;
    int rep_delta = 0;
    std::optional<std::string> best_after;
    std::optional<std::string> requires_;  // "label_contract", "has_track", "has_network"
    double bad_chance = 0;
    std::vector<SocialBadEvent> bad_events;
};

// The seven kinds in the current language, built on every call.
std::vector<SocialPostType> get_social_post_types();

// Posts allowed this week, the social hours of the plan in force, and the
// week's posts (none when the stored list belongs to another week).
int social_posts_allowed(const Player& p);
double social_hours(const Player& p);
std::vector<SocialPostEntry> social_posts_this_week(const Player& p, int week);

// The message key of an unmet requirement, or nothing.
std::optional<std::string> social_requirement_missing(const Player& p, const SocialPostType& type);
bool social_already_posted(const Player& p, int week, const std::string& id);

// Refused for an unknown kind, one posted this week, an unmet requirement,
// the weekly limit, too few social hours, or too little money for a paid
// post; nothing is drawn then.
Refusal check_post_social(const Player& p, const GameState& gs, const std::string& id);

struct SocialPostResult {
    Outcome outcome;
    // A post that went viral: the followers it added on top.
    std::optional<long long> viral_extra;
};
// The backfires a post of this kind can meet for this player: a studio clip
// shows a cracked DAW only while the studio runs on one.
std::vector<SocialBadEvent> social_backfires(const Player& p, const SocialPostType& type);

// Posts at once, drawing from the game's generator: the backfire roll and
// its event, else the followers, local fans, streaming share, viral roll
// and viral extra.
SocialPostResult post_social(Player& p, GameState& gs, const std::string& id);

}  // namespace tv
