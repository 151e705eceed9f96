#include "app/studio/studio_pages.hpp"

#include "app/frame/page_table.hpp"
#include "app/studio/remix_page.hpp"

namespace tv::ui {

void register_studio_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        // The remix page keeps the request badge its placeholder row counts with.
        register_page({"remix", "", "", G::none, 'R', page_row("remix")->badge,
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* { return make_remix_tab(p, gs, app); }});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
