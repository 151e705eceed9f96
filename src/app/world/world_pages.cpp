/*
 * Registers the world pages with the page table once: the map and tour pages with labels, tooltips
 * and a navigation group, and a travel page without them that is placed within the map page.
 */
#include "app/world/world_pages.hpp"

#include "app/frame/page_table.hpp"
#include "app/world/tour_page.hpp"
#include "app/world/travel_page.hpp"
#include "app/world/world_map_page.hpp"

namespace tv::ui {

namespace {

// Adapts a maker returning BgWidget* to the builder signature the page table takes.
template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

}  // namespace

void register_world_pages() {
    // The static flag makes every later call return at once, so no page is registered twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    register_page({"weltkarte", "tab_lbl_weltkarte", "tab_tooltip_weltkarte", NavGroupId::info, 0, {},
                   build<make_world_map_tab>});
    register_page({"tour", "tab_lbl_tour", "tab_tooltip_tour", NavGroupId::karriere, 'T', {}, build<make_tour_tab>});
    // Reached only from the map and its own actions.
    register_page({"reise", "", "", NavGroupId::none, 0, {}, build<make_travel_tab>});
    place_within("reise", "weltkarte");
}

}  // namespace tv::ui
