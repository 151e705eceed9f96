// The shop's budget, on the offscreen platform, with a catalogue of 10,000
// records that all carry an embedded cover: a switch from another page to
// the shop, until it is laid out and painted and the old page is deleted,
// within 30 ms; a search that shows 50 covered cards within 50 ms (the
// covers themselves are decoded on the pool meanwhile, and measured apart).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTabWidget>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frame/main_window.hpp"
#include "app/studio/record_shop.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "app_bench.hpp"
#include "core/base/random.hpp"
#include "core/game/game_state.hpp"
#include "core/game/shop.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

namespace fs = std::filesystem;

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

using tvbench::settle;

// Covers of the size a scan writes (80 × 80 PNG with some detail), a few
// dozen distinct ones spread over the catalogue.
std::vector<std::string> covers() {
    std::vector<std::string> out;
    for (int i = 0; i < 48; ++i) {
        QImage img(80, 80, QImage::Format_RGB888);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                img.setPixelColor(x, y, QColor::fromHsv((i * 29 + x * 3) % 360, 80 + (y * 2) % 170, 90 + (x * y + i) % 160));
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        out.push_back(bytes.toBase64().toStdString());
    }
    return out;
}

void write_catalogue(int n) {
    const std::vector<std::string> pics = covers();
    const char* styles[] = {"Techno", "House", "Minimal", "Industrial", "Melodic Techno"};
    tv::MusicCatalog c;
    for (int i = 0; i < n; ++i) {
        tv::CatalogTrack t;
        t.title = "Record " + std::to_string(i);
        t.artist = "Artist " + std::to_string(i % 700);
        t.label = "Label " + std::to_string(i % 90);
        t.catno = "CAT" + std::to_string(i);
        t.year = std::to_string(1995 + i % 30);
        t.style = styles[i % 5];
        t.key = std::to_string(1 + i % 12) + (i % 2 ? "A" : "B");
        t.bpm = 120 + i % 30;
        t.energy = 0.5 + (i % 50) / 100.0;
        t.hype = (i % 100) / 100.0;
        t.want = i * 7;
        t.price = 1.49 + (i % 4);
        t.cover_b64 = pics[size_t(i) % pics.size()];
        c.entries.push_back(std::move(t));
    }
    c.total_found = n;
    tv::save_catalog(c);
    // An hour old: the catalogue module trusts its index from the first
    // query on, so no timed pass reads the file again.
    fs::last_write_time(tv::catalog_path(), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

tv::ui::RecordShop* open_records() {
    g_window->switch_tab("shop");
    settle();
    auto* tab = g_window->findChild<tv::ui::ShopTab*>("shop_tab");
    tab->sections()->setCurrentIndex(3);
    auto* shop = tab->findChild<tv::ui::RecordShop*>("shop_records");
    // The first search runs on its timer: waited for, not timed.
    while (!shop->findChild<QWidget*>("record_0")) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
    return shop;
}

void wait_covers(tv::ui::RecordShop* shop) {
    while (shop->covers_pending() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    settle();
}

// Timed: the switch and what the event loop does next until the page is on
// screen, as the week pages' budget measures it.
void BM_SwitchToShop(benchmark::State& state) {
    tvbench::time_page_switch(state, *g_window, "dashboard", "shop");
}
BENCHMARK(BM_SwitchToShop)->Unit(benchmark::kMillisecond);

// Timed: a search over the whole catalogue that shows 50 cards, laid out
// and painted; the pool decodes their covers meanwhile.
void BM_Search(benchmark::State& state) {
    tv::ui::RecordShop* shop = open_records();
    for (auto _ : state) {
        state.PauseTiming();
        wait_covers(shop);
        state.ResumeTiming();
        shop->search();
        settle();
        settle();
    }
    wait_covers(shop);
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

// Timed: the same search until the last of its 50 covers is up, on a shop
// opened afresh (nothing decoded yet).
void BM_SearchWithCoversUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        tv::ui::RecordShop* shop = open_records();
        wait_covers(shop);
        g_window->switch_tab("dashboard");
        settle();
        shop = open_records();
        wait_covers(shop);
        state.ResumeTiming();
        shop->search();
        wait_covers(shop);
    }
}
BENCHMARK(BM_SearchWithCoversUp)->Unit(benchmark::kMillisecond)->Iterations(20);

// The parts, for when the budget is missed: the catalogue's summary, and
// one fetch of 200 records as the shop makes it (their covers' places).
void BM_CatalogInfo(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tv::catalog_info());
}
BENCHMARK(BM_CatalogInfo)->Unit(benchmark::kMillisecond);

void BM_Fetch(benchmark::State& state) {
    tv::SystemRandom sampler(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::get_catalog_tracks(200, "", "", tv::Covers::when_shown, &sampler));
}
BENCHMARK(BM_Fetch)->Unit(benchmark::kMillisecond);

void BM_BrowserSearch(benchmark::State& state) {
    tv::RecordShopBrowser browser(1);
    for (auto _ : state) benchmark::DoNotOptimize(browser.search(*g_window->gs()->current_player(), "", ""));
}
BENCHMARK(BM_BrowserSearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_studio_pages();
    write_catalogue(10000);
    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 20, [](tv::GameState& gs) { gs.current_player()->money = 4000; });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
