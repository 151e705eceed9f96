#pragma once
// The career pages beside the skill tree: contacts, market, profile and
// press, and the two shops of lasting assets, merch and career goals.

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class BgWidget;
class PageContext;

BgWidget* make_netzwerk_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_markt_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_profil_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_presse_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_merch_tab(Player& p, GameState& gs, PageContext& app);
BgWidget* make_endgame_tab(Player& p, GameState& gs, PageContext& app);

}  // namespace tv::ui
