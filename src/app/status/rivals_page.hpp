#pragma once
// The rivals and the charts: two pages that only read.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* make_rivals_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_charts_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
