#pragma once
// JSON files of the game: key order as written, UTF-8 kept, written
// atomically so that a crash never leaves half a file behind.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Every file that handles the game's JSON would otherwise generate the
// code of its members once more; json_io.cpp holds them once for all.
extern template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace tv {

using Json = nlohmann::ordered_json;

// The deepest nesting of lists and objects any file the game reads may have.
// The game itself writes a handful of levels; a hand-edited or hostile file
// with thousands would exhaust the stack in the recursive copies, prints and
// merges that every reader makes, so it is refused while it is read and
// counts like a broken file.
inline constexpr int kMaxJsonDepth = 64;

// The largest file of each kind the game reads. Larger ones are refused by
// their size before a byte is parsed: a parse builds a tree many times the
// file's size. A ten-year save is about 4 MB. (The catalogue, read into an
// index instead, has its own limit in core/music.)
inline constexpr std::uintmax_t kMaxSaveBytes = 64ull << 20;
inline constexpr std::uintmax_t kMaxCustomContentBytes = 32ull << 20;
inline constexpr std::uintmax_t kMaxLanguageBytes = 8ull << 20;
// Settings, theme, highscores, home configuration and the like.
inline constexpr std::uintmax_t kMaxSmallFileBytes = 16ull << 20;

// How reading a whole file ended.
enum class FileRead { ok, missing, not_regular, too_large, failed };

// Reads a whole file into `out`, opening only a regular file (a FIFO, a
// device or a folder is refused at once, never waited on) no larger than
// `max_bytes`. `out` has room for kReadPadding more bytes behind the text.
inline constexpr std::size_t kReadPadding = 64;
FileRead read_regular_file(const std::filesystem::path& path, std::uintmax_t max_bytes, std::string& out);

// The console text of a refused size: "<file>: larger than N MB, not read".
std::string too_large_message(const std::filesystem::path& path, std::uintmax_t max_bytes);

// Whether a token is a number as JSON writes it: a sign, digits without a
// leading zero, a fraction and an exponent, each with digits.
bool is_json_number(std::string_view token);

// Whether the text nests lists and objects no deeper than kMaxJsonDepth;
// brackets inside strings do not count. Stops at the first level too deep.
bool json_depth_within_limit(std::string_view text);

// Text of a JSON value. Invalid UTF-8 inside strings is replaced rather than
// thrown about. indent < 0 gives the compact one-line form.
std::string dump_json(const Json& value, int indent = 2, bool ensure_ascii = false);

// Parses text; returns `fallback` when it is not valid JSON or nests too deep.
Json parse_json(const std::string& text, Json fallback = Json());

// Reads a JSON file; a missing, unreadable or broken file gives `fallback`.
// A file nested too deep or larger than `max_bytes` gives it too, with a
// "[JSON]" line naming the file.
Json read_json_file(const std::filesystem::path& path, Json fallback = Json(),
                    std::uintmax_t max_bytes = kMaxSmallFileBytes);

// Reads a JSON file and throws on any failure, a file nested too deep or
// larger than `max_bytes` included (for callers that report errors).
Json read_json_file_strict(const std::filesystem::path& path,
                           std::uintmax_t max_bytes = kMaxSmallFileBytes);

// The text of a JSON file, refused for the same reasons and with the same
// messages as read_json_file_strict (size, kind of file, nesting, a NUL),
// for a reader that parses it itself; a text that does not parse is the
// caller's to report with not_json_message.
std::string read_json_text_strict(const std::filesystem::path& path,
                                  std::uintmax_t max_bytes = kMaxSmallFileBytes);
// "<file>: not valid JSON".
std::string not_json_message(const std::filesystem::path& path);

// Before a file the game writes back is replaced: an existing file that is
// not one `readable` accepts (or not JSON at all, too deep, too large, not a
// regular file) is renamed beside itself to
// "<name>.unreadable-YYYYMMDD-HHMMSS" (a number added when taken), with a
// console line under `tag` and the file notice. False when it exists
// unreadable and could not be moved: then nothing may be written over it.
bool keep_unreadable_beside(const std::filesystem::path& path,
                            const std::function<bool(const Json&)>& readable, std::string_view tag,
                            std::uintmax_t max_bytes = kMaxSmallFileBytes);

// The same for a file whose reader the caller has already asked: moves an
// existing `path` aside unless `readable`.
bool keep_beside_unless(const std::filesystem::path& path, bool readable, std::string_view tag);

// Whether a JSON value is an object / a list: the usual `readable` tests.
bool is_json_object(const Json& value);
bool is_json_list(const Json& value);

// What the player is told about a file beyond the console line.
enum class FileNotice {
    kept_beside,       // an unreadable file was kept; the detail is where
    autosave_failed,   // the autosave could not be written; the detail is why
    highscore_failed,  // the highscore list could not be written; the detail is why
};

// Where a window is open, it shows the player the notice; without one the
// console line is all. The notice may come from any thread.
void set_file_notice(std::function<void(FileNotice, const std::string&)> notice);

// Passes a notice on to the window, if one listens.
void tell_file_notice(FileNotice kind, const std::string& detail);

// The few file-system calls of the atomic writer. Tests put in one that
// fails, to see every writer keep the old file when the disk gives out.
class WriterFileSystem {
public:
    virtual ~WriterFileSystem() = default;
    // As write(2), fsync(2) and rename(2): -1 with errno set on failure.
    virtual long write(int fd, const char* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to);
};

// Puts in the file system the writer uses (null: the real one again) and
// returns the one it used before.
WriterFileSystem* set_writer_file_system(WriterFileSystem* file_system);

// The file system every writer of the game goes through now.
WriterFileSystem& writer_file_system();

// Writes all `size` bytes to `fd` through the writer's file system; throws
// std::runtime_error naming `path` and the reason.
void write_fully(int fd, const char* data, std::size_t size, const std::filesystem::path& path);

// Flushes a folder through the writer's file system, so that a rename in it
// survives a power cut; a file system that cannot flush a folder has
// nothing to lose, so failures pass.
void sync_folder(const std::filesystem::path& dir);

// Whether no process of this id runs any more: none has the id, or the one
// that has it is dead and only waits to be reaped (a zombie). False for a
// live one, also one of another user, and for ids that cannot be a process.
bool process_gone(long pid);

// A file written in pieces and put in place as write_file_atomic puts its
// bytes: into a temporary beside the target, "<name>.tmp<pid>_<n>", then
// flushed, renamed over the target and the folder flushed, every step
// through the writer's file system. Left without commit() (a failure, an
// exception), it removes its temporary and the target stays as it was; a
// killed process leaves it for the next write of the same target, or
// remove_dead_temporaries, to remove.
class AtomicFile {
public:
    // Creates the temporary (and missing parent folders); throws.
    explicit AtomicFile(const std::filesystem::path& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, std::size_t size);
    void write(std::string_view bytes) { write(bytes.data(), bytes.size()); }
    // Flushes, closes and renames over the target; throws with the reason,
    // the old file then whole and the temporary gone.
    void commit();

    const std::filesystem::path& temporary() const { return tmp_; }
    const std::filesystem::path& target() const { return target_; }

private:
    std::filesystem::path target_;
    std::filesystem::path tmp_;
    int fd_ = -1;
    WriterFileSystem* disk_;
    std::uint64_t written_ = 0;  // bytes in the temporary
    std::uint64_t started_ = 0;  // of them, handed to the disk ahead of the flush
};

// Removes the temporaries of `target` (as AtomicFile names them) whose
// writing process is gone.
void remove_dead_temporaries(const std::filesystem::path& target);

// The id of the process that made a temporary of the atomic writer, read
// from its name "<name>.tmp<pid>_<n>"; nothing for any other name.
std::optional<long> temporary_writer(std::string_view file_name);

// When a sweep runs: while the game may be writing (a temporary with this
// process's id is one being written), or at the start, before this process
// has written anything (one with its id was left by an earlier process that
// had the same id, as in a container where every run gets the same one).
enum class SweepTime { running, start };

// Removes from `dir` alone (no folder below it is looked into) the atomic
// writer's temporaries whose process is gone: those of any file when
// `names` is empty (a folder only the game writes into), else only those of
// the files named (a folder the game shares, such as the home).
void remove_dead_temporaries_in(const std::filesystem::path& dir, const std::vector<std::string>& names = {},
                                SweepTime when = SweepTime::running);

// Writes bytes atomically: a temporary file in the same folder, flushed to
// disk, then renamed over the target, and the folder flushed so the rename
// survives a power cut. Creates missing parent folders. Temporary files of
// the same target left by a write whose process is gone are removed first.
// Throws std::runtime_error on failure; the old file stays intact.
void write_file_atomic(const std::filesystem::path& path, const std::string& bytes);

// How long a text being written grows before it is handed over: small
// enough to stay in the processor's cache, large enough that the handing
// over costs nothing.
inline constexpr std::size_t kTextPiece = 256 * 1024;

// Takes the text of a file being written as it is made.
class TextSpill {
public:
    virtual ~TextSpill() = default;
    // Takes what `text` holds so far; `text` comes back empty, with room.
    virtual void spill(std::string& text) = 0;
};

// As write_file_atomic, for a text made while it is written: `produce`
// appends to `text` and hands it over now and then through the spill; each
// piece is written on a thread of the writer's own while the next is made,
// and what `text` holds when `produce` returns ends the file. Throws like
// write_file_atomic (a failed write as soon as the next piece is handed
// over); the old file stays intact.
void write_file_atomic_streamed(const std::filesystem::path& path,
                                const std::function<void(std::string& text, TextSpill& spill)>& produce);

// Copies `source` byte for byte, with its modification time, over `target`
// as write_file_atomic writes: the target is the old file or the whole new
// one. Throws std::runtime_error naming the file and the reason.
void copy_file_atomic(const std::filesystem::path& source, const std::filesystem::path& target);

// Writes JSON atomically with the given indent (below 0: the one-line form
// of dump_json_line); throws like write_file_atomic.
void write_json_file(const std::filesystem::path& path, const Json& value,
                     int indent = 2, bool ensure_ascii = false);

// The one-line form of the small settings files: `{"fullscreen": true}`,
// with a blank after every colon and comma, UTF-8 kept.
std::string dump_json_line(const Json& value);

// What update_json_object_file does with an existing file that is not a
// readable JSON object: leave it alone and write nothing (with a console
// line), or keep it beside (keep_unreadable_beside) and write {} plus keys.
enum class UnreadableFile { keep, keep_beside };

// Reads the JSON object in a file (a missing file counts as {}), lays the
// members of `keys` over it and writes the whole object back atomically;
// indent < 0 writes the one-line form. Returns false, writing nothing, for
// an existing file that is not a readable JSON object under `keep` (or one
// that could not be moved aside). Throws like write_json_file when the
// write fails. `tag` names the file's console lines.
bool update_json_object_file(const std::filesystem::path& path, const Json& keys, int indent,
                             UnreadableFile unreadable, std::string_view tag);

// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace tv
