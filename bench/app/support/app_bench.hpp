#pragma once
// The window benchmarks run on the offscreen platform unless one is chosen,
// in a home folder of their own (the window writes the agreement there).

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/frame/main_window.hpp"

namespace tvbench {

// Chooses the offscreen platform when none is set, makes a temporary home
// with the agreement accepted, sets HOME to it and runs from the program
// folder as installed.
std::filesystem::path app_home();

// The theme loaded and its style sheet set on `app`, as start-up does.
void style_app(QApplication& app);

// A window at 1280 x 800, shown.
std::unique_ptr<tv::ui::TonvelarApp> shown_window();

// Runs what the event loop has waiting, deferred deletes first.
void settle();

// Times switches to the page `to`, each from the page `from` built untimed:
// the switch, deleting the page that was there, layout, polish and paint.
void time_page_switch(benchmark::State& state, tv::ui::TonvelarApp& window, const std::string& from,
                      const std::string& to);

// Runs the benchmarks chosen on the command line, then closes the window
// before its home goes away. Returns main's exit code.
int run_benchmarks(int& argc, char** argv, std::unique_ptr<tv::ui::TonvelarApp>& window,
                   const std::filesystem::path& home);

}  // namespace tvbench
