#pragma once
// Who made the game, the legal notes, the version with its latest changes,
// and thanks: the start menu's credits as a page of the game.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* CreditsTab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
