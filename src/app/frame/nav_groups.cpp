/*
 * Builds the navigation groups in a fixed order from a table of heads, filling each with the page
 * rows whose group matches. It also names a tab by the page it opens within. Group labels, tab
 * labels and descriptions are looked up through the translation function at every call.
 */
#include "app/frame/nav_groups.hpp"

#include "app/frame/page_table.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

namespace {

// A listed page whose library has not registered it goes by its id.
QString label_of(const PageRow& row) {
    return row.label_key.empty() ? QString::fromStdString(row.id) : q(t(row.label_key));
}

// A row without a tooltip key gets an empty description and no lookup.
QString description_of(const PageRow& row) { return row.tooltip_key.empty() ? QString() : q(t(row.tooltip_key)); }

}  // namespace

std::vector<NavGroup> get_nav_groups() {
    const ThemePalette& c = pal();
    struct Head {
        NavGroupId id;
        const char* label_key;
        QString color;
        const char* accent;
    };
    const Head heads[] = {{NavGroupId::spielen, "nav_group_spielen", c.ORANGE, "ORANGE"},
                          {NavGroupId::karriere, "nav_group_karriere", c.CYAN, "CYAN"},
                          {NavGroupId::entwicklung, "nav_group_entwicklung", c.PURPLE, "PURPLE"},
                          {NavGroupId::info, "nav_group_info", c.YELLOW, "YELLOW"}};
    std::vector<NavGroup> groups;
    for (const Head& head : heads) {
        NavGroup g{q(t(head.label_key)), head.color, {}, head.accent};
        // Tabs keep the page table's order within a group; a row whose group no head lists appears
        // in no group.
        for (const PageRow& row : page_rows())
            if (row.group == head.id) g.tabs.push_back({row.id, label_of(row), description_of(row)});
        groups.push_back(std::move(g));
    }
    return groups;
}

QString nav_label_of(const std::string& tab_id) {
    const PageRow* row = page_row(nav_place(tab_id));
    // An unknown id or a page in no group gives an empty label, which NavBar takes as a sign to
    // keep the name it shows.
    if (!row || row->group == NavGroupId::none) return {};
    return label_of(*row);
}

}  // namespace tv::ui
