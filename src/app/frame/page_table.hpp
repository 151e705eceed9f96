#pragma once
// The one table of the game's pages. Each page library registers one row per
// page it builds; the tab ids, the navigation groups, the letter shortcuts,
// the badges and the page a tab id shows are all read from the rows.
//
// Only the order of the navigation bar is kept here, as the one list of the
// ids each group shows: a page in a group needs its place there, a page
// reached from other pages only (group `none`) brings its id with its row.
// A listed id no library has registered yet shows in the bar under its id
// and opens the stub page.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "app/frame/tab_factory.hpp"

namespace tv {
struct Player;
}

namespace tv::ui {

// The navigation groups in the order the bar shows them; `none` pages are
// reached from other pages only.
enum class NavGroupId { none, spielen, karriere, entwicklung, info };

// The navigation mark of a page: `mark` gives it (empty: none) and `seen`
// records that the player has looked at what it counted.
struct BadgeRule {
    std::function<QString(const Player&)> mark;
    std::function<void(Player&)> seen;
};

struct PageRow {
    std::string id;
    std::string label_key;
    std::string tooltip_key;
    NavGroupId group = NavGroupId::none;
    char letter = 0;  // 'A'..'Z': the key that shows the page; 0: none
    BadgeRule badge;
    TabBuilder builder;  // empty: the stub page
};

// Registers a page library's row. Throws std::logic_error for a row whose
// group does not list its id (or a `none` row for an id a group lists), for
// an id another row already took, for a row without a builder, and for a
// letter that is no key or that another page already uses: a wrong table
// stops the game at start-up instead of hiding a page.
void register_page(PageRow row);

// Every row: the groups' pages in navigation order (unregistered ones with
// only their id and group), then the pages outside the navigation in the
// order they were registered.
const std::vector<PageRow>& page_rows();
// The row of a tab id; nullptr for an id that is not one.
const PageRow* page_row(const std::string& tab_id);

// A page outside the navigation that opens inside a navigation page (the
// studio's inner pages, the journey planner of the world map): while it is
// shown the bar marks and names that page. Throws std::logic_error for a
// `home` that is no navigation page.
void place_within(const std::string& tab_id, const std::string& home);
// The navigation page a tab id stands under: itself for a navigation page,
// its home for a page placed within one, empty otherwise.
std::string nav_place(const std::string& tab_id);

// Replaces only the builder of a tab id, ignoring the taken rule: tests put a
// probe page in its place and an empty builder takes it out again. Returns
// false for an id that is not a tab id.
bool override_tab_builder(const std::string& tab_id, TabBuilder builder);

}  // namespace tv::ui
