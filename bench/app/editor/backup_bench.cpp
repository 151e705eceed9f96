// The backup's and the theme and clubs pages' budget, on the offscreen
// platform: a backup of the 10,000-track catalogue with covers and ten media
// files is written within 6 s and restored (checked, staged, renamed) within
// 3 s; the theme and clubs pages build within 30 ms.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "editor_page_area.hpp"
#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app_bench.hpp"
#include "bench_home.hpp"
#include "core/base/paths.hpp"
#include "core/content/backup.hpp"

namespace fs = std::filesystem;

namespace {

using tvbench::settle;

fs::path archive_path() { return fs::path(tvbench::make_work_dir("editor-backup")) / "bench_backup.zip"; }

// Ten media as the player replaces them: pictures of 600 KB and videos of
// 6 MB, both as incompressible as real ones behind the first bytes of a PNG
// and an MP4.
void write_media() {
    std::mt19937 gen(77u);
    const fs::path dir = tv::userdata_path("assets");
    fs::create_directories(dir);
    for (const auto& name : tv::backup_media_names()) {
        const bool picture = name.ends_with(".png");
        std::string bytes(picture ? (600u << 10) : (6u << 20), '\0');
        for (char& c : bytes) c = static_cast<char>(gen());
        const std::string head = picture ? std::string("\x89PNG\r\n\x1A\n") : std::string("\0\0\0\x18" "ftypisom", 12);
        bytes.replace(0, head.size(), head);
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
}

// The process's resident memory now, and the most since the last reset, in bytes.
std::uint64_t status_bytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stoull(line.substr(std::strlen(field))) * 1024;
    return 0;
}
// Freed memory the allocator still holds is handed back first, else an
// import that reuses it would look as if it took none.
void reset_peak_memory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_ExportBackup(benchmark::State& state) {
    const auto places = tv::default_backup_places();
    for (auto _ : state) benchmark::DoNotOptimize(tv::write_backup(archive_path(), places));
    state.counters["bytes"] = static_cast<double>(fs::file_size(archive_path()));
}
BENCHMARK(BM_ExportBackup)->Unit(benchmark::kMillisecond);

// Also counted: the largest member and how far the resident memory rose
// above where it stood before the import (target: the largest member plus
// 100 MB).
void BM_ImportBackup(benchmark::State& state) {
    const auto places = tv::default_backup_places();
    tv::write_backup(archive_path(), places);
    std::uint64_t largest = 0, rise = 0;
    for (const fs::path& p : {places.catalog, places.media / "venue_0.mp4"})
        largest = std::max<std::uint64_t>(largest, fs::file_size(p));
    for (auto _ : state) {
        state.PauseTiming();
        reset_peak_memory();
        const std::uint64_t before = status_bytes("VmRSS:");
        state.ResumeTiming();
        const auto r = tv::restore_backup(archive_path(), places);
        if (r.result != tv::BackupRestore::Result::restored) {
            const std::string why = r.reason();
            state.SkipWithError(why.c_str());
        }
        rise = std::max(rise, status_bytes("VmHWM:") - before);
    }
    state.counters["largest_member_mb"] = static_cast<double>(largest) / (1 << 20);
    state.counters["memory_rise_mb"] = static_cast<double>(rise) / (1 << 20);
}
BENCHMARK(BM_ImportBackup)->Unit(benchmark::kMillisecond);

using tvbench::editor_page_area;

// Timed: the page built, laid out at the page area's size and painted.
// A page that can be made inside the page area is, as the window makes it.
void time_build(benchmark::State& state, const std::function<QWidget*(QWidget* area)>& build) {
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(build(&editor_page_area()));
        if (page->parentWidget() != &editor_page_area()) page->setParent(&editor_page_area());
        page->resize(editor_page_area().size());
        page->show();
        settle();
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}

void BM_BuildThemePage(benchmark::State& state) { time_build(state, [](QWidget* area) { return tv::editor::build_theme_page(area); }); }
BENCHMARK(BM_BuildThemePage)->Unit(benchmark::kMillisecond);

void BM_BuildClubsPage(benchmark::State& state) { time_build(state, [](QWidget*) { return tv::editor::build_clubs_page(); }); }
BENCHMARK(BM_BuildClubsPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tvbench::write_catalog(tvbench::CatalogOptions{});
    write_media();
    std::unique_ptr<tv::ui::TonvelarApp> no_window;
    return tvbench::run_benchmarks(argc, argv, no_window, home);
}
