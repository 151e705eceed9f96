/*
 * Reads a ZIP archive's central directory straight from the file with positioned reads.
 * find_directory searches the file's tail for the end record, follows it to the 64-bit record when
 * a field is saturated, and checks that the directory lies inside the archive. read_zip_directory
 * then reads the whole directory in one piece and walks its entries, each a fixed 46 bytes plus
 * name, extra and comment. It then visits each member's local header to bound its span and compare
 * names and sizes. The first fault found stops the work, and the result keeps the members gathered
 * so far with `fault` set.
 */
#include "core/content/zip_directory.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tv {

namespace {

// A directory of this size lists far more members than any backup holds.
constexpr std::uint64_t kMaxDirectoryBytes = 64ull << 20;
// The end record's comment length is a 16-bit field, so the end record always starts within this
// many bytes, plus its own 22, of the file's end.
constexpr std::uint64_t kMaxComment = 65535;
constexpr std::size_t kEndRecord = 22;

// Little-endian unsigned value of `bytes` bytes at p, built from the last byte down; e.g. {0x34,
// 0x12} with 2 gives 0x1234. It holds at most 8 bytes.
std::uint64_t le(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

class Reader {
public:
    // Non-blocking, so a FIFO at the path cannot stall the open; fstat then refuses anything but a
    // regular file, leaving size_ at 0 and error_ set.
    explicit Reader(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
        struct stat st{};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
        else error_ = fd_ < 0 ? std::strerror(errno) : "not a regular file";
    }
    ~Reader() {
        if (fd_ >= 0) ::close(fd_);
    }
    // The reader owns the descriptor and closes it once in the destructor, so copying is
    // forbidden.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    const std::string& error() const { return error_; }
    std::uint64_t size() const { return size_; }

    // `n` bytes at `at`, all of them inside the file, or false.
    bool read(std::uint64_t at, std::size_t n, std::string& out) {
        out.resize(n);
        // Written as `n > size_ - at` after checking `at <= size_`, so that `at + n` cannot
        // overflow.
        if (at > size_ || n > size_ - at) return false;
        // pread may deliver fewer bytes than asked, so the loop runs until all n bytes arrive.
        // EINTR is retried; 0 (end of file reached early) or an error fails.
        for (std::size_t got = 0; got < n;) {
            const ssize_t r = ::pread(fd_, out.data() + got, n - got, static_cast<off_t>(at + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<std::size_t>(r);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
    std::string error_;
};

const unsigned char* bytes(const std::string& s, std::size_t at = 0) {
    return reinterpret_cast<const unsigned char*>(s.data()) + at;
}

// Where the directory lies and how many members it lists, from the end
// record (and its 64-bit form where a field overflows).
struct DirectoryPlace {
    std::uint64_t offset = 0, size = 0, count = 0, end = 0;  // `end`: where the end records begin
};

bool find_directory(Reader& file, DirectoryPlace& place, std::string& fault) {
    const std::uint64_t tail_size = std::min<std::uint64_t>(file.size(), kEndRecord + kMaxComment);
    std::string tail;
    // A file shorter than 22 bytes cannot hold an end record.
    if (tail_size < kEndRecord || !file.read(file.size() - tail_size, tail_size, tail)) {
        fault = "no ZIP archive";
        return false;
    }
    // The last end record whose comment reaches exactly to the end of the file.
    std::size_t at = std::string::npos;
    // Scans backwards from the last place a 22-byte record fits. Example: a 100-byte file without
    // comment has tail_size 100, so the first p is 78, and its length field 0 gives 78 + 22 + 0 ==
    // 100.
    for (std::size_t p = tail_size - kEndRecord + 1; p-- > 0;) {
        if (std::memcmp(tail.data() + p, "PK\x05\x06", 4) != 0) continue;
        if (p + kEndRecord + le(bytes(tail, p + 20), 2) == tail_size) {
            at = p;
            break;
        }
    }
    if (at == std::string::npos) {
        fault = "no ZIP archive";
        return false;
    }
    const unsigned char* e = bytes(tail, at);
    place.end = file.size() - tail_size + at;
    std::uint64_t disk = le(e + 4, 2), cd_disk = le(e + 6, 2);
    place.count = le(e + 10, 2);
    place.size = le(e + 12, 4);
    place.offset = le(e + 16, 4);
    // An all-ones field means the real value sits in the 64-bit record. Its locator occupies the
    // 20 bytes just before the end record and holds that record's offset at byte 8.
    if (place.count == 0xFFFF || place.size == 0xFFFFFFFF || place.offset == 0xFFFFFFFF || disk == 0xFFFF) {
        std::string locator, record;
        if (place.end < 20 || !file.read(place.end - 20, 20, locator) ||
            std::memcmp(locator.data(), "PK\x06\x07", 4) != 0) {
            fault = "the archive's 64-bit directory record is missing";
            return false;
        }
        const std::uint64_t record_at = le(bytes(locator, 8), 8);
        // The 64-bit record must start before the locator. After this, `end` is its start, so the
        // directory must end before it.
        if (record_at > place.end - 20 || !file.read(record_at, 56, record) ||
            std::memcmp(record.data(), "PK\x06\x06", 4) != 0) {
            fault = "the archive's 64-bit directory record is broken";
            return false;
        }
        disk = le(bytes(record, 16), 4);
        cd_disk = le(bytes(record, 20), 4);
        place.count = le(bytes(record, 32), 8);
        place.size = le(bytes(record, 40), 8);
        place.offset = le(bytes(record, 48), 8);
        place.end = record_at;
    }
    if (disk != 0 || cd_disk != 0) {
        fault = "an archive spread over several disks";
        return false;
    }
    // The subtraction form avoids overflow; the directory must end at or before the end records.
    if (place.offset > place.end || place.size > place.end - place.offset) {
        fault = "the archive's directory points outside the archive";
        return false;
    }
    return true;
}

// The 64-bit sizes and offset of a member, where its 32-bit fields overflow.
bool read_zip64_extra(std::string_view extra, std::uint64_t& size, std::uint64_t& compressed,
                      std::uint64_t& offset) {
    // Walks (id, length) headers. In field 1, 8-byte values appear only for fields that are all
    // ones, in the order size, compressed, offset. With only the offset saturated, its value is
    // the first 8 bytes. Without field 1, this succeeds only if nothing is saturated.
    while (extra.size() >= 4) {
        const auto* x = reinterpret_cast<const unsigned char*>(extra.data());
        const std::size_t id = le(x, 2), len = le(x + 2, 2);
        if (len > extra.size() - 4) return false;
        if (id == 0x0001) {
            std::string_view field = extra.substr(4, len);
            for (std::uint64_t* v : {&size, &compressed, &offset}) {
                if (*v != 0xFFFFFFFF) continue;
                if (field.size() < 8) return false;
                *v = le(reinterpret_cast<const unsigned char*>(field.data()), 8);
                field.remove_prefix(8);
            }
            return true;
        }
        extra.remove_prefix(4 + len);
    }
    return size != 0xFFFFFFFF && compressed != 0xFFFFFFFF && offset != 0xFFFFFFFF;
}

}  // namespace

ZipDirectory read_zip_directory(const std::filesystem::path& path, std::size_t max_members) {
    ZipDirectory out;
    Reader file(path);
    if (!file.error().empty()) {
        out.fault = file.error();
        return out;
    }
    DirectoryPlace place;
    if (!find_directory(file, place, out.fault)) return out;
    // The count is checked before the size limit and before any read, so `members` stays empty.
    if (place.count > max_members) {
        out.too_many = true;
        return out;
    }
    if (place.size > kMaxDirectoryBytes) {
        out.fault = "the archive's directory is larger than any backup's";
        return out;
    }
    std::string cd;
    // place.size is at most 64 MiB here, so the cast cannot truncate.
    if (!file.read(place.offset, static_cast<std::size_t>(place.size), cd)) {
        out.fault = "the archive's directory cannot be read";
        return out;
    }
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < place.count; ++i) {
        const unsigned char* h = bytes(cd, at);
        // `at` never passes cd.size(), because it only advances past lengths already checked.
        if (cd.size() - at < 46 || std::memcmp(h, "PK\x01\x02", 4) != 0) {
            out.fault = "the archive's directory is cut short";
            return out;
        }
        const std::size_t name_len = le(h + 28, 2), extra_len = le(h + 30, 2), comment_len = le(h + 32, 2);
        // Each length is at most 0xFFFF, so the sum cannot overflow.
        if (cd.size() - at - 46 < name_len + extra_len + comment_len) {
            out.fault = "the archive's directory is cut short";
            return out;
        }
        ZipMember m;
        m.name.assign(cd, at + 46, name_len);
        m.compressed = le(h + 20, 4);
        m.size = le(h + 24, 4);
        m.local_offset = le(h + 42, 4);
        if (!read_zip64_extra(std::string_view(cd).substr(at + 46 + name_len, extra_len), m.size, m.compressed,
                              m.local_offset)) {
            out.fault = m.name + ": broken 64-bit sizes";
            return out;
        }
        // A member starting on another disk is refused; 0xFFFF is let through as well.
        if (le(h + 34, 2) != 0 && le(h + 34, 2) != 0xFFFF) {
            out.fault = "an archive spread over several disks";
            return out;
        }
        // Packed on a Unix system, the upper half of the attributes is the
        // file's mode; a folder also shows by its DOS bit and its "/".
        const std::uint64_t attributes = le(h + 38, 4);
        // The mode's type bits; 0 means no type was recorded, 0100000 is a regular file. They
        // count only when the "made by" high byte is 3 (Unix).
        const std::uint64_t type = (attributes >> 16) & 0170000;
        if ((le(h + 4, 2) >> 8) == 3 && type != 0 && type != 0100000) m.regular = false;
        // The DOS directory bit (0x10) or a trailing slash marks a folder whatever system packed
        // it.
        if ((attributes & 0x10) != 0 || (!m.name.empty() && m.name.back() == '/')) m.regular = false;
        out.members.push_back(std::move(m));
        at += 46 + name_len + extra_len + comment_len;
    }
    // Each member's entry runs at most up to the next entry or the directory.
    std::vector<std::uint64_t> starts;
    // upper_bound gives the first start strictly after this one. Example: offsets 0, 500 and 900
    // with the directory at 1200 give spans 500, 400 and 300. Members sharing an offset run to the
    // next distinct start.
    for (const ZipMember& m : out.members) starts.push_back(m.local_offset);
    std::sort(starts.begin(), starts.end());
    std::string local;
    for (ZipMember& m : out.members) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), m.local_offset);
        const std::uint64_t end = next == starts.end() ? place.offset : *next;
        // The span must hold the 30-byte local header, and the header must carry its signature.
        if (m.local_offset > end || end - m.local_offset < 30 || !file.read(m.local_offset, 30, local) ||
            std::memcmp(local.data(), "PK\x03\x04", 4) != 0) {
            out.fault = m.name + ": its entry is missing from the archive";
            return out;
        }
        m.span = end - m.local_offset;
        // Flag bit 3: the sizes follow the data; all ones: they lie in a
        // 64-bit field, which the directory's own carries too.
        const bool sizes_after = (le(bytes(local, 6), 2) & 0x08) != 0;
        // These stay 0 when flag bit 3 is set or either field is all ones.
        const std::uint64_t local_compressed = le(bytes(local, 18), 4), local_size = le(bytes(local, 22), 4);
        if (!sizes_after && local_compressed != 0xFFFFFFFF && local_size != 0xFFFFFFFF) {
            m.local_compressed = local_compressed;
            m.local_size = local_size;
        }
        const std::size_t name_len = le(bytes(local, 26), 2);
        std::string name;
        // Bytes are compared exactly; a different length or a failed read counts as a mismatch.
        m.local_name_matches = name_len == m.name.size() && file.read(m.local_offset + 30, name_len, name) &&
                               name == m.name;
    }
    return out;
}

}  // namespace tv
