// Pictures of the start as a player sees it, in German and English: the
// menu over its frames, the new-game, load, scanner and credits dialogs and
// the now-playing card. Kept as PNGs in the build folder and checked at a
// few sampled pixels; taken from the screen under a virtual X server, else
// window by window on the offscreen platform.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <atomic>
#include <set>
#include <thread>

#include "app/editor/editor_window.hpp"
#include "app/frame/theme.hpp"
#include "app/shell/startup.hpp"
#include "app/week/week_dialogs.hpp"
#include "app/start/credits_dialog.hpp"
#include "app/start/now_playing.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/start/scanner_dialog.hpp"
#include "app/start/setup_dialog.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/lang.hpp"
#include "app/start/progress_popup.hpp"
#include "core/base/paths.hpp"
#include "core/content/palette.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/savegame.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Folder for the PNGs, set by the build.
const QString kDir = TONVELAR_SCREENSHOT_DIR;

// xcb means an X display to grab from; otherwise widgets are grabbed one by one.
bool composed() { return QGuiApplication::platformName() == "xcb"; }

QImage shot(QWidget* w, const QString& name) {
    QDir().mkpath(kDir);
    QImage img = composed() ? QGuiApplication::primaryScreen()->grabWindow(0).toImage() : w->grab().toImage();
    img = img.convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(img.save(kDir + "/" + name + "_" + q(get_current_language()) + ".png")) << name.toStdString();
    return img;
}

// The widget's area in its shot: the frame in screen coordinates on X, else its own rect from 0,0,
// matching what shot grabbed.
QRect rect_of(QWidget* w) { return composed() ? w->frameGeometry() : QRect(QPoint(0, 0), w->size()); }

// True if any pixel in r, clipped to the image, lies within tol of c in each channel; c = #FA4C29
// (250, 76, 41) matches a pixel (240, 90, 60) at tol 24. An r wholly outside the image gives
// false.
bool has_colour(const QImage& img, const QRect& r, const QColor& c, int tol = 24) {
    const QRect area = r.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tol && std::abs(p.green() - c.green()) <= tol &&
                std::abs(p.blue() - c.blue()) <= tol)
                return true;
        }
    return false;
}

// Both languages, the shipped assets of the project.
class Screens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Test paths and a fresh start come before the language is saved, so the window is built
        // in the parameter's language.
        set_path_layout_for_testing(tvtest::test_layout());
        tvstart::fresh_start();
        save_language(GetParam());
        w = tvstart::make_window();
        // Placed at 0,0 and sized 1280 × 800, so the window offsets used below stay fixed.
        w->move(0, 0);
        w->resize(1280, 800);
        ASSERT_TRUE(tvtest::ready_for_picture(w.get()));
    }
    std::unique_ptr<GameWindow> w;
};

INSTANTIATE_TEST_SUITE_P(Languages, Screens, ::testing::Values("de", "en"));

}  // namespace

TEST_P(Screens, MenuOverItsFrames) {
    auto* menu = qobject_cast<StartMenu*>(w->stack()->currentWidget());
    ASSERT_NE(menu, nullptr);
    // The menu shows either animated frames or one still; waits up to 5000 for either.
    ASSERT_TRUE(tvstart::wait_for([&] { return !menu->frames.empty() || !menu->still.isNull(); }, 5000));
    ASSERT_TRUE(tvtest::ready_for_picture(w.get()));
    const QImage img = shot(w.get(), "menu");
    auto* primary = menu->findChild<QPushButton*>("menu_btn_new_game");
    const QRect b(primary->mapTo(w.get(), QPoint(0, 0)), primary->size());
    // On X the shot is the whole screen, so window-relative points are moved by the window's
    // position.
    const QPoint origin = composed() ? w->geometry().topLeft() : QPoint(0, 0);
    // One pixel below the button's top edge at its horizontal middle, expected in the palette's
    // orange.
    EXPECT_EQ(img.pixelColor(origin + b.topLeft() + QPoint(b.width() / 2, 1)), QColor(pal().ORANGE)) << "primary border";
    EXPECT_TRUE(has_colour(img, QRect(origin + QPoint(400, 40), QSize(480, 200)), QColor(pal().ORANGE))) << "logo";
}

TEST_P(Screens, SetupDialog) {
    QImage img;
    QRect r;
    // Armed before _new_game opens the dialog modally; it takes the picture and rejects the dialog
    // so the call returns.
    auto ran = tvstart::on_modal<SetupDialog>([&](SetupDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "setup_dialog");
        r = rect_of(&d);
        d.reject();
    });
    w->_new_game();
    ASSERT_TRUE(*ran);
    // Searched in a band at the top, 20 pixels in from each side and ending 400 pixels above the
    // bottom.
    EXPECT_TRUE(has_colour(img, r.adjusted(20, 20, -20, -400), QColor("#FA4C29"))) << "heading";
    EXPECT_TRUE(has_colour(img, QRect(r.bottomRight() - QPoint(200, 70), r.bottomRight() - QPoint(40, 30)), QColor("#96321A")))
        << "start button";
}

TEST_P(Screens, LoadDialog) {
    GameState gs;
    gs.setup_players({"NOVA"}, 1, "normal");
    // A named save and an autosave, so the load dialog lists both kinds.
    gs.current_week = 60;
    save_game(gs, nullptr, "Clubnacht");
    save_game(gs, nullptr, "", SaveKind::autosave);
    QImage img;
    QRect r;
    auto ran = tvstart::on_modal<LoadDialog>([&](LoadDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "load_dialog");
        r = rect_of(&d);
        d.reject();
    });
    w->_load_dialog();
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(has_colour(img, r.adjusted(10, 40, -10, -300), QColor("#3CDC64"))) << "load buttons";
}

TEST_P(Screens, ScannerMidScan) {
    std::atomic<bool> go{false};
    ScannerDialog::set_folder_picker([](QWidget*) { return QString("/music"); });
    // Reports once and waits until go or cancel; go is set before reject so the worker ends.
    ScannerDialog::set_scan_function([&](const std::string&, const media::ProgressCallback& progress,
                                         const media::CancelCheck& cancel) {
        progress(1234, 5000, "Artist - A Rather Long Track Title (Extended Mix).flac");
        while (!go && !cancel()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return MusicCatalog{};
    });
    QImage img;
    QRect r;
    ScannerDialog d(w.get());
    d.show();
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    // Waits for the one progress report, the same 1234 of 5000 as in the scanner tests.
    ASSERT_TRUE(tvstart::wait_for([&] { return d.bar->value() == 246; }));
    ASSERT_TRUE(tvtest::ready_for_picture(&d));
    img = shot(&d, "scanner");
    r = rect_of(&d);
    go = true;
    d.reject();
    // Hooks back to the game's own for later tests.
    ScannerDialog::set_folder_picker(nullptr);
    ScannerDialog::set_scan_function(nullptr);
    EXPECT_TRUE(has_colour(img, r.adjusted(20, 150, -20, -100), QColor(pal().CYAN))) << "progress";
}

TEST_P(Screens, Credits) {
    QImage img;
    QRect r;
    auto ran = tvstart::on_modal<CreditsDialog>([&](CreditsDialog& d) {
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        img = shot(&d, "credits");
        r = rect_of(&d);
        // A second picture with tab index 2 open, saved as credits_version.
        d.tabs->setCurrentIndex(2);
        EXPECT_TRUE(tvtest::ready_for_picture(&d));
        shot(&d, "credits_version");
        d.accept();
    });
    show_credits(w.get());
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(has_colour(img, r.adjusted(10, 30, -10, -580), QColor("#FA4C29"))) << "title";
}

TEST_P(Screens, NowPlayingCard) {
    tvtest::TempDir none;
    w->background_music().set_backend_factory([] {
        // Plays nothing yet reports loaded, so the card can show without audio.
        struct Silent : MusicBackend {
            void play_file(const QString&) override {}
            void play() override {}
            void pause() override {}
            void stop() override {}
            void set_volume(double) override {}
            double volume() const override { return 0; }
            void set_position(long long) override {}
            MediaStatus status() const override { return MediaStatus::loaded; }
        };
        return std::unique_ptr<MusicBackend>(new Silent);
    });
    w->_start_music();
    ASSERT_NE(w->background_music()._now_playing_widget, nullptr);
    ASSERT_TRUE(tvtest::ready_for_picture(w->background_music()._now_playing_widget));
    const QImage img = shot(w.get(), "now_playing");
    // The card's geometry moved to screen coordinates on X, where the shot is the whole screen.
    const QRect card = w->background_music()._now_playing_widget->geometry().translated(composed() ? w->geometry().topLeft() : QPoint());
    EXPECT_TRUE(has_colour(img, card, QColor("#00DCC8"))) << "border and caption";
}

// The week's screens at scales 1.0 and 1.4: the dashboard, the minigame's
// approach and tap round, the finance preview, the week summary and the
// catalogue hint of the first start.
TEST_P(Screens, WeekScreensAtBothScales) {
    load_language(GetParam());
    tvtest::start_game(*w);
    Player& p = *w->gs()->current_player();
    // Each scale tags its pictures _x10 or _x14.
    for (double scale : {1.0, 1.4}) {
        tvstart::AtScale look(scale);
        const QString tag = QString("_x%1").arg(scale == 1.0 ? "10" : "14");
        w->switch_tab("dashboard", true);
        tvtest::settle_layout(w.get());
        shot(w.get(), "week_dashboard" + tag);
        std::set<QString> taken;
        // One picture per dialog object name; the answers end the minigame's two dialogs so the
        // show calls return.
        tvstart::DialogWatch watch([&](QWidget* d, const QString&) {
            if (taken.insert(d->objectName()).second) shot(d, "week_" + d->objectName() + tag);
        });
        watch.answers["gig_mini_phase1"] = [](QDialog& d) { d.findChild<QPushButton*>("gig_mini_hype")->click(); };
        watch.answers["gig_tap_round"] = [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); };
        show_finance_preview(*w, p);
        BookingOffer gig;
        gig.id = "shot";
        gig.venue_name = "Tresor";
        p.booking_sets["shot"] = {Json{{"title", "A"}, {"bpm", 128}}};
        show_gig_minigame(*w, p, gig);
        WeekResult wr;
        wr.finance.gig_income = 800;
        show_week_summary(*w, p, wr, 5, 5, 1);
        CatalogHintDialog hint(w.get());
        hint.show();
        tvtest::settle_layout(&hint);
        shot(&hint, "week_catalog_hint" + tag);
        // Four distinct dialogs pictured at this scale, since taken starts empty for each.
        EXPECT_EQ(taken.size(), 4u);
    }
}

// Every page and dialog as a player on a 1280 × 720 laptop sees them, with
// the longest texts the game makes: kept in laptop/, one PNG each, named by
// the page or dialog and the language. ctest runs it on a screen of that
// size; elsewhere it is skipped.
TEST_P(Screens, EveryScreenOnALaptop) {
    const QRect laptop = QGuiApplication::primaryScreen()->availableGeometry();
    // Skipped unless the primary screen's available area is exactly 1280 × 720.
    if (laptop.size() != QSize(1280, 720)) GTEST_SKIP() << "run on a screen of 1280 x 720 (app_start.screenshots_laptop)";
    load_language(GetParam());
    tvstart::write_long_custom_content();
    configure_application(tvstart::qapp(), laptop);
    auto game = std::make_unique<GameWindow>();
    place_and_show(*game, laptop);
    apply_global_qss();  // the page kit's looks, as start-up adds them after the menu's first frame
    tvstart::play_some_weeks(*game);
    Player& p = *game->gs()->current_player();
    tvstart::lengthen_career(*game);
    game->update_topbar();
    QDir().mkpath(kDir + "/laptop");
    std::set<QString> taken;
    // Saves each place once, spaces in its name turned to underscores, after hiding toasts and
    // settling the layout.
    auto keep = [&](QWidget* screen, const QString& place) {
        QString name = place;
        name.replace(' ', '_');
        // The week's toasts would cover what the page shows under them.
        for (const auto& toast : game->active_toasts())
            if (toast) toast->hide();
        tvtest::settle_layout(screen->window());
        // The map turns to the middle of the world once it is laid out, as a
        // player sees it, not the Pacific edge it starts from.
        if (auto* map = screen->findChild<QScrollArea*>("map_scroll"); map && map->isVisible())
            EXPECT_TRUE(QTest::qWaitFor([map] { return map->horizontalScrollBar()->value() > 0; }, 3000));
        // A place met again keeps its first picture.
        if (taken.insert(name).second)
            EXPECT_TRUE(screen->window()->grab().save(kDir + "/laptop/" + name + "_" + GetParam() + ".png"))
                << name.toStdString();
    };
    tvstart::visit_every_screen(*game, keep);
    {
        // Seven offers, then the new-week dialog, which the watch keeps under one fixed name.
        tvstart::seven_new_offers(p, game->gs()->current_week);
        tvstart::DialogWatch watch([&](QWidget* d, const QString&) { keep(d, "dialog new_week_seven_offers"); });
        show_new_week(*game, p, game->gs()->current_week_in_year(), game->gs()->current_year());
    }
    {
        editor::EditorWindow editor(game.get());
        editor.show();
        // Each editor page by index, from 0 to kPageCount - 1, after deferred deletes.
        for (int i = 0; i < editor::kPageCount; ++i) {
            editor.switch_to(i);
            tvtest::flush_deletes();
            keep(&editor, QString("editor_page_%1").arg(i));
        }
        editor.reject();
    }
    // More than 55 distinct places must have been pictured.
    EXPECT_GT(taken.size(), 55u);
    // Screen factor and look back to defaults for the tests after.
    use_screen_factor(1.0);
    tvtest::fresh_look();
}

TEST_P(Screens, ProgressPopupInBothAccents) {
    // Orange without a subtitle and cyan with one.
    for (auto [name, accent, subtitle] :
         {std::tuple{"progress_orange", palette::ORANGE, QString()}, std::tuple{"progress_cyan", palette::CYAN, QString("Clubnacht")}}) {
        ProgressPopup popup(q(t("loading_title")), q_colour(accent), subtitle, w.get());
        // A bar at 60 with a status text, so each picture shows a part-filled bar.
        popup.set_progress(60, "Lade Katalog");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        tvtest::settle_layout(&popup);
        const QImage img = shot(&popup, name);
        // The accent colour must appear somewhere in the popup.
        EXPECT_TRUE(has_colour(img, rect_of(&popup), QColor(q_colour(accent)))) << name;
    }
}
