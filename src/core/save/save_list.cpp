// The list of saves. The start menu and both save dialogs ask for it each
// time they are built, and a late game's save runs to megabytes, so each
// file is parsed once (by simdjson, which checks the whole file as fast as
// it can be read) and its summary kept until the file changes.

#include <sys/stat.h>

#include <simdjson.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include "core/base/json_io.hpp"
#include "core/base/record_fields.hpp"
#include "core/save/savegame.hpp"

namespace tv {

namespace fs = std::filesystem;

namespace {

// What tells one version of a file from the next: an atomic write gives a
// new file (a new inode) even within the same clock tick.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_ns = 0;

    bool operator==(const FileStamp&) const = default;
};

struct Known {
    FileStamp stamp;
    std::optional<SaveSummary> summary;  // none: not a readable save
};

std::mutex g_mutex;
std::map<std::string, Known> g_known;

std::optional<FileStamp> stamp_of(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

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
                                     const FileStamp& stamp) {
    simdjson::dom::element root;
    if (parser.load(path.string()).get(root)) return std::nullopt;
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
    std::error_code ec;
    try {
        ensure_save_dir();
    } catch (const std::exception&) {
        return {};
    }
    const fs::path dir = save_dir();

    struct Found {
        fs::path path;
        FileStamp stamp;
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
