#include "core/base/json_io.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/base/console.hpp"

namespace tv {

namespace fs = std::filesystem;

std::string dump_json(const Json& value, int indent, bool ensure_ascii) {
    return value.dump(indent, ' ', ensure_ascii, Json::error_handler_t::replace);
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

Json read_json_file(const fs::path& path, Json fallback) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fallback;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fallback;
    std::ostringstream ss;
    ss << in.rdbuf();
    Refused why;
    Json parsed = parse_checked(ss.str(), why);
    if (why == Refused::too_deep) log_tagged("JSON", too_deep_message(path));
    return why == Refused::no ? parsed : fallback;
}

Json read_json_file_strict(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (!json_depth_within_limit(text)) throw std::runtime_error(too_deep_message(path));
    if (text.find('\0') != std::string::npos) throw std::runtime_error(path.filename().string() + ": a NUL byte");
    return Json::parse(text);
}

namespace {
std::atomic<unsigned> g_tmp_counter{0};

void write_all(int fd, const std::string& bytes, const fs::path& tmp) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("write failed for " + tmp.string() + ": " + std::strerror(errno));
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// The temporary files of a target are named "<name>.tmp<pid>_<n>", so a
// left-over one tells which process wrote it.
std::string temporary_prefix(const fs::path& path) { return path.filename().string() + ".tmp"; }

bool process_is_gone(long pid) {
    if (pid <= 0 || static_cast<pid_t>(pid) != pid) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporary files of `path` whose writer has died: a killed
// write leaves one behind (for the catalogue as large as the catalogue), and
// nothing else would ever take it away. A write still running, in this
// process or another, keeps its file.
void remove_stale_temporaries(const fs::path& dir, const fs::path& path) {
    const std::string prefix = temporary_prefix(path);
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return;
    const long own = static_cast<long>(::getpid());
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // <pid>_<n>, digits only
        const std::string rest = name.substr(prefix.size());
        const size_t bar = rest.find('_');
        if (bar == 0 || bar == std::string::npos || bar > 9 || bar + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789", 0) != bar ||
            rest.find_first_not_of("0123456789", bar + 1) != std::string::npos)
            continue;
        const long pid = std::stol(rest.substr(0, bar));
        if (pid == own || !process_is_gone(pid)) continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
    }
}

// Makes the rename itself durable: until the folder is flushed, a power cut
// may bring back the old file after the game said it saved. File systems
// that cannot flush a folder have nothing to lose here, so a failure is
// passed over.
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}
}  // namespace

void write_file_atomic(const fs::path& path, const std::string& bytes) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    remove_stale_temporaries(dir, path);
    const fs::path tmp = dir / (temporary_prefix(path) + std::to_string(::getpid()) + "_" +
                                std::to_string(g_tmp_counter.fetch_add(1)));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + tmp.string() + ": " + std::strerror(errno));
    try {
        write_all(fd, bytes, tmp);
        if (::fsync(fd) != 0)
            throw std::runtime_error("flush failed for " + tmp.string() + ": " + std::strerror(errno));
    } catch (...) {
        ::close(fd);
        fs::remove(tmp, ec);
        throw;
    }
    if (::close(fd) != 0) {
        fs::remove(tmp, ec);
        throw std::runtime_error("close failed for " + tmp.string());
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string err = std::strerror(errno);
        fs::remove(tmp, ec);
        throw std::runtime_error("cannot replace " + path.string() + ": " + err);
    }
    sync_folder(dir);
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
                             UnreadableFile unreadable) {
    Json whole = Json::object();
    std::error_code ec;
    if (fs::exists(path, ec)) {
        Json read = read_json_file(path, Json());
        if (read.is_object()) {
            whole = std::move(read);
        } else if (unreadable == UnreadableFile::keep) {
            return false;
        }
    }
    for (auto it = keys.begin(); it != keys.end(); ++it) whole[it.key()] = it.value();
    write_json_file(path, whole, indent);
    return true;
}

}  // namespace tv
