// The label page's budget, on the offscreen platform, mid-game (stage 3,
// 30 demos sent, a running contract, an own label with 10 artists, tapes,
// pressings and campaigns): a switch to each of its sections until it is
// laid out and painted within 30 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <string>

#include "app/frame/main_window.hpp"
#include "app/label/label_pages.hpp"
#include "app_bench.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace {

tv::ui::TonvelarApp* g_window = nullptr;

// Every section is reached from the dashboard, so each pass leaves one page and builds the label
// page showing that section.
void BM_Section(benchmark::State& state, const char* section) {
    tvbench::time_page_switch(state, *g_window, "dashboard", "label", section);
}
BENCHMARK_CAPTURE(BM_Section, distributor, "distributor")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Section, demo, "demo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Section, contract, "contract")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Section, own_label, "own_label")->Unit(benchmark::kMillisecond);

// Everything is dated relative to `week`: with week 40 the tracks fall in weeks 0..39, the first
// 30 are released, and those with indices 20..29 are on the own label.
void mid_game(tv::Player& p, int week) {
    p.stage = 3;
    p.money = 60000;
    for (int i = 0; i < 40; ++i) {
        // Quality climbs by 0.015 per track, from 0.3 for track 0 to 0.885 for track 39.
        tv::Track t("Track " + std::to_string(i), "Techno", 0.3 + 0.015 * i, p.name, week - 40 + i);
        t.released = i < 30;
        t.label_own = i >= 20 && i < 30;
        p.tracks.push_back(t);
    }
    // Thirty demos over six statuses give 15 rejected and 5 each of accepted, offer and pending.
    const char* statuses[] = {"rejected", "accepted", "rejected", "offer", "pending", "rejected"};
    const auto& roster = tv::LABEL_ROSTER();
    for (int i = 0; i < 30; ++i) {
        tv::LabelDemo d;
        d.label_id = roster[i % roster.size()].id;
        d.label_name = roster[i % roster.size()].name;
        // Demos name only tracks 30..39, the ones left unreleased above.
        d.track_title = "Track " + std::to_string(30 + i % 10);
        d.submitted_week = week - 30 + i;
        d.response_week = d.submitted_week + 2;
        d.status = statuses[i % 6];
        // Only the 25 demos that are not pending carry an advance, 5000 + 100 per index.
        if (d.status != "pending") d.advance = 5000 + 100 * i;
        if (d.status == "rejected") d.cooldown_until = week - 10 + i;
        p.label_demos.push_back(d);
    }
    tv::LabelContract c = tv::sign_label_contract("indie_big", p.name, week - 10);
    c.advance_recouped = c.advance / 3.0;
    p.label_contract = c;
    p.own_label = tv::found_own_label("BENCH RECORDS", "Techno", p, week - 30);
    for (int i = 0; i < 10; ++i) {
        tv::DemoTape tape = tv::draw_demo_tape(tv::DEMO_ARTISTS()[i], week - 1, std::string("Techno"));
        // Each of the ten artists is signed for 2000 + 100 per index.
        p.own_label->artists.push_back(tv::make_signed_artist(tape, 2000 + 100 * i, 0.5, week - 20));
    }
    for (int i = 0; i < 3; ++i)
        p.own_label->demo_tapes.push_back(tv::draw_demo_tape(tv::DEMO_ARTISTS()[i], week, std::string("Techno")));
    tv::press_vinyl(*p.own_label, "ep", "Track 25", week - 2);
    tv::start_campaign(*p.own_label, "playlist_pitch", week - 1);
    p.own_label->_active_stream_mult = 1.3;
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = tvbench::app_home();
    QApplication app(argc, argv);
    tvbench::style_app(app);
    tv::ui::register_label_pages();
    auto window = tvbench::shown_window();
    // The week given to mid_game (40) is the same number handed to start_bench_game.
    tvbench::start_bench_game(*window, 40, [](tv::GameState& gs) { mid_game(*gs.current_player(), 40); });
    g_window = window.get();
    return tvbench::run_benchmarks(argc, argv, window, home);
}
