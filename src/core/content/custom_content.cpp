/*
 * Reads, merges, checks and writes the user's own content lists. _load_custom and shared_merge
 * read through read_json_file_cached. shared_merge filters rows with keep_complete and lays them
 * over a built-in table with _merge, keeping one result per file and table under a mutex until the
 * cache hands out another parse. check_custom_records reports the first unfit entry of a file's
 * contents. save_custom_entries writes a whole list after keep_unreadable_beside has run. _loc and
 * row_text pick a row's text for the current language.
 */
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
        // If the language lookup throws, the text is taken in German.
        lang = get_current_language();
    } catch (...) {
    }
    // An empty translation falls back to the plain text.
    std::string text = rec::text(entry, (key + "_" + lang).c_str());
    // With lang "en" and an empty name_en, the plain "name" is used.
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
        // Any failure, even partway through, gives an empty list rather than some of the rows.
        out.clear();
    }
    return out;
}

std::shared_ptr<const std::vector<Json>> shared_merge(const std::string& filename, const std::vector<Json>& builtin,
                                                      std::initializer_list<const char*> text_keys,
                                                      std::initializer_list<const char*> number_keys) {
    std::shared_ptr<const Json> data;
    try {
        // On a failed read, data stays null and is handled as no user rows.
        data = read_json_file_cached(userdata_path(filename), kMaxCustomContentBytes);
    } catch (...) {
        // read as no user rows, as _load_custom does
    }
    struct Kept {
        std::shared_ptr<const Json> from;
        std::shared_ptr<const std::vector<Json>> merged;
    };
    static std::mutex mutex;
    // Keyed by file name and the built-in table's address, so one file merged into two tables
    // keeps two results. Entries are never removed.
    static std::map<std::pair<std::string, const std::vector<Json>*>, Kept> kept;
    // The lock covers the rebuild, so callers that come at the same time wait and then receive the
    // same merged list.
    std::lock_guard lock(mutex);
    Kept& k = kept[{filename, &builtin}];
    // A pointer comparison: the same cached parse reuses the merged list, and any other parse or a
    // null after a parse rebuilds it.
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
        // emplace keeps the first index when built-in ids repeat.
        if (!id.empty()) position.emplace(id, i);
    }
    for (const Json& entry : custom) {
        const std::string id = rec::text(entry, "id");
        if (!id.empty()) {
            auto it = position.find(id);
            if (it != position.end()) {
                // The user row replaces the built-in row whole, not field by field. Of two user
                // rows with one built-in id, the later wins. User rows sharing a new id are all
                // appended.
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
        // One missing text or number key drops the row.
        for (const char* k : text_keys) ok = ok && rec::opt_text(row, k).has_value();
        for (const char* k : number_keys) ok = ok && rec::has_number(row, k);
        if (ok) out.push_back(std::move(row));
    }
    return out;
}

namespace {

// The first member of a record (at any depth, by its top-level key) holding
// a number beyond the widest whole number the game reads; NaN cannot come
// from JSON text, but an infinity can ("1e400").
const std::string* number_out_of_range(const Json& record) {
    const auto beyond = [](const auto& self, const Json& v) -> bool {
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // The negated range test also catches NaN, so anything outside ±kWideFieldLimit,
            // including infinity, counts as beyond.
            return !(d >= -static_cast<double>(rec::kWideFieldLimit) && d <= static_cast<double>(rec::kWideFieldLimit));
        }
        if (v.is_number()) return !rec::whole_within(v, rec::kWideFieldLimit);
        if (v.is_structured())
            for (const Json& inner : v)
                if (self(self, inner)) return true;
        return false;
    };
    for (auto it = record.begin(); it != record.end(); ++it)
        if (beyond(beyond, it.value())) return &it.key();
    return nullptr;
}

}  // namespace

Outcome entry_refusal(const std::string& key, const std::string& member, std::size_t entry,
                      const std::string& field) {
    return Outcome::refused(key, {{"member", member}, {"entry", static_cast<long long>(entry)}, {"field", field}});
}

Refusal check_custom_records(const std::string& member, const Json& value, bool texts_allowed) {
    if (!value.is_array()) return Outcome::refused("ed_backup_not_list", {{"member", member}});
    for (std::size_t i = 0; i < value.size(); ++i) {
        const Json& entry = value[i];
        // Texts are accepted without any number check.
        if (texts_allowed && entry.is_string()) continue;
        if (!entry.is_object()) return entry_refusal("ed_backup_not_record", member, i + 1, "");
        // Entries are numbered from 1 for the player.
        if (const std::string* field = number_out_of_range(entry))
            return entry_refusal("ed_backup_number", member, i + 1, *field);
    }
    return std::nullopt;
}

bool save_custom_entries(const std::string& filename, const std::vector<Json>& entries, std::string* reason) {
    try {
        Json list = Json::array();
        for (const Json& e : entries) list.push_back(e);
        // Entries made by hand in a file that cannot be read are kept beside.
        const std::filesystem::path path = userdata_path(filename);
        // An existing file that does not read as a JSON list is kept beside the new one first. If
        // that fails, nothing is written.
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
