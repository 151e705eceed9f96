// The game's page table as the shell composes it: every tab id with its
// page, the navigation in its order and names, the letters and the badges.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/frame/nav_groups.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/shell/pages.hpp"
#include "core/base/lang.hpp"

using namespace tv;
using namespace tv::ui;

TEST(ComposedPages, EveryIdHasItsPageInNavigationOrder) {
    compose_pages();
    const std::vector<std::string> ids = tab_ids();
    const std::vector<std::string> expected = {
        "dashboard", "plan",      "booking", "set",      "events",   "shop",   "library",  "produktion",
        "social",    "label",     "tour",    "resident", "endgame",  "skilltree", "netzwerk", "merch",
        "finanzen",  "markt",     "profil",  "achievements", "rivals", "charts", "kalender", "weltkarte",
        "presse",    "score",     "settings", "credits",  "remix",    "mixtape", "reise"};
    EXPECT_EQ(ids, expected);
    for (const PageRow& row : page_rows()) EXPECT_TRUE(row.builder) << row.id;

    std::map<char, std::string> letters;
    std::set<std::string> badges;
    for (const PageRow& row : page_rows()) {
        if (row.letter) letters[row.letter] = row.id;
        if (row.badge.mark) badges.insert(row.id);
    }
    const std::map<char, std::string> keys = {
        {'W', "plan"},     {'B', "booking"}, {'S', "shop"},  {'P', "produktion"},   {'N', "netzwerk"},
        {'F', "finanzen"}, {'T', "tour"},    {'L', "label"}, {'R', "remix"},        {'A', "achievements"},
        {'M', "markt"},    {'D', "dashboard"}};
    EXPECT_EQ(letters, keys);
    EXPECT_EQ(badges, (std::set<std::string>{"booking", "produktion", "remix"}));
}

TEST(ComposedPages, NavigationNamesAndDescribesEveryPageInBothLanguages) {
    compose_pages();
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        const auto groups = get_nav_groups();
        std::vector<size_t> sizes;
        std::set<QString> labels, descriptions;
        for (const auto& g : groups) {
            sizes.push_back(g.tabs.size());
            for (const auto& tab : g.tabs) {
                EXPECT_FALSE(tab.label.startsWith("tab_lbl_")) << tab.id << " " << lang;
                EXPECT_FALSE(tab.description.startsWith("tab_tooltip_")) << tab.id << " " << lang;
                EXPECT_EQ(nav_label_of(tab.id), tab.label);
                labels.insert(tab.label);
                descriptions.insert(tab.description);
            }
        }
        EXPECT_EQ(sizes, (std::vector<size_t>{5, 8, 5, 10})) << lang;
        // Every page has its own name and describes itself: none is borrowed.
        EXPECT_EQ(labels.size(), 28u) << lang;
        EXPECT_EQ(descriptions.size(), 28u) << lang;
    }
    EXPECT_EQ(nav_label_of("library"), "Record Collection");
    EXPECT_EQ(nav_label_of("remix"), QString()) << "reached from other pages only";
    load_language("de");
}
