#include "core/save/save_json.hpp"

#include <simdjson.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/base/json_text.hpp"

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
            auto& members = out.get_ref<Json::object_t&>();
            dom::object o;
            if (e.get_object().get(o) != simdjson::SUCCESS) break;
            // Room for all members at once: growing the list member by
            // member copies every key again and again.
            members.reserve(o.size());
            for (dom::key_value_pair kv : o) {
                // A key written twice keeps its first place and its later
                // value, as the general reader does.
                auto same = std::find_if(members.begin(), members.end(), [&](const auto& m) {
                    return m.first.size() == kv.key.size() && std::string_view(m.first) == kv.key;
                });
                if (same == members.end()) {
                    members.emplace_back(std::string(kv.key), Json());
                    convert(kv.value, members.back().second);
                } else {
                    convert(kv.value, same->second);
                }
            }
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

}  // namespace

std::string dump_save_text(const Json& value) {
    // A save is about as long as the last one.
    thread_local std::size_t last_size = 1 << 16;
    std::string out;
    out.reserve(last_size + last_size / 8);
    append_json_text(out, value, 0);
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
