// The editor window as the start menu opens it: the catalogue first, the
// other pages built on their first visit and kept while the window is open.

#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor/editor_window.hpp"
#include "app/frame/page_kit.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;

namespace {

struct EditorTest : ::testing::Test {
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
    }
};

QString nav_text(int index) {
    static const char* keys[] = {"ed_tab_music", "ed_tab_dj",     "ed_tab_prod",  "ed_tab_sw",    "ed_tab_clubs",
                                 "ed_tab_events", "ed_tab_assets", "ed_tab_theme", "ed_tab_styles"};
    return "▼  " + ui::tq(keys[index]);
}

}  // namespace

TEST_F(EditorTest, OpensOnTheCatalogueAndBuildsOtherPagesOnTheirVisit) {
    EditorWindow w;
    auto* nav = w.findChild<QPushButton*>("ed_nav");
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->text(), nav_text(0));
    EXPECT_TRUE(w.page(0));
    for (int i = 1; i < kPageCount; ++i) EXPECT_FALSE(w.page(i)) << i;

    // Chosen through the menu, as a player does.
    w.show();
    QTest::mouseClick(nav, Qt::LeftButton);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = w.findChild<QMenu*>("ed_nav_menu")) && menu->isVisible());
    ASSERT_EQ(menu->actions().size(), kPageCount);
    menu->actions()[4]->trigger();
    EXPECT_EQ(w.current_index(), 4);
    EXPECT_EQ(nav->text(), nav_text(4));
    QWidget* clubs = w.page(4);
    ASSERT_TRUE(clubs);

    // Shown again, the page is the same one (its unsaved edits stay).
    w.switch_to(0);
    w.switch_to(4);
    EXPECT_EQ(w.page(4), clubs);
}

TEST_F(EditorTest, TabHostCountsNineAndClearRebuildsOnVisit) {
    EditorWindow w;
    TabHost& host = w.tab_host();
    EXPECT_EQ(host.count(), 9);
    host.select(7);
    EXPECT_EQ(host.current_index(), 7);
    QWidget* before = w.page(7);
    ASSERT_TRUE(before);
    host.clear();
    for (int i = 0; i < kPageCount; ++i) EXPECT_FALSE(w.page(i)) << i;
    EXPECT_EQ(host.count(), 9);
    host.select(7);
    EXPECT_TRUE(w.page(7));
}
