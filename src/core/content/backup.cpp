#include "core/content/backup.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/base/console.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/theme_file.hpp"
#include "core/content/world_venues.hpp"
#include "core/content/zip_directory.hpp"
#include "core/music/catalog_check.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 1 << 16;

// The names of what a backup leaves while it runs, each with the id of its
// process, so that the next start (or backup) knows a killed run's leftovers
// from those of a run still going: the folder the members are staged in,
// the journal of an import's switch, and the note of an export in progress.
constexpr std::string_view kStaging = ".tonvelar-backup-staging-";
constexpr std::string_view kJournal = ".tonvelar-backup-journal-";
constexpr std::string_view kExport = ".tonvelar-backup-export-";
constexpr std::string_view kNoteEnd = ".json";

// One import or export at a time in this process: each tidies first, and
// must not take the other's staging for a leftover.
std::mutex& backup_mutex() {
    static std::mutex m;
    return m;
}

long own_pid() { return static_cast<long>(::getpid()); }

std::string pid_name(std::string_view prefix, std::string_view end = {}) {
    return std::string(prefix) + std::to_string(own_pid()) + std::string(end);
}

// The process id and the rest of a name "<prefix><digits><rest>".
std::optional<std::pair<long, std::string>> named_by_process(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const std::size_t digits_end = name.find_first_not_of("0123456789", prefix.size());
    const std::size_t digits = (digits_end == std::string::npos ? name.size() : digits_end) - prefix.size();
    if (digits == 0 || digits > 9) return std::nullopt;
    return std::make_pair(std::stol(name.substr(prefix.size(), digits)),
                          digits_end == std::string::npos ? std::string() : name.substr(digits_end));
}

// Whether a leftover of process `pid` is one to put right: its process is
// gone, or it is this one's, which holds the lock and so runs no backup now.
bool left_over(long pid) { return pid == own_pid() || process_gone(pid); }

struct Refused {
    Outcome why;
};

[[noreturn]] void refuse(std::string key, TParams params = {}) {
    throw Refused{Outcome::refused(std::move(key), std::move(params))};
}

// A member's name as the player may be shown it: control bytes (a NUL among
// them) as "?", broken UTF-8 dropped.
std::string shown(const std::string& raw) {
    std::string out = utf8::drop_invalid(raw.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return out;
}

long long megabytes(std::uint64_t bytes) { return static_cast<long long>(bytes >> 20); }

// What one allowed member is and where it goes.
enum class Kind { content, styles, clubs, theme, catalog, media };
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
        const Kind kind = n == "ui_theme.json"       ? Kind::theme
                          : n == "custom_styles.json" ? Kind::styles
                          : n == "custom_clubs.json"  ? Kind::clubs
                                                      : Kind::content;
        out.push_back({n, places.userdata / n, kind, n});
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
        case Kind::theme: return caps.theme_bytes;
        default: return caps.content_bytes;
    }
}

// Whether a medium's first bytes are of a kind the game shows: a picture
// the dashboard reads (PNG, JPEG, WebP, BMP) or a video its player plays
// (MP4 and QuickTime, AVI, Matroska), as the media page imports them.
bool shows_as_media(const std::string& member, std::string_view head) {
    const auto at = [&](std::size_t pos, std::string_view magic) { return head.substr(pos, magic.size()) == magic; };
    if (member.ends_with(".png"))
        return at(0, "\x89PNG\r\n\x1A\n") || at(0, "\xFF\xD8\xFF") || (at(0, "RIFF") && at(8, "WEBP")) ||
               at(0, "BM");
    for (std::string_view box : {"ftyp", "moov", "mdat", "free", "wide", "skip", "pnot"})
        if (at(4, box)) return true;
    return (at(0, "RIFF") && at(8, "AVI ")) || at(0, "\x1A\x45\xDF\xA3");
}

// Why a staged member is not what its reader takes, or nothing.
Refusal content_fault(const Allowed& m, const std::string& text, const fs::path& staged, const BackupCaps& caps,
                      std::string_view head) {
    const TParams member{{"member", m.member}};
    if (m.kind == Kind::media) {
        if (!shows_as_media(m.member, head)) return Outcome::refused("ed_backup_media", member);
        return std::nullopt;
    }
    if (m.kind == Kind::catalog) {
        switch (check_catalog_file(staged, caps.catalog_bytes)) {
            case CatalogFault::none: return std::nullopt;
            case CatalogFault::too_large:
                return Outcome::refused("ed_backup_too_large",
                                        {{"member", m.member}, {"mb", megabytes(caps.catalog_bytes)}});
            case CatalogFault::not_catalog: return Outcome::refused("ed_backup_not_catalog", member);
            case CatalogFault::not_json: return Outcome::refused("ed_backup_not_json", member);
            default:
                return Outcome::refused("ed_backup_write_failed",
                                        {{"file", staged.string()}, {"reason", "cannot be read back"}});
        }
    }
    const Json value = parse_json(text, Json(Json::value_t::discarded));
    if (value.is_discarded()) return Outcome::refused("ed_backup_not_json", member);
    switch (m.kind) {
        case Kind::theme: return check_theme_file(m.member, value);
        case Kind::styles: return check_custom_styles(m.member, value);
        case Kind::clubs: return check_custom_clubs(m.member, value);
        default: return check_custom_records(m.member, value);
    }
}

// Folders made for a restore's targets; removed again (when empty) unless kept.
class MadeFolders {
public:
    ~MadeFolders() {
        if (!keep_) remove_empty(made_);
    }
    void ensure(const fs::path& dir) {
        std::vector<fs::path> missing;
        std::error_code ec;
        for (fs::path d = dir; !d.empty() && !fs::exists(d, ec); d = d.parent_path()) {
            missing.push_back(d);
            if (d == d.parent_path()) break;
        }
        fs::create_directories(dir, ec);
        if (ec) refuse("ed_backup_write_failed", {{"file", dir.string()}, {"reason", ec.message()}});
        made_.insert(made_.end(), missing.rbegin(), missing.rend());
    }
    const std::vector<fs::path>& made() const { return made_; }
    void keep() { keep_ = true; }

    // Removes the folders, innermost first, where they are empty.
    static void remove_empty(const std::vector<fs::path>& folders) {
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);  // only removes an empty folder
        }
    }

private:
    std::vector<fs::path> made_;
    bool keep_ = false;
};

// The folders the members are staged in: one in the user-data folder, and
// one beside any target that lies on another file system (a rename cannot
// cross one). Removed with all they hold unless a journal still needs them.
class Staging {
public:
    explicit Staging(const fs::path& userdata) : main_(userdata / pid_name(kStaging)) {}
    ~Staging() {
        if (keep_) return;
        for (const fs::path& d : dirs_) {
            std::error_code ec;
            fs::remove_all(d, ec);
        }
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // The staging folder for a target in `target_dir` (which exists).
    fs::path folder_for(const fs::path& target_dir) {
        make(main_);
        struct stat a{}, b{};
        fs::path dir = main_;
        if (::stat(main_.c_str(), &a) == 0 && ::stat(target_dir.c_str(), &b) == 0 && a.st_dev != b.st_dev) {
            dir = target_dir / pid_name(kStaging);
            make(dir);
        }
        return dir;
    }
    const std::vector<fs::path>& dirs() const { return dirs_; }
    void keep() { keep_ = true; }

private:
    void make(const fs::path& dir) {
        if (std::find(dirs_.begin(), dirs_.end(), dir) != dirs_.end()) return;
        std::error_code ec;
        fs::remove_all(dir, ec);  // one of a run that had this id before
        if (!fs::create_directory(dir, ec) || ec)
            refuse("ed_backup_write_failed", {{"file", dir.string()}, {"reason", ec.message()}});
        dirs_.push_back(dir);
    }
    fs::path main_;
    std::vector<fs::path> dirs_;
    bool keep_ = false;
};

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One file the switch replaces: the new one comes from the staging folder
// and the old one (if the target had one) goes there until the switch is
// done.
struct Move {
    fs::path target, fresh, old;
    bool had_old = false;
};

// The journal of a switch: written before the first rename, removed after
// the last step, and read by whoever finds it left behind.
struct Journal {
    bool rolling_back = false;
    std::vector<fs::path> staging;
    std::vector<fs::path> made;
    std::vector<Move> moves;

    Json to_json() const {
        Json j = Json::object();
        j["state"] = rolling_back ? "rolling_back" : "switching";
        j["staging"] = Json::array();
        for (const auto& d : staging) j["staging"].push_back(d.string());
        j["made"] = Json::array();
        for (const auto& d : made) j["made"].push_back(d.string());
        j["moves"] = Json::array();
        for (const auto& m : moves)
            j["moves"].push_back(
                Json{{"target", m.target.string()}, {"new", m.fresh.string()}, {"old", m.old.string()}, {"had_old", m.had_old}});
        return j;
    }

    // The journal in a file, where it names only what a backup of `places`
    // may touch: its targets, files in its own staging folders and the
    // folders above its targets.
    static std::optional<Journal> read(const fs::path& file, const BackupPlaces& places) {
        const Json j = read_json_file(file, Json());
        if (!j.is_object()) return std::nullopt;
        Journal out;
        const auto state = j.find("state");
        out.rolling_back = state != j.end() && *state == "rolling_back";
        const auto paths = [&](const char* key, std::vector<fs::path>& into) {
            auto it = j.find(key);
            if (it == j.end() || !it->is_array()) return false;
            for (const Json& p : *it) {
                if (!p.is_string()) return false;
                into.emplace_back(p.get<std::string>());
            }
            return true;
        };
        if (!paths("staging", out.staging) || !paths("made", out.made)) return std::nullopt;
        for (const fs::path& d : out.staging)
            if (!named_by_process(d.filename().string(), kStaging)) return std::nullopt;
        const auto targets = allowed_members(places);
        for (const fs::path& d : out.made) {
            const bool above_a_target = std::any_of(targets.begin(), targets.end(), [&](const Allowed& a) {
                const std::string dir = a.target.parent_path().string() + "/";
                return dir.compare(0, d.string().size() + 1, d.string() + "/") == 0;
            });
            if (!above_a_target) return std::nullopt;
        }
        auto moves = j.find("moves");
        if (moves == j.end() || !moves->is_array()) return std::nullopt;
        const auto staged = [&](const fs::path& p) {
            return std::find(out.staging.begin(), out.staging.end(), p.parent_path()) != out.staging.end();
        };
        for (const Json& m : *moves) {
            if (!m.is_object() || !m.value("target", Json()).is_string() || !m.value("new", Json()).is_string() ||
                !m.value("old", Json()).is_string() || !m.value("had_old", Json()).is_boolean())
                return std::nullopt;
            Move move{m["target"].get<std::string>(), m["new"].get<std::string>(), m["old"].get<std::string>(),
                      m["had_old"].get<bool>()};
            const bool known = std::any_of(targets.begin(), targets.end(),
                                           [&](const Allowed& a) { return a.target == move.target; });
            if (!known || !staged(move.fresh) || !staged(move.old)) return std::nullopt;
            out.moves.push_back(std::move(move));
        }
        return out;
    }
};

bool exists_at(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

void remove_staging(const Journal& journal) {
    for (const fs::path& d : journal.staging) {
        std::error_code ec;
        fs::remove_all(d, ec);
    }
}

// Puts every old file back and takes every new one out; returns the
// targets that are not as before because a step failed (the journal then
// stays for the next try), none when all are.
std::vector<fs::path> roll_back(Journal journal, const fs::path& journal_file) {
    // From here on, a run that finds the journal rolls back too, even where
    // every new file is in place.
    journal.rolling_back = true;
    try {
        write_json_file(journal_file, journal.to_json());
    } catch (const std::exception& e) {
        log_tagged("Backup", std::string("the journal could not be marked: ") + e.what());
    }
    std::vector<fs::path> not_back;
    for (auto it = journal.moves.rbegin(); it != journal.moves.rend(); ++it) {
        if (it->had_old) {
            if (exists_at(it->old) && writer_file_system().rename(it->old, it->target) != 0) {
                log_tagged("Backup", it->target.string() + " could not be put back: " + std::strerror(errno));
                not_back.push_back(it->target);
            }
        } else if (!exists_at(it->fresh) && exists_at(it->target)) {
            std::error_code ec;
            if (!fs::remove(it->target, ec) || ec) {
                log_tagged("Backup", it->target.string() + " could not be taken out again: " + ec.message());
                not_back.push_back(it->target);
            }
        }
    }
    if (!not_back.empty()) {
        std::reverse(not_back.begin(), not_back.end());  // in the order they are switched in
        return not_back;
    }
    MadeFolders::remove_empty(journal.made);
    remove_staging(journal);
    std::error_code ec;
    fs::remove(journal_file, ec);
    return {};
}

void complete(const Journal& journal, const fs::path& journal_file) {
    remove_staging(journal);
    std::error_code ec;
    fs::remove(journal_file, ec);
}

// An unfinished switch found in `file`: completed when every new file has
// left the staging folder (so all are in place), else rolled back.
void resolve_journal(const fs::path& file, const BackupPlaces& places) {
    const auto journal = Journal::read(file, places);
    std::error_code ec;
    if (!journal) {
        log_tagged("Backup", file.filename().string() + " is no journal of this game's; removed");
        fs::remove(file, ec);
        return;
    }
    const bool all_in = std::none_of(journal->moves.begin(), journal->moves.end(),
                                     [](const Move& m) { return exists_at(m.fresh); });
    if (!journal->rolling_back && all_in) {
        complete(*journal, file);
        log_tagged("Backup", "an interrupted import was completed: every file is the backup's");
    } else if (roll_back(*journal, file).empty()) {
        log_tagged("Backup", "an interrupted import was rolled back: every file is as before it");
    }
}

// The entries of a folder (none when it cannot be listed).
std::vector<fs::path> listing(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    return out;
}

// Removes the files beside `target` an older version of the game left
// while writing it: ".<name>.tmp-XXXXXX".
void remove_old_temporaries(const fs::path& target) {
    const std::string legacy = "." + target.filename().string() + ".tmp-";
    for (const fs::path& p : listing(target.has_parent_path() ? target.parent_path() : fs::path("."))) {
        const std::string name = p.filename().string();
        std::error_code ec;
        if (name.size() == legacy.size() + 6 && name.starts_with(legacy) && fs::is_regular_file(fs::symlink_status(p, ec)))
            fs::remove(p, ec);
    }
}

void tidy_locked(const BackupPlaces& places) {
    // Journals first: their staging folders hold the files they need.
    for (const fs::path& p : listing(places.userdata)) {
        const std::string name = p.filename().string();
        for (const std::string_view prefix : {kJournal, kExport}) {
            const auto found = named_by_process(name, prefix);
            if (!found || !left_over(found->first)) continue;
            std::error_code ec;
            if (found->second == kNoteEnd && prefix == kJournal) {
                resolve_journal(p, places);
            } else if (found->second == kNoteEnd) {
                // An export's note: its temporary lies beside the archive.
                const Json note = read_json_file(p, Json());
                if (note.is_object() && note.value("target", Json()).is_string())
                    remove_dead_temporaries(fs::path(note["target"].get<std::string>()));
                fs::remove(p, ec);
            } else if (found->second.starts_with(std::string(kNoteEnd) + ".tmp")) {
                fs::remove(p, ec);  // a note cut short while written
            }
        }
    }
    std::vector<fs::path> folders = {places.userdata, places.catalog.parent_path(), places.media};
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const fs::path& dir : folders)
        for (const fs::path& p : listing(dir)) {
            const auto found = named_by_process(p.filename().string(), kStaging);
            std::error_code ec;
            if (found && found->second.empty() && left_over(found->first)) fs::remove_all(p, ec);
        }
    // The temporaries of the targets' own writers.
    for (const Allowed& a : allowed_members(places)) {
        remove_dead_temporaries(a.target);
        remove_old_temporaries(a.target);
    }
}

// Tidying never stops an import or export: what it cannot put right now
// stays for the next try.
void tidy_quietly(const BackupPlaces& places) {
    try {
        tidy_locked(places);
    } catch (const std::exception& e) {
        log_tagged("Backup", std::string("leftovers not tidied: ") + e.what());
    }
}

struct ArchiveFree {
    void operator()(archive* a) const {
        if (a) static_cast<void>(archive_read_free(a));
    }
};

// Reads one allowed member into its staging file, through the game's
// writer, and checks it; refuses on any fault.
void stage_member(archive* a, const Allowed& m, const ZipMember& entry, const fs::path& staged,
                  const BackupCaps& caps) {
    const std::uint64_t cap = cap_of(m.kind, caps);
    // What the headers state already gives a bomb away: nothing of such a
    // member is inflated. An entry that inflates past its stated size is
    // stopped there, so the limits below hold while it inflates too.
    const std::uint64_t stated = std::max(entry.size, entry.local_size);
    std::uint64_t packed = std::min(entry.span, entry.compressed);
    if (entry.local_compressed != 0) packed = std::min(packed, entry.local_compressed);
    if (stated > cap) refuse("ed_backup_too_large", {{"member", m.member}, {"mb", megabytes(cap)}});
    if (stated > caps.ratio_from && stated / caps.ratio > packed)
        refuse("ed_backup_ratio", {{"member", m.member}, {"ratio", static_cast<long long>(caps.ratio)}});
    Fd fd(::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) refuse("ed_backup_write_failed", {{"file", staged.string()}, {"reason", std::strerror(errno)}});
    const bool keeps_text = m.kind != Kind::media && m.kind != Kind::catalog;
    std::vector<char> buf(kChunk);
    std::string text, head;
    std::uint64_t size = 0;
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buf.data(), buf.size());
        if (n == 0) break;
        if (n < 0) {
            const char* why = archive_error_string(a);
            refuse("ed_backup_damaged", {{"member", m.member}, {"detail", why ? why : "read error"}});
        }
        size += static_cast<std::uint64_t>(n);
        if (size > cap) refuse("ed_backup_too_large", {{"member", m.member}, {"mb", megabytes(cap)}});
        if (size > entry.size)
            refuse("ed_backup_damaged", {{"member", m.member}, {"detail", "larger than the archive states"}});
        if (size > caps.ratio_from && size / caps.ratio > entry.span)
            refuse("ed_backup_ratio", {{"member", m.member}, {"ratio", static_cast<long long>(caps.ratio)}});
        try {
            write_fully(fd.get(), buf.data(), static_cast<std::size_t>(n), staged);
        } catch (const std::exception& e) {
            refuse("ed_backup_write_failed", {{"file", staged.string()}, {"reason", e.what()}});
        }
        if (keeps_text) text.append(buf.data(), static_cast<std::size_t>(n));
        if (head.size() < 16) head.append(buf.data(), std::min<std::size_t>(16 - head.size(), static_cast<std::size_t>(n)));
    }
    if (size != entry.size) refuse("ed_backup_damaged", {{"member", m.member}, {"detail", "size differs"}});
    if (writer_file_system().fsync(fd.get()) != 0)
        refuse("ed_backup_write_failed", {{"file", staged.string()}, {"reason", std::strerror(errno)}});
    if (::close(fd.release()) != 0)
        refuse("ed_backup_write_failed", {{"file", staged.string()}, {"reason", std::strerror(errno)}});
    if (auto fault = content_fault(m, text, staged, caps, head)) throw Refused{*fault};
}

// Switches the staged files in. Where a rename fails, it rolls back and
// throws Refused: every target as it was, or, where putting back failed
// too, naming the targets the next start puts back.
void switch_in(Journal& journal, const fs::path& journal_file, Staging& staging, MadeFolders& folders) {
    for (const fs::path& d : journal.staging) sync_folder(d);
    try {
        write_json_file(journal_file, journal.to_json());
    } catch (const std::exception& e) {
        refuse("ed_backup_write_failed", {{"file", journal_file.string()}, {"reason", e.what()}});
    }
    // From here on the journal owns the staging folders and made folders.
    staging.keep();
    folders.keep();
    WriterFileSystem& disk = writer_file_system();
    for (const Move& m : journal.moves) {
        const bool moved = (!m.had_old || disk.rename(m.target, m.old) == 0) && disk.rename(m.fresh, m.target) == 0;
        if (moved) continue;
        const std::string reason = std::strerror(errno);
        const std::vector<fs::path> not_back = roll_back(journal, journal_file);
        if (not_back.empty())
            refuse("ed_backup_replace_failed", {{"file", m.target.string()}, {"reason", reason}});
        // The journal stays: the next start (or import) puts these back.
        log_tagged("Backup", "the import could not be rolled back now; the next start finishes it");
        std::string files;
        for (const fs::path& f : not_back) files += (files.empty() ? "" : ", ") + f.string();
        refuse("ed_backup_not_rolled_back",
               {{"file", m.target.string()}, {"reason", reason}, {"files", files},
                {"n", static_cast<long long>(not_back.size())}});
    }
    std::vector<fs::path> dirs;
    for (const Move& m : journal.moves) dirs.push_back(m.target.parent_path());
    std::sort(dirs.begin(), dirs.end());
    dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
    for (const fs::path& d : dirs) sync_folder(d);
    complete(journal, journal_file);
    sync_folder(journal_file.parent_path());
}

BackupRestore restore_locked(const fs::path& archive_file, const BackupPlaces& places, const BackupCaps& caps) {
    BackupRestore out;
    const auto allowed = allowed_members(places);
    MadeFolders folders;  // outlives the staging, so it finds its folders empty
    try {
        const ZipDirectory dir = read_zip_directory(archive_file, caps.entries);
        if (dir.too_many) refuse("ed_backup_too_many", {{"n", static_cast<long long>(caps.entries)}});
        if (!dir.fault.empty()) refuse("ed_backup_not_zip", {{"detail", dir.fault}});
        std::vector<const ZipMember*> chosen(allowed.size(), nullptr);
        for (const ZipMember& z : dir.members) {
            if (z.name.find_first_of(std::string_view("\\\0", 2)) != std::string::npos)
                refuse("ed_backup_bad_name", {{"member", shown(z.name)}});
            if (!z.local_name_matches) refuse("ed_backup_names_differ", {{"member", shown(z.name)}});
            std::string name = z.name;
            // A folder entry carries a trailing "/": under an allowed name it
            // is still that name, and no regular file.
            while (name.size() > 1 && name.back() == '/') name.pop_back();
            const auto it = std::find_if(allowed.begin(), allowed.end(), [&](const Allowed& a) { return a.member == name; });
            if (it == allowed.end()) continue;  // not ours: never read
            const auto idx = static_cast<std::size_t>(it - allowed.begin());
            if (chosen[idx]) refuse("ed_backup_twice", {{"member", name}});
            if (!z.regular) refuse("ed_backup_not_file", {{"member", name}});
            chosen[idx] = &z;
        }
        // Media alone restore nothing.
        bool known = false;
        for (std::size_t i = 0; i < allowed.size(); ++i)
            if (chosen[i] && allowed[i].kind != Kind::media) known = true;
        if (!known) {
            out.result = BackupRestore::Result::nothing_known;
            return out;
        }

        std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
        if (!a) refuse("ed_backup_not_zip", {{"detail", "out of memory"}});
        archive_read_support_format_zip_seekable(a.get());
        if (archive_read_open_filename(a.get(), archive_file.c_str(), kChunk) != ARCHIVE_OK) {
            const char* why = archive_error_string(a.get());
            refuse("ed_backup_not_zip", {{"detail", why ? why : "cannot be opened"}});
        }
        folders.ensure(places.userdata);  // the staging folder and the journal lie there
        Staging staging(places.userdata);
        Journal journal;
        std::vector<char> seen(allowed.size(), 0);
        std::vector<std::optional<Move>> moves(allowed.size());
        archive_entry* e = nullptr;
        for (;;) {
            const int r = archive_read_next_header(a.get(), &e);
            if (r == ARCHIVE_EOF) break;
            if (r < ARCHIVE_WARN) {
                const char* why = archive_error_string(a.get());
                refuse("ed_backup_not_zip", {{"detail", why ? why : "broken archive"}});
            }
            const char* raw = archive_entry_pathname(e);
            std::string name = raw ? raw : "";
            while (name.size() > 1 && name.back() == '/') name.pop_back();
            const auto it = std::find_if(allowed.begin(), allowed.end(), [&](const Allowed& m) { return m.member == name; });
            if (it == allowed.end()) continue;
            const auto idx = static_cast<std::size_t>(it - allowed.begin());
            const Allowed& m = *it;
            // The directory named it once; an entry the library shows
            // otherwise is one the directory does not describe.
            if (!chosen[idx] || seen[idx]) refuse("ed_backup_names_differ", {{"member", name}});
            seen[idx] = 1;
            if (archive_entry_filetype(e) != AE_IFREG || archive_entry_hardlink(e) || archive_entry_symlink(e))
                refuse("ed_backup_not_file", {{"member", name}});
            if (archive_entry_is_encrypted(e)) refuse("ed_backup_encrypted", {{"member", name}});

            folders.ensure(m.target.parent_path());
            const fs::path into = staging.folder_for(m.target.parent_path());
            const fs::path staged = into / ("new-" + std::to_string(idx));
            stage_member(a.get(), m, *chosen[idx], staged, caps);
            moves[idx] = Move{m.target, staged, into / ("old-" + std::to_string(idx)), exists_at(m.target)};
        }
        // Replaced, and told, in the order of the allowed list.
        for (std::size_t i = 0; i < allowed.size(); ++i) {
            if (!moves[i]) continue;
            journal.moves.push_back(*moves[i]);
            out.items.push_back(allowed[i].item);
        }
        for (std::size_t i = 0; i < allowed.size(); ++i)
            if (chosen[i] && !seen[i])
                refuse("ed_backup_damaged", {{"member", allowed[i].member}, {"detail", "not found in the archive"}});
        // A folder (or anything else no rename replaces) in a target's place
        // refuses the whole restore before the first file is replaced.
        for (const Move& m : journal.moves) {
            std::error_code ec;
            if (fs::is_directory(fs::symlink_status(m.target, ec)))
                refuse("ed_backup_target_folder", {{"file", m.target.string()}});
        }
        journal.staging = staging.dirs();
        journal.made = folders.made();
        switch_in(journal, places.userdata / pid_name(kJournal, kNoteEnd), staging, folders);
        out.result = BackupRestore::Result::restored;
    } catch (const Refused& r) {
        out = BackupRestore{};
        out.why = r.why;
    } catch (const std::exception& ex) {
        out = BackupRestore{};
        out.why = Outcome::refused("ed_backup_damaged", {{"member", archive_file.filename().string()}, {"detail", ex.what()}});
    }
    return out;
}

// Opens a regular file for reading; a folder, a FIFO or a device is not one.
std::optional<std::ifstream> open_regular(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BackupExportError(Outcome::refused("ed_export_read_failed", {{"file", path.string()}, {"reason", std::strerror(errno)}}),
                                     path.string() + ": " + std::strerror(errno));
    return in;
}

// What the archive writer hands on, written through the game's writer.
struct ExportSink {
    AtomicFile* file;
    std::exception_ptr failed;
};

la_ssize_t export_write(archive* a, void* data, const void* buffer, size_t length) {
    auto* sink = static_cast<ExportSink*>(data);
    try {
        sink->file->write(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    } catch (...) {
        sink->failed = std::current_exception();
        archive_set_error(a, EIO, "write failed");
        return -1;
    }
}

[[noreturn]] void export_failed(const fs::path& target, const std::string& reason) {
    throw BackupExportError(Outcome::refused("ed_export_write_failed", {{"file", target.string()}, {"reason", reason}}),
                            target.string() + ": " + reason);
}

// A file past its kind's limit would make an archive the import refuses:
// the export says so before it writes anything.
[[noreturn]] void export_too_large(const fs::path& source, std::uint64_t cap) {
    throw BackupExportError(Outcome::refused("ed_export_too_large", {{"file", source.string()}, {"mb", megabytes(cap)}}),
                            source.string() + ": larger than " + std::to_string(megabytes(cap)) + " MB");
}

// Writes the archive once. A member whose deflated bytes fall below its size
// over the ratio is named in `too_tight`; the archive is then left
// unwritten (nothing returned) so it can be written again with those
// members stored.
std::vector<std::string> write_archive(const fs::path& target, const fs::path& dir, const std::vector<Allowed>& members,
                                       const BackupCaps& caps, const std::set<std::string>& stored,
                                       std::set<std::string>& too_tight) {
    std::optional<AtomicFile> file;
    try {
        file.emplace(dir / target.filename());
    } catch (const std::exception& e) {
        export_failed(target, e.what());
    }
    ExportSink sink{&*file, nullptr};
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    if (!a) export_failed(target, "out of memory");
    auto check = [&](int r) {
        if (sink.failed) {
            try {
                std::rethrow_exception(sink.failed);
            } catch (const std::exception& e) {
                export_failed(target, e.what());
            }
        }
        if (r < ARCHIVE_WARN) export_failed(target, archive_error_string(a.get()) ? archive_error_string(a.get()) : "archive error");
    };
    check(archive_write_set_format_zip(a.get()));
    check(archive_write_zip_set_compression_deflate(a.get()));
    // The fastest deflate: covers are base64 and media already compressed,
    // so a harder try saves little and costs seconds.
    check(archive_write_set_format_option(a.get(), "zip", "compression-level", "1"));
    check(archive_write_set_bytes_per_block(a.get(), static_cast<int>(kChunk)));
    check(archive_write_set_bytes_in_last_block(a.get(), 1));
    check(archive_write_open(a.get(), &sink, nullptr, export_write, nullptr));

    std::vector<std::string> items;
    std::vector<char> buf(kChunk);
    auto add = [&](const fs::path& source, const std::string& member, const std::string& item, std::uint64_t cap) {
        auto in = open_regular(source);
        if (!in) return;
        std::uint64_t read = 0;
        std::error_code ec;
        const auto size = fs::file_size(source, ec);
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(e.get(), member.c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), ec ? 0 : static_cast<la_int64_t>(size));
        archive_entry_set_mtime(e.get(), std::time(nullptr), 0);
        check(stored.count(member) ? archive_write_zip_set_compression_store(a.get())
                                   : archive_write_zip_set_compression_deflate(a.get()));
        const la_int64_t packed_before = archive_filter_bytes(a.get(), 0);
        check(archive_write_header(a.get(), e.get()));
        while (*in) {
            in->read(buf.data(), static_cast<std::streamsize>(buf.size()));
            const auto n = in->gcount();
            read += static_cast<std::uint64_t>(std::max<std::streamsize>(n, 0));
            if (read > cap) export_too_large(source, cap);  // it grew since it was measured
            if (n > 0 && archive_write_data(a.get(), buf.data(), static_cast<std::size_t>(n)) < 0) check(ARCHIVE_FATAL);
        }
        if (in->bad())
            throw BackupExportError(Outcome::refused("ed_export_read_failed", {{"file", source.string()}, {"reason", "read failed"}}),
                                    source.string() + ": read failed");
        check(archive_write_finish_entry(a.get()));
        const auto packed = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_filter_bytes(a.get(), 0) - packed_before, 0));
        if (read > caps.ratio_from && read / caps.ratio > packed) too_tight.insert(member);
        items.push_back(item);
    };
    // In the allowed list's order, which is the archive's; media are told
    // as "assets/" + name.
    for (const Allowed& m : members)
        add(m.target, m.member, m.kind == Kind::media ? "assets/" + m.target.filename().string() : m.item,
            cap_of(m.kind, caps));
    check(archive_write_close(a.get()));
    if (!too_tight.empty() && stored.empty()) return {};
    try {
        file->commit();
    } catch (const std::exception& e) {
        export_failed(target, e.what());
    }
    return items;
}

std::vector<std::string> export_locked(const fs::path& target, const BackupPlaces& places, const BackupCaps& caps) {
    const std::vector<Allowed> members = allowed_members(places);
    for (const Allowed& m : members) {
        std::error_code ec;
        if (!fs::is_regular_file(m.target, ec)) continue;
        const std::uint64_t size = fs::file_size(m.target, ec);
        if (!ec && size > cap_of(m.kind, caps)) export_too_large(m.target, cap_of(m.kind, caps));
    }
    tidy_quietly(places);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The archive goes into a folder the player chose; none is made for it.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) export_failed(target, std::strerror(ENOENT));
    remove_old_temporaries(target);
    // The note that tells the next start where this export's temporary lies,
    // written before the temporary is made and removed after it is gone.
    // Without it (a full disk) the export goes on: its temporary is still
    // removed by the next export to the same archive.
    const fs::path note = places.userdata / pid_name(kExport, kNoteEnd);
    try {
        write_json_file(note, Json{{"target", fs::absolute(dir / target.filename()).string()}});
    } catch (const std::exception& e) {
        log_tagged("Backup", std::string("the export's note could not be written: ") + e.what());
    }
    struct NoteGone {
        fs::path note;
        ~NoteGone() {
            std::error_code ec;
            fs::remove(note, ec);
        }
    } note_gone{note};

    // A member that deflates tighter than the import's ratio (a picture of
    // one colour, say) would make a backup the import takes for a bomb: the
    // archive is written again with such members stored as they are.
    std::set<std::string> too_tight;
    std::vector<std::string> items = write_archive(target, dir, members, caps, {}, too_tight);
    if (too_tight.empty()) return items;
    // A member stored as it is packs to its own size, so this one is kept.
    const std::set<std::string> stored = std::move(too_tight);
    return write_archive(target, dir, members, caps, stored, too_tight);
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

std::vector<std::string> write_backup(const fs::path& target, const BackupPlaces& places, const BackupCaps& caps) {
    std::lock_guard lock(backup_mutex());
    return export_locked(target, places, caps);
}

BackupRestore restore_backup(const fs::path& archive_file, const BackupPlaces& places, const BackupCaps& caps) {
    std::lock_guard lock(backup_mutex());
    tidy_quietly(places);
    return restore_locked(archive_file, places, caps);
}

void tidy_backup_leftovers(const BackupPlaces& places) {
    std::lock_guard lock(backup_mutex());
    tidy_locked(places);
}

}  // namespace tv
