// The list of saves. The start menu and both save dialogs ask for it each
// time they are built, and a late game's save runs to megabytes, of which
// the list shows four keys that the writer puts first. So a file is read
// only as far as those keys reach (a few hundred bytes of a game's save),
// and its summary kept until the file changes. A file that does not name
// all four at its head (an old or hand-made one) is read and checked whole.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <simdjson.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/base/console.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/json_io.hpp"
#include "core/base/record_fields.hpp"
#include "core/save/savegame.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// What tells one version of a file from the next: an atomic write gives a
// new file (a new inode) even within the same clock tick.
struct SaveStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0;

    bool operator==(const SaveStamp&) const = default;
};

struct Known {
    SaveStamp stamp;
    std::optional<SaveSummary> summary;  // none: not a readable save
};

std::mutex g_mutex;
std::map<std::string, Known> g_known;

std::optional<SaveStamp> stamp_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return SaveStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}
// The keys the list shows, in the order the writer puts them.
constexpr std::string_view kListed[] = {"save_name", "current_week", "current_year", "player_names"};

// Reads a file's top-level object from its start, as far as it has to: the
// listed keys' values are copied out as they stand, every other value is
// stepped over. Strings and nesting are followed so a bracket inside a text
// or a nested list never ends a value early; whether the values are valid
// JSON is left to the parser the copied ones go to.
class HeadReader {
public:
    explicit HeadReader(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~HeadReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeadReader(const HeadReader&) = delete;
    HeadReader& operator=(const HeadReader&) = delete;

    // {"save_name": ..., ...} with the listed keys found, once all of them
    // are; none when the file is unreadable, is no object, or lacks one of
    // them at the top level.
    std::optional<std::string> listed_keys() {
        if (fd_ < 0 || !skip_space() || buf_[pos_] != '{') return std::nullopt;
        ++pos_;
        std::string out = "{";
        int found = 0;
        for (bool first = true;; first = false) {
            if (!skip_space()) return std::nullopt;
            if (buf_[pos_] == '}') return std::nullopt;  // the object ended without them
            if (!first) {
                if (buf_[pos_] != ',') return std::nullopt;
                ++pos_;
                if (!skip_space()) return std::nullopt;
            }
            const size_t key_start = pos_;
            if (buf_[pos_] != '"' || !skip_string()) return std::nullopt;
            const std::string key = buf_.substr(key_start + 1, pos_ - key_start - 2);
            if (!skip_space() || buf_[pos_] != ':') return std::nullopt;
            ++pos_;
            if (!skip_space()) return std::nullopt;
            const size_t value_start = pos_;
            if (!skip_value()) return std::nullopt;
            if (std::find(std::begin(kListed), std::end(kListed), key) == std::end(kListed)) continue;
            if (found > 0) out += ',';
            out += '"' + key + "\":";
            out.append(buf_, value_start, pos_ - value_start);
            if (++found == static_cast<int>(std::size(kListed))) return out + '}';
        }
    }

private:
    // Makes buf_[pos_] readable; false at the end of the file.
    bool more() {
        while (pos_ >= buf_.size()) {
            // A file that grew past a save's size since it was measured.
            if (eof_ || buf_.size() > kMaxSaveBytes) return false;
            const size_t old = buf_.size();
            const size_t chunk = std::max<size_t>(4096, old);  // doubling: a file read whole costs few calls
            buf_.resize(old + chunk);
            const ssize_t n = ::read(fd_, buf_.data() + old, chunk);
            buf_.resize(old + static_cast<size_t>(std::max<ssize_t>(n, 0)));
            if (n <= 0) eof_ = true;
        }
        return true;
    }
    bool skip_space() {
        while (more()) {
            const char c = buf_[pos_];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return true;
            ++pos_;
        }
        return false;
    }
    // From the opening quote to past the closing one.
    bool skip_string() {
        ++pos_;
        while (more()) {
            const char c = buf_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (!more()) return false;
                ++pos_;
            }
        }
        return false;
    }
    bool skip_value() {
        int depth = 0;
        while (more()) {
            const char c = buf_[pos_];
            if (c == '"') {
                if (!skip_string()) return false;
            } else if (c == '{' || c == '[') {
                if (++depth > kMaxJsonDepth) return false;
                ++pos_;
            } else if (c == '}' || c == ']') {
                if (depth == 0) return true;  // the end of the enclosing object
                --depth;
                ++pos_;
            } else if (c == ',' && depth == 0) {
                return true;
            } else {
                ++pos_;
            }
            if (depth == 0 && (c == '"' || c == '}' || c == ']')) return true;
        }
        return false;  // the file ended inside the value
    }

    int fd_;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
};

std::string file_date(long long mtime_ns) {
    const std::time_t t = static_cast<std::time_t>(mtime_ns / 1'000'000'000LL);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    const size_t n = std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M", &tm);
    return std::string(buf, n);
}

// A whole number as the save's readers take one: an integer, or a float's
// whole part, within what an int field holds.
std::optional<int> whole_number(simdjson::dom::element e) {
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    long long w = 0;
    if (!e.get_int64().get(i)) {
        w = i;
    } else if (!e.get_uint64().get(u)) {
        if (u > static_cast<uint64_t>(rec::kIntFieldLimit)) return std::nullopt;
        w = static_cast<long long>(u);
    } else if (!e.get_double().get(d)) {
        if (!(d >= -static_cast<double>(rec::kIntFieldLimit) && d <= static_cast<double>(rec::kIntFieldLimit)))
            return std::nullopt;
        w = static_cast<long long>(d);
    } else {
        return std::nullopt;
    }
    if (w < -rec::kIntFieldLimit || w > rec::kIntFieldLimit) return std::nullopt;
    return static_cast<int>(w);
}

std::optional<SaveSummary> summarise(simdjson::dom::parser& parser, const fs::path& path,
                                     const SaveStamp& stamp) {
    // A file beyond a save's size would load as nothing but a refusal; read
    // for the list, it would cost seconds and gigabytes.
    if (static_cast<std::uintmax_t>(stamp.size) > kMaxSaveBytes) {
        log_tagged("Savegame", too_large_message(path, kMaxSaveBytes));
        return std::nullopt;
    }
    simdjson::dom::element root;
    const std::optional<std::string> head = HeadReader(path).listed_keys();
    if (head ? parser.parse(simdjson::padded_string(*head)).get(root) : parser.load(path.string()).get(root))
        return std::nullopt;
    simdjson::dom::object top;
    if (root.get_object().get(top)) return std::nullopt;

    simdjson::dom::element name, week, year, players;
    const bool has_name = !top.at_key("save_name").get(name);
    const bool has_week = !top.at_key("current_week").get(week);
    if (!has_name && !has_week) return std::nullopt;

    SaveSummary s;
    s.path = path.string();
    std::string_view text;
    s.name = has_name && !name.get_string().get(text) ? std::string(text) : path.stem().string();
    if (has_week) s.week = whole_number(week).value_or(0);
    if (!top.at_key("current_year").get(year)) s.year = whole_number(year).value_or(1);
    simdjson::dom::array list;
    if (!top.at_key("player_names").get(players) && !players.get_array().get(list)) {
        for (simdjson::dom::element p : list)
            if (!p.get_string().get(text)) s.players.emplace_back(text);
    }
    s.date = file_date(stamp.mtime_ns);
    return s;
}

}  // namespace

std::vector<SaveSummary> list_saves() {
    // An autosave still being written is listed whole, not as it was before.
    wait_for_file_writes();
    std::error_code ec;
    try {
        ensure_save_dir();
    } catch (const std::exception&) {
        return {};
    }
    const fs::path dir = save_dir();

    struct Found {
        fs::path path;
        SaveStamp stamp;
    };
    std::vector<Found> found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".json" || is_reserved_save_file(p)) continue;
        if (auto stamp = stamp_of(p)) found.push_back({p, *stamp});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.stamp.mtime_ns != b.stamp.mtime_ns) return a.stamp.mtime_ns > b.stamp.mtime_ns;
        return a.path < b.path;
    });

    std::lock_guard lock(g_mutex);
    static simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        // Deeper files are refused here as the game's other readers refuse
        // them. Without the memory now, the first file allocates it.
        if (p.allocate(1 << 20, kMaxJsonDepth) != simdjson::SUCCESS) return p;
        return p;
    }();

    std::map<std::string, Known> seen;
    std::vector<SaveSummary> rows;
    for (const Found& f : found) {
        const std::string key = f.path.string();
        auto known = g_known.find(key);
        Known entry;
        if (known != g_known.end() && known->second.stamp == f.stamp) {
            entry = std::move(known->second);
        } else {
            entry.stamp = f.stamp;
            entry.summary = summarise(parser, f.path, f.stamp);
        }
        if (entry.summary) rows.push_back(*entry.summary);
        seen.emplace(key, std::move(entry));
    }
    // Files gone from the folder are forgotten.
    g_known = std::move(seen);
    return rows;
}

void clear_save_list_cache() {
    std::lock_guard lock(g_mutex);
    g_known.clear();
}

}  // namespace tv
