#pragma once
// The week plan (hours per activity) and the calendar constants.
//
// A plan is a JSON object rather than a struct so that whatever keys a saved
// plan carries (a hand-edited one may name the networking hours `network`)
// survive a save unchanged.
#include "core/base/json_io.hpp"

namespace tv {

using WeekPlan = Json;

// Hours a week plan distributes.
inline constexpr int HOURS_PER_WEEK = 60;
// Turns of the absolute week counter per game year.
inline constexpr int WEEKS_PER_YEAR = 52;

// djing 15, production 10, networking 8, social 7, business 5, rest 15.
// Callers copy it; the shared object itself is never changed.
const WeekPlan& DEFAULT_WEEK_PLAN();

}  // namespace tv
