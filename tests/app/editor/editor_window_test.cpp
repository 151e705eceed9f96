// The editor window as the start menu opens it: the catalogue first, the
// other pages built on their first visit and kept while the window is open.

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor/editor_window.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;

namespace {

struct EditorTest : ::testing::Test {
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
    }
    void TearDown() override { set_splash_watch({}); }
};

void write_tracks(int n) {
    Json entries = Json::array();
    for (int i = 0; i < n; ++i) entries.push_back(Json{{"title", "T" + std::to_string(i)}, {"artist", "A"}});
    write_file_atomic(catalog_path(), dump_json(Json{{"source", "local_scan"}, {"entries", entries}}, 2));
}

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

    // Shown, the other pages are rehearsed out of sight and kept nowhere:
    // each is still built on its visit, and nothing of them is left over.
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.rehearsing(); }, 20000));
    for (int i = 1; i < kPageCount; ++i) EXPECT_FALSE(w.page(i)) << i;
    EXPECT_FALSE(w.findChild<QWidget*>("ed_assets_page"));

    // Chosen through the menu, as a player does.
    QTest::mouseClick(nav, Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (menu = w.findChild<QMenu*>("ed_nav_menu")) && menu->isVisible(); }, 5000));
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

// A text box's Return acts on its own field and goes no further: the page
// menu is no default button. Escape closes nothing (it would drop every
// unsaved edit); the close button does.
TEST_F(EditorTest, ReturnActsOnItsOwnBoxAndEscapeClosesNothing) {
    write_tracks(3);
    EditorWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    auto menu_shown = [&] {
        auto* menu = w.findChild<QMenu*>("ed_nav_menu");
        return menu && menu->isVisible();
    };
    auto* search = w.page(0)->findChild<QLineEdit*>("ed_music_search");
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, "T1");
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(search, Qt::Key_Enter);
    EXPECT_FALSE(menu_shown());
    EXPECT_EQ(w.page(0)->findChild<QLabel*>("ed_music_count")->text(), ui::tq("ed_music_shown", {{"n", 3}, {"shown", 1}}));

    w.switch_to(8);
    auto* name = w.page(8)->findChild<QLineEdit*>("ed_styles_name");
    ASSERT_TRUE(name);
    name->setFocus();
    QTest::keyClicks(name, "Neurofunk");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(menu_shown());
    EXPECT_TRUE(name->text().isEmpty()) << "added";
    EXPECT_EQ(w.page(8)->findChild<QAbstractItemView*>("ed_styles_table")->model()->rowCount(), 1);

    QTest::keyClick(name, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
    w.findChild<QPushButton*>("ed_close")->click();
    EXPECT_FALSE(w.isVisible());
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

TEST_F(EditorTest, SplashRunsFromFiveThroughTheCataloguesReportsToHundred) {
    struct Case {
        int tracks;
        std::vector<int> values;
    };
    for (const Case& c : {Case{0, {5, 100}}, Case{100, {5, 10, 52, 94, 100}}}) {
        write_tracks(c.tracks);
        std::vector<int> values;
        std::vector<QString> statuses;
        set_splash_watch([&](int value, const QString& status) {
            values.push_back(value);
            statuses.push_back(status);
        });
        EditorWindow w;
        EXPECT_EQ(values, c.values) << c.tracks;
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.front(), ui::tq("loading_title"));
        EXPECT_EQ(statuses.back(), ui::tq("loading_done"));
        if (c.tracks) {
            EXPECT_EQ(statuses[3], ui::tq("ed_music_shown", {{"n", 100}, {"shown", 100}}));
        }
        // The splash is gone once the window is built.
        tvtest::flush_deletes();
        EXPECT_FALSE(w.findChild<QDialog*>("ed_splash"));
    }
}

TEST_F(EditorTest, UnsavedEditsStayWhileOpenAndAreGoneAfterReopening) {
    auto styles_name = [](EditorWindow& w) { return w.page(8)->findChild<QLineEdit*>("ed_styles_name"); };
    {
        EditorWindow w;
        w.switch_to(8);
        styles_name(w)->setText("Half typed");
        w.switch_to(8);  // the page already shown
        EXPECT_EQ(styles_name(w)->text(), "Half typed");
        w.switch_to(0);
        w.switch_to(8);
        EXPECT_EQ(styles_name(w)->text(), "Half typed");
        // Cleared by the tab host, the page is built anew.
        w.tab_host().clear();
        w.tab_host().select(8);
        EXPECT_EQ(styles_name(w)->text(), "");
        styles_name(w)->setText("Again");
    }
    EditorWindow again;
    again.switch_to(8);
    EXPECT_EQ(styles_name(again)->text(), "");
}
