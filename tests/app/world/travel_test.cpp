// The tour and travel pages clicked like a player would: book and abort a
// tour; book, cancel and quick-plan journeys; rent a home on the map and end
// it on the travel page.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "world_game.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/world/world_map_page.hpp"
#include "app/world/world_map_view.hpp"
#include "app/world/world_pages.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/growth/world_map.hpp"
#include "core/player/player.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

using tvworld::Game;

BookingOffer gig_in(const std::string& id, const std::string& city, int week) {
    BookingOffer o;
    o.id = id;
    o.venue_name = "Golem";
    o.city_id = city;
    o.week = week;
    o.fee = 500;
    o.accepted = true;
    o.needs_travel = true;
    return o;
}

}  // namespace

TEST(TourPage, BookAWeekendTourThenAbortIt) {
    Game g;
    Player& p = g.p();
    p.stage = 0;
    p.reputation = 7;
    ASSERT_TRUE(g.page("tour", "tour_tab"));
    // At stage 0 only the weekend tour has a button.
    EXPECT_TRUE(g.find("tour_book_weekend"));
    EXPECT_FALSE(g.find("tour_book_regional"));
    QTest::mouseClick(g.find("tour_book_weekend"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("tour_abort") != nullptr; }, 5000));
    ASSERT_TRUE(p.active_tour.has_value());
    EXPECT_EQ(g.footer(), QString::fromStdString(t("tour_booked_msg", {{"name", p.active_tour->name},
                                                                        {"stops", p.active_tour->stops.size()}})));
    // The first stop falls in the booking week and is still to come.
    ASSERT_TRUE(g.find<QLabel>("tour_stop_0"));
    EXPECT_TRUE(g.find<QLabel>("tour_stop_0")->text().startsWith(QString::fromUtf8("○")));
    // Escape keeps the tour and the reputation; yes ends both.
    const double reputation = p.reputation;
    const QString asked = tvtest::answer_question(g.find("tour_abort"), tvtest::Answer::escape);
    EXPECT_TRUE(asked.contains(QString::number(p.active_tour->stops_remaining()))) << asked.toStdString();
    ASSERT_TRUE(p.active_tour.has_value());
    EXPECT_EQ(p.reputation, reputation);
    tvtest::answer_question(g.find("tour_abort"), tvtest::Answer::yes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("tour_book_weekend") != nullptr; }, 5000));
    EXPECT_FALSE(p.active_tour.has_value());
    EXPECT_EQ(p.reputation, 0);
}

TEST(TravelPage, BookCancelAndQuickPlanJourneys) {
    Game g;
    Player& p = g.p();
    p.stage = 2;
    p.money = 5000;
    const int now = g.week();
    p.booking_offers = {gig_in("g1", "hamburg", now + 2)};
    ASSERT_TRUE(g.page("reise", "reise_tab"));
    // The gig in Hamburg has no journey yet: the warning and the quick button.
    EXPECT_TRUE(g.find<QLabel>("reise_warning_head"));
    ASSERT_TRUE(g.find("reise_quick_0"));
    QTest::mouseClick(g.find("reise_quick_0"), Qt::LeftButton);
    ASSERT_EQ(p.travel_plan.size(), 1u);
    EXPECT_EQ(p.travel_plan[0].arrive_week, now + 1);
    EXPECT_EQ(g.footer(), "Reise nach Hamburg geplant!");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("reise_cancel_0") != nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !g.find("reise_quick_0"); }, 5000)) << "the gig is covered now";

    // A new journey by the form: the nearest city comes first.
    auto* dest = g.find<QComboBox>("reise_destination");
    ASSERT_TRUE(dest);
    EXPECT_EQ(dest->itemData(0).toString(), "hamburg");
    dest->setCurrentIndex(dest->findData("london"));
    EXPECT_TRUE(g.find<QLabel>("reise_route_line")->text().contains("LONDON"));
    g.find<QSpinBox>("reise_week")->setValue(now + 4);
    QTest::mouseClick(g.find("reise_book"), Qt::LeftButton);
    ASSERT_EQ(p.travel_plan.size(), 2u);
    EXPECT_EQ(p.travel_plan[1].destination, "london");
    EXPECT_EQ(g.footer(), QString("Reise nach London geplant! Ankunft Woche %1").arg(now + 4));
    EXPECT_DOUBLE_EQ(p.money, 5000) << "paid on arrival";

    // Cancelling the first brings the warning back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("reise_cancel_0") != nullptr; }, 5000));
    QTest::mouseClick(g.find("reise_cancel_0"), Qt::LeftButton);
    EXPECT_EQ(p.travel_plan[0].status, "cancelled");
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("reise_quick_0") != nullptr; }, 5000));
}

TEST(TravelPage, RefusesAnArrivalThatCannotCoverABookedGig) {
    Game g;
    Player& p = g.p();
    p.money = 5000;
    const int now = g.week();
    p.booking_offers = {gig_in("g1", "muenchen", now + 2)};
    // A journey booked before the gig, to arrive with it: named as too late,
    // not passed over as no journey at all.
    plan_travel(p, "muenchen", now + 2, find_route("berlin", "muenchen", 3));
    ASSERT_TRUE(g.page("reise", "reise_tab"));
    auto* missing = g.find<QLabel>("reise_gig_missing_0");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->text(), QString::fromStdString(t("reise_late", {{"week", now + 2}})));
    QTest::mouseClick(g.find("reise_cancel_0"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("reise_book") && !g.find("reise_cancel_0"); }, 5000));

    // Arriving in the gig's week: refused with the gig and the latest week.
    auto* dest = g.find<QComboBox>("reise_destination");
    dest->setCurrentIndex(dest->findData("muenchen"));
    g.find<QSpinBox>("reise_week")->setValue(now + 2);
    QTest::mouseClick(g.find("reise_book"), Qt::LeftButton);
    EXPECT_EQ(g.footer(), QString::fromStdString(t("journey_too_late_for_gig", {{"venue", "Golem"},
                                                                               {"city", "München"},
                                                                               {"week", now + 2},
                                                                               {"latest", now + 1}})));
    EXPECT_EQ(p.travel_plan.size(), 1u) << "only the cancelled journey";

    // The week before is booked, and the gig is covered. The refusal built
    // the page anew, so the form is filled in again.
    dest = g.find<QComboBox>("reise_destination");
    dest->setCurrentIndex(dest->findData("muenchen"));
    g.find<QSpinBox>("reise_week")->setValue(now + 1);
    QTest::mouseClick(g.find("reise_book"), Qt::LeftButton);
    ASSERT_EQ(p.travel_plan.size(), 2u);
    EXPECT_EQ(p.travel_plan[1].arrive_week, now + 1);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return g.find("reise_cancel_1") && !g.find<QLabel>("reise_gig_missing_0") &&
               !g.find<QLabel>("reise_warning_head");
    }, 5000)) << "the gig is covered now";
}

TEST(TravelPage, TheWayHomeIsBookedWithoutMoneyAtTheEndOfThisWeek) {
    Game g;
    Player& p = g.p();
    p.current_city = "muenchen";
    p.money = 0;
    const int now = g.week();
    ASSERT_TRUE(g.page("reise", "reise_tab"));
    auto* dest = g.find<QComboBox>("reise_destination");
    auto* week = g.find<QSpinBox>("reise_week");
    ASSERT_TRUE(dest && week);
    EXPECT_EQ(week->minimum(), now);
    // Frankfurt is refused for its fare; home is booked, to arrive this week.
    dest->setCurrentIndex(dest->findData("frankfurt"));
    QTest::mouseClick(g.find("reise_book"), Qt::LeftButton);
    EXPECT_TRUE(p.travel_plan.empty());
    // The refusal built the page anew: its form is filled in again.
    dest = g.find<QComboBox>("reise_destination");
    week = g.find<QSpinBox>("reise_week");
    dest->setCurrentIndex(dest->findData("berlin"));
    week->setValue(now);
    EXPECT_EQ(week->text(), QString::fromStdString(t("journey_this_week", {{"week", now}})));
    QTest::mouseClick(g.find("reise_book"), Qt::LeftButton);
    ASSERT_EQ(p.travel_plan.size(), 1u);
    EXPECT_EQ(p.travel_plan[0].destination, "berlin");
    EXPECT_EQ(p.travel_plan[0].arrive_week, now);
    EXPECT_EQ(g.footer(), QString::fromStdString(t("reise_booked_msg", {{"city", "Berlin"}, {"week", now}})));
}

TEST(TravelPage, RentOnTheMapAndEndOnTheTravelPage) {
    Game g;
    Player& p = g.p();
    p.stage = 2;
    p.money = 3335;
    WorldMapTab* map = g.map();
    ASSERT_TRUE(map);
    map->show_city_detail(*world_city("london"));
    ASSERT_TRUE(g.find("map_rent_btn"));
    EXPECT_EQ(g.find("map_rent_btn")->text(), QString::fromUtf8("🏠  WOHNSITZ MIETEN  (3335€)"));
    EXPECT_TRUE(g.find("map_rent_btn")->isEnabled());
    QTest::mouseClick(g.find("map_rent_btn"), Qt::LeftButton);
    ASSERT_EQ(p.second_homes.size(), 1u);
    EXPECT_EQ(g.footer(), "Wohnsitz in LONDON gemietet! 1015€/Woche");
    // The header's button leads to the travel page, where the home is ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("map_open_travel") != nullptr; }, 5000));
    QTest::mouseClick(g.find("map_open_travel"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find("reise_terminate_london") != nullptr; }, 5000));
    // Asked first with the deposit that comes back; no keeps the flat and the money.
    const double money = p.money;
    const QString asked = tvtest::answer_question(g.find("reise_terminate_london"), tvtest::Answer::no);
    EXPECT_TRUE(asked.contains(QString::fromStdString(fmt_money(1160)))) << asked.toStdString();
    ASSERT_EQ(p.second_homes.size(), 1u);
    EXPECT_EQ(p.money, money);
    EXPECT_TRUE(g.find("reise_terminate_london"));
    tvtest::answer_question(g.find("reise_terminate_london"), tvtest::Answer::yes);
    EXPECT_TRUE(p.second_homes.empty());
    EXPECT_EQ(g.footer(), QString::fromUtf8("Wohnsitz gekündigt. 1160€ Kaution zurück."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.w->findChild<WorldMapTab*>("weltkarte_tab") != nullptr; }, 5000));
}
