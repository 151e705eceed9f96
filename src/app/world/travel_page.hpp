#pragma once
// The travel page: warnings for gigs no journey reaches in time, the planned
// journeys to cancel, a new journey to book, the home city and the second
// homes, and the accepted gigs with a quick way to travel to each.
#include "app/frame/bg_widget.hpp"

class QSpinBox;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

BgWidget* make_travel_tab(Player& p, GameState& gs, PageContext& app);

// The arrival week of a journey, for this page and the map: the end of this
// week (named so) up to twelve weeks ahead, next week preset.
QSpinBox* journey_week_box(int current_week);

}  // namespace tv::ui
