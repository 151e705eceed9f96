#include "app/week/planning_pages.hpp"

#include <QStackedWidget>

#include "app/frame/bg_widget.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/game/booking_actions.hpp"

namespace tv::ui {

QWidget* page_home(TonvelarApp& app) { return app.stack; }

void show_outcome(TonvelarApp& app, const Outcome& outcome) {
    if (!outcome.key.empty()) app.set_msg(QString::fromStdString(outcome.text()), week_colour(outcome.colour));
}

void register_planning_pages() {
    register_tab_builder("dashboard", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        return make_dashboard_tab(p, gs, app);
    });
    register_tab_builder("booking", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        // Opening the page counts as having seen every offer; building it
        // changes nothing.
        mark_offers_seen(p);
        return make_booking_tab(p, gs, app);
    });
    register_tab_builder("plan", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        return make_plan_tab(p, gs, app);
    });
    register_tab_builder("set", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        return make_set_tab(p, gs, app);
    });
    register_tab_builder("events", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        return make_events_tab(p, gs, app);
    });
}

}  // namespace tv::ui
