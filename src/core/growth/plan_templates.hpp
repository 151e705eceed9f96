#pragma once
// Ready-made week plans that fill the week's 60 hours in one click.

#include <string>
#include <utility>
#include <vector>

#include "core/content/week_plan.hpp"

namespace tv {

struct PlanTemplate {
    std::string name;  // translated
    WeekPlan plan;     // djing, production, networking, social, business, rest
};

// Template id -> template, in display order; built on every call so the
// names follow the current language.
std::vector<std::pair<std::string, PlanTemplate>> get_plan_templates();

}  // namespace tv
