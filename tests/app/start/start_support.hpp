#pragma once
// Shared by the start-up tests: one application whose event dispatch is the
// crash-log hook (as the game runs), the look and the agreement of a fresh
// start, a program folder of the test's own, and helpers that act on a
// modal dialog once it shows.

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/start/game_window.hpp"

namespace tvstart {

QApplication& qapp();

// The built-in theme, scale 1.0, the style sheet as start-up sets it, the
// agreement accepted and the catalogue hint switched off, so no test meets
// a modal it did not ask for; and the start menu as the window's menu.
void fresh_start();

// A program folder holding only the translations: no frames, logos,
// music or manuals unless the test puts them there. Made the program
// folder of the running test.
std::filesystem::path own_program_dir();

// A window as start-up builds it, shown at 1280 × 800.
std::unique_ptr<tv::ui::GameWindow> make_window();

// The crash-log entries written so far in this test's home folder.
int crash_entries();

// Pollers of modal dialogs end with their test.
void track_poller(QTimer* timer);
void stop_pollers();

// Runs `act` on the first modal dialog of type D that shows within `ms`;
// the flag tells whether it ran.
template <class D>
std::shared_ptr<bool> on_modal(std::function<void(D&)> act, int ms = 5000) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer;
    track_poller(timer);
    auto left = std::make_shared<int>(ms / 5);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, ran, left] {
        if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *ran = true;
            act(*d);
            return;
        }
        if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return ran;
}

// Deletes what deleteLater scheduled.
void flush_deletes();

// Waits (running the event loop) until `done` holds or `ms` have passed.
bool wait_for(const std::function<bool()>& done, int ms = 5000);

// Writes a file with the given bytes, making its folders.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tvstart
