/*
 * Builds the ready-made week plans from a fixed table, turning each row into a JSON week plan in
 * table order. Each row gives an id, a translation key and hours for six activities, and every row
 * sums to 60 hours.
 */
#include "core/growth/plan_templates.hpp"

#include "core/base/lang.hpp"

namespace tv {

std::vector<std::pair<std::string, PlanTemplate>> get_plan_templates() {
    struct Row {
        const char* id;
        const char* name_key;
        int djing, production, networking, social, business, rest;
    };
    static const Row rows[] = {
        {"studio_woche", "tmpl_studio", 5, 30, 5, 5, 5, 10},
        {"netzwerk_woche", "tmpl_netzwerk", 5, 5, 20, 15, 10, 5},
        {"performance_woche", "tmpl_performance", 25, 5, 8, 8, 4, 10},
        {"social_woche", "tmpl_social", 5, 5, 10, 25, 5, 10},
        {"business_woche", "tmpl_business", 5, 5, 10, 5, 25, 10},
        {"erholung_woche", "tmpl_erholung", 5, 5, 2, 3, 5, 40},
    };
    std::vector<std::pair<std::string, PlanTemplate>> out;
    for (const auto& r : rows) {
        WeekPlan plan = Json::object();
        plan["djing"] = r.djing;
        plan["production"] = r.production;
        plan["networking"] = r.networking;
        plan["social"] = r.social;
        plan["business"] = r.business;
        plan["rest"] = r.rest;
        // The name key is translated here rather than stored, so the list matches the language
        // active at the moment of the call.
        out.emplace_back(r.id, PlanTemplate{t(r.name_key), std::move(plan)});
    }
    return out;
}

}  // namespace tv
