#include "core/music/catalog_check.hpp"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace tv {

namespace {

namespace od = simdjson::ondemand;

std::string_view trimmed(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' ||
                              token.back() == '\t'))
        token.remove_suffix(1);
    return token;
}

// Walks the document as the catalogue reader reads it, value by value, and
// keeps nothing: the reader's depth limit, its escapes and its numbers.
class Walk {
public:
    bool value(od::value v, int depth) {
        od::json_type type;
        if (v.type().get(type)) return false;
        switch (type) {
            case od::json_type::object: {
                if (depth >= kMaxJsonDepth) return false;
                od::object obj;
                if (v.get_object().get(obj)) return false;
                for (auto item : obj) {
                    od::field field;
                    std::string_view key;
                    if (std::move(item).get(field) || field.unescaped_key().get(key)) return false;
                    if (!value(field.value(), depth + 1)) return false;
                }
                return true;
            }
            case od::json_type::array: {
                if (depth >= kMaxJsonDepth) return false;
                od::array arr;
                if (v.get_array().get(arr)) return false;
                for (auto item : arr) {
                    od::value element;
                    if (std::move(item).get(element) || !value(element, depth + 1)) return false;
                }
                return true;
            }
            case od::json_type::string: {
                // The structure pass has checked the UTF-8 and the control
                // characters; only escapes are left to decode.
                const std::string_view token = trimmed(v.raw_json_token());
                if (token.find('\\') != std::string_view::npos) {
                    std::string_view text;
                    return !v.get_string().get(text);
                }
                od::raw_json_string raw;
                return !v.get_raw_json_string().get(raw);
            }
            case od::json_type::number: return number(v);
            case od::json_type::boolean: {
                bool b = false;
                return !v.get_bool().get(b);
            }
            case od::json_type::null: {
                bool is_null = false;
                return !v.is_null().get(is_null) && is_null;
            }
        }
        return false;
    }

private:
    // The reader takes every number as an integer while it fits and as a
    // double otherwise; one too large for a double is refused, one too
    // small reads as 0. Tokens of 20 characters and more it reads from
    // their text, since the fast reader gets some of them wrong.
    static bool number(od::value& v) {
        const std::string_view token = trimmed(v.raw_json_token());
        if (token.size() >= 20) {
            if (!is_json_number(token)) return false;
            double ignored = 0.0;
            [[maybe_unused]] const auto moved_on = v.get_double().get(ignored);
            double d = 0.0;
            const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
            if (ec == std::errc() && end == token.data() + token.size()) return true;
            if (ec != std::errc::result_out_of_range) return false;
            return !std::isinf(std::strtod(std::string(token).c_str(), nullptr));
        }
        od::number_type kind;
        if (v.get_number_type().get(kind)) return false;
        if (kind == od::number_type::signed_integer) {
            int64_t i = 0;
            if (!v.get_int64().get(i)) return true;
        } else if (kind == od::number_type::unsigned_integer) {
            uint64_t u = 0;
            if (!v.get_uint64().get(u)) return true;
        }
        double d = 0.0;
        return !v.get_double().get(d);
    }
};

}  // namespace

CatalogFault check_catalog_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
    // Read with the room behind the text that the fast reader looks into.
    static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);
    std::string text;
    switch (read_regular_file(path, max_bytes, text)) {
        case FileRead::ok: break;
        case FileRead::missing: return CatalogFault::missing;
        case FileRead::not_regular: return CatalogFault::not_regular;
        case FileRead::too_large: return CatalogFault::too_large;
        case FileRead::failed: return CatalogFault::unreadable;
    }
    const char* buf = text.data();
    const size_t size = text.size();
    // A byte-order mark at the very start is allowed.
    size_t skip = size >= 3 && std::memcmp(buf, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    size_t first = skip;
    while (first < size && (buf[first] == ' ' || buf[first] == '\n' || buf[first] == '\r' || buf[first] == '\t'))
        ++first;
    // A bare value at the top is read by the general reader, and is no catalogue.
    if (first < size && buf[first] != '[' && buf[first] != '{')
        return parse_json(text, Json(Json::value_t::discarded)).is_discarded() ? CatalogFault::not_json
                                                                               : CatalogFault::not_catalog;
    od::parser parser;
    od::document doc;
    // Zeroes behind the text, as the reader has them (the room is there already).
    text.resize(size + simdjson::SIMDJSON_PADDING, '\0');
    buf = text.data();
    if (parser.iterate(buf + skip, size - skip, text.size() - skip).get(doc)) return CatalogFault::not_json;
    od::value root;
    if (doc.get_value().get(root) || !Walk().value(root, 0)) return CatalogFault::not_json;
    // Nothing may follow the value.
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return CatalogFault::not_json;
    return CatalogFault::none;
}

}  // namespace tv
