/*
 * Edits the Json week plan for the six plan activities, refusing while the player is burned out.
 * Setting one activity adds up the other five and caps the new value with `plan_hours_after_move`.
 * A template overwrites all six at once. A plan that is not a Json object reads as 0 hours and is
 * replaced by an empty object before writing.
 */
#include "core/game/plan_actions.hpp"

#include <algorithm>

#include "core/base/record_fields.hpp"
#include "core/game/plan_hours.hpp"
#include "core/growth/plan_templates.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// Compares the name by string value against each of the six C strings.
bool known_activity(const std::string& activity) {
    const auto& all = PLAN_ACTIVITIES();
    return std::any_of(all.begin(), all.end(), [&](const char* a) { return activity == a; });
}

Refusal burned_out(const Player& p) {
    if (plan_locked_by_burnout(p)) return Outcome::refused("plan_locked_burnout");
    return std::nullopt;
}

}  // namespace

const std::array<const char*, 6>& PLAN_ACTIVITIES() {
    static const std::array<const char*, 6> k{"djing", "production", "networking", "social", "business", "rest"};
    return k;
}

// A plan that is not an object gives 0 for every activity, just as a missing key does.
int plan_activity_hours(const WeekPlan& plan, const std::string& activity) {
    if (!plan.is_object()) return 0;
    return rec::whole_int(plan, activity.c_str(), 0);
}

// Either flag alone locks the plan: set `is_burned_out`, or a risk of 100 or more.
bool plan_locked_by_burnout(const Player& p) { return p.is_burned_out || p.burnout_risk >= 100; }

Refusal check_set_plan_hours(const Player& p, const std::string& activity) {
    if (auto no = burned_out(p)) return no;
    if (!known_activity(activity)) return Outcome::refused("plan_unknown_activity");
    return std::nullopt;
}

Outcome set_plan_hours(Player& p, const std::string& activity, int hours) {
    if (auto no = check_set_plan_hours(p, activity)) return *no;
    // Only the six shown activities count against the budget; other keys a
    // saved plan may carry are kept as they are.
    int others = 0;
    // Example: if the other five leave 10 hours of the week and 14 are asked for, 10 are stored. A
    // request that fits is stored as it is.
    for (const char* a : PLAN_ACTIVITIES())
        if (activity != a) others += plan_activity_hours(p.week_plan, a);
    // This runs after the others were read, and those read 0 from a non-object. Whatever a
    // non-object plan held is lost.
    if (!p.week_plan.is_object()) p.week_plan = Json::object();
    p.week_plan[activity] = plan_hours_after_move(others, hours);
    return Outcome::ok("");
}

Refusal check_apply_plan_template(const Player& p, const std::string& template_id) {
    if (auto no = burned_out(p)) return no;
    // This only checks that the id exists. `apply_plan_template` searches the list again to use
    // it.
    for (const auto& [id, tpl] : get_plan_templates())
        if (id == template_id) return std::nullopt;
    return Outcome::refused("plan_unknown_template");
}

Outcome apply_plan_template(Player& p, const std::string& template_id) {
    if (auto no = check_apply_plan_template(p, template_id)) return *no;
    for (const auto& [id, tpl] : get_plan_templates()) {
        if (id != template_id) continue;
        if (!p.week_plan.is_object()) p.week_plan = Json::object();
        // The hours are copied without any cap. Activities the template lacks become 0, and keys
        // outside the six stay as they are.
        for (const char* a : PLAN_ACTIVITIES()) p.week_plan[a] = plan_activity_hours(tpl.plan, a);
        break;
    }
    return Outcome::ok("");
}

}  // namespace tv
