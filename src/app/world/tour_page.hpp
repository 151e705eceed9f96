#pragma once
// The tour page: the running tour stop by stop with its abort button, or
// the tours the player's stage opens, each to book.
#include "app/frame/bg_widget.hpp"

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

BgWidget* make_tour_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
