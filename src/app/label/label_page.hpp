#pragma once
// The label page: the distributor subscription, demos to the record labels
// and their offers, the running record contract, and the own label as its
// fourth section.
#include "app/frame/bg_widget.hpp"

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

BgWidget* make_label_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
