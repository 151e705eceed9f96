/*
 * Converts between UTF-8 bytes and code points and builds the text helpers on top of that.
 * decode_one is the single validator: decode, length, is_valid, substr and drop_invalid all step
 * through the text with it. decode, drop_invalid and repair differ only in what they do with a
 * byte that starts no valid sequence: keep it as the Latin-1 code point, drop it, or re-encode it.
 * Case mapping, letter classes and white space come from ICU for each code point, so every helper
 * that decodes first accepts malformed input without failing.
 */
#include "core/base/utf8.hpp"

#include <locale.h>
#include <unicode/uchar.h>

#include <cmath>
#include <cstdlib>

namespace tv::utf8 {

namespace {

// Decodes one sequence at s[i]; returns its length or 0 when malformed.
size_t decode_one(std::string_view s, size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        return 1;
    }
    size_t len;
    char32_t cp;
    char32_t min;
    // The lead byte fixes the sequence length, its payload bits and the smallest code point that
    // length may carry. A continuation byte (0x80-0xBF) or a lead of 0xF8 and up falls to the last
    // branch and is malformed.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed rather than read past the end.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // This rejects overlong forms, values past U+10FFFF and UTF-16 surrogates: C0 80 builds 0,
    // below the minimum 0x80, and F4 90 80 80 builds 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

// This applies a one-to-one code point mapping. Invalid bytes reach f as their Latin-1 code
// points, so the result is always well-formed.
template <class F>
std::string map_code_points(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) append(out, f(c));
    return out;
}

}  // namespace

// Writes c as one to four bytes, chosen by its range: U+00E9 lies below 0x800 and becomes C3 A9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Walks the sequences of `s`: each valid one goes to `valid` (code point, its bytes), each byte
// that starts none to `invalid`.
namespace {
template <class Valid, class Invalid>
void walk_sequences(std::string_view s, Valid valid, Invalid invalid) {
    size_t i = 0;
    while (i < s.size()) {
        char32_t c;
        const size_t n = decode_one(s, i, c);
        // A failing byte is passed on alone and the walk resumes at the next byte, so a valid
        // sequence right after a stray byte is still found.
        if (n == 0) {
            invalid(static_cast<unsigned char>(s[i]));
            ++i;
        } else {
            valid(c, s.substr(i, n));
            i += n;
        }
    }
}
}  // namespace

std::u32string decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    // An invalid byte becomes the code point of the same value, which is how repair ends up
    // reading it as Latin-1.
    walk_sequences(s, [&](char32_t c, std::string_view) { out.push_back(c); },
         [&](unsigned char byte) { out.push_back(byte); });
    return out;
}

std::string drop_invalid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    walk_sequences(s, [&](char32_t, std::string_view bytes) { out.append(bytes); }, [](unsigned char) {});
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) append(out, c);
    return out;
}

bool is_valid(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        char32_t c;
        size_t n = decode_one(s, i, c);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string repair(std::string_view s) {
    // Valid text is copied unchanged; only broken text pays for the decode and re-encode.
    if (is_valid(s)) return std::string(s);
    return encode(decode(s));
}

size_t length(std::string_view s) {
    size_t count = 0;
    size_t i = 0;
    while (i < s.size()) {
        char32_t c;
        size_t n = decode_one(s, i, c);
        // Each invalid byte counts as one code point, as in decode, so the count equals
        // decode(s).size().
        i += n == 0 ? 1 : n;
        ++count;
    }
    return count;
}

std::string substr(std::string_view s, size_t start, size_t n) {
    // Valid text up to the end of the cut is sliced as bytes: titles are cut
    // many times a week, nearly always shorter than the cut. A stray byte
    // before the end takes the long way, which re-encodes it.
    size_t i = 0;
    size_t count = 0;
    size_t from = std::string_view::npos;
    bool valid = true;
    // The loop counts code points as it walks. from marks the byte where code point start begins,
    // and the walk stops once n code points follow it, so bytes after the cut are never examined.
    // A start beyond the end leaves from unset and gives an empty result.
    while (i < s.size()) {
        if (count == start) from = i;
        if (from != std::string_view::npos && count - start >= n) break;
        char32_t c;
        const size_t len = decode_one(s, i, c);
        if (len == 0) {
            valid = false;
            break;
        }
        i += len;
        ++count;
    }
    if (valid) return from == std::string_view::npos ? std::string() : std::string(s.substr(from, i - from));
    // Here the cut is taken on the decoded text, so invalid bytes inside it come out as Latin-1
    // code points.
    std::u32string cps = decode(s);
    if (start >= cps.size()) return {};
    return encode(std::u32string_view(cps).substr(start, n));
}

std::string truncate(std::string_view s, size_t n) { return substr(s, 0, n); }

std::string truncate_words(std::string_view s, size_t n) {
    std::u32string points = decode(s);
    // Text that already fits is returned as its original bytes, invalid ones included.
    if (points.size() <= n) return std::string(s);
    // Cut in a word: back to the blank before it, when there is one.
    if (points[n] != U' ')
        if (const size_t blank = points.find_last_of(U' ', n); blank != std::u32string::npos && blank > 0) n = blank;
    points.resize(n);
    while (!points.empty() && points.back() == U' ') points.pop_back();
    return encode(points);
}

std::string to_lower(std::string_view s) {
    return map_code_points(s, [](char32_t c) { return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))); });
}

std::string to_upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : decode(s)) {
        if (c == U'ß') {  // the one full mapping players meet: "ß" -> "SS"
            out += "SS";
            continue;
        }
        // Every other code point takes ICU's simple one-to-one upper case.
        append(out, static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
    }
    return out;
}

namespace {
bool is_cased(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }
}  // namespace

std::string title(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool prev_cased = false;
    for (char32_t c : decode(s)) {
        const bool cased = is_cased(c);
        if (cased) {
            // A cased letter after another cased letter is lowered. After anything uncased, such
            // as a digit, an apostrophe or a blank, it takes the title-case form, which for
            // digraph letters such as ǆ differs from upper case.
            c = prev_cased ? static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)))
                           : static_cast<char32_t>(u_totitle(static_cast<UChar32>(c)));
        }
        prev_cased = cased;
        append(out, c);
    }
    return out;
}

bool is_alpha(char32_t c) { return u_isalpha(static_cast<UChar32>(c)); }
bool is_alnum(char32_t c) { return u_isalnum(static_cast<UChar32>(c)); }
bool is_digit(char32_t c) { return u_isdigit(static_cast<UChar32>(c)); }
// This is ICU's White_Space property plus the four information separators U+001C to U+001F, which
// strip therefore also removes.
bool is_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) || c == U'\x1c' || c == U'\x1d' || c == U'\x1e' || c == U'\x1f'; }

std::string strip(std::string_view s) {
    std::u32string cps = decode(s);
    size_t b = 0;
    size_t e = cps.size();
    while (b < e && is_space(cps[b])) ++b;
    while (e > b && is_space(cps[e - 1])) --e;
    // Trimming works on decoded code points, so a no-break space or an ideographic space at either
    // end goes too; all-blank text gives an empty string.
    return encode(std::u32string_view(cps).substr(b, e - b));
}

// Works byte by byte: no byte of a multi-byte sequence lies in A-Z, so UTF-8 text passes through
// unchanged.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        // An empty input or a trailing separator still adds a final empty piece: "a," gives "a"
        // and "".
        const size_t pos = s.find(sep, start);
        parts.emplace_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

std::optional<double> parse_decimal(std::string_view text) {
    // The text is stripped first, then one sign is taken. The word check ignores case, so "-Inf"
    // gives minus infinity.
    const std::string s = strip(text);
    if (s.empty()) return std::nullopt;
    std::string_view body = s;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    const std::string word = ascii_lower(body);
    if (word == "inf" || word == "infinity") return negative ? -INFINITY : INFINITY;
    if (word == "nan") return NAN;
    // The digits without underscores, checked on the way.
    std::string clean = negative ? "-" : "";
    bool digit_before = false;
    bool seen_digit = false, seen_dot = false, seen_exp = false;
    // Builds in clean the text that strtod_l will see, refusing any character the format does not
    // allow.
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digit_before = true;
            seen_digit = true;
        } else if (c == '_') {
            // An underscore needs a digit on each side, so "1__0", "_1" and "1_" fail. "1._5"
            // fails too, because the dot clears digit_before.
            const bool digit_after = i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '9';
            if (!digit_before || !digit_after) return std::nullopt;
            digit_before = false;
        } else if (c == '.' && !seen_dot && !seen_exp) {
            clean += c;
            seen_dot = true;
            digit_before = false;
        } else if ((c == 'e' || c == 'E') && seen_digit && !seen_exp) {
            clean += 'e';
            seen_exp = true;
            digit_before = false;
            if (i + 1 < body.size() && (body[i + 1] == '+' || body[i + 1] == '-')) clean += body[++i];
            if (i + 1 >= body.size()) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!seen_digit) return std::nullopt;
    if (clean.back() == 'e' || clean.back() == '+' || clean.back() == '-') return std::nullopt;
    // The game runs in the player's locale, where the fraction may be
    // written with a comma; tags always use the dot.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    char* end = nullptr;
    // The static C locale is made on first use and then reused, so a comma-decimal process locale
    // cannot change how "2.5" is read. The parse must consume the whole cleaned text to count.
    const double v = strtod_l(clean.c_str(), &end, c_locale);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return v;
}

}  // namespace tv::utf8
