/*
 * Reduces collection entries to the keys and plain values a save keeps. It empties a rival's cover
 * and can fill the fixed defaults. entry_saved_as_is predicts clean_entry's result without
 * copying, so it must follow the same rules as clean_entry and apply_fixed_entry_defaults. Any
 * change to one of the three has to be made to the others.
 */
#include "core/player/collection_entry.hpp"

#include <string_view>

namespace tv {

namespace {

// The keys a saved entry keeps. Looked up for every key of every entry of
// every save, so by length first: most keys are turned away or found at the
// first compare of their length.
constexpr std::string_view kKeptEntryKeys[] = {
    "id",     "bpm",     "have",      "hype",        "want",  "year",        "catno",
    "genre",  "label",   "price",     "style",       "thumb", "title",       "artist",
    "energy", "country", "cover_b64", "week_bought", "key",   "musical_key", "track_type",
    "quality", "original_artist"};

// The cheap length compare comes first, and the string compare runs only when the lengths match.
bool kept_entry_key(std::string_view key) {
    for (std::string_view k : kKeptEntryKeys)
        if (k.size() == key.size() && k == key) return true;
    return false;
}

// Arrays and objects fail this check, so nested data never reaches a saved entry.
bool plain_value(const Json& v) { return v.is_string() || v.is_number() || v.is_boolean() || v.is_null(); }

bool is_text(const Json& e, const char* key) {
    auto it = e.find(std::string_view(key));
    return it != e.end() && it->is_string();
}

}  // namespace

bool entry_number_usable(const Json& e, const char* key) {
    auto it = e.find(std::string_view(key));
    // Zero counts as unusable, so a week_bought of 0 is replaced by the default 1.
    return it != e.end() && it->is_number() && it->get<double>() != 0.0;
}

void apply_fixed_entry_defaults(Json& e) {
    if (!entry_number_usable(e, "week_bought")) e["week_bought"] = 1;
    if (!is_text(e, "title")) e["title"] = "Unbekannt";
    if (!is_text(e, "artist")) e["artist"] = "Unknown";
    // Style falls back to a text genre, and only then genre copies style, so both always end up as
    // texts. An entry with only genre "House" gets style "House". One with neither gets "Techno"
    // for both.
    if (!is_text(e, "style")) e["style"] = is_text(e, "genre") ? e["genre"] : Json("Techno");
    if (!is_text(e, "genre")) e["genre"] = e["style"];
    if (!is_text(e, "label")) e["label"] = "";
    {
        auto it = e.find("year");
        // A year may be a number or a text. Anything else, including null, becomes the empty text.
        if (it == e.end() || !(it->is_string() || it->is_number())) e["year"] = "";
    }
    if (!is_text(e, "cover_b64")) e["cover_b64"] = "";
}

Json clean_entry(const Json& e, bool rival, bool with_defaults) {
    Json out = Json::object();
    // Room for the defaults too: growing copies the cover text written before.
    out.get_ref<Json::object_t&>().reserve(e.size() + 8);
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (!kept_entry_key(it.key()) || !plain_value(it.value())) continue;
        // A rival's cover is kept as an empty text rather than dropped, so the cover default finds
        // it already present.
        if (rival && it.key() == "cover_b64") out[it.key()] = "";
        else out[it.key()] = it.value();
    }
    if (with_defaults) apply_fixed_entry_defaults(out);
    return out;
}

bool entry_saved_as_is(const Json& e, bool rival, bool with_defaults) {
    if (!e.is_object()) return false;
    // One pass over the entry: what clean_entry would drop, and whether
    // every default apply_fixed_entry_defaults would set is already there.
    bool week_bought = false, title = false, artist = false, style = false, genre = false, label = false,
         year = false, cover = false;
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string_view key = it.key();
        const Json& v = it.value();
        if (!kept_entry_key(key) || !plain_value(v)) return false;
        if (key == "cover_b64") {
            // For a rival, only an already empty cover text matches what clean_entry would write.
            if (rival && !(v.is_string() && v.get_ref<const std::string&>().empty())) return false;
            cover = v.is_string();
        } else if (key == "week_bought") {
            // The zero rule here matches entry_number_usable.
            week_bought = v.is_number() && v.get<double>() != 0.0;
        } else if (key == "title") {
            title = v.is_string();
        } else if (key == "artist") {
            artist = v.is_string();
        } else if (key == "style") {
            style = v.is_string();
        } else if (key == "genre") {
            genre = v.is_string();
        } else if (key == "label") {
            label = v.is_string();
        } else if (key == "year") {
            year = v.is_string() || v.is_number();
        }
    }
    // Without defaults, only the drop rules above decide. With defaults, every key that
    // apply_fixed_entry_defaults could set must already hold an acceptable value.
    return !with_defaults || (week_bought && title && artist && style && genre && label && year && cover);
}

Json clean_entries(const Json& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    // Input that is not an array gives an empty list rather than a failure.
    if (!list.is_array()) return out;
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

// This does the same as the JSON overload, for entries held in a vector.
Json clean_entries(const std::vector<Json>& list, bool rival, bool with_defaults) {
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const Json& e : list)
        if (e.is_object()) out.push_back(clean_entry(e, rival, with_defaults));
    return out;
}

}  // namespace tv
