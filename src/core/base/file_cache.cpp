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

bool stamp_settled(const FileStamp& stamp) {
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ns_of(now) - stamp.mtime_ns > 2000000000LL;
}

std::shared_ptr<const Json> read_json_file_cached(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    static FileCache<Json> files;
    return files.get(path, [max_bytes](const std::filesystem::path& p) { return read_json_file(p, Json(), max_bytes); });
}

}  // namespace tv
