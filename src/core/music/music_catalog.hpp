#pragma once
// The music catalogue: the player's scanned tracks in one JSON file in the
// home folder, read by the shop, the charts, the rivals and the remix offers.
// Every query sees the file as it is on disk now; its index is kept only
// while the file's size and times stay the same. Covers are nearly all of a
// big file, so the index holds none: it knows where each one stands in the
// file and reads it when it is shown.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/file_cache.hpp"
#include "core/base/json_io.hpp"

namespace tv {

class Random;
class CatalogIndex;

// The largest catalogue file the game reads (and a backup may bring back).
// The index of a scan is about a fiftieth of its file, so at the scan's 19 KB
// a track this is some 450,000 tracks in about 170 MB of index.
inline constexpr std::uintmax_t kMaxCatalogBytes = 8ull << 30;

// `.tonvelar_catalog.json` in the home folder.
std::filesystem::path catalog_path();

// Where a track's cover text stands in the catalogue file it was read from.
struct CoverPlace {
    FileStamp stamp;             // of that file
    std::uint64_t offset = 0;    // of the text's opening quote
    std::uint64_t length = 0;    // with both quotes; 0: no cover in the file
    std::uint64_t lead = 0;      // from the key's opening quote to the text's
    std::uint32_t entry = 0;     // the track's place among the file's tracks
};

// One track of the catalogue. A scan also fills the two scan-only fields,
// and a query the cover's place; none of them reaches the file.
struct CatalogTrack {
    std::string title;
    std::string artist;
    // A record without a label reads "?" in the shop; an empty one stays empty.
    std::optional<std::string> label;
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
    // Query-only: the cover left in the file (see catalog_cover).
    CoverPlace _cover_place;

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
// as read, every cover included; nothing when the file is missing,
// unreadable or malformed. The whole file in memory, covers and all: the
// game itself reads through catalog_index().
std::optional<Json> load_catalog();

// The catalogue file as it is on disk now, read into an index (see
// catalog_index.hpp), shared and read-only; it stays valid however the file
// changes later. Read again only when the file changed; null where
// load_catalog gives nothing.
std::shared_ptr<const CatalogIndex> catalog_index();

// The catalogue in a text as load_catalog reads it from the file (a bare list
// wrapped as an object); nothing when the text is not JSON the game reads.
std::optional<Json> parse_catalog_text(std::string_view text);

// One element of the track list (an object or not), drawn with `draws`
// (one draw); nothing, and no draw, without a list or an element in it.
std::optional<Json> draw_catalog_element(Random& draws);

// Sorted distinct non-empty styles (or genres where the style is empty).
std::vector<std::string> get_catalog_genres();

// Whether a query's tracks carry their covers: as text, read from the file
// with the query; as their place in the file, for the shop, which reads a
// cover once its card is shown; or not at all: a rival's records never do (a
// save keeps none of theirs).
enum class Covers { with, when_shown, without };

// Up to `count` tracks filtered by a search text and a style; a random
// selection when more match, drawn from `sampler` (the game's generator when
// none is given, so browsing with an own one leaves the game's draws alone).
std::vector<CatalogTrack> get_catalog_tracks(std::size_t count = 50, const std::string& query = "",
                                             const std::string& style = "", Covers covers = Covers::with,
                                             Random* sampler = nullptr);

// Whether the track has a cover, as text or in the file.
bool has_cover(const CatalogTrack& track);

// The track's cover text: its own, else the one the catalogue file holds for
// it, read now. A file changed since the track was read is read afresh and
// the same track (id, title, artist, catalogue number) looked up in it; empty
// when it has no cover (any more). Safe on any thread.
std::string catalog_cover(const CatalogTrack& track);

// Whether the file exists (also when it cannot be read).
bool catalog_exists();

CatalogInfo catalog_info();

}  // namespace tv
