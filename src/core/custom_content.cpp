/*
 * Loads user-made content lists kept as JSON arrays under the user data path, merges them over
 * built-in rows by id, and filters out rows missing typed fields. It also writes lists back and
 * picks localized text from an entry. Loading, saving and the language lookup each swallow
 * exceptions, turning them into an empty result, false or the "de" default.
 */
#include "core/custom_content.hpp"

#include <unordered_map>

#include "core/paths.hpp"

namespace tv {

namespace {

// Points to the value at `key` only when it is a non-empty string; otherwise nullptr.
const Json* non_empty_text(const Json& entry, const std::string& key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return nullptr;
    return &*it;
}

}  // namespace

// Example with key "name" in English: "name_en" if it is non-empty text, else "name" if it is a
// string, else "".
std::string _loc(const Json& entry, const std::string& key) {
    if (!entry.is_object()) return "";
    std::string lang = "de";
    try {
        lang = get_current_language();
    } catch (...) {
    }
    if (const Json* v = non_empty_text(entry, key + "_" + lang)) return v->get<std::string>();
    auto it = entry.find(key);
    if (it != entry.end() && it->is_string()) return it->get<std::string>();
    return "";
}

std::vector<Json> _load_custom(const std::string& filename) {
    std::vector<Json> out;
    try {
        Json data = read_json_file(userdata_path(filename), Json::array());
        if (!data.is_array()) return out;
        for (auto& entry : data)
            if (entry.is_object()) out.push_back(std::move(entry));
    } catch (...) {
        // Any exception yields an empty list rather than a partial one.
        out.clear();
    }
    return out;
}

// The first built-in row with an id keeps the position. A custom row with a known id replaces that
// row in place. One without an id, or with a new id, is appended, so two custom rows sharing a new
// id are both appended.
std::vector<Json> _merge(const std::vector<Json>& builtin, const std::vector<Json>& custom) {
    std::vector<Json> merged(builtin);
    std::unordered_map<std::string, size_t> position;
    for (size_t i = 0; i < builtin.size(); ++i) {
        if (const Json* id = non_empty_text(builtin[i], "id"))
            position.emplace(id->get<std::string>(), i);
    }
    for (const Json& entry : custom) {
        const Json* id = entry.is_object() ? non_empty_text(entry, "id") : nullptr;
        if (id) {
            auto it = position.find(id->get<std::string>());
            if (it != position.end()) {
                merged[it->second] = entry;
                continue;
            }
        }
        merged.push_back(entry);
    }
    return merged;
}

// Rows are taken by value and moved out. Text keys must be strings, empty ones included, and
// number keys must be numbers.
std::vector<Json> keep_complete(std::vector<Json> rows, std::initializer_list<const char*> text_keys,
                                std::initializer_list<const char*> number_keys) {
    std::vector<Json> out;
    out.reserve(rows.size());
    for (auto& row : rows) {
        if (!row.is_object()) continue;
        bool ok = true;
        for (const char* k : text_keys) {
            auto it = row.find(k);
            ok = ok && it != row.end() && it->is_string();
        }
        for (const char* k : number_keys) {
            auto it = row.find(k);
            ok = ok && it != row.end() && it->is_number();
        }
        if (ok) out.push_back(std::move(row));
    }
    return out;
}

// Replaces the file with the whole list; any exception gives false.
bool save_custom_entries(const std::string& filename, const std::vector<Json>& entries) {
    try {
        Json list = Json::array();
        for (const Json& e : entries) list.push_back(e);
        write_json_file(userdata_path(filename), list, 2, false);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace tv
