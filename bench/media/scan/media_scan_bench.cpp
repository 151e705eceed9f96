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
#include <map>
#include <thread>

#include "bench_covers.hpp"
#include "bench_home.hpp"
#include "core/music/catalog_index.hpp"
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

// The processor time of every thread of the process so far, in the
// program's own code and in the kernel's.
double process_user_seconds() {
    struct rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
}

double process_system_seconds() {
    struct rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

double process_cpu_seconds() { return process_user_seconds() + process_system_seconds(); }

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

// Catalogues as the scanner writes them, every track with a real 80 x 80
// PNG cover (200 distinct ones, each about 19 KB of text as a real scan's):
// 10,000 and 50,000 tracks (about 190 MB and 960 MB), and one of 2 GB. Each
// is made once per run beside the home and put in the catalogue's place as
// a link when a benchmark asks for it.
const fs::path& catalogue_file(int tracks) {
    work_dir();  // the home, before anything is written into it
    static std::map<int, fs::path> made;
    auto [it, fresh] = made.try_emplace(tracks);
    if (fresh) {
        static const std::vector<std::string> covers = tvbench::scanner_covers(200);
        tvbench::CatalogOptions options;
        options.tracks = tracks;
        options.covers = &covers;
        tvbench::write_catalog(options);
        it->second = work_dir() / ("catalogue-" + std::to_string(tracks) + ".json");
        fs::rename(tv::catalog_path(), it->second);
    }
    return it->second;
}

void use_catalogue(int tracks) {
    const fs::path& file = catalogue_file(tracks);
    std::error_code ec;
    fs::remove(tv::catalog_path(), ec);
    fs::create_hard_link(file, tv::catalog_path());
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

// The file read once through a small buffer, so that the disk's speed is
// not measured.
void warm_page_cache(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buf(1 << 20);
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size()))) {
    }
}

long status_kb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return 0;
}

// The catalogue read from nothing, as at a start or after a scan: the time
// until the index is ready (wall and processor), the peak of the resident
// memory while it was read and what stays, both beyond the program before.
void BM_CatalogReady(benchmark::State& state) {
    const int tracks = static_cast<int>(state.range(0));
    warm_page_cache(catalogue_file(tracks));
    double cpu = 0, system = 0, peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // No catalogue for a moment: the index kept from before is let go.
        std::error_code ec;
        fs::remove(tv::catalog_path(), ec);
        tv::catalog_index();
        use_catalogue(tracks);
        touch_catalogue();
        const long before = status_kb("VmRSS");
        // The peak counts from here (the kernel resets it on this write).
        std::ofstream("/proc/self/clear_refs") << "5";
        const double cpu_before = process_cpu_seconds();
        const double system_before = process_system_seconds();
        state.ResumeTiming();
        auto index = tv::catalog_index();
        state.PauseTiming();
        cpu += process_cpu_seconds() - cpu_before;
        system += process_system_seconds() - system_before;
        // The first pass starts from a heap that never held an index: what
        // it keeps is the index's own; later passes reuse freed memory.
        peak = std::max(peak, static_cast<double>(status_kb("VmHWM") - before) / 1024.0);
        if (kept == 0) kept = static_cast<double>(status_kb("VmRSS") - before) / 1024.0;
        if (!index || index->tracks() != static_cast<size_t>(tracks)) {
            state.SkipWithError("catalogue not read");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(tv::catalog_path())) / 1e6;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    state.counters["kernel_ms"] = 1000.0 * system / static_cast<double>(state.iterations());
    state.counters["peak_rss_mb"] = peak;
    state.counters["kept_rss_mb"] = kept;
}
BENCHMARK(BM_CatalogReady)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A catalogue of 2 GB (about 105,000 tracks) must load too.
void BM_CatalogReady2GB(benchmark::State& state) {
    constexpr int kTracks = 105000;
    use_catalogue(kTracks);
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        touch_catalogue();
        const double cpu_before = process_cpu_seconds();
        state.ResumeTiming();
        auto index = tv::catalog_index();
        state.PauseTiming();
        cpu += process_cpu_seconds() - cpu_before;
        if (!index || index->tracks() != kTracks) {
            state.SkipWithError("catalogue not read");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(tv::catalog_path())) / 1e6;
    state.counters["cpu_ms"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    fs::remove(tv::catalog_path());
    fs::remove(catalogue_file(kTracks));
}
BENCHMARK(BM_CatalogReady2GB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The whole file as a document with every cover (load_catalog, for tools
// and tests; the game reads the index).
void BM_CatalogLoad10k(benchmark::State& state) {
    use_catalogue(10000);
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

// A shop query on an unchanged catalogue: 200 tracks of a style.
void BM_CatalogQueryUnchanged(benchmark::State& state) {
    use_catalogue(static_cast<int>(state.range(0)));
    touch_catalogue();
    tv::get_catalog_tracks(200);
    for (auto _ : state) {
        auto tracks = tv::get_catalog_tracks(200, "", "House");
        benchmark::DoNotOptimize(tracks);
    }
}
BENCHMARK(BM_CatalogQueryUnchanged)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
