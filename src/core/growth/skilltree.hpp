#pragma once
// The skill tree: 48 skills in six branches, bought with skill points that
// weekly activity earns, and the endgame goals bought with money.
//
// Unlocking applies a few one-off effects at once (skill levels, reputation,
// fans, weekly income); the lasting effects are derived from the unlocked
// ids on every call of get_skill_bonuses and never stored.

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct Player;

struct SkillDef {
    std::string id;
    std::string ast;  // branch id
    int cost = 1;
    int row = 0;
    int col = 0;
    std::string name_key;                    // translation keys: the page asks for the
    std::string desc_key;                    // texts when it is built, in the language then
    std::vector<std::string> required;       // all needed (`requires` is a C++ keyword)
    std::vector<std::string> requires_also;  // cross-branch, all needed
    std::vector<std::string> conflicts;      // none may be unlocked
    Json effect = Json::object();            // effect name -> number or flag, in table order
    bool legendary = false;
    std::string special;  // career condition id, empty when none

    std::string name() const;
    std::string desc() const;
};

// The 48 skills in table order; the order decides which missing requirement
// is reported first.
const std::vector<SkillDef>& SKILLS();
const std::unordered_map<std::string, const SkillDef*>& SKILL_BY_ID();
// Null for an unknown id.
const SkillDef* find_skill(const std::string& id);

// Branch id -> colour, and branch id -> display name in the current
// language, in branch order.
const Json& AST_COLORS();
Json AST_NAMES();

struct EndgameGoal {
    std::string id;
    std::string name_key;
    std::string desc_key;
    int min_stage = 0;
    long long min_fans = 0;
    long long cost = 0;
    Json reward = Json::object();  // reward key -> value, in table order

    std::string name() const;
    std::string desc() const;
};

// The 14 endgame goals in table order.
const std::vector<EndgameGoal>& ENDGAME_GOALS();

// The skill fields are plain members of Player, so there is nothing left to
// create; kept so the weekly turn reads as the rules describe it.
void init_skill_tree(Player& player);

// Available points: earned minus spent, never below 0.
int calc_skill_points(const Player& player);

// Adds `amount`; a non-empty (already translated) reason is logged as
// "+N (reason)", keeping the last 20 lines.
void earn_skill_points(Player& player, int amount, const std::string& reason = "");

// A line of the skill-point log as it reads now: "+N (reason)" keeps the
// reason in the language of its week; a reason the game gives reads in the
// current language.
std::string skill_log_line_now(const std::string& line);

// The week's activity points; returns their sum. `gig_result` is the week's
// best gig grade when the weekly turn has one ("GREAT" or "OK" earn points).
int process_weekly_skill_points(Player& player, int current_week,
                                const std::optional<std::string>& gig_result = std::nullopt);

// The first reason that blocks the skill (its key and values), or nothing
// when it may be unlocked.
Refusal check_unlock_skill(const Player& player, const std::string& skill_id);
// The skill tree page asks under this name.
inline Refusal can_unlock(const Player& player, const std::string& skill_id) {
    return check_unlock_skill(player, skill_id);
}

bool check_special_condition(const Player& player, const std::string& condition);

// Unlocks the skill, pays its cost and applies its one-off effects:
// "skill_unlocked" with the skill's name.
Outcome unlock_skill(Player& player, const std::string& skill_id);

}  // namespace tv
