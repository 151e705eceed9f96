/*
 * Registers the ten status pages in the page table once. Each entry gives the page id, label and
 * tooltip keys, a navigation group, a character ('F', 'A') or 0, an empty field and a builder.
 * build turns each maker that returns a BgWidget* into a builder with the QWidget* result the
 * table takes. The static local's initializer runs once, so repeated calls register nothing more.
 */
#include "app/status/status_pages.hpp"

#include "app/frame/bg_widget.hpp"
#include "app/frame/page_table.hpp"
#include "app/status/calendar_page.hpp"
#include "app/status/collection_page.hpp"
#include "app/status/credits_page.hpp"
#include "app/status/finance_page.hpp"
#include "app/status/rivals_page.hpp"
#include "app/status/score_page.hpp"
#include "app/status/settings_page.hpp"
#include "app/status/social_page.hpp"

namespace tv::ui {

namespace {

// The maker is a template argument, so each page gets its own plain function rather than a stored
// pointer.
template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

}  // namespace

void register_status_pages() {
    // C++ runs this initializer once, even under concurrent first calls.
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"rivals", "tab_lbl_rivals", "tab_tooltip_rivals", G::info, 0, {}, build<make_rivals_tab>});
        register_page({"social", "tab_lbl_social", "tab_tooltip_social", G::karriere, 0, {}, build<make_social_tab>});
        register_page({"library", "tab_lbl_library", "tab_tooltip_library", G::karriere, 0, {},
                       build<make_collection_tab>});
        register_page({"finanzen", "tab_lbl_finanzen", "tab_tooltip_finanzen", G::entwicklung, 'F', {},
                       build<make_finance_tab>});
        register_page({"achievements", "tab_lbl_achievements", "tab_tooltip_achievements", G::info, 'A', {},
                       build<make_achievements_tab>});
        register_page({"score", "tab_lbl_score", "tab_tooltip_score", G::info, 0, {}, build<make_score_tab>});
        register_page({"settings", "tab_lbl_settings", "tab_tooltip_settings", G::info, 0, {},
                       build<make_settings_tab>});
        register_page({"charts", "tab_lbl_charts", "tab_tooltip_charts", G::info, 0, {}, build<make_charts_tab>});
        register_page({"credits", "tab_lbl_credits", "tab_tooltip_credits", G::info, 0, {}, build<CreditsTab>});
        register_page({"kalender", "tab_lbl_kalender", "tab_tooltip_kalender", G::info, 0, {}, build<KalenderTab>});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
