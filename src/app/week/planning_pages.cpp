#include "app/week/planning_pages.hpp"

#include <QStackedWidget>

#include "app/frame/bg_widget.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/tab_factory.hpp"

namespace tv::ui {

QWidget* page_home(TonvelarApp& app) { return app.stack; }

void register_planning_pages() {
    register_tab_builder("dashboard", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
        return make_dashboard_tab(p, gs, app);
    });
    register_tab_builder("booking", [](Player& p, GameState& gs, TonvelarApp& app) -> QWidget* {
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
