#include "core/music/catalog_index.hpp"
#include "core/music/catalog_check.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <system_error>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/base/console.hpp"
#include "core/base/named_format.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

// A text the general reader reads; discarded when it does not. The index's
// texts are whole values without a NUL byte or nesting past the limit (the
// reader below refused those), so they need none of parse_json's checks.
Json parse_value(std::string_view text) {
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

constexpr std::string_view kCoverKey = "\"cover_b64\"";

// The bytes of the file in a window that moves along it, or a whole text in
// memory. Only the bytes from `p` on stay: a token longer than the window is
// read piece by piece.
class Window {
public:
    explicit Window(std::string_view text)
        : p(text.data()), end(text.data() + text.size()), start_(text.data()) {}
    Window(int fd, size_t capacity) : fd_(fd), capacity_(std::max<size_t>(capacity, 16)) {
        // Mapped in large pages where the system offers them: a fresh buffer
        // costs a fault per small page, dearly so on a virtual machine.
        void* mapped = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            failed_ = true;
            mapped = nullptr;
        } else {
            ::madvise(mapped, capacity_, MADV_HUGEPAGE);
        }
        buffer_ = static_cast<char*>(mapped);
        p = end = start_ = buffer_;
    }
    ~Window() {
        if (buffer_) ::munmap(buffer_, capacity_);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const char* p = nullptr;
    const char* end = nullptr;

    // At least n bytes from p on (n small); false when the input ends sooner.
    bool need(size_t n) { return static_cast<size_t>(end - p) >= n || refill(n); }
    // Where a byte at hand stands in the input.
    uint64_t offset(const char* at) const { return base_ + static_cast<uint64_t>(at - start_); }
    // Bytes read from the file so far; whether a read failed.
    uint64_t read_bytes() const { return read_; }
    bool failed() const { return failed_; }

private:
    bool refill(size_t n) {
        if (fd_ < 0 || failed_) return false;
        char* buf = buffer_;
        const size_t kept = static_cast<size_t>(end - p);
        base_ += static_cast<uint64_t>(p - start_);
        std::memmove(buf, p, kept);
        p = start_ = buf;
        end = buf + kept;
        while (!eof_ && static_cast<size_t>(end - p) < capacity_) {
            const ssize_t got = ::read(fd_, const_cast<char*>(end), capacity_ - static_cast<size_t>(end - p));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                failed_ = true;
                return false;
            }
            if (got == 0) eof_ = true;
            end += got;
            read_ += static_cast<uint64_t>(got);
            if (static_cast<size_t>(end - p) >= n && static_cast<size_t>(end - p) >= capacity_ / 2) break;
        }
        return static_cast<size_t>(end - p) >= n;
    }

    int fd_ = -1;
    size_t capacity_ = 0;
    char* buffer_ = nullptr;
    const char* start_ = nullptr;  // the byte at offset base_
    uint64_t base_ = 0;
    uint64_t read_ = 0;
    bool eof_ = false;
    bool failed_ = false;
};

// The first byte from p on that ends a plain run of string text: a quote, a
// backslash, a control character or the first byte of a multi-byte character.
const char* plain_run_end(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Signed: bytes from 0x80 on count as below the blank too.
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, quote), _mm_cmpeq_epi8(b, backslash)),
                                         _mm_cmplt_epi8(b, space));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return p;
    }
    return end;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether a token is a number as JSON writes it.
bool is_json_number(std::string_view token) {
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

// A number token as the nearest double; false when it is too large for one.
// One too small reads as 0, as the general reader has it.
bool exact_double(std::string_view token, double& out) {
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    if (ec == std::errc() && end == token.data() + token.size()) return true;
    if (ec != std::errc::result_out_of_range) return false;
    // Out of range either way; the power of ten of the first digit that is
    // not zero tells which.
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

// A number token read as the general reader reads it: a whole number that
// fits stays one (signed when negative, else unsigned), anything else is a
// double; false for a token that is no number or too large. Into `out` when
// given.
bool number_value(std::string_view token, Json* out) {
    if (!is_json_number(token)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (token.find_first_of(".eE") == std::string_view::npos) {
        if (token[0] == '-') {
            long long i = 0;
            const auto [end, ec] = std::from_chars(first, last, i);
            if (ec == std::errc() && end == last) {
                if (out) *out = i;
                return true;
            }
        } else {
            unsigned long long u = 0;
            const auto [end, ec] = std::from_chars(first, last, u);
            if (ec == std::errc() && end == last) {
                if (out) *out = u;
                return true;
            }
        }
    }
    double d = 0.0;
    if (!exact_double(token, d)) return false;
    if (out) *out = d;
    return true;
}

// Collects the keys a field list names.
struct FieldNames {
    std::vector<std::string> keys;
    template <class T>
    void operator()(const char* key, T&&) {
        keys.emplace_back(key);
    }
};

// The keys of a track's fields, as its field list names them.
const std::vector<std::string>& track_keys() {
    static const std::vector<std::string> keys = [] {
        FieldNames names;
        CatalogTrack t;
        CatalogTrack::fields(t, names);
        return names.keys;
    }();
    return keys;
}

// The values of a track's own fields as its text gives them (a repeated key
// takes the later value); a list or object is kept as an empty list, which
// no field takes.
struct TrackValues {
    std::vector<Json> values;
    std::vector<char> present;
    void reset() {
        values.assign(track_keys().size(), Json());
        present.assign(track_keys().size(), 0);
    }
    void set(size_t field, Json value) {
        values[field] = std::move(value);
        present[field] = 1;
    }
};

// What the reader hands on: the top value's parts as texts without spaces,
// the track list element by element. False stops the read (refused).
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool top_value(std::string&& text) = 0;  // neither object nor list
    virtual void top_object() = 0;
    virtual bool member(std::string&& key, std::string&& text) = 0;
    // The list starts at `at` (empty key: the bare list); each element ends
    // at `end`.
    virtual void list_start(std::string&& key, uint64_t at) = 0;
    // A track (an object) comes with its fields' values.
    virtual bool element(std::string&& text, uint64_t cover_at, uint64_t cover_length, uint64_t cover_lead,
                         uint64_t end, TrackValues* fields) = 0;
};

// A streaming JSON reader that takes exactly what the general reader takes:
// it checks the structure, the nesting, the texts (escapes, UTF-8, no control
// characters), the literals and the numbers (as the general reader reads
// them: too large a one refuses the file), and hands the values on as texts
// without spaces; a track's own fields come with their values. Cover texts
// of the track list's objects are checked here and never copied.
class Reader {
public:
    Reader(Window& w, Sink& sink) : w_(w), sink_(sink) {}

    bool document() {
        if (w_.need(3) && std::memcmp(w_.p, "\xEF\xBB\xBF", 3) == 0) w_.p += 3;
        if (!space()) return false;
        bool ok = false;
        if (*w_.p == '{') {
            ok = top_object();
        } else if (*w_.p == '[') {
            sink_.list_start({}, w_.offset(w_.p));
            ok = list(0);
        } else {
            std::string text;
            ok = value(text, 0) && sink_.top_value(std::move(text));
        }
        // Nothing but white space may follow.
        return ok && !space() && !w_.failed();
    }

    bool too_deep() const { return too_deep_; }

private:
    Window& w_;
    Sink& sink_;
    bool too_deep_ = false;
    TrackValues fields_;

    // Skips white space; false at the end of the input.
    bool space() {
        for (;;) {
            while (w_.p < w_.end) {
                const char c = *w_.p;
                if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return true;
                ++w_.p;
            }
            if (!w_.need(1)) return false;
        }
    }

    // The next byte after white space is c: taken.
    bool take(char c) {
        if (!space() || *w_.p != c) return false;
        ++w_.p;
        return true;
    }

    bool deeper(int depth) {
        if (depth + 1 > kMaxJsonDepth) {
            too_deep_ = true;
            return false;
        }
        return true;
    }

    // A value at `depth` (containers open around it), appended to out.
    bool value(std::string& out, int depth) {
        if (!space()) return false;
        switch (*w_.p) {
            case '{': return container(out, depth, true);
            case '[': return container(out, depth, false);
            case '"': return string(&out);
            case 't': return word(out, "true");
            case 'f': return word(out, "false");
            case 'n': return word(out, "null");
            default: return number(out);
        }
    }

    bool word(std::string& out, std::string_view w) {
        if (!w_.need(w.size()) || std::memcmp(w_.p, w.data(), w.size()) != 0) return false;
        w_.p += w.size();
        out += w;
        return true;
    }

    // The characters a number may hold; the general reader judges the token.
    // The characters a number may hold, then the token checked as the
    // general reader checks it (too large a number refuses the file).
    bool number(std::string& out) {
        const size_t from = out.size();
        for (;;) {
            while (w_.p < w_.end) {
                const char c = *w_.p;
                if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
                    return number_value(std::string_view(out).substr(from), nullptr);
                out += c;
                ++w_.p;
            }
            if (!w_.need(1)) return number_value(std::string_view(out).substr(from), nullptr);
        }
    }

    // A value just appended to `out` from `from` on, read as a track's field.
    static Json field_value(std::string_view token) {
        switch (token.front()) {
            case '"':
                if (token.find('\\') == std::string_view::npos) return std::string(token.substr(1, token.size() - 2));
                return parse_value(token);
            case 't': return true;
            case 'f': return false;
            case 'n': return nullptr;
            case '{':
            case '[': return Json::array();
            default: {
                Json number;
                number_value(token, &number);
                return number;
            }
        }
    }

    // The field a key names, or -1 for none.
    static int track_field(const std::string& raw) {
        const std::vector<std::string>& keys = track_keys();
        if (raw.find('\\') != std::string::npos) {
            const std::string key = key_text(raw);
            for (size_t i = 0; i < keys.size(); ++i)
                if (keys[i] == key) return static_cast<int>(i);
            return -1;
        }
        const std::string_view name = std::string_view(raw).substr(1, raw.size() - 2);
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == name) return static_cast<int>(i);
        return -1;
    }

    // An object (keyed) or a list: each member's key and colon, for an
    // object, then its value.
    bool container(std::string& out, int depth, bool keyed) {
        if (!deeper(depth)) return false;
        const char close = keyed ? '}' : ']';
        ++w_.p;
        out += keyed ? '{' : '[';
        if (!space()) return false;
        if (*w_.p == close) {
            ++w_.p;
            out += close;
            return true;
        }
        for (;;) {
            if (keyed) {
                if (!space() || *w_.p != '"' || !string(&out) || !take(':')) return false;
                out += ':';
            }
            if (!value(out, depth + 1) || !space()) return false;
            const char c = *w_.p++;
            out += c;
            if (c == close) return true;
            if (c != ',') return false;
        }
    }

    // A key's text as the general reader decodes it.
    static std::string key_text(const std::string& raw) {
        if (raw.find('\\') == std::string::npos) return raw.substr(1, raw.size() - 2);
        const Json key = parse_value(raw);
        return key.is_string() ? key.get<std::string>() : std::string();
    }

    bool top_object() {
        sink_.top_object();
        ++w_.p;
        if (!space()) return false;
        if (*w_.p == '}') {
            ++w_.p;
            return true;
        }
        for (;;) {
            std::string raw;
            if (!space() || *w_.p != '"' || !string(&raw) || !take(':') || !space()) return false;
            std::string key = key_text(raw);
            if (key == "entries" && *w_.p == '[') {
                sink_.list_start(std::move(key), w_.offset(w_.p));
                if (!list(1)) return false;
            } else {
                std::string text;
                if (!value(text, 1) || !sink_.member(std::move(key), std::move(text))) return false;
            }
            if (!space()) return false;
            const char c = *w_.p++;
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    // The track list, inside `depth` containers.
    bool list(int depth) {
        if (!deeper(depth)) return false;
        ++w_.p;
        if (!space()) return false;
        if (*w_.p == ']') {
            ++w_.p;
            return true;
        }
        for (;;) {
            if (!space()) return false;
            std::string text;
            uint64_t cover_at = 0, cover_length = 0, cover_lead = 0;
            const bool track = *w_.p == '{';
            if (track) {
                if (!entry(text, depth + 1, cover_at, cover_length, cover_lead, fields_)) return false;
            } else if (!value(text, depth + 1)) {
                return false;
            }
            if (!sink_.element(std::move(text), cover_at, cover_length, cover_lead, w_.offset(w_.p),
                               track ? &fields_ : nullptr) ||
                !space())
                return false;
            const char c = *w_.p++;
            if (c == ']') return true;
            if (c != ',') return false;
        }
    }

    // A track: an object whose cover text is checked, left in the file and
    // written as "". A repeated key takes the later value, place and all;
    // only a key spelt plainly is looked for again when the cover is read.
    bool entry(std::string& out, int depth, uint64_t& cover_at, uint64_t& cover_length, uint64_t& cover_lead,
               TrackValues& fields) {
        fields.reset();
        if (!deeper(depth)) return false;
        ++w_.p;
        out += '{';
        if (!space()) return false;
        if (*w_.p == '}') {
            ++w_.p;
            out += '}';
            return true;
        }
        for (;;) {
            std::string raw;
            if (!space() || *w_.p != '"') return false;
            const uint64_t key_at = w_.offset(w_.p);
            if (!string(&raw) || !take(':') || !space()) return false;
            out += raw;
            out += ':';
            const int field = track_field(raw);
            const bool plain = raw == kCoverKey;
            if (field >= 0 && track_keys()[static_cast<size_t>(field)] == "cover_b64") {
                cover_at = cover_length = cover_lead = 0;
            }
            if (plain && *w_.p == '"') {
                const uint64_t at = w_.offset(w_.p);
                uint64_t length = 0;
                if (!string(nullptr, &length)) return false;
                out += "\"\"";
                fields.set(static_cast<size_t>(field), std::string());
                if (length > 2) {
                    cover_at = at;
                    cover_length = length;
                    cover_lead = at - key_at;
                }
            } else {
                const size_t from = out.size();
                if (!value(out, depth + 1)) return false;
                if (field >= 0) fields.set(static_cast<size_t>(field), field_value(std::string_view(out).substr(from)));
            }
            if (!space()) return false;
            const char c = *w_.p++;
            out += c;
            if (c == '}') return true;
            if (c != ',') return false;
        }
    }

    // A text at the opening quote, appended to out with its quotes and
    // escapes as the file spells it (with no out: only checked, its length
    // with the quotes given).
    bool string(std::string* out, uint64_t* length = nullptr) {
        const uint64_t from = w_.offset(w_.p);
        ++w_.p;
        if (out) *out += '"';
        for (;;) {
            const char* stop = plain_run_end(w_.p, w_.end);
            if (out) out->append(w_.p, stop);
            w_.p = stop;
            if (stop == w_.end) {
                if (!w_.need(1)) return false;
                continue;
            }
            const auto c = static_cast<unsigned char>(*stop);
            if (c == '"') {
                ++w_.p;
                if (out) *out += '"';
                if (length) *length = w_.offset(w_.p) - from;
                return true;
            }
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (c < 0x20) {
                return false;
            } else if (!character(out)) {
                return false;
            }
        }
    }

    // The four hex digits of a \u escape at p, as a number; -1 for none.
    static int code_unit(const char* p) {
        if (p[0] != '\\' || p[1] != 'u') return -1;
        int v = 0;
        for (int i = 2; i < 6; ++i) {
            const int d = hex_digit(p[i]);
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        return v;
    }

    bool escape(std::string* out) {
        if (!w_.need(2)) return false;
        size_t n = 2;
        switch (w_.p[1]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
            case 'u': {
                if (!w_.need(6)) return false;
                const int unit = code_unit(w_.p);
                if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
                n = 6;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // Half of a pair: the other half must follow.
                    if (!w_.need(12)) return false;
                    const int low = code_unit(w_.p + 6);
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    n = 12;
                }
                break;
            }
            default: return false;
        }
        if (out) out->append(w_.p, n);
        w_.p += n;
        return true;
    }

    // A character of two to four bytes, well-formed UTF-8 as the general
    // reader has it (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool character(std::string* out) {
        const auto b0 = static_cast<unsigned char>(*w_.p);
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            n = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            n = 3;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            n = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (!w_.need(n)) return false;
        for (size_t i = 1; i < n; ++i) {
            const auto b = static_cast<unsigned char>(w_.p[i]);
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
        }
        if (out) out->append(w_.p, n);
        w_.p += n;
        return true;
    }
};

}  // namespace

// Packs a track's fields into the index, or unpacks them, by the track's own
// field list (a field of another kind would not compile).
class CatalogIndex::TrackPacker {
public:
    TrackPacker(CatalogIndex::PackedTracks& into, std::string& texts) : into_(&into), texts_(&texts) {}
    void operator()(const char*, rec::TextOrNumber<std::string> text) {
        into_->lengths.push_back(static_cast<uint32_t>(text.value.size()));
        *texts_ += text.value;
    }
    // A text that may be missing: whether it is there, then its text.
    void operator()(const char* key, rec::TextOrNumber<std::optional<std::string>> text) {
        into_->wholes.push_back(text.value ? 1 : 0);
        std::string there = text.value.value_or(std::string());
        (*this)(key, rec::text_or_number(there));
    }
    void operator()(const char*, double& v) { into_->reals.push_back(v); }
    void operator()(const char*, long long& v) { into_->wholes.push_back(v); }

private:
    CatalogIndex::PackedTracks* into_;
    std::string* texts_;
};

class CatalogIndex::TrackUnpacker {
public:
    TrackUnpacker(const CatalogIndex::PackedTracks& from, std::string_view texts, size_t track)
        : from_(from), texts_(texts), length_(track * texts_per_track()), real_(track * reals_per_track()),
          whole_(track * wholes_per_track()) {}
    void operator()(const char*, rec::TextOrNumber<std::string> text) {
        const uint32_t n = from_.lengths[length_++];
        text.value.assign(texts_.substr(offset_, n));
        offset_ += n;
    }
    void operator()(const char* key, rec::TextOrNumber<std::optional<std::string>> text) {
        const bool there = from_.wholes[whole_++] != 0;
        std::string value;
        (*this)(key, rec::text_or_number(value));
        if (there) text.value = std::move(value);
        else text.value.reset();
    }
    void operator()(const char*, double& v) { v = from_.reals[real_++]; }
    void operator()(const char*, long long& v) { v = from_.wholes[whole_++]; }

    // How many fields of each kind a track has.
    static size_t texts_per_track() { return counts().texts; }
    static size_t reals_per_track() { return counts().reals; }
    static size_t wholes_per_track() { return counts().wholes; }

private:
    struct Counts {
        size_t texts = 0, reals = 0, wholes = 0;
        void operator()(const char*, rec::TextOrNumber<std::string>) { ++texts; }
        void operator()(const char*, rec::TextOrNumber<std::optional<std::string>>) {
            ++texts;
            ++wholes;
        }
        void operator()(const char*, double&) { ++reals; }
        void operator()(const char*, long long&) { ++wholes; }
    };
    static const Counts& counts() {
        static const Counts c = [] {
            Counts n;
            CatalogTrack t;
            CatalogTrack::fields(t, n);
            return n;
        }();
        return c;
    }

    const CatalogIndex::PackedTracks& from_;
    std::string_view texts_;
    size_t offset_ = 0;
    size_t length_, real_, whole_;
};

// Builds the index from what the reader hands on, or only checks it.
class CatalogIndexBuilder final : public Sink {
public:
    // `input`: the size of the file or text read.
    CatalogIndexBuilder(bool keep, uint64_t input) : keep_(keep), input_(input) {
        if (keep_) index_.reset(new CatalogIndex());
    }

    enum class Shape { none, object, list, value };
    Shape shape() const { return shape_; }

    bool top_value(std::string&& text) override {
        shape_ = Shape::value;
        top_text_ = std::move(text);
        return true;
    }

    void top_object() override { shape_ = Shape::object; }

    bool member(std::string&& key, std::string&& text) override {
        // Read now, so a value the general reader refuses refuses the file
        // while it is read.
        Json value = parse_value(text);
        if (value.is_discarded()) return false;
        if (key == "entries" && list_key_ == "entries") drop_list();
        Member& m = member_slot(std::move(key));
        m.list = false;
        if (keep_) m.value = std::move(value);
        return true;
    }

    void list_start(std::string&& key, uint64_t at) override {
        drop_list();
        list_at_ = at;
        if (key.empty()) {
            shape_ = Shape::list;
        } else {
            list_key_ = key;
            Member& m = member_slot(std::move(key));
            m.list = true;
            m.value = Json();
        }
        has_list_ = true;
    }

    bool element(std::string&& text, uint64_t cover_at, uint64_t cover_length, uint64_t cover_lead,
                 uint64_t end, TrackValues* fields) override {
        if (keep_ && elements_ == kSampled) reserve(end);
        ++elements_;
        if (!keep_) return true;
        CatalogIndex& x = *index_;
        CatalogIndex::Element el;
        el.text = x.texts_.add(text);
        el.length = text.size();
        if (fields) {
            el.cover_offset = cover_at;
            el.cover_length = cover_length;
            el.cover_lead = cover_lead;
            add_track(x, *fields, x.elements_.size());
        }
        x.elements_.push_back(el);
        return true;
    }

    // The index made, or null when the top value does not read.
    std::shared_ptr<CatalogIndex> finish() {
        CatalogIndex& x = *index_;
        switch (shape_) {
            case Shape::none: return nullptr;
            case Shape::value:
                x.top_ = parse_value(top_text_);
                if (x.top_.is_discarded()) return nullptr;
                break;
            case Shape::list:
                x.top_ = Json::object();
                x.top_["source"] = "local_scan";
                x.top_["scan_dir"] = "?";
                x.top_["scanned_at"] = "?";
                x.top_["total_found"] = static_cast<long long>(elements_);
                x.top_["bpm_from_tag"] = 0;
                x.top_["bpm_estimated"] = 0;
                x.top_["skipped"] = 0;
                x.top_["entries"] = Json::array();
                x.bare_list_ = true;
                break;
            case Shape::object:
                x.top_ = Json::object();
                for (Member& m : members_) x.top_[m.key] = m.list ? Json::array() : std::move(m.value);
                break;
        }
        x.has_list_ = has_list_;
        x.genres_.assign(genres_.begin(), genres_.end());
        return std::move(index_);
    }

private:
    struct Member {
        std::string key;
        Json value;
        bool list = false;
    };

    // A repeated key keeps its first place and takes the later value.
    Member& member_slot(std::string&& key) {
        auto [it, added] = member_at_.try_emplace(key, members_.size());
        if (added) members_.push_back(Member{std::move(key), Json(), false});
        return members_[it->second];
    }

    void drop_list() {
        has_list_ = false;
        list_key_.clear();
        elements_ = 0;
        genres_.clear();
        style_ids_.clear();
        style_of_text_.clear();
        stripped_.clear();
        if (!keep_) return;
        CatalogIndex& x = *index_;
        x.elements_.clear();
        x.tracks_.clear();
        x.search_.clear();
        x.texts_.clear();
        x.search_texts_.clear();
        x.packed_.clear();
        x.styles_lower_.clear();
    }

    // Room for as many elements as the first ones say the list holds: the
    // lists then grow without being copied.
    static constexpr size_t kSampled = 32;
    void reserve(uint64_t end) {
        if (end <= list_at_ || input_ <= list_at_) return;
        const double per_element = static_cast<double>(end - list_at_) / kSampled;
        const auto expected = static_cast<size_t>(
            std::min(1.1 * static_cast<double>(input_ - list_at_) / per_element + 64, double(1u << 24)));
        CatalogIndex& x = *index_;
        x.elements_.reserve(expected);
        x.tracks_.reserve(expected);
        x.search_.reserve(expected);
        x.packed_.at.reserve(expected);
        x.packed_.lengths.reserve(expected * CatalogIndex::TrackUnpacker::texts_per_track());
        x.packed_.reals.reserve(expected * CatalogIndex::TrackUnpacker::reals_per_track());
        x.packed_.wholes.reserve(expected * CatalogIndex::TrackUnpacker::wholes_per_track());
    }

    void add_track(CatalogIndex& x, TrackValues& fields, size_t element) {
        x.tracks_.push_back(static_cast<uint32_t>(element));
        // The track read from its own fields alone, by its field list.
        Json e = Json::object();
        const std::vector<std::string>& keys = track_keys();
        for (size_t i = 0; i < keys.size(); ++i)
            if (fields.present[i]) e[keys[i]] = std::move(fields.values[i]);
        CatalogTrack track = CatalogTrack::from_dict(e);
        packed_texts_.clear();
        CatalogIndex::TrackPacker packer(x.packed_, packed_texts_);
        CatalogTrack::fields(track, packer);
        x.packed_.at.push_back(x.packed_.texts.add(packed_texts_));

        // The search texts: title and artist as the track reads them.
        CatalogIndex::Search s;
        std::string lower = utf8::to_lower(track.title);
        s.title = static_cast<uint32_t>(lower.size());
        lower += utf8::to_lower(track.artist);
        s.artist = static_cast<uint32_t>(lower.size() - s.title);
        s.text = x.search_texts_.add(lower);
        const auto title = e.find("title"), artist = e.find("artist");
        s.title_text = title != e.end() && title->is_string();
        s.artist_text = artist != e.end() && artist->is_string();
        // Each spelling of a style is put in lower case once.
        auto known = style_of_text_.find(track.style);
        if (known == style_of_text_.end()) {
            auto [it, added] =
                style_ids_.try_emplace(utf8::to_lower(track.style), static_cast<uint32_t>(style_ids_.size()));
            if (added) x.styles_lower_.push_back(it->first);
            known = style_of_text_.emplace(track.style, it->second).first;
        }
        s.style = known->second;
        x.search_.push_back(s);

        // The style list takes only real texts, the genre where the style
        // is empty.
        std::string name;
        auto st = e.find("style");
        if (st != e.end() && st->is_string()) name = st->get<std::string>();
        if (name.empty()) {
            auto ge = e.find("genre");
            if (ge == e.end() || !ge->is_string()) return;
            name = ge->get<std::string>();
        }
        if (name.empty()) return;
        if (auto it = stripped_.find(name); it != stripped_.end()) {
            if (!it->second.empty()) genres_.insert(it->second);
            return;
        }
        std::string stripped = utf8::strip(name);
        if (!stripped.empty()) genres_.insert(stripped);
        stripped_.emplace(std::move(name), std::move(stripped));
    }

    bool keep_;
    uint64_t input_ = 0;
    uint64_t list_at_ = 0;
    std::shared_ptr<CatalogIndex> index_;
    Shape shape_ = Shape::none;
    std::string top_text_;
    std::vector<Member> members_;
    std::unordered_map<std::string, size_t> member_at_;
    std::string list_key_;
    bool has_list_ = false;
    size_t elements_ = 0;
    std::set<std::string> genres_;
    std::unordered_map<std::string, uint32_t> style_ids_;     // by the style in lower case
    std::unordered_map<std::string, uint32_t> style_of_text_;  // by the style as the track reads it
    std::unordered_map<std::string, std::string> stripped_;    // the style list's names, stripped
    std::string packed_texts_;
};

namespace {

// The catalogue file opened for reading: a plain file, not larger than the
// limit; with a "[JSON]" line for one too large.
// Opens the catalogue file for reading; -1 with the reason when it is
// missing, no plain file or larger than `max_bytes`.
int open_catalogue(const std::filesystem::path& path, FileStamp& stamp, CatalogFault& fault,
                   std::uintmax_t max_bytes = kMaxCatalogBytes) {
    fault = CatalogFault::none;
    // Non-blocking, so that a FIFO never holds the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fault = errno == ENOENT ? CatalogFault::missing : CatalogFault::unreadable;
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fault = CatalogFault::not_regular;
        return -1;
    }
    stamp = stamp_of(st);
    if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
        ::close(fd);
        fault = CatalogFault::too_large;
        log_tagged("JSON", too_large_message(path, max_bytes));
        return -1;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

// Reads the file open at fd into the builder; false when it is no JSON the
// game reads or changed while it was read (the next query reads it again).
bool read_file_into(int fd, const FileStamp& stamp, const std::string& name, CatalogIndexBuilder& builder,
                    size_t window_bytes = kCatalogWindow) {
    Window window(fd, window_bytes);
    Reader reader(window, builder);
    bool ok = false;
    try {
        ok = reader.document();
    } catch (const std::bad_alloc&) {
        log_tagged("JSON", name + ": too large to index, not read");
        return false;
    }
    if (reader.too_deep())
        log_tagged("JSON", name + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels, not read");
    struct stat st{};
    return ok && window.read_bytes() == static_cast<uint64_t>(stamp.size) && ::fstat(fd, &st) == 0 &&
           stamp_of(st) == stamp;
}

}  // namespace

std::shared_ptr<const CatalogIndex> CatalogIndex::read(const std::filesystem::path& path, std::size_t window) {
    FileStamp stamp;
    CatalogFault fault = CatalogFault::none;
    const int fd = open_catalogue(path, stamp, fault);
    if (fd < 0) return nullptr;
    std::shared_ptr<CatalogIndex> index;
    try {
        CatalogIndexBuilder builder(true, static_cast<uint64_t>(stamp.size));
        if (read_file_into(fd, stamp, path.filename().string(), builder, window)) index = builder.finish();
    } catch (const std::bad_alloc&) {
        log_tagged("JSON", path.filename().string() + ": too large to index, not read");
    }
    if (!index) {
        ::close(fd);
        return nullptr;
    }
    index->fd_ = fd;
    index->stamp_ = stamp;
    return index;
}

std::shared_ptr<const CatalogIndex> CatalogIndex::read_text(std::string_view text) {
    std::shared_ptr<CatalogIndex> index;
    try {
        CatalogIndexBuilder builder(true, text.size());
        Window window(text);
        Reader reader(window, builder);
        const bool ok = reader.document();
        if (reader.too_deep())
            log_tagged("JSON", "catalogue text: nested deeper than " + std::to_string(kMaxJsonDepth) +
                                   " levels, not read");
        if (!ok) return nullptr;
        index = builder.finish();
        if (index) index->own_text_ = std::string(text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return index;
}

CatalogFault check_catalog_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    FileStamp stamp;
    CatalogFault fault = CatalogFault::none;
    const int fd = open_catalogue(path, stamp, fault, max_bytes);
    if (fd < 0) return fault;
    CatalogFault result = CatalogFault::not_json;
    try {
        CatalogIndexBuilder builder(false, static_cast<uint64_t>(stamp.size));
        if (read_file_into(fd, stamp, path.filename().string(), builder)) {
            using Shape = CatalogIndexBuilder::Shape;
            if (builder.shape() == Shape::object || builder.shape() == Shape::list)
                result = CatalogFault::none;
            else if (builder.shape() == Shape::value)
                result = CatalogFault::not_catalog;
        }
    } catch (const std::bad_alloc&) {
        result = CatalogFault::unreadable;
    }
    ::close(fd);
    return result;
}

void CatalogIndex::TextStore::Unmap::operator()(char* p) const { ::munmap(p, size); }

CatalogIndex::TextStore::Block CatalogIndex::TextStore::new_block(std::size_t size) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // In pages of 2 MB where the system offers them: each page is touched
    // once as the index fills, and small pages made that the most of its
    // cost on a virtual machine.
    ::madvise(p, size, MADV_HUGEPAGE);
    return Block(static_cast<char*>(p), Unmap{size});
}

CatalogIndex::TextStore::Ref CatalogIndex::TextStore::add(std::string_view text) {
    static constexpr std::size_t kBlock = 2u << 20;
    if (blocks_.empty() || text.size() > room_ - used_) {
        room_ = (std::max<std::size_t>(text.size(), 1) + kBlock - 1) / kBlock * kBlock;
        blocks_.push_back(new_block(room_));
        used_ = 0;
    }
    const Ref at{static_cast<std::uint32_t>(blocks_.size() - 1), static_cast<std::uint32_t>(used_)};
    if (!text.empty()) std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
    used_ += text.size();
    return at;
}

CatalogIndex::~CatalogIndex() {
    if (fd_ >= 0) ::close(fd_);
}

std::string_view CatalogIndex::element_text(std::size_t k) const {
    const Element& e = elements_[k];
    return texts_.get(e.text, e.length);
}

std::string_view CatalogIndex::title_lower(std::size_t t) const {
    const Search& s = search_[t];
    return search_texts_.get(s.text, s.title);
}

std::string_view CatalogIndex::artist_lower(std::size_t t) const {
    const Search& s = search_[t];
    return search_texts_.get(s.text, std::uint64_t{s.title} + s.artist).substr(s.title);
}

bool CatalogIndex::title_is_text(std::size_t t) const { return search_[t].title_text; }
bool CatalogIndex::artist_is_text(std::size_t t) const { return search_[t].artist_text; }

CoverPlace CatalogIndex::cover_place(std::size_t k) const {
    const Element& e = elements_[k];
    CoverPlace at;
    if (e.cover_length == 0) return at;
    at.stamp = stamp_;
    at.offset = e.cover_offset;
    at.length = e.cover_length;
    at.lead = e.cover_lead;
    return at;
}

Json CatalogIndex::element(std::size_t k, Covers covers) const {
    Json e = parse_value(element_text(k));
    if (covers == Covers::with && elements_[k].cover_length > 0)
        e["cover_b64"] = read_cover(cover_place(k)).value_or(std::string());
    return e;
}

Json CatalogIndex::document(std::size_t count, Covers covers) const {
    if (!has_list_) return top_;
    Json list = Json::array();
    const std::size_t n = std::min(count, elements_.size());
    list.get_ref<Json::array_t&>().reserve(n);
    for (std::size_t k = 0; k < n; ++k) list.push_back(element(k, covers));
    Json doc = top_;
    doc["entries"] = std::move(list);
    return doc;
}

CatalogTrack CatalogIndex::track(std::size_t t) const {
    const std::size_t k = tracks_[t];
    CatalogTrack track;
    const std::uint32_t* lengths = packed_.lengths.data() + t * TrackUnpacker::texts_per_track();
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < TrackUnpacker::texts_per_track(); ++i) size += lengths[i];
    TrackUnpacker unpacker(packed_, packed_.texts.get(packed_.at[t], size), t);
    CatalogTrack::fields(track, unpacker);
    track._cover_place = cover_place(k);
    if (track._cover_place.length > 0) track._cover_place.entry = static_cast<uint32_t>(t);
    return track;
}

std::optional<std::string> CatalogIndex::cover_token(const CoverPlace& at) const {
    if (!(at.stamp == stamp_) || at.length < 2 || at.lead <= kCoverKey.size() || at.lead > at.offset)
        return std::nullopt;
    const uint64_t from = at.offset - at.lead;
    const uint64_t size = at.lead + at.length;
    std::string span;
    if (fd_ < 0) {
        if (from > own_text_.size() || size > own_text_.size() - from) return std::nullopt;
        span = own_text_.substr(from, size);
    } else {
        // Replaced since, the file is still read as it was; changed in place,
        // it is not read at all.
        struct stat st{};
        if (::fstat(fd_, &st) != 0 || !(stamp_of(st) == stamp_)) return std::nullopt;
        span.resize(size);
        for (size_t got = 0; got < size;) {
            const ssize_t n = ::pread(fd_, span.data() + got, size - got, static_cast<off_t>(from + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<size_t>(n);
        }
    }
    const std::string_view all(span);
    const std::string_view between = all.substr(kCoverKey.size(), at.lead - kCoverKey.size());
    if (all.substr(0, kCoverKey.size()) != kCoverKey || std::count(between.begin(), between.end(), ':') != 1 ||
        between.find_first_not_of(" \t\r\n:") != std::string_view::npos)
        return std::nullopt;
    if (span[at.lead] != '"' || span.back() != '"') return std::nullopt;
    span.erase(0, at.lead);
    return span;
}

std::optional<std::string> CatalogIndex::read_cover(const CoverPlace& at) const {
    std::optional<std::string> token = cover_token(at);
    if (!token) return std::nullopt;
    if (token->find('\\') == std::string::npos) return token->substr(1, token->size() - 2);
    const Json text = parse_value(*token);
    if (!text.is_string()) return std::nullopt;
    return text.get<std::string>();
}

}  // namespace tv
