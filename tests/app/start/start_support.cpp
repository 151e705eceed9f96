/*
 * Gives the start-up tests one guarded application kept in static locals, a reset of theme, scale,
 * style sheet and home config, a temporary program folder, and helpers for modal pollers, crash
 * counting, deferred deletes, waiting and writing files. Pollers made by on_modal are recorded in
 * a list of guarded pointers, and fresh_start deletes any still alive before each test begins.
 */
#include "start_support.hpp"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <fstream>
#include <vector>

#include "app/frame/crash_guard.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/start/start_menu.hpp"
#include "app/start/startup.hpp"
#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/save/savegame.hpp"
#include "support/temp_dir.hpp"

namespace tvstart {

namespace fs = std::filesystem;

namespace {
// QPointer turns null once a timer deletes itself after firing, so stop_pollers deletes only the
// timers that still exist.
std::vector<QPointer<QTimer>>& pollers() {
    static std::vector<QPointer<QTimer>> p;
    return p;
}
std::unique_ptr<tvtest::TempDir> g_program;
}  // namespace

void track_poller(QTimer* timer) { pollers().emplace_back(timer); }

void stop_pollers() {
    for (auto& t : pollers())
        if (t) delete t.data();
    pollers().clear();
}

QApplication& qapp() {
    // Qt keeps references to argc and argv for the application's whole life, so they are static
    // like the application, which is never deleted.
    static int argc = 1;
    static char name[] = "test_app_start";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new tv::ui::GuardedApplication(argc, argv);
    return *app;
}

void fresh_start() {
    qapp();
    // Stopped first, so a poller left from an earlier test cannot act on this test's dialogs.
    stop_pollers();
    tv::ui::load_theme();
    tv::ui::retake_palette_snapshot();
    tv::ui::set_scale(1.0);
    // Set after the scale is reset, so the sheet's sizes are those of scale 1.0.
    qapp().setStyleSheet(tv::ui::global_qss());
    tv::update_home_config(tv::Json{{"eula_accepted", true}, {"hide_catalog_hint", true}});
    tv::clear_save_list_cache();
    tv::ui::MenuScreen::set_factory([](QWidget* parent) -> tv::ui::MenuScreen* {
        return new tv::ui::StartMenu(static_cast<int>(tv::list_saves().size()), parent);
    });
}

fs::path own_program_dir() {
    g_program = std::make_unique<tvtest::TempDir>();
    const fs::path dir = g_program->path();
    fs::create_directories(dir / "assets");
    fs::create_directory_symlink(tvtest::project_dir() / "assets" / "lang", dir / "assets" / "lang");
    tv::set_path_layout_for_testing(tv::PathLayout{dir, false});
    return dir;
}

std::unique_ptr<tv::ui::GameWindow> make_window() {
    fresh_start();
    auto w = std::make_unique<tv::ui::GameWindow>();
    w->resize(1280, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    (void)QTest::qWaitForWindowExposed(w.get());
    return w;
}

int crash_entries() {
    const std::string log = tv::read_file(tv::ui::crash_log_path());
    int n = 0;
    // Each search starts one past the last match, so every header is counted once; a log text
    // without the header gives 0.
    for (size_t pos = log.find("=== CRASH "); pos != std::string::npos; pos = log.find("=== CRASH ", pos + 1)) ++n;
    return n;
}

void flush_deletes() {
    // Deletes posted before this call go first; processing events may post more, and the second
    // send deletes those as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool wait_for(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is checked before any wait, so it returns at once when already true; with
        // ms 0 and a false condition it waits one 5 ms step, then gives false.
        if (clock.elapsed() > ms) return false;
        QTest::qWait(5);
    }
    return true;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode writes the bytes unchanged, with no line-ending translation.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace tvstart
