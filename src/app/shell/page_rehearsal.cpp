#include "app/shell/page_rehearsal.hpp"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/top_bar.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_table.hpp"
#include "core/base/random.hpp"
#include "core/content/names.hpp"
#include "core/content/palette.hpp"
#include "core/career/residency.hpp"
#include "core/economy/balance.hpp"
#include "core/economy/charts.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/network.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// A game of the rehearsal's own: a new player and three rivals, made without
// the set-up's draws and without reading the catalogue. The pages see it
// through a context that shows nothing and goes nowhere. Whatever it and the
// pages draw comes from a generator of its own (own_draws), never from the
// game's sequence.
ScopedRng own_draws() { return ScopedRng(std::make_shared<SystemRandom>(1)); }

// A career some months in, so that every kind of row a page shows only with
// content (booked and open gigs, travel, own tracks released and not, chart
// entries, records, mixtapes, played gigs, news, contacts) is built once
// here: their widgets' first styling, the glyphs and pictures of their texts
// at their sizes, and the names looked up in both languages.
void furnish(GameState& gs, Player& p) {
    constexpr int kWeek = 20;
    gs.current_week = kWeek;
    p.stage = 2;
    p.money = 40000;
    p.fans_local = 6000;
    p.reputation = 45;
    p.gigs_played = 24;
    p.skill_points_earned = 6;
    p.skill_production = 55;
    p.prod_equipment = {"synth", "monitors"};
    p.software = {"ableton_intro"};
    p.merch_items = {"poster"};
    p.distributor = "distrokid";
    init_network_for_player(p);
    if (p.network)
        for (std::size_t i = 0; i < p.network->npcs.size(); i += 2) p.network->npcs[i].unlocked = true;

    const char* venues[][2] = {{"bar_klein", "KIEZ-BAR"}, {"club_klein", "UNDERGROUND CLUB"}, {"club_mittel", "STADTCLUB"}};
    const char* results[] = {"GREAT", "OK", "BAD", "NO_SHOW"};
    for (int i = 0; i < 24; ++i) {
        GigHistoryEntry g;
        g.venue_id = venues[i % 3][0];
        if (results[i % 4] != std::string("NO_SHOW")) g.venue = g.venue_name = venues[i % 3][1];
        g.result = results[i % 4];
        g.crowd_score = 0.2 + (i % 8) / 10.0;
        g.fee = g.venue ? 150 + 25 * i : -100;
        g.fans_gain = 10 * i;
        g.week = i % kWeek;
        p.gig_history.push_back(g);
    }
    const char* places[] = {"hamburg", "london", "paris"};
    p.city_rep.emplace();
    for (int i = 0; i < 3; ++i) p.city_rep->add(places[i], 10 + 7 * i);
    for (int i = 0; i < 4; ++i) {
        TravelPlanEntry& e = plan_travel(p, places[i % 3], kWeek - 3 + 2 * i, find_route("berlin", places[i % 3], 3));
        if (i < 2) e.status = "completed";
    }
    // Open and booked offers, at home and away; none in the running week,
    // so the dashboard starts no venue video.
    for (int i = 0; i < 8; ++i) {
        BookingOffer o;
        o.id = "rehearsal_" + std::to_string(i);
        o.venue_id = venues[i % 3][0];
        o.venue_name = venues[i % 3][1];
        o.week = kWeek + 1 + i % 3;
        o.fee = 300 + 40 * i;
        o.accepted = i < 3;
        o.needs_travel = i % 3 == 0;
        o.city_id = o.city_name = o.needs_travel ? "hamburg" : "berlin";
        o.travel_cost = o.needs_travel ? 120 : 0;
        p.booking_offers.push_back(o);
    }
    const char* genres[] = {"Techno", "House", "Minimal", "Melodic Techno"};
    for (int i = 0; i < 40; ++i) {
        Json r{{"title", "Rehearsal " + std::to_string(i)},
               {"artist", "Artist " + std::to_string(i % 9)},
               {"style", genres[i % 4]},
               {"hype", (i % 10) / 10.0},
               {"energy", 0.4 + (i % 5) / 10.0},
               {"bpm", 120 + i % 12},
               {"key", std::to_string(1 + i % 12) + (i % 2 ? "A" : "B")}};
        p.music_library.push_back(r);
    }
    const std::vector<Json> tapes(p.music_library.begin(), p.music_library.begin() + 12);
    for (int i = 0; i < 2; ++i) save_mixtape(p, kWeek, tapes, "Tape " + std::to_string(i), std::nullopt);
    for (int i = 0; i < 8; ++i) {
        Track track("Track " + std::to_string(i), genres[i % 4], 0.3 + (i % 7) / 10.0, p.name, kWeek - 8 + i);
        track.released = i < 5;
        track.streams = 1000L * i;
        p.tracks.push_back(track);
        if (track.released && i % 2 == 0) {
            ChartEntry e;
            e.title = track.title;
            e.owner = "human";
            e.hype = 0.5;
            e._promo_weeks = i % 4 == 0 ? 1 : 0;
            gs.chart_system->entries.push_back(e);
        }
    }
    for (int i = 0; i < 12; ++i) gs.add_news("News " + std::to_string(i), &p, i % 2 ? "good" : "neutral");
}

class RehearsalContext final : public PageContext {
public:
    RehearsalContext() {
        Player& p = gs_.players.emplace_back("DJ", std::string(PLAYER_COLORS[0]), true);
        apply_balance_to_player(p);
        const auto& names = AI_NAMES();
        for (std::size_t i = 0; i < 3 && i < names.size(); ++i)
            apply_balance_to_player(gs_.players.emplace_back(names[i], std::string(PLAYER_COLORS[i + 1]), false));
        gs_.market = std::make_shared<MarketSystem>();
        gs_.chart_system.emplace();
        gs_.phase = "playing";
        furnish(gs_, *gs_.current_player());
        host_.setAttribute(Qt::WA_DontShowOnScreen);
    }

    GameState& game() override { return gs_; }
    Player& player() override { return *gs_.current_player(); }
    void set_msg(const QString&, const QString&) override {}
    void _show_toast(const QString&, const QString&, const QString&) override {}
    void switch_tab(const std::string&, bool, std::optional<std::string>) override {}
    void _render_tab(const std::string&) override {}
    void update_topbar() override {}
    std::optional<std::string> pending_sub_tab() const override { return std::nullopt; }
    QWidget* page_home() override { return &host_; }
    QWidget* dialog_parent() override { return &host_; }
    MusicService* music() override { return nullptr; }

    // Builds, lays out, paints and deletes one page; false when it failed.
    bool rehearse(const PageRow& row, QSize size) {
        // A page that fails here says so when the player opens it, in a real
        // game: nothing is reported for the rehearsal's own.
        try {
            ScopedRng own = own_draws();
            std::unique_ptr<QWidget> page(row.builder(*gs_.current_player(), gs_, *this));
            if (!page) return false;
            page->setParent(&host_);
            page->resize(size);
            (void)page->grab();
            return true;
        } catch (...) {
            return false;
        }
    }

private:
    GameState gs_;
    QWidget host_;
};

std::vector<const PageRow*> rows_to_rehearse() {
    std::vector<const PageRow*> rows;
    for (const PageRow& row : page_rows())
        if (row.builder && !pages_not_rehearsed().count(row.id)) rows.push_back(&row);
    return rows;
}

struct Run {
    QPointer<TonvelarApp> window;
    std::function<void(int)> done;
    std::vector<const PageRow*> rows;
    std::size_t next = 0;
    int built = 0;
    std::unique_ptr<RehearsalContext> context;
};

void step(const std::shared_ptr<Run>& run) {
    TonvelarApp* app = run->window.data();
    const bool playing = app && app->gs() && app->gs()->phase == "playing";
    if (!app || playing || run->next >= run->rows.size()) {
        run->context.reset();
        if (run->done) run->done(run->built);
        return;
    }
    if (!run->context) {
        ScopedRng own = own_draws();
        run->context = std::make_unique<RehearsalContext>();
    }
    run->built += run->context->rehearse(*run->rows[run->next++], rehearsal_page_size(*app)) ? 1 : 0;
    QTimer::singleShot(0, app, [run] { step(run); });
}

}  // namespace

const std::set<std::string>& pages_not_rehearsed() {
    // The record shop and the collection read the catalogue and decode
    // covers on workers; they are measured over big catalogues of their own.
    static const std::set<std::string> ids{"shop", "library"};
    return ids;
}

QSize rehearsal_page_size(TonvelarApp& window) {
    const int bars = window.topbar()->sizeHint().height() + window.navbar()->sizeHint().height() +
                     window.footer()->sizeHint().height();
    return {window.width(), std::max(100, window.height() - bars)};
}

void rehearse_pages(TonvelarApp* window, std::function<void(int)> done) {
    auto run = std::make_shared<Run>();
    run->window = window;
    run->done = std::move(done);
    run->rows = rows_to_rehearse();
    QTimer::singleShot(0, window, [run] { step(run); });
}

int rehearse_pages_now(QSize page_size) {
    ScopedRng own = own_draws();
    RehearsalContext context;
    int built = 0;
    for (const PageRow* row : rows_to_rehearse()) built += context.rehearse(*row, page_size) ? 1 : 0;
    return built;
}

}  // namespace tv::ui
