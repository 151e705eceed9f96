// The status pages' budget, on the offscreen platform, late in a game (4
// players, 2,000 records with covers, 260 finance weeks, 200 transactions,
// 150 chart rows, a busy calendar): a switch to each page within 30 ms; the collection's
// sort, filter and one keystroke of search within 10 ms; a switch to the
// collection and a sort of it within 60 ms also with 50,000 records; selling 2,000
// faded records within 30 ms; the bar chart painted within 2 ms; the
// memory flat over 100 rebuilds of the collection.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <fstream>
#include <memory>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/status/collection_page.hpp"
#include "app/status/finance_page.hpp"
#include "app/status/status_pages.hpp"
#include "app_bench.hpp"
#include "core/economy/charts.hpp"
#include "core/game/game_state.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace {

// Set in main before the benchmarks run; every benchmark reaches the window and its game state
// through it.
tv::ui::TonvelarApp* g_window = nullptr;

using tvbench::settle;

// Encodes one flat 300 × 300 JPEG as base64 text; records() keeps it in a static, so the encoding
// runs once per process and every record carries the same cover.
std::string cover_b64() {
    QImage art(300, 300, QImage::Format_RGB32);
    art.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    art.save(&buf, "JPEG");
    return bytes.toBase64().toStdString();
}

// Builds `count` records whose fields cycle. Styles repeat every 5, artists every 40 and prices
// run from 4.99 to 12.99. Hype is hype_step × (i % 100), so a step of 0.01 spans 0 to 0.99 and a
// step of 0.002 stays at or below 0.198.
std::vector<tv::LibraryTrack> records(double hype_step, int count = 2000) {
    static const std::string cover = cover_b64();
    const char* styles[] = {"Techno", "House", "Minimal Techno", "Industrial", "Melodic Techno"};
    std::vector<tv::LibraryTrack> lib;
    lib.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lib.push_back(tv::Json{{"title", "Record " + std::to_string(i)},
                               {"artist", "Artist " + std::to_string(i % 40)},
                               {"style", styles[i % 5]},
                               {"hype", hype_step * (i % 100)},
                               {"price", 4.99 + i % 9},
                               {"bpm", 120 + i % 30},
                               {"week_bought", i % 200},
                               {"key", "8A"},
                               {"cover_b64", cover}});
    return lib;
}

// Fills the current player and the game as late_game's callers want them: 2,000 records, five
// years of finance rows, 200 transactions, 150 chart entries and a busy calendar.
void late_game(tv::GameState& gs) {
    tv::Player& p = *gs.current_player();
    p.music_library = records(0.01);
    for (int w = 0; w < 260; ++w) {
        tv::FinanceHistoryRow r;
        // Week w maps to a year and week: w = 0 gives year 1, week 1; w = 52 gives year 2, week 1;
        // w = 259 gives year 5, week 52.
        r.year = 1 + w / 52;
        r.week_in_year = 1 + w % 52;
        r.total_in = 300 + 17 * (w % 13);
        r.total_out = 200 + 23 * (w % 11);
        r.net = r.total_in - r.total_out;
        p.finance_history.push_back(r);
    }
    // i % 3 is zero for i = 0, 3, 6 and so on, so 67 entries are −90 expenses and 133 are +150 gig
    // income.
    for (int i = 0; i < 200; ++i) tv::log_transaction(p, i % 3 ? 150.0 : -90.0, "Gig", "Night " + std::to_string(i));
    tv::ChartSystem charts;
    for (int i = 0; i < 150; ++i) {
        tv::ChartEntry e;
        e.title = "Chart Track " + std::to_string(i);
        e.artist = "Artist";
        e.genre = "Techno";
        // Only entry 40 belongs to "human"; the other 149 belong to "library".
        e.owner = i == 40 ? "human" : "library";
        e.chart_score = 1000 - i;
        e.hype = (i % 100) / 100.0;
        charts.entries.push_back(e);
    }
    // The chart system is built locally and then assigned to the game as a whole.
    gs.chart_system = charts;
    // A busy calendar: offers and gigs abroad in every week ahead, journeys,
    // residencies, remix offers, applications and demos.
    const int now = gs.current_week;
    for (int i = 0; i < 40; ++i) {
        tv::BookingOffer o;
        o.id = "o" + std::to_string(i);
        o.venue_name = "Venue " + std::to_string(i);
        o.city_id = i % 2 ? "hamburg" : "koeln";
        // Offers fall in the weeks from now to now + 16. Two in three are accepted, those with i %
        // 3 != 0. Every even offer needs travel.
        o.week = now + i % 17;
        o.fee = 400 + i;
        o.accepted = i % 3 != 0;
        o.needs_travel = i % 2 == 0;
        o.travel_cost = 120;
        p.booking_offers.push_back(o);
    }
    for (int i = 0; i < 8; ++i) {
        tv::TravelPlanEntry j;
        j.destination = i % 2 ? "hamburg" : "koeln";
        // Journey i departs in week now + 2i and arrives a week later, so the eight journeys
        // follow one another without overlap.
        j.arrive_week = now + 2 * i + 1;
        j.depart_week = now + 2 * i;
        p.travel_plan.push_back(j);
        tv::RemixOffer r;
        r.artist = "Artist " + std::to_string(i);
        r.deadline = now + i * 2;
        p.remix_offers.push_back(r);
        tv::ResidentApplication application;
        application.club_name = "Club " + std::to_string(i);
        application.status = i % 2 ? "open" : "probeset";
        p.resident_applications.push_back(application);
    }
    for (int i = 0; i < 3; ++i) p.resident_contracts.push_back({"club" + std::to_string(i), "Club", 300, 1});
}

// The page switched from is "charts" when timing "rivals" and "rivals" otherwise, so the starting
// page never equals the page being timed.
void BM_Page(benchmark::State& state, const char* id) {
    const char* from = std::string(id) == "rivals" ? "charts" : "rivals";
    tvbench::time_page_switch(state, *g_window, from, id);
}
// Each capture registers its own benchmark, named after the page id it times.
BENCHMARK_CAPTURE(BM_Page, rivals, "rivals")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, charts, "charts")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, finanzen, "finanzen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, library, "library")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, social, "social")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, score, "score")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, achievements, "achievements")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, settings, "settings")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, credits, "credits")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Page, kalender, "kalender")->Unit(benchmark::kMillisecond);

// Switches to the collection, runs settle twice and finds the page by its object name. It returns
// null if no "collection_tab" child exists.
tv::ui::CollectionTab* open_collection() {
    g_window->switch_tab("library");
    settle();
    settle();
    return g_window->findChild<tv::ui::CollectionTab*>("collection_tab");
}

// Timed: a change of sort, repainted.
void time_sorts(benchmark::State& state) {
    auto* tab = open_collection();
    auto* sort = tab->findChild<QComboBox*>("sort_box");
    int i = 0;
    for (auto _ : state) {
        // ++i % 6 steps through indices 1, 2, 3, 4, 5, 0, so two iterations in a row never set the
        // same index. The synchronous repaint keeps the paint inside the timed step.
        sort->setCurrentIndex(++i % 6);
        tab->list()->viewport()->repaint();
    }
}

void BM_CollectionSort(benchmark::State& state) { time_sorts(state); }
BENCHMARK(BM_CollectionSort)->Unit(benchmark::kMillisecond);

// A collection of 1,000 to 50,000 records for the length of a benchmark.
class LargeCollection {
public:
    // Moves the player's own library aside and puts `count` generated records in its place. The
    // destructor moves the original back when the benchmark's scope ends. The reference assumes
    // the game's current player stays the same throughout.
    explicit LargeCollection(int count) : p_(*g_window->gs()->current_player()) {
        kept_ = std::move(p_.music_library);
        p_.music_library = records(0.01, count);
    }
    ~LargeCollection() { p_.music_library = std::move(kept_); }

private:
    tv::Player& p_;
    std::vector<tv::LibraryTrack> kept_;
};

// A switch to the collection, built, laid out and painted: its cost must not
// grow with the collection.
void BM_CollectionSwitchRecords(benchmark::State& state) {
    // The const object lives for the whole timed switch, so every iteration builds the page from
    // the large collection.
    const LargeCollection records(static_cast<int>(state.range(0)));
    tvbench::time_page_switch(state, *g_window, "finanzen", "library");
}
BENCHMARK(BM_CollectionSwitchRecords)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CollectionSortRecords(benchmark::State& state) {
    const LargeCollection records(static_cast<int>(state.range(0)));
    time_sorts(state);
}
BENCHMARK(BM_CollectionSortRecords)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_CollectionFilter(benchmark::State& state) {
    auto* tab = open_collection();
    auto* faded = tab->findChild<QCheckBox*>("faded_only");
    for (auto _ : state) {
        // Each toggle flips the filter, so iterations alternate between turning it on and turning
        // it off.
        faded->toggle();
        tab->list()->viewport()->repaint();
    }
}
BENCHMARK(BM_CollectionFilter)->Unit(benchmark::kMillisecond);

void BM_CollectionKeystroke(benchmark::State& state) {
    auto* tab = open_collection();
    auto* search = tab->findChild<QLineEdit*>("search_field");
    for (auto _ : state) {
        state.PauseTiming();
        // The untimed text is set first, so only the change from "recor" to "record 1" and the
        // repaint after it are timed.
        search->setText("recor");
        state.ResumeTiming();
        search->setText("record 1");
        tab->list()->viewport()->repaint();
    }
    // Clearing the field afterwards lets later benchmarks see the unfiltered collection.
    search->clear();
}
BENCHMARK(BM_CollectionKeystroke)->Unit(benchmark::kMillisecond);

// Every record faded: the one button sells all 2,000.
void BM_SellAllFaded(benchmark::State& state) {
    tv::Player& p = *g_window->gs()->current_player();
    for (auto _ : state) {
        state.PauseTiming();
        // The click sells the records, so each iteration regenerates 2,000 low-hype records,
        // clears the transaction log and reopens the page. All of this happens untimed, before the
        // button is fetched again.
        p.music_library = records(0.002);
        p._all_transactions.clear();
        auto* tab = open_collection();
        auto* button = tab->findChild<QPushButton*>("sell_all_faded");
        state.ResumeTiming();
        button->click();
        tab->list()->viewport()->repaint();
    }
    // Puts back the 0.01-step library that late_game set, for the benchmarks that follow.
    p.music_library = records(0.01);
}
BENCHMARK(BM_SellAllFaded)->Unit(benchmark::kMillisecond);

void BM_BarChart(benchmark::State& state) {
    // Builds the chart from the period rows that week_periods derives from the 260 finance weeks,
    // then renders it at 1200 × 190 into a pixmap of the same size.
    const auto rows = tv::week_periods(g_window->gs()->current_player()->finance_history);
    tv::ui::BarChart chart(rows);
    chart.resize(1200, 190);
    QPixmap target(chart.size());
    for (auto _ : state) chart.render(&target);
}
BENCHMARK(BM_BarChart)->Unit(benchmark::kMicrosecond);

// Reads VmRSS in kB. substr(6) drops the "VmRSS:" prefix, and std::stol skips the leading spaces
// and stops at " kB". It returns 0 if the line is absent.
long resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// 100 rebuilds of the collection and the finances; the counter is the
// growth of the resident memory over them.
void BM_RebuildMemory(benchmark::State& state) {
    // Ten untimed openings come before the baseline, so allocations made on first use are not
    // counted as growth.
    for (int i = 0; i < 10; ++i) open_collection();
    const long before = resident_kb();
    // The benchmark runs a single iteration of 50 collection and finance switch pairs, which makes
    // the 100 rebuilds.
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) {
            g_window->switch_tab("library");
            settle();
            g_window->switch_tab("finanzen");
            settle();
        }
    settle();
    // The difference is in kB and can be negative if pages freed more than they took.
    state.counters["rss_growth_kb"] = double(resident_kb() - before);
}
BENCHMARK(BM_RebuildMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_status_pages();
    auto window = tvbench::shown_window();
    // late_game runs on the started game's state before any benchmark reads it.
    tvbench::start_bench_game(*window, 260, [](tv::GameState& gs) { late_game(gs); });
    // The pointer is set before run_benchmarks, so every benchmark finds the window.
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
