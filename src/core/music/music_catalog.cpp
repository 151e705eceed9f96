#include "core/music/music_catalog.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <new>
#include <thread>
#include <limits>
#include <string_view>
#include <ctime>
#include <memory>
#include <mutex>

#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/named_format.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

// A text field; a hand-edited file often has numbers there ("year": 2019),
// which read as their text.
std::string text_of(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    if (it->is_number_float()) return float_repr(it->get<double>());
    return {};
}

double number_of(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return 0.0;
    return it->get<double>();
}

long long integer_of(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return 0;
    if (it->is_number_float()) return trunc_toward_zero(it->get<double>());
    return it->get<long long>();
}

std::string today_local() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

// The parsed file, kept while the file on disk is the same one. The shop asks
// again on every scroll and the rivals every week, and the file is large
// (base64 covers), so re-parsing an unchanged file is pure waste; a saved or
// hand-edited file changes size, time or inode and is parsed afresh.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtime_ns = 0;
    long long ctime_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

struct CatalogCache {
    std::mutex mutex;
    std::filesystem::path path;
    FileStamp stamp;
    std::shared_ptr<const Json> value;  // null: file unreadable or malformed
    bool valid = false;
};

CatalogCache& cache() {
    static CatalogCache c;
    return c;
}

std::optional<FileStamp> stamp_of(const std::filesystem::path& p) {
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) return std::nullopt;
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctime_ns = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}


unsigned worker_count() { return std::max(1u, std::min(16u, std::thread::hardware_concurrency())); }

// A strict JSON reader for the catalogue file. The file is dominated by long
// base64 cover strings, which the general parser walks one character at a
// time; this one copies plain string runs in bulk and so reads a catalogue of
// ten thousand covers several times faster. It accepts exactly standard JSON
// (well-formed UTF-8, no trailing garbage) and gives up on anything else.
class FastJsonReader {
public:
    FastJsonReader(std::string_view text, bool parallel)
        : p_(text.data()), end_(text.data() + text.size()), parallel_(parallel) {}

    bool read(Json& out, int depth = 0) {
        if (!value(out, depth)) return false;
        skip_ws();
        return p_ == end_;
    }

private:
    static constexpr int kMaxDepth = 512;
    static constexpr std::ptrdiff_t kParallelFrom = 8 << 20;
    const char* p_;
    const char* end_;
    bool parallel_;

    void skip_ws() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool value(Json& out, int depth) {
        if (depth > kMaxDepth) return false;
        skip_ws();
        if (p_ >= end_) return false;
        switch (*p_) {
            case '{': return object(out, depth);
            case '[':
                // The track list of a big catalogue is split over the cores.
                if (parallel_ && depth <= 1 && end_ - p_ >= kParallelFrom) return parallel_array(out, depth);
                return array(out, depth);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return literal("true");
            case 'f': out = false; return literal("false");
            case 'n': out = nullptr; return literal("null");
            default: return number(out);
        }
    }

    bool object(Json& out, int depth) {
        ++p_;
        out = Json::object();
        skip_ws();
        if (p_ < end_ && *p_ == '}') { ++p_; return true; }
        while (true) {
            skip_ws();
            if (p_ >= end_ || *p_ != '"') return false;
            std::string key;
            if (!string(key)) return false;
            skip_ws();
            if (p_ >= end_ || *p_ != ':') return false;
            ++p_;
            Json v;
            if (!value(v, depth + 1)) return false;
            out[key] = std::move(v);  // a repeated key keeps its place and takes the later value
            skip_ws();
            if (p_ >= end_) return false;
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ == '}') { ++p_; return true; }
            return false;
        }
    }

    bool array(Json& out, int depth) {
        ++p_;
        out = Json::array();
        skip_ws();
        if (p_ < end_ && *p_ == ']') { ++p_; return true; }
        while (true) {
            Json v;
            if (!value(v, depth + 1)) return false;
            out.push_back(std::move(v));
            skip_ws();
            if (p_ >= end_) return false;
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ == ']') { ++p_; return true; }
            return false;
        }
    }

    // Finds the end of a string without decoding it.
    bool skip_string() {
        ++p_;
        while (true) {
            const void* q = std::memchr(p_, '"', static_cast<size_t>(end_ - p_));
            if (q == nullptr) return false;
            const char* quote = static_cast<const char*>(q);
            size_t backslashes = 0;
            for (const char* b = quote; b > p_ && b[-1] == '\\'; --b) ++backslashes;
            p_ = quote + 1;
            if (backslashes % 2 == 0) return true;
        }
    }

    // Finds the end of one value by its brackets; the value itself is checked
    // when it is parsed.
    bool skip_value() {
        if (p_ >= end_) return false;
        const char c = *p_;
        if (c == '"') return skip_string();
        if (c == '{' || c == '[') {
            int level = 0;
            while (p_ < end_) {
                const char d = *p_;
                if (d == '"') {
                    if (!skip_string()) return false;
                    continue;
                }
                if (d == '{' || d == '[') {
                    if (++level > kMaxDepth) return false;
                } else if (d == '}' || d == ']') {
                    if (--level == 0) {
                        ++p_;
                        return true;
                    }
                }
                ++p_;
            }
            return false;
        }
        const char* start = p_;
        while (p_ < end_ && std::strchr(",]} \t\r\n", *p_) == nullptr) ++p_;
        return p_ > start;
    }

    bool parallel_array(Json& out, int depth) {
        ++p_;
        std::vector<std::pair<const char*, const char*>> ranges;
        skip_ws();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            out = Json::array();
            return true;
        }
        while (true) {
            skip_ws();
            const char* begin = p_;
            if (!skip_value()) return false;
            ranges.emplace_back(begin, p_);
            skip_ws();
            if (p_ >= end_) return false;
            if (*p_ == ',') { ++p_; continue; }
            if (*p_ == ']') { ++p_; break; }
            return false;
        }
        std::vector<Json> items(ranges.size());
        std::atomic<bool> ok{true};
        const size_t workers = std::min<size_t>(worker_count(), ranges.size());
        std::atomic<size_t> next{0};
        constexpr size_t kBatch = 64;
        auto work = [&] {
            while (ok.load(std::memory_order_relaxed)) {
                const size_t from = next.fetch_add(kBatch);
                if (from >= ranges.size()) return;
                const size_t to = std::min(ranges.size(), from + kBatch);
                for (size_t i = from; i < to; ++i) {
                    const auto& r = ranges[i];
                    FastJsonReader inner(std::string_view(r.first, static_cast<size_t>(r.second - r.first)), false);
                    if (!inner.read(items[i], depth + 1)) {
                        ok.store(false);
                        return;
                    }
                }
            }
        };
        std::vector<std::thread> threads;
        for (size_t k = 1; k < workers; ++k) threads.emplace_back(work);
        work();
        for (auto& t : threads) t.join();
        if (!ok.load()) return false;
        out = Json::array();
        auto& list = out.get_ref<Json::array_t&>();
        list.reserve(items.size());
        for (auto& item : items) list.push_back(std::move(item));
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& cp) {
        if (end_ - p_ < 4) return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex(p_[i]);
            if (h < 0) return false;
            cp = cp * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    bool string(std::string& out) {
        ++p_;  // opening quote
        bool high_bytes = false;
        while (true) {
            const char* run = p_;
            while (p_ < end_) {
                const unsigned char c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20) break;
                high_bytes |= c >= 0x80;
                ++p_;
            }
            out.append(run, p_);
            if (p_ >= end_) return false;
            const char c = *p_;
            if (c == '"') {
                ++p_;
                return !high_bytes || utf8::is_valid(out);
            }
            if (c != '\\') return false;  // raw control character
            ++p_;
            if (p_ >= end_) return false;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned lo = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    utf8::append(out, static_cast<char32_t>(cp));
                    break;
                }
                default: return false;
            }
        }
    }

    bool number(Json& out) {
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ >= end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        } else {
            return false;
        }
        bool is_float = false;
        if (p_ < end_ && *p_ == '.') {
            is_float = true;
            ++p_;
            if (p_ >= end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            is_float = true;
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ >= end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (!is_float) {
            if (*start == '-') {
                long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) { out = v; return true; }
            } else {
                unsigned long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    if (v <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
                        out = static_cast<long long>(v);
                    else
                        out = v;
                    return true;
                }
            }
        }
        double d = 0.0;
        auto r = std::from_chars(start, p_, d);
        if (r.ptr != p_) return false;
        if (r.ec == std::errc::result_out_of_range) return false;
        out = d;
        return true;
    }
};

// The whole file in one buffer. A large file is read in slices by several
// threads at once: first touching a big fresh buffer costs a page fault per
// page, and that cost spreads over the cores.
bool read_whole(const std::filesystem::path& p, std::unique_ptr<char[]>& buf, size_t& size) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const size_t n = static_cast<size_t>(st.st_size);
    buf.reset(new (std::nothrow) char[n + 1]);
    if (!buf) {
        ::close(fd);
        return false;
    }
    auto read_slice = [&](size_t from, size_t to) {
        while (from < to) {
            const ssize_t got = ::pread(fd, buf.get() + from, to - from, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return from;
            from += static_cast<size_t>(got);
        }
        return from;
    };
    constexpr size_t kParallelFrom = 8u << 20;
    const unsigned workers = n >= kParallelFrom ? worker_count() : 1;
    std::vector<size_t> reached(workers, 0);
    std::vector<std::thread> threads;
    const size_t slice = (n + workers - 1) / workers;
    for (unsigned k = 1; k < workers; ++k) {
        threads.emplace_back([&, k] {
            const size_t from = std::min(n, k * slice);
            const size_t to = std::min(n, from + slice);
            reached[k] = read_slice(from, to) - from;
        });
    }
    reached[0] = read_slice(0, std::min(n, slice));
    for (auto& t : threads) t.join();
    ::close(fd);
    size = 0;
    for (unsigned k = 0; k < workers; ++k) {
        const size_t from = std::min(n, k * slice);
        const size_t want = std::min(n, from + slice) - from;
        size += reached[k];
        if (reached[k] != want) return false;  // changed while being read: the next query reads it again
    }
    return true;
}

std::shared_ptr<const Json> parse_catalog_file(const std::filesystem::path& p) {
    std::unique_ptr<char[]> buf;
    size_t size = 0;
    if (!read_whole(p, buf, size) || size == 0) return nullptr;
    Json doc;
    if (!FastJsonReader(std::string_view(buf.get(), size), true).read(doc)) return nullptr;
    buf.reset();
    if (doc.is_array()) {
        Json wrapped = Json::object();
        wrapped["source"] = "local_scan";
        wrapped["scan_dir"] = "?";
        wrapped["scanned_at"] = "?";
        wrapped["total_found"] = static_cast<long long>(doc.size());
        wrapped["bpm_from_tag"] = 0;
        wrapped["bpm_estimated"] = 0;
        wrapped["skipped"] = 0;
        wrapped["entries"] = std::move(doc);
        return std::make_shared<const Json>(std::move(wrapped));
    }
    return std::make_shared<const Json>(std::move(doc));
}

// The catalogue as currently on disk, shared and read-only; null when there is
// no usable file.
std::shared_ptr<const Json> load_shared() {
    const std::filesystem::path p = catalog_path();
    auto stamp = stamp_of(p);
    if (!stamp) return nullptr;
    CatalogCache& c = cache();
    // A file rewritten within the file system's timestamp tick can keep its
    // size and time; a stamp that recent is not trusted.
    struct timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long now_ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    const bool settled = now_ns - stamp->mtime_ns > 2000000000LL;
    if (settled) {
        std::lock_guard lock(c.mutex);
        if (c.valid && c.path == p && c.stamp == *stamp) return c.value;
    }
    auto value = parse_catalog_file(p);
    std::lock_guard lock(c.mutex);
    c.path = p;
    c.stamp = *stamp;
    c.value = value;
    c.valid = true;
    return value;
}

const Json* entries_of(const Json& doc) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("entries");
    if (it == doc.end() || !it->is_array()) return nullptr;
    return &*it;
}

}  // namespace

std::filesystem::path catalog_path() { return home_dir() / ".tonvelar_catalog.json"; }

Json CatalogTrack::to_dict() const {
    Json d = Json::object();
    d["title"] = title;
    d["artist"] = artist;
    d["label"] = label;
    d["year"] = year;
    d["style"] = style;
    d["key"] = key;
    d["genre"] = genre;
    d["bpm"] = bpm;
    d["energy"] = energy;
    d["hype"] = hype;
    d["price"] = price;
    d["catno"] = catno;
    d["have"] = have;
    d["want"] = want;
    d["thumb"] = thumb;
    d["cover_b64"] = cover_b64;
    d["id"] = id;
    return d;
}

CatalogTrack CatalogTrack::from_dict(const Json& d) {
    CatalogTrack t;
    if (!d.is_object()) return t;
    t.title = text_of(d, "title");
    t.artist = text_of(d, "artist");
    t.label = text_of(d, "label");
    t.year = text_of(d, "year");
    t.style = text_of(d, "style");
    t.key = text_of(d, "key");
    t.genre = text_of(d, "genre");
    t.bpm = number_of(d, "bpm");
    t.energy = number_of(d, "energy");
    t.hype = number_of(d, "hype");
    t.price = number_of(d, "price");
    t.catno = text_of(d, "catno");
    t.have = integer_of(d, "have");
    t.want = integer_of(d, "want");
    t.thumb = text_of(d, "thumb");
    t.cover_b64 = text_of(d, "cover_b64");
    t.id = text_of(d, "id");
    return t;
}

Json MusicCatalog::to_dict() const {
    Json d = Json::object();
    d["source"] = source;
    d["scan_dir"] = scan_dir;
    d["total_files"] = total_files;
    d["total_found"] = total_found;
    d["bpm_from_tag"] = bpm_from_tag;
    d["bpm_estimated"] = bpm_estimated;
    d["skipped"] = skipped;
    Json list = Json::array();
    for (const auto& e : entries) list.push_back(e.to_dict());
    d["entries"] = std::move(list);
    if (!scanned_at.empty()) d["scanned_at"] = scanned_at;
    return d;
}

void save_catalog(MusicCatalog& result) {
    result.scanned_at = today_local();
    for (auto& e : result.entries) e._file_path.clear();
    write_json_file(catalog_path(), result.to_dict(), 2, false);
}

std::optional<Json> load_catalog() {
    auto doc = load_shared();
    if (!doc) return std::nullopt;
    return *doc;
}

std::vector<std::string> get_catalog_genres() {
    std::vector<std::string> out;
    auto doc = load_shared();
    if (!doc) return out;
    const Json* entries = entries_of(*doc);
    if (!entries) return out;
    for (const auto& e : *entries) {
        if (!e.is_object()) continue;
        std::string name;
        auto st = e.find("style");
        if (st != e.end() && st->is_string()) name = st->get<std::string>();
        if (name.empty()) {
            auto ge = e.find("genre");
            if (ge == e.end() || !ge->is_string()) continue;
            name = ge->get<std::string>();
        }
        name = utf8::strip(name);
        if (!name.empty()) out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<CatalogTrack> get_catalog_tracks(std::size_t count, const std::string& query,
                                             const std::string& style) {
    std::vector<CatalogTrack> out;
    auto doc = load_shared();
    if (!doc) return out;
    const Json* entries = entries_of(*doc);
    if (!entries || entries->empty()) return out;

    const std::string q = utf8::to_lower(query);
    const bool by_style = !style.empty() && style != "Alle Styles";
    const std::string s = utf8::to_lower(style);
    auto contains = [](const Json& e, const char* key, const std::string& needle) {
        return utf8::to_lower(text_of(e, key)).find(needle) != std::string::npos;
    };

    std::vector<const Json*> kept;
    kept.reserve(entries->size());
    for (const auto& e : *entries) {
        if (!e.is_object()) continue;
        if (!q.empty() && !contains(e, "title", q) && !contains(e, "artist", q) && !contains(e, "style", q))
            continue;
        if (by_style && !contains(e, "style", s)) continue;
        kept.push_back(&e);
    }
    if (kept.size() > count) kept = rng().sample(kept, count);
    out.reserve(kept.size());
    for (const Json* e : kept) out.push_back(CatalogTrack::from_dict(*e));
    return out;
}

bool catalog_exists() {
    std::error_code ec;
    return std::filesystem::exists(catalog_path(), ec);
}

CatalogInfo catalog_info() {
    CatalogInfo info;
    auto doc = load_shared();
    if (!doc || !doc->is_object()) return info;
    const Json& d = *doc;
    info.present = true;
    auto tf = d.find("total_found");
    if (tf != d.end() && tf->is_number()) {
        info.total = integer_of(d, "total_found");
    } else {
        const Json* entries = entries_of(d);
        info.total = entries ? static_cast<long long>(entries->size()) : 0;
    }
    auto txt = [&](const char* key) {
        auto it = d.find(key);
        return (it != d.end() && it->is_string()) ? it->get<std::string>() : std::string("?");
    };
    info.scanned_at = txt("scanned_at");
    info.scan_dir = txt("scan_dir");
    info.bpm_tags = integer_of(d, "bpm_from_tag");
    info.bpm_est = integer_of(d, "bpm_estimated");
    return info;
}

}  // namespace tv
