/*
 * Sets up and times the window benchmarks. app_home prepares the environment and a temporary HOME
 * before any QApplication exists; style_app and shown_window then build the styled window, and
 * start_bench_game starts a game whose player the caller's prepare fills, often with fixtures such
 * as produce_tracks. The time_* functions drive page switches or page builds inside a benchmark
 * loop, using settle to flush the event loop. time_in_fresh_process runs this executable again as
 * a child with TV_FRESH_PROCESS set; each child prints one marked line per pass, which the parent
 * parses and reduces to medians.
 */
#include "app_bench.hpp"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/frame/tab_factory.hpp"
#include "app/frame/theme.hpp"
#include "core/economy/charts.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"
#include "core/base/config_files.hpp"
#include "core/base/paths.hpp"

namespace tvbench {

std::filesystem::path app_home() {
    // Only set when unset, so a platform chosen by the caller stays; it has to be in place before
    // QApplication is constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char tmpl[] = "/tmp/tonvelar_bench_XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which is why the template is a writable array and not
    // a string literal.
    const std::filesystem::path home = mkdtemp(tmpl);
    setenv("HOME", home.c_str(), 1);
    tv::set_path_layout_for_testing(tv::PathLayout{tv::program_dir(), false, tv::assets_dir()});
    tv::update_home_config(tv::Json{{"eula_accepted", true}});
    return home;
}

void style_app(QApplication& app) {
    tv::ui::load_theme();
    app.setStyleSheet(tv::ui::global_qss());
}

std::unique_ptr<tv::ui::TonvelarApp> shown_window() {
    auto window = std::make_unique<tv::ui::TonvelarApp>();
    window->resize(1280, 800);
    window->show();
    return window;
}

void start_bench_game(tv::ui::TonvelarApp& window, int week, const std::function<void(tv::GameState&)>& prepare) {
    window.set_game(std::make_unique<tv::GameState>());
    window.gs()->setup_players({"BENCH"}, 3, "normal");
    window.gs()->phase = "playing";
    window.gs()->current_week = week;
    window.tutorial().active = false;
    // prepare runs before _start_game, so whatever starting the game builds already sees the
    // prepared player.
    if (prepare) prepare(*window.gs());
    window._start_game();
    settle();
}

void settle() {
    // processEvents does not deliver deleteLater deletions, so they are sent explicitly first and
    // everything else due follows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void play_gigs(tv::Player& p, int n) {
    // Each gig cycles GREAT, OK, BAD, NO_SHOW; for i = 7 it is venue_7, NO_SHOW and has no venue
    // name.
    p.gig_history.clear();
    const char* results[] = {"GREAT", "OK", "BAD", "NO_SHOW"};
    for (int i = 0; i < n; ++i) {
        tv::GigHistoryEntry g;
        g.venue_id = "venue_" + std::to_string(i % 12);
        if (i % 4 != 3) g.venue = g.venue_name = "Venue " + std::to_string(i % 12);
        g.result = results[i % 4];
        p.gig_history.push_back(g);
    }
}

void offer_gigs(tv::Player& p, int week) {
    p.booking_offers.clear();
    for (int i = 0; i < 12; ++i) {
        tv::BookingOffer o;
        o.id = "o" + std::to_string(i);
        o.venue_id = "tresor";
        o.venue_name = "Club " + std::to_string(i);
        // For i = 5: week + 1, fee 450, not accepted, no travel; i = 0, 3, 6 and 9 go to Hamburg
        // at a travel cost of 120.
        o.week = week + i % 4;
        o.fee = 400 + 10 * i;
        o.accepted = i < 3;
        o.needs_travel = i % 3 == 0;
        o.city_id = o.needs_travel ? "hamburg" : "berlin";
        o.travel_cost = o.needs_travel ? 120 : 0;
        p.booking_offers.push_back(o);
    }
}

void collect_records(tv::Player& p, int n, bool with_energy) {
    p.music_library.clear();
    const char* styles[] = {"Techno", "House", "Minimal", "Industrial", "Melodic Techno"};
    for (int i = 0; i < n; ++i) {
        tv::Json r{{"title", "Record " + std::to_string(i)},
                   {"artist", "Artist " + std::to_string(i % 40)},
                   {"style", styles[i % 5]},
                   {"hype", (i % 100) / 100.0}};
        // Energy runs from 0.40 to 0.89, hype from 0.00 to 0.99 and bpm from 120 to 149.
        if (with_energy) r["energy"] = 0.4 + (i % 50) / 100.0;
        r["bpm"] = 120 + i % 30;
        r["key"] = "8A";
        p.music_library.push_back(r);
    }
}

void produce_tracks(tv::GameState& gs, tv::Player& p) {
    p.tracks.clear();
    for (int i = 0; i < 42; ++i) {
        // For i = 10: "Track 10", House because i is even, and a value of 0.3 + 3/10 = 0.6.
        tv::Track t("Track " + std::to_string(i), i % 2 ? "Techno" : "House", 0.3 + (i % 7) / 10.0, p.name, i);
        t.released = i < 30;
        t.streams = 1000L * i;
        p.tracks.push_back(t);
        // Tracks 0, 3, …, 27 give ten chart entries, and the five with odd i get one promo week;
        // nothing is charted when there is no chart system.
        if (t.released && i % 3 == 0 && gs.chart_system) {
            tv::ChartEntry e;
            e.title = t.title;
            e.owner = "human";
            e.hype = 0.5;
            e._promo_weeks = i % 2;
            gs.chart_system->entries.push_back(e);
        }
    }
}

void time_page_switch(benchmark::State& state, tv::ui::TonvelarApp& window, const char* from, const char* to,
                      const char* sub_tab) {
    for (auto _ : state) {
        // The switch to `from` is untimed so that every timed switch really changes the page.
        state.PauseTiming();
        window.switch_tab(from);
        settle();
        // A second pass delivers the deletions and events that were posted while the first pass
        // was running.
        settle();
        state.ResumeTiming();
        window.switch_tab(to, false, sub_tab ? std::optional<std::string>(sub_tab) : std::nullopt);
        settle();
        settle();
    }
}

void time_page_build(benchmark::State& state, tv::ui::TonvelarApp& window, const char* id) {
    tv::Player& p = *window.gs()->current_player();
    for (auto _ : state) {
        // Built with no window around it; grab forces layout and a full paint before the widget is
        // deleted.
        QWidget* w = tv::ui::make_tab(id, p, *window.gs(), window);
        w->resize(1280, 640);
        w->grab();
        delete w;
    }
}

namespace {

constexpr const char* kFreshMark = "[fresh] ";

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Gives the calling thread's CPU time in ms, e.g. 2 s and 500,000,000 ns give 2500.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Takes a copy, so the caller's order is kept. Empty gives 0, and {3,1,2,4} sorts to {1,2,3,4} and
// gives (2+3)/2 = 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

void time_in_fresh_process(benchmark::State& state, const std::string& name, const std::function<void()>& timed,
                           const std::function<void()>& back) {
    // Inside the child process: run the pass and report it on stdout for the parent.
    if (std::getenv("TV_FRESH_PROCESS")) {
        // The pass itself: what start-up left for the event loop runs first,
        // as it would while the player looks at the page the game opened on.
        auto linger = [] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            while (std::chrono::steady_clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            settle();
        };
        linger();
        auto measure = [&timed] {
            const double cpu = thread_cpu_ms();
            const auto start = std::chrono::steady_clock::now();
            timed();
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            return std::pair{wall.count() * 1e3, thread_cpu_ms() - cpu};
        };
        for (auto _ : state) {
            const auto [wall, cpu] = measure();
            // Manual time is given in seconds, while wall is in ms.
            state.SetIterationTime(wall / 1e3);
            // The same visit again, from where the first one started and
            // after the same pause (a visit straight after another would
            // find the processor's caches warm): what the first one paid
            // more is what a process pays only once.
            std::pair<double, double> later{0, 0};
            if (back) {
                back();
                linger();
                later = measure();
            }
            // One line: the mark, then first wall and CPU, then later wall and CPU in ms; the
            // later pair is 0 0 without `back`.
            std::printf("%s%.3f %.3f %.3f %.3f\n", kFreshMark, wall, cpu, later.first, later.second);
            std::fflush(stdout);
        }
        return;
    }
    const char* runs_env = std::getenv("TV_FRESH_RUNS");
    // A missing variable gives 5 passes; a non-number or a value below 1 gives 1.
    const int runs = std::max(1, runs_env ? std::atoi(runs_env) : 5);
    std::vector<double> walls;
    std::vector<double> cpus;
    std::vector<double> later_walls;
    std::vector<double> later_cpus;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("TV_FRESH_PROCESS", "1");
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromStdString("--benchmark_filter=^" + name + "(/|$)")});
            // Waits without a timeout for the child to finish.
            child.waitForFinished(-1);
            std::istringstream out(child.readAllStandardOutput().toStdString());
            for (std::string line; std::getline(out, line);) {
                // A prefix test; any other output from the child is skipped.
                if (line.rfind(kFreshMark, 0) != 0) continue;
                double wall = 0;
                double cpu = 0;
                double later_wall = 0;
                double later_cpu = 0;
                const int n = std::sscanf(line.c_str() + std::char_traits<char>::length(kFreshMark), "%lf %lf %lf %lf",
                                          &wall, &cpu, &later_wall, &later_cpu);
                if (n >= 2) {
                    walls.push_back(wall);
                    cpus.push_back(cpu);
                }
                // Later figures are kept only when both were parsed and this side has `back` too.
                if (n == 4 && back) {
                    later_walls.push_back(later_wall);
                    later_cpus.push_back(later_cpu);
                }
            }
        }
        // If no child reported a pass, the benchmark is skipped rather than given a time of 0.
        if (walls.empty()) {
            state.SkipWithError("no pass reported");
            return;
        }
        state.SetIterationTime(median(walls) / 1e3);
    }
    // The counters are computed once, over the passes of every iteration.
    state.counters["cpu_ms"] = median(cpus);
    if (!later_walls.empty()) {
        state.counters["later_ms"] = median(later_walls);
        state.counters["later_cpu_ms"] = median(later_cpus);
    }
    state.counters["runs"] = static_cast<double>(walls.size());
}

void time_first_visit(benchmark::State& state, tv::ui::TonvelarApp& window, const char* to, const char* sub_tab) {
    // Taken when this is called, so `back` returns to the page the process was on, or the
    // dashboard if none.
    const std::string from = window.active_tab().value_or("dashboard");
    time_in_fresh_process(
        state, std::string("BM_FirstVisit/") + to,
        [&] {
            window.switch_tab(to, false, sub_tab ? std::optional<std::string>(sub_tab) : std::nullopt);
            settle();
            settle();
        },
        [&window, from] { window.switch_tab(from); });
}

int run_benchmarks(int& argc, char** argv, std::unique_ptr<tv::ui::TonvelarApp>& window,
                   const std::filesystem::path& home) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes first so that it is closed before its home folder is removed; the error_code
    // form of remove_all does not throw.
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}

}  // namespace tvbench
