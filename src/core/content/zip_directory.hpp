#pragma once
// The member list of a ZIP archive as its central directory states it, read
// by hand before any member is: the exact bytes of every name (a NUL or a
// backslash included, which an archive library passes on altered), the kind
// of file each one was packed from, whether the entry it points at carries
// the same name, and how many bytes of the archive each member can at most
// occupy (up to the next entry or the directory), which bounds how far it
// may inflate, and the sizes both headers state for it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {

struct ZipMember {
    std::string name;              // the name's bytes as the directory holds them
    std::uint64_t local_offset = 0;
    std::uint64_t span = 0;        // bytes from its entry to the next entry or the directory
    std::uint64_t size = 0;        // inflated size the directory states
    std::uint64_t compressed = 0;  // packed size the directory states
    // The sizes the entry's own header states, 0 where it leaves them to the
    // directory (a size written after the data, or one too large for it).
    std::uint64_t local_size = 0;
    std::uint64_t local_compressed = 0;
    bool regular = true;           // false: packed from a folder, a link, a FIFO, a device
    bool local_name_matches = true;  // the entry's own header carries the same name
};

struct ZipDirectory {
    std::vector<ZipMember> members;  // in directory order
    // Empty when the directory holds together; else why not (cut short,
    // pointing outside the archive, spread over several disks, no ZIP at all).
    std::string fault;
    bool too_many = false;  // it lists more members than were allowed
};

// Reads the central directory of the archive at `path`, taking at most
// `max_members` members.
ZipDirectory read_zip_directory(const std::filesystem::path& path, std::size_t max_members);

}  // namespace tv
