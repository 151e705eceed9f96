#pragma once
// Running an outside program (ffmpeg, the package installer) as a child
// process: an argument vector handed straight to exec, never a shell, so no
// file name can turn into a command. Its output is drained while it runs (a
// full pipe would stall it), the child is killed on a time-out or a cancel,
// and it is always reaped before the call returns.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The full path of an executable: a name with a "/" as it stands, else the
// first match in an absolute folder of PATH (empty and relative entries are
// passed over). Nothing when there is none.
std::optional<std::filesystem::path> find_executable(const std::string& name);

struct ChildOptions {
    // Seconds until the child is killed; 0 waits for as long as it runs.
    double timeout_seconds = 0.0;
    // Checked while the child runs; set, the child is killed.
    const std::atomic<bool>* cancel = nullptr;
    // Given the standard output as it comes; returning false ends the run
    // (the child is killed). Without it the output's tail is kept.
    std::function<bool(std::string_view)> on_output;
    // How many bytes of each stream's end are kept.
    std::size_t tail_bytes = 64 * 1024;
    // Standard error thrown away instead of kept.
    bool drop_errors = false;
};

struct ChildResult {
    bool started = false;       // false: the program was not found or could not start
    std::string start_error;    // why it did not start
    bool timed_out = false;
    bool cancelled = false;
    bool stopped = false;       // on_output asked to stop
    int exit_code = -1;         // -1 unless it exited by itself
    std::string output_tail;    // the end of standard output (without on_output)
    std::string error_tail;     // the end of standard error

    // Started, ran to its end by itself and exited with 0.
    bool ok() const { return started && !timed_out && !cancelled && !stopped && exit_code == 0; }
};

// Runs argv[0] (looked up by find_executable) with argv; standard input is
// empty. Never throws for the child's sake.
ChildResult run_child(const std::vector<std::string>& argv, const ChildOptions& options = {});

}  // namespace tv
