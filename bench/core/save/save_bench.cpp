// Saves of a game at its end (week 520 of a ten-year game, built by hand:
// season_state.hpp): writing one, loading one, and listing a folder of
// twenty-five: first read from the page cache, first read with the files out
// of it (cold), and unchanged.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_home.hpp"
#include "season_state.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"
#include "core/game/stats.hpp"
#include "core/save/save_json.hpp"
#include "core/save/savegame.hpp"

namespace fs = std::filesystem;

namespace {

void make_home() { tvbench::make_home("save"); }

using tvbench::season_end;

fs::path autosave_path() {
    static const fs::path path = [] {
        make_home();
        const fs::path p = tv::save_game(season_end(), nullptr, "", tv::SaveKind::autosave);
        std::printf("season-end save: %.2f MB\n", static_cast<double>(fs::file_size(p)) / 1e6);
        return p;
    }();
    return path;
}

void BM_SaveSeasonEnd(benchmark::State& state) {
    const fs::path path = autosave_path();
    for (auto _ : state) benchmark::DoNotOptimize(tv::save_game(season_end(), nullptr, "", tv::SaveKind::autosave));
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(BM_SaveSeasonEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSeasonEnd(benchmark::State& state) {
    const fs::path path = autosave_path();
    for (auto _ : state) {
        tv::LoadedGame loaded = tv::load_game(path);
        benchmark::DoNotOptimize(loaded.game.players.size());
    }
}
BENCHMARK(BM_LoadSeasonEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 200 MB file named like a save, 4.2 million tiny players in it: the load
// refuses it by its size before a byte of it is read, and the saves list
// leaves it out the same way. MB_peak is how far the process's peak
// resident memory rose while it was handled (0: not above what the process
// had reached before), MB_process_peak the process's peak itself.
long peak_rss_kb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

fs::path huge_save() {
    tv::ensure_save_dir();
    const fs::path path = tv::save_dir() / "huge.json";
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("{\"players\": [", f);
    constexpr char tiny[] = "{\"name\":\"P\",\"money\":1.5,\"fame\":2},\n";  // 48 bytes
    for (std::size_t written = 0; written < (200ull << 20); written += sizeof tiny - 1) std::fputs(tiny, f);
    std::fputs("{}], \"current_week\": 5, \"save_name\": \"huge\"}", f);
    std::fclose(f);
    return path;
}

void BM_LoadOversizedSave(benchmark::State& state) {
    const fs::path path = huge_save();
    const long before = peak_rss_kb();
    for (auto _ : state) {
        try {
            (void)tv::load_game(path);
            state.SkipWithError("a 200 MB save was read");
        } catch (const tv::SaveLoadError&) {
        }
    }
    state.counters["MB_peak"] = static_cast<double>(peak_rss_kb() - before) / 1024.0;
    state.counters["MB_process_peak"] = static_cast<double>(peak_rss_kb()) / 1024.0;
    state.counters["MB_file"] = static_cast<double>(fs::file_size(path)) / 1e6;
    fs::remove(path);
}
BENCHMARK(BM_LoadOversizedSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ListOversizedSave(benchmark::State& state) {
    const fs::path path = huge_save();
    const long before = peak_rss_kb();
    for (auto _ : state) {
        tv::clear_save_list_cache();
        auto rows = tv::list_saves();
        for (const tv::SaveSummary& row : rows)
            if (row.path == path.string()) state.SkipWithError("a 200 MB save was listed");
    }
    state.counters["MB_peak"] = static_cast<double>(peak_rss_kb() - before) / 1024.0;
    state.counters["MB_process_peak"] = static_cast<double>(peak_rss_kb()) / 1024.0;
    fs::remove(path);
}
BENCHMARK(BM_ListOversizedSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr std::size_t kListed = 25;

// Twenty-five saves of that size in the folder: the autosave and copies.
void make_folder() {
    static const bool made = [] {
        const fs::path slot = autosave_path();
        for (std::size_t i = 1; i < kListed; ++i)
            fs::copy_file(slot, tv::save_dir() / ("Saison " + std::to_string(i) + ".json"));
        return true;
    }();
    (void)made;
}

// Puts the folder's files out of the page cache, as after a restart: the
// next read comes from the disk.
void evict_saves() {
    for (const auto& entry : fs::directory_iterator(tv::save_dir())) {
        const int fd = ::open(entry.path().c_str(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void BM_ListSavesFirstRead(benchmark::State& state) {
    make_folder();
    const bool cold = state.range(0) != 0;
    state.SetLabel(cold ? "cold" : "page cache");
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evict_saves();
            state.ResumeTiming();
        }
        tv::clear_save_list_cache();
        auto rows = tv::list_saves();
        if (rows.size() != kListed) state.SkipWithError("not all saves listed");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ListSavesFirstRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListSavesUnchanged(benchmark::State& state) {
    make_folder();
    (void)tv::list_saves();
    for (auto _ : state) {
        auto rows = tv::list_saves();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ListSavesUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of a save: the text of the record (the save's own writer, and
// the general one for comparison), and the atomic write of that many bytes
// (two flushes to disk, the file's and the folder's).
void BM_SavePartText(benchmark::State& state) {
    const tv::Json record = tv::read_json_file(autosave_path());
    for (auto _ : state) {
        std::string text = state.range(0) ? tv::dump_save_text(record) : tv::dump_json(record);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(state.range(0) ? "save writer" : "general writer");
}
BENCHMARK(BM_SavePartText)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePartWrite(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(fs::file_size(autosave_path())), 'x');
    for (auto _ : state) tv::write_file_atomic(tv::save_dir() / "bytes.bin", text);
    fs::remove(tv::save_dir() / "bytes.bin");
}
BENCHMARK(BM_SavePartWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
