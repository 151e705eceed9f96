// The catalogue's index against the general JSON reader and the queries'
// rules applied to its whole document: on every fixture the same document,
// the same tracks in the same order from the same random draws, the same
// covers, and an editor save byte for byte as the whole document gives it.
// The reader goes through the file in a window, so large files put every
// kind of token across the window's edge somewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/named_format.hpp"
#include "core/base/random.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/catalog_check.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "catalogue_damage.hpp"
#include "core/base/utf8.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Writes the text raw and in binary, so damaged or byte-order-marked text reaches the file as
// made. The hour-old time lets the module rely on its index.
void put_text(const std::string& text) {
    fs::remove(catalog_path());
    std::ofstream out(catalog_path(), std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    fs::last_write_time(catalog_path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Catalogues of the shapes a scan, a hand edit or a damaged copy give: long
// covers of random lengths in every spelling, texts with escapes and
// characters of every length, tracks that are no objects, repeated keys.
class Maker {
public:
    // Covers of up to `cover_chars` characters.
    Maker(unsigned seed, int cover_chars) : rng_(seed), cover_chars_(cover_chars) {}
    // A uniform draw from 0 to n - 1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Joins 0 to 9 pieces drawn from 22. The pieces need escapes or are control bytes, UTF-8 of
    // two to four bytes, JSON punctuation or words; the result may be empty.
    std::string text() {
        static const char* pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\n", "\t", "\x01", "\x7f", "é", "ß",
                                       "€", "東", "🎵", "{", "]", ",", ":", "house", "techno", "Deep"};
        std::string s;
        for (int i = pick(10); i > 0; --i) s += pieces[pick(22)];
        return s;
    }

    // Of eight outcomes, one gives an empty text, one null and one an integer below 100. The other
    // five give a fixed prefix and 500 to 499 + cover_chars letters, sometimes followed by a text.
    Json cover() {
        switch (pick(8)) {
            case 0: return "";
            case 1: return nullptr;
            case 2: return pick(100);
            default: {
                std::string c = "iVBORw0KGgo";
                const int n = 500 + pick(cover_chars_);
                for (int k = 0; k < n; ++k) c += static_cast<char>('A' + (k * 7 + n) % 26);
                if (pick(6) == 0) c += text();
                return c;
            }
        }
    }

    // A value of any type, used where a field expects another: text, integer, a float in eighths,
    // null, bool, or a two-element list.
    Json scalar() {
        switch (pick(6)) {
            case 0: return text();
            case 1: return pick(3000);
            case 2: return pick(1000) / 8.0;
            case 3: return nullptr;
            case 4: return pick(2) == 0;
            default: return Json::array({1, text()});
        }
    }

    // Each field may be missing, and about one time in eight holds a scalar of any type. An
    // occasional extra object carries its own cover_b64 key one level deeper than the track's.
    Json track() {
        static const char* styles[] = {"Techno", "Deep House", "House", "Minimal Techno", "", "techno", "Électro"};
        Json t = Json::object();
        if (pick(6)) t["title"] = pick(8) ? Json(text() + std::to_string(pick(100))) : scalar();
        if (pick(6)) t["artist"] = pick(8) ? Json(text()) : scalar();
        if (pick(6)) t["style"] = pick(8) ? Json(styles[pick(7)]) : scalar();
        if (pick(3) == 0) t["genre"] = pick(2) ? Json("Electronic") : scalar();
        if (pick(2)) t["year"] = pick(3) ? Json(std::to_string(1990 + pick(40))) : scalar();
        for (const char* key : {"bpm", "energy", "hype", "price"})
            if (pick(5)) t[key] = pick(6) ? Json(pick(20000) / 100.0) : scalar();
        if (pick(4) == 0) t["catno"] = text();
        if (pick(3)) t["cover_b64"] = cover();
        if (pick(2)) t["id"] = pick(8) ? Json(std::to_string(10000000 + pick(1000000))) : scalar();
        if (pick(10) == 0) t["extra"] = Json{{"cover_b64", "inner"}, {"list", Json::array({1, 2.5, text()})}};
        return t;
    }

    // The file's text.
    std::string catalogue(int tracks) {
        Json list = Json::array();
        // About one element in twelve is a scalar, not an object; queries skip such elements but
        // the list keeps them.
        for (int i = 0; i < tracks; ++i) list.push_back(pick(12) ? track() : scalar());
        const int indent = pick(3) - 1;
        const bool ascii = pick(4) == 0;
        std::string entries = list.dump(indent, ' ', ascii);
        // A cover key spelt with spaces or escapes now and then.
        if (pick(3) == 0) {
            const size_t at = entries.find("\"cover_b64\":");
            if (at != std::string::npos) entries.replace(at, 12, pick(2) ? "\"cover_b64\"  :\n " : "\"cover\\u005fb64\":");
        }
        // The wrappings are: a bare list, an object repeating "entries" after a decoy list, a
        // byte-order mark before an object, and (in two of five) a scan-shaped document.
        switch (pick(5)) {
            case 0: return entries;  // a bare list
            case 1:
                return "{\"entries\": [{\"title\": \"gone\", \"cover_b64\": \"GONE\"}], \"source\": 1, \"entries\": " +
                       entries + ", \"scan_dir\": \"/m\"}";
            case 2: return "\xEF\xBB\xBF{\"total_found\": 3, \"entries\": " + entries + "}";
            default: {
                Json doc = Json::object();
                doc["source"] = "local_scan";
                doc["scan_dir"] = text();
                doc["total_files"] = tracks;
                if (pick(2)) doc["total_found"] = tracks;
                doc["bpm_from_tag"] = pick(10);
                doc["entries"] = Json::array();
                doc["scanned_at"] = "2026-01-02";
                std::string d = doc.dump(indent, ' ', ascii);
                // text() has no '[' piece, so the first "[]" in the dump is the empty entries
                // placeholder, which the list then replaces.
                const size_t at = d.find("[]");
                return d.replace(at, 2, entries);
            }
        }
    }

private:
    std::mt19937 rng_;
    int cover_chars_;
};

// One damage edit, drawn from the maker's own stream so a seed repeats the same damage.
std::string damaged(std::string text, Maker& maker) {
    return tvtest::damaged_text(std::move(text), 1, [&maker](int n) { return maker.pick(n); });
}

// The queries' rules on the whole document, read by the general reader.
struct WholeFile {
    // Follows the queries' rules: without an object holding an entries array there is neither list
    // nor track. Only object elements count as tracks, in file order.
    explicit WholeFile(const Json& doc) {
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) return;
        list = doc["entries"];
        for (const Json& e : list)
            if (e.is_object()) tracks.push_back(e);
    }
    // Field text as the queries compare it. Strings are taken as they are, integers by their dump
    // and floats by float_repr. Other types and missing keys give empty text.
    static std::string text(const Json& e, const char* key) {
        auto it = e.find(key);
        if (it == e.end()) return {};
        if (it->is_string()) return it->get<std::string>();
        if (it->is_number_integer()) return it->dump();
        if (it->is_number_float()) return float_repr(it->get<double>());
        return {};
    }
    // First filters by style containment, unless the style is empty or "Alle Styles". Then the
    // query must be found in style, title or artist, all lowercased with utf8::to_lower. Sampling
    // with the given Random happens only when more match than wanted.
    std::vector<CatalogTrack> query(size_t count, const std::string& query, const std::string& style, Covers covers,
                                    Random& draws) const {
        const std::string q = utf8::to_lower(query), s = utf8::to_lower(style);
        const bool by_style = !style.empty() && style != "Alle Styles";
        std::vector<size_t> kept;
        for (size_t i = 0; i < tracks.size(); ++i) {
            const std::string st = utf8::to_lower(text(tracks[i], "style"));
            if (by_style && st.find(s) == std::string::npos) continue;
            if (!q.empty() && st.find(q) == std::string::npos &&
                utf8::to_lower(text(tracks[i], "title")).find(q) == std::string::npos &&
                utf8::to_lower(text(tracks[i], "artist")).find(q) == std::string::npos)
                continue;
            kept.push_back(i);
        }
        // When no more match than wanted, no draw is taken; the r1 and r2 comparison later checks
        // that the module draws the same way.
        if (kept.size() > count) kept = draws.sample(kept, count);
        std::vector<CatalogTrack> out;
        for (const size_t i : kept) {
            out.push_back(CatalogTrack::from_dict(tracks[i]));
            // Only Covers::without empties the cover; the other modes keep it as from_dict read
            // it.
            if (covers == Covers::without) out.back().cover_b64.clear();
        }
        return out;
    }
    // Takes the style, or the genre when the style is missing, not a string or empty. Names are
    // trimmed, empty ones dropped, then sorted by byte and merged.
    std::vector<std::string> genres() const {
        std::vector<std::string> out;
        for (const Json& e : tracks) {
            std::string name = e.contains("style") && e["style"].is_string() ? e["style"].get<std::string>() : "";
            if (name.empty() && e.contains("genre") && e["genre"].is_string()) name = e["genre"].get<std::string>();
            name = utf8::strip(name);
            if (!name.empty()) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    Json list = Json::array();
    std::vector<Json> tracks;
};

// The editor's save as the whole document gives it.
std::string old_editor_save(const Json& file, bool bare, const std::vector<Json>& tracks, const std::string& today) {
    // The expected save text keeps the file's keys in order, except that a bare list keeps none.
    // total_found is set, source is added only when missing, and edited_at comes last.
    Json entries = Json::array();
    for (const Json& t : tracks) entries.push_back(t);
    Json out = Json::object();
    if (file.is_object() && !bare) {
        for (auto it = file.begin(); it != file.end(); ++it) {
            // A null placeholder keeps entries at its original position; the assignment below
            // fills it.
            if (it.key() == "entries") out["entries"] = Json();
            else out[it.key()] = it.value();
        }
    }
    out["entries"] = std::move(entries);
    out["total_found"] = static_cast<long long>(tracks.size());
    if (!out.contains("source")) out["source"] = "catalog_editor";
    out["edited_at"] = today;
    return dump_json(out, 2, false);
}

// Whether the file was read (and so compared beyond its refusal).
bool compare_all(const std::string& text, Maker& maker, bool save = true) {
    // All three readers must see the same bytes as the general reader.
    put_text(text);
    // The discarded fallback marks text the general reader refuses.
    Json general = parse_json(text, Json(Json::value_t::discarded));
    const std::optional<Json> full = load_catalog();
    // load_catalog, the windowed CatalogIndex::read and parse_catalog_text must each accept
    // exactly what the general reader accepts.
    EXPECT_EQ(full.has_value(), !general.is_discarded());
    // Read a few bytes at a time, every kind of token lies across the
    // window's edge somewhere.
    const auto narrow = CatalogIndex::read(catalog_path(), static_cast<size_t>(16 + maker.pick(48)));
    EXPECT_EQ(narrow != nullptr, !general.is_discarded());
    EXPECT_EQ(parse_catalog_text(text).has_value(), !general.is_discarded());
    if (!full || general.is_discarded()) return false;
    const bool bare = general.is_array();
    // A bare list reads as a scan-shaped object with "?" texts, zero counters and total_found set
    // to the list's length. The reference is wrapped the same way.
    if (bare) {
        Json wrapped = Json::object();
        wrapped["source"] = "local_scan";
        wrapped["scan_dir"] = "?";
        wrapped["scanned_at"] = "?";
        wrapped["total_found"] = static_cast<long long>(general.size());
        wrapped["bpm_from_tag"] = 0;
        wrapped["bpm_estimated"] = 0;
        wrapped["skipped"] = 0;
        wrapped["entries"] = std::move(general);
        general = std::move(wrapped);
    }
    EXPECT_EQ(*full, general);
    EXPECT_EQ(*parse_catalog_text(text), general);
    // The narrow index's whole document, uncut and with covers, must equal the reference.
    EXPECT_TRUE(narrow && narrow->document(SIZE_MAX, Covers::with) == general);

    // catalog_index() reads the same file; its track count covers object elements only, as the
    // model does.
    const auto index = catalog_index();
    const WholeFile whole(general);
    EXPECT_EQ(index->bare_list(), bare);
    EXPECT_EQ(index->tracks(), whole.tracks.size());
    // The chart's part: the list cut to its first hundred.
    Json cut = general;
    // The cut applies only when there is a list; a document without one is compared uncut.
    if (index->has_list() && cut["entries"].size() > 100)
        cut["entries"].erase(cut["entries"].begin() + 100, cut["entries"].end());
    EXPECT_EQ(index->document(100, Covers::with), cut);
    EXPECT_EQ(get_catalog_genres(), whole.genres());

    // Queries with their draws, as the shop and the rivals make them.
    const char* queries[] = {"", "a", "house", "é", "1", "\"", "zzz"};
    const char* styles[] = {"", "Alle Styles", "House", "techno", "x"};
    // Six rounds cycle through the three cover modes, each with a fresh seed shared by both Random
    // sources.
    for (int round = 0; round < 6; ++round) {
        const std::string q = queries[maker.pick(7)];
        const std::string s = styles[maker.pick(5)];
        const size_t count = static_cast<size_t>(1 + maker.pick(60));
        const Covers covers = round % 3 == 0 ? Covers::with : round % 3 == 1 ? Covers::when_shown : Covers::without;
        const uint64_t seed = static_cast<uint64_t>(maker.pick(1 << 30));
        SystemRandom r1(seed), r2(seed);
        const auto got = get_catalog_tracks(count, q, s, covers, &r1);
        const auto want = whole.query(count, q, s, covers, r2);
        // The next value from each source must match, which shows both took the same number of
        // draws.
        EXPECT_EQ(r1.random(), r2.random()) << "the same draws";
        EXPECT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
            CatalogTrack shown = got[i];
            // With Covers::when_shown, the query's cover is fetched through catalog_cover, and
            // must then equal the model's.
            if (covers == Covers::when_shown) shown.cover_b64 = catalog_cover(got[i]);
            EXPECT_EQ(shown.to_dict(), want[i].to_dict()) << q << " / " << s << " / " << count;
        }
    }
    // A remix's draw of one element.
    {
        // One element is drawn from the whole list, scalars included, with the same seed on both
        // sides.
        SystemRandom r1(7), r2(7);
        const std::optional<Json> got = draw_catalog_element(r1);
        std::optional<Json> want;
        if (!whole.list.empty()) want = r2.choice(whole.list.get_ref<const Json::array_t&>());
        EXPECT_EQ(got.has_value(), want.has_value());
        if (got && want) {
            Json bare_want = *want;
            // Where the draw gives an empty cover and the file had a text cover, the expected
            // element's cover is emptied too; every other field must match.
            if (bare_want.is_object() && bare_want.contains("cover_b64") && bare_want["cover_b64"].is_string() &&
                got->at("cover_b64") == "")
                bare_want["cover_b64"] = "";  // the draw reads no cover
            EXPECT_EQ(*got, bare_want);
        }
        EXPECT_EQ(r1.random(), r2.random());
    }

    // The editor: a few edits, a deletion, a new track, a save.
    if (!save) return true;
    // The editor must load as many tracks as the model counts, object elements only.
    CatalogEdit edit = load_catalog_edit();
    std::vector<Json> expected = whole.tracks;
    EXPECT_EQ(edit.tracks.size(), expected.size());
    // A size mismatch has already been reported; stopping here keeps the index arithmetic below in
    // range.
    if (edit.tracks.size() != expected.size()) return true;
    if (!expected.empty()) {
        const size_t i = static_cast<size_t>(maker.pick(static_cast<int>(expected.size())));
        // The model follows the edit only when the editor reports a change; a track already titled
        // "Edited" reports none.
        if (set_catalog_cell(edit, i, CatalogColumn::title, "Edited")) expected[i]["title"] = "Edited";
        const size_t d = static_cast<size_t>(maker.pick(static_cast<int>(expected.size())));
        // The deleted index is drawn separately and may be the edited track.
        edit.tracks.erase(edit.tracks.begin() + static_cast<std::ptrdiff_t>(d));
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(d));
    }
    const Json made = Json{{"title", "New"}, {"bpm", 135.0}};
    edit.tracks.push_back(std::make_shared<const Json>(made));
    expected.push_back(made);
    // The model's text for the same tracks is the byte-for-byte reference for the save.
    const std::string want = old_editor_save(general, bare, expected, "2026-12-24");
    save_catalog_edit(edit, "2026-12-24");
    std::ifstream in(catalog_path(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Sizes are checked first and the texts compared with ==, so a mismatch in megabytes of text
    // reports briefly.
    EXPECT_EQ(written.size(), want.size());
    EXPECT_TRUE(written == want);
    return true;
}

}  // namespace

// 200 random catalogues, every third one damaged and every fourth one saved and checked. The run
// stops at the first failure. At least 120 must read, so damage cannot leave the comparison nearly
// empty.
TEST(CatalogIndex, ReadsAsTheGeneralReaderOnRandomCatalogues) {
    Maker maker(20261224, 6000);
    int read = 0;
    for (int round = 0; round < 200; ++round) {
        std::string text = maker.catalogue(maker.pick(40));
        if (round % 3 == 2) text = damaged(text, maker);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text.substr(0, 200));
        read += compare_all(text, maker, round % 4 == 0);
        if (HasFailure()) return;
    }
    EXPECT_GT(read, 120);
}

// Files of several megabytes, read through the game's own window.
TEST(CatalogIndex, ReadsAsTheGeneralReaderOnLargeCatalogues) {
    // Covers of up to about 40000 characters and 150 to 299 tracks make files of megabytes; the
    // third round is damaged.
    Maker maker(77, 40000);
    int read = 0;
    for (int round = 0; round < 3; ++round) {
        std::string text = maker.catalogue(150 + maker.pick(150));
        if (round == 2) text = damaged(text, maker);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");
        read += compare_all(text, maker);
        if (HasFailure()) return;
    }
    EXPECT_GE(read, 2);
}

// The check a file gets before it is put in the catalogue's place reads it
// as the game would, without keeping it; the size limit is the reader's.
TEST(CatalogIndex, FilesAreCheckedAsTheGameReadsThem) {
    // Cases are written to their own folder beside the catalogue, so the catalogue itself stays
    // untouched.
    const fs::path dir = catalog_path().parent_path() / "checked";
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::string text;
        CatalogFault check;
    } cases[] = {
        {"scan", R"({"source": "local_scan", "entries": [{"title": "A", "cover_b64": "QUJD"}]})",
         CatalogFault::none},
        {"bare list", R"([{"title": "A"}, 3])", CatalogFault::none},
        {"object without tracks", R"({"source": "mine"})", CatalogFault::none},
        {"a number", "42", CatalogFault::not_catalog},
        {"a text", "\"tracks\"", CatalogFault::not_catalog},
        {"cut short", R"({"entries": [{"title": "A", "cover_b64": "QU)", CatalogFault::not_json},
        {"a broken cover", "{\"entries\": [{\"cover_b64\": \"QU\\x\"}]}", CatalogFault::not_json},
        {"a number too large", R"({"entries": [{"bpm": 1e999}]})", CatalogFault::not_json},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), CatalogFault::not_json},
        {"empty", "", CatalogFault::not_json},
    };
    // Readable JSON holding an object or a list gives none, a readable value of another kind gives
    // not_catalog, and any parse failure gives not_json.
    for (const Case& c : cases) {
        const fs::path p = dir / c.name;
        std::ofstream(p, std::ios::binary) << c.text;
        EXPECT_EQ(check_catalog_file(p), c.check) << c.name;
    }
    // A missing path and a directory are reported as such, apart from faults in content.
    EXPECT_EQ(check_catalog_file(dir / "missing"), CatalogFault::missing);
    EXPECT_EQ(check_catalog_file(dir), CatalogFault::not_regular);
    // One byte over the limit, as a sparse file: refused by its size alone.
    const fs::path huge = dir / "huge";
    std::ofstream(huge, std::ios::binary) << "[";
    // The size is one byte over the limit with a single byte written, so the check must refuse on
    // size alone, without reading the contents.
    fs::resize_file(huge, kMaxCatalogBytes + 1);
    EXPECT_EQ(check_catalog_file(huge), CatalogFault::too_large);
    fs::remove(huge);
}
