// The game's page table as the shell composes it: every tab id with its
// page, the navigation in its order and names, the letters and the badges.
#include <gtest/gtest.h>

#include <QLabel>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <stdexcept>

#include "app/frame/nav_bar.hpp"
#include "app/frame/nav_groups.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/shell/pages.hpp"
#include "core/base/lang.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::ui;

TEST(ComposedPages, EveryIdHasItsPageInNavigationOrder) {
    compose_pages();
    const std::vector<std::string> ids = tab_ids();
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "every id once";
    for (const PageRow& row : page_rows()) EXPECT_TRUE(row.builder) << row.id;

    // The game's pages keep their order and group; a page added later may
    // stand between them.
    const std::pair<NavGroupId, std::vector<std::string>> known[] = {
        {NavGroupId::spielen, {"dashboard", "plan", "booking", "set", "events"}},
        {NavGroupId::karriere, {"shop", "library", "produktion", "social", "label", "tour", "resident", "endgame"}},
        {NavGroupId::entwicklung, {"skilltree", "netzwerk", "merch", "finanzen", "markt"}},
        {NavGroupId::info,
         {"profil", "achievements", "rivals", "charts", "kalender", "weltkarte", "presse", "score", "settings",
          "credits"}},
        {NavGroupId::none, {"remix", "mixtape", "reise"}},
    };
    auto at = ids.begin();
    for (const auto& [group, column] : known)
        for (const std::string& id : column) {
            at = std::find(at, ids.end(), id);
            ASSERT_NE(at, ids.end()) << id << " missing or out of order";
            EXPECT_EQ(page_row(id)->group, group) << id;
        }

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
    for (const auto& [letter, id] : keys) EXPECT_EQ(letters[letter], id) << letter;
    for (const char* id : {"booking", "produktion", "remix"}) EXPECT_EQ(badges.count(id), 1u) << id;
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
        // Every page has its own name and describes itself: none is borrowed.
        const size_t pages = std::accumulate(sizes.begin(), sizes.end(), size_t(0));
        EXPECT_GE(pages, 28u) << lang;
        EXPECT_EQ(labels.size(), pages) << lang;
        EXPECT_EQ(descriptions.size(), pages) << lang;
    }
    EXPECT_EQ(nav_label_of("library"), "Record Collection");
    // A page reached from another one goes by the page it opens within.
    EXPECT_EQ(nav_label_of("remix"), nav_label_of("produktion"));
    load_language("de");
}

// The studio's inner pages and the journey planner have no place in the bar:
// while one is open, the bar marks and names the page it opens within, not
// the page shown before (the remix key from the credits said "Credits").
TEST(ComposedPages, APageOpenedWithinAnotherMarksAndNamesThatPage) {
    tvtest::qapp();
    compose_pages();
    load_language("en");
    const auto groups = get_nav_groups();
    auto group_of = [&](const std::string& id) {
        for (size_t i = 0; i < groups.size(); ++i)
            for (const auto& tab : groups[i].tabs)
                if (tab.id == id) return int(i);
        return -1;
    };
    NavBar bar;
    for (auto [id, home] : {std::pair{"remix", "produktion"}, std::pair{"mixtape", "produktion"},
                            std::pair{"reise", "weltkarte"}}) {
        bar.set_active("credits");
        bar.set_active(id);
        EXPECT_EQ(nav_place(id), home);
        EXPECT_EQ(bar.active_label()->text(), "  " + nav_label_of(home) + "  ") << id;
        ASSERT_GE(group_of(home), 0) << home;
        for (int g = 0; g < int(groups.size()); ++g) EXPECT_EQ(bar.button_active(g), g == group_of(home)) << id;
    }
    // An id that is no page keeps what the bar showed.
    bar.set_active("weltkarte");
    bar.set_active("nothing");
    EXPECT_EQ(nav_place("nothing"), "");
    EXPECT_EQ(bar.active_label()->text(), "  " + nav_label_of("weltkarte") + "  ");
    EXPECT_THROW(place_within("reise", "remix"), std::logic_error) << "only a navigation page is a home";
    load_language("de");
}
