/*
 * Checks the six weekly plan templates: their ids in a fixed order, each plan's six activity keys
 * in a fixed order with hours summing to HOURS_PER_WEEK, a few sample values, and names that are
 * translated and follow the current language.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/lang.hpp"
#include "core/growth/plan_templates.hpp"
#include "core/content/week_plan.hpp"

using namespace tv;

TEST(PlanTemplates, SixWeeksOfSixtyHoursInTheirOrder) {
    const auto templates = get_plan_templates();
    std::vector<std::string> ids;
    for (const auto& [id, tmpl] : templates) {
        ids.push_back(id);
        int sum = 0;
        std::vector<std::string> keys;
        // Walking the plan in its stored order checks the key order, not only which keys are
        // present.
        for (auto it = tmpl.plan.begin(); it != tmpl.plan.end(); ++it) {
            keys.push_back(it.key());
            sum += it.value().get<int>();
        }
        EXPECT_EQ(sum, HOURS_PER_WEEK) << id;
        EXPECT_EQ(keys, (std::vector<std::string>{"djing", "production", "networking", "social",
                                                  "business", "rest"}));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"studio_woche", "netzwerk_woche", "performance_woche",
                                             "social_woche", "business_woche", "erholung_woche"}));
    EXPECT_EQ(templates[2].second.plan["djing"], 25);
    EXPECT_EQ(templates[5].second.plan["rest"], 40);
    EXPECT_EQ(templates[1].second.name, t("tmpl_netzwerk"));
}

TEST(PlanTemplates, NamesFollowALanguageSwitch) {
    load_language("en");
    const std::string english = get_plan_templates()[0].second.name;
    // The templates are fetched again after each switch; the names are resolved in the language
    // loaded at call time.
    load_language("de");
    const std::string german = get_plan_templates()[0].second.name;
    EXPECT_EQ(english, "Studio Week");
    EXPECT_EQ(german, "Studio-Woche");
}
