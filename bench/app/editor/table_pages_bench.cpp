// The editor's gear, software and event pages, each with 100 own entries in
// its file: built (file read included), laid out at the editor's page size,
// painted and deleted within 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/looks.hpp"
#include "app_bench.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"

namespace {

// Gear gets two entries per number, one "dj" and one "prod" (200 in all, ids such as custom_dj_7
// and custom_prod_7), so each of the two gear pages has its own 100; software and events get 100
// each.
void write_files() {
    tv::Json gear = tv::Json::array(), software = tv::Json::array(), events = tv::Json::array();
    for (int i = 1; i <= 100; ++i) {
        const std::string n = std::to_string(i);
        for (const char* cat : {"dj", "prod"})
            gear.push_back({{"id", std::string("custom_") + cat + "_" + n},
                            {"name", "Gerät " + n},
                            {"cat", cat},
                            {"price", 100 + i},
                            {"quality", 0.01 * i},
                            {"desc", "Beschreibung " + n}});
        // "monthly" cycles through 0..9, so every tenth entry (i = 10, 20, ...) costs nothing per
        // month.
        software.push_back({{"id", "custom_sw_" + n},
                            {"name", "Software " + n},
                            {"monthly", i % 10},
                            {"onetime", 99 + i},
                            {"prod_quality", 0.1},
                            {"dj_quality", 0.0},
                            {"crash_risk", 0.0},
                            {"desc", "Beschreibung " + n}});
        // "type" is "bad" only where i is a multiple of 3 (33 of the 100), and reputation runs 0,
        // -1, .. -4 over each five entries.
        events.push_back({{"id", "custom_event_" + n},
                          {"text", "Ereignis " + n},
                          {"type", i % 3 ? "good" : "bad"},
                          {"prob", 0.03},
                          {"money", i * 10},
                          {"fans", 0},
                          {"reputation", -(i % 5)}});
    }
    // The files are written once, before any benchmark runs, so every timed build reads the same
    // content.
    tv::editor::save_json("custom_equipment.json", gear);
    tv::editor::save_json("custom_software.json", software);
    tv::editor::save_json("custom_events.json", events);
}

// The editor's frame: its style sheet on a window the size of its page area.
QWidget& host() {
    // Built on the first call only and never deleted, so the style sheet is parsed once and not
    // inside any timed pass.
    static QWidget* frame = [] {
        auto* w = new QWidget;
        tv::ui::use_editor_sheet(w, tv::editor::editor_font());
        w->resize(1200, 720);
        // A layout made with the frame as its parent is installed on it; time_build relies on
        // frame.layout() being non-null.
        new QVBoxLayout(w);
        w->show();
        return w;
    }();
    return *frame;
}

// Each pass is fully timed: the build with its file read, the layout, the paint, and the page's
// deletion when the unique_ptr goes out of scope at the end of the pass.
void time_build(benchmark::State& state, const std::function<QWidget*()>& build) {
    QWidget& frame = host();
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(build());
        // Adding the page reparents it into the frame; deleting it later also takes it out of the
        // layout, so pages do not pile up across passes.
        frame.layout()->addWidget(page.get());
        // Runs the layout now rather than on a later event, so the page has its final size before
        // it is painted.
        frame.layout()->activate();
        page->grab();
        benchmark::DoNotOptimize(page.get());
    }
    state.SetLabel("file read, build, layout, paint");
}

// The build runs inside the timed loop, so the page's own file read is counted.
void BM_DjGearPage(benchmark::State& s) { time_build(s, [] { return tv::editor::build_equipment_page("dj"); }); }
void BM_ProdGearPage(benchmark::State& s) { time_build(s, [] { return tv::editor::build_equipment_page("prod"); }); }
void BM_SoftwarePage(benchmark::State& s) { time_build(s, [] { return tv::editor::build_software_page(); }); }
void BM_EventsPage(benchmark::State& s) { time_build(s, [] { return tv::editor::build_events_page(); }); }

BENCHMARK(BM_DjGearPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProdGearPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwarePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    write_files();
    std::unique_ptr<tv::ui::TonvelarApp> no_window;
    return tvbench::run_benchmarks(argc, argv, no_window, home);
}
