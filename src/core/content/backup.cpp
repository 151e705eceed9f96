#include "core/content/backup.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 1 << 16;

struct ArchiveFree {
    void operator()(archive* a) const {
        if (a) static_cast<void>(archive_read_free(a));
    }
};

std::string errno_text(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// A temporary file beside `target` that disappears unless kept.
class TempBeside {
public:
    explicit TempBeside(const fs::path& target) {
        std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error(errno_text(pattern, errno));
        path_ = pattern;
        // The mode the game's other files get, not the private one of a
        // temporary file: the file stays once renamed.
        if (::fchmod(fd_, 0644) != 0) {
            const int err = errno;
            ::close(fd_);
            ::unlink(pattern.c_str());
            throw std::runtime_error(errno_text(pattern, err));
        }
    }
    ~TempBeside() {
        close();
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }

    void write(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_, data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error(errno_text(path_.string(), errno));
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    // Flushes to disk and closes; the file stays until renamed or destroyed.
    void finish() {
        if (::fsync(fd_) != 0) throw std::runtime_error(errno_text(path_.string(), errno));
        close();
    }
    // Renames the file over `target`; afterwards nothing is left to remove.
    void rename_to(const fs::path& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) throw std::runtime_error(errno_text(target.string(), errno));
        path_.clear();
    }

private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    fs::path path_;
};

// Opens a regular file for reading; a folder, a FIFO or a device is not one.
std::optional<std::ifstream> open_regular(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(errno_text(path.string(), errno));
    return in;
}

// What one allowed member is and where it goes.
enum class Kind { content, theme, catalog, media };
struct Allowed {
    std::string member;
    fs::path target;
    Kind kind;
    std::string item;  // as the player is told it
};

std::vector<Allowed> allowed_members(const BackupPlaces& places) {
    std::vector<Allowed> out;
    for (const char* name : BACKUP_FILES) {
        const std::string n = name;
        out.push_back({n, places.userdata / n, n == "ui_theme.json" ? Kind::theme : Kind::content, n});
    }
    out.push_back({kBackupCatalogMember, places.catalog, Kind::catalog, kBackupCatalogMember});
    for (const auto& n : backup_media_names())
        out.push_back({kBackupMediaPrefix + n, places.media / n, Kind::media, "asset: " + n});
    return out;
}

std::uint64_t cap_of(Kind kind, const BackupCaps& caps) {
    switch (kind) {
        case Kind::catalog: return caps.catalog_bytes;
        case Kind::media: return caps.media_bytes;
        default: return caps.json_bytes;
    }
}

// Why a member's content is not what the game reads, or nothing.
std::optional<std::string> content_fault(Kind kind, const std::string& text, const std::string& member) {
    switch (kind) {
        case Kind::content:
            if (!parse_json(text, Json()).is_array()) return member + ": not a readable list";
            break;
        case Kind::theme:
            if (!parse_json(text, Json()).is_object()) return member + ": not a readable object";
            break;
        case Kind::catalog:
            if (!parse_catalog_text(text)) return member + ": not a readable catalogue";
            break;
        case Kind::media: break;
    }
    return std::nullopt;
}

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Folders made for staging; removed again (when still empty) unless kept.
class MadeFolders {
public:
    ~MadeFolders() {
        if (keep_) return;
        for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);  // only removes an empty folder
        }
    }
    void ensure(const fs::path& dir) {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path d = dir; !d.empty() && !fs::exists(d, ec); d = d.parent_path()) {
            missing.push_back(d);
            if (d == d.parent_path()) break;
        }
        fs::create_directories(dir, ec);
        if (ec) throw std::runtime_error(dir.string() + ": " + ec.message());
        made_.insert(made_.end(), missing.rbegin(), missing.rend());
    }
    void keep() { keep_ = true; }

private:
    std::vector<fs::path> made_;
    bool keep_ = false;
};

// The archive an export with nothing to carry leaves: only the closing
// record, which the reader does not take for an archive.
bool is_empty_zip(const fs::path& path) {
    std::error_code ec;
    if (fs::file_size(path, ec) != 22 || ec) return false;
    const std::string bytes = read_file(path);
    return bytes.size() == 22 && bytes.compare(0, 4, "PK\x05\x06") == 0 &&
           bytes.find_first_not_of('\0', 4) == std::string::npos;
}

}  // namespace

const std::array<std::string, 10>& backup_media_names() {
    static const std::array<std::string, 10> names = {"studio_0.png", "studio_1.png", "studio_2.png", "studio_3.png",
                                                      "studio_4.png", "venue_0.mp4",  "venue_1.mp4",  "venue_2.mp4",
                                                      "venue_3.mp4",  "venue_4.mp4"};
    return names;
}

BackupPlaces default_backup_places() {
    return {userdata_dir(), catalog_path(), userdata_path("assets")};
}

std::string backup_file_name(int year, int month, int day) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "tonvelar_backup_%04d-%02d-%02d.zip", year, month, day);
    return buf;
}

std::string backup_file_name_today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return backup_file_name(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::vector<std::string> write_backup(const fs::path& target, const BackupPlaces& places) {
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    TempBeside tmp(dir / target.filename());

    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    if (!a) throw std::runtime_error("out of memory");
    auto check = [&](int r) {
        if (r < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(a.get()) ? archive_error_string(a.get())
                                                                                      : "archive error");
    };
    check(archive_write_set_format_zip(a.get()));
    check(archive_write_zip_set_compression_deflate(a.get()));
    // The fastest deflate: covers are base64 and media already compressed,
    // so a harder try saves little and costs seconds.
    check(archive_write_set_format_option(a.get(), "zip", "compression-level", "1"));
    check(archive_write_set_bytes_in_last_block(a.get(), 1));
    check(archive_write_open_fd(a.get(), tmp.fd()));

    std::vector<std::string> items;
    std::vector<char> buf(kChunk);
    auto add = [&](const fs::path& file, const std::string& member, const std::string& item) {
        auto in = open_regular(file);
        if (!in) return;
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(e.get(), member.c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), ec ? 0 : static_cast<la_int64_t>(size));
        archive_entry_set_mtime(e.get(), std::time(nullptr), 0);
        check(archive_write_header(a.get(), e.get()));
        while (*in) {
            in->read(buf.data(), static_cast<std::streamsize>(buf.size()));
            const auto n = in->gcount();
            if (n > 0 && archive_write_data(a.get(), buf.data(), static_cast<std::size_t>(n)) < 0) check(ARCHIVE_FATAL);
        }
        if (in->bad()) throw std::runtime_error(file.string() + ": read failed");
        check(archive_write_finish_entry(a.get()));
        items.push_back(item);
    };
    for (const char* name : BACKUP_FILES) add(places.userdata / name, name, name);
    add(places.catalog, kBackupCatalogMember, kBackupCatalogMember);
    for (const auto& n : backup_media_names()) add(places.media / n, kBackupMediaPrefix + n, "assets/" + n);
    check(archive_write_close(a.get()));
    tmp.finish();
    tmp.rename_to(target);
    return items;
}

BackupRestore restore_backup(const fs::path& archive_file, const BackupPlaces& places, const BackupCaps& caps) {
    BackupRestore out;
    const auto allowed = allowed_members(places);
    MadeFolders folders;  // outlives the staged files, so it finds its folders empty
    std::vector<std::unique_ptr<TempBeside>> staged(allowed.size());
    try {
        std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
        if (!a) throw std::runtime_error("out of memory");
        archive_read_support_format_zip_seekable(a.get());
        auto fail = [&](const std::string& what) -> Refused {
            const char* why = archive_error_string(a.get());
            return Refused(what + (why ? std::string(": ") + why : std::string()));
        };
        if (archive_read_open_filename(a.get(), archive_file.c_str(), kChunk) != ARCHIVE_OK) {
            if (is_empty_zip(archive_file)) {
                out.result = BackupRestore::Result::nothing_known;
                return out;
            }
            throw fail(archive_file.filename().string());
        }

        std::vector<char> buf(kChunk);
        std::uint64_t total = 0;
        std::size_t entries = 0;
        archive_entry* e = nullptr;
        for (;;) {
            const int r = archive_read_next_header(a.get(), &e);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN) throw fail("broken archive");
            if (++entries > caps.entries) throw Refused("more than " + std::to_string(caps.entries) + " entries");
            const char* raw = archive_entry_pathname(e);
            std::string name = raw ? raw : "";
            // A folder entry carries a trailing "/": under an allowed name it
            // is still that name, and no regular file.
            while (name.size() > 1 && name.back() == '/') name.pop_back();
            std::size_t idx = allowed.size();
            for (std::size_t i = 0; i < allowed.size(); ++i)
                if (allowed[i].member == name) idx = i;
            if (idx == allowed.size()) continue;  // not ours: never read
            const Allowed& m = allowed[idx];
            if (staged[idx]) throw Refused(name + ": comes twice");
            if (archive_entry_filetype(e) != AE_IFREG || archive_entry_hardlink(e) || archive_entry_symlink(e))
                throw Refused(name + ": not a regular file");
            if (archive_entry_is_encrypted(e)) throw Refused(name + ": encrypted");

            folders.ensure(m.target.parent_path());
            auto tmp = std::make_unique<TempBeside>(m.target);
            const std::uint64_t cap = cap_of(m.kind, caps);
            std::uint64_t size = 0;
            std::string text;
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), buf.data(), buf.size());
                if (n == 0) break;
                if (n < 0) throw fail(name);
                size += static_cast<std::uint64_t>(n);
                total += static_cast<std::uint64_t>(n);
                if (size > cap) throw Refused(name + ": larger than " + std::to_string(cap) + " bytes");
                if (total > caps.total_bytes) throw Refused("more than " + std::to_string(caps.total_bytes) + " bytes");
                if (m.kind == Kind::media)
                    tmp->write(buf.data(), static_cast<std::size_t>(n));
                else
                    text.append(buf.data(), static_cast<std::size_t>(n));
            }
            if (auto fault = content_fault(m.kind, text, name)) throw Refused(*fault);
            if (m.kind != Kind::media) tmp->write(text.data(), text.size());
            tmp->finish();
            staged[idx] = std::move(tmp);
        }

        bool known = false;
        for (std::size_t i = 0; i < allowed.size(); ++i)
            if (staged[i] && allowed[i].kind != Kind::media) known = true;
        if (!known) {
            out.result = BackupRestore::Result::nothing_known;
            return out;
        }
        // A folder (or anything else no rename replaces) in a target's place
        // refuses the whole restore before the first file is replaced.
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            if (!staged[i]) continue;
            std::error_code ec;
            const auto st = fs::symlink_status(allowed[i].target, ec);
            if (fs::exists(st) && fs::is_directory(st)) throw Refused(allowed[i].target.string() + ": is a folder");
        }
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            if (!staged[i]) continue;
            staged[i]->rename_to(allowed[i].target);
            out.items.push_back(allowed[i].item);
        }
        folders.keep();
        out.result = BackupRestore::Result::restored;
    } catch (const std::exception& ex) {
        out.result = BackupRestore::Result::refused;
        out.reason = ex.what();
        if (!out.items.empty()) folders.keep();
    }
    return out;
}

}  // namespace tv
