#include "app/career/career_pages.hpp"

#include "app/career/skilltree_page.hpp"
#include "app/frame/page_table.hpp"

namespace tv::ui {

void register_career_pages() {
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"skilltree", "tab_lbl_skills", "tab_tooltip_skilltree", G::entwicklung, 0, {},
                       make_skilltree_tab});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
