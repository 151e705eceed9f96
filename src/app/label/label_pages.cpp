/*
 * Registers the label page with the page table under id label and letter L.
 */
#include "app/label/label_pages.hpp"

#include "app/frame/page_table.hpp"
#include "app/label/label_page.hpp"

namespace tv::ui {

namespace {

QWidget* build_label(Player& p, GameState& gs, PageContext& app) { return make_label_tab(p, gs, app); }

}  // namespace

void register_label_pages() {
    // The static initialiser runs only once, so repeat calls register nothing.
    static const bool registered = [] {
        register_page({"label", "tab_lbl_label", "tab_tooltip_label", NavGroupId::karriere, 'L', {}, build_label});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
