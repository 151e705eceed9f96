#pragma once
// Editing next week's plan: one activity's hours, or a ready-made template
// over all six. The plan is written at once; there is no save step. A
// burned-out player cannot change it.

#include <array>
#include <string>

#include "core/base/action.hpp"
#include "core/content/week_plan.hpp"

namespace tv {

struct Player;

// The six activities the plan page shows, in its order.
const std::array<const char*, 6>& PLAN_ACTIVITIES();

// An activity's hours in a plan: 0 when missing or not a number.
int plan_activity_hours(const WeekPlan& plan, const std::string& activity);

bool plan_locked_by_burnout(const Player& p);

// Sets one activity to `hours`, cut to what the other five leave of the
// week (never below 0). Says nothing; the stored hours are the answer.
// Refused while burned out ("plan_locked_burnout") or for an activity the
// page does not show ("plan_unknown_activity").
Refusal check_set_plan_hours(const Player& p, const std::string& activity);
Outcome set_plan_hours(Player& p, const std::string& activity, int hours);

// Every activity takes the template's hours (0 where it has none); the
// template is not held to the week's budget. Refused while burned out or
// for an unknown template ("plan_unknown_template").
Refusal check_apply_plan_template(const Player& p, const std::string& template_id);
Outcome apply_plan_template(Player& p, const std::string& template_id);

}  // namespace tv
