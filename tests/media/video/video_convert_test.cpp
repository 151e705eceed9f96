// Venue video conversion and thumbnails: the real ffmpeg on videos made at test time, and
// /bin/sh scripts standing in for a converter that fails or hangs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "media/video/media_copy.hpp"
#include "media/video/video_convert.hpp"
#include "support/file_faults.hpp"
#include "support/run_quiet.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace tv::media;

namespace {

// A test-pattern video of `seconds` at `size` ("320x240").
fs::path make_video(const fs::path& dir, const std::string& name, double seconds, const std::string& size = "320x240") {
    const fs::path out = dir / name;
    EXPECT_TRUE(tvtest::run_quiet({"ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                   "testsrc=duration=" + std::to_string(seconds) + ":size=" + size + ":rate=25",
                                   "-c:v", "libx264", "-pix_fmt", "yuv420p", out.string()}));
    return out;
}

// A converter that creates the output it was given, writes `err` to its error output and exits 1;
// or never ends when `hang`.
fs::path stand_in(const fs::path& dir, const std::string& err, bool hang = false) {
    const fs::path p = dir / (hang ? "hanging-ffmpeg" : "failing-ffmpeg");
    std::ofstream(p) << "#!/bin/sh\n"
                        "for a; do prev=$last; last=$a; done\n"
                        ": > \"${prev#file:}\"\n"
                        "printf '%s' '" << err << "' >&2\n"
                     << (hang ? "exec sleep 3600\n" : "exit 1\n");
    fs::permissions(p, fs::perms::owner_all);
    return p;
}

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string probe_size(const fs::path& video) {
    const fs::path out = video.string() + ".probe";
    tvtest::run_quiet({"/bin/sh", "-c",
                       "ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 '" +
                           video.string() + "' > '" + out.string() + "'"});
    std::string s = file_text(out);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

TEST(VideoSize, MegabytesAndVerdict) {
    struct Case {
        std::uintmax_t bytes;
        const char* mb;
        SizeVerdict verdict;
    };
    const Case cases[] = {
        {262144, "0.2", SizeVerdict::optimized},             // 0.25 ties to even
        {15728640, "15.0", SizeVerdict::optimized},          // exactly 15 MB
        {15728641, "15.0", SizeVerdict::convert_recommended},  // judged unrounded
        {52428800, "50.0", SizeVerdict::convert_recommended},
        {52428801, "50.0", SizeVerdict::too_big},
        {0, "0.0", SizeVerdict::optimized},
    };
    tv::load_language("en");
    for (const Case& c : cases) {
        EXPECT_EQ(size_mb_text(c.bytes), c.mb) << c.bytes;
        EXPECT_EQ(size_verdict(c.bytes), c.verdict) << c.bytes;
    }
    // German writes the decimal comma.
    tv::load_language("de");
    EXPECT_EQ(size_mb_text(262144), "0,2");
    EXPECT_EQ(size_mb_text(15728641), "15,0");
}

TEST(VideoArgs, SafeHeadThenTheConvertersArgumentsInOrder) {
    const auto conv = conversion_args("/usr/bin/ffmpeg", "/in/-i.mov", "/out/venue_2.mp4.tmp17_0");
    const std::vector<std::string> want_conv = {
        "/usr/bin/ffmpeg", "-nostdin", "-hide_banner", "-protocol_whitelist", "file", "-i", "file:/in/-i.mov",
        "-vf", "scale=1280:720:force_original_aspect_ratio=increase,crop=1280:720", "-c:v", "libx264",
        "-preset", "fast", "-crf", "26", "-maxrate", "4M", "-bufsize", "8M", "-an", "-map_metadata", "-1",
        "-map", "0:v:0", "-movflags", "+faststart", "-f", "mp4", "file:/out/venue_2.mp4.tmp17_0", "-y"};
    EXPECT_EQ(conv, want_conv);
    const auto thumb = thumbnail_args("ffmpeg", "/v/venue_0.mp4");
    const std::vector<std::string> want_thumb = {
        "ffmpeg", "-nostdin", "-hide_banner", "-protocol_whitelist", "file", "-i", "file:/v/venue_0.mp4",
        "-ss", "00:00:02", "-vframes", "1", "-vf", "scale=120:68:force_original_aspect_ratio=increase,crop=120:68",
        "-q:v", "3", "-f", "mjpeg", "pipe:1"};
    EXPECT_EQ(thumb, want_thumb);
}

// A portrait video becomes a cropped 1280x720 video that replaces the old target.
TEST(VideoConversion, ConvertsOverTheOldTarget) {
    const auto ffmpeg = find_ffmpeg();
    ASSERT_TRUE(ffmpeg.has_value());
    tvtest::TempDir dir;
    const fs::path source = make_video(dir.path(), "portrait clip.mov", 3.0, "180x320");
    const fs::path target = dir.path() / "venue_2.mp4";
    std::ofstream(target) << "old";
    ConversionResult r;
    run_conversion(*ffmpeg, source, target, r);
    ASSERT_TRUE(r.done.load());
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.size_bytes, fs::file_size(target));
    EXPECT_EQ(probe_size(target), "1280,720");
    EXPECT_TRUE(tvtest::temporaries_of(target).empty());
}

// Failures keep the old video and leave no temporary behind; the error shows the last 100
// characters of the converter's output (invalid bytes dropped), a time-out says so.
TEST(VideoConversion, FailureKeepsTheOldVideo) {
    tvtest::TempDir dir;
    const fs::path target = dir.path() / "venue_1.mp4";
    const fs::path source = dir.path() / "in.mp4";
    std::ofstream(source) << "x";
    std::string err;
    for (int i = 0; i < 25; ++i) err += "abcdefghi" + std::to_string(i % 10);  // 250 characters
    err += "\xff";  // not UTF-8: dropped
    struct Case {
        fs::path program;
        double timeout;
        bool timed_out;
        std::string error;
    };
    const Case cases[] = {
        {stand_in(dir.path(), err), 30.0, false, err.substr(150, 100)},
        {stand_in(dir.path(), "", true), 0.5, true, ""},
        {dir.path() / "no-such-ffmpeg", 30.0, false, "?"},
    };
    for (const Case& c : cases) {
        std::ofstream(target) << "old video";
        ConversionResult r;
        run_conversion(c.program, source, target, r, nullptr, c.timeout);
        EXPECT_TRUE(r.done.load());
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.timed_out, c.timed_out);
        if (c.error == "?")
            EXPECT_FALSE(r.error.empty());
        else
            EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(file_text(target), "old video");
        EXPECT_TRUE(tvtest::temporaries_of(target).empty()) << c.program;
    }
}

// A game killed while it converts leaves the converter's output as a temporary of the game's
// writer named by its process: kept while that process lives (another game's conversion),
// removed by the start's sweep once it is gone, the old video whole throughout.
TEST(VideoConversion, AKilledGamesOutputGoesWithTheNextStart) {
    tvtest::TempDir dir;
    const fs::path media = dir.path() / "assets";
    const fs::path target = media / "venue_1.mp4";
    fs::create_directories(media);
    std::ofstream(target) << "old video";
    const fs::path source = dir.path() / "in.mp4";
    std::ofstream(source) << "x";
    // A converter that writes part of its output, then never ends.
    const fs::path converter = dir.path() / "slow-ffmpeg";
    std::ofstream(converter) << "#!/bin/sh\nfor a; do prev=$last; last=$a; done\n"
                                "printf partial > \"${prev#file:}\"\nexec sleep 3600\n";
    fs::permissions(converter, fs::perms::owner_all);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ConversionResult r;
        run_conversion(converter, source, target, r);
        ::_exit(0);
    }
    std::vector<fs::path> left;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        left = tvtest::temporaries_of(target);
        if (left.size() == 1 && file_text(left[0]) == "partial") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(tv::temporary_writer(left[0].filename().string()), static_cast<long>(game));
    tv::remove_dead_temporaries_in(media, {}, tv::SweepTime::start);
    EXPECT_TRUE(fs::exists(left[0]));

    ::kill(game, SIGKILL);
    ASSERT_EQ(::waitpid(game, nullptr, 0), game);
    EXPECT_TRUE(fs::exists(left[0]));
    tv::remove_dead_temporaries_in(media, {}, tv::SweepTime::start);
    EXPECT_TRUE(tvtest::temporaries_of(target).empty());
    EXPECT_EQ(file_text(target), "old video");
}

// What older versions named "<target>.converting.mp4" goes once no converter can be writing it
// any more; anything else stays.
TEST(VideoConversion, OlderVersionsOutputsGoOnceNoConverterWritesThem) {
    tvtest::TempDir dir;
    const auto long_ago = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    struct Case {
        const char* name;
        bool old, folder, stays;
    };
    const Case cases[] = {
        {"venue_1.mp4.converting.mp4", true, false, false},
        {"venue_2.mp4.converting.mp4", false, false, true},  // a conversion may be writing it
        {"venue_3.mp4", true, false, true},
        {"clip.converting.mp4.part", true, false, true},
        {"venue_4.mp4.converting.mp4", true, true, true},  // a folder
    };
    for (const Case& c : cases) {
        const fs::path p = dir.path() / c.name;
        if (c.folder) fs::create_directory(p);
        else std::ofstream(p) << "x";
        if (c.old) fs::last_write_time(p, long_ago);
    }
    remove_abandoned_conversions(dir.path());
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir.path() / c.name), c.stays) << c.name;
}

// A frame at 2 s: a 3 s video gives a JPEG, a 1.5 s one (where the converter still exits 0)
// gives none, and no file is made for either.
TEST(VideoThumbnail, FrameAtTwoSecondsOrNothing) {
    const auto ffmpeg = find_ffmpeg();
    ASSERT_TRUE(ffmpeg.has_value());
    tvtest::TempDir dir;
    const fs::path three = make_video(dir.path(), "three.mp4", 3.0);
    const fs::path short_video = make_video(dir.path(), "short.mp4", 1.5);
    // A temporary folder of the test's own: the shared one sees other programs' files come and go.
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directories(tmp);
    const char* had = std::getenv("TMPDIR");
    const std::string old_tmp = had ? had : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    struct Restore {
        std::string value;
        bool had;
        ~Restore() { had ? ::setenv("TMPDIR", value.c_str(), 1) : ::unsetenv("TMPDIR"); }
    } restore{old_tmp, had != nullptr};
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.insert(e.path().string());
        return names;
    };
    const auto before = files();
    ThumbnailResult good;
    run_thumbnail(*ffmpeg, three, good);
    ASSERT_TRUE(good.jpeg.has_value());
    EXPECT_GT(good.jpeg->size(), 100u);
    EXPECT_EQ(good.jpeg->substr(0, 2), "\xFF\xD8");

    ThumbnailResult short_one;
    run_thumbnail(*ffmpeg, short_video, short_one);
    EXPECT_TRUE(short_one.done.load());
    EXPECT_FALSE(short_one.jpeg.has_value());
    std::set<std::string> made;
    for (const std::string& f : files())
        if (!before.count(f)) made.insert(f);
    EXPECT_TRUE(made.empty()) << ::testing::PrintToString(made);
}

// One conversion per target; the end of the program kills a running one and removes its
// temporary, the old video untouched.
TEST(VideoJobs, OnePerTargetAndNoneOutliveTheShutdown) {
    tvtest::TempDir dir;
    const fs::path target = dir.path() / "venue_3.mp4";
    std::ofstream(target) << "old video";
    const fs::path source = dir.path() / "in.mp4";
    std::ofstream(source) << "x";
    const fs::path hang = stand_in(dir.path(), "", true);
    auto& jobs = VideoJobs::instance();
    auto first = jobs.start_conversion(hang, source, target);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(jobs.busy(target));
    EXPECT_EQ(jobs.start_conversion(hang, source, target), nullptr);
    EXPECT_NE(jobs.start_conversion(hang, source, dir.path() / "venue_4.mp4"), nullptr);
    jobs.shutdown();
    EXPECT_TRUE(first->done.load());
    EXPECT_FALSE(first->success);
    EXPECT_FALSE(jobs.busy(target));
    EXPECT_EQ(file_text(target), "old video");
    EXPECT_TRUE(tvtest::temporaries_of(target).empty());
    EXPECT_TRUE(tvtest::temporaries_of(dir.path() / "venue_4.mp4").empty());
    // Jobs start again after it (a test's end is no program end).
    auto again = jobs.start_conversion(stand_in(dir.path(), "e"), source, target);
    ASSERT_NE(again, nullptr);
    jobs.wait_all();
    EXPECT_TRUE(again->done.load());
    EXPECT_EQ(again->error, "e");
}

// A copy lands whole with its time, or not at all: a folder in the target's place and the target
// itself as the source fail with a reason and leave nothing beside it.
TEST(MediaCopy, WholeOrNothing) {
    tvtest::TempDir dir;
    const fs::path source = dir.path() / "photo.jpg";
    std::ofstream(source, std::ios::binary) << std::string("\xFF\xD8jpeg\0bytes", 12);
    const auto when = fs::last_write_time(source) - std::chrono::hours(30);
    fs::last_write_time(source, when);
    const fs::path target = dir.path() / "own" / "studio_0.png";
    tv::media::copy_over(source, target);
    EXPECT_EQ(file_text(target), file_text(source));
    EXPECT_EQ(fs::last_write_time(target), when);

    EXPECT_THROW(tv::media::copy_over(target, target), std::exception);
    EXPECT_EQ(file_text(target), file_text(source));
    const fs::path folder = dir.path() / "own" / "studio_1.png";
    fs::create_directories(folder / "inside");
    EXPECT_THROW(tv::media::copy_over(source, folder), std::exception);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path() / "own")) ++files;
    EXPECT_EQ(files, 2);  // the picture and the folder, no leftover copy
}

// The media writers on a failing disk: a copy and a conversion's final
// replace keep the old medium whole and leave nothing beside it.
TEST(MediaWriters, AFailingDiskKeepsTheOldMedium) {
    using tvtest::DiskFault;
    tvtest::TempDir dir;
    const fs::path source = dir.path() / "in.mp4";
    std::ofstream(source, std::ios::binary) << std::string(200000, 'n');
    // A converter that writes its output whole and succeeds.
    const fs::path converter = dir.path() / "working-ffmpeg";
    std::ofstream(converter) << "#!/bin/sh\nfor a; do prev=$last; last=$a; done\nprintf new > \"${prev#file:}\"\n";
    fs::permissions(converter, fs::perms::owner_all);
    const fs::path media = dir.path() / "own";
    const fs::path target = media / "venue_1.mp4";
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 70000}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const auto& [fault, after] : faults) {
        SCOPED_TRACE(tvtest::fault_name(fault));
        fs::create_directories(media);
        std::ofstream(target, std::ios::binary) << "old video";
        {
            tvtest::FailingDisk disk(fault, after);
            EXPECT_THROW(copy_over(source, target), std::exception);
            ConversionResult r;
            run_conversion(converter, source, target, r);
            EXPECT_EQ(r.success, fault == DiskFault::full) << r.error;
        }
        if (fault != DiskFault::full) EXPECT_EQ(file_text(target), "old video");
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(media)) ++files;
        EXPECT_EQ(files, 1);  // the target alone
    }
}
