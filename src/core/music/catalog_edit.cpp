#include "core/music/catalog_edit.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/base/md5.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

const std::vector<std::string> CATALOG_EDIT_STYLES = {
    "Techno",         "Detroit Techno", "Minimal Techno", "Industrial", "Acid Techno",   "Dub Techno",
    "Hard Techno",    "EBM",            "Electro",        "Ambient Techno", "Dark Techno", "Melodic Techno",
    "House",          "Deep House",     "Tech House",     "Schranz",
};
const std::vector<std::string> CATALOG_EDIT_ARTISTS = {
    "PHASE ELEMENT", "VOID SYSTEM", "DARK CIRCUIT",   "NEURAL GRID",
    "IRON LOOP",     "BASS STRUCTURE", "KLANG UNIT", "SIGNAL CHAIN",
};
const std::vector<std::string> CATALOG_EDIT_TITLES = {
    "PHASE SHIFT", "VOID SEQUENCE", "CARBON LOOP", "DARK MATTER",
    "NEURAL PATH", "GRID SYSTEM",   "SIGNAL DROP", "IRON WAVE",
};

namespace {

const char* key_of(CatalogColumn column) {
    static constexpr const char* keys[] = {"title", "artist", "style", "bpm", "year", "label", "hype", "price"};
    return keys[static_cast<int>(column)];
}

bool is_number_column(CatalogColumn c) {
    return c == CatalogColumn::bpm || c == CatalogColumn::hype || c == CatalogColumn::price;
}

std::string two_decimals(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

std::string number_text(const Json& v) {
    if (v.is_number_float()) return float_repr(v.get<double>());
    return dump_json(v, -1);
}

// Whether the file's JSON starts as a list: the module reads a bare list as
// an object of its own making, but a save must not take that object for the
// file's.
bool file_is_bare_list(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    while (in.get(c))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c == '[';
    return false;
}

}  // namespace

CatalogEdit load_catalog_edit() {
    CatalogEdit edit;
    std::optional<Json> file = load_catalog();
    if (!file) {
        edit.unreadable = catalog_exists();
        return edit;
    }
    const auto doc = std::make_shared<const Json>(std::move(*file));
    if (!doc->is_object()) return edit;
    auto entries = doc->find("entries");
    if (entries == doc->end() || !entries->is_array()) return edit;
    edit.tracks.reserve(entries->size());
    // Each track shares the parse's ownership: nothing is copied.
    for (const Json& e : *entries)
        if (e.is_object()) edit.tracks.emplace_back(doc, &e);
    return edit;
}

std::string catalog_cell_text(const Json& track, CatalogColumn column) {
    auto it = track.find(key_of(column));
    const bool missing = it == track.end() || it->is_null();
    switch (column) {
        case CatalogColumn::bpm:
            if (missing) return "0";
            return it->is_string() ? it->get<std::string>() : number_text(*it);
        case CatalogColumn::hype:
        case CatalogColumn::price:
            if (missing) return "0.00";
            if (it->is_number()) return two_decimals(it->get<double>());
            return it->is_string() ? it->get<std::string>() : dump_json(*it, -1);
        default:
            if (missing) return {};
            return it->is_string() ? it->get<std::string>() : dump_json(*it, -1);
    }
}

bool set_catalog_cell(CatalogEdit& edit, std::size_t index, CatalogColumn column, const std::string& text) {
    if (index >= edit.tracks.size()) return false;
    Json value;
    if (is_number_column(column)) {
        const auto number = utf8::parse_decimal(text);
        if (!number || !std::isfinite(*number)) return false;
        value = *number;
    } else {
        value = text;
    }
    const Json& old = *edit.tracks[index];
    // A cell committed as it was shown leaves the stored value alone (no
    // rounding to the shown decimals, no whole number turned fractional).
    if (text == catalog_cell_text(old, column)) return false;
    auto copy = std::make_shared<Json>(old);
    (*copy)[key_of(column)] = std::move(value);
    edit.tracks[index] = std::move(copy);
    return true;
}

std::vector<std::size_t> filter_catalog(const CatalogEdit& edit, const std::string& query) {
    std::vector<std::size_t> rows;
    rows.reserve(edit.tracks.size());
    const std::string q = utf8::to_lower(query);
    auto holds = [&q](const Json& track, const char* key) {
        auto it = track.find(key);
        return it != track.end() && it->is_string() &&
               utf8::to_lower(it->get<std::string>()).find(q) != std::string::npos;
    };
    for (std::size_t i = 0; i < edit.tracks.size(); ++i)
        if (q.empty() || holds(*edit.tracks[i], "title") || holds(*edit.tracks[i], "artist")) rows.push_back(i);
    return rows;
}

std::string new_track_id(Random& draws) { return md5_hex(float_repr(draws.random())).substr(0, 8); }

Json new_catalog_track(Random& draws, const std::string& title, int current_year) {
    Json track = Json::object();
    track["title"] = title;
    track["artist"] = "Unknown";
    track["style"] = "Techno";
    track["bpm"] = 135.0;
    track["year"] = std::to_string(current_year);
    track["label"] = "";
    track["hype"] = round_half_even(draws.uniform(0.6, 1.0), 2);
    track["price"] = round_half_even(draws.uniform(7.99, 19.99), 2);
    track["id"] = new_track_id(draws);
    return track;
}

Json random_catalog_track(Random& draws, const std::string& own_label, int current_year) {
    const std::vector<std::string> labels = {own_label, "Techno Underground", "Deep Vault", ""};
    // Drawn in this order so one seed always makes the same track.
    std::string title = draws.choice(CATALOG_EDIT_TITLES);
    std::string artist = draws.choice(CATALOG_EDIT_ARTISTS);
    std::string label = draws.choice(labels);
    std::string style = draws.choice(CATALOG_EDIT_STYLES);
    const double bpm = round_half_even(draws.uniform(128, 145), 1);
    const long long year = draws.randint(2018, current_year);
    const double hype = round_half_even(draws.uniform(0.5, 1.0), 2);
    const double price = round_half_even(draws.uniform(7.99, 24.99), 2);
    Json track = Json::object();
    track["title"] = std::move(title);
    track["artist"] = std::move(artist);
    track["style"] = std::move(style);
    track["bpm"] = bpm;
    track["year"] = std::to_string(year);
    track["label"] = std::move(label);
    track["hype"] = hype;
    track["price"] = price;
    track["id"] = new_track_id(draws);
    return track;
}

void save_catalog_edit(const CatalogEdit& edit, std::string_view today) {
    const std::filesystem::path path = catalog_path();
    Json entries = Json::array();
    for (const auto& track : edit.tracks) entries.push_back(*track);

    Json out = Json::object();
    const std::shared_ptr<const Json> doc = shared_catalog();
    if (doc && doc->is_object() && !file_is_bare_list(path)) {
        // The old tracks are replaced, not copied first.
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            if (it.key() == "entries") out["entries"] = Json();
            else out[it.key()] = it.value();
        }
    }
    out["entries"] = std::move(entries);
    out["total_found"] = static_cast<long long>(edit.tracks.size());
    if (!out.contains("source")) out["source"] = "catalog_editor";
    out["edited_at"] = std::string(today);
    write_json_file(path, out, 2, false);
}

}  // namespace tv
