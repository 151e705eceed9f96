#pragma once
// The residency page: the player's contracts, the applications under way,
// and the clubs that look for a resident this cycle.

#include "app/frame/bg_widget.hpp"

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

BgWidget* make_resident_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
