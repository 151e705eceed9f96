#include "core/base/json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tv {

namespace {

// Text that needs no escape and no check: printable ASCII without quote or
// backslash. Anything else goes through the general writer. Sixteen bytes
// are looked at at once: a save's covers are megabytes of such text.
bool plain_ascii(std::string_view s) {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 16; p += 16, n -= 16) {
        Bytes b;
        std::memcpy(&b, p, 16);
        // Each lane all ones where the byte needs care.
        const Bytes odd = (b < 0x20) | (b >= 0x80) | (b == '"') | (b == '\\');
        std::uint64_t halves[2];
        std::memcpy(halves, &odd, 16);
        if (halves[0] | halves[1]) return false;
    }
    for (; n > 0; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
}

}  // namespace

void append_json_indent(std::string& out, int indent) { out.append(static_cast<std::size_t>(indent), ' '); }

void append_json_string(std::string& out, std::string_view s) {
    if (plain_ascii(s)) {
        out += '"';
        out += s;
        out += '"';
    } else {
        out += dump_json(Json(std::string(s)), -1);
    }
}

void append_json_number(std::string& out, std::int64_t v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_json_number(std::string& out, std::uint64_t v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_json_number(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // The general writer's own float form: shortest exact digits, "1.0" for
    // a whole value, an exponent beyond 15 digits.
    char buf[64];
    out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, v));
}

void append_json_text(std::string& out, const Json& v, int indent) {
    switch (v.type()) {
        case Json::value_t::object: {
            if (v.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ",\n";
                first = false;
                append_json_indent(out, indent + 2);
                append_json_string(out, it.key());
                out += ": ";
                append_json_text(out, it.value(), indent + 2);
            }
            out += '\n';
            append_json_indent(out, indent);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (v.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            bool first = true;
            for (const Json& e : v) {
                if (!first) out += ",\n";
                first = false;
                append_json_indent(out, indent + 2);
                append_json_text(out, e, indent + 2);
            }
            out += '\n';
            append_json_indent(out, indent);
            out += ']';
            return;
        }
        case Json::value_t::string:
            append_json_string(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::number_integer:
            append_json_number(out, v.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned:
            append_json_number(out, v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            append_json_number(out, v.get<double>());
            return;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::null:
            out += "null";
            return;
        default:
            // Nothing else is written by the game; the general writer knows it anyway.
            out += dump_json(v, -1);
            return;
    }
}

}  // namespace tv
