#include "app/studio/studio_pages.hpp"

#include "app/frame/bg_widget.hpp"
#include "app/frame/page_table.hpp"
#include "app/studio/remix_page.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_page.hpp"

namespace tv::ui {

namespace {

template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

// The row's badge as the table already counts it (unreleased tracks).
BadgeRule kept_badge(const char* id) {
    const PageRow* row = page_row(id);
    return row ? row->badge : BadgeRule{};
}

}  // namespace

void register_studio_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"shop", "tab_lbl_shop", "tab_tooltip_shop", G::karriere, 'S', {}, build<make_shop_tab>});
        // The remix page keeps the request badge its placeholder row counts with.
        register_page({"remix", "", "", G::none, 'R', kept_badge("remix"),
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* { return make_remix_tab(p, gs, app); }});
        register_page({"produktion", "tab_lbl_studio", "tab_tooltip_produktion", G::karriere, 'P',
                       kept_badge("produktion"), build<make_studio_tab>});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
