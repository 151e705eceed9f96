#pragma once
// A disk that fails on purpose, and the files kept beside an unreadable one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace tvtest {

// How the disk fails the atomic writer.
enum class DiskFault {
    full,          // no space left once `after_bytes` bytes are written
    failed_flush,  // fsync gives an I/O error
    failed_rename, // the rename onto the target fails
    nth_rename,    // only the rename numbered `after_bytes` (from 1) fails
    renames_from,  // every rename from the one numbered `after_bytes` (from 1) on fails
};

// Put in for the life of the object: every write of the game meets the fault.
class FailingDisk : public tv::WriterFileSystem {
public:
    explicit FailingDisk(DiskFault fault, std::size_t after_bytes = 0);
    ~FailingDisk() override;
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    long write(int fd, const char* data, std::size_t size) override;
    int fsync(int fd) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;

    // How many times the fault struck.
    int failures() const { return failures_; }
    // How many renames were asked for, the failed ones included.
    int renames() const { return renames_; }

private:
    DiskFault fault_;
    std::size_t left_;
    int failures_ = 0;
    int renames_ = 0;
    tv::WriterFileSystem* before_;
};

// The fault's name for a test's trace.
const char* fault_name(DiskFault fault);

// The files beside `path` that keep an unreadable one ("<name>.unreadable-…").
std::vector<std::filesystem::path> kept_beside(const std::filesystem::path& path);

// The temporary files of the atomic writer for `path` ("<name>.tmp…").
std::vector<std::filesystem::path> temporaries_of(const std::filesystem::path& path);

}  // namespace tvtest
