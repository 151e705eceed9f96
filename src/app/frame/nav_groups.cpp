#include "app/frame/nav_groups.hpp"

#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

namespace {
NavTab tab(const char* id, const char* label_key, const char* description_key) {
    return {id, q(t(label_key)), q(t(description_key))};
}
}  // namespace

std::vector<NavGroup> get_nav_groups() {
    const ThemePalette& c = pal();
    return {
        {q(t("nav_group_spielen")),
         c.ORANGE,
         {tab("dashboard", "tab_lbl_dashboard", "tab_tooltip_dashboard"),
          tab("plan", "tab_lbl_weekplan", "tab_tooltip_weekplan"),
          tab("booking", "tab_lbl_booking", "tab_tooltip_booking"),
          tab("set", "tab_lbl_set", "tab_tooltip_set"),
          tab("events", "tab_lbl_events", "tab_tooltip_events")}},
        {q(t("nav_group_karriere")),
         c.CYAN,
         {tab("shop", "tab_lbl_shop", "tab_tooltip_shop"),
          tab("library", "tab_lbl_library", "tab_tooltip_library"),
          tab("produktion", "tab_lbl_studio", "tab_tooltip_produktion"),
          tab("social", "tab_lbl_social", "tab_tooltip_social"),
          tab("label", "tab_lbl_label", "tab_tooltip_label"),
          tab("tour", "tab_lbl_tour", "tab_tooltip_tour"),
          tab("resident", "tab_lbl_resident", "tab_tooltip_resident"),
          tab("endgame", "tab_lbl_endgame", "tab_tooltip_endgame")}},
        {q(t("nav_group_entwicklung")),
         c.PURPLE,
         {tab("skilltree", "tab_lbl_skills", "tab_tooltip_skilltree"),
          tab("netzwerk", "tab_lbl_netzwerk", "tab_tooltip_netzwerk"),
          tab("merch", "tab_lbl_merch", "tab_tooltip_merch"),
          tab("finanzen", "tab_lbl_finanzen", "tab_tooltip_finanzen"),
          tab("markt", "tab_lbl_markt", "tab_tooltip_markt")}},
        {q(t("nav_group_info")),
         c.YELLOW,
         {tab("profil", "tab_lbl_profil", "tab_tooltip_profil"),
          tab("achievements", "tab_lbl_achievements", "tab_tooltip_achievements"),
          tab("rivals", "tab_lbl_rivals", "tab_tooltip_rivals"),
          tab("charts", "tab_lbl_charts", "tab_tooltip_charts"),
          tab("kalender", "tab_lbl_kalender", "tab_tooltip_kalender"),
          tab("weltkarte", "tab_lbl_weltkarte", "tab_tooltip_weltkarte"),
          tab("presse", "tab_lbl_presse", "tab_tooltip_presse"),
          tab("score", "tab_lbl_score", "tab_tooltip_score"),
          tab("settings", "tab_lbl_settings", "tab_tooltip_settings"),
          tab("credits", "tab_lbl_credits", "tab_tooltip_credits")}},
    };
}

QString nav_label_of(const std::string& tab_id) {
    for (const auto& g : get_nav_groups())
        for (const auto& tb : g.tabs)
            if (tb.id == tab_id) return tb.label;
    return {};
}

}  // namespace tv::ui
