/*
 * Holds the content editor's copy of the catalogue: load_catalog_edit makes one row per object
 * track of the catalogue index, rows stay unedited until set_catalog_cell stores an edited JSON
 * copy, and filter_catalog searches both kinds of row. The editor keeps the CatalogIndex it
 * loaded, so unedited tracks and every cover are read from that index and its file on demand.
 * save_catalog_edit rereads the current index for the top object's other keys, then streams each
 * track's text into the list's place, putting each cover back from the file the editor read.
 */
#include "core/music/catalog_edit.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/base/format.hpp"
#include "core/base/md5.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/music/catalog_index.hpp"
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

// The array's order must match CatalogColumn's, since the enum's value indexes it directly.
const char* key_of(CatalogColumn column) {
    static constexpr const char* keys[] = {"title", "artist", "style", "bpm", "year", "label", "hype", "price"};
    return keys[static_cast<int>(column)];
}

// Year is no number column: it is stored and edited as text.
bool is_number_column(CatalogColumn c) {
    return c == CatalogColumn::bpm || c == CatalogColumn::hype || c == CatalogColumn::price;
}

std::string two_decimals(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

// Floats take float_repr's text; whole numbers are dumped compactly as they are.
std::string number_text(const Json& v) {
    if (v.is_number_float()) return float_repr(v.get<double>());
    return dump_json(v, -1);
}

// The text of one track as it stands in the saved list: indented for its
// place there, its cover (left in the file the editor read) put back in.
void append_track_text(const CatalogEdit& edit, std::size_t index, std::string& out) {
    // The track comes without its cover, so a cover the file held shows here as the empty text "".
    const CatalogEditTrack& row = edit.tracks[index];
    Json track = catalog_edit_track(edit, index);
    CoverPlace cover;
    if (row.file_track) cover = edit.file->cover_place(edit.file->element_of(*row.file_track));
    std::optional<std::string> token;
    // A length above zero only where the file held a non-empty cover text.
    if (cover.length > 0) {
        // The quoted text as the file spells it; none when the file no longer has the stamp the
        // index was read with.
        token = edit.file->cover_token(cover);
        if (!token) throw std::runtime_error("the catalogue file changed on disk since the editor read it");
        // An escaped cover is decoded and left for the dump to escape again, so the token is not
        // spliced in.
        if (token->find('\\') != std::string::npos) {
            // Escaped in the file: written as the writer writes the text.
            track["cover_b64"] = edit.file->read_cover(cover).value_or(std::string());
            token.reset();
        }
    }
    std::string text = dump_json(track, 2, false);
    if (token) {
        // The cover's key holds "" in the track read without it; the file's
        // text, with nothing to escape, is what the writer would write.
        static constexpr std::string_view kEmpty = "\n  \"cover_b64\": \"\"";
        // kEmpty is 18 characters, so at + 16 is the opening quote of the two-character "" that
        // the file's token, quotes and all, replaces.
        const std::size_t at = text.find(kEmpty);
        if (at == std::string::npos) throw std::logic_error("a track read without its cover has no empty cover");
        text.replace(at + kEmpty.size() - 2, 2, *token);
    }
    // Two levels deeper than a value of its own: the list inside the object.
    out.reserve(out.size() + text.size() + 64);
    // Each line of the two-space-indented dump gets four more spaces, putting the track's braces
    // at depth 2 and its keys at depth 3.
    out += "    ";
    for (const char c : text) {
        out += c;
        if (c == '\n') out += "    ";
    }
}

}  // namespace

CatalogEdit load_catalog_edit() {
    CatalogEdit edit;
    edit.file = catalog_index();
    if (!edit.file) {
        // With no index, a file that exists but does not read is flagged, so a save needs
        // confirming.
        edit.unreadable = catalog_exists();
        return edit;
    }
    // A top value that is no object, or an object without the list, gives an empty list; a bare
    // list has an object top made for it.
    if (!edit.file->top().is_object() || !edit.file->has_list()) return edit;
    edit.tracks.reserve(edit.file->tracks());
    // Row t points at the index's t-th track, which counts only object elements of the list.
    for (std::size_t t = 0; t < edit.file->tracks(); ++t) edit.tracks.push_back(CatalogEditTrack::of_file(t));
    return edit;
}

Json catalog_edit_track(const CatalogEdit& edit, std::size_t index, Covers covers) {
    const CatalogEditTrack& row = edit.tracks.at(index);
    // An unedited row must have a file track; at() throws for an index past the list.
    Json track = row.edited ? *row.edited : edit.file->element(edit.file->element_of(*row.file_track));
    if (covers == Covers::with && row.file_track) {
        const CoverPlace cover = edit.file->cover_place(edit.file->element_of(*row.file_track));
        // An edited row made from a file track also gets its cover back from the file; an
        // unreadable cover becomes "".
        if (cover.length > 0) track["cover_b64"] = edit.file->read_cover(cover).value_or(std::string());
    }
    return track;
}

std::string catalog_cell_text(const Json& track, CatalogColumn column) {
    auto it = track.find(key_of(column));
    const bool missing = it == track.end() || it->is_null();
    switch (column) {
        case CatalogColumn::bpm:
            if (missing) return "0";
            // A tempo stored as text is shown as typed, with no decimal mark change.
            return it->is_string() ? it->get<std::string>() : decimal_in_language(number_text(*it));
        case CatalogColumn::hype:
        case CatalogColumn::price:
            if (missing) return decimal_in_language("0.00");
            // Example: hype 0.5 gives "0.50", shown "0,50" in German.
            if (it->is_number()) return decimal_in_language(two_decimals(it->get<double>()));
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
        // The number is checked before the comparison below, so text that is no number is refused
        // even when it matches the shown cell.
        const auto number = read_decimal(text);
        if (!number) return false;
        value = *number;
    } else {
        value = text;
    }
    Json track = catalog_edit_track(edit, index);
    // A cell committed as it was shown leaves the stored value alone (no
    // rounding to the shown decimals, no whole number turned fractional).
    if (text == catalog_cell_text(track, column)) return false;
    track[key_of(column)] = std::move(value);
    // A new shared copy replaces the row's JSON; file_track stays, so the cover is still found in
    // the file.
    edit.tracks[index].edited = std::make_shared<const Json>(std::move(track));
    return true;
}

std::vector<std::size_t> filter_catalog(const CatalogEdit& edit, const std::string& query) {
    std::vector<std::size_t> rows;
    rows.reserve(edit.tracks.size());
    // The query is lower-cased once; each text below is lowered before the search.
    const std::string q = utf8::to_lower(query);
    auto holds = [&q](const Json& track, const char* key) {
        auto it = track.find(key);
        return it != track.end() && it->is_string() &&
               utf8::to_lower(it->get<std::string>()).find(q) != std::string::npos;
    };
    for (std::size_t i = 0; i < edit.tracks.size(); ++i) {
        const CatalogEditTrack& row = edit.tracks[i];
        bool found = q.empty();
        if (!found && row.edited) {
            found = holds(*row.edited, "title") || holds(*row.edited, "artist");
        } else if (!found) {
            // The index's lower-case texts, for the fields that are texts.
            const std::size_t t = *row.file_track;
            // Unedited rows use the index's lower-case texts, matched only where the file held
            // title or artist as a text, as the edited branch does.
            found = (edit.file->title_is_text(t) && edit.file->title_lower(t).find(q) != std::string_view::npos) ||
                    (edit.file->artist_is_text(t) && edit.file->artist_lower(t).find(q) != std::string_view::npos);
        }
        if (found) rows.push_back(i);
    }
    return rows;
}

// Takes exactly one draw from `draws`.
std::string new_track_id(Random& draws) { return md5_hex(float_repr(draws.random())).substr(0, 8); }

Json new_catalog_track(Random& draws, const std::string& title, int current_year) {
    Json track = Json::object();
    track["title"] = title;
    track["artist"] = "Unknown";
    track["style"] = "Techno";
    track["bpm"] = 135.0;
    track["year"] = std::to_string(current_year);
    track["label"] = "";
    // Draw order is hype, price, then id, so one seed always gives the same track.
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
    // Tempo is rounded to one decimal, hype and price to two.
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
    Json out = Json::object();
    // The index is read again now, so keys changed in the file since the editor loaded are kept;
    // covers still come from edit.file.
    const std::shared_ptr<const CatalogIndex> now = catalog_index();
    if (now && now->top().is_object() && !now->bare_list()) {
        // The file's other keys as they are now, the list's place kept.
        const Json& top = now->top();
        for (auto it = top.begin(); it != top.end(); ++it) {
            // A null holds the list's place among the keys until it is set below.
            if (it.key() == "entries") out["entries"] = Json();
            else out[it.key()] = it.value();
        }
    }
    out["entries"] = Json::array();
    out["total_found"] = static_cast<long long>(edit.tracks.size());
    if (!out.contains("source")) out["source"] = "catalog_editor";
    out["edited_at"] = std::string(today);

    // The object is written with an empty list, and the tracks go into its
    // place one by one, each with its cover, so no copy of the whole file is
    // ever made.
    const std::string frame = dump_json(out, 2, false);
    // open points at the "[" of the dumped empty list; the tracks are written between the frame's
    // two halves.
    static constexpr std::string_view kList = "\n  \"entries\": []";
    const std::size_t at = frame.find(kList);
    if (at == std::string::npos) throw std::logic_error("the catalogue's frame has no list");
    const std::size_t open = at + kList.size() - 2;
    // An exception from append_track_text, such as a changed cover, leaves the callback while the
    // file is being written.
    write_file_atomic_streamed(path, [&](std::string& text, TextSpill& spill) {
        text.append(frame, 0, open);
        if (edit.tracks.empty()) {
            text += "[]";
        } else {
            text += "[\n";
            for (std::size_t i = 0; i < edit.tracks.size(); ++i) {
                append_track_text(edit, i, text);
                text += i + 1 < edit.tracks.size() ? ",\n" : "\n";
                // Once the gathered text reaches kTextPiece it goes to spill, which keeps the
                // buffer small for large lists.
                if (text.size() >= kTextPiece) spill.spill(text);
            }
            // The closing bracket at the list's two-space indent.
            text += "  ]";
        }
        // open + 2 skips the frame's "[]", resuming at its text after the list.
        text.append(frame, open + 2, std::string::npos);
    });
}

}  // namespace tv
