// The standings and the achievements as a player opens them.

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/card_list.hpp"
#include "app/frame/page_kit.hpp"
#include "core/game/achievements.hpp"
#include "status_support.hpp"

using namespace tv;
using namespace tv::ui;

TEST(ScorePage, RankedByFansEqualsKeepGameOrder) {
    tvtest::StatusGame g;
    // Two more rivals, all three level with the human.
    g.gs().players.push_back(g.rival());
    // Both extra players are copies of the rival, renamed so the order can be checked by name.
    g.gs().players.back().name = "ZWEI";
    g.gs().players.push_back(g.rival());
    g.gs().players.back().name = "DREI";
    // Sets each player's local fans so that every total is exactly 1000, by subtracting the fans
    // they have outside local.
    for (Player& pl : g.gs().players) pl.fans_local = 1000 - (pl.total_fans() - pl.fans_local);
    // Only players[2], ZWEI, gets 5 more fans and leads. The three left at 1000 keep their order
    // in the game: the human, the first rival, then DREI.
    g.gs().players[2].fans_local += 5;
    QWidget* page = g.open("score", "score_tab");
    ASSERT_TRUE(page);
    auto* list = page->findChild<CardList*>("score_list");
    ASSERT_TRUE(list);
    const QStringList order = list->property("order").toStringList();
    ASSERT_EQ(order.size(), 4);
    EXPECT_EQ(order[0], "ZWEI");
    EXPECT_EQ(order[1], QString::fromStdString(g.p().name));
    EXPECT_EQ(order[2], QString::fromStdString(g.gs().players[1].name));
    EXPECT_EQ(order[3], "DREI");
}

TEST(AchievementsPage, HintUnlockedFirstAndAllDone) {
    tvtest::StatusGame g;
    Player& p = g.p();
    const auto all = get_achievements();
    // At least three achievements are needed, since the test unlocks the third one alone.
    ASSERT_GE(all.size(), 3u);
    p.achievements.clear();
    QWidget* page = g.open("achievements", "achievements_tab");
    ASSERT_TRUE(page);
    // With nothing unlocked, the hint names the first achievement, with its icon in front.
    EXPECT_EQ(page->findChild<QLabel*>("ach_next_name")->text(),
              QString::fromStdString(all[0].icon + " " + all[0].name));
    EXPECT_EQ(page->findChild<QLabel*>("ach_count")->text(),
              tq("ach_unlocked", {{"n", 0}, {"total", (long long)all.size()}}));

    // Only the third achievement is unlocked, so the list must move it to the front.
    p.achievements = {all[2].id};
    page = g.open("achievements", "achievements_tab");
    ASSERT_TRUE(page);
    // The bar counts achievements, 0..total: one of them is one step.
    auto* bar = page->findChild<QProgressBar*>("ach_bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), int(all.size()));
    EXPECT_EQ(bar->value(), 1);
    const QStringList order = page->findChild<CardList*>("achievement_list")->property("order").toStringList();
    ASSERT_EQ(order.size(), int(all.size()));
    // The unlocked achievement comes first although it is third in get_achievements().
    EXPECT_EQ(order[0], QString::fromStdString(all[2].id));

    // Once every achievement is unlocked, the all-done label replaces the hint for the next one.
    for (const Achievement& a : all) p.achievements.insert(a.id);
    page = g.open("achievements", "achievements_tab");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QLabel*>("ach_all_done"));
    EXPECT_FALSE(page->findChild<QLabel*>("ach_next_name"));
}
