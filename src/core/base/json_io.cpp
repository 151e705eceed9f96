#include "core/base/json_io.hpp"

#include "core/base/format.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/base/console.hpp"

template class nlohmann::basic_json<nlohmann::ordered_map>;

namespace tv {

namespace fs = std::filesystem;

std::string dump_json(const Json& value, int indent, bool ensure_ascii) {
    return value.dump(indent, ' ', ensure_ascii, Json::error_handler_t::replace);
}

bool is_json_number(std::string_view t) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == t.size();
}

bool json_depth_within_limit(std::string_view text) {
    // The parser stops at the first fault, and up to there this count sees
    // the text as the parser does; so no text that passes here can nest
    // deeper once parsed.
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

namespace {

enum class Refused { no, too_deep, broken };

// The parsed text, or discarded with the reason. The parser takes a NUL byte
// for the end of the text and would read "[1]\0junk" as [1]; no JSON holds
// one, so it is refused like any other fault, as the catalogue reader does.
Json parse_checked(const std::string& text, Refused& why) {
    why = Refused::no;
    if (!json_depth_within_limit(text)) {
        why = Refused::too_deep;
    } else if (text.find('\0') == std::string::npos) {
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded()) return parsed;
        why = Refused::broken;
    } else {
        why = Refused::broken;
    }
    return Json(Json::value_t::discarded);
}

std::string too_deep_message(const fs::path& path) {
    return path.filename().string() + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
           " levels, not read";
}

}  // namespace

Json parse_json(const std::string& text, Json fallback) {
    Refused why;
    Json parsed = parse_checked(text, why);
    return why == Refused::no ? parsed : fallback;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

FileRead read_regular_file(const fs::path& path, std::uintmax_t max_bytes, std::string& out) {
    out.clear();
    // Non-blocking, so that a FIFO never holds the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::missing : FileRead::failed;
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return FileRead::failed;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileRead::not_regular;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        ::close(fd);
        return FileRead::too_large;
    }
    try {
        // One byte past the size, so the read that finds the end needs no
        // larger buffer (growing one copies and clears the whole file
        // again), and room behind it for a fast parser's padding, so it
        // reads the text where it lies.
        out.reserve(static_cast<size_t>(st.st_size) + 1 + kReadPadding);
        out.resize(static_cast<size_t>(st.st_size) + 1);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return FileRead::failed;
    }
    size_t got = 0;
    // A file that grows while read is read up to its limit, one byte past
    // it telling that it is too large.
    for (;;) {
        if (got == out.size()) {
            if (out.size() > max_bytes) break;
            out.resize(std::min<std::uintmax_t>(max_bytes + 1, out.size() + 65536));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            out.clear();
            return FileRead::failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (got > max_bytes) {
        out.clear();
        return FileRead::too_large;
    }
    return FileRead::ok;
}

std::string too_large_message(const fs::path& path, std::uintmax_t max_bytes) {
    return path.filename().string() + ": larger than " + std::to_string(max_bytes >> 20) +
           " MB, not read";
}

namespace {

// The text of a JSON file the game reads, or the reason it is not read
// (with its "[JSON]" line for a size refused).
std::optional<std::string> read_text_checked(const fs::path& path, std::uintmax_t max_bytes, std::string* error) {
    std::string text;
    const FileRead r = read_regular_file(path, max_bytes, text);
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    switch (r) {
        case FileRead::ok: break;
        case FileRead::missing: return fail("cannot open " + path.string());
        case FileRead::not_regular: return fail(path.string() + " is not a regular file");
        case FileRead::failed: return fail("cannot read " + path.string());
        case FileRead::too_large:
            log_tagged("JSON", too_large_message(path, max_bytes));
            return fail(too_large_message(path, max_bytes));
    }
    return text;
}

// The parsed file, or the reason it is not read (with its "[JSON]" line
// for a size or a depth refused).
std::optional<Json> read_json_checked(const fs::path& path, std::uintmax_t max_bytes, std::string* error) {
    std::optional<std::string> text = read_text_checked(path, max_bytes, error);
    if (!text) return std::nullopt;
    auto fail = [error](std::string why) -> std::optional<Json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Refused why;
    Json parsed = parse_checked(*text, why);
    if (why == Refused::too_deep) {
        log_tagged("JSON", too_deep_message(path));
        return fail(too_deep_message(path));
    }
    if (why == Refused::broken) return fail(not_json_message(path));
    return parsed;
}

}  // namespace

Json read_json_file(const fs::path& path, Json fallback, std::uintmax_t max_bytes) {
    std::optional<Json> parsed = read_json_checked(path, max_bytes, nullptr);
    return parsed ? std::move(*parsed) : fallback;
}

Json read_json_file_strict(const fs::path& path, std::uintmax_t max_bytes) {
    std::string error;
    std::optional<Json> parsed = read_json_checked(path, max_bytes, &error);
    if (!parsed) throw std::runtime_error(error);
    return std::move(*parsed);
}

std::string not_json_message(const fs::path& path) { return path.filename().string() + ": not valid JSON"; }

std::string read_json_text_strict(const fs::path& path, std::uintmax_t max_bytes) {
    std::string error;
    std::optional<std::string> text = read_text_checked(path, max_bytes, &error);
    if (!text) throw std::runtime_error(error);
    if (!json_depth_within_limit(*text)) {
        log_tagged("JSON", too_deep_message(path));
        throw std::runtime_error(too_deep_message(path));
    }
    if (text->find('\0') != std::string::npos) throw std::runtime_error(not_json_message(path));
    return std::move(*text);
}

bool is_json_object(const Json& value) { return value.is_object(); }
bool is_json_list(const Json& value) { return value.is_array(); }

namespace {
std::mutex g_notice_mutex;
std::function<void(FileNotice, const std::string&)> g_notice;
}  // namespace

void set_file_notice(std::function<void(FileNotice, const std::string&)> notice) {
    std::lock_guard lock(g_notice_mutex);
    g_notice = std::move(notice);
}

void tell_file_notice(FileNotice kind, const std::string& detail) {
    std::function<void(FileNotice, const std::string&)> notice;
    {
        std::lock_guard lock(g_notice_mutex);
        notice = g_notice;
    }
    if (!notice) return;
    try {
        notice(kind, detail);
    } catch (...) {
    }
}

bool keep_unreadable_beside(const fs::path& path, const std::function<bool(const Json&)>& readable,
                            std::string_view tag, std::uintmax_t max_bytes) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    std::optional<Json> parsed = read_json_checked(path, max_bytes, nullptr);
    return keep_beside_unless(path, parsed && readable(*parsed), tag);
}

bool keep_beside_unless(const fs::path& path, bool readable, std::string_view tag) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    // A folder holds no data of this file; the write fails on it and says so.
    if (readable || !fs::exists(st) || fs::is_directory(st)) return true;
    const std::string name = path.filename().string();
    const std::string base = name + ".unreadable-" + local_time_text("%Y%m%d-%H%M%S");
    fs::path kept = path.parent_path() / base;
    for (int n = 2; fs::exists(fs::symlink_status(kept, ec)); ++n)
        kept = path.parent_path() / (base + "-" + std::to_string(n));
    // A link is moved itself, never what it points to; through the writer's
    // file system, as every rename of the game's files.
    if (writer_file_system().rename(path, kept) != 0) {
        log_tagged(tag, name + " could not be read and not be kept aside (" + std::strerror(errno) +
                            "), so it is left as it is and not written");
        return false;
    }
    const std::string line = name + " could not be read; kept as " + kept.filename().string() +
                             ", a new one is written";
    log_tagged(tag, line);
    tell_file_notice(FileNotice::kept_beside, kept.string());
    return true;
}

long WriterFileSystem::write(int fd, const char* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}
int WriterFileSystem::fsync(int fd) { return ::fsync(fd); }
int WriterFileSystem::rename(const fs::path& from, const fs::path& to) {
    return std::rename(from.c_str(), to.c_str());
}

namespace {
std::atomic<unsigned> g_tmp_counter{0};

WriterFileSystem g_real_file_system;
std::atomic<WriterFileSystem*> g_file_system{&g_real_file_system};

void write_all(WriterFileSystem& disk, int fd, const char* p, size_t left, const fs::path& path) {
    while (left > 0) {
        const long n = disk.write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("write failed for " + path.string() + ": " + std::strerror(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The temporary files of a target are named "<name>.tmp<pid>_<n>", so a
// left-over one tells which process wrote it.
std::string temporary_prefix(const fs::path& path) { return path.filename().string() + ".tmp"; }

// Whether a temporary of process `pid` may go: its process is gone, or, at
// the start, it carries this process's own id from an earlier life.
bool writer_gone(long pid, SweepTime when) {
    if (pid == static_cast<long>(::getpid())) return when == SweepTime::start;
    return process_gone(pid);
}

// Removes the temporary files in `dir` whose writer has died: a killed
// write leaves one behind (for the catalogue as large as the catalogue), and
// nothing else would ever take it away. A write still running, in this
// process or another, keeps its file. With `names`, only the temporaries
// of those files are looked at.
void remove_stale_temporaries(const fs::path& dir, const std::vector<std::string>& names, SweepTime when) {
    std::vector<fs::path> dead;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> pid = temporary_writer(name);
        if (!pid) continue;
        if (!names.empty()) {
            // "<name>.tmp" is what stays of it without "<pid>_<n>".
            const std::size_t stem = name.rfind(".tmp");
            if (std::find(names.begin(), names.end(), std::string_view(name).substr(0, stem)) == names.end())
                continue;
        }
        std::error_code ignored;
        if (writer_gone(*pid, when) && it->is_regular_file(ignored)) dead.push_back(it->path());
    }
    // Removed once the folder is read: one changed while it is read may
    // show an entry twice or not at all.
    for (const fs::path& p : dead) {
        std::error_code ignored;
        fs::remove(p, ignored);
    }
}

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

}  // namespace

namespace {

// Whether /proc shows the process as dead but not yet reaped: a game killed
// a moment ago stays a zombie until its parent waits for it, and a start
// made in that moment must not take its leftovers for a write still going.
// The state follows the name in parentheses, which may itself hold blanks
// and parentheses, so it is read after the last ')'.
bool process_dead_unreaped(pid_t pid) {
    const std::string file = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // no /proc: kill(2) alone decides
    char buf[512];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof buf) break;
    }
    ::close(fd);
    const std::string_view stat(buf, got);
    const std::size_t name_end = stat.rfind(')');
    if (name_end == std::string_view::npos || name_end + 2 >= stat.size() || stat[name_end + 1] != ' ') return false;
    const char state = stat[name_end + 2];
    return state == 'Z' || state == 'X' || state == 'x';
}

}  // namespace

bool process_gone(long pid) {
    if (pid <= 0 || static_cast<pid_t>(pid) != pid) return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return true;
    return process_dead_unreaped(static_cast<pid_t>(pid));
}

void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    WriterFileSystem& disk = writer_file_system();
    while (disk.fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

WriterFileSystem* set_writer_file_system(WriterFileSystem* file_system) {
    WriterFileSystem* before = g_file_system.exchange(file_system ? file_system : &g_real_file_system);
    return before == &g_real_file_system ? nullptr : before;
}

WriterFileSystem& writer_file_system() { return *g_file_system.load(); }

void write_fully(int fd, const char* data, std::size_t size, const fs::path& path) {
    write_all(writer_file_system(), fd, data, size, path);
}

void remove_dead_temporaries(const fs::path& target) {
    remove_stale_temporaries(folder_of(target), {target.filename().string()}, SweepTime::running);
}

std::optional<long> temporary_writer(std::string_view name) {
    // "<name>.tmp", then the id (at most nine digits), "_" and the number.
    const std::size_t at = name.rfind(".tmp");
    if (at == 0 || at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(at + 4);
    const std::size_t bar = rest.find('_');
    if (bar == 0 || bar == std::string_view::npos || bar > 9 || bar + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view t) { return t.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(rest.substr(0, bar)) || !digits(rest.substr(bar + 1))) return std::nullopt;
    return std::stol(std::string(rest.substr(0, bar)));
}

void remove_dead_temporaries_in(const fs::path& dir, const std::vector<std::string>& names, SweepTime when) {
    remove_stale_temporaries(dir, names, when);
}

AtomicFile::AtomicFile(const fs::path& target) : target_(target), disk_(&writer_file_system()) {
    const fs::path dir = folder_of(target);
    std::error_code ec;
    fs::create_directories(dir, ec);
    remove_stale_temporaries(dir, {target.filename().string()}, SweepTime::running);
    const fs::path tmp = dir / (temporary_prefix(target) + std::to_string(::getpid()) + "_" +
                                std::to_string(g_tmp_counter.fetch_add(1)));
    fd_ = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
    tmp_ = tmp;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    if (!tmp_.empty()) fs::remove(tmp_, ec);
}

void AtomicFile::write(const char* data, std::size_t size) {
    write_all(*disk_, fd_, data, size, tmp_);
    written_ += size;
    // The disk starts on what is written now, not at the flush that ends
    // the file; that flush still waits for all of it.
    if (written_ - started_ >= kTextPiece) {
        ::sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_),
                          SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
}

void AtomicFile::commit() {
    if (disk_->fsync(fd_) != 0)
        throw std::runtime_error("flush failed for " + tmp_.string() + ": " + std::strerror(errno));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) throw std::runtime_error("close failed for " + tmp_.string() + ": " + std::strerror(errno));
    if (disk_->rename(tmp_, target_) != 0)
        throw std::runtime_error("cannot replace " + target_.string() + ": " + std::strerror(errno));
    tmp_.clear();
    sync_folder(folder_of(target_));
}

namespace {

// Writes the pieces a text is handed over in, in order, on a thread of its
// own: a late save is megabytes, and copying them into the file costs about
// as much as making them. A few pieces wait at most, so the text never
// lies in memory whole.
class PieceWriter final : public TextSpill {
public:
    explicit PieceWriter(AtomicFile& file) : file_(file) {
        worker_ = std::thread([this] { run(); });
    }
    ~PieceWriter() override {
        {
            std::lock_guard lock(mutex_);
            // Left without finish(): the text was not made, nothing more is written.
            if (!finished_) dropped_ = true;
            done_ = true;
        }
        ready_.notify_all();
        if (worker_.joinable()) worker_.join();
    }
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    std::string room() {
        std::lock_guard lock(mutex_);
        return take_room();
    }

    void spill(std::string& text) override {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return queue_.size() < kMaxWaiting || failed_; });
        if (failed_) std::rethrow_exception(failed_);
        queue_.push_back(std::move(text));
        text = take_room();
        lock.unlock();
        ready_.notify_one();
    }

    // Writes the last piece and waits for all of them; throws a failed write.
    void finish(std::string& last) {
        {
            std::lock_guard lock(mutex_);
            if (!failed_) queue_.push_back(std::move(last));
            finished_ = true;
            done_ = true;
        }
        ready_.notify_all();
        worker_.join();
        if (failed_) std::rethrow_exception(failed_);
    }

private:
    static constexpr std::size_t kMaxWaiting = 8;

    std::string take_room() {
        std::string text;
        if (!spare_.empty()) {
            text = std::move(spare_.back());
            spare_.pop_back();
        } else {
            // A piece ends after the value that crosses the mark.
            text.reserve(kTextPiece + kTextPiece / 2);
        }
        return text;
    }

    void run() {
        for (;;) {
            std::string piece;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [&] { return !queue_.empty() || done_; });
                if (queue_.empty() || dropped_) return;
                piece = std::move(queue_.front());
                queue_.pop_front();
            }
            room_.notify_one();
            try {
                file_.write(piece);
            } catch (...) {
                std::lock_guard lock(mutex_);
                failed_ = std::current_exception();
                dropped_ = true;
                room_.notify_all();
                return;
            }
            piece.clear();
            std::lock_guard lock(mutex_);
            spare_.push_back(std::move(piece));
        }
    }

    AtomicFile& file_;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    std::exception_ptr failed_;
    bool done_ = false, finished_ = false, dropped_ = false;
    std::thread worker_;
};

}  // namespace

void write_file_atomic(const fs::path& path, const std::string& bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
}

void write_file_atomic_streamed(const fs::path& path,
                                const std::function<void(std::string& text, TextSpill& spill)>& produce) {
    AtomicFile file(path);
    {
        PieceWriter writer(file);
        std::string text = writer.room();
        produce(text, writer);
        writer.finish(text);
    }
    file.commit();
}

void copy_file_atomic(const fs::path& source, const fs::path& target) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw std::runtime_error(source.string() + ": " + std::strerror(errno));
    struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{in};
    const auto when = fs::last_write_time(source);
    AtomicFile file(target);
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(source.string() + ": " + std::strerror(errno));
        if (n == 0) break;
        file.write(buf.data(), static_cast<std::size_t>(n));
    }
    fs::last_write_time(file.temporary(), when);
    file.commit();
}

void write_json_file(const fs::path& path, const Json& value, int indent, bool ensure_ascii) {
    write_file_atomic(path, indent < 0 ? dump_json_line(value) : dump_json(value, indent, ensure_ascii));
}

std::string dump_json_line(const Json& value) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += dump_json(Json(it.key()), -1) + ": " + dump_json_line(it.value());
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        bool first = true;
        for (const auto& v : value) {
            if (!first) out += ", ";
            first = false;
            out += dump_json_line(v);
        }
        return out + "]";
    }
    return dump_json(value, -1);
}

bool update_json_object_file(const fs::path& path, const Json& keys, int indent,
                             UnreadableFile unreadable, std::string_view tag) {
    Json whole = Json::object();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) {
        Json read = read_json_file(path, Json());
        if (read.is_object()) {
            whole = std::move(read);
        } else if (unreadable == UnreadableFile::keep) {
            log_tagged(tag, path.filename().string() + " could not be read, so it is left as it is and not written");
            return false;
        } else if (!keep_unreadable_beside(path, is_json_object, tag)) {
            return false;
        }
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) whole[it.key()] = it.value();
    write_json_file(path, whole, indent);
    return true;
}

}  // namespace tv
