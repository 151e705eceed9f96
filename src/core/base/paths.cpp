#include "core/base/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "core/base/console.hpp"
#include "core/base/json_io.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

std::mutex g_layout_mutex;
std::optional<PathLayout> g_test_layout;
std::atomic<bool> g_seeded{false};
// Held while the defaults are copied, so a second thread asking for the
// folder waits instead of reading a half-copied file.
std::mutex g_seed_mutex;
// The user folder last made or found. It is asked for many times in every
// turn, and looking for it on disk each time was a good part of a rival's
// turn; another home or layout gives another folder, looked for anew. One
// removed while the game runs comes back with the next file written into it:
// the file writer makes the folders it needs.
std::mutex g_made_mutex;
fs::path g_made_dir;

void forget_made_folder() {
    std::lock_guard lock(g_made_mutex);
    g_made_dir.clear();
}

const char* kPersistentDirname = ".tonvelar_userdata";
// Run from the checkout, the user's files live here, beside the shipped
// defaults in `userdata`, which stay as checked in; git ignores this one.
const char* kProjectRunDirname = "userdata.local";

[[maybe_unused]] fs::path executable_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

PathLayout current_layout() {
    std::lock_guard lock(g_layout_mutex);
    if (g_test_layout) return *g_test_layout;
#ifdef TONVELAR_RUN_FROM_PROJECT
    return PathLayout{fs::path(TONVELAR_PROJECT_DIR), true, fs::path(TONVELAR_ASSETS_DIR)};
#else
    return PathLayout{executable_dir(), false};
#endif
}

void copy_defaults(const fs::path& target) {
    std::error_code ec;
    const fs::path shipped = current_layout().program_dir / "userdata";
    fs::directory_iterator it(shipped, ec);
    if (ec) return;
    for (const auto& entry : it) {
        std::error_code e2;
        if (!entry.is_regular_file(e2)) continue;
        const fs::path dest = target / entry.path().filename();
        if (fs::exists(fs::symlink_status(dest, e2))) continue;
        // Whole or not at all, as every file the game writes: a default cut
        // short would read as the player's own broken file. One not copied
        // now is copied at the next start.
        try {
            copy_file_atomic(entry.path(), dest);
        } catch (const std::exception& e) {
            log_tagged("Userdata", entry.path().filename().string() + " not copied: " + e.what());
        }
    }
}

void seed_defaults(const fs::path& target) {
    if (g_seeded.load()) return;
    std::lock_guard seed_lock(g_seed_mutex);
    if (g_seeded.load()) return;
    copy_defaults(target);
    // Only now: a thread that finds the flag set reads the copied files.
    g_seeded = true;
}

}  // namespace

fs::path home_dir() {
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return fs::path(pw->pw_dir);
    return fs::path(".");
}

fs::path program_dir() { return current_layout().program_dir; }

fs::path assets_dir() {
    PathLayout layout = current_layout();
    return layout.assets_dir.empty() ? layout.program_dir / "assets" : std::move(layout.assets_dir);
}

fs::path asset_override_path(const std::string& name) { return userdata_dir() / "assets" / name; }

fs::path asset_path(const std::string& name) {
    std::error_code ec;
    const fs::path own = asset_override_path(name);
    if (fs::is_regular_file(own, ec)) return own;
    return assets_dir() / name;
}

bool run_from_project() { return current_layout().run_from_project; }

fs::path userdata_dir() {
    const PathLayout layout = current_layout();
    fs::path dir = layout.run_from_project ? layout.program_dir / kProjectRunDirname : home_dir() / kPersistentDirname;
    {
        std::lock_guard lock(g_made_mutex);
        // Made once this run, and still there: a folder removed while the
        // game runs is made again (empty: the defaults were copied once).
        std::error_code ec;
        if (dir == g_made_dir && fs::is_directory(dir, ec)) return dir;
    }
    fs::create_directories(dir);
    seed_defaults(dir);
    std::lock_guard lock(g_made_mutex);
    g_made_dir = dir;
    return dir;
}

fs::path userdata_path(const std::string& filename) {
    fs::path dir = userdata_dir();
    if (filename.empty()) return dir;
    return dir / filename;
}

void set_path_layout_for_testing(std::optional<PathLayout> layout) {
    {
        std::lock_guard lock(g_layout_mutex);
        g_test_layout = std::move(layout);
    }
    forget_made_folder();
}

void reset_seed_flag_for_testing() {
    g_seeded = false;
    forget_made_folder();
}

}  // namespace tv
