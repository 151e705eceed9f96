#pragma once
// The calendar: the weeks ahead with what each holds, and the tasks that
// wait for the player, each with a button to the page that deals with it.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* KalenderTab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
