/*
 * Gives the start-up tests one guarded application built once through tvtest::program_app, a fresh
 * look and home config for each window, a temporary program folder that holds only the project's
 * translations, and small wait and file helpers. make_window runs fresh_start before it builds the
 * GameWindow, so each window starts from the same theme, config and menu factory.
 */
#include "start_support.hpp"

#include <QElapsedTimer>
#include <QTest>

#include <fstream>

#include "app/frame/menu_screen.hpp"
#include "app/start/start_menu.hpp"
#include "app/shell/startup.hpp"
#include "core/base/config_files.hpp"
#include "core/base/paths.hpp"
#include "core/save/savegame.hpp"
#include "support/temp_dir.hpp"

namespace tvstart {

namespace fs = std::filesystem;

namespace {
// Keeps the current program folder alive; the next call to own_program_dir replaces it.
std::unique_ptr<tvtest::TempDir> g_program;
}  // namespace

// The game's own application, whose event dispatch is the crash-log hook.
QApplication& qapp() {
    return tvtest::program_app("test_app_start", [](int& argc, char** argv) -> QApplication* {
        return new tv::ui::GuardedApplication(argc, argv);
    });
}

void fresh_start() {
    qapp();  // the guarded one first: the frame's look would make a plain one
    tvtest::fresh_look();
    tv::update_home_config(tv::Json{{"eula_accepted", true}, {"hide_catalog_hint", true}});
    tv::clear_save_list_cache();
    tv::ui::MenuScreen::set_factory([](QWidget* parent) -> tv::ui::MenuScreen* {
        // The save count is read each time a menu is built, after the cache was cleared, so it
        // reflects the save folder at that moment.
        return new tv::ui::StartMenu(static_cast<int>(tv::list_saves().size()), parent);
    });
}

fs::path own_program_dir() {
    g_program = std::make_unique<tvtest::TempDir>();
    const fs::path dir = g_program->path();
    fs::create_directories(dir / "assets");
    // Translations are linked from the project rather than copied; every other asset folder stays
    // absent.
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

bool wait_for(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

void write_bytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace tvstart
