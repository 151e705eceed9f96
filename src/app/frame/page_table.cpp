/*
 * Keeps one table of page rows for the whole process, built on first use from the navigation order
 * with a bare row (id and group only) for each listed id. register_page checks a library's row
 * against that table, then fills the bare row in place or appends the row after the others.
 * place_within records a home for a page outside the bar, and nav_place reads it back.
 * override_tab_builder swaps a builder without the registration checks.
 */
#include "app/frame/page_table.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace tv::ui {

namespace {

using G = NavGroupId;

struct NavColumn {
    G group;
    std::vector<const char*> ids;
};

// The navigation bar, group by group, in the order it shows the pages.
const std::vector<NavColumn>& nav_order() {
    static const std::vector<NavColumn> columns = {
        {G::spielen, {"dashboard", "plan", "booking", "set", "events"}},
        {G::karriere, {"shop", "library", "produktion", "social", "label", "tour", "resident", "endgame"}},
        {G::entwicklung, {"skilltree", "netzwerk", "merch", "finanzen", "markt"}},
        {G::info,
         {"profil", "achievements", "rivals", "charts", "kalender", "weltkarte", "presse", "score", "settings",
          "credits"}},
    };
    return columns;
}

struct Table {
    std::vector<PageRow> rows;
    std::vector<std::string> registered;
    std::map<std::string, std::string> homes;  // page outside the bar -> the bar's page
};

// Each placeholder has empty text keys, letter 0, no badge and no builder, so until it is
// registered it shows under its id and opens the stub page.
Table initial_table() {
    Table table;
    for (const NavColumn& column : nav_order())
        for (const char* id : column.ids) table.rows.push_back({id, "", "", column.group, 0, {}, nullptr});
    return table;
}

Table& table() {
    // The table is built on the first call of any function here, so the navigation rows always
    // come first, whatever order the libraries register in.
    static Table t = initial_table();
    return t;
}

PageRow* find_row(const std::string& tab_id) {
    auto& rows = table().rows;
    auto it = std::find_if(rows.begin(), rows.end(), [&](const PageRow& r) { return r.id == tab_id; });
    return it == rows.end() ? nullptr : &*it;
}

[[noreturn]] void refuse(const PageRow& row, const std::string& why) {
    throw std::logic_error("page table: '" + row.id + "' " + why);
}

}  // namespace

std::vector<std::string> tab_ids() {
    std::vector<std::string> ids;
    for (const PageRow& row : page_rows()) ids.push_back(row.id);
    return ids;
}

void register_page(PageRow row) {
    Table& t = table();
    if (row.id.empty()) refuse(row, "has no id");
    PageRow* place = find_row(row.id);
    // A listed id already has a placeholder row, so a second registration is caught by the
    // separate registered list rather than by find_row.
    if (std::find(t.registered.begin(), t.registered.end(), row.id) != t.registered.end())
        refuse(row, "is registered twice");
    // A listed id keeps its group: the bar's order is the table's.
    if (row.group != G::none && (!place || place->group != row.group))
        refuse(row, "is not a page of its navigation group");
    if (row.group == G::none && place) refuse(row, "is a navigation page but comes without its group");
    if (!row.builder) refuse(row, "comes without a builder");
    if (row.letter != 0) {
        if (row.letter < 'A' || row.letter > 'Z') refuse(row, "has a letter that is no key");
        // This skips the row's own placeholder. Placeholders have letter 0, so they never clash
        // with a letter that is set.
        for (const PageRow& other : t.rows)
            if (other.id != row.id && other.letter == row.letter)
                refuse(row, "takes the letter of '" + other.id + "'");
    }
    t.registered.push_back(row.id);
    // Overwriting the placeholder keeps the page at its place in the bar. A page of group none is
    // appended after every listed one.
    if (place)
        *place = std::move(row);
    else
        t.rows.push_back(std::move(row));
}

const std::vector<PageRow>& page_rows() { return table().rows; }

const PageRow* page_row(const std::string& tab_id) { return find_row(tab_id); }

void place_within(const std::string& tab_id, const std::string& home) {
    const PageRow* place = find_row(home);
    if (!place || place->group == G::none) throw std::logic_error("page table: '" + home + "' is no navigation page");
    // The tab id itself is not checked, and placing it again replaces its earlier home.
    table().homes[tab_id] = home;
}

std::string nav_place(const std::string& tab_id) {
    const PageRow* row = find_row(tab_id);
    if (row && row->group != G::none) return tab_id;
    const auto& homes = table().homes;
    const auto it = homes.find(tab_id);
    return it == homes.end() ? std::string() : it->second;
}

// This also works on placeholder rows and leaves the registered list alone, so a later
// register_page for the same id still succeeds.
bool override_tab_builder(const std::string& tab_id, TabBuilder builder) {
    PageRow* row = find_row(tab_id);
    if (!row) return false;
    row->builder = std::move(builder);
    return true;
}

}  // namespace tv::ui
