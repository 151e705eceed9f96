#include "app/career/career_pages.hpp"

#include "app/career/mixtape_page.hpp"
#include "app/career/residency_page.hpp"
#include "app/frame/page_table.hpp"

namespace tv::ui {

void register_career_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"mixtape", "", "", G::none, 0, {}, [](Player& p, GameState& gs, PageContext& app) -> QWidget* {
                           return make_mixtape_tab(p, gs, app);
                       }});
        register_page({"resident", "tab_lbl_resident", "tab_tooltip_resident", G::karriere, 0, {},
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* {
                           return make_resident_tab(p, gs, app);
                       }});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
