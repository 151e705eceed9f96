#pragma once
// The week's hours as the plan page hands them out.

#include <algorithm>

#include "core/content/week_plan.hpp"

namespace tv {

// The hours an activity may take when the other five already hold `others`:
// what was asked for, cut to what is left of the week (never below 0). A
// stored plan over budget thus snaps any moved activity to the remainder.
inline int plan_hours_after_move(int others, int wanted) {
    if (others + wanted > HOURS_PER_WEEK) return std::max(0, HOURS_PER_WEEK - others);
    return wanted;
}

}  // namespace tv
