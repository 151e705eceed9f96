// Covers read from the catalogue file when they are shown: the index
// holds none, so every read must find the right track's cover, in any form
// the file spells it, and never a wrong one after the file changed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

void put_catalogue_text(const std::string& text) {
    fs::remove(catalog_path());  // a new file each time, as the atomic writer makes one
    std::ofstream out(catalog_path(), std::ios::binary | std::ios::trunc);
    out << text;
}

// An hour old, so the module trusts its index.
void age_catalogue() { fs::last_write_time(catalog_path(), fs::file_time_type::clock::now() - std::chrono::hours(1)); }

std::string cover_of(int i) {
    std::string c = "iVBORw0KGgo" + std::to_string(i);
    for (int k = 0; k < 3000; ++k) c += static_cast<char>('A' + (i * 7 + k) % 26);
    return c;
}

// Every track the catalogue has, in file order, as the shop gets them.
std::vector<CatalogTrack> shown_tracks() { return get_catalog_tracks(100000, "", "", Covers::when_shown); }

// What each object entry's cover reads as, by the general parser.
std::vector<std::string> covers_in(const std::string& text) {
    Json doc = Json::parse(text);
    const Json& list = doc.is_array() ? doc : doc["entries"];
    std::vector<std::string> out;
    for (const Json& e : list)
        if (e.is_object()) out.push_back(CatalogTrack::from_dict(e).cover_b64);
    return out;
}

}  // namespace

// The spellings a scan, a hand edit or another writer give a cover: each
// track gets its own, the index holds none of them.
TEST(CatalogCover, EachTrackReadsItsOwnCoverInEveryFormTheFileGivesIt) {
    const std::string long_cover = cover_of(1);
    struct Case {
        const char* what;
        std::string text;  // the whole file
    };
    const std::string entries =
        R"([{"title": "Plain", "id": "1", "cover_b64": ")" + long_cover + R"("},)"
        R"({"title": "Short", "cover_b64": "QUJD"},)"
        R"({"title": "Escaped", "cover_b64": "ab\/cd\u00e9\"q\\"},)"
        R"({"title": "Spaced", "cover_b64"   :
              ")" + cover_of(2) + R"("  },)"
        R"({"title": "None"},)"
        R"({"title": "Empty", "cover_b64": ""},)"
        R"({"title": "Number", "cover_b64": 42},)"
        R"({"title": "Twice", "cover_b64": "first", "cover_b64": ")" + cover_of(3) + R"("},)"
        R"({"title": "Twice, the later none", "cover_b64": ")" + cover_of(4) + R"(", "cover_b64": null},)"
        R"({"title": "Key escaped", "cover\u005fb64": ")" + cover_of(5) + R"("},)"
        R"("not a track",)"
        R"({"title": "Nested", "more": {"cover_b64": "inner"}, "cover_b64": ")" + cover_of(6) + R"("}])";
    const std::vector<Case> cases = {
        {"object", R"({"source": "local_scan", "entries": )" + entries + "}"},
        {"bare list", entries},
        {"after a byte-order mark", "\xEF\xBB\xBF{\"entries\": " + entries + "}"},
        {"a repeated list, the later one counts", R"({"entries": [{"title": "Gone", "cover_b64": "GONE"}], "entries": )" +
                                                      entries + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_catalogue_text(c.text);
        age_catalogue();
        const std::vector<std::string> expected = covers_in(c.text);
        const std::vector<CatalogTrack> tracks = shown_tracks();
        ASSERT_EQ(tracks.size(), expected.size());
        for (size_t i = 0; i < tracks.size(); ++i) {
            SCOPED_TRACE(tracks[i].title);
            EXPECT_EQ(catalog_cover(tracks[i]), expected[i]);
            EXPECT_EQ(has_cover(tracks[i]), !expected[i].empty());
        }
        // Asked for with their texts, the same covers.
        const std::vector<CatalogTrack> with = get_catalog_tracks(100000, "", "", Covers::with);
        ASSERT_EQ(with.size(), expected.size());
        for (size_t i = 0; i < with.size(); ++i) EXPECT_EQ(with[i].cover_b64, expected[i]) << with[i].title;
        // The index holds no cover text of a track; the full read all.
        const Json kept = catalog_index()->document()["entries"];
        EXPECT_EQ(kept[0]["cover_b64"], "");
        EXPECT_EQ((*load_catalog())["entries"][0]["cover_b64"], long_cover);
    }
}

// A track read before the file changed finds its cover in the file as it is
// now, wherever it moved; a track gone from the file has none, and a place
// that does not hold a cover key and its text is never read as a cover.
TEST(CatalogCover, AChangedFileIsLookedUpAgainNeverReadAtTheOldPlace) {
    Json entries = Json::array();
    for (int i = 0; i < 6; ++i)
        entries.push_back(Json{{"title", "T" + std::to_string(i)}, {"artist", "A"}, {"cover_b64", cover_of(i)}});
    put_catalogue_text(dump_json(Json{{"entries", entries}}, 2));
    age_catalogue();
    const std::vector<CatalogTrack> before = shown_tracks();
    ASSERT_EQ(before.size(), 6u);

    // A price edit and a place out of line: read at its place, found again.
    CatalogTrack moved = before[2];
    moved._cover_place.offset += 3;
    EXPECT_EQ(catalog_cover(moved), cover_of(2));
    moved = before[2];
    moved._cover_place.length -= 1;
    EXPECT_EQ(catalog_cover(moved), cover_of(2));

    // The same text reversed: every old place now holds another track's
    // cover of the same length.
    Json reversed = Json::array();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) reversed.push_back(*it);
    put_catalogue_text(dump_json(Json{{"entries", reversed}}, 2));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(catalog_cover(before[i]), cover_of(static_cast<int>(i)));

    // Rewritten: reversed, one track gone, one cover changed, one dropped,
    // each cover of another length.
    Json changed = Json::array();
    for (int i = 5; i >= 1; --i) {
        Json e = entries[static_cast<size_t>(i)];
        e["cover_b64"] = i == 3 ? "NEW" + cover_of(30) : cover_of(i) + std::string(static_cast<size_t>(i), 'x');
        if (i == 4) e.erase("cover_b64");
        e["price"] = 9.99;
        changed.push_back(e);
    }
    put_catalogue_text(dump_json(Json{{"scan_dir", "/elsewhere"}, {"entries", changed}}, -1));
    age_catalogue();
    EXPECT_EQ(catalog_cover(before[0]), "");  // gone
    EXPECT_EQ(catalog_cover(before[1]), cover_of(1) + "x");
    EXPECT_EQ(catalog_cover(before[3]), "NEW" + cover_of(30));
    EXPECT_EQ(catalog_cover(before[4]), "");  // its cover dropped
    EXPECT_EQ(catalog_cover(before[5]), cover_of(5) + "xxxxx");

    // No file at all: no cover, no failure.
    fs::remove(catalog_path());
    EXPECT_EQ(catalog_cover(before[5]), "");
    // A track that carries its own text keeps it whatever the file holds.
    CatalogTrack own = before[5];
    own.cover_b64 = "OWN";
    EXPECT_EQ(catalog_cover(own), "OWN");
}

// Tracks a query handed out, written back as a catalogue: each cover is read
// from the old file before the new one replaces it.
TEST(CatalogCover, TracksKnownByPlaceAreWrittenBackWithTheirCovers) {
    Json entries = Json::array();
    for (int i = 0; i < 4; ++i)
        entries.push_back(Json{{"title", "T" + std::to_string(i)}, {"cover_b64", i == 2 ? "" : cover_of(i)}});
    put_catalogue_text(dump_json(Json{{"entries", entries}}, 2));
    MusicCatalog again;
    again.entries = shown_tracks();
    save_catalog(again);
    const Json written = *load_catalog();
    ASSERT_EQ(written.at("entries").size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(written.at("entries")[static_cast<size_t>(i)]["cover_b64"], i == 2 ? "" : cover_of(i)) << i;
}

// Catalogue-shaped random documents, half of them damaged: the index
// reads exactly the files the full read reads, and every track's cover read
// from the file is the full read's.
TEST(CatalogCover, KeptCopyAndFullReadAgreeOnRandomCatalogues) {
    std::mt19937 rng(20261215);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto text = [&] {
        static const char* pieces[] = {"A", "z", "/", "+", "=", "\"", "\\", "\n", "\x01", "é", "🎵", " "};
        std::string s;
        for (int i = pick(30); i > 0; --i) s += pieces[pick(12)];
        if (pick(3) == 0) s += std::string(static_cast<size_t>(1000 + pick(3000)), 'Q');
        return s;
    };
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        Json list = Json::array();
        for (int i = pick(6); i > 0; --i) {
            Json e = Json::object();
            e["title"] = "T" + std::to_string(i);
            switch (pick(4)) {
                case 0: break;
                case 1: e["cover_b64"] = pick(2) ? Json(pick(100)) : Json(nullptr); break;
                default: e["cover_b64"] = text();
            }
            e["id"] = text();
            list.push_back(pick(8) ? e : Json(text()));
        }
        std::string file = Json{{"entries", list}}.dump(pick(3) - 1, ' ', pick(2) == 0);
        if (round % 2 == 1 && !file.empty()) {
            const size_t at = static_cast<size_t>(pick(static_cast<int>(file.size())));
            static const char bytes[] = ",:[]{}\"\\ u0\x01";
            switch (pick(3)) {
                case 0: file.erase(at, 1); break;
                case 1: file.insert(at, 1, bytes[pick(static_cast<int>(sizeof bytes) - 1)]); break;
                default: file[at] = bytes[pick(static_cast<int>(sizeof bytes) - 1)];
            }
        }
        SCOPED_TRACE(file.substr(0, 300));
        put_catalogue_text(file);
        const std::optional<Json> full = load_catalog();
        ASSERT_EQ(catalog_index() != nullptr, full.has_value());
        if (!full || !full->is_object() || !full->contains("entries") || !full->at("entries").is_array()) continue;
        ++accepted;
        std::vector<std::string> expected;
        for (const Json& e : full->at("entries"))
            if (e.is_object()) expected.push_back(CatalogTrack::from_dict(e).cover_b64);
        const std::vector<CatalogTrack> tracks = shown_tracks();
        ASSERT_EQ(tracks.size(), expected.size());
        for (size_t i = 0; i < tracks.size(); ++i) ASSERT_EQ(catalog_cover(tracks[i]), expected[i]);
    }
    EXPECT_GT(accepted, 100);

    // A cover nested too deep is refused by both, as any value is.
    for (const int depth : {kMaxJsonDepth - 10, kMaxJsonDepth + 10}) {
        put_catalogue_text(R"({"entries": [{"cover_b64": )" + std::string(static_cast<size_t>(depth), '[') +
                           std::string(static_cast<size_t>(depth), ']') + "}]}");
        EXPECT_EQ(catalog_index() != nullptr, load_catalog().has_value()) << depth;
    }
}
