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

#include "app/shell/game_window.hpp"
#include "frame/frame_support.hpp"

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

using tvtest::crash_entries;
using tvtest::flush_deletes;
using tvtest::stop_pollers;
using tvtest::track_poller;

// As the frame's, but waiting longer by default: the start-up dialogs read
// files before they show.
template <class D>
std::shared_ptr<bool> on_modal(std::function<void(D&)> act, int ms = 5000) {
    return tvtest::on_modal<D>(std::move(act), ms);
}

// Waits (running the event loop) until `done` holds or `ms` have passed.
bool wait_for(const std::function<bool()>& done, int ms = 5000);

// Writes a file with the given bytes, making its folders.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace tvstart
