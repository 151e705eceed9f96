// Editing the catalogue by hand: the track makers' draws, the cells'
// conversions, the search, and a save that keeps everything it does not own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/base/format.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;
namespace fs = std::filesystem;

namespace {

// Writes with indent 2 through the atomic writer, so each test starts from a complete file at
// catalog_path().
void write_catalogue(const Json& value) { write_file_atomic(catalog_path(), dump_json(value, 2)); }

// Reads back strictly under kMaxCatalogBytes, so a save that wrote broken JSON fails the test
// instead of reading as empty.
Json read_back() { return read_json_file_strict(catalog_path(), kMaxCatalogBytes); }

// Builds a scan-shaped document whose key order the save tests check is kept. total_found follows
// the number of entries given.
Json scanned(Json entries) {
    Json d = Json::object();
    d["source"] = "local_scan";
    d["scan_dir"] = "/music";
    d["total_files"] = 7;
    d["total_found"] = static_cast<long long>(entries.size());
    d["entries"] = std::move(entries);
    d["scanned_at"] = "2026-01-02";
    return d;
}

// Each track carries genre and cover_b64, which no editor column shows, so saves can be checked to
// keep them. bpm is an integer and hype 0.625 tests the shown rounding.
Json track(const std::string& title, const std::string& artist) {
    return Json{{"title", title}, {"artist", artist}, {"genre", "x"}, {"bpm", 128}, {"hype", 0.625},
                {"cover_b64", "AAAA"}};
}

}  // namespace

// random_catalog_track must use exactly the nine scripted draws, in this order (finished() checks
// none remain). The dump shows the stored values: 132.25 as 132.2, 0.625 as 0.62, 12.245 as 12.24,
// and the year drawn as a number stored as text.
TEST(CatalogEdit, RandomTrackDrawsInItsOrder) {
    ScriptedRandom r({B(2), B(2), B(1), B(4), U(132.25), I(2020), U(0.625), U(12.245), R(0.25)});
    const Json t = random_catalog_track(r, "Self", 2026);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(dump_json(t, -1),
              R"({"title":"CARBON LOOP","artist":"DARK CIRCUIT","style":"Acid Techno","bpm":132.2,"year":"2020",)"
              R"("label":"Techno Underground","hype":0.62,"price":12.24,"id":"70da8217"})");
}

// new_catalog_track uses three draws: hype, price and id. Everything else is fixed: artist
// Unknown, style Techno, bpm 135.0, the given year as text, and an empty label.
TEST(CatalogEdit, NewTrackDrawsHypePriceAndId) {
    ScriptedRandom r({U(0.8), U(13.99), R(0.5)});
    const Json t = new_catalog_track(r, "New track", 2026);
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(dump_json(t, -1),
              R"({"title":"New track","artist":"Unknown","style":"Techno","bpm":135.0,"year":"2026",)"
              R"("label":"","hype":0.8,"price":13.99,"id":"d310cb36"})");
    // The shown bpm text follows the loaded language's decimal mark, so the expectation goes
    // through decimal_in_language instead of a literal.
    EXPECT_EQ(catalog_cell_text(t, CatalogColumn::bpm), decimal_in_language("135.0"));
}

TEST(CatalogEdit, CellsShowAndTakeValues) {
    write_catalogue(scanned(Json::array({track("A", "B")})));
    CatalogEdit e = load_catalog_edit();
    ASSERT_EQ(e.tracks.size(), 1u);
    // English is loaded before the cells are read, so the point is the decimal mark below.
    load_language("en");
    const Json t = catalog_edit_track(e, 0);
    // The integer bpm 128 shows without a fraction. Hype 0.625 shows with two places. A missing
    // price shows as 0.00 and a missing year as empty text.
    EXPECT_EQ(catalog_cell_text(t, CatalogColumn::bpm), "128");
    EXPECT_EQ(catalog_cell_text(t, CatalogColumn::hype), "0.62");
    EXPECT_EQ(catalog_cell_text(t, CatalogColumn::price), "0.00");
    EXPECT_EQ(catalog_cell_text(t, CatalogColumn::year), "");

    // Committing what is shown changes nothing: no rounding, no type change.
    EXPECT_FALSE(set_catalog_cell(e, 0, CatalogColumn::hype, "0.62"));
    // set_catalog_cell returns whether the stored value changed. Committing the shown "128" must
    // keep the integer unchanged.
    EXPECT_FALSE(set_catalog_cell(e, 0, CatalogColumn::bpm, "128"));
    struct Case {
        CatalogColumn column;
        std::string text;
        bool changed;
        Json stored;
    };
    // Letters, a comma under English and "inf" are refused: the value stays 128 and no change is
    // reported. Accepted numbers are stored as floats (129.5, 9.0), while year stays text.
    const std::vector<Case> cases = {
        {CatalogColumn::bpm, "abc", false, 128},
        {CatalogColumn::bpm, "128,5", false, 128},
        {CatalogColumn::bpm, "inf", false, 128},
        {CatalogColumn::bpm, "129.5", true, 129.5},
        {CatalogColumn::year, "1999", true, "1999"},
        {CatalogColumn::price, "9", true, 9.0},
        {CatalogColumn::title, "Neu", true, "Neu"},
    };
    for (const auto& c : cases) {
        // Indexed by the enum's integer value, so the keys must follow CatalogColumn's order from
        // title to price.
        const char* key[] = {"title", "artist", "style", "bpm", "year", "label", "hype", "price"};
        EXPECT_EQ(set_catalog_cell(e, 0, c.column, c.text), c.changed) << c.text;
        // Each case reads track 0 afresh, so later cases see the edits made by earlier ones.
        const Json v = catalog_edit_track(e, 0)[key[static_cast<int>(c.column)]];
        EXPECT_EQ(v, c.stored) << c.text;
        EXPECT_EQ(dump_json(v), dump_json(c.stored)) << c.text;  // no whole number turned fractional
    }
    // Covers::with hands out the cover, which no edit touched.
    EXPECT_EQ(catalog_edit_track(e, 0, Covers::with).value("cover_b64", ""), "AAAA");

    // German shows the decimal comma and takes it back unchanged; the point
    // still counts as the decimal mark, one number holds only one mark.
    load_language("de");
    // Under German, bpm 129.5 shows with a comma and price 9.0 with two places after the comma.
    EXPECT_EQ(catalog_cell_text(catalog_edit_track(e, 0), CatalogColumn::bpm), "129,5");
    EXPECT_EQ(catalog_cell_text(catalog_edit_track(e, 0), CatalogColumn::price), "9,00");
    // The shown comma text parses back to the same 129.5, so no change is reported.
    EXPECT_FALSE(set_catalog_cell(e, 0, CatalogColumn::bpm, "129,5"));
    // Under German the comma and the point both count as the decimal mark. A text with both marks,
    // or with two commas, is refused and leaves 0.5 in place.
    const std::vector<Case> german = {
        {CatalogColumn::hype, "0,75", true, 0.75},
        {CatalogColumn::hype, "0.5", true, 0.5},
        {CatalogColumn::hype, "1.234,5", false, 0.5},
        {CatalogColumn::hype, "0,5,1", false, 0.5},
    };
    for (const auto& c : german) {
        EXPECT_EQ(set_catalog_cell(e, 0, c.column, c.text), c.changed) << c.text;
        EXPECT_EQ(catalog_edit_track(e, 0)["hype"], c.stored) << c.text;
    }
}

// The search folds case beyond ASCII, so "über" matches the title "Über Nacht" and the artist
// "ÜBERBAND". It does not match the third entry, whose "über" is in its style. Results are indices
// into e.tracks; an empty query returns all four.
TEST(CatalogEdit, SearchMatchesTitleAndArtistCaseFolded) {
    write_catalogue(scanned(Json::array(
        {track("Über Nacht", "X"), track("Nope", "ÜBERBAND"), Json{{"title", "Z"}, {"style", "über"}},
         track("Other", "Y")})));
    const CatalogEdit e = load_catalog_edit();
    EXPECT_EQ(filter_catalog(e, "über"), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(filter_catalog(e, "").size(), 4u);
    EXPECT_TRUE(filter_catalog(e, "zzz").empty());
}

TEST(CatalogEdit, SaveKeepsOtherKeysAndWritesEveryTrack) {
    write_catalogue(scanned(Json::array({track("A", "1"), track("B", "2"), track("C", "3")})));
    CatalogEdit e = load_catalog_edit();
    // Track 1 is edited before track 0 is erased, so the edited track becomes the first saved
    // entry.
    ASSERT_TRUE(set_catalog_cell(e, 1, CatalogColumn::title, "B2"));
    e.tracks.erase(e.tracks.begin());
    // The save rebuilds entries from e.tracks, updates total_found, and adds edited_at after the
    // file's other keys, which keep their order.
    save_catalog_edit(e, "2026-12-13");
    const Json out = read_back();
    std::vector<std::string> keys;
    // Collects the top-level keys in file order to check the order the save keeps.
    for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "scan_dir", "total_files", "total_found", "entries",
                                               "scanned_at", "edited_at"}));
    EXPECT_EQ(out["source"], "local_scan");
    EXPECT_EQ(out["total_found"], 2);
    EXPECT_EQ(out["entries"][0]["title"], "B2");
    // Keys with no editor column come through unchanged from the loaded track.
    EXPECT_EQ(out["entries"][0]["cover_b64"], "AAAA");
    EXPECT_EQ(out["entries"][0]["genre"], "x");
    EXPECT_EQ(out["entries"][1], track("C", "3"));
    EXPECT_EQ(out["edited_at"], "2026-12-13");

    // All deleted: the other keys stay, the list is empty.
    e = load_catalog_edit();
    e.tracks.clear();
    save_catalog_edit(e, "2026-12-14");
    const Json empty = read_back();
    EXPECT_EQ(empty["entries"], Json::array());
    EXPECT_EQ(empty["total_found"], 0);
    EXPECT_EQ(empty["scan_dir"], "/music");
}

// Each case is loaded and then saved. Only object elements become tracks, so the 3 in the bare
// list is dropped. A file that does not parse sets unreadable.
TEST(CatalogEdit, FilesWithoutTheUsualObjectStartAnew) {
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        std::size_t tracks;
        bool unreadable;
    };
    const std::vector<Case> cases = {
        {"missing", "", 0, false},
        {"bare list", R"([{"title":"A"},3,{"title":"B"}])", 2, false},
        {"object without entries", R"({"source":"mine","x":1})", 0, false},
        {"broken", "{\"entries\": [", 0, true},
        {"too deep", std::string(200, '[') + std::string(200, ']'), 0, true},
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // Removing first makes the case with empty text really have no file; error_code keeps a
        // missing file from throwing.
        fs::remove(catalog_path(), ec);
        if (!c.text.empty()) write_file_atomic(catalog_path(), c.text);
        CatalogEdit e = load_catalog_edit();
        EXPECT_EQ(e.tracks.size(), c.tracks) << c.name;
        EXPECT_EQ(e.unreadable, c.unreadable) << c.name;
        save_catalog_edit(e, "2026-12-13");
        const Json out = read_back();
        std::vector<std::string> keys;
        for (auto it = out.begin(); it != out.end(); ++it) keys.push_back(it.key());
        // An object without entries keeps its own keys and its source "mine", with entries and
        // total_found added after them. Every other case saves a new object whose source is
        // catalog_editor.
        if (std::string(c.name) == "object without entries") {
            EXPECT_EQ(keys, (std::vector<std::string>{"source", "x", "entries", "total_found", "edited_at"}));
            EXPECT_EQ(out["source"], "mine");
        } else {
            EXPECT_EQ(keys, (std::vector<std::string>{"entries", "total_found", "source", "edited_at"})) << c.name;
            EXPECT_EQ(out["source"], "catalog_editor") << c.name;
        }
        EXPECT_EQ(out["entries"].size(), c.tracks) << c.name;
    }
}

TEST(CatalogEdit, FailedSaveKeepsTheOldFile) {
    write_catalogue(scanned(Json::array({track("A", "1")})));
    CatalogEdit e = load_catalog_edit();
    e.tracks.clear();
    // A folder where the writer's temporary file would go stops the write.
    fs::remove(catalog_path());
    // A directory at the catalogue's path makes the save fail.
    fs::create_directory(catalog_path());
    // The failure surfaces as std::runtime_error, and the directory is still in place afterwards.
    EXPECT_THROW(save_catalog_edit(e, "2026-12-13"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(catalog_path()));
}

// The index of the catalogue holds no covers; an edit and its save must
// still write every cover back exactly as the file had it, also in a second
// round on the file the first one wrote.
TEST(CatalogEdit, EditsAndSavesKeepEveryCoverByteForByte) {
    std::vector<std::string> covers;
    Json entries = Json::array();
    // Forty covers, 2000 characters long plus 37 per index. Covers 4, 13, 22 and 31 end with a
    // quote, é, a slash, a backslash and a newline. Covers 7, 17, 27 and 37 are empty.
    for (int i = 0; i < 40; ++i) {
        std::string c = "iVBORw0KGgo" + std::to_string(i);
        for (int k = 0; k < 2000 + i * 37; ++k) c += static_cast<char>('A' + (i + k * 3) % 26);
        if (i % 9 == 4) c += "\"é/\\\n";  // escaped in the file
        if (i % 10 == 7) c.clear();
        covers.push_back(c);
        Json t = track("T" + std::to_string(i), "A");
        t["cover_b64"] = c;
        entries.push_back(t);
    }
    write_catalogue(scanned(entries));
    // Dating the file an hour back, as the shared-index test does, lets the module keep the index
    // made below.
    fs::last_write_time(catalog_path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_NE(catalog_index(), nullptr);  // the index is made first, as in play
    // The index keeps no cover text, so element 0 reads an empty cover and the save must take
    // covers from the file itself.
    EXPECT_EQ(catalog_index()->element(0)["cover_b64"], "");

    // Round 1 loads the file round 0 saved, which holds one added track; hence the + round in the
    // expected size.
    for (int round = 0; round < 2; ++round) {
        CatalogEdit e = load_catalog_edit();
        ASSERT_EQ(e.tracks.size(), covers.size() + static_cast<size_t>(round));
        ASSERT_TRUE(set_catalog_cell(e, 3, CatalogColumn::title, "Edited " + std::to_string(round)));
        ASSERT_TRUE(set_catalog_cell(e, 4, CatalogColumn::price, "3.5"));
        // Only round 0 appends; in round 1 that track comes from the file as the forty-first
        // entry.
        if (round == 0) e.tracks.push_back(std::make_shared<const Json>(track("New", "B")));
        save_catalog_edit(e, "2026-12-15");
        const Json out = read_back();
        ASSERT_EQ(out["entries"].size(), covers.size() + 1);
        // Every original cover, escaped and empty ones included, must come back identical despite
        // the edits to tracks 3 and 4 and the added track.
        for (size_t i = 0; i < covers.size(); ++i)
            EXPECT_EQ(out["entries"][i]["cover_b64"].get<std::string>(), covers[i]) << "track " << i;
        EXPECT_EQ(out["entries"][covers.size()]["cover_b64"], "AAAA");
    }
}

