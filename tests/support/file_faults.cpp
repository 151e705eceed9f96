/*
 * FailingDisk stands in for the atomic writer's file system while it lives, to make one chosen
 * kind of disk error happen. Each override passes the call through to the base WriterFileSystem
 * unless its own fault was chosen. One number, `left_`, is a byte budget for `full` and a rename
 * number for the two counted rename faults. Failures and renames are only counted, for the test to
 * check afterwards. The listing helpers find files beside a path by the start of their names.
 */
#include "support/file_faults.hpp"

#include <cerrno>

namespace tvtest {

namespace fs = std::filesystem;

// The constructor installs this object at once and keeps the one it replaced, so writes made by
// code under test meet the fault from this point on.
FailingDisk::FailingDisk(DiskFault fault, std::size_t after_bytes)
    : fault_(fault), left_(after_bytes), before_(tv::set_writer_file_system(this)) {}

// Puts the earlier file system back, so nested FailingDisks must end in the reverse of their start
// order.
FailingDisk::~FailingDisk() { tv::set_writer_file_system(before_); }

long FailingDisk::write(int fd, const char* data, std::size_t size) {
    if (fault_ != DiskFault::full) return WriterFileSystem::write(fd, data, size);
    if (left_ == 0) {
        ++failures_;
        errno = ENOSPC;
        return -1;
    }
    // A short write, as a full disk gives. With 10 bytes left and 25 asked for, 10 are written,
    // and the next call gets -1 with ENOSPC.
    const std::size_t n = size < left_ ? size : left_;
    const long done = WriterFileSystem::write(fd, data, n);
    // Only bytes that were really written use up the budget; a failed or empty write leaves it as
    // it was.
    if (done > 0) left_ -= static_cast<std::size_t>(done);
    return done;
}

int FailingDisk::fsync(int fd) {
    if (fault_ != DiskFault::failed_flush) return WriterFileSystem::fsync(fd);
    ++failures_;
    errno = EIO;
    return -1;
}

int FailingDisk::rename(const fs::path& from, const fs::path& to) {
    ++renames_;
    // The count goes up before the check, so the first rename is number 1. With `after_bytes` 2,
    // `nth_rename` fails only the second and `renames_from` fails the second and every later one.
    // With the default 0, `nth_rename` never fails and `renames_from` fails them all.
    const auto nth = static_cast<std::size_t>(renames_);
    const bool fails = fault_ == DiskFault::failed_rename || (fault_ == DiskFault::nth_rename && nth == left_) ||
                       (fault_ == DiskFault::renames_from && nth >= left_);
    if (!fails) return WriterFileSystem::rename(from, to);
    ++failures_;
    errno = EXDEV;
    return -1;
}

const char* fault_name(DiskFault fault) {
    switch (fault) {
        case DiskFault::full: return "disk full";
        case DiskFault::failed_flush: return "failed fsync";
        case DiskFault::failed_rename: return "failed rename";
        case DiskFault::nth_rename: return "one failed rename";
        case DiskFault::renames_from: return "failed renames from one on";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

namespace {
std::vector<fs::path> siblings_starting(const fs::path& path, const std::string& prefix) {
    std::vector<fs::path> out;
    std::error_code ec;
    // An error opening or stepping through the directory ends the scan quietly with what was found
    // so far; a missing parent gives an empty list.
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // `rfind` from position 0 is a starts-with test.
        if (name.rfind(prefix, 0) == 0) out.push_back(it->path());
    }
    return out;
}
}  // namespace

std::vector<fs::path> kept_beside(const fs::path& path) {
    return siblings_starting(path, path.filename().string() + ".unreadable-");
}

std::vector<fs::path> temporaries_of(const fs::path& path) {
    return siblings_starting(path, path.filename().string() + ".tmp");
}

}  // namespace tvtest
