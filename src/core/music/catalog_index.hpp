#pragma once
// The catalogue file read once into an index: what the queries need of each
// track, nothing of its cover but its place in the file. A scan of 50,000
// tracks is about a gigabyte, nearly all of it cover text; the index of it
// is a few dozen megabytes, and the file is read through a small window, so
// no size of catalogue is ever held whole.
//
// Each element of the track list is kept as its own JSON text, spaces left
// out and the cover text taken out ("cover_b64": ""), and read again by the
// general JSON reader whenever a value of it is asked for: the values are
// then exactly those a read of the whole file would give. Beside it each
// track is kept as a query hands it out, packed, with the texts searches
// compare (title, artist and style in lower case).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_cache.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"

namespace tv {

// How much of the file is read at a time.
inline constexpr std::size_t kCatalogWindow = 2u << 20;

class CatalogIndex {
public:
    // The file at `path` read into an index, `window` bytes at a time; null
    // when it is missing, no plain file, larger than kMaxCatalogBytes, or no
    // JSON the game reads (with a "[JSON]" line for one too large or nested
    // too deep).
    static std::shared_ptr<const CatalogIndex> read(const std::filesystem::path& path,
                                                    std::size_t window = kCatalogWindow);
    // The same for a text in memory; its covers stay in the index's copy.
    static std::shared_ptr<const CatalogIndex> read_text(std::string_view text);

    CatalogIndex(const CatalogIndex&) = delete;
    CatalogIndex& operator=(const CatalogIndex&) = delete;
    ~CatalogIndex();

    // The file's value without its track list: a catalogue object has its
    // members in file order, `entries` an empty list where a track list
    // stands; a bare list reads as the object the game wraps round it; any
    // other value as it was read.
    const Json& top() const { return top_; }
    // Whether `entries` holds a list (a bare list included), and whether the
    // whole file is one.
    bool has_list() const { return has_list_; }
    bool bare_list() const { return bare_list_; }
    // The elements of the list, objects or not.
    std::size_t size() const { return elements_.size(); }
    // Element k as the file has it; its cover (an object's `cover_b64` text)
    // read from the file with Covers::with, else empty.
    Json element(std::size_t k, Covers covers = Covers::without) const;
    // The whole value as the file has it, the track list cut to its first
    // `count` elements.
    Json document(std::size_t count = SIZE_MAX, Covers covers = Covers::without) const;

    // The tracks: the elements that are objects, in file order.
    std::size_t tracks() const { return tracks_.size(); }
    std::size_t element_of(std::size_t track) const { return tracks_[track]; }
    // Track t as a query hands it out, its cover left in the file.
    CatalogTrack track(std::size_t t) const;
    // What searches compare: title and artist (text or number, as a track
    // reads them) and style in lower case; whether title and artist are
    // texts in the file.
    std::string_view title_lower(std::size_t t) const;
    std::string_view artist_lower(std::size_t t) const;
    bool title_is_text(std::size_t t) const;
    bool artist_is_text(std::size_t t) const;
    // The track's style as an index into styles_lower(), each distinct one
    // kept once.
    std::uint32_t style_of(std::size_t t) const { return search_[t].style; }
    const std::vector<std::string>& styles_lower() const { return styles_lower_; }
    // What get_catalog_genres answers.
    const std::vector<std::string>& genres() const { return genres_; }

    // The file as it was when read; its cover texts are read from it while
    // it is the same file (it stays open, so one replaced since is still
    // read as it was).
    const FileStamp& stamp() const { return stamp_; }
    // The cover at `at`, when it is a place in this index's file and that
    // holds a cover key and its text there; else nothing.
    std::optional<std::string> read_cover(const CoverPlace& at) const;
    // The cover's text exactly as the file spells it, quotes and escapes
    // included; nothing as read_cover.
    std::optional<std::string> cover_token(const CoverPlace& at) const;
    // Where element k's cover stands; length 0 for none.
    CoverPlace cover_place(std::size_t k) const;

private:
    CatalogIndex() = default;
    friend class CatalogIndexBuilder;

    // Texts one after another in blocks that never move: a growing index is
    // never copied, and no page is touched twice.
    class TextStore {
    public:
        struct Ref {
            std::uint32_t block = 0;
            std::uint32_t offset = 0;
        };
        Ref add(std::string_view text);
        std::string_view get(Ref at, std::uint64_t length) const {
            return std::string_view(blocks_[at.block].get() + at.offset, length);
        }
        void clear() {
            blocks_.clear();
            used_ = room_ = 0;
        }

    private:
        struct Unmap {
            std::size_t size = 0;
            void operator()(char* p) const;
        };
        using Block = std::unique_ptr<char, Unmap>;
        static Block new_block(std::size_t size);
        std::vector<Block> blocks_;
        std::size_t used_ = 0;  // of the last block
        std::size_t room_ = 0;
    };

    struct Element {
        TextStore::Ref text;       // where its text is kept
        std::uint64_t length = 0;  // of that text
        // Its cover's place (see CoverPlace); length 0 for none.
        std::uint64_t cover_offset = 0;
        std::uint64_t cover_length = 0;
        std::uint64_t cover_lead = 0;
    };
    // Each track as a query hands it out (cover left in the file), packed:
    // its text fields one after the other in `texts`, their lengths, and its
    // numbers, in the order the track's field list names them.
    struct PackedTracks {
        TextStore texts;
        std::vector<TextStore::Ref> at;    // by track
        std::vector<std::uint32_t> lengths;
        std::vector<double> reals;
        std::vector<long long> wholes;
        void clear() {
            texts.clear();
            at.clear();
            lengths.clear();
            reals.clear();
            wholes.clear();
        }
    };

    // Between a track and its packed form.
    class TrackPacker;
    class TrackUnpacker;

    struct Search {
        TextStore::Ref text;  // lower-case title then artist in search_texts_
        std::uint32_t title = 0;
        std::uint32_t artist = 0;
        std::uint32_t style = 0;
        bool title_text = false;
        bool artist_text = false;
    };

    std::string_view element_text(std::size_t k) const;

    Json top_;
    bool has_list_ = false;
    bool bare_list_ = false;
    std::vector<Element> elements_;
    std::vector<std::uint32_t> tracks_;  // element of each track
    std::vector<Search> search_;        // by track
    TextStore texts_;
    TextStore search_texts_;
    PackedTracks packed_;
    std::vector<std::string> styles_lower_;
    std::vector<std::string> genres_;

    FileStamp stamp_;
    int fd_ = -1;            // the file, or -1 for a text
    std::string own_text_;   // the text read by read_text
};

}  // namespace tv
