/*
 * Tests the catalogue module through its public calls on files written to catalog_path(). Covered:
 * reading bare lists and broken or odd files, defaults for missing or mistyped fields, the genre
 * list, text and style filtering, random selection under scripted draws, noticing a changed file,
 * and saving with a fixed key order and whole-file replacement. Most tests write raw text with
 * write_text and then query, so each call reads the file as it now is. The catalogue reader is
 * held to the general JSON parser on fixed, long-number, nesting and random documents. The last
 * test checks that catalog_index() hands out one shared index until the file changes.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "core/base/json_io.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "catalogue_damage.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Truncates and writes in place, without the atomic writer, so any bytes reach the module's file
// unchanged: invalid UTF-8, NULs, a byte-order mark or an unterminated document.
void write_text(const std::string& text) {
    std::ofstream out(catalog_path(), std::ios::binary | std::ios::trunc);
    out << text;
}

// The bpm is written as the float 128.0, so tracks built here keep a fractional number when
// dumped.
Json track(const std::string& title, const std::string& artist, const std::string& style) {
    return Json{{"title", title}, {"artist", artist}, {"style", style}, {"bpm", 128.0}};
}

// Builds a scan-shaped document with every counter filled. total_files and total_found both equal
// the entry count, and the counters give catalog_info something other than its placeholders.
Json catalogue_of(const Json& entries) {
    Json d = Json::object();
    d["source"] = "local_scan";
    d["scan_dir"] = "/music";
    d["total_files"] = static_cast<long long>(entries.size());
    d["total_found"] = static_cast<long long>(entries.size());
    d["bpm_from_tag"] = 1;
    d["bpm_estimated"] = 2;
    d["skipped"] = 0;
    d["entries"] = entries;
    d["scanned_at"] = "2026-01-02";
    return d;
}

// Reduces query results to their titles in the order returned, so both filtering and ordering can
// be compared as one vector.
std::vector<std::string> titles(const std::vector<CatalogTrack>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks) out.push_back(t.title);
    return out;
}

}  // namespace

// With no file at catalog_path(), every call answers empty or absent instead of failing: no
// document, no genres, no tracks, info not present.
TEST(MusicCatalog, WithoutAFileEveryQueryIsEmpty) {
    EXPECT_FALSE(catalog_exists());
    EXPECT_FALSE(load_catalog().has_value());
    EXPECT_TRUE(get_catalog_genres().empty());
    EXPECT_TRUE(get_catalog_tracks(50).empty());
    EXPECT_FALSE(catalog_info().present);
}

TEST(MusicCatalog, BareListIsReadAsAWrappedCatalogue) {
    Json list = Json::array();
    for (int i = 0; i < 12; ++i) list.push_back(track("T" + std::to_string(i), "A", "Techno"));
    write_text(dump_json(list));

    // A bare list reads as an object whose keys come in this fixed order with placeholder values.
    // Its entries are the list unchanged.
    auto doc = load_catalog();
    ASSERT_TRUE(doc && doc->is_object());
    std::vector<std::string> keys;
    for (auto it = doc->begin(); it != doc->end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "scan_dir", "scanned_at", "total_found", "bpm_from_tag",
                                              "bpm_estimated", "skipped", "entries"}));
    EXPECT_EQ((*doc)["entries"], list);

    // The info comes from the wrapper: total is the list's length (12), and the text fields read
    // "?" with zero counters because a bare list carries none of them.
    CatalogInfo info = catalog_info();
    EXPECT_TRUE(info.present);
    EXPECT_EQ(info.total, 12);
    EXPECT_EQ(info.scanned_at, "?");
    EXPECT_EQ(info.scan_dir, "?");
    EXPECT_EQ(info.bpm_tags, 0);
    EXPECT_EQ(info.bpm_est, 0);
    EXPECT_EQ(get_catalog_tracks(50).size(), 12u);
}

TEST(MusicCatalog, BrokenOrOddFilesGiveEmptyAnswers) {
    struct Case {
        const char* name;
        std::string text;
        bool loads;  // load_catalog gives a value (as read)
    };
    // Two kinds of case. In the first the text is not JSON at all (loads false). In the second the
    // JSON reads but holds no usable entries list (loads true). Both kinds give no genres and no
    // tracks. catalog_exists only reports that a file is present.
    const Case cases[] = {
        {"malformed", "{\"entries\": [", false},
        {"trailing garbage", "{\"entries\": []} x", false},
        {"empty file", "", false},
        {"invalid utf-8", "{\"entries\": [{\"title\": \"Caf\xE9\"}]}", false},
        {"a number", "42", true},
        {"a text", "\"hello\"", true},
        {"object without entries", "{\"source\": \"x\"}", true},
        {"entries not a list", "{\"entries\": {\"a\": 1}}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(c.text);
        EXPECT_TRUE(catalog_exists());
        EXPECT_EQ(load_catalog().has_value(), c.loads);
        EXPECT_TRUE(get_catalog_genres().empty());
        EXPECT_TRUE(get_catalog_tracks(50).empty());
    }
    // A file that does not parse leaves catalog_info absent, unlike readable JSON of the wrong
    // shape.
    write_text("{ broken");
    EXPECT_FALSE(catalog_info().present);
    write_text("[1, 2]");  // a list of non-objects is still a catalogue of two (unusable) entries
    // total counts both list elements even though neither is an object; the track query below
    // skips non-objects and so returns nothing.
    EXPECT_EQ(catalog_info().total, 2);
    EXPECT_TRUE(get_catalog_tracks(50).empty());
}

TEST(MusicCatalog, EntriesMissingKeysOrWithWrongTypesTakeDefaults) {
    Json entries = Json::array();
    entries.push_back(Json{{"title", "Only a title"}});
    // The second entry has every field mistyped. title true and artist null read as empty, bpm
    // "fast" reads as 0, have 3.9 reads as 3, and year 2019 and catno 12.5 read as the text of the
    // number. The third element is no object, so only two tracks come back.
    entries.push_back(Json{{"title", true}, {"artist", nullptr}, {"bpm", "fast"}, {"have", 3.9}, {"style", "House"},
                           {"year", 2019}, {"catno", 12.5}, {"label", ""}});
    entries.push_back("not an object");
    Json doc = Json::object();
    doc["entries"] = entries;  // no counters at all
    write_text(dump_json(doc));

    auto tracks = get_catalog_tracks(50);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].title, "Only a title");
    EXPECT_EQ(tracks[0].artist, "");
    EXPECT_EQ(tracks[0].bpm, 0.0);
    EXPECT_EQ(tracks[1].title, "");
    EXPECT_EQ(tracks[1].bpm, 0.0);
    EXPECT_EQ(tracks[1].have, 3);
    EXPECT_EQ(tracks[1].year, "2019");  // numbers in text fields read as their text
    EXPECT_EQ(tracks[1].catno, "12.5");
    // A label left out stays apart from an empty one: the shop shows "?" only for the first.
    EXPECT_EQ(tracks[0].label, std::nullopt);
    EXPECT_EQ(tracks[1].label, std::optional<std::string>(""));
    EXPECT_FALSE(tracks[0].to_dict().contains("label"));
    // Without counters in the file, total falls back to the entry count of 3, which includes the
    // non-object. The other fields keep their placeholders.
    CatalogInfo info = catalog_info();
    EXPECT_EQ(info.total, 3);  // the number of entries when total_found is missing
    EXPECT_EQ(info.scanned_at, "?");
    EXPECT_EQ(info.bpm_tags, 0);
}

// Genres are taken from style, or from genre when the style is empty. Non-string values give
// nothing. Names are trimmed (" House " becomes "House"); blank names are dropped, as is the entry
// 42. Case is kept, so "Techno" and "techno" stay apart. The list is sorted by byte, which puts
// "Électro" after every ASCII name, and duplicates are merged.
TEST(MusicCatalog, GenresAreDistinctTrimmedAndSortedByCharacterCode) {
    Json entries = Json::array();
    entries.push_back(track("a", "x", "Techno"));
    entries.push_back(track("b", "x", " House "));
    entries.push_back(track("c", "x", "techno"));
    entries.push_back(Json{{"title", "d"}, {"style", ""}, {"genre", "Ambient"}});
    entries.push_back(Json{{"title", "e"}, {"genre", "Électro"}});
    entries.push_back(Json{{"title", "f"}, {"style", 5}, {"genre", 7}});
    entries.push_back(Json{{"title", "g"}, {"style", "   "}});
    entries.push_back(42);
    entries.push_back(track("h", "x", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    EXPECT_EQ(get_catalog_genres(), (std::vector<std::string>{"Ambient", "House", "Techno", "techno", "Électro"}));
}

TEST(MusicCatalog, TracksAreFilteredByTextAndByStyleContainment) {
    Json entries = Json::array();
    entries.push_back(track("Night Drive", "Kora", "Techno"));
    entries.push_back(track("Sunrise", "Nightmares", "Deep House"));
    entries.push_back(track("Pulse", "Lumen", "Tech House"));
    entries.push_back(track("Ember", "Vale", "Afro House"));
    entries.push_back(track("Void", "Kora", "Dark Techno"));
    entries.push_back(Json{{"artist", "No Title"}});
    write_text(dump_json(catalogue_of(entries)));

    struct Case {
        std::string query, style;
        std::vector<std::string> expected;
    };
    // Style matching is case-insensitive containment: "House" matches Deep, Tech and Afro House.
    // An empty style and "Alle Styles" both mean no style filter. The query is searched
    // case-insensitively in title, artist and style. The entry without a title comes back with an
    // empty title. With no more matches than wanted, results keep file order.
    const Case cases[] = {
        {"", "", {"Night Drive", "Sunrise", "Pulse", "Ember", "Void", ""}},
        {"", "Alle Styles", {"Night Drive", "Sunrise", "Pulse", "Ember", "Void", ""}},
        {"", "House", {"Sunrise", "Pulse", "Ember"}},
        {"", "techno", {"Night Drive", "Void"}},
        {"NIGHT", "", {"Night Drive", "Sunrise"}},  // title or artist
        {"kora", "Dark", {"Void"}},
        {"tech", "", {"Night Drive", "Pulse", "Void"}},  // the style is searched too
        {"nothing like it", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query + "|" + c.style);
        // Fifty wanted is more than the six entries, so no case draws and the order is fully
        // determined.
        EXPECT_EQ(titles(get_catalog_tracks(50, c.query, c.style)), c.expected);
    }
}

TEST(MusicCatalog, MoreMatchesThanWantedGiveARandomSelection) {
    Json entries = Json::array();
    for (int i = 0; i < 3; ++i) entries.push_back(track("T" + std::to_string(i), "A", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    {
        // An empty script, so these queries must get by without a draw: with 5 wanted or exactly 3
        // wanted out of 3 matches, all tracks come back in file order.
        auto r = std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{});
        ScopedRng scope(r);
        EXPECT_EQ(titles(get_catalog_tracks(5)), (std::vector<std::string>{"T0", "T1", "T2"}));  // no draw
        EXPECT_EQ(titles(get_catalog_tracks(3)), (std::vector<std::string>{"T0", "T1", "T2"}));
    }

    for (int i = 3; i < 10; ++i) entries.push_back(track("T" + std::to_string(i), "A", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    {
        using tvtest::B;
        // sample(10, 2): index 9 of 10, then index 0 of the remaining 9
        auto r = std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{B(9), B(0)});
        ScopedRng scope(r);
        // With ten matches and two wanted, the two scripted draws give T9 then T0. finished()
        // confirms the selection took exactly those two draws.
        EXPECT_EQ(titles(get_catalog_tracks(2)), (std::vector<std::string>{"T9", "T0"}));
        EXPECT_TRUE(r->finished());
    }
    // Outside the scripted scope the draws are not known, so only the count and the distinctness
    // of the five titles are checked.
    auto five = titles(get_catalog_tracks(5));
    EXPECT_EQ(five.size(), 5u);
    EXPECT_EQ(std::set<std::string>(five.begin(), five.end()).size(), 5u);
}

TEST(MusicCatalog, AChangedFileIsSeenAtOnceEvenWithTheSameSize) {
    Json entries = Json::array();
    entries.push_back(track("AAAA", "A", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    // The first query reads the file. The identical second one answers from whatever the module
    // kept, so the rewrite below must invalidate that state.
    EXPECT_EQ(titles(get_catalog_tracks(50)), std::vector<std::string>{"AAAA"});
    EXPECT_EQ(titles(get_catalog_tracks(50)), std::vector<std::string>{"AAAA"});

    entries[0]["title"] = "BBBB";  // same length, written at once
    write_text(dump_json(catalogue_of(entries)));
    // The new title has the same length, and the file may carry the same size and time, yet the
    // next query must see "BBBB".
    EXPECT_EQ(titles(get_catalog_tracks(50)), std::vector<std::string>{"BBBB"});

    // Removing the file empties the answers on the next call, with nothing served from earlier
    // reads.
    fs::remove(catalog_path());
    EXPECT_TRUE(get_catalog_tracks(50).empty());
    EXPECT_FALSE(load_catalog().has_value());
}

TEST(MusicCatalog, SaveWritesTheFileFieldsOnlyWithTheDateAfterTheEntries) {
    MusicCatalog result;
    result.scan_dir = "/home/dj/Musik";
    result.total_files = 3;
    result.total_found = 2;
    result.bpm_from_tag = 1;
    result.bpm_estimated = 1;
    result.skipped = 1;
    CatalogTrack a;
    a.title = "Straße";
    a.artist = "Björk";
    a.style = "Techno";
    a.genre = "Electronic";
    a.bpm = 128.0;
    a.energy = 0.8;
    a.bpm_estimated = false;
    a._file_path = "/home/dj/Musik/a.mp3";
    // Track a has an empty label; b below resets its label to absent, so the save must write the
    // two cases differently.
    a.label = "";  // the scan gives every track its label, empty where the tags had none
    CatalogTrack b = a;
    b.title = "Other";
    b.bpm_estimated = true;
    b.label.reset();
    result.entries = {a, b};

    // save_catalog changes the object passed in: it stamps scanned_at with a date of the form
    // dddd-dd-dd and clears every track's _file_path.
    save_catalog(result);
    EXPECT_TRUE(std::regex_match(result.scanned_at, std::regex(R"(\d{4}-\d{2}-\d{2})")));
    EXPECT_TRUE(result.entries[0]._file_path.empty());

    const std::string text = read_file(catalog_path());
    // The local file path never reaches the file. The search for "bpm_estimated" starts after
    // "entries", so the key appears in the header counters only and in no track.
    EXPECT_EQ(text.find("_file_path"), std::string::npos);
    EXPECT_EQ(text.find("\"bpm_estimated\"", text.find("\"entries\"")), std::string::npos);
    EXPECT_NE(text.find("Straße"), std::string::npos);  // written unescaped
    // Whole floats keep their ".0" in the written text, with a space after the colon.
    EXPECT_NE(text.find("\"bpm\": 128.0"), std::string::npos);

    Json doc = read_json_file(catalog_path());
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    // scanned_at is written after entries; the counters keep the order in which they were listed.
    EXPECT_EQ(keys, (std::vector<std::string>{"source", "scan_dir", "total_files", "total_found", "bpm_from_tag",
                                              "bpm_estimated", "skipped", "entries", "scanned_at"}));
    std::vector<std::string> track_keys;
    for (auto it = doc["entries"][0].begin(); it != doc["entries"][0].end(); ++it) track_keys.push_back(it.key());
    // Every track gets the full field list in this fixed order, with default values for fields
    // never set. The exception is label, which appears only when set, as the next check shows.
    EXPECT_EQ(track_keys, (std::vector<std::string>{"title", "artist", "label", "year", "style", "key", "genre", "bpm",
                                                    "energy", "hype", "price", "catno", "have", "want", "thumb",
                                                    "cover_b64", "id"}));
    EXPECT_FALSE(doc["entries"][1].contains("label"));  // missing is written as missing
    // have is written as an integer, not a float.
    EXPECT_TRUE(doc["entries"][0]["have"].is_number_integer());

    CatalogInfo info = catalog_info();
    EXPECT_EQ(info.total, 2);
    EXPECT_EQ(info.scan_dir, "/home/dj/Musik");
    EXPECT_EQ(info.bpm_tags, 1);
    EXPECT_EQ(info.bpm_est, 1);
    EXPECT_EQ(info.scanned_at, result.scanned_at);
}

TEST(MusicCatalog, SaveIntoAnUnwritablePlaceThrowsAndKeepsTheOldFile) {
    Json entries = Json::array();
    entries.push_back(track("Old", "A", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    // The home folder itself replaced by a file path that cannot hold children.
    const char* old_home = std::getenv("HOME");
    ASSERT_NE(old_home, nullptr);
    const std::string saved_home = old_home;
    const fs::path blocker = fs::path(saved_home) / "blocker";
    std::ofstream(blocker) << "x";
    // The catalogue's place now lies beneath a regular file, so the save cannot create its folder.
    setenv("HOME", (blocker / "sub").c_str(), 1);
    MusicCatalog result;
    // HOME is put back right after the throwing save, so the query below reads the real catalogue
    // again.
    EXPECT_ANY_THROW(save_catalog(result));
    setenv("HOME", saved_home.c_str(), 1);
    // The failed save left the earlier file as it was.
    EXPECT_EQ(titles(get_catalog_tracks(50)), std::vector<std::string>{"Old"});
}

// A scan killed while it saves (the window closed, the machine's power cut
// short, kill -9) must leave the catalogue as it was or as it became, and
// the next save must clear away what the killed one left. The trials run
// TONVELAR_KILL_TRIALS times (40 unless set; 300 for a closer look).
TEST(MusicCatalog, WritesKilledHalfWayLeaveTheOldOrTheNewFileAndNoLeftovers) {
    const char* wanted = std::getenv("TONVELAR_KILL_TRIALS");
    // A value that is not a number makes atoi return 0, which max raises to one trial.
    const int trials = wanted ? std::max(1, std::atoi(wanted)) : 40;
    // Two catalogues of some megabytes, told apart by their scan folder.
    auto catalogue = [](const std::string& folder) {
        MusicCatalog c;
        c.scan_dir = folder;
        for (int i = 0; i < 600; ++i) {
            CatalogTrack t;
            t.title = folder + " " + std::to_string(i);
            t.cover_b64 = std::string(4000, static_cast<char>('A' + i % 26));
            c.entries.push_back(t);
        }
        c.total_found = static_cast<long long>(c.entries.size());
        return c;
    };
    MusicCatalog old_one = catalogue("/old");
    MusicCatalog new_one = catalogue("/new");
    // One complete save first, so a whole catalogue exists before the first kill.
    save_catalog(old_one);
    const fs::path home = catalog_path().parent_path();
    std::mt19937 gen(7);
    int interrupted = 0;
    for (int trial = 0; trial < trials; ++trial) {
        // The child alternates new and old saves without end and never returns into the test
        // framework. Only SIGKILL stops it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) save_catalog(n % 2 ? old_one : new_one);
        }
        // Counts files in the catalogue's folder whose names begin with the writer's temporary
        // prefix; rfind at position 0 is a prefix test.
        auto leftovers = [&] {
            int n = 0;
            for (const auto& e : fs::directory_iterator(home))
                if (e.path().filename().string().rfind(".tonvelar_catalog.json.tmp", 0) == 0) ++n;
            return n;
        };
        // The kill lands within a few milliseconds after a write has begun:
        // while it writes, flushes or renames, or just after.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (leftovers() == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        // After the first temporary file appears, or after 5 seconds, the parent waits a random 0
        // to 8 ms. The kill therefore lands in different phases of a write: writing, flushing,
        // renaming, or after.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(gen)));
        ::kill(child, SIGKILL);
        // Reaping the child means no writer is still running when the file is checked and the next
        // trial starts.
        ASSERT_EQ(::waitpid(child, nullptr, 0), child);

        SCOPED_TRACE("trial " + std::to_string(trial));
        // The file must parse in full as one of the two catalogues, never a mix. The folder says
        // which one, and the count of 600 shows the list is whole.
        const auto doc = parse_catalog_text(read_file(catalog_path()));
        ASSERT_TRUE(doc.has_value());
        const std::string folder = doc->value("scan_dir", std::string());
        EXPECT_TRUE(folder == "/old" || folder == "/new") << folder;
        EXPECT_EQ(doc->at("entries").size(), 600u);
        // A temporary file still present shows the kill cut a write short. Counting these proves
        // the trials did interrupt writes.
        if (leftovers() > 0) ++interrupted;
        // The next save must remove every leftover from the killed writes and leave no temporary
        // file of its own.
        save_catalog(trial % 2 ? old_one : new_one);
        EXPECT_EQ(leftovers(), 0);
    }
    // The kills did land inside writes, or the trials proved nothing.
    EXPECT_GT(interrupted, 0);
    // Prints how many kills interrupted a write; useful when raising the trial count through the
    // environment variable.
    std::printf("%d of %d killed writes left a temporary file\n", interrupted, trials);
}

// The catalogue is read with a faster JSON reader than the general one; it
// must agree with the general parser on every document, and refuse what that
// parser refuses.
TEST(MusicCatalog, CatalogueReaderAgreesWithTheGeneralParser) {
    // The accepted cases cover these forms. A leading byte-order mark. Values below double's range
    // and subnormals. Integers past 64 bits. Every escape, including a surrogate pair. Repeated
    // keys. Long digit strings. Cover-length strings with escapes, also where a repeated key's
    // first value is long. Whitespace around a bare list.
    const std::string accepted[] = {
        "\xEF\xBB\xBF{\"bom\": [\"\xEF\xBB\xBF\"]}",  // a byte-order mark in front is skipped
        R"({"tiny": 1e-400, "neg": -1e-400, "sub": 4.9e-324, "long": 0.000000000000000000000000000001})",
        R"({"wide": 123456789012345678901234567890, "low": -9223372036854775809, "one": 1.0e0, "m0": -0})",
        R"({"a": "x\"y\\z\/\b\f\n\r\t", "b": "\u00e9\u20ac\ud83c\udfb5", "c": "Grüße 🎵"})",
        R"({"i": 0, "n": -17, "big": 9223372036854775807, "huge": 18446744073709551615, "neg": -9223372036854775808})",
        R"({"f": 1.0, "g": -0.5, "e": 1e3, "E": 2.5E-2, "z": -0.0, "x": 123.456e+2})",
        R"({"t": true, "f": false, "n": null, "l": [], "o": {}, "nest": [[{"a": [1, {"b": []}]}]]})",
        R"({"dup": 1, "other": 2, "dup": 3})",
        // Twenty digits and more, read from their text.
        R"({"a": 0.79223372036854775808, "b": 0.18446744073709551616, "c": 0.792233720368547758080e0,
            "d": -0.18446744073709551616e-300, "e": 184467440737095516160, "f": 1.000000000000000000001e-400,
            "g": 0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000001e-300,
            "h": 111111111744075491574, "i": -111111111744075491574, "j": 18446744073709551615,
            "k": -9223372036854775808, "l": 11111111111111111111111111111111111111111111111111})",
        // Cover-sized texts with escapes.
        "{\"c\": \"" + std::string(4000, 'Q') + "\\u00e9\\\"\\ud83c\\udfb5\\n\", \"d\": [\"\\\\" + std::string(4000, 'R') + "\"]}",
        // Repeated keys whose first values hold cover-sized texts.
        "{\"cover\": \"" + std::string(5000, 'Q') + "\", \"n\": [{\"c\": \"" + std::string(3000, 'R') +
            "\"}], \"cover\": \"x\", \"n\": 1}",
        " \n\t[1, \"two\", 3.0]\r\n ",
    };
    for (const auto& text : accepted) {
        SCOPED_TRACE(text);
        write_text(text);
        auto got = load_catalog();
        ASSERT_TRUE(got.has_value());
        // The general parser gives the reference value. For a bare list only the entries are
        // compared, because the module wraps the list in an object.
        Json expected = Json::parse(text);
        if (expected.is_array()) {
            EXPECT_EQ((*got)["entries"], expected);
        } else {
            // Comparing dumps as well as values catches an integer read as a float, or -0 read as
            // 0; equality between JSON numbers would let both pass.
            EXPECT_EQ(dump_json(*got, -1), dump_json(expected, -1));
            EXPECT_EQ(*got, expected);
        }
    }
    // The refused cases cover these faults. Leading zeros and incomplete numbers. Lone surrogates
    // and bad escapes. A raw tab inside a string. Trailing commas and unquoted keys. Overflow to
    // infinity. Malformed or surrogate-encoded UTF-8. Content after the value. An empty file. A
    // byte-order mark alone, doubled, cut short or after a space. Also the same string faults
    // after 4000 characters.
    const std::string refused[] = {
        R"({"a": 01})", R"({"a": 1.})", R"({"a": .5})", R"({"a": -})", R"({"a": 1e})", R"({"a": +1})",
        R"({"a": "\ud83c"})", R"({"a": "\udfb5"})", R"({"a": "\x"})", R"({"a": "\u12"})",
        "{\"a\": \"tab\there\"}", R"({"a": tru})", R"({"a": 1,})", R"([1,])", R"({a: 1})", R"({"a" 1})",
        R"({"a": 1e999})", R"({"a": "unterminated)", "{\"a\": \"\xC3\x28\"}", "{\"a\": \"\xED\xA0\x80\"}",
        R"([1] [2])", "", "\xEF\xBB\xBF", " \xEF\xBB\xBF{}", "\xEF\xBB\xBF\xEF\xBB\xBF{}", "\xEF\xBB{}",
        "{\"a\": \"" + std::string(4000, 'Q') + "\\x\"}", "[\"" + std::string(4000, 'Q') + "\\ud83c\"]",
        "[\"" + std::string(4000, 'Q') + "\\u12\"]", "[\"" + std::string(4000, 'Q') + "\t\"]",
        R"({"a": -1e400})", R"({"a": 1} 2)", R"("a" "b")", "nul", "1 2", R"({"a": 1, "a"})",
        R"({"a": 0.18446744073709551616e400})", R"({"a": 79223372036854775808e300})",
    };
    for (const auto& text : refused) {
        SCOPED_TRACE(text);
        // First confirms the general parser refuses the text, so the case cannot pass on a text
        // that is in fact valid.
        ASSERT_FALSE(Json::accept(text));
        write_text(text);
        EXPECT_FALSE(load_catalog().has_value());
    }
    // Two hundred thousand unclosed brackets must be refused without the reader exhausting the
    // stack.
    write_text(std::string(200000, '['));  // no stack overflow
    EXPECT_FALSE(load_catalog().has_value());
}

// Numbers of hundreds of digits, and exponents of twenty digits and more:
// no writer makes them, but a hand-edited file may hold them, and the
// catalogue must read or refuse them as every other file of the game does.
TEST(MusicCatalog, LongNumbersReadOrFailAsTheGeneralReaderHasThem) {
    // The number has over 500 characters and a value near 2.457e-491, below the smallest double.
    // Whether it reads as zero or fails must match the general reader.
    const std::string tiny = "0." + std::string(490, '0') + "2457245722245720000457316";
    // The cases are: the long number bare, in a list, and with an exponent. Exponents padded to
    // twenty digits and more, including 1e1, 1e-400 and -1e309. The long number followed by text,
    // a second number, a dangling e, a NUL, or only whitespace.
    const std::string texts[] = {
        tiny,
        "[" + tiny + "]",
        "{\"a\": -" + tiny + "e-3}",
        "1e00000000000000000001",
        R"([1e-0000000000000000000000400, 2E+00000000000000000000002, -1e+000000000000000000000309])",
        tiny + " x",
        tiny + " 1",
        tiny + "e",
        std::string(tiny + '\0'),
        "-" + std::string(30, '0'),
        tiny + " \n\t",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 20) + "..." + text.substr(text.size() - 5));
        // Passing a discarded value as the fallback marks a refusal by the general reader.
        const Json general = parse_json(text, Json::value_t::discarded);
        const auto ours = parse_catalog_text(text);
        ASSERT_EQ(ours.has_value(), !general.is_discarded());
        if (!ours) continue;
        // Only a top-level list is wrapped, so its entries are compared; any other top-level value
        // is compared as read.
        EXPECT_EQ(general.is_array() ? ours->at("entries") : *ours, general);
    }
}

TEST(MusicCatalog, BareValuesAtTheTopReadAsTheGeneralReaderHasThem) {
    const std::string texts[] = {
        "false", "falsex", "false1", "false 1", "true", "truex", "true}", "null", "nullnull", "null ",
        "12", "12x", "12 x", "-0", "01", "1.", "\"a\"", " \"a\"b", "\"a\" \"b\"", "\"a\"\n",
        std::string("false\0", 6), "\xEF\xBB\xBFtrue", "\xEF\xBB\xBFtrue!",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        const Json general = parse_json(text, Json::value_t::discarded);
        const auto ours = parse_catalog_text(text);
        // Whether the text is accepted must match first. Only then are values compared, because a
        // refused text has none.
        ASSERT_EQ(ours.has_value(), !general.is_discarded());
        if (ours) {
            // A top-level scalar comes back as itself, not wrapped: only lists are wrapped in a
            // catalogue object.
            EXPECT_EQ(*ours, general);
        }
    }
}

TEST(MusicCatalog, NestingLimitAndNulBytesAsTheGeneralReaderHasThem) {
    // nested(levels) puts levels - 1 brackets inside the outer object, so the whole document nests
    // exactly levels deep. kMaxJsonDepth reads; one level more does not.
    const auto nested = [](int levels) {
        return "{\"entries\": []," + std::string("\"deep\": ") + std::string(static_cast<size_t>(levels - 1), '[') +
               std::string(static_cast<size_t>(levels - 1), ']') + "}";
    };
    // NUL bytes after a complete document count as trailing content and are refused, whether one
    // or followed by more text.
    struct Case { std::string text; bool read; } cases[] = {
        {nested(kMaxJsonDepth), true},
        {nested(kMaxJsonDepth + 1), false},
        {std::string("[1]\0", 4), false},
        {std::string("{\"entries\": []}\0\0junk", 21), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(parse_catalog_text(c.text).has_value(), c.read);
        // parse_json returns the fallback "unread" on refusal, so any other result means the
        // general reader took the text.
        EXPECT_EQ(parse_json(c.text, Json("unread")) != Json("unread"), c.read);
        write_text(c.text);
        EXPECT_EQ(load_catalog().has_value(), c.read);
        // catalog_info is present exactly when the file reads.
        EXPECT_EQ(catalog_info().present, c.read);
    }
}

// A query hands out each track as its entry reads, the cover included
// whatever form the file gives it.
TEST(MusicCatalog, QueriedTracksReadAsTheirEntriesCoversIncluded) {
    Json entries = Json::array();
    Json text_cover = track("Text", "A", "Techno");
    // The text cover is 7000 characters long. The second track has a number as its cover and an
    // integer id, both of unusual types that the query must hand on as from_dict reads them.
    text_cover["cover_b64"] = std::string(7000, 'C');
    text_cover["id"] = "t1";
    Json number_cover = track("Number", "B", "Techno");
    number_cover["cover_b64"] = 42;
    number_cover["id"] = 7;
    Json no_cover = track("None", "C", "House");
    for (const Json& e : {text_cover, number_cover, no_cover}) entries.push_back(e);
    write_text(dump_json(catalogue_of(entries)));
    std::map<std::string, Json> expected;
    // from_dict followed by to_dict gives the expected normal form of each entry, keyed by title
    // for lookup whatever order the query returns.
    for (const Json& e : entries) expected[e["title"].get<std::string>()] = CatalogTrack::from_dict(e).to_dict();
    for (const char* style : {"", "techno"}) {
        const std::vector<CatalogTrack> got = get_catalog_tracks(10, "", style);
        // The style "techno" matches both "Techno" tracks regardless of case; the empty style
        // returns all three.
        EXPECT_EQ(got.size(), *style ? 2u : 3u);
        for (const CatalogTrack& t : got) EXPECT_EQ(t.to_dict(), expected.at(t.title)) << t.title;
    }
    // Without covers: the same tracks, every cover empty.
    for (const CatalogTrack& t : get_catalog_tracks(10, "", "", Covers::without)) {
        // Without covers, every field except the emptied cover equals the full form.
        Json bare = expected.at(t.title);
        bare["cover_b64"] = "";
        EXPECT_EQ(t.to_dict(), bare) << t.title;
    }
}

// A large catalogue is read through a window that moves along it; the
// result must be the same, and damage anywhere in it must still be noticed.
TEST(MusicCatalog, LargeCataloguesReadTheSameWay) {
    Json entries = Json::array();
    const std::string cover(10000, 'Q');
    for (int i = 0; i < 1000; ++i) {
        // Titles hold quotes, a backslash and brackets, and artists hold a newline. Structure
        // characters inside strings must not be taken as structure wherever the reading window
        // cuts them.
        Json t = track("Tïtle \"" + std::to_string(i) + "\" \\ [x] {y}", "Ärtist\n" + std::to_string(i % 7), "Techno");
        t["cover_b64"] = cover + std::to_string(i);
        t["nested"] = Json{{"list", Json::array({1, 2.5, "]"})}};
        entries.push_back(t);
    }
    const std::string text = dump_json(catalogue_of(entries));
    // More than 9 MiB of text, so the read crosses many window positions.
    ASSERT_GT(text.size(), 9u << 20);
    write_text(text);
    auto doc = load_catalog();
    ASSERT_TRUE(doc);
    EXPECT_EQ(*doc, Json::parse(text));
    EXPECT_EQ(get_catalog_tracks(2000).size(), 1000u);

    // The same entries as a bare list must also read back wrapped.
    write_text(dump_json(entries));  // the bare-list form
    doc = load_catalog();
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["entries"], entries);

    // Damage in the middle of one entry, between entries, and after the list.
    const size_t middle = text.find("\"Tïtle \\\"500\\\"");
    // Locates track 500's title in the dump so the damage lands mid-file, far from both ends.
    ASSERT_NE(middle, std::string::npos);
    std::string broken = text;
    // A stray closing brace inside entry 500, just before its title.
    broken.insert(middle, "}");
    write_text(broken);
    EXPECT_FALSE(load_catalog());
    broken = text;
    // The first boundary between two entries after track 500, as the indented dump writes it; the
    // byte after the closing brace is the comma.
    const size_t between = text.find("},\n    {", middle);
    broken.erase(between + 1, 1);  // drop a comma between two entries
    write_text(broken);
    EXPECT_FALSE(load_catalog());
    broken = text;
    // The last ']' in the text closes the entries list, since scanned_at holds none. Inserting ",
    // " before it leaves a trailing comma in the list.
    broken.insert(text.rfind(']'), ", ");
    write_text(broken);
    EXPECT_FALSE(load_catalog());
}

namespace {

// A random document of the kinds a catalogue can hold, and some it should not.
class DocumentMaker {
public:
    explicit DocumentMaker(unsigned seed) : rng_(seed) {}

    Json value(int depth) {
        // Past depth 3 only cases 0 to 5 are drawn, so no further lists or objects are made and
        // nesting stays bounded. Text has two of the cases, making it twice as likely as any other
        // scalar.
        switch (pick(depth > 3 ? 6 : 8)) {
            case 0: return nullptr;
            case 1: return pick(2) == 0;
            case 2: return integer();
            case 3: return real();
            case 4:
            case 5: return text();
            case 6: {
                Json list = Json::array();
                for (int i = pick(5); i > 0; --i) list.push_back(value(depth + 1));
                return list;
            }
            default: {
                Json object = Json::object();
                // Assigning to a repeated key replaces the earlier value in the built Json, so a
                // dump holds each key once.
                for (int i = pick(6); i > 0; --i) object[key()] = value(depth + 1);
                return object;
            }
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;

    Json integer() {
        // Edge values: zero, plus and minus one, both ends of the signed 64-bit range, and 2 to
        // the 53rd, where doubles stop holding every integer.
        static const long long edges[] = {0, -1, 1, 9223372036854775807LL, -9223372036854775807LL - 1, 1LL << 53};
        if (pick(4) == 0) return edges[pick(6)];
        // The full unsigned 64-bit range, so about half of these values exceed the signed maximum.
        if (pick(6) == 0) return std::uniform_int_distribution<unsigned long long>()(rng_);
        return std::uniform_int_distribution<long long>(-100000, 100000)(rng_);
    }

    Json real() {
        switch (pick(4)) {
            case 0: return std::uniform_real_distribution<double>(-300.0, 300.0)(rng_);
            // A mantissa in [0.5, 1) scaled by 2 to an exponent from -1000 to 999 spreads values
            // over most of double's range.
            case 1: return std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(rng_), pick(2000) - 1000);
            // Negative subnormals from 2^-1074 to 2^-1067, among the smallest doubles.
            case 2: return -std::ldexp(1.0, -1074 + pick(8));  // subnormal
            default: return static_cast<double>(pick(1000)) / 8.0;
        }
    }

    std::string text() {
        // Pieces include a NUL, control bytes that must be escaped, multibyte UTF-8 and JSON
        // punctuation, so escaping and string scanning are both exercised.
        static const char* pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\n", "\t", "\x01", "\x1f", "\x7f",
                                       "é", "ß", "€", "東", "🎵", "{", "]", ",", ":", "\0"};
        std::string s;
        for (int i = pick(12); i > 0; --i) s += pieces[pick(21)];
        // One text in twenty gets a run of 2000 to 4999 Q characters, like a cover.
        if (pick(20) == 0) s += std::string(2000 + pick(3000), 'Q');  // a cover-sized run
        return s;
    }

    // One key in four is "dup", so an object often reuses a key.
    std::string key() { return pick(4) == 0 ? "dup" : text(); }
};

// One or two damage edits, drawn from the maker's own stream so a seed repeats the same damage.
std::string damaged(std::string text, DocumentMaker& maker) {
    return tvtest::damaged_text(std::move(text), 1 + maker.pick(2), [&maker](int n) { return maker.pick(n); });
}

}  // namespace

// Random documents, written compact, indented or ASCII-escaped, then damaged:
// the catalogue reader takes exactly what the general parser takes, and reads
// the same values.
TEST(MusicCatalog, CatalogueReaderAgreesWithTheGeneralParserOnRandomDocuments) {
    DocumentMaker maker(20260214);
    int accepted = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        const Json doc = maker.value(0);
        std::string text = doc.dump(maker.pick(3) - 1, ' ', maker.pick(2) == 0);
        if (round % 2 == 1) text = damaged(text, maker);
        SCOPED_TRACE(text.substr(0, 300));
        fs::remove(catalog_path());  // a new file, not a truncated one: the file system need not flush it
        write_text(text);
        const auto got = load_catalog();
        // The general parser with exceptions off returns a discarded value for refused text, used
        // as the reference.
        const Json expected = Json::parse(text, nullptr, false);
        ASSERT_EQ(got.has_value(), !expected.is_discarded());
        if (!got) {
            ++refused;
            continue;
        }
        ++accepted;
        // A top-level list comes back wrapped, so its entries are compared; any other document is
        // compared whole.
        const Json& value = expected.is_array() ? (*got)["entries"] : *got;
        ASSERT_EQ(dump_json(value, -1), dump_json(expected, -1));
        ASSERT_EQ(value, expected);
    }
    EXPECT_GT(accepted, 800);  // the damage must not make every document trivial to refuse
    EXPECT_GT(refused, 300);
}

// The kept index is handed out itself, and the style list and search texts
// made from it follow every new parse.
TEST(MusicCatalog, SharedCatalogueIsTheKeptFileAndFollowsAChange) {
    // No index exists before a catalogue file has been written.
    EXPECT_EQ(catalog_index(), nullptr);

    Json entries = Json::array();
    entries.push_back(track("Nacht", "Kalt", "Deep House"));
    entries.push_back(track("Tag", "Warm", "Techno"));
    write_text(dump_json(catalogue_of(entries)));
    // An hour old, so the module trusts its index.
    const auto settle = [] {
        // Sets the file's time an hour back, so the module relies on its kept index instead of
        // rereading.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
        fs::last_write_time(catalog_path(), old);
    };
    settle();
    const std::shared_ptr<const CatalogIndex> first = catalog_index();
    ASSERT_NE(first, nullptr);
    // A second call returns the same index object, not a new copy.
    EXPECT_EQ(catalog_index().get(), first.get());  // no copy
    EXPECT_EQ(first->size(), 2u);

    entries.push_back(track("Morgen", "Hell", "Minimal"));
    entries[0]["title"] = "NACHTS";
    write_text(dump_json(catalogue_of(entries)));
    settle();
    EXPECT_EQ(first->size(), 2u);  // a held index stays as it was
    EXPECT_EQ(first->element(0)["title"], "Nacht");
    // After the rewrite a new index with three tracks replaces the old one. Genres and searches
    // follow it, and the changed title is found by its lowercase form.
    const auto second = catalog_index();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->size(), 3u);
    EXPECT_EQ(get_catalog_genres(), (std::vector<std::string>{"Deep House", "Minimal", "Techno"}));
    EXPECT_EQ(titles(get_catalog_tracks(50, "nachts")), std::vector<std::string>{"NACHTS"});
    EXPECT_EQ(titles(get_catalog_tracks(50, "hell", "minimal")), std::vector<std::string>{"Morgen"});
    // "warm" matches Tag's artist, but its style Techno does not contain "house", so nothing comes
    // back.
    EXPECT_TRUE(get_catalog_tracks(50, "warm", "house").empty());
}
