// Decoding real audio formats made at test time with ffmpeg, and files that must not hang or crash
// the decoders.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "media/tempo/audio_decode.hpp"
#include "media/tempo/tempo.hpp"
#include "media/tempo/tempo_fixtures.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;
using tv::media::AudioBlock;
using tv::media::load_audio_samples;

namespace {

bool have_ffmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

void put_le(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit PCM WAV, channels interleaved.
void write_wav(const fs::path& file, const std::vector<std::vector<float>>& channels, int rate) {
    const auto n = static_cast<std::uint32_t>(channels[0].size());
    const auto ch = static_cast<std::uint32_t>(channels.size());
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    put_le(out, 36 + n * ch * 2, 4);
    out.write("WAVEfmt ", 8);
    put_le(out, 16, 4);
    put_le(out, 1, 2);
    put_le(out, ch, 2);
    put_le(out, static_cast<std::uint32_t>(rate), 4);
    put_le(out, static_cast<std::uint32_t>(rate) * ch * 2, 4);
    put_le(out, ch * 2, 2);
    put_le(out, 16, 2);
    out.write("data", 4);
    put_le(out, n * ch * 2, 4);
    for (std::uint32_t i = 0; i < n; ++i) {
        for (const auto& c : channels) {
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(c[i], -1.0f, 1.0f) * 32767.0f));
            put_le(out, static_cast<std::uint16_t>(v), 2);
        }
    }
}

void convert(const fs::path& from, const fs::path& to, const std::string& codec_args = "") {
    const std::string cmd = "ffmpeg -nostdin -v error -y -i '" + from.string() + "' " + codec_args + " '" +
                            to.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

double rms(const std::vector<float>& v) {
    double s = 0.0;
    for (float x : v) s += static_cast<double>(x) * x;
    return v.empty() ? 0.0 : std::sqrt(s / static_cast<double>(v.size()));
}

template <typename F>
double seconds_taken(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A techno groove in stereo (the same in both channels) as a 16-bit WAV.
fs::path groove_wav(const fs::path& dir, double bpm, double seconds) {
    const AudioBlock mono = tvtest::render_fixture({"techno", bpm, "techno", 5}, seconds, 44100);
    const fs::path wav = dir / "groove.wav";
    write_wav(wav, {mono.samples, mono.samples}, 44100);
    return wav;
}

}  // namespace

// Every format the scan meets goes through its decoder into mono samples and on to the same tempo.
TEST(AudioDecode, RealFormatsDecodeToTheSameTempo) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    tvtest::TempDir dir;
    const fs::path wav = groove_wav(dir.path(), 128.0, 20.0);
    struct Case {
        std::string name;
        std::string args;
        int rate;  // sndfile keeps the file's rate, ffmpeg delivers 22,050 Hz
    };
    const std::vector<Case> cases = {
        {"t.wav", "", 44100},
        {"t.FLAC", "-c:a flac", 44100},
        {"t.ogg", "-c:a libvorbis -q:a 4", 44100},
        {"t.aiff", "", 44100},
        {"t.mp3", "-c:a libmp3lame -b:a 128k", 22050},
        {"t.m4a", "-c:a aac -b:a 128k", 22050},
        {"t.opus", "-c:a libopus -b:a 96k", 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = c.name == "t.wav" ? wav : dir.path() / c.name;
        if (c.name != "t.wav") convert(wav, file, c.args);
        const auto block = load_audio_samples(file);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(block->sample_rate, c.rate);
        const double seconds = static_cast<double>(block->samples.size()) / block->sample_rate;
        EXPECT_NEAR(seconds, 20.0, 0.1);
        EXPECT_GT(rms(block->samples), 0.05);
        const auto bpm = tv::media::track_tempo(*block);
        ASSERT_TRUE(bpm.has_value());
        EXPECT_NEAR(*bpm, 128.0, 0.6);
    }
}

TEST(AudioDecode, KeepsOnlyTheFirstSecondsAndAveragesChannels) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    tvtest::TempDir dir;
    const int rate = 32000;
    std::vector<float> left(static_cast<std::size_t>(rate) * 10), right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
        right[i] = i < left.size() / 2 ? -left[i] : left[i];  // cancels out in the first half only
    }
    const fs::path wav = dir.path() / "s.wav";
    write_wav(wav, {left, right}, rate);
    const fs::path mp3 = dir.path() / "s.mp3";
    convert(wav, mp3, "-c:a libmp3lame -b:a 192k");

    const auto w = load_audio_samples(wav, 8.0);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->sample_rate, rate);
    EXPECT_EQ(w->samples.size(), static_cast<std::size_t>(8 * rate));
    const std::size_t half = left.size() / 2;
    EXPECT_LT(rms({w->samples.begin(), w->samples.begin() + static_cast<long>(half)}), 0.001);
    EXPECT_NEAR(rms({w->samples.begin() + static_cast<long>(half), w->samples.end()}), 0.5 / std::sqrt(2.0), 0.01);

    const auto m = load_audio_samples(mp3, 3.0);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->sample_rate, 22050);
    EXPECT_EQ(m->samples.size(), static_cast<std::size_t>(3 * 22050));
}

// Names that look like options or addresses, and names that are no valid UTF-8, are still just files.
TEST(AudioDecode, StrangeNamesAreReadAsPlainFiles) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    tvtest::TempDir dir;
    const fs::path wav = groove_wav(dir.path(), 125.0, 6.0);
    const fs::path mp3 = dir.path() / "plain.mp3";
    convert(wav, mp3, "-c:a libmp3lame");
    const fs::path sub = dir.path() / "sub";
    fs::create_directory(sub);
    const std::vector<std::string> names = {"-i.mp3", "http:x.mp3", "-y.wav", "a'b\" $(touch pwned).mp3",
                                            std::string("caf\xe9 \xff.mp3"), "concat:x.mp3"};
    const fs::path cwd = fs::current_path();
    fs::current_path(sub);  // the relative "-i.mp3" must not reach ffmpeg as an option
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const bool is_wav = name.ends_with(".wav");
        fs::copy_file(is_wav ? wav : mp3, sub / name);
        const auto block = load_audio_samples(fs::path(name));
        ASSERT_TRUE(block.has_value());
        EXPECT_NEAR(static_cast<double>(block->samples.size()) / block->sample_rate, 6.0, 0.1);
    }
    fs::current_path(cwd);
    EXPECT_FALSE(fs::exists(sub / "pwned"));
}

// A pipe or a link to itself that blocked a decoder would hang this test until ctest's time-out;
// how long each bad file takes is measured by bench_tempo.
TEST(AudioDecode, BadFilesGiveNothing) {
    tvtest::TempDir dir;
    const fs::path& d = dir.path();
    std::ofstream(d / "empty.wav").close();
    std::ofstream(d / "empty.mp3").close();
    {
        std::mt19937 gen(7);
        std::ofstream noise(d / "noise.flac", std::ios::binary);
        for (int i = 0; i < 200000; ++i) noise.put(static_cast<char>(gen() & 0xff));
        std::ofstream text(d / "text.ogg");
        text << "not audio at all\n";
    }
    fs::create_directory(d / "folder.wav");
    fs::create_directory(d / "folder.mp3");
    ASSERT_EQ(::mkfifo((d / "pipe.wav").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((d / "pipe.mp3").c_str(), 0600), 0);
    fs::create_symlink(d / "loop.mp3", d / "loop.mp3");
    for (const char* name : {"empty.wav", "empty.mp3", "noise.flac", "text.ogg", "folder.wav", "folder.mp3",
                             "pipe.wav", "pipe.mp3", "loop.mp3", "missing.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(load_audio_samples(d / name).has_value());
        EXPECT_FALSE(tv::media::analyze_file_tempo(d / name).has_value());
    }
}

TEST(AudioDecode, TruncatedAndUnreadableFilesNeverHang) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    tvtest::TempDir dir;
    const fs::path wav = groove_wav(dir.path(), 130.0, 8.0);
    for (const std::string ext : {".mp3", ".flac", ".m4a"}) {
        SCOPED_TRACE(ext);
        const fs::path full = dir.path() / ("full" + ext);
        convert(wav, full, ext == ".m4a" ? "-c:a aac" : "");
        const fs::path cut = dir.path() / ("cut" + ext);
        fs::copy_file(full, cut);
        fs::resize_file(cut, fs::file_size(full) / 3);
        const std::optional<AudioBlock> block = load_audio_samples(cut);
        // Whatever part survives may be decoded, but never more than the whole.
        if (block) {
            EXPECT_LE(static_cast<double>(block->samples.size()) / block->sample_rate, 8.1);
        }
    }
    if (::geteuid() != 0) {  // root reads every file anyway
        const fs::path locked = dir.path() / "locked.wav";
        fs::copy_file(wav, locked);
        fs::permissions(locked, fs::perms::none);
        EXPECT_FALSE(load_audio_samples(locked).has_value());
    }
}

// Without ffmpeg the compressed formats give nothing, and libsndfile's formats still decode.
TEST(AudioDecode, MissingFfmpegIsNoError) {
    if (!have_ffmpeg()) GTEST_SKIP() << "ffmpeg not installed";
    tvtest::TempDir dir;
    const fs::path wav = groove_wav(dir.path(), 126.0, 4.0);
    const fs::path mp3 = dir.path() / "x.mp3";
    convert(wav, mp3, "");
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    const fs::path empty_bin = dir.path() / "bin";
    fs::create_directory(empty_bin);
    ::setenv("PATH", empty_bin.c_str(), 1);
    const auto from_mp3 = load_audio_samples(mp3);
    const auto from_wav = load_audio_samples(wav);
    ::setenv("PATH", old_path.c_str(), 1);
    EXPECT_FALSE(from_mp3.has_value());
    EXPECT_TRUE(from_wav.has_value());

    tv::media::FfmpegOptions nowhere;
    nowhere.program = "tonvelar-no-such-decoder";
    EXPECT_FALSE(tv::media::decode_with_ffmpeg(mp3, 60.0, nullptr, nowhere).has_value());
}

// A decoder that never answers is killed after its time-out; cancelling ends the wait sooner.
// The stuck decoder outlasts any test run, and each wait has only one way out (first the time-out,
// then the cancel), so a broken one hangs here until ctest's time-out rather than passing by luck.
// How long each takes is measured by bench_tempo.
TEST(AudioDecode, StuckDecoderIsKilledOnTimeoutOrCancel) {
    tvtest::TempDir dir;
    const fs::path input = dir.path() / "x.mp3";
    std::ofstream(input) << "anything";
    const fs::path stuck = dir.path() / "stuck-decoder";
    std::ofstream(stuck) << "#!/bin/sh\necho $$ > '" << (dir.path() / "pid").string() << "'\nexec sleep 3600\n";
    fs::permissions(stuck, fs::perms::owner_all);

    tv::media::FfmpegOptions options;
    options.program = stuck.string();
    options.timeout_seconds = 1.0;
    std::optional<AudioBlock> block;
    const double took = seconds_taken([&] { block = tv::media::decode_with_ffmpeg(input, 60.0, nullptr, options); });
    EXPECT_FALSE(block.has_value());
    EXPECT_GE(took, 0.9);  // not given up on before its time
    std::ifstream pid_file(dir.path() / "pid");
    pid_t pid = 0;
    pid_file >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(pid, 0), 0) << "the decoder was left running";

    options.timeout_seconds = 24.0 * 3600.0;  // only the cancel can end this one
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    block = tv::media::decode_with_ffmpeg(input, 60.0, &cancel, options);
    canceller.join();
    EXPECT_FALSE(block.has_value());

    // A flag set before the start stops libsndfile's formats as well.
    const fs::path wav = groove_wav(dir.path(), 126.0, 4.0);
    EXPECT_FALSE(load_audio_samples(wav, 60.0, &cancel).has_value());
    EXPECT_FALSE(tv::media::analyze_file_tempo(wav, &cancel).has_value());
}
