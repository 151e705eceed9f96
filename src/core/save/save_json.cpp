#include "core/save/save_json.hpp"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <string>

namespace tv {

namespace {

namespace dom = simdjson::dom;

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING, "a save is parsed where it was read");

void convert(dom::element e, Json& out) {
    switch (e.type()) {
        case dom::element_type::ARRAY: {
            out = Json::array();
            auto& list = out.get_ref<Json::array_t&>();
            dom::array a;
            if (e.get_array().get(a) != simdjson::SUCCESS) break;
            list.reserve(a.size());
            for (dom::element child : a) convert(child, list.emplace_back());
            break;
        }
        case dom::element_type::OBJECT: {
            out = Json::object();
            // Assigning by key keeps the first place and the later value of
            // a key written twice, as the general reader does.
            dom::object o;
            if (e.get_object().get(o) != simdjson::SUCCESS) break;
            for (dom::key_value_pair kv : o) convert(kv.value, out[std::string(kv.key)]);
            break;
        }
        case dom::element_type::INT64:
            out = e.get_int64().value_unsafe();
            break;
        case dom::element_type::UINT64:
            out = e.get_uint64().value_unsafe();
            break;
        case dom::element_type::DOUBLE:
            out = e.get_double().value_unsafe();
            break;
        case dom::element_type::STRING:
            out = std::string(e.get_string().value_unsafe());
            break;
        case dom::element_type::BOOL:
            out = e.get_bool().value_unsafe();
            break;
        case dom::element_type::NULL_VALUE:
            out = nullptr;
            break;
    }
}

// Text that needs no escape and no check: printable ASCII without quote or
// backslash. Anything else goes through the general writer.
bool plain_ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
    return true;
}

void put_text(std::string& out, const std::string& s) {
    if (plain_ascii(s)) {
        out += '"';
        out += s;
        out += '"';
    } else {
        out += dump_json(Json(s), -1);
    }
}

void put_indent(std::string& out, int n) { out.append(static_cast<std::size_t>(n), ' '); }

void put(std::string& out, const Json& v, int indent) {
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
                put_indent(out, indent + 2);
                put_text(out, it.key());
                out += ": ";
                put(out, it.value(), indent + 2);
            }
            out += '\n';
            put_indent(out, indent);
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
                put_indent(out, indent + 2);
                put(out, e, indent + 2);
            }
            out += '\n';
            put_indent(out, indent);
            out += ']';
            return;
        }
        case Json::value_t::string:
            put_text(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            char buf[24];
            const auto r = v.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>())
                                                  : std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
            out.append(buf, r.ptr);
            return;
        }
        case Json::value_t::number_float: {
            const double x = v.get<double>();
            if (!std::isfinite(x)) {
                out += "null";
                return;
            }
            // The general writer's own float form: shortest exact digits,
            // "1.0" for a whole value, an exponent beyond 15 digits.
            char buf[64];
            out.append(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, x));
            return;
        }
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::null:
            out += "null";
            return;
        default:
            // Nothing else reaches a save; the general writer knows it anyway.
            out += dump_json(v, -1);
            return;
    }
}

}  // namespace

std::string dump_save_text(const Json& value) {
    // A save is about as long as the last one.
    thread_local std::size_t last_size = 1 << 16;
    std::string out;
    out.reserve(last_size + last_size / 8);
    put(out, value, 0);
    last_size = out.size();
    return out;
}

std::optional<Json> parse_save_text(const std::string& text) {
    struct Reader {
        dom::parser parser;
        // Nested as deep as the game's readers take and no deeper.
        bool ready = parser.allocate(1 << 20, kMaxJsonDepth) == simdjson::SUCCESS;
    };
    thread_local Reader reader;
    dom::element root;
    if (reader.ready &&
        // In place when the text has the parser's padding behind it (as
        // read_regular_file leaves it), else copied into the parser's own
        // buffer, kept from the last read.
        reader.parser.parse(text).get(root) == simdjson::SUCCESS) {
        Json out;
        convert(root, out);
        return out;
    }
    // What the fast reader refuses (a byte-order mark, an integer beyond 64
    // bits, a file too deep) the general reader decides on.
    Json doc = parse_json(text, Json(Json::value_t::discarded));
    if (doc.is_discarded()) return std::nullopt;
    return doc;
}

}  // namespace tv
