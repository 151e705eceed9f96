/*
 * Implements endgame goals: looking one up by id, testing stage, fans and money against its
 * minimums, and buying it. achieve_goal runs check_achieve_goal first, so a goal is paid for at
 * most once and only when every check passes. Rewards come from the goal's reward object, where a
 * missing or non-numeric entry adds nothing.
 */
#include "core/growth/endgame.hpp"

#include <algorithm>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/growth/skilltree.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// A missing or non-numeric entry gives 0.0, so adding it leaves the target unchanged.
double reward(const EndgameGoal& goal, const char* key) {
    auto it = goal.reward.find(key);
    return it != goal.reward.end() && it->is_number() ? it->get<double>() : 0.0;
}

bool has_reward(const EndgameGoal& goal, const char* key) { return goal.reward.contains(key); }

}  // namespace

const EndgameGoal* find_endgame_goal(const std::string& goal_id) {
    for (const EndgameGoal& g : ENDGAME_GOALS())
        if (g.id == goal_id) return &g;
    return nullptr;
}

bool goal_achieved(const Player& player, const std::string& goal_id) {
    return player.endgame_achieved.count(goal_id) > 0;
}

bool goal_affordable(const Player& player, const EndgameGoal& goal) {
    return player.stage >= goal.min_stage && player.total_fans() >= goal.min_fans &&
           player.money >= static_cast<double>(goal.cost);
}

// With stage 2 of 3, enough fans and too little money, the result is "Stage 3, " followed by the
// translated capital text.
std::string goal_missing(const Player& player, const EndgameGoal& goal) {
    std::string out;
    auto add = [&](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    if (player.stage < goal.min_stage) add("Stage " + std::to_string(goal.min_stage));
    if (player.total_fans() < goal.min_fans) add(fmt_fans(goal.min_fans) + " Fans");
    if (player.money < static_cast<double>(goal.cost)) add(t("eg_missing_capital"));
    return out;
}

Refusal check_achieve_goal(const Player& player, const std::string& goal_id) {
    const EndgameGoal* goal = find_endgame_goal(goal_id);
    if (!goal) return Outcome::refused("msg_not_possible");
    // An achieved goal is reported as done before affordability is tested. Stage and fans are
    // checked before money, so a player short on both gets eg_not_reached.
    if (goal_achieved(player, goal_id)) return Outcome::refused("eg_already_done", {{"name", goal->name()}}, "YELLOW");
    if (player.stage < goal->min_stage || player.total_fans() < goal->min_fans)
        return Outcome::refused("eg_not_reached", {{"missing", goal_missing(player, *goal)}}, "YELLOW");
    if (player.money < static_cast<double>(goal->cost)) return Outcome::refused("shop_no_money");
    return std::nullopt;
}

Outcome achieve_goal(Player& player, const std::string& goal_id) {
    if (auto no = check_achieve_goal(player, goal_id)) return *no;
    // The check above has already found this id, so the lookup is not null here.
    const EndgameGoal& goal = *find_endgame_goal(goal_id);
    // The cost is booked as a negative amount under the career category, with the goal's name key
    // as its text.
    book_money(player, -static_cast<double>(goal.cost), "Karriere", TxText{goal.name_key});
    player.endgame_achieved.insert(goal.id);
    // Only a goal that lists rep_bonus touches reputation, and the result is capped at 100.
    if (has_reward(goal, "rep_bonus")) player.reputation = std::min(100.0, player.reputation + reward(goal, "rep_bonus"));
    // Fan and city rewards are cut toward zero to whole numbers; the other rewards add with their
    // fractions.
    player.fans_social += trunc_toward_zero(reward(goal, "fan_gain"));
    player.weekly_income_bonus += reward(goal, "weekly_income");
    // Without a city record there is no standing to raise; the rest still pays.
    if (has_reward(goal, "city_rep_berlin") && player.city_rep)
        player.city_rep->add("berlin", static_cast<int>(trunc_toward_zero(reward(goal, "city_rep_berlin"))));
    player.endgame_track_quality += reward(goal, "track_quality_bonus");
    player.endgame_gig_fee_bonus += reward(goal, "gig_fee_bonus");
    return Outcome::ok("eg_achieved", {{"name", goal.name()}});
}

}  // namespace tv
