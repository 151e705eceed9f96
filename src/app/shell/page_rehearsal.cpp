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
#include "core/economy/balance.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// A game of the rehearsal's own: a new player and three rivals, made without
// the set-up's draws and without reading the catalogue. The pages see it
// through a context that shows nothing and goes nowhere. Whatever it and the
// pages draw comes from a generator of its own (own_draws), never from the
// game's sequence.
ScopedRng own_draws() { return ScopedRng(std::make_shared<SystemRandom>(1)); }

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
