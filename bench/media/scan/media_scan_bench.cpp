// Speed of the music scan and the catalogue. The fixtures are made once per
// run in a temporary folder (ffmpeg renders, TagLib tags).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench_home.hpp"
#include "core/music/music_catalog.hpp"
#include "media/scan/cover_thumb.hpp"
#include "media/scan/music_scanner.hpp"
#include "media/scan/scan_fixtures.hpp"

namespace fs = std::filesystem;

namespace {

// Also the home: the catalogue goes here, never into the real home.
fs::path work_dir() { return tvbench::make_home("scan"); }

// 1,000 short MP3s, each with its own title, a valid tempo tag and a cover.
const fs::path& tagged_folder() {
    static const fs::path dir = [] {
        const fs::path d = work_dir() / "tagged";
        fs::create_directories(d);
        const fs::path seed = d / "seed.mp3";
        scanfx::make_audio(seed, 2.0);
        const std::string cover = scanfx::picture_bytes(300, 300, "JPEG");
        for (int i = 0; i < 1000; ++i) {
            const fs::path f = d / ("track" + std::to_string(i) + ".mp3");
            fs::copy_file(seed, f);
            scanfx::write_tags(f, {{"TITLE", "Track " + std::to_string(i)}, {"ARTIST", "Bench"}, {"BPM", "128"},
                                   {"GENRE", "Techno"}},
                               scanfx::Picture{cover, "image/jpeg", true});
        }
        fs::remove(seed);
        return d;
    }();
    return dir;
}

// Untagged 60-second kick patterns: every file is decoded and beat tracked.
const fs::path& untagged_folder() {
    static const fs::path dir = [] {
        const fs::path d = work_dir() / "untagged";
        fs::create_directories(d);
        const unsigned n = 3 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < n; ++i)
            scanfx::make_audio(d / ("Kick " + std::to_string(i) + " - Loop.wav"), 60.0, 120.0 + i);
        return d;
    }();
    return dir;
}

void BM_ScanTagsOnly1000(benchmark::State& state) {
    const fs::path& d = tagged_folder();
    tv::media::scan_directory(d.string());  // warm the page cache
    for (auto _ : state) {
        auto r = tv::media::scan_directory(d.string());
        if (r.total_found != 1000 || r.bpm_from_tag != 1000) state.SkipWithError("unexpected scan result");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ScanTagsOnly1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double process_cpu_seconds() {
    struct rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_ScanAnalysed(benchmark::State& state) {
    const fs::path& d = untagged_folder();
    tv::media::ScanOptions o;
    o.threads = static_cast<unsigned>(state.range(0));
    const double files = static_cast<double>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
    double cpu = 0.0;
    for (auto _ : state) {
        const double before = process_cpu_seconds();
        auto r = tv::media::scan_directory(d.string(), {}, {}, o);
        cpu += process_cpu_seconds() - before;
        benchmark::DoNotOptimize(r);
    }
    state.counters["files"] = files;
    // CPU of all threads (the ffmpeg children are not counted) per file.
    state.counters["cpu_ms_per_file"] = 1000.0 * cpu / (files * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScanAnalysed)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// Cancelled as the first file is announced, while every worker is deep in an analysis: the scan
// should return about a second later, 2.5 s at the most on a busy machine. after_cancel_ms is
// that wait; kept counts the tracks that were finished before the cancel was seen.
void BM_ScanCancelDuringAnalyses(benchmark::State& state) {
    const fs::path& d = untagged_folder();
    double after_cancel = 0.0;
    double kept = 0.0;
    for (auto _ : state) {
        std::atomic<bool> flag{false};
        std::chrono::steady_clock::time_point cancelled_at;
        auto r = tv::media::scan_directory(
            d.string(),
            [&](int, int, const std::string&) {
                if (!flag.load()) {
                    cancelled_at = std::chrono::steady_clock::now();
                    flag.store(true);
                }
            },
            [&] { return flag.load(); });
        after_cancel += std::chrono::duration<double>(std::chrono::steady_clock::now() - cancelled_at).count();
        kept += static_cast<double>(r.entries.size());
    }
    state.counters["after_cancel_ms"] = 1000.0 * after_cancel / static_cast<double>(state.iterations());
    state.counters["kept"] = kept / static_cast<double>(state.iterations());
    state.SetLabel("aim: < 2.5 s");
}
BENCHMARK(BM_ScanCancelDuringAnalyses)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A catalogue of 10,000 tracks with real 80 x 80 covers (a few hundred
// distinct pictures, each a noisy pattern so PNG cannot shrink it much).
void write_big_catalogue() {
    static bool done = false;
    if (done) return;
    done = true;
    work_dir();
    std::vector<std::string> covers;
    for (int k = 0; k < 200; ++k) {
        QImage img(50, 50, QImage::Format_RGB888);
        uint32_t s = 12345u + static_cast<uint32_t>(k) * 7919u;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                s = s * 1664525u + 1013904223u;
                img.setPixel(x, y, qRgb((x * 5 + k) & 255, (y * 5) & 255, (s >> 24) & 255));
            }
        auto png = tv::media::encode_png(img);
        covers.push_back(tv::media::catalogue_cover_b64(*png));
    }
    tv::MusicCatalog c;
    c.scan_dir = "/music";
    for (int i = 0; i < 10000; ++i) {
        tv::CatalogTrack t;
        t.title = "Track number " + std::to_string(i);
        t.artist = "Artist " + std::to_string(i % 300);
        t.label = "Label";
        t.year = "2020";
        t.style = i % 2 ? "Techno" : "Deep House";
        t.genre = "Electronic";
        t.bpm = 128.5;
        t.energy = 0.78;
        t.hype = 0.8;
        t.price = 12.99;
        t.cover_b64 = covers[static_cast<size_t>(i) % covers.size()];
        t.id = "0123abcd";
        c.entries.push_back(t);
    }
    c.total_found = c.total_files = 10000;
    tv::save_catalog(c);
}

void touch_catalogue() {
    // A new modification time makes the next query read the file again; it
    // lies in the past so that the file counts as settled for the cache.
    static long step = 0;
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[0].tv_nsec = ++step % 1000000000L;
    times[1] = times[0];
    utimensat(AT_FDCWD, tv::catalog_path().c_str(), times, 0);
}

void BM_CatalogLoad10k(benchmark::State& state) {
    write_big_catalogue();
    state.counters["MB"] = static_cast<double>(fs::file_size(tv::catalog_path())) / 1e6;
    for (auto _ : state) {
        state.PauseTiming();
        touch_catalogue();
        state.ResumeTiming();
        auto doc = tv::load_catalog();
        if (!doc || (*doc)["entries"].size() != 10000) state.SkipWithError("catalogue not read");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_CatalogLoad10k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The copy the game keeps, its covers left in the file: what a start, a
// new game and the first shop visit wait for.
void BM_CatalogKeptCopy10k(benchmark::State& state) {
    write_big_catalogue();
    for (auto _ : state) {
        state.PauseTiming();
        touch_catalogue();
        state.ResumeTiming();
        auto doc = tv::shared_catalog();
        if (!doc || (*doc)["entries"].size() != 10000) state.SkipWithError("catalogue not read");
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_CatalogKeptCopy10k)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_CatalogQueryUnchanged(benchmark::State& state) {
    write_big_catalogue();
    touch_catalogue();
    tv::get_catalog_tracks(200);
    for (auto _ : state) {
        auto tracks = tv::get_catalog_tracks(200, "", "House");
        benchmark::DoNotOptimize(tracks);
    }
}
BENCHMARK(BM_CatalogQueryUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
