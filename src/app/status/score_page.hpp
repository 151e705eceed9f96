#pragma once
// The information pages that only read: the players ranked by fans, and the
// achievements with the next one to aim for.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* make_score_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_achievements_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
