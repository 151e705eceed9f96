#pragma once
// The social page: the week's posts, and one card per kind of post with
// its button while it can go out.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* make_social_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
