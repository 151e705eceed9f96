/*
 * Fills placeholders such as "{pct:.0f}" in a text. format_named walks the text, turns "{{" and
 * "}}" into single braces, splits each field at its first colon into a name and a spec, and hands
 * the name's value and the spec to format_value. format_value reads the spec into a Spec with
 * parse_spec, then sends texts to pad_text, whole numbers to format_int and floats to
 * format_float. Both number paths end in finish_number for sign, grouping and padding, and
 * with_marks swaps in the language's marks last. A failure at any step makes the whole text
 * nothing.
 */
#include "core/base/named_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/utf8.hpp"

namespace tv {

// NaN and the infinities fail isfinite and stay floats; 71.0 becomes 71, while 2.5 stays 2.5.
TValue as_stored(double x) {
    // Within the range where every whole double is exact as a long long.
    if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e15) return static_cast<long long>(x);
    return x;
}

std::string float_repr(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    char buf[64];
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double.
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci looks like "-1.2345e+03" or "5e-01"
    const size_t epos = sci.find('e');
    const int exp = std::atoi(sci.c_str() + epos + 1);
    std::string mant = sci.substr(0, epos);
    bool neg = false;
    if (!mant.empty() && mant[0] == '-') {
        neg = true;
        mant.erase(0, 1);
    }
    // The significant digits without their point, e.g. "1.2345e+03" gives "12345" with exp 3.
    std::string digits;
    for (char c : mant)
        if (c != '.') digits.push_back(c);
    std::string out;
    // Exponents -4 to 15 are written out in full. With exp 3 and "12345", int_len is 4, giving
    // "1234.5". With exp 15 and "1", it gives a 1, fifteen zeros and ".0". With exp -3 and "15",
    // it gives "0.0015".
    if (exp >= -4 && exp < 16) {
        if (exp >= 0) {
            const size_t int_len = static_cast<size_t>(exp) + 1;
            if (digits.size() <= int_len) {
                out = digits + std::string(int_len - digits.size(), '0') + ".0";
            } else {
                out = digits.substr(0, int_len) + "." + digits.substr(int_len);
            }
        } else {
            out = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
        }
    } else {
        // Beyond that range the digits get an exponent of at least two digits: 1e16 gives "1e+16"
        // and 1.5e-5 gives "1.5e-05".
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out += ebuf;
    }
    return neg ? "-" + out : out;
}

namespace {

// The widest field and the longest precision a placeholder may ask for. The
// texts use a few characters; a hand-edited language file asking for a
// billion would otherwise fill memory (or overflow the count).
constexpr int kMaxFieldSize = 1000;

// The digits of a width or precision; false when they ask for more than
// kMaxFieldSize.
bool parse_size(const std::u32string& cps, size_t& i, int& out) {
    out = 0;
    // The bound is checked after each digit, so out never exceeds 10009 and cannot overflow.
    while (i < cps.size() && cps[i] >= U'0' && cps[i] <= U'9') {
        out = out * 10 + static_cast<int>(cps[i++] - U'0');
        if (out > kMaxFieldSize) return false;
    }
    return true;
}

// A placeholder's parsed format. Here width -1, precision -1 and type 0 mean "not given", and sign
// '-' means only negatives are marked.
struct Spec {
    char32_t fill = U' ';
    char align = 0;  // < > ^ =
    char sign = '-';
    bool alternate = false;
    bool zero = false;
    int width = -1;
    char grouping = 0;  // , or _
    int precision = -1;
    char type = 0;
};

// Reads [[fill]align][sign][#][0][width][grouping][.precision][type] over code points, so the fill
// may be any character. Returns false on anything left over or out of place.
bool parse_spec(const std::string& s, Spec& spec) {
    std::u32string cps = utf8::decode(s);
    size_t i = 0;
    auto is_align = [](char32_t c) { return c == U'<' || c == U'>' || c == U'^' || c == U'='; };
    // A fill is taken only when the second character is an align mark: "*^10" has fill '*', while
    // "<5" has only an align.
    if (cps.size() >= 2 && is_align(cps[1])) {
        spec.fill = cps[0];
        spec.align = static_cast<char>(cps[1]);
        i = 2;
    } else if (!cps.empty() && is_align(cps[0])) {
        spec.align = static_cast<char>(cps[0]);
        i = 1;
    }
    if (i < cps.size() && (cps[i] == U'+' || cps[i] == U'-' || cps[i] == U' ')) spec.sign = static_cast<char>(cps[i++]);
    if (i < cps.size() && cps[i] == U'#') { spec.alternate = true; ++i; }
    // A leading '0' is the zero flag and the digits after it are the width: "05" gives zero
    // padding to 5.
    if (i < cps.size() && cps[i] == U'0') { spec.zero = true; ++i; }
    if (i < cps.size() && cps[i] >= U'0' && cps[i] <= U'9' && !parse_size(cps, i, spec.width)) return false;
    if (i < cps.size() && (cps[i] == U',' || cps[i] == U'_')) spec.grouping = static_cast<char>(cps[i++]);
    if (i < cps.size() && cps[i] == U'.') {
        ++i;
        // A point must be followed by at least one digit; ".f" fails.
        if (i >= cps.size() || !(cps[i] >= U'0' && cps[i] <= U'9')) return false;
        if (!parse_size(cps, i, spec.precision)) return false;
    }
    if (i < cps.size()) {
        const char32_t c = cps[i++];
        // The char cast keeps only the low byte, so the c > 127 test stops a non-ASCII code point
        // from passing as a type letter.
        if (std::string_view("sdnfFeEgG%xXobc").find(static_cast<char>(c)) == std::string_view::npos || c > 127) return false;
        spec.type = static_cast<char>(c);
    }
    // Trailing characters fail the spec, e.g. ".2fx".
    return i == cps.size();
}

// Puts sep before each run of three digits from the right: "1234567" becomes "1,234,567".
std::string group_digits(const std::string& int_part, char sep) {
    if (!sep) return int_part;
    std::string out;
    const size_t n = int_part.size();
    for (size_t k = 0; k < n; ++k) {
        out.push_back(int_part[k]);
        const size_t left = n - k - 1;
        if (left > 0 && left % 3 == 0) out.push_back(sep);
    }
    return out;
}

// Applies sign, grouping, width and alignment to a number's digits.
std::string finish_number(bool negative, std::string body, const Spec& spec) {
    // body: digits with optional fraction/exponent, no sign
    if (spec.grouping) {
        // Only the leading digits are grouped, so "1234567.891" becomes "1,234,567.891" and a
        // fraction or exponent is left alone.
        size_t end = body.find_first_not_of("0123456789");
        if (end == std::string::npos) end = body.size();
        body = group_digits(body.substr(0, end), spec.grouping) + body.substr(end);
    }
    std::string sign;
    if (negative) sign = "-";
    else if (spec.sign == '+') sign = "+";
    else if (spec.sign == ' ') sign = " ";
    // With no align given, the '0' flag pads with zeros between sign and digits; otherwise the
    // number is right-aligned with spaces. Example: -42 with "06" has len 3 and pad 3, giving
    // "-00042".
    char align = spec.align ? spec.align : (spec.zero ? '=' : '>');
    char32_t fill = spec.align ? spec.fill : (spec.zero ? U'0' : U' ');
    // The length is counted through utf8::length, so multi-byte characters are measured as the
    // code counts them, not in bytes.
    const int len = static_cast<int>(sign.size() + utf8::length(body));
    if (spec.width <= len) return sign + body;
    const auto pad = static_cast<size_t>(spec.width - len);
    std::string f;
    utf8::append(f, fill);
    auto repeat = [&](size_t n) { std::string r; for (size_t k = 0; k < n; ++k) r += f; return r; };
    switch (align) {
        case '<': return sign + body + repeat(pad);
        // Centring puts the odd extra fill on the right: a pad of 5 gives 2 before and 3 after.
        case '^': return repeat(pad / 2) + sign + body + repeat(pad - pad / 2);
        case '=': return sign + repeat(pad) + body;
        default: return repeat(pad) + sign + body;
    }
}

// Texts and 'c' characters align left unless told otherwise.
std::string pad_text(const std::string& s, const Spec& spec) {
    const int len = static_cast<int>(utf8::length(s));
    if (spec.width <= len) return s;
    const auto pad = static_cast<size_t>(spec.width - len);
    std::string f;
    utf8::append(f, spec.fill);
    auto repeat = [&](size_t n) { std::string r; for (size_t k = 0; k < n; ++k) r += f; return r; };
    switch (spec.align ? spec.align : '<') {
        case '>': return repeat(pad) + s;
        case '^': return repeat(pad / 2) + s + repeat(pad - pad / 2);
        default: return s + repeat(pad);
    }
}

std::optional<std::string> format_float(double x, const Spec& spec) {
    // Going by signbit, -0.0 keeps its minus, while NaN never gets a sign.
    const bool neg = std::signbit(x) && !std::isnan(x);
    const double a = std::fabs(x);
    char type = spec.type;
    std::string body;
    char buf[512];
    // Infinity and NaN ignore precision; a '%' type only appends the percent sign.
    if (std::isinf(a) || std::isnan(a)) {
        body = std::isnan(a) ? "nan" : "inf";
        if (type == '%') body += "%";
        return finish_number(neg, body, spec);
    }
    // Precision defaults to 6 and is capped at 300 in each snprintf below.
    const int prec = spec.precision < 0 ? 6 : spec.precision;
    switch (type) {
        case 'f': case 'F':
            std::snprintf(buf, sizeof buf, "%.*f", std::min(prec, 300), a);
            body = buf;
            break;
        case 'e': case 'E':
            std::snprintf(buf, sizeof buf, type == 'e' ? "%.*e" : "%.*E", std::min(prec, 300), a);
            body = buf;
            break;
        case '%':
            std::snprintf(buf, sizeof buf, "%.*f", std::min(prec, 300), a * 100.0);
            body = std::string(buf) + "%";
            break;
        case 'g': case 'G': case 'n':
            // A precision of 0 counts as 1 for %g. Here 'n' formats like 'g', and its marks come
            // later from with_marks.
            std::snprintf(buf, sizeof buf, type == 'G' ? "%.*G" : "%.*g", std::max(1, std::min(prec, 300)), a);
            body = buf;
            break;
        case 0:
            // With no type and no precision, the shortest exact form is used. With a precision, %g
            // is used, and ".0" is added when no point or exponent shows: 3.0 with ".3" prints
            // "3", which becomes "3.0".
            if (spec.precision < 0) {
                body = float_repr(a);
            } else {
                std::snprintf(buf, sizeof buf, "%.*g", std::max(1, std::min(prec, 300)), a);
                body = buf;
                if (body.find_first_of(".e") == std::string::npos) body += ".0";
            }
            break;
        default:
            return std::nullopt;
    }
    return finish_number(neg, body, spec);
}

std::optional<std::string> format_int(long long v, const Spec& spec) {
    switch (spec.type) {
        case 0: case 'd': case 'n': {
            // A precision is rejected for decimal whole numbers.
            if (spec.precision >= 0) return std::nullopt;
            const bool neg = v < 0;
            std::string body = std::to_string(v);
            // The minus from to_string is dropped, so the smallest long long needs no negation.
            if (neg) body.erase(0, 1);
            return finish_number(neg, body, spec);
        }
        case 'x': case 'X': case 'o': case 'b': {
            const bool neg = v < 0;
            // The magnitude is taken as -(v + 1) + 1, so the smallest long long does not overflow
            // on negation: v = -5 gives 4 + 1 = 5.
            unsigned long long u = neg ? static_cast<unsigned long long>(-(v + 1)) + 1 : static_cast<unsigned long long>(v);
            const int base = spec.type == 'o' ? 8 : spec.type == 'b' ? 2 : 16;
            std::string body;
            const char* digits = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            // The do-while writes "0" for zero.
            do { body.insert(body.begin(), digits[u % static_cast<unsigned>(base)]); u /= static_cast<unsigned>(base); } while (u);
            Spec s = spec;
            // Grouping is dropped for hex, octal and binary, so a "," is ignored there rather than
            // rejected.
            s.grouping = 0;
            return finish_number(neg, body, s);
        }
        case 'c': {
            // Only a character of Unicode has a UTF-8 form.
            if (v < 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return std::nullopt;
            std::string out;
            utf8::append(out, static_cast<char32_t>(v));
            return pad_text(out, spec);
        }
        case 's':
            return std::nullopt;
        default:
            // Float types on a whole number go through the float path: 3 with ".1f" gives "3.0".
            return format_float(static_cast<double>(v), spec);
    }
}

}  // namespace

namespace {

// A number written with English marks, rewritten with others. The padding
// keeps its own character.
std::optional<std::string> with_marks(std::optional<std::string> number, const Spec& spec, NumberMarks marks) {
    // English marks leave the text as it is. Otherwise each ',' and '.' is rewritten once in a
    // single pass, so a swap works: "1,234.5" becomes "1.234,5".
    if (!number || (marks.group == ',' && marks.decimal == '.')) return number;
    for (char& c : *number) {
        // Padding characters are skipped only when an align was given, since only then is the fill
        // the spec's own.
        if (spec.align && static_cast<char32_t>(c) == spec.fill) continue;
        if (c == ',') c = marks.group;
        else if (c == '.') c = marks.decimal;
    }
    return number;
}

}  // namespace

std::optional<std::string> format_value(const TValue& value, const std::string& spec_text, NumberMarks marks) {
    Spec spec;
    if (!parse_spec(spec_text, spec)) return std::nullopt;
    const auto& v = value.get();
    if (std::holds_alternative<std::string>(v)) {
        // Texts accept only 's' or no type, and reject grouping, a sign or '=' alignment.
        if (spec.type != 0 && spec.type != 's') return std::nullopt;
        if (spec.grouping || spec.sign != '-' || spec.align == '=') return std::nullopt;
        std::string s = std::get<std::string>(v);
        // A precision shortens the text through utf8::truncate before padding.
        if (spec.precision >= 0) s = utf8::truncate(s, static_cast<size_t>(spec.precision));
        return pad_text(s, spec);
    }
    if (std::holds_alternative<long long>(v)) {
        // A 'c' result skips with_marks, so a character such as ',' stays as written.
        if (spec.type == 'c') return format_int(std::get<long long>(v), spec);
        return with_marks(format_int(std::get<long long>(v), spec), spec, marks);
    }
    // Floats reject whole-number and text types: 2.0 with "d" gives nothing.
    if (spec.type == 'd' || spec.type == 's' || spec.type == 'x' || spec.type == 'X' || spec.type == 'o' ||
        spec.type == 'b' || spec.type == 'c')
        return std::nullopt;
    return with_marks(format_float(std::get<double>(v), spec), spec, marks);
}

std::optional<std::string> format_named(const std::string& text, const TParams& params, NumberMarks marks) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '{') {
            if (i + 1 < n && text[i + 1] == '{') {
                out.push_back('{');
                i += 2;
                continue;
            }
            // A field ends at the first '}', so a spec cannot contain a brace.
            const size_t close = text.find('}', i + 1);
            if (close == std::string::npos) return std::nullopt;
            const std::string field = text.substr(i + 1, close - i - 1);
            if (field.find('{') != std::string::npos) return std::nullopt;  // nested specs are not used
            std::string name = field;
            std::string spec;
            const size_t colon = field.find(':');
            if (colon != std::string::npos) {
                name = field.substr(0, colon);
                spec = field.substr(colon + 1);
            }
            // Conversions such as "!r" are rejected.
            if (name.find('!') != std::string::npos) return std::nullopt;
            const TValue* value = nullptr;
            // The loop does not stop at a match, so with a repeated name the last pair wins.
            for (const auto& [k, v] : params)
                if (k == name) value = &v;
            if (!value) return std::nullopt;
            auto piece = format_value(*value, spec, marks);
            if (!piece) return std::nullopt;
            out += *piece;
            i = close + 1;
        } else if (c == '}') {
            if (i + 1 < n && text[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return std::nullopt;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace tv
