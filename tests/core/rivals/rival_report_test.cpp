// How the rivals page judges a rival and tells its week.

#include "core/rivals/rival_report.hpp"

#include <gtest/gtest.h>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/game/week_result.hpp"

using namespace tv;

// From these cases: "high" comes when the first gap is below -500 or the second below -10. "low"
// needs the first above 2000 and the second above 5, with both limits strict. Everything else is
// "even".
TEST(RivalReport, ThreatFromTheGaps) {
    struct Case {
        double fans, rep;
        const char* level;
    };
    for (const Case c : {Case{-600, 20, "high"}, Case{100, -11, "high"}, Case{-500, -10, "even"},
                         Case{2001, 6, "low"}, Case{2000, 6, "even"}, Case{2001, 5, "even"}})
        EXPECT_EQ(threat_of(c.fans, c.rep).level, c.level) << c.fans << " " << c.rep;
}

// Expected texts are built with the same t() lookups, so the test does not depend on the wording
// in the loaded language.
TEST(RivalReport, ActionLinesInOrderOrIdle) {
    load_language("de");
    AIActions a;
    a.track("gigs", 2);
    // The money line shows 640.7 as 640, cut rather than rounded.
    a.track("gig_income", 640.7);
    a.track("tracks_bought", 1);
    a.set("stage_up", 3);
    a.set("new_resident", "Tresor");
    auto lines = rival_action_lines(a, 75);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "🎛  2× " + t("rivals_gig") + " · +" + fmt_money(640));
    EXPECT_EQ(lines[0].colour, "YELLOW");
    EXPECT_EQ(lines[1].colour, "CYAN");
    EXPECT_EQ(lines[2].text, "⬆  " + t("rivals_stage_up") + " → Stage 3");
    EXPECT_EQ(lines[3].text, "🏠  " + t("rivals_new_resident") + ": Tresor");
    EXPECT_EQ(lines[4].text, t("rivals_burnout_status", {{"pct", 75}}));

    const AIActions none;
    // With no actions and burnout 45, only the idle line appears.
    lines = rival_action_lines(none, 45);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "  " + t("rivals_idle"));
    // At 75 with no actions, the single line is red.
    lines = rival_action_lines(none, 75);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, "RED");
}
