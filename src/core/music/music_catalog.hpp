#pragma once
// The music catalogue: the player's scanned tracks in one JSON file in the
// home folder, read by the shop, the charts, the rivals and the remix offers.
// Every query sees the file as it is on disk now; a parsed copy is kept only
// while the file's size and modification time stay the same.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

namespace tv {

class Random;

// `.tonvelar_catalog.json` in the home folder.
std::filesystem::path catalog_path();

// One track of the catalogue. A scan also fills the two scan-only fields,
// which never reach the file.
struct CatalogTrack {
    std::string title;
    std::string artist;
    std::string label;
    std::string year;
    std::string style;
    std::string key;
    std::string genre;
    double bpm = 0.0;
    double energy = 0.0;
    double hype = 0.0;
    double price = 0.0;
    std::string catno;
    long long have = 0;
    long long want = 0;
    std::string thumb;
    std::string cover_b64;
    std::string id;

    // Scan-only.
    bool bpm_estimated = false;
    std::string _file_path;

    // The file's fields in file order (never the scan-only ones). Missing
    // or mistyped keys take their defaults; numbers in text fields of a
    // hand-edited file read as their text.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("title", rec::text_or_number(s.title));
        v("artist", rec::text_or_number(s.artist));
        v("label", rec::text_or_number(s.label));
        v("year", rec::text_or_number(s.year));
        v("style", rec::text_or_number(s.style));
        v("key", rec::text_or_number(s.key));
        v("genre", rec::text_or_number(s.genre));
        v("bpm", s.bpm);
        v("energy", s.energy);
        v("hype", s.hype);
        v("price", s.price);
        v("catno", rec::text_or_number(s.catno));
        v("have", s.have);
        v("want", s.want);
        v("thumb", rec::text_or_number(s.thumb));
        v("cover_b64", rec::text_or_number(s.cover_b64));
        v("id", rec::text_or_number(s.id));
    }
    TV_SAVED_RECORD(CatalogTrack)
};

// A scan result, and the top level of the catalogue file.
struct MusicCatalog {
    std::string source = "local_scan";
    std::string scan_dir;
    long long total_files = 0;
    long long total_found = 0;
    long long bpm_from_tag = 0;
    long long bpm_estimated = 0;
    long long skipped = 0;
    std::vector<CatalogTrack> entries;
    std::string scanned_at;  // empty until saved

    Json to_dict() const;
};

// Summary of the catalogue file; all empty when there is no usable file.
struct CatalogInfo {
    bool present = false;  // false: the "empty record"
    long long total = 0;
    std::string scanned_at;
    std::string scan_dir;
    long long bpm_tags = 0;
    long long bpm_est = 0;
};

// Writes the scan result as the catalogue file, replacing it whole and
// atomically. Sets `scanned_at` to today's local date. Throws on failure.
void save_catalog(MusicCatalog& result);

// The catalogue object, a bare list wrapped as an object, any other JSON value
// as read; nothing when the file is missing, unreadable or malformed.
std::optional<Json> load_catalog();

// The same catalogue without a copy: the parsed file the module keeps,
// shared and read-only (it stays valid however the file changes later);
// null where load_catalog gives nothing. For readers that only read.
std::shared_ptr<const Json> shared_catalog();

// The catalogue in a text as load_catalog reads it from the file (a bare list
// wrapped as an object); nothing when the text is not JSON the game reads.
std::optional<Json> parse_catalog_text(std::string_view text);

// Sorted distinct non-empty styles (or genres where the style is empty).
std::vector<std::string> get_catalog_genres();

// Whether a query's tracks carry their covers. The shop shows them; a
// rival's records never do (a save keeps none of theirs), and copying a
// cover for every track of the pool was most of a rival's week.
enum class Covers { with, without };

// Up to `count` tracks filtered by a search text and a style; a random
// selection when more match, drawn from `sampler` (the game's generator when
// none is given, so browsing with an own one leaves the game's draws alone).
std::vector<CatalogTrack> get_catalog_tracks(std::size_t count = 50, const std::string& query = "",
                                             const std::string& style = "", Covers covers = Covers::with,
                                             Random* sampler = nullptr);

// Whether the file exists (also when it cannot be read).
bool catalog_exists();

CatalogInfo catalog_info();

}  // namespace tv
