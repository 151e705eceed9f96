// Start-up: the scale from the screen, the window's size and place, full
// screen from settings.json, the crash-log hook on the event dispatch, what
// waits for the menu's first frame, and the rehearsal of the pages.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>

#include <QPushButton>
#include <QStackedWidget>

#include "app/frame/crash_guard.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/shell/page_rehearsal.hpp"
#include "app/shell/startup.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/random.hpp"
#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/save/savegame.hpp"
#include "media/scan/cover_loader.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

TEST(Startup, ScaleFollowsTheAvailableWidth) {
    const std::pair<int, double> cases[] = {{2560, 1.4}, {2559, 1.2}, {1920, 1.2}, {1919, 1.1},
                                            {1440, 1.1}, {1439, 1.0}, {800, 1.0}};
    for (auto [w, s] : cases) EXPECT_DOUBLE_EQ(scale_for_width(w), s) << w;
    EXPECT_EQ(font_pixels(1.0), 13);
    EXPECT_EQ(font_pixels(1.1), 14);
    EXPECT_EQ(font_pixels(1.2), 15);
    EXPECT_EQ(font_pixels(1.4), 18);
    EXPECT_EQ(scale_line(1920, 1040, 1.2), "[Scale] Bildschirm: 1920\u00D71040 \u2192 Faktor: 1.2");
    EXPECT_EQ(scale_line(1366, 728, 1.0), "[Scale] Bildschirm: 1366\u00D7728 \u2192 Faktor: 1.0");
}

TEST(Startup, WindowGeometryIsClampedAndCentredRoundingDown) {
    struct Case {
        QRect available, window;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {96, 62, 1728, 915}},
        {{0, 0, 1366, 728}, {68, 14, 1229, 700}},
        {{0, 0, 2560, 1400}, {380, 100, 1800, 1200}},
        // Never larger than the free area: the title bar stays on a small screen.
        {{0, 0, 1024, 600}, {0, 0, 1024, 600}},
        {{0, 0, 1023, 699}, {0, 0, 1023, 699}},
        {{0, 30, 1280, 690}, {64, 30, 1152, 690}},
        // A second screen, or a task bar on the left: offsets from its corner.
        {{1920, 30, 1920, 1050}, {1920 + 96, 30 + 63, 1728, 924}},
    };
    for (const Case& c : cases) EXPECT_EQ(window_geometry(c.available), c.window) << c.available.width();
}

TEST(Startup, ConfigureSetsScaleFontAndSheetAndPrintsTheLine) {
    tvstart::fresh_start();
    testing::internal::CaptureStdout();
    const double s = configure_application(tvstart::qapp(), QRect(0, 0, 1920, 1040));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_DOUBLE_EQ(s, 1.2);
    EXPECT_DOUBLE_EQ(ui_scale(), 1.2);
    EXPECT_EQ(QApplication::font().pixelSize(), 15);
    EXPECT_EQ(out, "[Scale] Bildschirm: 1920\u00D71040 \u2192 Faktor: 1.2\n");
    EXPECT_EQ(QApplication::applicationName(), "TONVELARWERKHOF DJ Simulator");
    set_scale(1.0);
}

// The theme's size and the screen's width make one factor: the font, the
// sheets and every scaled size agree, and the editor's apply of the same
// theme gives what the next start gives.
TEST(Startup, ThemeSizeAndScreenAreOneScale) {
    struct Case {
        int font_size, width;
        double scale;
    };
    const Case cases[] = {{13, 1920, 1.2}, {15, 1920, 1.2 * 15 / 13.0}, {18, 1280, 18 / 13.0}, {10, 2560, 1.4 * 10 / 13.0}};
    for (const Case& c : cases) {
        tvstart::fresh_start();
        Json theme = theme_defaults();
        theme["font_size"] = c.font_size;
        save_theme(theme);
        load_theme();
        testing::internal::CaptureStdout();
        configure_application(tvstart::qapp(), QRect(0, 0, c.width, 1000));
        testing::internal::GetCapturedStdout();
        EXPECT_NEAR(ui_scale(), c.scale, 1e-9) << c.font_size << " " << c.width;
        EXPECT_EQ(QApplication::font().pixelSize(), font_pixels(ui_scale())) << c.font_size;
        EXPECT_TRUE(global_qss().contains(QString("font-size: %1px").arg(sc(13)))) << c.font_size;
        const QString sheet = global_qss();
        load_theme();  // the editor's apply
        EXPECT_NEAR(ui_scale(), c.scale, 1e-9) << c.font_size;
        EXPECT_EQ(global_qss(), sheet) << "as at the next start";

        // The footer's four buttons in the proportions of their design.
        auto w = std::make_unique<GameWindow>();
        w->show();
        tvtest::start_game(*w);
        FooterBar* f = w->footer();
        for (QPushButton* b : {f->exit_btn, f->stats_btn, f->save_btn, f->week_btn}) b->ensurePolished();
        EXPECT_EQ(f->exit_btn->font().pixelSize(), sc(12)) << c.font_size;
        for (QPushButton* b : {f->stats_btn, f->save_btn, f->week_btn})
            EXPECT_EQ(b->font().pixelSize(), sc(13)) << c.font_size << " " << b->text().toStdString();
        w.reset();
        use_screen_factor(1.0);
        reset_theme();
    }
    tvtest::fresh_look();
}

TEST(Startup, FullScreenOnlyForATruthySetting) {
    const std::pair<std::string, bool> cases[] = {
        {R"({"fullscreen": true})", true},   {R"({"fullscreen": "false"})", true}, {R"({"fullscreen": 1})", true},
        {R"({"fullscreen": [0]})", true},    {R"({"fullscreen": false})", false},  {R"({"fullscreen": 0})", false},
        {R"({"fullscreen": ""})", false},    {R"({"fullscreen": []})", false},     {R"({"fullscreen": {}})", false},
        {R"({"fullscreen": null})", false},  {R"([true])", false},                 {"not json", false},
        {"{}", false},
    };
    auto w = tvstart::make_window();
    for (const auto& [text, full] : cases) {
        tvstart::write_bytes(userdata_path("settings.json"), text);
        w->showNormal();
        place_and_show(*w, QRect(0, 0, 1920, 1040));
        EXPECT_EQ(w->isFullScreen(), full) << text;
    }
    std::filesystem::remove(userdata_path("settings.json"));
    w->showNormal();
    place_and_show(*w, QRect(0, 0, 1920, 1040));
    EXPECT_FALSE(w->isFullScreen()) << "no file";
    EXPECT_EQ(w->geometry().size(), QSize(1728, 915));
}

namespace {
class Throwing : public QWidget {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("page build failed");
        return QWidget::event(e);
    }
};
}  // namespace

TEST(Startup, AnErrorInAnEventHandlerIsLoggedAndPlayGoesOn) {
    tvstart::fresh_start();
    testing::internal::CaptureStdout();
    install_crash_log_hook();
    const std::string line = testing::internal::GetCapturedStdout();
    EXPECT_EQ(line, "[Start] Crash-Log: " + crash_log_path().string() + "\n");
    EXPECT_EQ(crash_log_path(), home_dir() / "tonvelarwerkhof_crash.log");

    Throwing w;
    testing::internal::CaptureStderr();
    QEvent boom(QEvent::User);
    QApplication::sendEvent(&w, &boom);
    QEvent again(QEvent::User);
    QApplication::sendEvent(&w, &again);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(tvstart::crash_entries(), 2);

    const std::string log = read_file(crash_log_path());
    // Each entry: an empty line, the header with microseconds, the report
    // ending in the error's type and message.
    const std::regex entry(
        "\n=== CRASH \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{6} ===\n[^]*?std::runtime_error: page build failed\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(log.begin(), log.end(), entry), std::sregex_iterator()), 2) << log;
    EXPECT_EQ(log.front(), '\n');

    // The loop goes on: the widget still takes events.
    QEvent fine(QEvent::Show);
    EXPECT_NO_THROW(QApplication::sendEvent(&w, &fine));
}

// The start's tidying reaches every folder the game writes into, those of
// the pages and media too: a dead process's temporaries go, a running
// game's stay, and an older version's conversion goes once no converter can
// still be writing it.
TEST(Startup, RemovesWhatKilledRunsLeftInEveryFolder) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getppid());
    struct Case {
        fs::path file;
        bool old, stays;
    };
    const Case cases[] = {
        {media::cover_cache_dir() / ("0cc175b9c0f1b6a8.jpg.tmp" + dead + "_0"), false, false},
        {media::cover_cache_dir() / ("0cc175b9c0f1b6a8.jpg.tmp" + alive + "_0"), false, true},
        {home_dir() / ("tonvelarwerkhof_crash.log.tmp" + dead + "_2"), false, false},
        {save_dir() / ("Kim.json.tmp" + dead + "_0"), false, false},
        {userdata_path("ui_theme.json.tmp" + dead + "_1"), false, false},
        {asset_override_path("venue_1.mp4.converting.mp4"), true, false},
        {asset_override_path("venue_2.mp4.converting.mp4"), false, true},
        {asset_override_path("venue_3.mp4.tmp" + alive + "_0"), false, true},
    };
    for (const Case& c : cases) {
        fs::create_directories(c.file.parent_path());
        std::ofstream(c.file) << "x";
        if (c.old) fs::last_write_time(c.file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    tidy_leftovers_at_start();
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), c.stays) << c.file;
}

// The menu's first frame comes before what it does without: until then the
// application has only the sheet's first part and the menu only its own
// looks; after it, in the next turns of the event loop, the whole sheet, the
// footer and the bars (hidden), and the rehearsal of the pages.
TEST(Startup, WhatTheMenuDoesWithoutFollowsItsFirstFrame) {
    tvstart::fresh_start();
    testing::internal::CaptureStdout();
    configure_application(tvstart::qapp(), QRect(0, 0, 1280, 800));
    (void)testing::internal::GetCapturedStdout();
    EXPECT_EQ(qApp->styleSheet(), base_qss());
    EXPECT_FALSE(base_qss().contains("[kind="));
    EXPECT_TRUE(global_qss().startsWith(base_qss()));
    EXPECT_TRUE(global_qss().contains("[kind="));

    GameWindow w;
    auto* menu = w.findChild<StartMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(w.findChild<FooterBar*>(), nullptr);
    EXPECT_NE(menu->styleSheet(), shell_sheet());
    bool painted = false;
    QObject::connect(menu, &StartMenu::first_painted, [&] { painted = true; });
    w.resize(1280, 800);
    w.show();
    ASSERT_TRUE(tvstart::wait_for([&] { return painted; }));
    EXPECT_EQ(menu->styleSheet(), shell_sheet());
    EXPECT_EQ(qApp->styleSheet(), base_qss());

    after_first_paint(w);
    ASSERT_TRUE(tvstart::wait_for([&] { return qApp->styleSheet() == global_qss() && w.findChild<FooterBar*>(); }));
    EXPECT_FALSE(w.findChild<FooterBar*>()->isVisible());
    EXPECT_FALSE(w.findChild<TopBar*>()->isVisible());
    EXPECT_FALSE(w.findChild<NavBar*>()->isVisible());
    tvstart::flush_deletes();
    tvstart::fresh_start();
}

// A dialog the menu opens before its first frame was painted still gets the
// shell's looks.
TEST(Startup, MenuDialogsHaveTheirLooksBeforeTheFirstFrame) {
    tvstart::fresh_start();
    QString sheet_seen;
    StartMenu::set_credits_action([&](QWidget* parent) { sheet_seen = parent->styleSheet(); });
    StartMenu menu(0);
    EXPECT_NE(menu.styleSheet(), shell_sheet());
    menu.findChild<QPushButton*>("menu_btn_credits")->click();
    EXPECT_EQ(sheet_seen, shell_sheet());
    StartMenu::set_credits_action({});
}

// Every page builds in the rehearsal's own game (a career some months in,
// with gigs, tracks, records and travel), and the rehearsal changes nothing:
// the window's game, the game's random numbers and the crash log stay as
// they were, and no widget is left behind.
TEST(Rehearsal, EveryPageBuildsAndNothingChanges) {
    auto w = tvstart::make_window();
    tvstart::flush_deletes();
    const int crashes = tvstart::crash_entries();
    const auto tops = QApplication::topLevelWidgets().size();
    const std::string phase = w->gs()->phase;
    int pages = 0;
    for (const PageRow& row : page_rows())
        if (row.builder && !pages_not_rehearsed().count(row.id)) ++pages;
    EXPECT_GT(pages, 25);

    ScopedRng seeded(std::make_shared<SystemRandom>(7));
    const double first = rng().random();
    set_rng(std::make_shared<SystemRandom>(7));
    EXPECT_EQ(rehearse_pages_now(rehearsal_page_size(*w)), pages);
    EXPECT_EQ(rng().random(), first);
    tvstart::flush_deletes();
    EXPECT_EQ(tvstart::crash_entries(), crashes);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), tops);
    EXPECT_EQ(w->gs()->phase, phase);
    EXPECT_EQ(w->stack()->currentWidget(), w->findChild<StartMenu*>());

    // Turn by turn in the menu, it ends early once a game runs.
    int built = -1;
    rehearse_pages(w.get(), [&](int n) { built = n; });
    w->gs()->phase = "playing";
    ASSERT_TRUE(tvstart::wait_for([&] { return built >= 0; }));
    EXPECT_LT(built, pages);
    w->gs()->phase = phase;
    built = -1;
    rehearse_pages(w.get(), [&](int n) { built = n; });
    ASSERT_TRUE(tvstart::wait_for([&] { return built >= 0; }, 20000));
    EXPECT_EQ(built, pages);
}
