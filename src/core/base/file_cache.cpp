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

long long time_resolution_ns(const FileStamp& stamp) {
    // A file system that keeps whole seconds (two on FAT) shows it in its
    // times; a finer one takes them from the kernel's coarse clock, one tick
    // of which is all a rewrite can hide in.
    if (stamp.mtime_ns % 1000000000LL == 0) return 2000000000LL;
    static const long long tick = [] {
        struct timespec r{};
        if (clock_getres(CLOCK_REALTIME_COARSE, &r) != 0) return 2000000000LL;
        return std::max(ns_of(r), 1000000LL);
    }();
    return tick;
}

bool stamp_settled(const FileStamp& stamp) {
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long age = ns_of(now) - stamp.mtime_ns;
    // A time in the future tells nothing; a recent one is settled once a
    // write from now on can no longer be given the same time (two ticks,
    // the coarse clock lagging up to one behind).
    return age >= 0 && age > 2 * time_resolution_ns(stamp);
}

std::shared_ptr<const Json> read_json_file_cached(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    static FileCache<Json> files;
    return files.get(path, [max_bytes](const std::filesystem::path& p) { return read_json_file(p, Json(), max_bytes); });
}

}  // namespace tv
