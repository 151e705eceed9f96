// The calendar as a player opens it: the header names the week and the
// city, a gig abroad without its journey sends the player to the world map,
// and a task's button opens the page that deals with it.

#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/card_list.hpp"
#include "app/frame/page_kit.hpp"
#include "status_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Finds the row whose entry in the list's "targets" property equals tab, scrolls it into view,
// clicks the centre of its painted button, then polls for up to 3 s until the window's active tab
// is that name. Returns false when no row has that target or the tab never changes.
bool click_row_to(tvtest::StatusGame& g, CardList* list, const QString& tab) {
    const QStringList targets = list->property("targets").toStringList();
    const int row = int(targets.indexOf(tab));
    if (row < 0) return false;
    // The button rectangle is taken after scrolling, so the click lands on the row as it is
    // currently laid out in the viewport.
    list->scroll_to(size_t(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->button_rect(size_t(row)).center());
    return QTest::qWaitFor([&] { return g.w->active_tab() == std::optional<std::string>(tab.toStdString()); }, 3000);
}

}  // namespace

TEST(CalendarPage, GigWithoutJourneyLeadsToTheMapAndTasksToTheirPages) {
    tvtest::StatusGame g;
    // The player is in Berlin in week 10 and holds an accepted week-12 gig in Hamburg that needs
    // travel, with no journey booked. That missing journey is what should send the player to the
    // map.
    g.gs().current_week = 10;
    Player& p = g.p();
    p.current_city = "berlin";
    BookingOffer gig;
    gig.id = "hh";
    gig.venue_name = "Golem";
    gig.city_id = "hamburg";
    gig.week = 12;
    gig.fee = 800;
    gig.accepted = true;
    gig.needs_travel = true;
    gig.travel_cost = 120;
    p.booking_offers = {gig};
    p.resident_contracts = {ResidentContract{"klub", "Klub", 300, 1}};

    QWidget* page = g.open("kalender", "kalender_tab");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<QLabel*>("kal_location")->text(),
              tq("kal_week_location", {{"week", 10}, {"city", "Berlin"}}));
    auto* tabs = page->findChild<QTabWidget*>("kalender_tabs");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), tq("kal_tab_tasks"));

    auto* agenda = page->findChild<CardList*>("agenda_list");
    ASSERT_TRUE(agenda);
    const QStringList targets = agenda->property("targets").toStringList();
    // The calendar runs from week 9 to week 26: one week before week 10 and sixteen weeks after
    // it, so 26 − 9 + 1 = 18 rows for the weekly residency.
    EXPECT_EQ(targets.count("resident"), 18) << "the residency in every week from the one before to sixteen ahead";
    // Only the Hamburg gig points to the world map; a second row with that target would make
    // click_row_to pick the first one.
    EXPECT_EQ(targets.count("weltkarte"), 1);
    ASSERT_TRUE(click_row_to(g, agenda, "weltkarte"));

    // The travel warning is a task: urgent or soon, it opens the map too;
    // the residency is ongoing and opens its page.
    page = g.open("kalender", "kalender_tab");
    ASSERT_TRUE(page);
    page->findChild<QTabWidget*>("kalender_tabs")->setCurrentIndex(1);
    auto* tasks = page->findChild<CardList*>("task_list");
    ASSERT_TRUE(tasks);
    // Switching to the second tab builds or shows the task list, so the test waits until it is
    // visible before reading its targets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks->isVisible(); }, 5000));
    const QStringList task_targets = tasks->property("targets").toStringList();
    // An empty target marks a section header. The travel task sits under the first header and the
    // residency under the second.
    EXPECT_EQ(task_targets, QStringList({"", "weltkarte", "", "resident"})) << "section headers carry no button";
    ASSERT_TRUE(click_row_to(g, tasks, "resident"));
}

TEST(CalendarPage, NothingToDoSaysSo) {
    tvtest::StatusGame g;
    Player& p = g.p();
    // Every source of tasks is emptied, so the task list has nothing left to show but its note.
    p.booking_offers.clear();
    p.resident_contracts.clear();
    p.resident_applications.clear();
    p.label_demos.clear();
    p.remix_offers.clear();
    p.active_remix.reset();
    p.label_contract.reset();
    p.distributor.reset();
    p.travel_plan.clear();
    QWidget* page = g.open("kalender", "kalender_tab");
    ASSERT_TRUE(page);
    auto* tasks = page->findChild<CardList*>("task_list");
    ASSERT_TRUE(tasks);
    EXPECT_EQ(tasks->count(), 1u) << "only the all-done note";
    EXPECT_EQ(tasks->property("targets").toStringList(), QStringList({""}));
}
