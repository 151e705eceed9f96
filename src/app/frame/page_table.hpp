#pragma once
// The one table of the game's pages. Each page library registers one row per
// page it builds; the navigation groups, the letter shortcuts, the badges and
// the page a tab id shows are all read from the rows. A tab id no library
// has registered yet keeps its placeholder row: it is listed and reachable,
// and shows the stub page.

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

// Registers a page library's row in the place of the id's placeholder.
// Throws std::logic_error for an id that is not a tab id or that another
// row already builds, and for a letter another page already uses: a wrong
// table stops the game at start-up instead of hiding a page.
void register_page(PageRow row);

// Every row in navigation order (placeholders included).
const std::vector<PageRow>& page_rows();
// The row of a tab id; nullptr for an id that is not one.
const PageRow* page_row(const std::string& tab_id);

// Replaces only the builder of a tab id, ignoring the taken rule: tests put a
// probe page in its place and an empty builder takes it out again. Returns
// false for an id that is not a tab id.
bool override_tab_builder(const std::string& tab_id, TabBuilder builder);

}  // namespace tv::ui
