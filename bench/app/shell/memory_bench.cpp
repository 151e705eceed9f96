// Resident memory of a game as a player meets it with a big record
// collection: the 10,000-track catalogue with covers (about 134 MB), a new
// game in the window, then 20 ended weeks, the record shop visited each week
// until its covers are up. Prints VmRSS after each step and the targets
// (250 MB after the 20 weeks); no timing. Run it on a quiet machine: only
// its end figure counts.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/studio/record_shop.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "app/week/week_sequence.hpp"
#include "app_bench.hpp"
#include "week_answers.hpp"
#include "bench_home.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

namespace {

long rss_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

// The record shop on screen with its first page's covers decoded.
void visit_record_shop(tv::ui::TonvelarApp& window) {
    window.switch_tab("shop");
    tvbench::settle();
    auto* tab = window.findChild<tv::ui::ShopTab*>("shop_tab");
    if (!tab) return;
    tab->sections()->setCurrentIndex(3);
    auto* shop = tab->findChild<tv::ui::RecordShop*>("shop_records");
    if (!shop) return;
    while (!shop->findChild<QWidget*>("record_0")) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (shop->covers_pending() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    tvbench::settle();
    window.switch_tab("dashboard");
    tvbench::settle();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path home = tvbench::app_home();
    // Written by a child: making the file's text would leave its heap behind
    // in this process and in every figure below.
    if (const pid_t writer = ::fork(); writer == 0) {
        tvbench::CatalogOptions catalogue;
        catalogue.cover_chars = 13400;
        tvbench::write_catalog(catalogue);
        std::_Exit(0);
    } else {
        int status = 0;
        ::waitpid(writer, &status, 0);
        if (writer < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }

    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_studio_pages();
    std::printf("window not yet shown: %ld MB\n", rss_mb());
    tv::catalog_info();
    std::printf("catalogue read: %ld MB\n", rss_mb());

    auto window = tvbench::shown_window();
    tvbench::start_bench_game(*window, 1, [](tv::GameState& gs) { gs.current_player()->money = 100000; });
    std::printf("new game: %ld MB\n", rss_mb());

    {
        tv::ui::WeekSequence seq(*window, std::make_unique<tvbench::WeekAnswers>(0.5));
        for (int week = 0; week < 20; ++week) {
            visit_record_shop(*window);
            seq._end_week();
            tvbench::settle();
        }
    }
    const long after = rss_mb();
    std::printf("after 20 weeks (week %d): %ld MB (target 250)\n", window->gs()->current_week, after);
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
