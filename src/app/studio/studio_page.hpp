#pragma once
// The studio page: the production content (studio strip, genre and style,
// the start of a session, the tracks to release and the released ones with
// their chart promotion) beside the mixtape and remix pages as inner tabs.

namespace tv {
class GameState;
struct Player;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* make_studio_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
