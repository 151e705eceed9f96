// The world map page clicked like a player would: zoom by the buttons and
// the wheel, pick a city on the map, book a trip from the panel.

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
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
#include "core/growth/tour.hpp"
#include "core/growth/travel.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/world_map.hpp"
#include "core/player/player.hpp"

using namespace tv;
using namespace tv::ui;
namespace wm = tv::world_map;

namespace {

using tvworld::Game;

QPoint centre_of(const std::string& id, double zoom) {
    const wm::Point m = wm::marker_centre(*world_city(id), wm::map_size(zoom));
    return {m.x, m.y};
}

QString label_text(QWidget* root, const char* name) {
    auto* l = root->findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

}  // namespace

TEST(WorldMapPage, ZoomsByButtonsAndWheelWithinItsLimits) {
    Game g;
    WorldMapTab* page = g.map();
    ASSERT_TRUE(page);
    WorldMapView* view = page->view();
    EXPECT_EQ(label_text(page, "map_zoom_text"), "100%");
    EXPECT_EQ(view->size(), QSize(2400, 1200));
    auto* plus = page->findChild<QPushButton*>("map_zoom_in");
    auto* minus = page->findChild<QPushButton*>("map_zoom_out");
    for (int i = 0; i < 15; ++i) QTest::mouseClick(plus, Qt::LeftButton);
    EXPECT_EQ(label_text(page, "map_zoom_text"), "800%");
    EXPECT_EQ(view->size(), QSize(19200, 9600));
    for (int i = 0; i < 20; ++i) QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_EQ(label_text(page, "map_zoom_text"), "50%");
    // The wheel steps by 0.15 wherever it turns, and never scrolls the map.
    QWheelEvent up(QPointF(50, 50), QPointF(), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &up);
    EXPECT_EQ(label_text(page, "map_zoom_text"), "80%");
    auto* scroll = page->findChild<QScrollArea*>("map_scroll");
    QWheelEvent down(QPointF(5, 5), QPointF(), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll->viewport(), &down);
    EXPECT_EQ(label_text(page, "map_zoom_text"), "50%");
    // The page paints the map once shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->paints() > 0; }, 5000));
}

TEST(WorldMapPage, MarkersAreDrawnWhereTheClickLooks) {
    Game g;
    g.p().stage = 0;
    WorldMapTab* page = g.map();
    ASSERT_TRUE(page);
    const QImage map = page->view()->grab().toImage();
    ASSERT_EQ(map.size(), QSize(2400, 1200));
    struct Case {
        const char* id;
        QColor colour;
    } cases[] = {
        {"hamburg", QColor(61, 220, 100)},  // local, open
        {"amsterdam", QColor(26, 26, 42)},  // regional, locked at stage 0
        {"tokyo", QColor(26, 26, 42)},
    };
    for (const Case& c : cases) EXPECT_EQ(map.pixelColor(centre_of(c.id, 0.5)), c.colour) << c.id;
    // The current city: white, crossed in black through its centre.
    const QPoint berlin = centre_of("berlin", 0.5);
    EXPECT_EQ(map.pixelColor(berlin + QPoint(0, -4)), QColor(Qt::white));
    EXPECT_EQ(map.pixelColor(berlin), QColor(Qt::black));
}

TEST(WorldMapPage, AClickPicksACityAndItsTripIsBookedFromThePanel) {
    Game g;
    Player& p = g.p();
    p.money = 5000;
    p.stage = 2;
    WorldMapTab* page = g.map();
    ASSERT_TRUE(page);
    // The panel opens on the current city.
    EXPECT_TRUE(label_text(page, "map_city_name").startsWith("Berlin"));
    WorldMapView* view = page->view();
    // Sea: nothing happens.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(view->selected(), "");
    // A locked city (New York opens at stage 3) cannot be picked.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre_of("new_york", 0.5));
    EXPECT_EQ(view->selected(), "");
    // London, 5 px beside its marker.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre_of("london", 0.5) + QPoint(5, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label_text(page, "map_city_name").startsWith("London"); }, 5000));
    EXPECT_EQ(view->selected(), "london");
    auto* week = page->findChild<QSpinBox*>("map_week");
    ASSERT_TRUE(week);
    const int now = g.w->gs()->current_week;
    // From the end of this week, named so, to twelve weeks ahead; next week preset.
    EXPECT_EQ(week->minimum(), now);
    EXPECT_EQ(week->maximum(), now + 12);
    EXPECT_EQ(week->value(), now + 1);
    EXPECT_EQ(week->specialValueText(), QString::fromStdString(t("journey_this_week", {{"week", now}})));
    week->setValue(now + 3);
    const double money = p.money;
    QTest::mouseClick(page->findChild<QPushButton*>("map_travel_btn"), Qt::LeftButton);
    ASSERT_EQ(p.travel_plan.size(), 1u);
    EXPECT_EQ(p.travel_plan[0].destination, "london");
    EXPECT_EQ(p.travel_plan[0].arrive_week, now + 3);
    EXPECT_EQ(p.money, money) << "the fare is paid on arrival";
    EXPECT_EQ(g.w->footer()->msg_lbl->text(),
              QString::fromStdString(t("map_travel_planned", {{"city", "London"}, {"week", now + 3}})));
    // The page is built anew: back at 100 % with the current city in the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* fresh = g.w->findChild<WorldMapTab*>("weltkarte_tab");
        return fresh && fresh != page && label_text(fresh, "map_city_name").startsWith("Berlin");
    }, 5000));
}

TEST(WorldMapPage, TooLittleMoneyRefusesTheTripAndKeepsTheSelection) {
    Game g;
    Player& p = g.p();
    p.money = 10;
    p.stage = 2;
    WorldMapTab* page = g.map();
    ASSERT_TRUE(page);
    page->findChild<QPushButton*>("map_zoom_in")->click();
    WorldMapView* view = page->view();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre_of("paris", 0.75));
    ASSERT_EQ(view->selected(), "paris");
    QTest::mouseClick(page->findChild<QPushButton*>("map_travel_btn"), Qt::LeftButton);
    EXPECT_TRUE(p.travel_plan.empty());
    const int fare = route_totals(find_route("berlin", "paris", JOURNEY_MAX_STOPS)).second;
    EXPECT_EQ(g.w->footer()->msg_lbl->text(),
              QString::fromStdString(t("map_not_enough_travel", {{"cost", fmt_money(fare)}})));
    EXPECT_EQ(g.w->findChild<WorldMapTab*>("weltkarte_tab"), page);
    EXPECT_EQ(view->selected(), "paris");
    EXPECT_EQ(label_text(page, "map_zoom_text"), "150%");
}

// Pictures of the page in both languages, zoomed out and with names, to be
// looked at.
TEST(WorldMapPage, Screenshots) {
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        Game g;
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        Player& p = g.p();
        p.stage = 3;
        p.money = 5000;
        p.city_rep.emplace();
        p.city_rep->add("berlin", 64);
        p.city_rep->add("london", 35);
        ASSERT_TRUE(book_journey(p, "london", g.w->gs()->current_week + 2, g.w->gs()->current_week).done);
        g.w->resize(1280, 720);
        WorldMapTab* page = g.map();
        ASSERT_TRUE(page);
        QTest::mouseClick(page->view(), Qt::LeftButton, Qt::NoModifier, centre_of("tokyo", 0.5));
        tvtest::flush_deletes();
        auto* scroll = page->findChild<QScrollArea*>("map_scroll");
        ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->horizontalScrollBar()->value() > 0; }, 5000));
        EXPECT_TRUE(g.w->grab().save(dir + QString("/weltkarte_%1.png").arg(lang)));
        for (int i = 0; i < 4; ++i) page->findChild<QPushButton*>("map_zoom_in")->click();
        const QPoint berlin = centre_of("berlin", 1.5);
        scroll->horizontalScrollBar()->setValue(berlin.x() - 300);
        scroll->verticalScrollBar()->setValue(berlin.y() - 200);
        EXPECT_TRUE(g.w->grab().save(dir + QString("/weltkarte_zoom_%1.png").arg(lang)));
        // The travel page with a gig to reach, a trip and a second home; the
        // tour page with its offers and then with a tour running.
        BookingOffer gig;
        gig.venue_name = "Golem";
        gig.city_id = "hamburg";
        gig.week = g.w->gs()->current_week + 1;
        gig.fee = 500;
        gig.accepted = true;
        gig.needs_travel = true;
        p.booking_offers = {gig};
        ASSERT_TRUE(rent_second_home(p, "paris", g.w->gs()->current_week).done);
        ASSERT_TRUE(g.page("reise", "reise_tab"));
        EXPECT_TRUE(g.w->grab().save(dir + QString("/reise_%1.png").arg(lang)));
        ASSERT_TRUE(g.page("tour", "tour_tab"));
        EXPECT_TRUE(g.w->grab().save(dir + QString("/tour_offers_%1.png").arg(lang)));
        ASSERT_TRUE(book_tour(p, "eu_tour", g.w->gs()->current_week).done);
        ASSERT_TRUE(g.page("tour", "tour_tab"));
        EXPECT_TRUE(g.w->grab().save(dir + QString("/tour_running_%1.png").arg(lang)));
    }
}
