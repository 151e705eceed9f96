#include "core/base/json_text.hpp"

#include <charconv>
#include <cmath>

namespace tv {

namespace {

// Text that needs no escape and no check: printable ASCII without quote or
// backslash. Anything else goes through the general writer.
bool plain_ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

void append_json_indent(std::string& out, int indent) { out.append(static_cast<std::size_t>(indent), ' '); }

void append_json_string(std::string& out, const std::string& s) {
    if (plain_ascii(s)) {
        out += '"';
        out += s;
        out += '"';
    } else {
        out += dump_json(Json(s), -1);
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
