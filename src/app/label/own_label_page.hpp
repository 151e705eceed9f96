#pragma once
// The own label inside the label page: the founding form, or the running
// label with its demo tapes, artists, own releases, vinyl and campaigns.

class QWidget;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

QWidget* make_own_label_page(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
