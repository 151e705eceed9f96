// Editing next week's plan: one activity within the week's hours, a template
// over all six, and no edit at all while burned out.

#include "core/game/plan_actions.hpp"

#include <gtest/gtest.h>

#include "core/growth/plan_templates.hpp"
#include "core/player/player.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

Json plan(int dj, int prod, int net, int social, int biz, int rest) {
    return Json{{"djing", dj}, {"production", prod}, {"networking", net},
                {"social", social}, {"business", biz}, {"rest", rest}};
}

}  // namespace

TEST(PlanActions, AnActivityKeepsToWhatTheOthersLeave) {
    struct Case {
        Json stored;
        const char* activity;
        int wanted, kept;
    };
    const Case cases[] = {
        {plan(15, 10, 10, 10, 5, 5), "djing", 20, 20},   // others 40: fits
        {plan(15, 10, 10, 10, 10, 15), "rest", 20, 5},   // others 55: cut to 5
        {plan(30, 30, 10, 0, 0, 0), "rest", 5, 0},       // others 70: never below 0
        {plan(30, 30, 10, 0, 0, 0), "djing", 10, 10},    // moving an over-budget one down
        {plan(30, 30, 10, 0, 0, 0), "djing", 40, 20},    // ... or up snaps it to the rest
        {Json(), "social", 12, 12},                      // no plan at all
    };
    for (const Case& c : cases) {
        Player p("P", "#FFFFFF");
        p.week_plan = c.stored;
        const Outcome out = set_plan_hours(p, c.activity, c.wanted);
        EXPECT_TRUE(out.done) << c.activity;
        EXPECT_TRUE(out.key.empty());
        EXPECT_EQ(plan_activity_hours(p.week_plan, c.activity), c.kept) << dump_json(c.stored) << " " << c.activity;
    }

    // Keys a saved plan carries besides the six stay, and do not count.
    Player p("P", "#FFFFFF");
    p.week_plan = plan(10, 10, 10, 10, 10, 0);
    p.week_plan["network"] = 30;
    set_plan_hours(p, "rest", 15);
    EXPECT_EQ(p.week_plan["rest"], 10);
    EXPECT_EQ(p.week_plan["network"], 30);
}

TEST(PlanActions, TemplatesSetAllSixActivities) {
    Player p("P", "#FFFFFF");
    p.week_plan = plan(60, 0, 0, 0, 0, 0);
    p.week_plan["network"] = 3;
    const auto templates = get_plan_templates();
    for (const auto& [id, tpl] : templates) {
        EXPECT_FALSE(check_apply_plan_template(p, id)) << id;
        const Outcome out = apply_plan_template(p, id);
        EXPECT_TRUE(out.done);
        for (const char* a : PLAN_ACTIVITIES())
            EXPECT_EQ(plan_activity_hours(p.week_plan, a), plan_activity_hours(tpl.plan, a)) << id << " " << a;
    }
    EXPECT_EQ(plan_activity_hours(p.week_plan, "rest"), 40);  // the recovery week comes last
    EXPECT_EQ(p.week_plan["network"], 3);
}

TEST(PlanActions, RefusedWhileBurnedOutOrForWhatTheRowsDoNotKnow) {
    struct Case {
        const char* what;
        bool burned_out;
        double risk;
        const char* activity;
        const char* tpl;
        const char* key;
    };
    const Case cases[] = {
        {"burned out", true, 50, "djing", "studio_woche", "plan_locked_burnout"},
        {"risk 100", false, 100, "djing", "studio_woche", "plan_locked_burnout"},
        {"unknown", false, 0, "network", "holiday", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p("P", "#FFFFFF");
        p.is_burned_out = c.burned_out;
        p.burnout_risk = c.risk;
        tvtest::expect_refused(
            p, [&] { return check_set_plan_hours(p, c.activity); },
            [&] { return set_plan_hours(p, c.activity, 5); }, c.key ? c.key : "plan_unknown_activity");
        tvtest::expect_refused(
            p, [&] { return check_apply_plan_template(p, c.tpl); },
            [&] { return apply_plan_template(p, c.tpl); }, c.key ? c.key : "plan_unknown_template");
    }
}
