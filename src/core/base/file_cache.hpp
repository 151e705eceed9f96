#pragma once
// Files the game reads over and over (the user's content lists, the
// highscores, the catalogue, the saves folder) are read once and read again
// only when the file on disk changed: another size, modification or change
// time, or another inode (an atomic writer's rename). So a hand edit still
// counts from the next read, while an unchanged file costs one stat.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "core/base/json_io.hpp"

namespace tv {

struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtime_ns = 0;
    long long ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a file; none when it cannot be looked at (mostly: missing).
std::optional<FileStamp> file_stamp(const std::filesystem::path& path);

// The stamp of a file already open (fstat's answer).
FileStamp stamp_of(const struct stat& st);

// Whether a stamp is old enough to be trusted. A file rewritten within the
// file system's timestamp tick can keep its size and times, so a stamp whose
// modification time lies in the future or within the file system's time
// resolution of now proves nothing, and its file is read again.
bool stamp_settled(const FileStamp& stamp);

// How fine the file system keeps the stamp's times, as far as the stamp
// shows it: two seconds for a whole-second time, else the kernel clock's tick.
long long time_resolution_ns(const FileStamp& stamp);

// Values made from files, one per path, each kept while its file keeps its
// stamp (a missing file included: it is looked for again on every call).
// Safe to share between threads; a value is never changed once made.
template <class T>
class FileCache {
public:
    // The value of the file at `path`: the kept one while the file is as it
    // was when that was made, else make(path), kept from now on.
    template <class Make>
    std::shared_ptr<const T> get(const std::filesystem::path& path, Make&& make) {
        const std::optional<FileStamp> stamp = file_stamp(path);
        {
            std::lock_guard lock(mutex_);
            auto it = entries_.find(path);
            if (it != entries_.end() && it->second.stamp == stamp &&
                (!stamp || it->second.written_here || stamp_settled(*stamp)))
                return it->second.value;
        }
        auto value = std::make_shared<const T>(make(path));
        std::lock_guard lock(mutex_);
        entries_[path] = Entry{stamp, value, false};
        return value;
    }

    // After the caller wrote the file itself: `value` is what it holds now,
    // trusted even while the stamp is recent.
    void keep_written(const std::filesystem::path& path, T value) {
        auto kept = std::make_shared<const T>(std::move(value));
        const std::optional<FileStamp> stamp = file_stamp(path);
        std::lock_guard lock(mutex_);
        entries_[path] = Entry{stamp, std::move(kept), stamp.has_value()};
    }

    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    struct Entry {
        std::optional<FileStamp> stamp;
        std::shared_ptr<const T> value;
        bool written_here = false;
    };
    std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
};

// The parsed file through a cache of its own: read again only when the file
// changed on disk; a missing, unreadable or broken file gives null. For the
// small files read many times a week, the user's content lists.
std::shared_ptr<const Json> read_json_file_cached(const std::filesystem::path& path,
                                                  std::uintmax_t max_bytes = kMaxSmallFileBytes);

}  // namespace tv
