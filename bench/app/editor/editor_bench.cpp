// The editor's budget, on the offscreen platform: the catalogue page over
// 10,000 tracks with covers opens within 300 ms, the catalogue file's read
// included; one keystroke in its search refilters within 50 ms; the styles
// page builds within 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <memory>

#include "editor_page_area.hpp"
#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app_bench.hpp"
#include "bench_home.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/music_catalog.hpp"

namespace fs = std::filesystem;

namespace {

using tvbench::settle;

using tvbench::editor_page_area;

// A page as the window shows it: at the page area's size, under the
// editor's style sheet, laid out and painted.
std::unique_ptr<QWidget> shown(QWidget* page) {
    std::unique_ptr<QWidget> p(page);
    p->setParent(&editor_page_area());
    p->resize(editor_page_area().size());
    p->show();
    settle();
    return p;
}

void bump_catalogue_date(int pass) {
    fs::last_write_time(tv::catalog_path(), fs::file_time_type::clock::now() - std::chrono::seconds(pass));
}

// Timed: the page built from the file, which changes its date before each
// pass so that the catalogue is read and parsed again.
void BM_OpenCatalogue(benchmark::State& state) {
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bump_catalogue_date(++pass);
        state.ResumeTiming();
        auto page = shown(tv::editor::build_catalogue_page({}));
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCatalogue)->Unit(benchmark::kMillisecond);

// Timed: the same page over a catalogue read before (its index kept).
void BM_OpenCatalogueRead(benchmark::State& state) {
    tv::load_catalog_edit();
    for (auto _ : state) {
        auto page = shown(tv::editor::build_catalogue_page({}));
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCatalogueRead)->Unit(benchmark::kMillisecond);

// Timed: one character typed into the search and taken away again, each a
// refill over every track and a repaint.
void BM_SearchKeystroke(benchmark::State& state) {
    auto page = shown(tv::editor::build_catalogue_page({}));
    auto* search = page->findChild<QLineEdit*>("ed_music_search");
    bool typed = false;
    for (auto _ : state) {
        if (typed) search->backspace();
        else search->insert("7");
        typed = !typed;
        settle();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The part of the opening that is the file's read and parse.
void BM_ReadCatalogue(benchmark::State& state) {
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bump_catalogue_date(++pass);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tv::load_catalog_edit());
    }
}
BENCHMARK(BM_ReadCatalogue)->Unit(benchmark::kMillisecond);

void BM_BuildStylesPage(benchmark::State& state) {
    for (auto _ : state) {
        auto page = shown(tv::editor::build_styles_page());
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildStylesPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tvbench::write_catalog(tvbench::CatalogOptions{});
    std::unique_ptr<tv::ui::TonvelarApp> no_window;
    return tvbench::run_benchmarks(argc, argv, no_window, home);
}
