#include "app/studio/studio_pages.hpp"

#include "app/frame/page_table.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/remix_page.hpp"

namespace tv::ui {

namespace {

template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

}  // namespace

void register_studio_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"shop", "tab_lbl_shop", "tab_tooltip_shop", G::karriere, 'S', {}, build<make_shop_tab>});
        // The remix page keeps the request badge its placeholder row counts with.
        register_page({"remix", "", "", G::none, 'R', page_row("remix")->badge,
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* { return make_remix_tab(p, gs, app); }});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
