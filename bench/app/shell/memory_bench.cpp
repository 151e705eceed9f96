// Resident memory and processor time of a game as a player meets it with a
// big record collection: the 10,000-track catalogue whose covers are real
// 80 x 80 PNG pictures (about 134 MB), a new game in the window, the
// dashboard for 5 s without a gig and for 5 s with one booked (its venue
// video playing), then 20 ended weeks, each with a gig booked, the record
// shop browsed through 500 records with their covers up, and the world map
// visited. Prints VmRSS after each step, the dashboard's cores, and the peak
// (VmHWM) with the targets: the video within 30 MB and 0.1 core of the
// dashboard without it, 250 MB at the peak. No timing: run it on a quiet
// machine. With a display at hand it runs on it (as a player's game does,
// where a video surface costs what it costs); QT_QPA_PLATFORM=offscreen
// chooses none.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/frame/page_kit.hpp"
#include "app/studio/record_shop.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "app/week/dashboard_page.hpp"
#include "app/week/planning_pages.hpp"
#include "app/week/week_sequence.hpp"
#include "app/world/world_pages.hpp"
#include "app_bench.hpp"
#include "week_answers.hpp"
#include "bench_covers.hpp"
#include "bench_home.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

namespace {

long status_mb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::char_traits<char>::length(key))) / 1024;
    return -1;
}
long rss_mb() { return status_mb("VmRSS:"); }
long peak_mb() { return status_mb("VmHWM:"); }

double process_cpu_s() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Lets the window run for `ms`, as it does while the player looks at it.
void run_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    tvbench::settle();
}

// The cores the whole process used while the window ran for `ms`.
double cores_for(int ms) {
    const double cpu = process_cpu_s();
    const auto start = std::chrono::steady_clock::now();
    run_for(ms);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return (process_cpu_s() - cpu) / wall.count();
}

// A gig next week, accepted: the dashboard shows the venue.
void book_gig(tv::Player& p, int week) {
    tv::BookingOffer o;
    o.id = "bench_gig_" + std::to_string(week);
    o.venue_id = "tresor";
    o.venue_name = "Bench Club";
    o.city_id = p.current_city;
    o.week = week + 1;
    o.fee = 300;
    o.accepted = true;
    p.booking_offers.push_back(o);
}

// The record shop on screen, browsed through 500 records (ten pages of
// fifty), each scrolled into view and its cover decoded.
void browse_record_shop(tv::ui::TonvelarApp& window) {
    window.switch_tab("shop");
    tvbench::settle();
    auto* tab = window.findChild<tv::ui::ShopTab*>("shop_tab");
    if (!tab) return;
    tab->sections()->setCurrentIndex(3);
    auto* shop = tab->findChild<tv::ui::RecordShop*>("shop_records");
    if (!shop) return;
    while (!shop->findChild<QWidget*>("record_0")) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tv::ui::LazyList* list = shop->results();
    for (int pass = 0; pass < 200 && list->built() < 500; ++pass) {
        if (list->built() >= list->count() && list->count() < 500) shop->load_more();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        while (shop->covers_pending() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    tvbench::settle();
}

void visit(tv::ui::TonvelarApp& window, const char* id) {
    window.switch_tab(id);
    tvbench::settle();
    run_for(300);
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::filesystem::path home = tvbench::app_home();
    // Written by a child: making the file's text would leave its heap behind
    // in this process and in every figure below.
    if (const pid_t writer = ::fork(); writer == 0) {
        tvbench::CatalogOptions catalogue;
        const std::vector<std::string> covers = tvbench::scanner_covers(300);
        catalogue.covers = &covers;
        tvbench::write_catalog(catalogue);
        std::_Exit(0);
    } else {
        int status = 0;
        ::waitpid(writer, &status, 0);
        if (writer < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }

    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_planning_pages();
    tv::ui::register_studio_pages();
    tv::ui::register_world_pages();
    std::printf("platform %s, window not yet shown: %ld MB\n", qPrintable(QGuiApplication::platformName()), rss_mb());
    tv::catalog_info();
    std::printf("catalogue read: %ld MB\n", rss_mb());

    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 1, [](tv::GameState& gs) { gs.current_player()->money = 100000; });
    std::printf("new game: %ld MB\n", rss_mb());

    tv::Player& p = *window->gs()->current_player();
    window->switch_tab("dashboard");
    run_for(1000);
    const double plain_cores = cores_for(5000);
    const long plain_mb = rss_mb();
    std::printf("dashboard without a gig: %ld MB, %.3f cores\n", plain_mb, plain_cores);
    book_gig(p, window->gs()->current_week);
    window->switch_tab("dashboard");
    auto* dash = qobject_cast<tv::ui::DashboardTab*>(window->current_page());
    const bool video = dash && dash->room_kind() == "video";
    run_for(1000);
    const double video_cores = cores_for(5000);
    const long video_mb = rss_mb();
    std::printf("dashboard with its venue video%s: %ld MB (+%ld, target +30), %.3f cores (+%.3f, target +0.1)\n",
                video ? "" : " (NO VIDEO SHOWN)", video_mb, video_mb - plain_mb, video_cores, video_cores - plain_cores);

    {
        tv::ui::WeekSequence seq(*window, std::make_unique<tvbench::WeekAnswers>(0.5));
        for (int week = 0; week < 20; ++week) {
            book_gig(p, window->gs()->current_week);
            visit(*window, "dashboard");
            browse_record_shop(*window);
            visit(*window, "weltkarte");
            visit(*window, "dashboard");
            seq._end_week();
            tvbench::settle();
        }
    }
    const long after = rss_mb();
    std::printf("after 20 weeks (week %d): %ld MB, peak %ld MB (target 250)\n", window->gs()->current_week, after,
                peak_mb());
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
