#pragma once
// The pages a player plans the week on: dashboard, booking, week plan, set
// planner and events. Each registers its builder with the tab factory here,
// so a window that links this library reaches them by navigation and keys.

#include <QString>

#include <string>

#include "app/frame/page_kit.hpp"
#include "core/base/action.hpp"
#include "core/base/lang.hpp"

class QWidget;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;
class BgWidget;

// Registers every page of this library with the tab factory (idempotent).
void register_planning_pages();

// Where the builders below put a new page: the window's page stack, which
// adopts it next. A page styled where it will be shown is styled once; one
// built loose is styled again, with all its widgets, when it is adopted.
QWidget* page_home(PageContext& app);

BgWidget* make_booking_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_dashboard_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_plan_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_set_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_events_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
