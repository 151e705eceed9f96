/*
 * Checks the fixed list of tutorial steps and how TutorialSystem offers them. get_tutorial_steps
 * gives eight dashboard steps in a set order, with their texts looked up through t().
 * check_at_start offers the first step once per game. check(week, tab) returns the first step not
 * yet completed, and complete marks a step done. disable stops every offer. Step titles are looked
 * up again after a language switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/lang.hpp"
#include "core/growth/tutorial.hpp"

using namespace tv;

TEST(Tutorial, EightStepsInTheirOrder) {
    const auto steps = get_tutorial_steps();
    std::vector<std::string> ids;
    for (const auto& s : steps) {
        ids.push_back(s.id);
        EXPECT_EQ(s.tab, "dashboard");
        EXPECT_EQ(s.week, 0);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"welcome", "wochenplan", "shop", "booking", "studio",
                                             "kalender", "fanbase", "charts"}));
    // Index 5 is "kalender", whose text keys are spelled tut_calendar_*, not after its id.
    EXPECT_EQ(steps[5].title, t("tut_calendar_title"));
    EXPECT_EQ(steps[5].text, t("tut_calendar_text"));
}

TEST(Tutorial, ProgressThroughTheSteps) {
    TutorialSystem tut;
    ASSERT_TRUE(tut.check_at_start());
    EXPECT_EQ(tut.check_at_start(), std::nullopt);  // once per game, even while still open
    // Showing a step does not complete it, so welcome is still returned here.
    EXPECT_EQ(tut.check(3, "shop")->id, "welcome");  // a closed dialog leaves the step open

    tut.complete("welcome");
    tut.complete("shop");
    EXPECT_EQ(tut.check(0, "")->id, "wochenplan");
    for (const auto& s : get_tutorial_steps()) tut.complete(s.id);
    EXPECT_EQ(tut.check(5, "dashboard"), std::nullopt);
    // Finishing every step stops the offers but leaves active set.
    EXPECT_TRUE(tut.active);

    TutorialSystem skipped;
    skipped.disable();
    EXPECT_EQ(skipped.check(1, "dashboard"), std::nullopt);
    EXPECT_EQ(skipped.check_at_start(), std::nullopt);

    TutorialSystem done_first;
    done_first.complete("welcome");
    EXPECT_EQ(done_first.check_at_start(), std::nullopt);
    // When the first step is already done, nothing is shown, so the flag stays unset.
    EXPECT_FALSE(done_first._shown_at_start);
}

TEST(Tutorial, StepsFollowALanguageSwitch) {
    load_language("de");
    TutorialSystem tut;
    tut.complete("welcome");
    const std::string german = tut.check(1, "")->title;
    load_language("en");
    const std::string english = tut.check(1, "")->title;
    // Ends on German, the language the test loaded first.
    load_language("de");
    EXPECT_EQ(german, "Der Wochenplan");
    EXPECT_EQ(english, "The Week Plan");
}
