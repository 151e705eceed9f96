#include "core/music/old_catalog_reader.hpp"
#include "core/music/catalog_index.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <simdjson.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/base/console.hpp"
#include "core/base/file_cache.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"

namespace tv::old_reader {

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
//
// The parsed file and what the queries derive from it, made once per parse
// and never changed afterwards, so threads share it freely. The shop asks
// on every scroll and every rival each week; walking all entries with fresh
// lower-case copies of their texts cost milliseconds a query on a large
// catalogue, and the style list the same on every call.
struct CatalogSnapshot {
    std::shared_ptr<const Json> doc;
    // The entries that are objects, in file order, with their search texts
    // in lower case; a style is an index into `styles_lower`.
    std::vector<const Json*> entries;
    std::vector<std::string> title_lower;
    std::vector<std::string> artist_lower;
    std::vector<uint32_t> style_of;
    std::vector<std::string> styles_lower;  // each distinct one once
    std::vector<std::string> genres;        // what get_catalog_genres answers
    // Each entry read as a track once, with its cover's place in the file:
    // a query hands out copies.
    std::vector<CatalogTrack> tracks;
};

struct CatalogCache {
    std::mutex mutex;
    std::filesystem::path path;
    FileStamp stamp;
    std::shared_ptr<const CatalogSnapshot> value;  // null: file unreadable or malformed
    bool valid = false;
};

CatalogCache& cache() {
    static CatalogCache c;
    return c;
}


unsigned worker_count() { return std::max(1u, std::min(16u, std::thread::hardware_concurrency())); }

// Runs job(0) .. job(parts - 1), all but the first on threads of their own;
// a job whose thread cannot be started runs here instead.
template <typename Job>
void run_in_parallel(size_t parts, const Job& job) {
    std::vector<std::thread> threads;
    for (size_t k = 1; k < parts; ++k) {
        try {
            threads.emplace_back([&job, k] { job(k); });
        } catch (const std::system_error&) {
            job(k);
        }
    }
    if (parts > 0) job(0);
    for (auto& t : threads) t.join();
}

namespace od = simdjson::ondemand;

// Builds the catalogue's JSON value with simdjson's On-Demand reader, which
// checks the structure, the UTF-8 and the control characters of the whole
// file in one vectorised pass before any value is read. Accepts standard
// JSON, after a byte-order mark too, and gives up on anything else, as the
// general parser would.
//
// Nearly all of a catalogue is cover text, one long string per track. Its
// bytes are copied last and by several threads: a fresh buffer costs a page
// fault per page, and that cost then spreads over the cores.
//
// Reading for the kept copy, the tracks' covers are not copied at all: the
// reader notes where each stands in the file and leaves an empty text.
class CatalogReader {
public:
    // `file`: the start of the file's text in the buffer being read, to
    // leave the covers there; null to read them.
    explicit CatalogReader(const char* file = nullptr) : file_(file) {}

    // Reads a list or object at the top; anything else is refused here.
    bool read(od::document& doc, Json& out) {
        od::json_type type;
        if (doc.type().get(type)) return false;
        if (type == od::json_type::array || type == od::json_type::object) {
            od::value root;
            const Role role = type == od::json_type::array ? Role::entries : Role::top;
            if (doc.get_value().get(root) || !value(root, out, 0, role)) return false;
            // Nothing may follow the value.
            if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;
            return copy_long_texts();
        }
        return false;  // a bare value: parse_catalog_buffer gives it to the general reader
    }

    // Whether the last read gave up on a file nested deeper than the game reads.
    bool too_deep() const { return too_deep_; }

    // Where the covers left in the file stand, by the entry's place in the
    // track list (offset and length only).
    std::vector<CoverPlace>& places() { return places_; }

private:
    // What a value is to the catalogue: the top object, the track list, one
    // track, or anything else.
    enum class Role { top, entries, entry, plain };

    const char* file_ = nullptr;
    std::vector<CoverPlace> places_;
    size_t entry_ = 0;  // the track being read
    bool too_deep_ = false;
    // Strings at least this long are filled in by the copying pass.
    static constexpr size_t kLongText = 1024;
    static constexpr size_t kParallelFrom = 8u << 20;

    struct LongText {
        std::string* target;
        std::string_view token;  // with its quotes
    };
    std::vector<LongText> long_texts_;
    size_t long_bytes_ = 0;
    // Values replaced by a repeated key, kept until their texts are copied.
    std::vector<Json> replaced_;
    // Members of the objects being read, innermost last.
    std::vector<std::pair<std::string, Json>> members_;

    bool value(od::value v, Json& out, int depth, Role role = Role::plain) {
        od::json_type type;
        if (v.type().get(type)) return false;
        switch (type) {
            case od::json_type::object: return object(v, out, depth, role);
            case od::json_type::array: return array(v, out, depth, role);
            case od::json_type::string: return string(v, out);
            case od::json_type::number: return number(v, out);
            case od::json_type::boolean: {
                bool b = false;
                if (v.get_bool().get(b)) return false;
                out = b;
                return true;
            }
            case od::json_type::null: {
                bool is_null = false;
                if (v.is_null().get(is_null) || !is_null) return false;
                out = nullptr;
                return true;
            }
        }
        return false;
    }

    bool object(od::value v, Json& out, int depth, Role role) {
        if (depth >= kMaxJsonDepth) {
            too_deep_ = true;
            return false;
        }
        od::object obj;
        if (v.get_object().get(obj)) return false;
        // The members are gathered first and the object is then made at its
        // final size: growing it would copy its members (the key is const,
        // so they cannot move), long texts included.
        const size_t base = members_.size();
        for (auto item : obj) {
            od::field field;
            if (std::move(item).get(field)) return false;
            // The key as the file spells it; only a plain one is looked for
            // again when the cover is read.
            const char* raw_key = field.key().raw();
            std::string_view key;
            if (field.unescaped_key().get(key)) return false;
            std::string name(key);
            Json child;
            if (role == Role::entry && file_ && name == "cover_b64") {
                // A repeated key takes the later value, place and all.
                places_[entry_] = CoverPlace{};
                const bool plain = std::string_view(raw_key, 10) == "cover_b64\"";
                const bool read = plain ? cover(field.value(), child, raw_key - 1, depth + 1)
                                        : value(field.value(), child, depth + 1);
                if (!read) return false;
            } else {
                const Role inner = role == Role::top && name == "entries" ? Role::entries : Role::plain;
                if (!value(field.value(), child, depth + 1, inner)) return false;
            }
            members_.emplace_back(std::move(name), std::move(child));
        }
        out = Json::object();
        auto& made = out.get_ref<Json::object_t&>();
        made.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i) {
            auto& [name, child] = members_[i];
            auto [it, added] = made.emplace(name, std::move(child));
            if (!added) {
                // A repeated key keeps its place and takes the later value.
                replaced_.push_back(std::move(it->second));
                it->second = std::move(child);
            }
        }
        members_.resize(base);
        return true;
    }

    bool array(od::value v, Json& out, int depth, Role role) {
        if (depth >= kMaxJsonDepth) {
            too_deep_ = true;
            return false;
        }
        od::array arr;
        if (v.get_array().get(arr)) return false;
        out = Json::array();
        auto& list = out.get_ref<Json::array_t&>();
        // A repeated track list replaces the one before, places and all.
        if (role == Role::entries) places_.clear();
        for (auto item : arr) {
            od::value element;
            if (std::move(item).get(element)) return false;
            list.emplace_back();
            if (role == Role::entries) {
                entry_ = list.size() - 1;
                places_.emplace_back();
            }
            if (!value(element, list.back(), depth + 1, role == Role::entries ? Role::entry : Role::plain))
                return false;
        }
        return true;
    }

    // A track's cover: a text stays in the file and its place is noted (its
    // escapes, if any, are checked all the same, so the copy reads the files
    // a full read reads); any other value is read as it is.
    bool cover(od::value v, Json& out, const char* key_quote, int depth) {
        od::json_type type;
        if (v.type().get(type)) return false;
        if (type != od::json_type::string) return value(v, out, depth);
        const std::string_view token = without_trailing_space(v.raw_json_token());
        if (token.size() < 2 || token.front() != '"' || token.back() != '"') return string(v, out);
        const std::string_view body = token.substr(1, token.size() - 2);
        if (std::memchr(body.data(), '\\', body.size()) != nullptr) {
            std::string_view checked;
            if (v.get_string().get(checked)) return false;
        } else {
            od::raw_json_string consumed;
            if (v.get_raw_json_string().get(consumed)) return false;
        }
        out = std::string();
        if (body.empty()) return true;  // no cover: nothing to read later
        CoverPlace& at = places_[entry_];
        at.offset = static_cast<uint64_t>(token.data() - file_);
        at.length = static_cast<uint32_t>(token.size());
        at.lead = static_cast<uint32_t>(token.data() - key_quote);
        return true;
    }

    // A string without escapes is taken straight from the file buffer: the
    // structure pass has already checked its UTF-8 and found no control
    // characters in it.
    bool string(od::value& v, Json& out) {
        std::string_view token = v.raw_json_token();
        while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                                  token.back() == '\t'))
            token.remove_suffix(1);
        if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
            const std::string_view body = token.substr(1, token.size() - 2);
            if (body.size() >= kLongText) {
                od::raw_json_string consumed;
                if (v.get_raw_json_string().get(consumed)) return false;
                // The text lives on the heap and keeps its address however
                // the value holding it moves.
                out = std::string();
                long_texts_.push_back({&out.get_ref<std::string&>(), token});
                long_bytes_ += body.size();
                return true;
            }
            if (std::memchr(body.data(), '\\', body.size()) == nullptr) {
                od::raw_json_string consumed;
                if (v.get_raw_json_string().get(consumed)) return false;
                out = std::string(body);
                return true;
            }
        }
        std::string_view text;
        if (v.get_string().get(text)) return false;
        out = std::string(text);
        return true;
    }

    // Copies the long texts, with several threads for a big file. The rare
    // one with escapes is decoded afterwards on its own; false when one of
    // its escapes is broken.
    bool copy_long_texts() {
        const size_t n = long_texts_.size();
        std::vector<char> escaped(n, 0);
        auto copy_range = [&](size_t from, size_t to) {
            for (size_t i = from; i < to; ++i) {
                const std::string_view token = long_texts_[i].token;
                const std::string_view body = token.substr(1, token.size() - 2);
                if (std::memchr(body.data(), '\\', body.size()) != nullptr)
                    escaped[i] = 1;
                else
                    long_texts_[i].target->assign(body);
            }
        };
        const size_t workers = long_bytes_ >= kParallelFrom ? std::min<size_t>(worker_count(), n) : 1;
        const size_t share = (n + workers - 1) / std::max<size_t>(workers, 1);
        run_in_parallel(workers, [&](size_t k) { copy_range(std::min(n, k * share), std::min(n, (k + 1) * share)); });
        for (size_t i = 0; i < n; ++i) {
            if (!escaped[i]) continue;
            // The token is a JSON document of its own; the rest of the file
            // and the buffer's slack follow it.
            const std::string_view token = long_texts_[i].token;
            od::parser parser;
            od::document doc;
            std::string_view text;
            if (parser.iterate(token.data(), token.size(), token.size() + simdjson::SIMDJSON_PADDING).get(doc) ||
                doc.get_string().get(text))
                return false;
            long_texts_[i].target->assign(text);
        }
        long_texts_.clear();
        replaced_.clear();
        return true;
    }

    // Integers stay integers while they fit (a signed 64-bit value, else for
    // positive ones an unsigned one); larger ones and everything with a
    // fraction or exponent read as a double. Too large a double is refused,
    // one too small reads as 0.
    template <typename Source>
    static bool number(Source& v, Json& out) {
        // The On-Demand reader of the simdjson in use gets numbers of 20
        // digits and more wrong, without an error: 0.18446744073709551616
        // reads as 0, and an integer past the unsigned range wraps round.
        // Tokens that long are read from their text once the reader has
        // checked them; shorter ones cannot carry that many digits.
        const std::string_view token = without_trailing_space(v.raw_json_token());
        if (token.size() >= kLongNumber) {
            if (!is_json_number(token)) return false;
            // Read once all the same: inside a list or an object that moves
            // the reader past the value, whatever it makes of the digits.
            double ignored = 0.0;
            [[maybe_unused]] const auto error = v.get_double().get(ignored);
            return exact_number(token, out);
        }
        od::number_type kind;
        if (v.get_number_type().get(kind)) return false;
        if (kind == od::number_type::signed_integer) {
            int64_t i = 0;
            if (!v.get_int64().get(i)) {
                out = static_cast<long long>(i);
                return true;
            }
        } else if (kind == od::number_type::unsigned_integer) {
            uint64_t u = 0;
            if (!v.get_uint64().get(u)) {
                out = static_cast<unsigned long long>(u);
                return true;
            }
        }
        double d = 0.0;
        if (v.get_double().get(d)) return false;
        out = d;
        return true;
    }

    static constexpr size_t kLongNumber = 20;

    static std::string_view without_trailing_space(std::string_view token) {
        while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                                  token.back() == '\t'))
            token.remove_suffix(1);
        return token;
    }

    // Whether a token is a number as JSON writes it. The reader's own check
    // gives up on some long ones the general parser reads (hundreds of
    // zeros after the point), so long tokens are checked here instead.
    static bool is_json_number(std::string_view token) {
        size_t i = 0;
        const auto digits = [&] {
            const size_t from = i;
            while (i < token.size() && token[i] >= '0' && token[i] <= '9') ++i;
            return i - from;
        };
        if (i < token.size() && token[i] == '-') ++i;
        if (i < token.size() && token[i] == '0') {
            ++i;
        } else if (digits() == 0) {
            return false;
        }
        if (i < token.size() && token[i] == '.') {
            ++i;
            if (digits() == 0) return false;
        }
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            ++i;
            if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
            if (digits() == 0) return false;
        }
        return i == token.size();
    }

    // A checked JSON number from its text, by the rules above.
    static bool exact_number(std::string_view token, Json& out) {
        const char* first = token.data();
        const char* last = first + token.size();
        if (token.find_first_of(".eE") == std::string_view::npos) {
            if (token[0] == '-') {
                long long i = 0;
                const auto [end, ec] = std::from_chars(first, last, i);
                if (ec == std::errc() && end == last) {
                    out = i;
                    return true;
                }
            } else {
                unsigned long long u = 0;
                const auto [end, ec] = std::from_chars(first, last, u);
                if (ec == std::errc() && end == last) {
                    out = u;
                    return true;
                }
            }
        }
        double d = 0.0;
        if (!exact_double(token, d)) return false;
        out = d;
        return true;
    }

    // A JSON number already checked by the reader, as the nearest double;
    // false when it is too large for one. One too small reads as 0.
    static bool exact_double(std::string_view token, double& out) {
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
        if (ec == std::errc() && end == token.data() + token.size()) return true;
        if (ec != std::errc::result_out_of_range) return false;
        // Out of range either way; the power of ten of the first digit that
        // is not zero tells which.
        size_t i = token[0] == '-' ? 1 : 0;
        long long power = -1;
        bool seen = false;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
            if (seen || token[i] != '0') {
                seen = true;
                if (power < 1000000) ++power;
            }
        }
        if (i < token.size() && token[i] == '.') {
            for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
                if (!seen && token[i] != '0') seen = true;
                if (!seen && power > -1000000) --power;
            }
        }
        long long exponent = 0;
        if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
            ++i;
            const bool negative = i < token.size() && token[i] == '-';
            if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
            for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
                if (exponent < 1000000000) exponent = exponent * 10 + (token[i] - '0');
            if (negative) exponent = -exponent;
        }
        if (power + exponent >= 0) return false;  // too large
        out = token[0] == '-' ? -0.0 : 0.0;
        return true;
    }
};

// The whole file in one buffer, followed by the zeroed slack the vectorised
// reader may look into. A large file is read in slices by several threads at
// once: first touching a big fresh buffer costs a page fault per page, and
// that cost spreads over the cores.
bool read_whole(const std::filesystem::path& p, std::unique_ptr<char[]>& buf, size_t& size, FileStamp& stamp) {
    // Non-blocking, so that a FIFO never holds the open; it is refused below.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    stamp = stamp_of(st);
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxCatalogBytes) {
        ::close(fd);
        log_tagged("JSON", too_large_message(p, kMaxCatalogBytes));
        return false;
    }
    const size_t n = static_cast<size_t>(st.st_size);
    buf.reset(new (std::nothrow) char[n + simdjson::SIMDJSON_PADDING]);
    if (!buf) {
        ::close(fd);
        return false;
    }
    std::memset(buf.get() + n, 0, simdjson::SIMDJSON_PADDING);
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
    const size_t slice = (n + workers - 1) / workers;
    run_in_parallel(workers, [&](size_t k) {
        const size_t from = std::min(n, k * slice);
        const size_t to = std::min(n, from + slice);
        reached[k] = read_slice(from, to) - from;
    });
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

// Reads the catalogue text in `buf` (`size` bytes and the zeroed slack);
// false when it is no JSON the game reads. `name` names the file in the
// line about a file nested too deep. With `places`, the tracks' cover texts
// stay in the buffer and `places` tells where.
bool parse_catalog_buffer(const char* buf, size_t size, const std::string& name, Json& doc,
                          std::vector<CoverPlace>* places = nullptr) {
    // A byte-order mark at the very start is allowed and skipped.
    size_t skip = 0;
    if (size >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0) skip = 3;
    // A bare value at the top is never a usable catalogue, but it must read
    // as the general reader reads it, and the fast reader's own scalar
    // readers take a word or number with more glued to it ("falsex",
    // "false1"). Short but for a long text, so the general reader reads it.
    size_t first = skip;
    while (first < size && (buf[first] == ' ' || buf[first] == '\n' || buf[first] == '\r' || buf[first] == '\t'))
        ++first;
    if (first < size && buf[first] != '[' && buf[first] != '{') {
        Json bare = parse_json(std::string(buf, size), Json(Json::value_t::discarded));
        if (bare.is_discarded()) return false;
        doc = std::move(bare);
        return true;
    }
    od::parser parser;
    od::document root;
    if (parser.iterate(buf + skip, size - skip, size - skip + simdjson::SIMDJSON_PADDING).get(root))
        return false;
    CatalogReader reader(places ? buf : nullptr);
    if (reader.read(root, doc)) {
        if (places) *places = std::move(reader.places());
        return true;
    }
    if (reader.too_deep())
        log_tagged("JSON", name + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels, not read");
    return false;
}

// The catalogue object: a bare list is wrapped as one.
std::shared_ptr<const Json> catalog_document(Json doc) {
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

// The file with every cover.
std::shared_ptr<const Json> parse_catalog_file(const std::filesystem::path& p) {
    std::unique_ptr<char[]> buf;
    size_t size = 0;
    FileStamp stamp;
    if (!read_whole(p, buf, size, stamp)) return nullptr;
    Json doc;
    if (!parse_catalog_buffer(buf.get(), size, p.filename().string(), doc)) return nullptr;
    buf.reset();
    return catalog_document(std::move(doc));
}

// The file with its covers left in it: where they stand, by the entry's
// place in the track list, and the stamp of the file read.
struct LeanParse {
    std::shared_ptr<const Json> doc;
    std::vector<CoverPlace> places;
    FileStamp stamp;
};

LeanParse parse_catalog_lean(const std::filesystem::path& p) {
    LeanParse out;
    std::unique_ptr<char[]> buf;
    size_t size = 0;
    if (!read_whole(p, buf, size, out.stamp)) return out;
    Json doc;
    if (!parse_catalog_buffer(buf.get(), size, p.filename().string(), doc, &out.places)) return out;
    buf.reset();
    out.doc = catalog_document(std::move(doc));
    return out;
}

const Json* entries_of(const Json& doc) {
    if (!doc.is_object()) return nullptr;
    auto it = doc.find("entries");
    if (it == doc.end() || !it->is_array()) return nullptr;
    return &*it;
}

std::shared_ptr<const CatalogSnapshot> make_snapshot(LeanParse parsed) {
    if (!parsed.doc) return nullptr;
    auto snap = std::make_shared<CatalogSnapshot>();
    snap->doc = std::move(parsed.doc);
    const Json* list = entries_of(*snap->doc);
    if (!list) return snap;
    std::unordered_map<std::string, uint32_t> style_ids;
    snap->entries.reserve(list->size());
    snap->title_lower.reserve(list->size());
    snap->artist_lower.reserve(list->size());
    snap->style_of.reserve(list->size());
    snap->tracks.reserve(list->size());
    for (size_t k = 0; k < list->size(); ++k) {
        const Json& e = (*list)[k];
        if (!e.is_object()) continue;
        snap->entries.push_back(&e);
        CatalogTrack track = CatalogTrack::from_dict(e);
        if (k < parsed.places.size() && parsed.places[k].length > 0) {
            track._cover_place = parsed.places[k];
            track._cover_place.stamp = parsed.stamp;
            track._cover_place.entry = static_cast<uint32_t>(snap->tracks.size());
        }
        snap->tracks.push_back(std::move(track));
        snap->title_lower.push_back(utf8::to_lower(text_of(e, "title")));
        snap->artist_lower.push_back(utf8::to_lower(text_of(e, "artist")));
        auto [it, added] =
            style_ids.try_emplace(utf8::to_lower(text_of(e, "style")), static_cast<uint32_t>(style_ids.size()));
        if (added) snap->styles_lower.push_back(it->first);
        snap->style_of.push_back(it->second);

        // The style list takes only real texts, the genre where the style
        // is empty.
        std::string name;
        auto st = e.find("style");
        if (st != e.end() && st->is_string()) name = st->get<std::string>();
        if (name.empty()) {
            auto ge = e.find("genre");
            if (ge == e.end() || !ge->is_string()) continue;
            name = ge->get<std::string>();
        }
        name = utf8::strip(name);
        if (!name.empty()) snap->genres.push_back(std::move(name));
    }
    std::sort(snap->genres.begin(), snap->genres.end());
    snap->genres.erase(std::unique(snap->genres.begin(), snap->genres.end()), snap->genres.end());
    return snap;
}

// The catalogue file opened for reading covers; no file when it is missing
// or no plain file.
class OpenCatalog {
public:
    OpenCatalog() {
        fd_ = ::open(catalog_path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st{};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) stamp_ = stamp_of(st);
    }
    ~OpenCatalog() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenCatalog(const OpenCatalog&) = delete;
    OpenCatalog& operator=(const OpenCatalog&) = delete;

    // The cover at `at`; nothing when this is not the file the place was
    // found in, or the bytes there are not a cover key and its text (a file
    // rewritten in place within one tick of its clock keeps its stamp).
    std::optional<std::string> read(const CoverPlace& at) const {
        static constexpr std::string_view kKey = "\"cover_b64\"";
        if (fd_ < 0 || !(stamp_ == at.stamp) || at.length < 2 || at.lead <= kKey.size() || at.lead > at.offset)
            return std::nullopt;
        std::string span(size_t{at.lead} + at.length, '\0');
        const uint64_t from = at.offset - at.lead;
        for (size_t got = 0; got < span.size();) {
            const ssize_t n = ::pread(fd_, span.data() + got, span.size() - got, static_cast<off_t>(from + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<size_t>(n);
        }
        const std::string_view all(span);
        const std::string_view between = all.substr(kKey.size(), at.lead - kKey.size());
        if (all.substr(0, kKey.size()) != kKey || std::count(between.begin(), between.end(), ':') != 1 ||
            between.find_first_not_of(" \t\r\n:") != std::string_view::npos)
            return std::nullopt;
        const std::string_view token = all.substr(at.lead);
        if (token.front() != '"' || token.back() != '"') return std::nullopt;
        const std::string_view body = token.substr(1, token.size() - 2);
        if (std::memchr(body.data(), '\\', body.size()) == nullptr) return std::string(body);
        const simdjson::padded_string padded(token);
        od::parser parser;
        od::document doc;
        std::string_view text;
        if (parser.iterate(padded).get(doc) || doc.get_string().get(text)) return std::nullopt;
        return std::string(text);
    }

private:
    int fd_ = -1;
    FileStamp stamp_;
};

// Whether two reads of the catalogue give the same track, as far as its
// cover goes: a price edited since leaves the cover its own.
bool same_track(const CatalogTrack& a, const CatalogTrack& b) {
    return a.id == b.id && a.title == b.title && a.artist == b.artist && a.catno == b.catno;
}

// The catalogue as currently on disk, shared and read-only; null when there is
// no usable file.
std::shared_ptr<const CatalogSnapshot> load_shared() {
    const std::filesystem::path p = catalog_path();
    CatalogCache& c = cache();
    // A copy that no longer matches the file is let go before the file is
    // read again: a big catalogue is then never held twice over.
    auto drop_stale = [&c] {
        std::shared_ptr<const CatalogSnapshot> stale;
        std::lock_guard lock(c.mutex);
        stale = std::move(c.value);
        c.valid = false;
        return stale;
    };
    auto stamp = file_stamp(p);
    if (!stamp) {
        drop_stale();
        return nullptr;
    }
    if (stamp_settled(*stamp)) {
        std::lock_guard lock(c.mutex);
        if (c.valid && c.path == p && c.stamp == *stamp) return c.value;
    }
    drop_stale();
    auto value = make_snapshot(parse_catalog_lean(p));
    std::lock_guard lock(c.mutex);
    c.path = p;
    c.stamp = *stamp;
    c.value = value;
    c.valid = true;
    return value;
}

}  // namespace

std::optional<Json> parse_catalog_text(std::string_view text) {
    std::unique_ptr<char[]> buf(new (std::nothrow) char[text.size() + simdjson::SIMDJSON_PADDING]);
    if (!buf) return std::nullopt;
    if (!text.empty()) std::memcpy(buf.get(), text.data(), text.size());
    std::memset(buf.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    Json doc;
    if (!parse_catalog_buffer(buf.get(), text.size(), "catalogue text", doc)) return std::nullopt;
    return *catalog_document(std::move(doc));
}

std::optional<Json> load_catalog() {
    auto doc = parse_catalog_file(catalog_path());
    if (!doc) return std::nullopt;
    return *doc;
}

std::shared_ptr<const Json> shared_catalog() {
    auto snap = load_shared();
    if (!snap) return nullptr;
    return snap->doc;
}

std::vector<std::string> get_catalog_genres() {
    auto snap = load_shared();
    if (!snap) return {};
    return snap->genres;
}

std::vector<CatalogTrack> get_catalog_tracks(std::size_t count, const std::string& query,
                                             const std::string& style, Covers covers, Random* sampler) {
    std::vector<CatalogTrack> out;
    auto snap = load_shared();
    if (!snap) return out;
    const Json* entries = entries_of(*snap->doc);
    if (!entries || entries->empty()) return out;

    const std::string q = utf8::to_lower(query);
    const bool by_style = !style.empty() && style != "Alle Styles";
    const std::string s = utf8::to_lower(style);
    // Each distinct style is tested once, not once per entry.
    const size_t styles = snap->styles_lower.size();
    std::vector<char> style_kept(styles, 1);
    std::vector<char> style_has_q(styles, 0);
    for (size_t k = 0; k < styles; ++k) {
        const std::string& name = snap->styles_lower[k];
        if (by_style) style_kept[k] = name.find(s) != std::string::npos;
        if (!q.empty()) style_has_q[k] = name.find(q) != std::string::npos;
    }

    std::vector<size_t> kept;
    kept.reserve(snap->entries.size());
    for (size_t i = 0; i < snap->entries.size(); ++i) {
        const uint32_t st = snap->style_of[i];
        if (!style_kept[st]) continue;
        if (!q.empty() && !style_has_q[st] && snap->title_lower[i].find(q) == std::string::npos &&
            snap->artist_lower[i].find(q) == std::string::npos)
            continue;
        kept.push_back(i);
    }
    if (kept.size() > count) kept = (sampler ? *sampler : rng()).sample(kept, count);
    out.reserve(kept.size());
    std::optional<OpenCatalog> file;
    if (covers == Covers::with) file.emplace();
    for (const size_t i : kept) {
        CatalogTrack& t = out.emplace_back(snap->tracks[i]);
        if (covers == Covers::without) {
            t.cover_b64.clear();
            t._cover_place = {};
        } else if (covers == Covers::with && t._cover_place.length > 0) {
            std::optional<std::string> text = file->read(t._cover_place);
            t.cover_b64 = text ? std::move(*text) : old_reader::catalog_cover(t);
            t._cover_place = {};
        }
    }
    return out;
}


std::string catalog_cover(const CatalogTrack& track) {
    if (!track.cover_b64.empty() || track._cover_place.length == 0) return track.cover_b64;
    if (auto text = OpenCatalog().read(track._cover_place)) return std::move(*text);
    // The file changed since the track was read: the same track is looked up
    // in the file as it is now, where it most likely stands where it stood.
    auto snap = load_shared();
    if (!snap) return {};
    const CatalogTrack* now = nullptr;
    const uint32_t k = track._cover_place.entry;
    if (k < snap->tracks.size() && same_track(snap->tracks[k], track)) {
        now = &snap->tracks[k];
    } else {
        auto it = std::find_if(snap->tracks.begin(), snap->tracks.end(),
                               [&](const CatalogTrack& t) { return same_track(t, track); });
        if (it != snap->tracks.end()) now = &*it;
    }
    if (!now) return {};
    if (now->_cover_place.length == 0) return now->cover_b64;
    return OpenCatalog().read(now->_cover_place).value_or(std::string());
}

CatalogInfo catalog_info() {
    CatalogInfo info;
    auto snap = load_shared();
    if (!snap || !snap->doc->is_object()) return info;
    const Json& d = *snap->doc;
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

}  // namespace tv::old_reader
