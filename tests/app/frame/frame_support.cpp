/*
 * Test support for the Qt frame tests: one process-wide QApplication, a list of timers that tests
 * register and stop_pollers deletes between tests, and helpers that reset the global look, drain
 * deferred deletions, wait for layouts to stop moving and open and start a game window. fresh_look
 * restores screen factor, theme, palette snapshot, scale and stylesheet, and make_window calls it
 * before building the window; start_game then fills a window with a one-player game and waits for
 * the dashboard.
 */
#include "frame_support.hpp"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/crash_guard.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"

namespace tvtest {

namespace {
// A function-local static, so the list exists before the first track_poller call; QPointer turns
// null when a timer is deleted elsewhere, so stop_pollers deletes only timers still alive.
std::vector<QPointer<QTimer>>& pollers() {
    static std::vector<QPointer<QTimer>> p;
    return p;
}
}  // namespace

void track_poller(QTimer* timer) { pollers().emplace_back(timer); }

void stop_pollers() {
    for (auto& t : pollers())
        if (t) delete t.data();
    pollers().clear();
}

// Only the first call creates the application; later calls return the same one whatever name or
// factory they pass.
QApplication& program_app(const char* name, QApplication* (*make)(int& argc, char** argv)) {
    // Kept for the application's life: it holds on to argc and argv.
    static std::string program = name;
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    static QApplication* app = make(argc, argv);
    return *app;
}

QApplication& qapp() {
    return program_app("test_app_frame", [](int& argc, char** argv) { return new QApplication(argc, argv); });
}

void fresh_look() {
    qapp();
    stop_pollers();
    tv::ui::set_screen_factor(1.0);
    tv::ui::load_theme();
    tv::ui::retake_palette_snapshot();
    tv::ui::set_scale(1.0);
    qapp().setStyleSheet(tv::ui::global_qss());
}

void accept_agreement() { tv::update_home_config(tv::Json{{"eula_accepted", true}}); }

int crash_entries() {
    const std::string log = tv::read_file(tv::ui::crash_log_path());
    int n = 0;
    // Each match moves the search on by one character; a log with two "=== CRASH " headers gives
    // 2.
    for (size_t pos = log.find("=== CRASH "); pos != std::string::npos; pos = log.find("=== CRASH ", pos + 1)) ++n;
    return n;
}

void flush_deletes() {
    // Deletions already queued are sent first; processing events can queue more, which the last
    // call sends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

std::vector<QRect> geometries(QWidget* root) {
    std::vector<QRect> out{root->geometry()};
    // A hidden widget counts as an empty rect, so a widget showing or hiding also counts as
    // movement.
    for (QWidget* w : root->findChildren<QWidget*>()) out.push_back(w->isVisible() ? w->geometry() : QRect());
    return out;
}

}  // namespace

void settle_layout(QWidget* root) {
    flush_deletes();
    std::vector<QRect> before = geometries(root);
    // Each poll compares the geometries with the previous poll; unchanged twice running means
    // settled, and after 2000 ms a failure is recorded but the test goes on.
    const bool settled = QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        std::vector<QRect> now = geometries(root);
        const bool still = now == before;
        before = std::move(now);
        return still;
    }, 2000);
    if (!settled) ADD_FAILURE() << "the layout under " << root->objectName().toStdString() << " kept moving";
}

bool ready_for_picture(QWidget* w) {
    QWidget* top = w->window();
    if (!QTest::qWaitForWindowExposed(top)) return false;
    settle_layout(top);
    top->repaint();
    // Under X the paint reaches the server only when it is flushed; a
    // picture of the screen taken before that shows the old contents.
    QGuiApplication::sync();
    return true;
}

std::unique_ptr<tv::ui::TonvelarApp> make_window() {
    fresh_look();
    // The agreement is recorded in the home config before the window is built; the window is then
    // sized, shown and made active, and the exposure wait's result is ignored.
    accept_agreement();
    auto w = std::make_unique<tv::ui::TonvelarApp>();
    w->resize(1280, 800);
    w->show();
    QApplication::setActiveWindow(w.get());
    (void)QTest::qWaitForWindowExposed(w.get());
    return w;
}

void start_game(tv::ui::TonvelarApp& w, bool tutorial) {
    // One player "TESTER" on "normal", phase set to "playing" and a calendar from the game's
    // current year, all before _start_game; the dashboard wait is not checked.
    w.set_game(std::make_unique<tv::GameState>());
    w.gs()->setup_players({"TESTER"}, 1, "normal");
    w.gs()->phase = "playing";
    w.set_calendar(std::make_unique<tv::GameCalendar>(w.gs()->current_year()));
    w.tutorial() = tv::TutorialSystem{};
    w.tutorial().active = tutorial;
    w._start_game();
    // The dashboard comes in the next pass of the event loop.
    (void)QTest::qWaitFor([&] { return w.active_tab() == std::optional<std::string>("dashboard"); }, 2000);
    flush_deletes();
}

}  // namespace tvtest
