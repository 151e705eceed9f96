#pragma once
// Editing the music catalogue by hand: the tracks as the content editor holds
// them, the makers of new and random tracks, the search and the save that
// writes the list back into the catalogue file, keeping its other keys.
//
// Tracks stay the file's JSON objects, so keys the editor does not show
// (genre, key, covers, whatever a later scanner adds) keep their values and
// their order. The editor holds the catalogue's index, never the file: a
// track not edited is read from the index when it is shown, and its cover
// stays in the file the index was read from until a save writes it back.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

class Random;

// The columns the editor shows, in their order.
enum class CatalogColumn { title, artist, style, bpm, year, label, hype, price };
inline constexpr int kCatalogColumns = 8;

// The styles, artists, titles and labels a random track is made from (the
// first label is the player's own release, given by the caller).
extern const std::vector<std::string> CATALOG_EDIT_STYLES;
extern const std::vector<std::string> CATALOG_EDIT_ARTISTS;
extern const std::vector<std::string> CATALOG_EDIT_TITLES;

// One track of the editor's list: a track of the file as it was read, or
// one edited or made here.
struct CatalogEditTrack {
    CatalogEditTrack() = default;
    // Made here.
    CatalogEditTrack(std::shared_ptr<const Json> made) : edited(std::move(made)) {}
    // The file's track `t` (its place among the file's tracks).
    static CatalogEditTrack of_file(std::size_t t) {
        CatalogEditTrack track;
        track.file_track = t;
        return track;
    }

    // The file's track it was read from, whose cover it keeps; none for a
    // track made here.
    std::optional<std::size_t> file_track;
    // As edited or made; null while it is the file's as read.
    std::shared_ptr<const Json> edited;
};

struct CatalogEdit {
    // The catalogue file as read when the editor opened it; null when there
    // was none to read.
    std::shared_ptr<const CatalogIndex> file;
    std::vector<CatalogEditTrack> tracks;
    // The file exists but could not be read: the list starts empty and a
    // save has to be confirmed before it replaces the file.
    bool unreadable = false;
};

// The tracks of the catalogue file as it is now; a missing file, a file
// without `entries` and entries that are no objects give none.
CatalogEdit load_catalog_edit();

// Track `index` as it stands: its cover text read from the file with
// Covers::with, else left empty.
Json catalog_edit_track(const CatalogEdit& edit, std::size_t index, Covers covers = Covers::without);

// What a cell shows: texts as they are, the tempo as a number's text, hype
// and price with two decimals, numbers with the language's decimal mark
// ("0,50" in German); a missing number shows 0.
std::string catalog_cell_text(const Json& track, CatalogColumn column);

// A committed cell. Texts are taken as typed (the year too, as text);
// numbers only when the text is a finite decimal number in the language's
// form ("0.5" always, "0,5" in German), else the track
// stays as it was. False when nothing changed.
bool set_catalog_cell(CatalogEdit& edit, std::size_t index, CatalogColumn column, const std::string& text);

// The indices of the tracks whose title or artist holds `query`, compared
// case-folded; every track for an empty query.
std::vector<std::size_t> filter_catalog(const CatalogEdit& edit, const std::string& query);

// The first eight hex digits of the MD5 of a fresh draw's shortest text.
std::string new_track_id(Random& draws);

// A blank track: the given title, "Unknown", "Techno", 135.0, the year,
// no label, a random hype (0.6..1.0) and price (7.99..19.99), a new id.
Json new_catalog_track(Random& draws, const std::string& title, int current_year);

// A random track from the name lists; the labels are `own_label`,
// "Techno Underground", "Deep Vault" and none.
Json random_catalog_track(Random& draws, const std::string& own_label, int current_year);

// Writes every track, in list order, into the catalogue file. The object the
// file holds keeps its other keys; `total_found` is the track count,
// `source` is set only where missing, `edited_at` is `today` (YYYY-MM-DD).
// A bare list or an unreadable file starts from an empty object. Atomic;
// throws with the reason and leaves the old file whole, also when a cover
// can no longer be read from the file the editor opened (changed in place
// since).
void save_catalog_edit(const CatalogEdit& edit, std::string_view today);

}  // namespace tv
