#include "core/player/collection_entry.hpp"

#include <string_view>
#include <unordered_set>

namespace tv {

namespace {

const std::unordered_set<std::string_view>& kept_entry_keys() {
    static const std::unordered_set<std::string_view> keys = {
        "id",     "bpm",     "have",      "hype",        "want",  "year",        "catno",
        "genre",  "label",   "price",     "style",       "thumb", "title",       "artist",
        "energy", "country", "cover_b64", "week_bought", "key",   "musical_key", "track_type",
        "quality", "original_artist"};
    return keys;
}

bool plain_value(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

bool is_text(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string();
}

}  // namespace

bool entry_number_usable(const Json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_number() && it->get<double>() != 0.0;
}

void apply_fixed_entry_defaults(Json& e) {
    if (!entry_number_usable(e, "week_bought")) e["week_bought"] = 1;
    if (!is_text(e, "title")) e["title"] = "Unbekannt";
    if (!is_text(e, "artist")) e["artist"] = "Unknown";
    if (!is_text(e, "style")) e["style"] = is_text(e, "genre") ? e["genre"] : Json("Techno");
    if (!is_text(e, "genre")) e["genre"] = e["style"];
    if (!is_text(e, "label")) e["label"] = "";
    {
        auto it = e.find("year");
        if (it == e.end() || !(it->is_string() || it->is_number())) e["year"] = "";
    }
    if (!is_text(e, "cover_b64")) e["cover_b64"] = "";
}

Json clean_entry(const Json& e, bool rival, bool with_defaults) {
    Json out = Json::object();
    // Room for the defaults too: growing copies the cover text written before.
    out.get_ref<Json::object_t&>().reserve(e.size() + 8);
    const auto& keys = kept_entry_keys();
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!keys.count(it.key()) || !plain_value(it.value())) continue;
        if (rival && it.key() == "cover_b64") out[it.key()] = "";
        else out[it.key()] = it.value();
    }
    if (with_defaults) apply_fixed_entry_defaults(out);
    return out;
}

bool entry_saved_as_is(const Json& e, bool rival, bool with_defaults) {
    if (!e.is_object()) return false;
    const auto& keys = kept_entry_keys();
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!keys.count(it.key()) || !plain_value(it.value())) return false;
        if (rival && it.key() == "cover_b64" && !(it->is_string() && it->get_ref<const std::string&>().empty()))
            return false;
    }
    if (!with_defaults) return true;
    // Every default apply_fixed_entry_defaults would set is already there.
    auto year = e.find("year");
    return entry_number_usable(e, "week_bought") && is_text(e, "title") && is_text(e, "artist") &&
           is_text(e, "style") && is_text(e, "genre") && is_text(e, "label") && year != e.end() &&
           (year->is_string() || year->is_number()) && is_text(e, "cover_b64");
}

Json clean_entries(const Json& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    if (!list.is_array()) return out;
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

Json clean_entries(const std::vector<Json>& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

}  // namespace tv
