#include "core/base/deferred_write.hpp"

#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/base/json_io.hpp"

namespace tv {

namespace {

// One write at a time per lane: the next one joins the last first.
struct Worker {
    std::mutex mutex;
    std::thread thread;
};

Worker& worker(WriteLane lane) {
    static Worker workers[2];
    return workers[lane == WriteLane::saves ? 0 : 1];
}

void join_worker(WriteLane lane) {
    Worker& w = worker(lane);
    std::lock_guard lock(w.mutex);
    if (w.thread.joinable()) w.thread.join();
}

void join_workers() {
    join_worker(WriteLane::saves);
    join_worker(WriteLane::lists);
}

}  // namespace

void write_file_later(std::filesystem::path path, std::string bytes, std::function<void()> before,
                      std::function<void(const std::string&)> failed, std::function<void()> after,
                      WriteLane lane) {
    // Registered before the first worker starts and after the workers'
    // records exist, so a normal exit runs it while everything the workers
    // use still stands.
    Worker& w = worker(lane);
    static const bool joined_at_exit = std::atexit(join_workers) == 0;
    (void)joined_at_exit;
    std::lock_guard lock(w.mutex);
    if (w.thread.joinable()) w.thread.join();
    w.thread = std::thread([path = std::move(path), bytes = std::move(bytes), before = std::move(before),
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

void wait_for_file_writes() { join_workers(); }

void wait_for_file_writes(WriteLane lane) { join_worker(lane); }

}  // namespace tv
