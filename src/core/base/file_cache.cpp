#include "core/base/file_cache.hpp"

#include <algorithm>
#include <ctime>

namespace tv {

namespace {
long long ns_of(const struct timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }
}  // namespace

std::optional<FileStamp> file_stamp(const std::filesystem::path& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stamp_of(st);
}

FileStamp stamp_of(const struct stat& st) {
    return FileStamp{st.st_dev, st.st_ino, st.st_size, ns_of(st.st_mtim), ns_of(st.st_ctim)};
}

namespace {

// One tick of the kernel's coarse clock, which file times are taken from.
long long clock_tick_ns() {
    static const long long tick = [] {
        struct timespec r{};
        if (clock_getres(CLOCK_REALTIME_COARSE, &r) != 0) return 10000000LL;
        return std::max(ns_of(r), 1000000LL);
    }();
    return tick;
}

}  // namespace

long long time_resolution_ns(const FileStamp& stamp) {
    // A file system that keeps whole seconds (two on FAT) shows it in its
    // times; a finer one keeps the coarse clock's time, one tick of which is
    // all a rewrite can hide in.
    if (stamp.mtime_ns % 1000000000LL == 0) return 2000000000LL;
    return clock_tick_ns();
}

bool stamp_settled(const FileStamp& stamp) {
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long age = ns_of(now) - stamp.mtime_ns;
    // A time in the future tells nothing; a recent one is settled once a
    // write from now on can no longer be given the same time (the coarse
    // clock lags up to a tick behind this one).
    return age >= 0 && age > time_resolution_ns(stamp) + clock_tick_ns();
}

std::shared_ptr<const Json> read_json_file_cached(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    static FileCache<Json> files;
    return files.get(path, [max_bytes](const std::filesystem::path& p) { return read_json_file(p, Json(), max_bytes); });
}

}  // namespace tv
