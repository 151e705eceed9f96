// The editor's media page, on the offscreen platform: built, laid out at the
// editor's page size, painted and deleted within 30 ms, with empty folders and
// with all ten media of the player's own in place (the studio pictures are read
// and the venue videos' thumbnails started once the page is up, and are not
// part of it).
// Run it on a quiet machine: the page is mostly style-sheet work, which a
// loaded one stretches several times over.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "editor_page_area.hpp"
#include "app/editor/editor_pages.hpp"
#include "app_bench.hpp"
#include "core/base/paths.hpp"
#include "media/video/video_convert.hpp"

namespace fs = std::filesystem;

namespace {

// The page in the editor's page area, under the window's sheet as it would
// be shown; rendering lays it out and paints it once, as its first showing
// would.
void build_once() {
    std::unique_ptr<QWidget> page(tv::editor::build_assets_page(&tvbench::editor_page_area()));
    page->resize(1240, 700);
    page->grab();
}

void put_media(bool present) {
    for (int i = 0; i < 5; ++i) {
        for (const std::string& name : {"studio_" + std::to_string(i) + ".png", "venue_" + std::to_string(i) + ".mp4"}) {
            const fs::path p = tv::asset_override_path(name);
            std::error_code ec;
            if (!present) {
                fs::remove(p, ec);
                continue;
            }
            fs::create_directories(p.parent_path());
            if (name.ends_with(".png")) {
                QImage img(700, 230, QImage::Format_RGB32);
                img.fill(Qt::darkCyan);
                img.save(QString::fromStdString(p.string()), "PNG");
            } else {
                std::ofstream(p, std::ios::binary) << std::string(4096, 'x');
            }
        }
    }
}

void BM_AssetsPage(benchmark::State& state) {
    put_media(state.range(0) != 0);
    for (auto _ : state) {
        build_once();
        state.PauseTiming();
        tv::media::VideoJobs::instance().wait_all();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AssetsPage)->Arg(0)->Arg(1)->ArgName("own_media")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    std::unique_ptr<tv::ui::TonvelarApp> no_window;
    return tvbench::run_benchmarks(argc, argv, no_window, home);
}
