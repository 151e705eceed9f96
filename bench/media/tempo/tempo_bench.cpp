#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_home.hpp"
#include "media/tempo/audio_decode.hpp"
#include "media/tempo/tempo.hpp"
#include "media/tempo/tempo_fixtures.hpp"

namespace fs = std::filesystem;

namespace {

// The CPU column is the figure to watch: a minute of CD-rate audio, the most the scan hands over,
// should cost well under a second of processor time.
void BM_track_tempo_60s(benchmark::State& state) {
    const tvtest::TempoFixture fixture{"techno", 132.0, "techno", 3};
    const tv::media::AudioBlock audio = tvtest::render_fixture(fixture, 60.0, 44100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::media::track_tempo(audio));
    }
    state.SetLabel("aim: CPU < 1 s");
}
BENCHMARK(BM_track_tempo_60s)->Unit(benchmark::kMillisecond);

fs::path work_dir() { return tvbench::make_work_dir("tempo"); }

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Files a decoder must turn down without blocking: empty, noise, text, folders, pipes (opening one
// would wait for a writer for ever), a link to itself and a missing name.
const std::vector<std::string>& bad_files() {
    static const std::vector<std::string> names = [] {
        const fs::path d = work_dir() / "bad";
        fs::create_directories(d);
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
        ::mkfifo((d / "pipe.wav").c_str(), 0600);
        ::mkfifo((d / "pipe.mp3").c_str(), 0600);
        fs::create_symlink(d / "loop.mp3", d / "loop.mp3");
        return std::vector<std::string>{"empty.wav", "empty.mp3", "noise.flac", "text.ogg", "folder.wav",
                                        "folder.mp3", "pipe.wav", "pipe.mp3", "loop.mp3", "missing.mp3"};
    }();
    return names;
}

// Each bad file, decoded and then analysed; should be far below 5 s each.
void BM_BadFileGivesNothing(benchmark::State& state) {
    const std::string& name = bad_files().at(static_cast<std::size_t>(state.range(0)));
    const fs::path file = work_dir() / "bad" / name;
    for (auto _ : state) {
        if (tv::media::load_audio_samples(file) || tv::media::analyze_file_tempo(file))
            state.SkipWithError("a bad file gave audio");
    }
    state.SetLabel(name + ", aim: < 5 s");
}
BENCHMARK(BM_BadFileGivesNothing)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->UseRealTime();

// A file cut to a third of its length, in the formats whose decoders read ahead; should be far
// below 5 s each.
void BM_TruncatedFile(benchmark::State& state) {
    static const char* const extensions[] = {".mp3", ".flac", ".m4a"};
    const std::string ext = extensions[state.range(0)];
    const fs::path full = work_dir() / ("full" + ext);
    const fs::path cut = work_dir() / ("cut" + ext);
    if (!fs::exists(cut)) {
        const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=8 " +
                                std::string(ext == ".m4a" ? "-c:a aac " : "") + "'" + full.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("ffmpeg could not make the file");
            return;
        }
        fs::copy_file(full, cut);
        fs::resize_file(cut, fs::file_size(full) / 3);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::media::load_audio_samples(cut));
    }
    state.SetLabel(ext + ", aim: < 5 s");
}
BENCHMARK(BM_TruncatedFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A decoder that starts and then never writes a byte nor ends.
fs::path stuck_decoder() {
    static const fs::path program = [] {
        const fs::path p = work_dir() / "stuck-decoder";
        std::ofstream(p) << "#!/bin/sh\nexec sleep 3600\n";
        fs::permissions(p, fs::perms::owner_all);
        std::ofstream(work_dir() / "x.mp3") << "anything";
        return p;
    }();
    return program;
}

// Waiting out a one-second time-out and killing the decoder: should end between 0.9 and 3 s.
void BM_StuckDecoderTimeout(benchmark::State& state) {
    tv::media::FfmpegOptions options;
    options.program = stuck_decoder().string();
    options.timeout_seconds = 1.0;
    for (auto _ : state) {
        if (tv::media::decode_with_ffmpeg(work_dir() / "x.mp3", 60.0, nullptr, options))
            state.SkipWithError("a stuck decoder gave audio");
    }
    state.SetLabel("aim: 0.9 to 3 s");
}
BENCHMARK(BM_StuckDecoderTimeout)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Cancelling 200 ms into the wait for a stuck decoder: the whole call should end within 1.5 s.
// after_cancel_ms is the part that follows the cancel.
void BM_StuckDecoderCancel(benchmark::State& state) {
    tv::media::FfmpegOptions options;
    options.program = stuck_decoder().string();
    options.timeout_seconds = 24.0 * 3600.0;
    double after_cancel = 0.0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        std::chrono::steady_clock::time_point cancelled_at;
        std::thread canceller([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            cancelled_at = std::chrono::steady_clock::now();
            cancel = true;
        });
        const auto block = tv::media::decode_with_ffmpeg(work_dir() / "x.mp3", 60.0, &cancel, options);
        canceller.join();
        after_cancel += seconds_since(cancelled_at);
        if (block) state.SkipWithError("a stuck decoder gave audio");
    }
    state.counters["after_cancel_ms"] = 1000.0 * after_cancel / static_cast<double>(state.iterations());
    state.SetLabel("aim: < 1.5 s");
}
BENCHMARK(BM_StuckDecoderCancel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Per-fixture results on every style family, then the share right within 4 % and within octave
// and 3:2 errors.
int report_accuracy(int variants, double seconds, bool harsh) {
    int exact = 0, metrical = 0, total = 0;
    double cpu = 0.0;
    for (const auto& fixture : tvtest::tempo_fixture_table(variants, harsh)) {
        const tv::media::AudioBlock audio = tvtest::render_fixture(fixture, seconds);
        const auto t0 = std::chrono::steady_clock::now();
        const auto bpm = tv::media::track_tempo(audio);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double found = bpm.value_or(0.0);
        const bool ok = tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::exact_ratio());
        const bool near = tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::metrical_ratios());
        exact += ok;
        metrical += near;
        ++total;
        std::printf("%-22s truth %6.1f found %6.1f  %s\n", fixture.name.c_str(), fixture.bpm, found,
                    ok ? "ok" : (near ? "metrical" : "WRONG"));
    }
    std::printf("fixtures %d, within 4%%: %d (%.0f%%), within octave/3:2: %d (%.0f%%), mean analysis %.1f ms\n", total,
                exact, 100.0 * exact / total, metrical, 100.0 * metrical / total, 1000.0 * cpu / total);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_tempo --accuracy [variants per style] [seconds] [harsh]
    if (argc >= 2 && std::strcmp(argv[1], "--accuracy") == 0) {
        const int variants = argc >= 3 ? std::stoi(argv[2]) : 3;
        const double seconds = argc >= 4 ? std::stod(argv[3]) : 60.0;
        const bool harsh = argc >= 5 && std::strcmp(argv[4], "harsh") == 0;
        return report_accuracy(variants, seconds, harsh);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
