// The pages the week is planned on, driven like a player would: offers,
// slots and journeys on the booking page, the sliders of the week plan, and
// the room the dashboard shows.

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "../frame/frame_support.hpp"
#include "support/temp_dir.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/week/booking_page.hpp"
#include "app/week/dashboard_page.hpp"
#include "app/week/planning_pages.hpp"
#include "app/week/week_plan_page.hpp"
#include "app/week/set_planner_page.hpp"
#include "app/week/venue_video.hpp"
#include "app/week/statistics_dialog.hpp"
#include "core/game/stats.hpp"
#include "core/content/venues.hpp"
#include "core/base/record_fields.hpp"
#include "app/week/week_sequence.hpp"
#include "week_script.hpp"
#include "core/economy/set_scoring.hpp"
#include <QLineEdit>
#include <QComboBox>
#include <QDir>
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/growth/plan_templates.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include <QStackedWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <filesystem>

using namespace tv;
using namespace tv::ui;

namespace {

struct Game {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    Game() {
        load_language("de");
        register_planning_pages();
        tvtest::start_game(*w);
    }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }
};

BookingOffer offer(const std::string& id, int week, bool accepted, int ttl = 2) {
    BookingOffer o;
    o.id = id;
    o.venue_id = "club_" + id;
    o.venue_name = "Club " + id;
    o.week = week;
    o.ttl = ttl;
    o.fee = 300;
    o.accepted = accepted;
    return o;
}

// A gig in Hamburg, which needs the journey from Berlin.
BookingOffer in_hamburg(const std::string& id, int week, bool accepted) {
    BookingOffer o = offer(id, week, accepted);
    o.city_id = "hamburg";
    o.city_name = "Hamburg";
    o.needs_travel = true;
    return o;
}

bool styled(QWidget* w, const QString& color) { return w && w->styleSheet().contains(color); }

QWidget* page(TonvelarApp& w) {
    QWidget* found = nullptr;
    for (const char* name : {"booking_tab", "dashboard_tab", "plan_tab"})
        if (!found) found = w.findChild<QWidget*>(name);
    return found;
}

}  // namespace

TEST(BookingPage, SlotsDotsAndBlockedAccepts) {
    Game g;
    Player& p = g.p();
    g.gs().current_week = 10;
    p.stage = 1;
    p.has_agent = true;
    p.booking_offers = {offer("a", 10, true), offer("b", 11, true), offer("c", 13, true), offer("d", 12, false)};
    {
        BookingTab tab(p, g.gs(), *g.w);
        auto* dots = tab.findChild<QLabel*>("slot_dots");
        ASSERT_TRUE(dots);
        EXPECT_EQ(dots->text().count("#3CDC64"), 3);
        EXPECT_EQ(dots->text().count("●"), 4);
        auto* acc = tab.findChild<QPushButton*>("accept_3");
        ASSERT_TRUE(acc);
        EXPECT_TRUE(acc->isEnabled());
        EXPECT_TRUE(tab.findChild<QLabel*>("slot_summary")->text().contains(tq("booking_spots_free_n", {{"n", 1}})));
        // Building the page changes nothing; opening it through the window
        // marks the offers seen.
        EXPECT_FALSE(p.booking_offers[3].seen);
    }
    // Stage 0 with two gigs accepted: every accept is off, and says why.
    p.stage = 0;
    p.has_agent = false;
    p.booking_offers = {offer("a", 10, true), offer("b", 14, true), offer("d", 12, false), offer("e", 12, false)};
    BookingTab tab(p, g.gs(), *g.w);
    for (const char* name : {"accept_2", "accept_3"}) {
        auto* acc = tab.findChild<QPushButton*>(name);
        ASSERT_TRUE(acc) << name;
        EXPECT_FALSE(acc->isEnabled());
        EXPECT_EQ(acc->toolTip(), "Keine Slots mehr frei");
    }
    EXPECT_EQ(tab.findChild<QLabel*>("slot_summary")->text(), tq("booking_no_slots"));
    // Pressed anyway (say, by a script): refused, nothing changes.
    tab.accept_offer(2);
    EXPECT_FALSE(p.booking_offers[2].accepted);
}

TEST(BookingPage, ExpiryCountsFromTheGigWeek) {
    Game g;
    Player& p = g.p();
    const ThemePalette& c = pal();
    struct Case { int now; int left; QString color; };
    for (const Case& k : {Case{10, 4, c.GRAY3}, Case{12, 2, c.YELLOW}, Case{13, 1, c.RED}, Case{14, 0, c.RED}}) {
        g.gs().current_week = k.now;
        p.booking_offers = {offer("x", 12, false, 2)};
        BookingTab tab(p, g.gs(), *g.w);
        auto* l = tab.findChild<QLabel*>("expires_0");
        ASSERT_TRUE(l);
        // Its last week reads as such, never "in 0 weeks".
        EXPECT_EQ(l->text(), k.left ? tq("booking_expires", {{"weeks", k.left}}) : tq("booking_expires_now")) << k.now;
        EXPECT_TRUE(styled(l, k.color)) << k.now << " " << l->styleSheet().toStdString();
    }
}

TEST(BookingPage, HamburgGigNeedsAJourneyBeforeItsWeek) {
    Game g;
    Player& p = g.p();
    g.gs().current_week = 10;
    p.current_city = "berlin";
    p.money = 5000;
    const BookingOffer o = in_hamburg("h", 12, true);
    struct Case { int arrive; bool covered; };
    for (const Case k : {Case{11, true}, Case{12, false}}) {
        p.booking_offers = {o};
        p.travel_plan.clear();
        plan_travel(p, "hamburg", k.arrive, find_route("berlin", "hamburg", 3));
        BookingTab tab(p, g.gs(), *g.w);
        auto* card = tab.findChild<QFrame*>("booked_0");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->property("covered").toBool(), k.covered) << k.arrive;
        EXPECT_EQ(tab.findChild<QPushButton*>("travel_0") != nullptr, !k.covered);
    }

    // Quick travel from week 10 aims at the week before the gig, and the
    // rebuilt page shows the gig covered.
    p.travel_plan.clear();
    p.booking_offers = {o};
    g.w->switch_tab("booking");
    tvtest::flush_deletes();
    auto* b = g.w->findChild<QPushButton*>("travel_0");
    ASSERT_TRUE(b);
    const double money = p.money;
    QTest::mouseClick(b, Qt::LeftButton);
    tvtest::flush_deletes();
    ASSERT_EQ(p.travel_plan.size(), 1u);
    EXPECT_EQ(p.travel_plan[0].arrive_week, 11);
    EXPECT_EQ(p.travel_plan[0].destination, "hamburg");
    EXPECT_EQ(p.money, money);  // the fare is charged on arrival
    auto* card = g.w->findChild<QFrame*>("booked_0");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->property("covered").toBool());
}

TEST(BookingPage, OffersShowTheirJourneyAndANetAfterFareAndHotel) {
    Game g;
    Player& p = g.p();
    g.gs().current_week = 10;
    p.current_city = "muenchen";
    p.money = 50;
    BookingOffer hamburg = in_hamburg("h", 12, false);
    hamburg.travel_cost = 35;  // the listed price from Berlin; the page shows the fare from here
    BookingOffer paris = offer("p", 10, false);
    paris.city_id = "paris";
    paris.city_name = "Paris";
    paris.needs_travel = true;
    BookingOffer home = offer("b", 12, false);  // the home scene: played from anywhere
    p.booking_offers = {hamburg, paris, home};
    BookingTab tab(p, g.gs(), *g.w);

    const GigTrip trip = gig_trip(p, hamburg, 10);
    ASSERT_TRUE(trip.needed);
    EXPECT_EQ(trip.from, "muenchen");
    EXPECT_EQ(trip.hotel, 120);
    const auto label = [&](const QString& name) {
        auto* l = tab.findChild<QLabel*>(name);
        return l ? l->text() : QString("<none>");
    };
    EXPECT_EQ(label("fare_0"), tq("booking_travel_from", {{"frm", "München"}, {"to", "Hamburg"},
                                                          {"cost", fmt_money(double(trip.fare))}}));
    EXPECT_EQ(label("hotel_0"), tq("booking_hotel", {{"cost", fmt_money(120)}}));
    EXPECT_EQ(label("net_0"), tq("booking_net_lbl") + QString::fromStdString(fmt_money(double(300 - trip.fare - 120))));
    EXPECT_TRUE(tab.findChild<QPushButton*>("accept_0")->isEnabled());

    // Paris this week: no journey arrives before the gig; it cannot be taken.
    const QString why = tq("booking_out_of_reach", {{"city", "Paris"}, {"week", 10}});
    EXPECT_EQ(label("out_of_reach_1"), why);
    EXPECT_FALSE(tab.findChild<QPushButton*>("accept_1")->isEnabled());
    EXPECT_EQ(tab.findChild<QPushButton*>("accept_1")->toolTip(), why);

    // The home scene's gig shows no journey at all.
    EXPECT_EQ(label("fare_2"), "<none>");
    EXPECT_EQ(label("net_2"), "<none>");
    EXPECT_TRUE(tab.findChild<QPushButton*>("accept_2")->isEnabled());

    // With a journey to Hamburg planned for week 11, the Hamburg gig needs
    // none of its own: no fare, no net, and the page says why.
    plan_travel(p, "hamburg", 11, find_route("muenchen", "hamburg", 3));
    BookingTab planned(p, g.gs(), *g.w);
    auto* there = planned.findChild<QLabel*>("no_journey_0");
    ASSERT_TRUE(there);
    EXPECT_EQ(there->text(), tq("booking_no_journey", {{"city", "Hamburg"}}));
    EXPECT_FALSE(planned.findChild<QLabel*>("net_0"));
}

TEST(BookingPage, AcceptAndDeclineByClicking) {
    Game g;
    Player& p = g.p();
    g.gs().current_week = 10;
    p.booking_offers = {offer("a", 11, false), offer("b", 12, false)};
    g.w->switch_tab("booking");
    tvtest::flush_deletes();
    QTest::mouseClick(g.w->findChild<QPushButton*>("decline_1"), Qt::LeftButton);
    ASSERT_EQ(p.booking_offers.size(), 1u);
    EXPECT_EQ(p.booking_offers[0].venue_name, "Club a");
    QTest::mouseClick(g.w->findChild<QPushButton*>("accept_0"), Qt::LeftButton);
    tvtest::flush_deletes();
    EXPECT_TRUE(p.booking_offers[0].accepted);
    EXPECT_TRUE(g.w->findChild<QFrame*>("booked_0"));
    EXPECT_FALSE(g.w->findChild<QPushButton*>("accept_0"));

    // A booking lock refuses at the press, not by disabling.
    p.booking_offers.push_back(offer("c", 13, false));
    p.booking_lock = true;
    p.booking_lock_weeks = 2;
    g.w->switch_tab("booking");
    tvtest::flush_deletes();
    auto* acc = g.w->findChild<QPushButton*>("accept_1");
    ASSERT_TRUE(acc);
    EXPECT_TRUE(acc->isEnabled());
    QTest::mouseClick(acc, Qt::LeftButton);
    EXPECT_FALSE(p.booking_offers[1].accepted);
}

TEST(BookingPage, BadgeCountsUnseenOffersUntilThePageIsShown) {
    Game g;
    Player& p = g.p();
    p.booking_offers = {offer("a", 11, false), offer("b", 12, false)};
    g.w->update_topbar();
    EXPECT_EQ(g.w->active_badges().at("booking"), QString::fromUtf8("● 2"));
    EXPECT_TRUE(g.w->navbar()->buttons()[0]->text().endsWith(QString::fromUtf8("  ●")));
    g.w->switch_tab("booking");
    EXPECT_EQ(g.w->active_badges().count("booking"), 0u);
    EXPECT_TRUE(p.booking_offers[0].seen && p.booking_offers[1].seen);
    g.w->update_topbar();
    EXPECT_EQ(g.w->active_badges().count("booking"), 0u);
}

TEST(PlanPage, SlidersKeepToTheWeek) {
    Game g;
    Player& p = g.p();
    const ThemePalette& c = pal();
    p.week_plan = Json{{"djing", 15}, {"production", 10}, {"networking", 10}, {"social", 10}, {"business", 10}, {"rest", 0}};
    {
        PlanTab tab(p, g.gs(), *g.w);
        tab.slider(5)->setValue(20);
        EXPECT_EQ(tab.slider(5)->value(), 5);
        EXPECT_EQ(p.week_plan["rest"].get<int>(), 5);
        EXPECT_EQ(tab.total_label()->text(), "60H / 60H");
        EXPECT_TRUE(styled(tab.total_label(), c.GREEN));
        // Down is always allowed.
        tab.slider(0)->setValue(5);
        EXPECT_EQ(p.week_plan["djing"].get<int>(), 5);
        EXPECT_TRUE(styled(tab.total_label(), c.YELLOW));
    }
    // Stored over budget: 62 h elsewhere leave nothing for the moved one.
    p.week_plan = Json{{"djing", 20}, {"production", 12}, {"networking", 10}, {"social", 10}, {"business", 10}, {"rest", 8}};
    PlanTab tab(p, g.gs(), *g.w);
    EXPECT_TRUE(styled(tab.total_label(), c.RED));
    for (int v : {3, 30}) {
        tab.slider(5)->setValue(v);
        EXPECT_EQ(tab.slider(5)->value(), 0) << v;
        EXPECT_EQ(p.week_plan["rest"].get<int>(), 0);
    }
}

TEST(PlanPage, TemplateAndBurnoutLines) {
    Game g;
    Player& p = g.p();
    const ThemePalette& c = pal();
    p.burnout_risk = 60;
    p.week_plan = Json{{"djing", 20}, {"production", 10}, {"networking", 5}, {"social", 5}, {"business", 5}, {"rest", 15}};
    PlanTab tab(p, g.gs(), *g.w);
    EXPECT_TRUE(styled(tab.burnout_line(), c.YELLOW));
    EXPECT_TRUE(tab.burnout_line()->text().startsWith("⚠"));
    tab.slider(5)->setValue(9);
    EXPECT_EQ(tab.burnout_line()->property("color").toString(), c.RED);
    // A template with at least 40 h rest switches to the holiday line.
    bool applied = false;
    for (const auto& [id, tpl] : get_plan_templates())
        if (tpl.plan.value("rest", 0) >= 40) applied = tab.apply_template(id);
    ASSERT_TRUE(applied);
    EXPECT_EQ(tab.burnout_line()->property("color").toString(), c.CYAN);
    int total = 0;
    for (int i = 0; i < 6; ++i) total += tab.slider(i)->value();
    EXPECT_EQ(total, 60);

    // Burned out: nothing moves.
    p.is_burned_out = true;
    PlanTab locked(p, g.gs(), *g.w);
    EXPECT_FALSE(locked.slider(0)->isEnabled());
    EXPECT_FALSE(locked.apply_template(get_plan_templates().front().first));
}

namespace {

// A program folder with the project's assets linked in but without the
// dashboard's room media, so each test puts in the ones it shows.
struct ProgramWithoutRooms {
    tvtest::TempDir dir;
    std::filesystem::path assets = dir.path() / "assets";
    ProgramWithoutRooms() {
        namespace fs = std::filesystem;
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(tvtest::built_assets_dir())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("studio_") || name.starts_with("venue_")) continue;
            fs::create_symlink(entry.path(), assets / name);
        }
        fs::create_symlink(tvtest::project_dir() / "userdata", dir.path() / "userdata");
        set_path_layout_for_testing(PathLayout{dir.path(), false});
    }
    ~ProgramWithoutRooms() { set_path_layout_for_testing(tvtest::test_layout()); }
};

// Venue videos that do not decode: the room tries them all the same.
struct BrokenVenueVideos : ProgramWithoutRooms {
    BrokenVenueVideos() {
        for (int s = 0; s < 5; ++s) write_file_atomic(assets / ("venue_" + std::to_string(s) + ".mp4"), "not a video");
    }
};

// The shipped venue loops (only where the assets were made with ffmpeg).
struct ShippedVenueVideos : ProgramWithoutRooms {
    bool there = true;
    ShippedVenueVideos() {
        for (int s = 0; s < 5; ++s) {
            const std::string name = "venue_" + std::to_string(s) + ".mp4";
            const auto shipped = tvtest::built_assets_dir() / name;
            if (!std::filesystem::exists(shipped)) there = false;
            else std::filesystem::create_symlink(shipped, assets / name);
        }
    }
};

}  // namespace

TEST(Dashboard, RoomFollowsBookingsAndStudio) {
    Game g;
    Player& p = g.p();
    p.prod_equipment = {"some_gear"};
    p.software = {"pirated_daw"};
    p.dj_equipment = "ctrl_cheap";
    EXPECT_EQ(DashboardTab::_studio_level(p), 1);
    ProgramWithoutRooms program;
    {
        DashboardTab d(p, g.gs(), *g.w);
        EXPECT_EQ(d.room_kind(), "placeholder");
    }
    // A gig three weeks ahead already shows the venue.
    p.booking_offers = {offer("a", g.gs().current_week + 3, true)};
    p.stage = 4;
    const QImage venue = DashboardTab::_placeholder_venue(p, 700, 230).toImage();
    const QImage studio = DashboardTab::_placeholder_studio(p, 700, 230).toImage();
    DashboardTab d(p, g.gs(), *g.w);
    EXPECT_EQ(d.room_label()->pixmap().toImage(), venue);
    EXPECT_NE(venue, studio);
    // Painting either placeholder leaves the game's numbers alone.
    ScopedRng seeded(std::make_shared<SystemRandom>(7));
    const double first = rng().random();
    set_rng(std::make_shared<SystemRandom>(7));
    (void)DashboardTab::_placeholder_venue(p, 700, 230);
    (void)DashboardTab::_placeholder_studio(p, 700, 230);
    EXPECT_EQ(rng().random(), first);
}

// The studio picture as shipped, and the user's own copy in the user-data
// folder in its place once there is one.
TEST(Dashboard, ShippedStudioPictureAndTheUsersOwn) {
    namespace fs = std::filesystem;
    Game g;
    Player& p = g.p();
    p.booking_offers.clear();
    ProgramWithoutRooms program;
    const std::string name = "studio_" + std::to_string(DashboardTab::_studio_level(p)) + ".png";
    auto shown = [&] {
        DashboardTab d(p, g.gs(), *g.w);
        EXPECT_EQ(d.room_kind(), "picture");
        return d.room_label()->pixmap().toImage().pixelColor(350, 115);
    };
    QImage pic(700, 230, QImage::Format_RGB32);
    pic.fill(Qt::red);
    ASSERT_TRUE(pic.save(QString::fromStdString((program.assets / name).string())));
    EXPECT_EQ(shown(), QColor(Qt::red));
    const fs::path own = userdata_path() / "assets" / name;
    fs::create_directories(own.parent_path());
    pic.fill(Qt::blue);
    ASSERT_TRUE(pic.save(QString::fromStdString(own.string())));
    EXPECT_EQ(shown(), QColor(Qt::blue));
    fs::remove(own);
}

TEST(Dashboard, RebuildsAndKeys) {
    Game g;
    Player& p = g.p();
    p.booking_offers = {offer("a", g.gs().current_week, true)};
    for (int i = 0; i < 100; ++i) g.w->switch_tab("dashboard");
    tvtest::flush_deletes();
    EXPECT_LE(g.w->findChildren<VenueVideo*>().size(), 1u);
    // The pages are reachable from the navigation's letters.
    for (const auto& [key, name] : std::vector<std::pair<Qt::Key, const char*>>{
             {Qt::Key_B, "booking_tab"}, {Qt::Key_W, "plan_tab"}, {Qt::Key_D, "dashboard_tab"}}) {
        QTest::keyClick(g.w.get(), key);
        tvtest::flush_deletes();
        QWidget* pg = page(*g.w);
        ASSERT_TRUE(pg) << name;
        EXPECT_EQ(pg->objectName().toStdString(), name);
    }
}

// The venue loop plays in the room frame by frame while the page is on
// screen, and nothing is decoded while it is hidden: the thread stays one
// frame ahead of the frames shown.
TEST(Dashboard, VenueVideoPlaysOnlyWhileShown) {
    Game g;
    ShippedVenueVideos videos;
    if (!videos.there) GTEST_SKIP() << "no venue loops (assets made without ffmpeg)";
    g.p().booking_offers = {offer("a", g.gs().current_week + 1, true)};
    g.w->switch_tab("dashboard");
    tvtest::flush_deletes();
    auto* d = qobject_cast<DashboardTab*>(g.w->current_page());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->room_kind(), "video");
    VenueVideo* video = d->video();
    ASSERT_TRUE(video);
    EXPECT_FALSE(d->room_label()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !video->frame().isNull(); }));
    EXPECT_EQ(video->frame().size(), QSize(700, 230));
    const QImage first = video->frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->frame() != first; }));
    EXPECT_TRUE(video->playing());

    d->hide();
    EXPECT_FALSE(video->playing());
    const QImage shown = video->frame();
    const long decoded = video->decoded();
    // What the thread can still do: finish the one frame it was asked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(video->frame(), shown);
    EXPECT_LE(video->decoded(), decoded + 1);
    d->show();
    EXPECT_TRUE(video->playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->decoded() > decoded + 2; }));
}

// A file that does not decode: the console is told and the painted venue
// shows instead; the page goes on.
TEST(Dashboard, VenueVideoThatCannotPlayGivesThePlaceholder) {
    Game g;
    BrokenVenueVideos videos;
    g.p().booking_offers = {offer("a", g.gs().current_week + 1, true)};
    g.p().stage = 2;
    testing::internal::CaptureStderr();
    g.w->switch_tab("dashboard");
    auto* d = qobject_cast<DashboardTab*>(g.w->current_page());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->room_kind(), "video");
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->room_kind() == "placeholder"; }));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[VIDEO] Fehler beim Laden: "), std::string::npos) << err;
    EXPECT_EQ(d->video(), nullptr);
    EXPECT_TRUE(d->room_label()->isVisible());
    EXPECT_EQ(d->room_label()->pixmap().toImage(), DashboardTab::_placeholder_venue(g.p(), 700, 230).toImage());
    tvtest::flush_deletes();
    EXPECT_TRUE(d->findChildren<VenueVideo*>().isEmpty());
}

// The video of a page goes with its page: a hundred rebuilds, each with the
// venue loop, leave the last page's video and no other. Every tenth page is
// kept until its first frame is up; the others are left at once, as a player
// clicking through does.
TEST(Dashboard, HundredRebuildsLeaveOneVenueVideo) {
    Game g;
    ShippedVenueVideos videos;
    if (!videos.there) GTEST_SKIP() << "no venue loops (assets made without ffmpeg)";
    g.p().booking_offers = {offer("a", g.gs().current_week + 1, true)};
    std::vector<QPointer<VenueVideo>> seen;
    for (int i = 0; i < 100; ++i) {
        g.w->switch_tab("dashboard");
        auto* d = qobject_cast<DashboardTab*>(g.w->current_page());
        ASSERT_TRUE(d) << i;
        ASSERT_EQ(d->room_kind(), "video") << i;
        tvtest::flush_deletes();
        seen.emplace_back(d->video());
        if (i % 10 == 9) ASSERT_TRUE(QTest::qWaitFor([&] { return !d->video()->frame().isNull(); })) << i;
    }
    tvtest::flush_deletes();
    const auto alive = std::count_if(seen.begin(), seen.end(), [](const auto& v) { return !v.isNull(); });
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(seen.back().isNull());
    EXPECT_EQ(g.w->findChildren<VenueVideo*>().size(), 1);
}

TEST(SetPlanner, SaveAFiveRecordSetByClicking) {
    Game g;
    Player& p = g.p();
    p.booking_offers = {offer("g1", g.gs().current_week + 1, true)};
    p.music_library.clear();
    for (int i = 0; i < 14; ++i)
        p.music_library.push_back(Json{{"title", "T" + std::to_string(i)}, {"artist", "A"}, {"style", "Techno"},
                                       {"hype", 0.5}, {"bpm", 128.0 + i}});
    g.w->switch_tab("set");
    tvtest::flush_deletes();
    auto* tab = g.w->findChild<SetPlanerTab*>("set_tab");
    ASSERT_TRUE(tab);
    for (int i = 0; i < 5; ++i) {
        auto* add = tab->findChild<QPushButton*>("lib_add_0");
        ASSERT_TRUE(add) << i;
        QTest::mouseClick(add, Qt::LeftButton);
        tvtest::flush_deletes();  // the list is rebuilt behind the pressed button
    }
    EXPECT_EQ(tab->current_set().size(), 5u);
    EXPECT_EQ(tab->shown_collection().size(), 9u);  // the set's records are not offered
    // A working copy: nothing stored before Save.
    EXPECT_TRUE(get_set_for_booking(p, "g1").empty());
    QTest::mouseClick(tab->findChild<QPushButton*>("set_save"), Qt::LeftButton);
    ASSERT_EQ(get_set_for_booking(p, "g1").size(), 5u);
    EXPECT_EQ(get_set_for_booking(p, "g1")[0]["title"], "T0");

    // Up to twelve; the thirteenth is refused.
    for (int i = 0; i < 8; ++i) tab->add_track(tab->shown_collection().front());
    EXPECT_EQ(tab->current_set().size(), 12u);
    // Removing with a search typed shows the whole collection again.
    tab->search_field()->setText("T13");
    EXPECT_EQ(tab->shown_collection().size(), 1u);
    tvtest::flush_deletes();
    QTest::mouseClick(tab->findChild<QPushButton*>("set_remove_0"), Qt::LeftButton);
    tvtest::flush_deletes();
    EXPECT_EQ(tab->current_set().size(), 11u);
    EXPECT_EQ(tab->shown_collection().size(), 3u);
    EXPECT_EQ(get_set_for_booking(p, "g1").size(), 5u);
    // Clearing asks first: no keeps the set as saved and as shown.
    tvtest::answer_question(tab->findChild<QPushButton*>("set_clear"), tvtest::Answer::no);
    EXPECT_EQ(get_set_for_booking(p, "g1").size(), 5u);
    EXPECT_EQ(tab->current_set().size(), 11u);
    const QString asked = tvtest::answer_question(tab->findChild<QPushButton*>("set_clear"), tvtest::Answer::yes);
    EXPECT_TRUE(asked.contains("11")) << asked.toStdString();
    EXPECT_TRUE(get_set_for_booking(p, "g1").empty());
    EXPECT_TRUE(tab->current_set().empty());
}

namespace {

// The set planner of a booked gig over a collection of 80 records, and the
// scroll area of its collection list.
QScrollArea* long_collection_list(Game& g, SetPlanerTab*& tab) {
    Player& p = g.p();
    p.booking_offers = {offer("g1", g.gs().current_week + 1, true)};
    p.music_library.clear();
    for (int i = 0; i < 80; ++i)
        p.music_library.push_back(Json{{"title", "T" + std::to_string(i)}, {"artist", "A"}, {"style", "House"},
                                       {"hype", 0.5}, {"bpm", 124}});
    g.w->switch_tab("set");
    tvtest::flush_deletes();
    tab = g.w->findChild<SetPlanerTab*>("set_tab");
    if (!tab) return nullptr;
    for (auto* area : tab->findChildren<QScrollArea*>())
        if (area->widget() && area->widget()->findChild<QFrame*>("lib_card_0")) return area;
    return nullptr;
}

}  // namespace

// A long collection is built as it is scrolled; the scroll bar shows the
// whole list from the start, and the last record can be reached and added.
TEST(SetPlanner, LongCollectionFillsAsItIsScrolled) {
    Game g;
    SetPlanerTab* tab = nullptr;
    QScrollArea* list = long_collection_list(g, tab);
    ASSERT_TRUE(list);
    QScrollBar* bar = list->verticalScrollBar();
    // Laid out: the bar is as long as the whole list would make it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 60 * 38; }));
    EXPECT_FALSE(tab->findChild<QPushButton*>("lib_add_79"));
    const int full = bar->maximum();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar->setValue(bar->maximum());
        return tab->findChild<QPushButton*>("lib_add_79") != nullptr;
    }));
    auto* last = tab->findChild<QPushButton*>("lib_add_79");
    ASSERT_TRUE(last);
    EXPECT_NEAR(bar->maximum(), full, 45);  // the blank had the height of the cards
    const Json record = tab->shown_collection()[79];
    QTest::mouseClick(last, Qt::LeftButton);
    ASSERT_EQ(tab->current_set().size(), 1u);
    EXPECT_EQ(tab->current_set()[0], record);
}

// A record added from the middle of a long collection leaves the list, and
// the page around it, where they were: the next click lands on the record
// the player sees, not on one the list jumped to.
TEST(SetPlanner, AddingFromTheMiddleKeepsTheListsPlace) {
    Game g;
    SetPlanerTab* tab = nullptr;
    QScrollArea* list = long_collection_list(g, tab);
    ASSERT_TRUE(list);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 60 * 38; }));
    // Scrolled to the middle, with the rows there built.
    const int middle = bar->maximum() / 2;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bar->setValue(middle);
        return tab->findChild<QPushButton*>("lib_add_45") != nullptr;
    }));
    QScrollBar* page = nullptr;
    for (QWidget* w = tab; w && !page; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) page = area->verticalScrollBar();
    const int page_at = page ? page->value() : 0;
    // A record whose button is laid out wholly in view.
    int picked = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < 80 && picked < 0; ++i)
            if (auto* b = tab->findChild<QPushButton*>(QString("lib_add_%1").arg(i)))
                if (const int y = b->mapTo(list->viewport(), QPoint(0, 0)).y();
                    y > 0 && y + b->height() < list->viewport()->height())
                    picked = i;
        return picked >= 0;
    }));
    ASSERT_GE(picked, 0);
    auto* add = tab->findChild<QPushButton*>(QString("lib_add_%1").arg(picked));
    add->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(add, Qt::LeftButton);
    tvtest::flush_deletes();
    ASSERT_EQ(tab->current_set().size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->findChild<QFrame*>(QString("lib_card_%1").arg(picked)); }));
    EXPECT_NEAR(bar->value(), middle, 40);
    if (page) EXPECT_EQ(page->value(), page_at);
}

TEST(SetPlanner, ThreeRecordsScoreLowAndWarn) {
    Game g;
    Player& p = g.p();
    p.booking_offers = {offer("g1", g.gs().current_week + 1, true)};
    SetPlanerTab tab(p, g.gs(), *g.w);
    for (int i = 0; i < 3; ++i)
        tab.add_track(Json{{"title", "T" + std::to_string(i)}, {"style", "Techno"}, {"hype", 0.5}, {"bpm", 128}});
    auto* score = tab.findChild<QLabel*>("set_score");
    EXPECT_TRUE(score->text().contains("15%"));
    EXPECT_TRUE(score->text().contains(tq("set_lbl_zu_wenig")));
    EXPECT_EQ(score->property("color").toString(), pal().RED);
    EXPECT_TRUE(tab.findChild<QLabel*>("set_warnings")->text().contains(tq("set_warn_min_tracks", {{"n", 3}})));
}

// A row's colour is the score's verdict on that record: at a venue without
// a profile every record counts as fitting, so no row is red; at the
// Tresor (Acid Techno among its styles) an "Acid House" record fits by its
// first word, a House one does not.
TEST(SetPlanner, RowColoursFollowTheScoresRule) {
    Game g;
    Player& p = g.p();
    BookingOffer tresor = offer("g2", g.gs().current_week + 1, true);
    tresor.venue_id = "tresor";
    p.booking_offers = {offer("g1", g.gs().current_week + 1, true), tresor};
    auto record = [](int i, const char* style) {
        return Json{{"title", "T" + std::to_string(i)}, {"style", style}, {"hype", 0.8}, {"bpm", 132}};
    };
    SetPlanerTab tab(p, g.gs(), *g.w);
    for (int i = 0; i < 5; ++i) tab.add_track(record(i, "House"));
    tvtest::flush_deletes();  // the panel's earlier rows go later
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tab.findChild<QFrame*>(QString("set_card_%1").arg(i))->property("variant").toString(), "set_fits") << i;

    auto* pick = tab.findChild<QComboBox*>();
    ASSERT_TRUE(pick);
    pick->setCurrentIndex(1);
    tab.add_track(record(10, "Acid House"));
    tab.add_track(record(11, "House"));
    tvtest::flush_deletes();
    EXPECT_EQ(tab.findChild<QFrame*>("set_card_0")->property("variant").toString(), "set_fits");
    EXPECT_EQ(tab.findChild<QFrame*>("set_card_1")->property("variant").toString(), "set_misfit");
}

TEST(EventsPage, BreakEvenAndMoneyCheck) {
    Game g;
    Player& p = g.p();
    p.stage = 1;
    p.money = 500;
    g.gs().current_week = 10;
    g.w->switch_tab("events");
    tvtest::flush_deletes();
    struct Case { const char* id; int be; const char* profit; };
    for (const Case& k : {Case{"house_party", 10, "200,00€"}, Case{"club_night", 54, "2.200,00€"},
                          Case{"rave", 42, "4.300,00€"}}) {
        auto* l = g.w->findChild<QLabel*>(QString("breakeven_%1").arg(k.id));
        ASSERT_TRUE(l) << k.id;
        EXPECT_EQ(l->text(), tq("events_breakeven", {{"be", k.be}, {"profit", std::string(k.profit)}})) << k.id;
    }
    EXPECT_FALSE(g.w->findChild<QWidget*>("format_open_air"));
    EXPECT_FALSE(g.w->findChild<QPushButton*>("event_book_club_night")->isEnabled());
    auto* combo = g.w->findChild<QComboBox*>("support_combo");
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(2);  // SCENE DJ
    EXPECT_TRUE(combo->currentText().startsWith("SCENE DJ"));
    QTest::mouseClick(g.w->findChild<QPushButton*>("event_book_rave"), Qt::LeftButton);
    EXPECT_EQ(p.money, 500);
    EXPECT_TRUE(p.planned_events.empty());

    // Without the act the rave is booked and paid, due two weeks on; cancelling
    // charges half the venue cost.
    combo->setCurrentIndex(0);
    QTest::mouseClick(g.w->findChild<QPushButton*>("event_book_rave"), Qt::LeftButton);
    tvtest::flush_deletes();
    ASSERT_EQ(p.planned_events.size(), 1u);
    EXPECT_EQ(p.planned_events[0].week_planned, 12);
    EXPECT_EQ(p.money, 0);
    auto* info = g.w->findChild<QLabel*>("planned_info_0");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text(), tq("event_weeks_left", {{"w", 12}, {"left", 2}, {"be", 42}}));
    p.money = 1000;
    const QString asked =
        tvtest::answer_question(g.w->findChild<QPushButton*>("event_cancel_0"), tvtest::Answer::escape);
    EXPECT_TRUE(asked.contains(QString::fromStdString(fmt_money(250)))) << asked.toStdString();
    EXPECT_EQ(p.planned_events[0].status, "planned");
    EXPECT_EQ(p.money, 1000);
    tvtest::answer_question(g.w->findChild<QPushButton*>("event_cancel_0"), tvtest::Answer::yes);
    tvtest::flush_deletes();
    EXPECT_EQ(p.planned_events[0].status, "cancelled");
    EXPECT_EQ(p.money, 750);
}

TEST(EventsPage, LastThreeResultsNewestFirst) {
    Game g;
    Player& p = g.p();
    for (int i = 0; i < 4; ++i) {
        PlannedEvent e;
        e.name = "E" + std::to_string(i);
        e.status = "played";
        e.result = "OK";
        e.profit = i == 3 ? 0.0 : 100.0 * i;
        p.planned_events.push_back(e);
    }
    g.w->switch_tab("events");
    tvtest::flush_deletes();
    auto* newest = g.w->findChild<QLabel*>("result_profit_0");
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->text(), "+0€");
    EXPECT_TRUE(styled(newest, pal().RED));
    EXPECT_EQ(g.w->findChild<QLabel*>("result_profit_2")->text(), "+100€");
    EXPECT_FALSE(g.w->findChild<QLabel*>("result_profit_3"));
}

// Pictures of every page for a look by eye, kept in the build folder.
TEST(Screens, PlanningPages) {
    Game g;
    Player& p = g.p();
    const int week = g.gs().current_week;
    p.stage = 2;
    p.money = 2500;
    BookingOffer far = offer("h", week + 2, true);
    far.city_id = "hamburg";
    far.city_name = "Hamburg";
    far.needs_travel = true;
    far.travel_cost = 180;
    BookingOffer world = offer("w", week + 1, false, 3);
    world.city_id = "paris";
    world.city_name = "Paris";
    world.needs_travel = true;
    world.travel_cost = 900;
    world.fee = 700;
    p.booking_offers = {offer("a", week, true), far, offer("b", week + 1, false), world};
    p.booking_offers[0].venue_id = "tresor";
    for (int i = 0; i < 8; ++i)
        p.music_library.push_back(Json{{"title", "Record " + std::to_string(i)}, {"artist", "Artist"},
                                       {"style", i % 2 ? "Techno" : "House"}, {"hype", 0.1 * i}, {"bpm", 124 + i}});
    save_set_for_booking(p, "a", {p.music_library[1], p.music_library[3]});
    p.burnout_risk = 45;
    PlannedEvent played;
    played.name = "HOUSE PARTY";
    played.status = "played";
    played.result = "GREAT";
    played.profit = 120;
    p.planned_events = {played};
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    auto shoot = [&](const char* id, const QString& name) {
        g.w->switch_tab(id);
        tvtest::settle_layout(g.w.get());
        EXPECT_TRUE(g.w->grab().save(dir + "/" + name + ".png")) << id;
    };
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        for (const char* id : {"dashboard", "booking", "plan", "set", "events"})
            shoot(id, QString("%1_%2").arg(lang, id));
    }
    // A collection longer than the list: the scroll bar as a player sees it.
    const auto shelf = p.music_library;
    for (int i = 8; i < 120; ++i)
        p.music_library.push_back(Json{{"title", "Record " + std::to_string(i)}, {"artist", "Artist"},
                                       {"style", i % 2 ? "Techno" : "House"}, {"hype", 0.01 * (i % 90)},
                                       {"bpm", 124 + i % 8}, {"key", "8A"}});
    // With harmonic mixing the keys show; some records are the player's own.
    p.music_library[87]["track_type"] = "own_production";
    p.music_library[85]["track_type"] = "remix";
    p.music_library[83]["key"] = "3B";
    const auto unlocked = p.skill_tree_unlocked;
    p.skill_tree_unlocked.push_back("harmonic_mix");
    shoot("set", "de_set_long");
    p.skill_tree_unlocked = unlocked;
    p.music_library = shelf;
    load_language("de");
    // The studio placeholder at every level, and the venue at stage 4.
    p.booking_offers.clear();
    p.prod_equipment = {"x"};
    p.software = {"ableton_live"};
    p.dj_equipment = "cdj";
    DashboardTab::_placeholder_studio(p, 700, 230).save(dir + "/studio_placeholder.png");
    p.stage = 4;
    DashboardTab::_placeholder_venue(p, 700, 230).save(dir + "/venue4_placeholder.png");
}

namespace {
void fill_history(GameState& gs, int n) {
    gs.stat_history.clear();
    for (int i = 0; i < n; ++i) {
        StatSnapshot s;
        s.week = i + 1;
        for (const Player& pl : gs.players) {
            StatFigures f;
            f.fans = 50 + i * (pl.is_human ? 40 : 25);
            f.rep = std::min(100.0, 5.0 + i);
            f.earned = i % 3 == 0 ? 100.0 * i : 100.0 * i - 50;  // dips now and then
            s.players.emplace_back(pl.name, f);
        }
        gs.stat_history.push_back(s);
    }
}
}  // namespace

TEST(StatsDialog, ChartsRangesAndNoData) {
    Game g;
    Player& p = g.p();
    fill_history(g.gs(), 1);
    StatsDialog d(g.gs(), p, g.w.get());
    d.resize(760, 620);
    d.show();
    for (int chart = 0; chart < 4; ++chart) {
        d.choose_chart(chart);
        EXPECT_EQ(d.chart_area()->text(), tq("stats_no_data")) << chart;
    }
    fill_history(g.gs(), 40);
    const QSize size(700, 320);
    for (int chart = 0; chart < 4; ++chart) {
        const QImage r12 = render_stats_chart(g.gs(), p, chart, 12, size);
        const QImage r52 = render_stats_chart(g.gs(), p, chart, 52, size);
        const QImage all = render_stats_chart(g.gs(), p, chart, 9999, size);
        ASSERT_FALSE(r12.isNull()) << chart;
        EXPECT_NE(r12, all) << chart;
        EXPECT_EQ(r52, all) << chart;  // 40 snapshots: both take all of them
    }
    // The buttons choose; every chart shows a picture.
    for (int chart = 0; chart < 4; ++chart) {
        QTest::mouseClick(d.findChild<QPushButton*>(QString("chart_%1").arg(chart)), Qt::LeftButton);
        EXPECT_EQ(d.chart(), chart);
        EXPECT_FALSE(d.chart_area()->pixmap().isNull());
    }
    QTest::mouseClick(d.findChild<QPushButton*>("range_12"), Qt::LeftButton);
    EXPECT_EQ(d.range(), 12);
    d.grab().save(QString(TONVELAR_SCREENSHOT_DIR) + "/stats_dialog.png");
    d.choose_chart(1);
    d.grab().save(QString(TONVELAR_SCREENSHOT_DIR) + "/stats_income.png");
}

// The dialog for a look by eye, in both languages.
TEST(Screens, StatsDialog) {
    Game g;
    fill_history(g.gs(), 40);
    QDir().mkpath(TONVELAR_SCREENSHOT_DIR);  // run on its own, no other test made it
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        StatsDialog d(g.gs(), g.p(), g.w.get());
        d.resize(760, 620);
        d.show();
        d.choose_range(12);
        d.findChild<QPushButton*>("range_12")->setChecked(true);
        d.choose_chart(3);
        d.findChild<QPushButton*>("chart_3")->setChecked(true);
        tvtest::flush_deletes();
        EXPECT_TRUE(d.grab().save(QString(TONVELAR_SCREENSHOT_DIR) + "/" + lang + "_stats.png"));
    }
    load_language("de");
}

// The chosen range is marked like the chosen chart, by a line under it in
// its text colour, and the mark follows the click.
TEST(StatsDialog, ChosenRangeIsMarked) {
    Game g;
    fill_history(g.gs(), 40);
    StatsDialog d(g.gs(), g.p(), g.w.get());
    d.resize(760, 620);
    d.show();
    tvtest::flush_deletes();
    const QColor white(fixed_palette().WHITE);  // the dialog keeps the fixed colours
    auto underlined = [&](const char* name) {
        auto* b = d.findChild<QPushButton*>(name);
        const QImage img = b->grab().toImage();
        return img.pixelColor(img.width() / 2, img.height() - 2) == white;
    };
    EXPECT_TRUE(underlined("range_26"));
    for (const char* other : {"range_12", "range_52", "range_9999"}) EXPECT_FALSE(underlined(other)) << other;
    QTest::mouseClick(d.findChild<QPushButton*>("range_52"), Qt::LeftButton);
    EXPECT_TRUE(underlined("range_52"));
    EXPECT_FALSE(underlined("range_26"));
    EXPECT_EQ(d.range(), 52);
}

// A whole week played the way a player does it: accept an offer, pick a
// template and move a slider, plan a set of five records, end the week and
// answer its dialogs.
TEST(PlayAWeek, ByClicking) {
    Game g;
    Player& p = g.p();
    const int week = g.gs().current_week;
    const Json venue = get_venues().front();
    const double money = p.money;
    BookingOffer o = offer("gig1", week, false);
    o.venue_id = rec::text(venue, "id");
    o.venue_name = "Club Eins";
    o.fee = 250;
    p.booking_offers = {o};
    p.music_library.clear();
    for (int i = 0; i < 6; ++i)
        p.music_library.push_back(Json{{"title", "R" + std::to_string(i)}, {"artist", "A"}, {"style", "Techno"},
                                       {"hype", 0.6}, {"bpm", 126 + i}});

    g.w->switch_tab("booking");
    tvtest::flush_deletes();
    QTest::mouseClick(g.w->findChild<QPushButton*>("accept_0"), Qt::LeftButton);
    tvtest::flush_deletes();
    ASSERT_TRUE(p.booking_offers[0].accepted);

    g.w->switch_tab("plan");
    tvtest::flush_deletes();
    auto* plan = g.w->findChild<PlanTab*>("plan_tab");
    ASSERT_TRUE(plan);
    const std::string first_template = get_plan_templates().front().first;
    QTest::mouseClick(plan->findChild<QPushButton*>(QString("template_%1").arg(q(first_template))), Qt::LeftButton);
    plan->slider(5)->setValue(plan->slider(5)->value() - 5);
    const Json planned = p.week_plan;

    g.w->switch_tab("set");
    tvtest::flush_deletes();
    auto* set = g.w->findChild<SetPlanerTab*>("set_tab");
    ASSERT_TRUE(set);
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(set->findChild<QPushButton*>("lib_add_0"), Qt::LeftButton);
        tvtest::flush_deletes();
    }
    QTest::mouseClick(set->findChild<QPushButton*>("set_save"), Qt::LeftButton);
    ASSERT_EQ(get_set_for_booking(p, "gig1").size(), 5u);

    auto script = std::make_unique<ScriptedWeek>();
    ScriptedWeek* answers = script.get();
    auto* seq = new WeekSequence(*g.w, std::move(script));
    const double earned = p.total_earned;
    seq->_end_week();
    tvtest::flush_deletes();
    EXPECT_EQ(g.gs().current_week, week + 1);
    EXPECT_NE(std::find(answers->log.begin(), answers->log.end(), "minigame " + o.venue_name), answers->log.end());
    EXPECT_GT(p.total_earned, earned);  // the fee is booked
    EXPECT_GT(p.money, money);
    EXPECT_EQ(answers->log.back(), "new_week");
    EXPECT_TRUE(get_set_for_booking(p, "gig1").empty());
    EXPECT_EQ(std::count_if(p.booking_offers.begin(), p.booking_offers.end(),
                            [](const BookingOffer& b) { return b.id == std::optional<std::string>("gig1"); }),
              0);
    ASSERT_TRUE(p._locked_week_plan);
    EXPECT_EQ(*p._locked_week_plan, planned);
    tvtest::stop_pollers();
}

// The season's icon follows the season in either language.
TEST(Dashboard, SeasonIconInBothLanguages) {
    Game g;
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        struct Case { int week; const char* icon; };
        for (const Case k : {Case{25, "☀️"}, Case{2, "❄️"}, Case{12, "🌱"}, Case{40, "🍂"}}) {
            g.gs().current_week = k.week;
            DashboardTab d(g.p(), g.gs(), *g.w);
            bool found = false;
            for (QLabel* l : d.findChildren<QLabel*>())
                found = found || l->text().contains(QString::fromUtf8(k.icon));
            EXPECT_TRUE(found) << lang << " " << k.week;
        }
    }
    load_language("de");
}
