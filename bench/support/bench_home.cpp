/*
 * Creates one temporary work folder per process, under /tmp or under a base named by an
 * environment variable, and removes it at exit. make_home can also point HOME at it. Both
 * functions cache their first result, so a tag or base given on a later call is ignored.
 */
#include "bench_home.hpp"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tvbench {

namespace {
char g_dir[4096];  // plain storage: still there for the exit handler
}  // namespace

const char* make_work_dir(const char* tag, const char* base_env) {
    static const bool made = [&] {
        const char* base = base_env ? std::getenv(base_env) : nullptr;
        std::snprintf(g_dir, sizeof g_dir, "%s/tonvelar-%s-bench-XXXXXX", base && *base ? base : "/tmp", tag);
        // mkdtemp replaces the trailing XXXXXX in g_dir in place; if it fails, the benchmark
        // aborts.
        if (::mkdtemp(g_dir) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(g_dir, ec);
        });
        return true;
    }();
    (void)made;
    return g_dir;
}

const char* make_home(const char* tag, const char* base_env) {
    static const char* home = [&] {
        const char* dir = make_work_dir(tag, base_env);
        ::setenv("HOME", dir, 1);  // never the real home
        return dir;
    }();
    return home;
}

}  // namespace tvbench
