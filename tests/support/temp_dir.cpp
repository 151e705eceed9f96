/*
 * Gives each test a fresh temporary HOME and resets the path layout, seed flag and language. One
 * global TempDir holds the current home, and replacing it in isolate_home deletes the previous
 * test's folder once pending file writes have finished.
 */
#include "support/temp_dir.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "core/base/deferred_write.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"

namespace tvtest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp fills in the six X characters in place.
    std::string tmpl = (fs::temp_directory_path() / "tonvelar_test_XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added back so remove_all can enter folders a test made read-only, and
    // the error codes keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path project_dir() { return fs::path(TONVELAR_PROJECT_DIR); }

fs::path built_assets_dir() { return fs::path(TONVELAR_ASSETS_DIR); }

tv::PathLayout test_layout() { return tv::PathLayout{project_dir(), false, built_assets_dir()}; }

namespace {
std::unique_ptr<TempDir> g_home;
}

void isolate_home() {
    // A file the last test handed to the writer's worker lands in its own
    // home, before that home goes.
    tv::wait_for_file_writes();
    g_home = std::make_unique<TempDir>();
    ::setenv("HOME", g_home->path().c_str(), 1);
    tv::set_path_layout_for_testing(test_layout());
    tv::reset_seed_flag_for_testing();
    tv::reset_language_for_testing();
}

fs::path test_home() { return g_home ? g_home->path() : fs::path(); }

}  // namespace tvtest
