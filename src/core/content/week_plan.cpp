/*
 * Builds the default week plan once, on first use; its hours add up to HOURS_PER_WEEK, which is
 * 60.
 */
#include "core/content/week_plan.hpp"

namespace tv {

const WeekPlan& DEFAULT_WEEK_PLAN() {
    static const WeekPlan plan = {
        {"djing", 15}, {"production", 10}, {"networking", 8},
        {"social", 7}, {"business", 5},    {"rest", 15},
    };
    return plan;
}

}  // namespace tv
