#include "core/content/custom_content.hpp"

#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "core/base/file_cache.hpp"
#include "core/base/console.hpp"
#include "core/base/paths.hpp"
#include "core/base/record_fields.hpp"

namespace tv {

std::string _loc(const Json& entry, const std::string& key) {
    if (!entry.is_object()) return "";
    std::string lang = "de";
    try {
        lang = get_current_language();
    } catch (...) {
    }
    // An empty translation falls back to the plain text.
    std::string text = rec::text(entry, (key + "_" + lang).c_str());
    if (text.empty()) text = rec::text(entry, key.c_str());
    return text;
}

std::string row_text(const Json& row, const std::string& key) {
    if (!row.is_object()) return "";
    const std::string text_key = rec::text(row, (key + "_key").c_str());
    return text_key.empty() ? _loc(row, key) : t(text_key);
}

std::vector<Json> _load_custom(const std::string& filename) {
    std::vector<Json> out;
    try {
        const std::shared_ptr<const Json> data =
            read_json_file_cached(userdata_path(filename), kMaxCustomContentBytes);
        if (!data->is_array()) return out;
        for (const Json& entry : *data)
            if (entry.is_object()) out.push_back(entry);
    } catch (...) {
        out.clear();
    }
    return out;
}

std::shared_ptr<const std::vector<Json>> shared_merge(const std::string& filename, const std::vector<Json>& builtin,
                                                      std::initializer_list<const char*> text_keys,
                                                      std::initializer_list<const char*> number_keys) {
    std::shared_ptr<const Json> data;
    try {
        data = read_json_file_cached(userdata_path(filename), kMaxCustomContentBytes);
    } catch (...) {
        // read as no user rows, as _load_custom does
    }
    struct Kept {
        std::shared_ptr<const Json> from;
        std::shared_ptr<const std::vector<Json>> merged;
    };
    static std::mutex mutex;
    static std::map<std::pair<std::string, const std::vector<Json>*>, Kept> kept;
    std::lock_guard lock(mutex);
    Kept& k = kept[{filename, &builtin}];
    if (!k.merged || k.from != data) {
        std::vector<Json> rows;
        if (data && data->is_array())
            for (const Json& entry : *data)
                if (entry.is_object()) rows.push_back(entry);
        k.merged = std::make_shared<const std::vector<Json>>(
            _merge(builtin, keep_complete(std::move(rows), text_keys, number_keys)));
        k.from = data;
    }
    return k.merged;
}

std::vector<Json> _merge(const std::vector<Json>& builtin, const std::vector<Json>& custom) {
    std::vector<Json> merged(builtin);
    std::unordered_map<std::string, size_t> position;
    for (size_t i = 0; i < builtin.size(); ++i) {
        const std::string id = rec::text(builtin[i], "id");
        if (!id.empty()) position.emplace(id, i);
    }
    for (const Json& entry : custom) {
        const std::string id = rec::text(entry, "id");
        if (!id.empty()) {
            auto it = position.find(id);
            if (it != position.end()) {
                merged[it->second] = entry;
                continue;
            }
        }
        merged.push_back(entry);
    }
    return merged;
}

std::vector<Json> keep_complete(std::vector<Json> rows, std::initializer_list<const char*> text_keys,
                                std::initializer_list<const char*> number_keys) {
    std::vector<Json> out;
    out.reserve(rows.size());
    for (auto& row : rows) {
        if (!row.is_object()) continue;
        bool ok = true;
        for (const char* k : text_keys) ok = ok && rec::opt_text(row, k).has_value();
        for (const char* k : number_keys) ok = ok && rec::has_number(row, k);
        if (ok) out.push_back(std::move(row));
    }
    return out;
}

bool save_custom_entries(const std::string& filename, const std::vector<Json>& entries, std::string* reason) {
    try {
        Json list = Json::array();
        for (const Json& e : entries) list.push_back(e);
        // Entries made by hand in a file that cannot be read are kept beside.
        const std::filesystem::path path = userdata_path(filename);
        if (!keep_unreadable_beside(path, is_json_list, "Custom", kMaxCustomContentBytes)) {
            if (reason) *reason = filename + ": unreadable and could not be kept beside";
            return false;
        }
        write_json_file(path, list, 2, false);
        return true;
    } catch (const std::exception& e) {
        log_tagged("Custom", e.what());
        if (reason) *reason = e.what();
        return false;
    }
}

}  // namespace tv
