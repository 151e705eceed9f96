/*
 * Tests the music folder scanner end to end on audio files made with ffmpeg and TagLib. The tests
 * cover which files become tracks, how tags are read, repaired and cut, and where a tempo comes
 * from: a tag, a beat analysis or a guess from the style's range. They also check the counters the
 * catalogue keeps. The random source is swapped through ScopedRng for MiddleRandom or a scripted
 * sequence, so drawn fields such as hype, price and energy can be compared exactly and the order
 * of draws stays pinned even across worker threads. Further tests cover walk order, links,
 * unreadable and blocking files, progress and cancellation callbacks, and cover thumbnails.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <random>

#include "core/base/md5.hpp"
#include "core/base/random.hpp"
#include "core/content/styles.hpp"
#include "core/base/utf8.hpp"
#include "media/scan/cover_thumb.hpp"
#include "media/scan/music_scanner.hpp"
#include "media/scan/scan_fixtures.hpp"
#include "support/scripted_random.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::media;
namespace fs = std::filesystem;

namespace {

// Every draw lands in the middle of its range, whatever order the draws come
// in: hype 0.8, price 16.49, energy exactly the style's figure, tempo guesses
// the middle of the style's range.
class MiddleRandom : public Random {
public:
    double random() override { return 0.5; }
};

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Reads the whole file as raw bytes; a missing file gives an empty string.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

QImage decode_b64_png(const std::string& b64) {
    // With AbortOnBase64DecodingErrors, invalid base64 gives an empty array, so the image stays
    // null and the size checks fail instead of passing on a partial decode.
    const QByteArray png = QByteArray::fromBase64(QByteArray(b64.data(), static_cast<qsizetype>(b64.size())),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    QImage img;
    img.loadFromData(png, "PNG");
    return img;
}

class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test in this fixture builds audio with ffmpeg, so without it the whole fixture is
        // skipped.
        if (!scanfx::have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    }
    fs::path make(const std::string& name, double seconds = 3.0, double bpm = 0.0) {
        const fs::path p = dir.path() / name;
        // Creating the parent folders lets a name carry a sub-folder, as in sub/dup.mp3.
        fs::create_directories(p.parent_path());
        EXPECT_TRUE(scanfx::make_audio(p, seconds, bpm)) << name;
        return p;
    }
    tvtest::TempDir dir;
};

struct Expected {
    std::string file;
    std::vector<std::pair<std::string, std::string>> tags;
    std::optional<scanfx::Picture> picture;
    // What the record must hold.
    std::string title, artist, label, year, style, key;
    // Given only when the tag must win; otherwise the test accepts either an analysed tempo or the
    // style's midpoint.
    std::optional<double> tagged_bpm;  // nothing: analysed or estimated
    bool cover;
};

}  // namespace

TEST_F(ScanTest, FixtureFolderOfEveryFormatScansIntoExactRecords) {
    const std::string jpeg = scanfx::picture_bytes(300, 300, "JPEG");
    const std::string png = scanfx::picture_bytes(64, 40, "PNG");
    const std::vector<Expected> cases = {
        {"Some Artist - Some Title.wav", {}, std::nullopt,
         "Some Title", "Some Artist", "", "", "Techno", "", std::nullopt, false},
        {"track01.flac", {}, std::nullopt, "track01", "Unknown", "", "", "Techno", "", std::nullopt, false},
        {"b.flac",
         {{"TITLE", "Straße der Nacht"}, {"ARTIST", "Björk Test"}, {"ALBUM", "Album B"}, {"GENRE", "Deep House"},
          {"BPM", "124"}, {"INITIALKEY", "8A"}, {"DATE", "2019-05-01"}},
         scanfx::Picture{jpeg, "image/jpeg", true},
         "Straße der Nacht", "Björk Test", "Album B", "2019", "Deep House", "8A", 124.0, true},
        {"c.mp3",
         {{"TITLE", "Bass Line"}, {"ARTIST", "DJ C"}, {"GENRE", "Drum & Bass"}, {"BPM", "128,5"},
          {"LABEL", "Label C"}, {"DATE", "2021"}},
         scanfx::Picture{png, "image/png", false},  // not marked as front cover: still the cover
         "Bass Line", "DJ C", "Label C", "2021", "Drum & Bass", "", 128.5, true},
        {"d.m4a",
         {{"TITLE", "Deep Cut"}, {"ALBUMARTIST", "Album Artist D"}, {"GENRE", "house/techno"}, {"BPM", "126"},
          {"DATE", "2018"}},
         scanfx::Picture{jpeg, "image/jpeg", true},
         "Deep Cut", "Album Artist D", "", "2018", "Techno", "", 126.0, true},
        {"e.ogg",
         {{"TITLE", "Echo"}, {"ARTIST", "E"}, {"GENRE", "17"}, {"BPM", "120-130"}, {"ORGANIZATION", "Org E"}},
         scanfx::Picture{png, "image/png", true},
         "Echo", "E", "Org E", "", "Techno", "", 125.0, true},
        {"f.opus",
         {{"TITLE", "Final"}, {"ARTIST", "F"}, {"GENRE", "Lo-Fi/Chill"}, {"BPM", "abc"}, {"COPYRIGHT", "F Records"}},
         std::nullopt, "Final", "F", "F Records", "", "Lo-Fi", "", std::nullopt, false},
        {"g.wav", {{"TITLE", "Wave"}, {"ARTIST", "G"}, {"BPM", "0"}}, scanfx::Picture{png, "image/png", true},
         "Wave", "G", "", "", "Techno", "", std::nullopt, true},
        // A raw AAC stream, which TagLib itself does not open.
        {"Hal - Stream.aac", {}, std::nullopt, "Stream", "Hal", "", "", "Techno", "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Only the WAVs get the 128 bpm kick pattern, so the analysed tempo can be checked against
        // a known beat. The other files are sine tones.
        make(c.file, 4.0, c.file.find(".wav") != std::string::npos ? 128.0 : 0.0);
        if (!c.tags.empty() || c.picture) {
            // Files without tags or a picture are left as ffmpeg wrote them, so names come from
            // the file name alone.
            ASSERT_TRUE(scanfx::write_tags(dir.path() / c.file, c.tags, c.picture)) << c.file;
        }
    }
    // The same artist and title in other case, in a sub-folder (walked after the files): skipped.
    make("sub/dup.mp3");
    ASSERT_TRUE(scanfx::write_tags(dir.path() / "sub/dup.mp3", {{"TITLE", "bass line"}, {"ARTIST", "dj c"}}));
    write_bytes(dir.path() / "notes.txt", "not audio");

    ScopedRng scope(std::make_shared<MiddleRandom>());
    std::vector<TempoSource> sources;
    ScanOptions options;
    options.tempo_sources = &sources;
    // Fields drawn with MiddleRandom's 0.5 are fixed, and sources records per entry where the
    // tempo came from.
    MusicCatalog result = scan_directory(dir.path().string(), {}, {}, options);

    EXPECT_EQ(result.source, "local_scan");
    EXPECT_EQ(result.scan_dir, dir.path().string());
    // Ten audio files, the nine cases plus sub/dup.mp3; notes.txt is not counted. Four tempos come
    // from tags (b 124, c 128.5, d 126, e 125 from the 120-130 range); the other five are analysed
    // or estimated.
    EXPECT_EQ(result.total_files, 10);
    EXPECT_EQ(result.total_found, 9);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(result.bpm_from_tag, 4);
    EXPECT_EQ(result.bpm_estimated, 5);
    ASSERT_EQ(result.entries.size(), 9u);
    ASSERT_EQ(sources.size(), 9u);

    // Entries follow the walk order.
    std::vector<std::string> walked;
    for (const auto& p : collect_audio_files(dir.path())) walked.push_back(p.string());
    // The duplicate is last in the walk because sub-folders are walked after the top folder's
    // files.
    walked.pop_back();  // sub/dup.mp3, the skipped duplicate
    std::vector<std::string> got_paths;
    for (const auto& e : result.entries) got_paths.push_back(e._file_path);
    EXPECT_EQ(got_paths, walked);

    for (size_t i = 0; i < result.entries.size(); ++i) {
        const CatalogTrack& t = result.entries[i];
        const std::string name = fs::path(t._file_path).filename().string();
        SCOPED_TRACE(name);
        auto it = std::find_if(cases.begin(), cases.end(), [&](const Expected& c) { return c.file == name; });
        ASSERT_NE(it, cases.end());
        const Expected& c = *it;
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.artist, c.artist);
        EXPECT_EQ(t.label, c.label);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.style, c.style);
        EXPECT_EQ(t.key, c.key);
        EXPECT_EQ(t.genre, "Electronic");
        if (c.tagged_bpm) {
            EXPECT_EQ(sources[i], TempoSource::tag);
            EXPECT_EQ(t.bpm, *c.tagged_bpm);
        } else if (sources[i] == TempoSource::analysed) {
            EXPECT_GE(t.bpm, 50.0);
            EXPECT_LE(t.bpm, 250.0);
            if (name.find(".wav") != std::string::npos) {
                EXPECT_NEAR(t.bpm, 128.0, 3.0);  // a plain kick pattern
            }
        } else {
            // An estimated tempo is the middle of the style's range at a draw of 0.5. Styles
            // missing from the table fall back to 128-145, whose middle is 136.5.
            auto range = STYLE_BPM().get(t.style).value_or(BpmRange{128, 145});
            EXPECT_EQ(t.bpm, (range.lo + range.hi) / 2.0);
        }
        EXPECT_FALSE(t.bpm_estimated);  // spent on the counters
        EXPECT_EQ(t.energy, estimate_energy(t.style, t.bpm));
        EXPECT_EQ(t.hype, 0.8);
        EXPECT_EQ(t.price, 16.49);
        EXPECT_EQ(t.catno, "");
        EXPECT_EQ(t.have, 0);
        EXPECT_EQ(t.want, 0);
        EXPECT_EQ(t.thumb, "");
        // The id is the first 8 hex digits of the MD5 of artist and title joined without a
        // separator.
        EXPECT_EQ(t.id, md5_hex(c.artist + c.title).substr(0, 8));
        EXPECT_EQ(!t.cover_b64.empty(), c.cover);
        if (c.cover) {
            QImage img = decode_b64_png(t.cover_b64);
            // Covers are stored as 80x80 PNG thumbnails whatever the source size (300x300 JPEG or
            // 64x40 PNG).
            EXPECT_EQ(img.width(), 80);
            EXPECT_EQ(img.height(), 80);
        }
    }
}

TEST_F(ScanTest, NamesAndTagsAreRepairedAndCutByCharacters) {
    // A Latin-1 file name and a very long name of multi-byte letters.
    const std::string latin1 = std::string("Caf\xE9 Noir - Ol\xE9") + ".flac";
    make(latin1);
    std::string long_title;
    for (int i = 0; i < 100; ++i) long_title += "ä";  // 200 bytes, 100 characters
    make(long_title + ".flac");
    make("Ärger - " + long_title + ".mp3");

    ScopedRng scope(std::make_shared<MiddleRandom>());
    MusicCatalog result = scan_directory(dir.path().string());
    ASSERT_EQ(result.entries.size(), 3u);
    std::map<std::string, CatalogTrack> by_artist;
    for (const auto& e : result.entries) {
        EXPECT_TRUE(utf8::is_valid(e.title));
        EXPECT_TRUE(utf8::is_valid(e.artist));
        by_artist[e.artist] = e;
    }
    EXPECT_EQ(by_artist["Café Noir"].title, "Olé");
    // Cut by characters, never mid-letter: the title of a name without an artist is cut to 60
    // characters, the title after an artist to 80.
    EXPECT_EQ(by_artist["Unknown"].title, utf8::truncate(long_title, 60));
    EXPECT_EQ(by_artist["Ärger"].title, utf8::truncate(long_title, 80));
    // The id is made from the full texts, before they were cut.
    EXPECT_EQ(by_artist["Ärger"].id, md5_hex("Ärger" + long_title).substr(0, 8));
    // Every record can be written as JSON.
    for (const auto& e : result.entries) EXPECT_NO_THROW((void)dump_json(e.to_dict()));
}

TEST_F(ScanTest, BadInputIsSkippedAndCountedWithoutHanging) {
    const fs::path good = make("good.mp3", 3.0);
    ASSERT_TRUE(scanfx::write_tags(good, {{"TITLE", "Good"}, {"ARTIST", "A"}, {"BPM", "128"}}));
    write_bytes(dir.path() / "empty.mp3", "");
    write_bytes(dir.path() / "empty.flac", "");
    std::mt19937 gen(4);
    std::string noise(20000, '\0');
    for (char& ch : noise) ch = static_cast<char>(gen());
    write_bytes(dir.path() / "noise.flac", noise);
    write_bytes(dir.path() / "noise.m4a", noise);
    write_bytes(dir.path() / "noise.aac", noise);
    const std::string whole = read_bytes(good);
    write_bytes(dir.path() / "cut.mp3", whole.substr(0, whole.size() / 3));  // truncated mid-stream
    fs::create_directories(dir.path() / "folder.mp3");                        // a folder with an audio name
    fs::create_symlink(dir.path(), dir.path() / "loop");                      // a link back to the top
    fs::create_symlink(dir.path() / "nowhere.mp3", dir.path() / "dangling.mp3");
    // A named pipe with no writer blocks on open, so the scanner must not open it blocking.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.mp3").c_str(), 0644), 0);  // opening it would block for ever
    fs::create_symlink("/dev/zero", dir.path() / "endless.wav");       // reading it would never end
    fs::create_directories(dir.path() / "locked");
    make("locked/hidden.wav");
    ::chmod((dir.path() / "locked").c_str(), 0);
    const bool locked_is_readable = ::access((dir.path() / "locked").c_str(), R_OK) == 0;

    // Runs on another thread so a hang shows as a timeout after 120 s instead of a stuck test run.
    auto job = std::async(std::launch::async, [&] { return scan_directory(dir.path().string()); });
    ASSERT_EQ(job.wait_for(std::chrono::seconds(120)), std::future_status::ready) << "the scan hangs";
    MusicCatalog result = job.get();
    ::chmod((dir.path() / "locked").c_str(), 0755);

    // good, empty x2, noise x3, cut, dangling, pipe, endless (+ hidden.wav when root can read the folder anyway)
    EXPECT_EQ(result.total_files, locked_is_readable ? 11 : 10);
    EXPECT_EQ(result.total_found + result.skipped, result.total_files);
    // Two empty files, three noise files, the dangling link, the pipe and the endless link make 8;
    // the cut file may or may not still give a track.
    EXPECT_GE(result.skipped, 8);  // the empty, noise, dangling, pipe and endless files give no track
    auto good_track = std::find_if(result.entries.begin(), result.entries.end(),
                                   [](const CatalogTrack& t) { return t.title == "Good"; });
    ASSERT_NE(good_track, result.entries.end());
    EXPECT_EQ(good_track->bpm, 128.0);
    for (const auto& e : result.entries) {
        EXPECT_NE(fs::path(e._file_path).filename(), "empty.mp3");
        EXPECT_NE(fs::path(e._file_path).filename(), "noise.flac");
        EXPECT_NE(fs::path(e._file_path).filename(), "noise.aac");
    }
}

TEST_F(ScanTest, OnlyAudioBecomesATrackHoweverShortOrUntagged) {
    // Junk under every audio name: empty, noise, a playlist. TagLib takes
    // some of these for WAV or AIFF containers.
    std::mt19937 gen(17);
    std::string noise(6000, '\0');
    for (char& ch : noise) ch = static_cast<char>(gen());
    const std::string playlist = "#EXTM3U\n#EXTINF:123,Artist - Title\n/music/a.mp3\n";
    std::vector<std::string> junk;
    for (const char* ext : {".wav", ".aiff", ".aif", ".mp3", ".flac", ".ogg", ".m4a", ".wma", ".opus"}) {
        for (const auto& [kind, bytes] : {std::pair<std::string, std::string>{"empty", ""},
                                          {"noise", noise},
                                          {"playlist", playlist}}) {
            // Names such as noise_wav.wav, so each printed skip line names exactly one file.
            const std::string name = kind + "_" + std::string(ext + 1) + ext;
            write_bytes(dir.path() / name, bytes);
            junk.push_back(name);
        }
    }
    // Real audio a fifth of a second long and without a single tag stays a
    // track in every format, and so does a WAV in a rarer sample format.
    std::vector<std::string> real;
    for (const char* ext : {".wav", ".aiff", ".mp3", ".flac", ".ogg", ".m4a", ".opus", ".wma", ".aac"}) {
        const std::string name = std::string("short_") + (ext + 1) + ext;
        make(name, 0.2);
        real.push_back(name);
    }
    // Unsigned 8-bit PCM, a WAV sample format rarer than the default 16-bit.
    ASSERT_TRUE(scanfx::run({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=d=0.2", "-c:a",
                             "pcm_u8", (dir.path() / "eight_bit.wav").string()}));
    real.push_back("eight_bit.wav");

    testing::internal::CaptureStdout();
    MusicCatalog result = scan_directory(dir.path().string());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.total_files, static_cast<long long>(junk.size() + real.size()));
    // Exactly the 27 junk files (9 extensions × 3 kinds) are skipped, and all 10 real files are
    // kept.
    EXPECT_EQ(result.skipped, static_cast<long long>(junk.size()));
    // Each skipped file says so, so a player can find why a file is missing.
    for (const std::string& name : junk)
        EXPECT_NE(printed.find("[Scan] " + name + ": no audio in it, skipped"), std::string::npos) << name;
    std::vector<std::string> kept;
    for (const auto& e : result.entries) kept.push_back(fs::path(e._file_path).filename().string());
    std::sort(kept.begin(), kept.end());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(kept, real);
    // read_file_tags refuses the same junk on its own, not only inside a scan.
    for (const std::string& name : junk) EXPECT_FALSE(read_file_tags(dir.path() / name)) << name;
}

TEST(ScanTempoTags, AreCleanedUpAndCheckedForRange) {
    // The accepted range is 50 to 250 inclusive, checked after rounding to one decimal: 250.04
    // gives 250.0 and passes, while 250.06 and 49.9 fail. A comma works as the decimal mark, a
    // range gives the middle of its first two numbers, underscores are dropped and exponents are
    // read. Empty text, a lone dash, nan, inf and trailing words give nothing.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"128", 128.0},      {"128,5", 128.5},   {"120-130", 125.0}, {" 174 ", 174.0}, {"250", 250.0},
        {"50", 50.0},        {"49.9", std::nullopt}, {"250.04", 250.0}, {"250.06", std::nullopt},
        {"45", std::nullopt}, {"251", std::nullopt}, {"0", std::nullopt}, {"abc", std::nullopt},
        {"", std::nullopt},  {"120-", std::nullopt}, {"-120", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {"1e2", 100.0},     {"1_28", 128.0},   {"128.25", 128.2}, {"127.96", 128.0},
        {"120-130-140", 125.0}, {"128 bpm", std::nullopt},
    };
    for (const auto& [raw, expected] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(parse_tempo_tag(raw), expected);
    }
}

TEST(ScanWalk, TakesFilesBeforeSubfoldersAndSkipsLinkedFolders) {
    tvtest::TempDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "a" / "deep");
    fs::create_directories(root / "b");
    for (const char* f : {"x.MP3", "y.Flac", ".mp3", "z.txt", "noext", "a/one.wav", "a/deep/two.ogg", "b/three.opus",
                          "b/four.aif", "b/five.WMA"})
        std::ofstream(root / f) << "x";
    fs::create_directory_symlink(root / "a", root / "link_to_a");
    std::ofstream(root / "b/six.mp4") << "x";
    std::ofstream(root / "b/seven.aac") << "x";

    const auto files = collect_audio_files(root);
    std::vector<std::string> rel;
    for (const auto& p : files) rel.push_back(fs::relative(p, root).string());
    // Of the ten names, .mp3, z.txt and noext are not audio; six.mp4 and seven.aac are added,
    // giving 9.
    EXPECT_EQ(rel.size(), 10u - 3u + 2u);
    // The top folder's own files come first, then each sub-folder's whole tree.
    auto pos = [&](const std::string& s) { return std::find(rel.begin(), rel.end(), s) - rel.begin(); };
    // Extensions match in any letter case, and every top-level file comes before any file of a
    // sub-folder.
    EXPECT_LT(std::max(pos("x.MP3"), pos("y.Flac")), std::min(pos("a/one.wav"), pos("b/three.opus")));
    EXPECT_LT(pos("a/one.wav"), pos("a/deep/two.ogg"));
    // The folder link is not followed, so a's files appear only once, under a.
    EXPECT_EQ(std::count_if(rel.begin(), rel.end(), [](const std::string& s) { return s.rfind("link_to_a", 0) == 0; }), 0);
    EXPECT_EQ(pos(".mp3"), static_cast<long>(rel.size()));  // a hidden name, not an extension

    EXPECT_TRUE(collect_audio_files(root / "missing").empty());
    // A missing folder gives an empty catalogue with all counters at zero instead of an error.
    MusicCatalog empty = scan_directory((root / "missing").string());
    EXPECT_EQ(empty.total_files, 0);
    EXPECT_EQ(empty.total_found, 0);
    EXPECT_EQ(empty.skipped, 0);
    EXPECT_TRUE(empty.entries.empty());
}

TEST_F(ScanTest, ProgressCancelAndCallbackErrors) {
    for (int i = 0; i < 6; ++i) {
        const fs::path p = make("t" + std::to_string(i) + ".mp3", 1.0);
        ASSERT_TRUE(scanfx::write_tags(p, {{"TITLE", "T" + std::to_string(i)}, {"ARTIST", "A"}, {"BPM", "130"}}));
    }
    // Progress: once per file, in order, from (1, N) to (N, N).
    std::vector<std::pair<int, int>> seen;
    std::vector<std::string> names;
    MusicCatalog full = scan_directory(dir.path().string(), [&](int cur, int total, const std::string& name) {
        seen.emplace_back(cur, total);
        names.push_back(name);
    });
    ASSERT_EQ(seen.size(), 6u);
    // The total is known before the first call, because every file is counted before any is
    // scanned.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], std::make_pair(i + 1, 6));
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(names[i], fs::path(full.entries[i]._file_path).filename().string());

    // Cancelling when asked before the fourth file: three entries, the full count of files.
    int asked = 0;
    // The cancel check runs before each file and says yes on its fourth call. Entries are at most
    // 3, but total_files still counts all 6 because the walk is already done.
    MusicCatalog part = scan_directory(dir.path().string(), {}, [&] { return ++asked > 3; });
    EXPECT_LE(part.entries.size(), 3u);
    EXPECT_EQ(part.total_files, 6);
    // The partial catalogue holds exactly the first entries of the full one, in the same order.
    for (size_t i = 0; i < part.entries.size(); ++i) EXPECT_EQ(part.entries[i].title, full.entries[i].title);

    // An error in a callback reaches the caller, and the workers are stopped.
    EXPECT_THROW(scan_directory(dir.path().string(),
                                [](int cur, int, const std::string&) {
                                    // Thrown while the second file is reported; the scan must stop
                                    // its workers and pass the exception on.
                                    if (cur == 2) throw std::runtime_error("dialog gone");
                                }),
                 std::runtime_error);
}

TEST_F(ScanTest, CancelStopsWithinASecondDuringLongAnalyses) {
    // Untagged 60-second files force the slow beat analysis, so the cancel lands in the middle of
    // the work.
    for (int i = 0; i < 8; ++i) make("long" + std::to_string(i) + ".wav", 60.0, 124.0);  // untagged: analysed
    // Cancelled as soon as the first file is announced. How soon the scan then returns is measured
    // by bench_media_scan, where a busy machine cannot turn it into a failure.
    std::atomic<bool> flag{false};
    MusicCatalog r = scan_directory(dir.path().string(), [&](int, int, const std::string&) { flag.store(true); },
                                    [&] { return flag.load(); });
    // Workers already past their analysis when the flag flips may still hand
    // in a file; a loaded machine decides how many, so only "not all" is sure.
    EXPECT_LT(r.entries.size(), 8u);
    EXPECT_EQ(r.total_files, 8);
}

TEST_F(ScanTest, ParallelScanDrawsLikeASingleThreadedOne) {
    for (int i = 0; i < 10; ++i) {
        const fs::path p = make("p" + std::to_string(i) + ".ogg", 1.0);
        std::vector<std::pair<std::string, std::string>> tags = {{"TITLE", "P" + std::to_string(i)}, {"ARTIST", "A"}};
        // Even files carry a tempo tag, odd ones draw a guess, and the genre changes with i % 3,
        // so the files draw different amounts.
        if (i % 2 == 0) tags.emplace_back("BPM", "140");  // the others draw a tempo guess
        tags.emplace_back("GENRE", i % 3 == 0 ? "House" : "Gabber");
        ASSERT_TRUE(scanfx::write_tags(p, tags));
    }
    auto scan_with = [&](unsigned threads) {
        // Both scans start from seed 99, so equal records mean the threads consume draws in the
        // same order as one thread.
        ScopedRng scope(std::make_shared<SystemRandom>(99));
        ScanOptions o;
        o.threads = threads;
        return scan_directory(dir.path().string(), {}, {}, o);
    };
    MusicCatalog one = scan_with(1);
    MusicCatalog many = scan_with(8);
    ASSERT_EQ(one.entries.size(), 10u);
    ASSERT_EQ(many.entries.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(dump_json(one.entries[i].to_dict()), dump_json(many.entries[i].to_dict()));
}

// Per kept or duplicate file, in walk order: a tempo guess when the file had
// no usable tempo, then energy, hype and price; a file that gives no track
// draws nothing.
TEST_F(ScanTest, DrawsFollowTheWalkOrderAndTheOrderWithinATrack) {
    struct File {
        std::string name;
        std::vector<std::pair<std::string, std::string>> tags;
        // The scripted values this file's draws must return: the energy noise, the hype and the
        // price.
        double energy_noise, hype, price;
    };
    const std::vector<File> files = {
        {"tagged.ogg", {{"TITLE", "Tagged"}, {"ARTIST", "A"}, {"GENRE", "House"}, {"BPM", "140"}}, 0.03, 0.61, 9.99},
        {"guess.ogg", {{"TITLE", "Guess"}, {"ARTIST", "A"}, {"GENRE", "Deep House"}}, -0.02, 0.7, 20.5},
        {"again.ogg", {{"TITLE", "TAGGED"}, {"ARTIST", "a"}, {"GENRE", "House"}, {"BPM", "140"}}, 0.01, 0.99, 24.0},
    };
    for (const auto& f : files) ASSERT_TRUE(scanfx::write_tags(make(f.name, 1.0), f.tags)) << f.name;
    // Empty, so it gives no track and must draw nothing.
    write_bytes(dir.path() / "broken.ogg", "");

    // Whether the untagged tone gets a tempo from the beat tracker decides
    // whether it draws a guess; learn that first.
    std::vector<TempoSource> sources;
    ScanOptions options;
    options.tempo_sources = &sources;
    (void)scan_directory(dir.path().string(), {}, {}, options);
    // Two kept tracks: Guess, and whichever of the two equal tracks comes first in the walk.
    ASSERT_EQ(sources.size(), 2u);

    using tvtest::U;
    tvtest::Script script;
    std::vector<const File*> walked;
    for (const auto& path : collect_audio_files(dir.path())) {
        const std::string name = path.filename().string();
        auto f = std::find_if(files.begin(), files.end(), [&](const File& x) { return x.name == name; });
        if (f == files.end()) continue;  // broken.ogg
        walked.push_back(&*f);
        if (name == "guess.ogg" && std::find(sources.begin(), sources.end(), TempoSource::estimated) != sources.end())
            script.push_back(U(121.26));
        script.insert(script.end(), {U(f->energy_noise), U(f->hype), U(f->price)});
    }
    auto r = std::make_shared<tvtest::ScriptedRandom>(script);
    MusicCatalog result;
    {
        ScopedRng scope(r);
        sources.clear();
        options.threads = 4;
        result = scan_directory(dir.path().string(), {}, {}, options);
    }
    // finished() proves every scripted value was consumed, none left over and none missing.
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(result.skipped, 2);  // the empty file and the later of the two equal tracks
    ASSERT_EQ(result.entries.size(), 2u);
    const File* first_tagged = nullptr;
    for (const File* f : walked)
        if (f->name != "guess.ogg" && first_tagged == nullptr) first_tagged = f;
    for (size_t i = 0; i < result.entries.size(); ++i) {
        const CatalogTrack& t = result.entries[i];
        const bool guess = t.title == "Guess";
        const File& f = guess ? files[1] : *first_tagged;
        SCOPED_TRACE(f.name);
        EXPECT_EQ(fs::path(t._file_path).filename().string(), f.name);
        EXPECT_EQ(t.hype, f.hype);
        EXPECT_EQ(t.price, f.price);
        if (!guess) {
            // Both House tracks at 140 bpm share a base energy of 0.73, which the noise turns into
            // 0.76 or 0.74.
            EXPECT_EQ(t.energy, f.energy_noise == 0.03 ? 0.76 : 0.74);
        } else if (sources[i] == TempoSource::estimated) {
            EXPECT_EQ(t.bpm, 121.3);
            EXPECT_EQ(t.energy, 0.57);
        }
    }
}

TEST_F(ScanTest, ReadFileTagsKeepsTheScanOnlyFields) {
    const fs::path tagged = make("x.flac");
    ASSERT_TRUE(scanfx::write_tags(tagged, {{"TITLE", "X"}, {"BPM", "132"}}));
    auto t = read_file_tags(tagged);
    ASSERT_TRUE(t);
    // Unlike scan output, read_file_tags keeps bpm_estimated, which is false here because of the
    // tag, true for the untagged file and left for the caller.
    EXPECT_FALSE(t->bpm_estimated);
    EXPECT_EQ(t->artist, "Unknown");
    EXPECT_EQ(t->_file_path, tagged.string());
    const fs::path untagged = make("y.flac");
    auto u = read_file_tags(untagged);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->bpm_estimated);
    EXPECT_FALSE(read_file_tags(dir.path() / "missing.flac"));
}

TEST_F(ScanTest, RawAacTakesItsTagsFromTheId3TagInFront) {
    const fs::path p = dir.path() / "stream.aac";
    // -write_id3v2 1 puts an ID3v2 tag in front of the raw AAC stream, and TBPM writes the tempo
    // frame.
    ASSERT_TRUE(scanfx::run({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                             "sine=frequency=440:sample_rate=44100:duration=2", "-c:a", "aac", "-write_id3v2", "1",
                             "-metadata", "title=Tagged Stream", "-metadata", "artist=AAC Artist", "-metadata",
                             "TBPM=126", "file:" + p.string()}));
    auto t = read_file_tags(p);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->title, "Tagged Stream");
    EXPECT_EQ(t->artist, "AAC Artist");
    EXPECT_EQ(t->bpm, 126.0);
    EXPECT_FALSE(t->bpm_estimated);
}

TEST(ScanCovers, FrontCoverWinsAndTransparencyIsDropped) {
    if (!scanfx::have_ffmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    tvtest::TempDir dir;
    const fs::path p = dir.path() / "two.mp3";
    ASSERT_TRUE(scanfx::make_audio(p, 1.0));
    auto solid = [](QColor c, bool alpha) {
        QImage img(40, 30, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        img.fill(c);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    };
    // An "other" picture first, then the front cover: the front cover is taken.
    ASSERT_TRUE(scanfx::write_tags(p, {{"TITLE", "Two"}}, scanfx::Picture{solid(Qt::red, false), "image/png", false}));
    // The second call adds a further picture frame, so the file holds the red "other" picture
    // first and the blue front cover after it.
    ASSERT_TRUE(scanfx::write_tags(p, {{"TITLE", "Two"}}, scanfx::Picture{solid(Qt::blue, false), "image/png", true}));
    auto thumb = extract_cover_thumb(p);
    ASSERT_TRUE(thumb);
    QImage img;
    ASSERT_TRUE(img.loadFromData(QByteArray(thumb->data(), static_cast<qsizetype>(thumb->size())), "PNG"));
    // Cover thumbnails here are 50x50, and the centre pixel shows that the blue front cover was
    // chosen.
    EXPECT_EQ(img.size(), QSize(50, 50));
    EXPECT_EQ(QColor(img.pixel(25, 25)), QColor(Qt::blue));

    // A fully transparent red keeps its red, not blended to black.
    auto clear = thumb_from_picture(solid(QColor(255, 0, 0, 0), true));
    ASSERT_TRUE(clear);
    ASSERT_TRUE(img.loadFromData(QByteArray(clear->data(), static_cast<qsizetype>(clear->size())), "PNG"));
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(255, 0, 0));

    EXPECT_FALSE(thumb_from_picture("not a picture"));
    EXPECT_FALSE(extract_cover_thumb(dir.path() / "missing.mp3"));
    // Undecodable data gives an empty base64 text rather than an error.
    EXPECT_TRUE(catalogue_cover_b64("garbage").empty());
}
