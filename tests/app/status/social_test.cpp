// The social page: post by clicking, with the game's generator scripted;
// the week's limit and too few social hours close the cards.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/footer_bar.hpp"
#include "app/frame/page_kit.hpp"
#include "status_support.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tv::ui;
using namespace tvtest;

namespace {

// Writes the social hours into a copy of the current week plan and stores that copy as the locked
// plan. Every other entry of the plan keeps its value, so the tests vary only the social hours.
void plan_social(Player& p, int hours) {
    WeekPlan plan = p.week_plan;
    plan["social"] = hours;
    p._locked_week_plan = plan;
}

}  // namespace

TEST(SocialPage, PostADjSetAfterAGig) {
    StatusGame g;
    Player& p = g.p();
    plan_social(p, 4);
    p.stage = 1;
    // A gig as the last event is the context the DJ-set post is expected to reward, as the
    // "Kontext-Bonus" in the footer text below shows.
    p._last_event_type = "gig";
    p.skill_tree_unlocked = {"content_creator"};
    const long long before = p.fans_social;
    ASSERT_TRUE(g.open("social", "social_tab"));
    auto* b = g.w->findChild<QPushButton*>("post_btn_dj_set_video");
    ASSERT_TRUE(b);
    // Every random draw the post makes comes from this script, in order. The finished() check
    // below fails if the click uses fewer of the five values or asks for more.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.5), I(200), I(50), U(0.1), R(0.9)});
    {
        // The script is the game's generator only inside this block, which holds just the click.
        // The checks that follow run outside it.
        ScopedRng scope(r);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), "🎧 Gepostet! +396 Follower (Kontext-Bonus ×1,5!)");
    EXPECT_EQ(p.fans_social, before + 396);
    // The click rebuilds the page, so the status line is polled for up to 3000 ms. Deferred
    // deletes run on each poll, so a widget from the old page is not the one found.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        flush_deletes();
        auto* l = g.w->findChild<QLabel*>("status_dj_set_video");
        return l && l->isVisible();
    }, 3000));
    EXPECT_EQ(g.w->findChild<QLabel*>("status_dj_set_video")->text(), tq("social_already_posted"));
    // One post closes only its own card; the studio clip can still be posted.
    EXPECT_TRUE(g.w->findChild<QPushButton*>("post_btn_studio_clip"));
}

TEST(SocialPage, LimitAndHoursCloseTheCards) {
    StatusGame g;
    Player& p = g.p();
    plan_social(p, 4);
    p.stage = 1;
    // Marking the posts as done in the current week makes the two entries below count as this
    // week's posts.
    p._social_posts_done_week = g.gs().current_week;
    p._social_posts_week = {{"studio_clip", 50, false}, {"travel_story", -20, true}};
    QWidget* page = g.open("social", "social_tab");
    ASSERT_TRUE(page);
    // At stage 1 the two posts already made reach the week's limit, so the DJ-set card has no post
    // button.
    EXPECT_FALSE(page->findChild<QPushButton*>("post_btn_dj_set_video"));
    EXPECT_FALSE(page->findChild<QFrame*>("post_dj_set_video")->property("open").toBool());
    EXPECT_EQ(page->findChild<QLabel*>("status_travel_story")->text(), tq("social_already_posted"));
    // Closed by the week's limit, unlike an already-posted card, which keeps its status line.
    EXPECT_FALSE(page->findChild<QLabel*>("status_dj_set_video"));  // closed by the limit: no line

    // At stage 2 the same two posts no longer reach the limit. Reopening the page builds it again
    // from the changed player, so the DJ-set card gets its button back.
    p.stage = 2;  // a third post
    page = g.open("social", "social_tab");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QPushButton*>("post_btn_dj_set_video"));

    // Two social hours are too few: the page shows a warning and closes the cards, while posts
    // already made still read as posted.
    plan_social(p, 2);
    page = g.open("social", "social_tab");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QLabel*>("hours_warning"));
    EXPECT_FALSE(page->findChild<QPushButton*>("post_btn_dj_set_video"));
    EXPECT_EQ(page->findChild<QLabel*>("status_studio_clip")->text(), tq("social_already_posted"));
}
