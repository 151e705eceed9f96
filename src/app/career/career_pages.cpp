/*
 * Registers the career library's pages with the page table exactly once per process. A static
 * initialised by a lambda runs every registration on the first call, and later calls do nothing.
 * Each row gives an id, label and tooltip keys, a navigation group, a letter ('N', 'M' or 0) and
 * the builder that makes the page's widget from a player, a game and a page context.
 */
#include "app/career/career_pages.hpp"

#include "app/career/mixtape_page.hpp"
#include "app/career/residency_page.hpp"
#include "app/career/growth_pages.hpp"
#include "app/career/skilltree_page.hpp"
#include "app/frame/page_table.hpp"

namespace tv::ui {

void register_career_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        // This page is registered without label keys and with group none; place_within below
        // attaches it under the produktion page instead.
        register_page({"mixtape", "", "", G::none, 0, {}, [](Player& p, GameState& gs, PageContext& app) -> QWidget* {
                           return make_mixtape_tab(p, gs, app);
                       }});
        place_within("mixtape", "produktion");  // one of the studio's inner pages
        register_page({"resident", "tab_lbl_resident", "tab_tooltip_resident", G::karriere, 0, {},
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* {
                           return make_resident_tab(p, gs, app);
                       }});
        register_page({"skilltree", "tab_lbl_skills", "tab_tooltip_skilltree", G::entwicklung, 0, {},
                       make_skilltree_tab});
        register_page({"netzwerk", "tab_lbl_netzwerk", "tab_tooltip_netzwerk", G::entwicklung, 'N', {},
                       make_netzwerk_tab});
        register_page({"markt", "tab_lbl_markt", "tab_tooltip_markt", G::entwicklung, 'M', {}, make_markt_tab});
        register_page({"profil", "tab_lbl_profil", "tab_tooltip_profil", G::info, 0, {}, make_profil_tab});
        register_page({"merch", "tab_lbl_merch", "tab_tooltip_merch", G::entwicklung, 0, {}, make_merch_tab});
        register_page({"endgame", "tab_lbl_endgame", "tab_tooltip_endgame", G::karriere, 0, {}, make_endgame_tab});
        register_page({"presse", "tab_lbl_presse", "tab_tooltip_presse", G::info, 0, {}, make_presse_tab});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
