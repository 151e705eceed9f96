/*
 * Sets up the folders, files and failure report that the fuzz programs share. isolate should run
 * before any input: it makes one temporary home per process, points HOME there and resets the
 * path, seed and language state. put_file and skip_flushes write inputs into that home, and fail
 * ends the run.
 */
#include "fuzz_support.hpp"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"

namespace tvfuzz {

namespace fs = std::filesystem;

namespace {
fs::path g_home;

void remove_home() {
    std::error_code ec;
    if (!g_home.empty()) fs::remove_all(g_home, ec);
}
}  // namespace

fs::path project_dir() { return fs::path(TONVELAR_PROJECT_DIR); }

// Later calls keep the first folder and only reset the state, so each program's folders stay under
// one home, removed once at exit.
fs::path isolate(const fs::path& program_dir) {
    if (g_home.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "tonvelar_fuzz_XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        g_home = tmpl;
        std::atexit(remove_home);
    }
    ::setenv("HOME", g_home.c_str(), 1);
    tv::set_path_layout_for_testing(tv::PathLayout{program_dir, false});
    tv::reset_seed_flag_for_testing();
    tv::reset_language_for_testing();
    return g_home;
}

void skip_flushes() {
    class NoFlushes : public tv::WriterFileSystem {
        // Reporting success without flushing lets writes go ahead with no wait for the disk.
        int fsync(int) override { return 0; }
    };
    static NoFlushes disk;
    tv::set_writer_file_system(&disk);
}

void put_file(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace tvfuzz
