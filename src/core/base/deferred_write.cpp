#include "core/base/deferred_write.hpp"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/base/json_io.hpp"

namespace tv {

namespace {

// One write at a time: the next one joins the last first.
std::mutex g_worker_mutex;
std::thread g_worker;

void join_worker() {
    std::lock_guard lock(g_worker_mutex);
    if (g_worker.joinable()) g_worker.join();
}

}  // namespace

void write_file_later(std::filesystem::path path, std::string bytes, std::function<void()> before,
                      std::function<void(const std::string&)> failed, std::function<void()> after) {
    // Registered before the first worker starts, so a normal exit runs it
    // while everything the worker uses still stands.
    static const bool joined_at_exit = std::atexit(join_worker) == 0;
    (void)joined_at_exit;
    std::lock_guard lock(g_worker_mutex);
    if (g_worker.joinable()) g_worker.join();
    g_worker = std::thread([path = std::move(path), bytes = std::move(bytes), before = std::move(before),
                            failed = std::move(failed), after = std::move(after)] {
        try {
            if (before) before();
            write_file_atomic(path, bytes);
            if (after) after();
        } catch (const std::exception& e) {
            if (failed) failed(e.what());
        } catch (...) {
            if (failed) failed("unknown error");
        }
    });
}

void wait_for_file_writes() { join_worker(); }

}  // namespace tv
