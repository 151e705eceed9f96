#include "app/shell/startup.hpp"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>

#include "app/editor/editor_window.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/qt_language.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/shell/game_window.hpp"
#include "app/shell/page_rehearsal.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/config_files.hpp"
#include "core/base/console.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/save/leftovers.hpp"
#include "core/save/savegame.hpp"
#include "media/scan/cover_loader.hpp"
#include "media/video/video_convert.hpp"

namespace tv::ui {

namespace {

[[noreturn]] void on_terminate() noexcept {
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (...) {
            report_current_exception("terminate");
        }
    }
    std::abort();
}

}  // namespace

double scale_for_width(int w) {
    if (w >= 2560) return 1.4;
    if (w >= 1920) return 1.2;
    if (w >= 1440) return 1.1;
    return 1.0;
}

int font_pixels(double scale) { return static_cast<int>(13 * scale); }

std::string scale_line(int width, int height, double scale) {
    char s[16];
    std::snprintf(s, sizeof s, "%.1f", scale);
    return "[Scale] Bildschirm: " + std::to_string(width) + "\u00D7" + std::to_string(height) +
           " \u2192 Faktor: " + s;
}

QRect window_geometry(const QRect& a) {
    // Never larger than the free area: a window taller than a 720-pixel
    // screen would push its own title bar off it.
    const int w = std::min(a.width(), std::max(1024, std::min(static_cast<int>(std::floor(0.9 * a.width())), 1800)));
    const int h = std::min(a.height(), std::max(700, std::min(static_cast<int>(std::floor(0.88 * a.height())), 1200)));
    return QRect(centred_in(a, QSize(w, h)), QSize(w, h));
}

void prepare_process_environment() {
    ::setenv("QT_IMAGEIO_MAXALLOC", "0", 1);
    ::setenv("QT_ACCESSIBILITY", "0", 1);
    ::setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
}

double configure_application(QApplication& app, const QRect& available) {
    app.setApplicationName("TONVELARWERKHOF DJ Simulator");
    const double s = scale_for_width(available.width());
    // The screen's factor times the theme's, for the font, the sheets and
    // every size alike: two factors gave a page's buttons two sizes.
    use_screen_factor(s);
    console_line(scale_line(available.width(), available.height(), s));
    QFont font(pal().FONT_FAMILY);
    font.setPixelSize(font_pixels(ui_scale()));
    app.setFont(font);
    // Only the sheet's first part until the menu's first frame is painted
    // (after_first_paint): the page kit's hundreds of named kinds match
    // nothing of the menu, yet every one of its widgets would be tried
    // against them.
    apply_base_qss();
    return s;
}

void place_and_show(TonvelarApp& window, const QRect& available) {
    window.setMinimumSize(window.minimumSize().boundedTo(available.size()));
    window.setGeometry(window_geometry(available));
    if (fullscreen_setting()) {
        window.showFullScreen();
        return;
    }
    window.show();
    // The frame (title bar and borders) comes on top of the geometry: once
    // it is known, the window shrinks and moves so the frame fits too.
    QTimer::singleShot(0, &window, guarded("TonvelarApp.fit_frame", [&window, available] {
                           const QRect frame = window.frameGeometry();
                           const QRect inner = window.geometry();
                           const QMargins m(inner.left() - frame.left(), inner.top() - frame.top(),
                                            frame.right() - inner.right(), frame.bottom() - inner.bottom());
                           if (m.isNull() || available.contains(frame)) return;
                           const QRect room = available.marginsRemoved(m);
                           window.setMinimumSize(window.minimumSize().boundedTo(room.size()));
                           const QSize size = inner.size().boundedTo(room.size());
                           window.setGeometry(QRect(centred_in(room, size), size));
                       }));
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        report_current_exception("event");
        return false;
    }
}

void after_first_paint(TonvelarApp& window) {
    QPointer<TonvelarApp> w(&window);
    QTimer::singleShot(0, &window, guarded("Start.after_first_paint.sheet", [] { apply_global_qss(); }));
    QTimer::singleShot(0, &window, guarded("Start.after_first_paint.bars", [w] {
                           if (w) w->build_after_first_paint();
                       }));
    QTimer::singleShot(0, &window, guarded("Start.after_first_paint.rehearsal", [w] {
                           if (w) rehearse_pages(w);
                       }));
}

void install_crash_log_hook() {
    std::set_terminate(on_terminate);
    console_line("[Start] Crash-Log: " + crash_log_path().string());
}

void tidy_leftovers_at_start() {
    try {
        LeftoverPlaces places = default_leftover_places();
        places.own_folders.push_back(media::cover_cache_dir());
        places.own_folders.push_back(screen_picture_dir());
        places.shared_files.push_back(crash_log_path());
        tidy_leftovers(places);
        media::remove_abandoned_conversions(places.backup.media);
    } catch (const std::exception& e) {
        log_tagged("Start", std::string("leftovers not removed: ") + e.what());
    }
}

int run_game(int argc, char** argv) {
    prepare_process_environment();
    // An import killed half-way is finished or undone before anything reads
    // the files it was replacing (the theme first of all).
    tidy_leftovers_at_start();
    // The theme and the language file are read while the toolkit starts:
    // they only have to be there before the application is styled and the
    // window is built, so every page takes the themed colours and the saved
    // language. The saves are listed ahead for the menu's count (the list
    // keeps what it read).
    auto theme = std::async(std::launch::async, [] {
        load_theme();
        retake_palette_snapshot();
    });
    auto language = std::async(std::launch::async, [] { load_language(); });
    auto saves = std::async(std::launch::async, [] { list_saves(); });

    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    GuardedApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // The pictures are decoded while the window is built.
    StartMenu::prefetch_pictures();
    theme.get();
    configure_application(app, available);

    MenuScreen::set_factory([](QWidget* parent) -> MenuScreen* { return new StartMenu(static_cast<int>(list_saves().size()), parent);
    });
    StartMenu::set_editor_action([](QWidget* parent) { editor::open_ingame_editor(parent); });
    language.get();
    follow_language_in_qt();
    GameWindow window;
    const auto finish = [&window] {
        // The icon is the window manager's, not part of the menu's first
        // frame: decoded and handed over (256 KB through the X connection,
        // in the unpremultiplied form it goes in) once that frame is on
        // screen, where neither its decoding nor its thread counts.
        QTimer::singleShot(0, &window, guarded("Start.window_icon", [] {
                               const QImage picture =
                                   QImage(QString::fromStdString(asset_path("icons/tonvelar_256.png").string()))
                                       .convertToFormat(QImage::Format_ARGB32);
                               if (!picture.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(picture)));
                           }));
        after_first_paint(window);
        // The music, the exit hooks and the library's tracks (which read the
        // catalogue's index) follow the first frame on screen, however long
        // a busy machine takes to get there.
        QTimer::singleShot(1500, &window, guarded("TonvelarApp._start_music", [&window] { window._start_music(); }));
        QTimer::singleShot(1600, &window, guarded("TonvelarApp._register_exit_hooks",
                                                  [&window] { window._register_exit_hooks(); }));
        QTimer::singleShot(1700, &window, guarded("TonvelarApp._load_library_tracks",
                                                  [&window] { window._load_library_tracks(); }));
    };
    if (auto* menu = window.findChild<StartMenu*>())
        QObject::connect(menu, &StartMenu::first_painted, &window, guarded("Start.first_painted", finish),
                         Qt::SingleShotConnection);
    else
        finish();
    place_and_show(window, available);

    install_crash_log_hook();
    return app.exec();
}

}  // namespace tv::ui
