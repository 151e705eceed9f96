/*
 * Drives the navigation bar and its dropdown panels by sending enter and leave events straight to
 * the bar's buttons and panels, with no real pointer or window manager involved. Each fixture test
 * gets a fresh look and a shown 1280 by 48 bar, and reads panel rows through two helpers that find
 * a row's name label. The tests cover the group list and its language, opening, a delayed close,
 * swapping panels, pressing rows, badges, the active page and rebuilding after a language switch.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <set>

#include "app/frame/dropdown_panel.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/nav_groups.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "frame_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {
// Enter needs a QEnterEvent carrying a position, while Leave goes as a plain QEvent. sendEvent
// delivers synchronously, so the caller's next line already sees the bar's reaction.
void send(QObject* to, QEvent::Type type) {
    if (type == QEvent::Enter) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(to, &e);
    } else {
        QEvent e(type);
        QApplication::sendEvent(to, &e);
    }
}

// Gives an empty string when the panel has no row for the id. A row that exists must hold a QLabel
// named nav_row_name, or findChild returns null.
QString row_name(DropdownPanel* panel, const std::string& id) {
    QWidget* row = panel->row_of(id);
    return row ? row->findChild<QLabel*>("nav_row_name")->text() : QString();
}

// Unlike row_name, this expects the row to exist. ensurePolished applies the style sheet first, so
// the palette holds the sheet's text colour rather than the default.
QColor row_colour(DropdownPanel* panel, const std::string& id) {
    QLabel* l = panel->row_of(id)->findChild<QLabel*>("nav_row_name");
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText);
}
}  // namespace

class Nav : public ::testing::Test {
protected:
    // fresh_look resets the theme before the bar is built. Placing the bar at y 700 leaves room
    // above it, because panels are checked to end exactly at their button's top.
    void SetUp() override {
        tvtest::fresh_look();
        bar = std::make_unique<NavBar>();
        bar->resize(1280, 48);
        bar->move(0, 700);
        bar->show();
    }
    std::unique_ptr<NavBar> bar;
};

// This test has no fixture, so it resets the look itself.
TEST(NavGroups, FourGroupsInTheirOrderAndTheCurrentLanguage) {
    tvtest::fresh_look();
    // No page library is linked here: the listed pages go by their ids; the
    // game's names and descriptions are checked where the libraries are.
    const auto groups = get_nav_groups();
    ASSERT_EQ(groups.size(), 4u);
    std::vector<std::string> order;
    std::vector<size_t> sizes;
    for (const auto& g : groups) {
        sizes.push_back(g.tabs.size());
        for (const auto& tab : g.tabs) {
            order.push_back(tab.id);
            // Without page libraries each tab's label is its own id, and nav_label_of must agree
            // with the label the group carries.
            EXPECT_EQ(tab.label, QString::fromStdString(tab.id));
            EXPECT_EQ(nav_label_of(tab.id), tab.label);
        }
    }
    // Every group must list at least five pages, and dashboard must be the first page overall.
    for (size_t n : sizes) EXPECT_GE(n, 5u);
    EXPECT_EQ(order.front(), "dashboard");
    // A set as large as the list means no id appears twice, whether in one group or across groups.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), order.size()) << "every page once";
    // Ids that belong to no group get an empty label.
    for (const char* hidden : {"mixtape", "remix", "reise"}) EXPECT_EQ(nav_label_of(hidden), QString()) << hidden;

    // The default language gives the first group a label that English changes. German is loaded
    // again at the end so later tests see the default.
    const QString german = groups[0].label;
    load_language("en");
    EXPECT_NE(get_nav_groups()[0].label, german);
    load_language("de");
}

TEST_F(Nav, PanelOpensOnTheButtonAndStandsOnIt) {
    // Button 1 is the second group. Shop is in it, while dashboard, the first group's first page,
    // is not.
    send(bar->buttons()[1], QEvent::Enter);
    DropdownPanel* panel = bar->panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GE(panel->width(), 280);
    EXPECT_NE(panel->row_of("shop"), nullptr);
    EXPECT_EQ(panel->row_of("dashboard"), nullptr);
    const QPoint button_top = bar->buttons()[1]->mapToGlobal(QPoint(0, 0));
    // The panel's left edge lines up with the button, and its sizeHint height ends exactly at the
    // button's top, so the panel stands on the button.
    EXPECT_EQ(panel->geometry().left(), button_top.x());
    EXPECT_EQ(panel->geometry().top() + panel->sizeHint().height(), button_top.y());
}

TEST_F(Nav, PanelClosesOnlyAfterThePointerLingersOutside) {
    send(bar->buttons()[0], QEvent::Enter);
    // A QPointer turns null if the panel is deleted, so the later checks never read a freed panel.
    QPointer<DropdownPanel> panel = bar->panel();
    // Leaving the button only starts the close timer, and the panel stays up.
    send(bar->buttons()[0], QEvent::Leave);
    EXPECT_TRUE(panel->closing());
    send(panel, QEvent::Enter);  // up into the panel in time
    EXPECT_FALSE(panel->closing()) << "the close timer is stopped";
    EXPECT_TRUE(panel->isVisible());

    QSignalSpy closed(panel.data(), &DropdownPanel::sig_closed);
    send(panel, QEvent::Leave);
    EXPECT_TRUE(panel->closing());
    EXPECT_TRUE(panel->isVisible()) << "closes only when the timer runs out";
    // qWaitFor spins the event loop until the timer fires and hides the panel. sig_closed must
    // have fired exactly once by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isVisible(); }));
    EXPECT_EQ(closed.count(), 1);

    // Entering the same button again while its panel is open keeps that panel.
    send(bar->buttons()[2], QEvent::Enter);
    QPointer<DropdownPanel> third = bar->panel();
    // A Leave then Enter on the same button inside the timer's window cancels the close instead of
    // building a new panel.
    send(bar->buttons()[2], QEvent::Leave);
    send(bar->buttons()[2], QEvent::Enter);
    EXPECT_EQ(bar->panel(), third);
    EXPECT_FALSE(third->closing());
}

TEST_F(Nav, NextButtonSwapsThePanelAtOnce) {
    send(bar->buttons()[0], QEvent::Enter);
    QPointer<DropdownPanel> first = bar->panel();
    send(bar->buttons()[0], QEvent::Leave);
    // Entering the next button while the first panel's close timer runs hides that panel at once,
    // without waiting for the timer.
    send(bar->buttons()[1], QEvent::Enter);
    EXPECT_FALSE(first && first->isVisible());
    ASSERT_NE(bar->panel(), first);
    EXPECT_TRUE(bar->panel()->isVisible());
    EXPECT_EQ(bar->panel()->group_index, 1);
    // Running the pending deferred deletions lets the old panel's QPointer go null.
    tvtest::flush_deletes();
    EXPECT_TRUE(first.isNull()) << "the previous panel is dropped";
}

TEST_F(Nav, PressingARowEmitsItsIdAndCloses) {
    QSignalSpy tabs(bar.get(), &NavBar::sig_tab);
    send(bar->buttons()[3], QEvent::Enter);
    DropdownPanel* panel = bar->panel();
    // Button 3 opens the fourth group, which holds kalender. The press emits sig_tab with the id
    // as its only argument and hides the panel.
    QTest::mouseClick(panel->row_of("kalender"), Qt::LeftButton);
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.at(0).at(0).toString(), "kalender");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(Nav, GroupIsFoundByPositionEvenWithEqualColours) {
    // A theme that gives two groups the same colour.
    std::ofstream(userdata_path("ui_theme.json")) << R"({"PURPLE": "#FA4C29", "ORANGE": "#FA4C29"})";
    tvtest::fresh_look();
    NavBar same;
    same.show();
    send(same.buttons()[2], QEvent::Enter);
    ASSERT_NE(same.panel(), nullptr);
    EXPECT_NE(same.panel()->row_of("skilltree"), nullptr);
    EXPECT_EQ(same.panel()->row_of("dashboard"), nullptr);
    // The file is removed and the look reset so later tests get the built-in colours.
    std::filesystem::remove(userdata_path("ui_theme.json"));
    tvtest::fresh_look();
}

TEST_F(Nav, BadgesMarkGroupsAndRows) {
    const QString dot = QString::fromUtf8("  ●");
    // booking gets a count badge, and remix, which sits in no group, gets a plain dot. A group
    // button shows only a dot after two spaces, whatever the badge text, while the row shows the
    // full badge.
    bar->update_badges({{"booking", QString::fromUtf8("● 2")}, {"remix", QString::fromUtf8("●")}});
    const auto groups = get_nav_groups();
    EXPECT_EQ(bar->buttons()[0]->text(), groups[0].label + dot);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(bar->buttons()[i]->text(), groups[i].label) << "remix has no group";

    send(bar->buttons()[0], QEvent::Enter);
    EXPECT_EQ(row_name(bar->panel(), "booking"), nav_label_of("booking") + QString::fromUtf8("  ● 2"));
    // A badged row is red and a plain row white.
    EXPECT_EQ(row_colour(bar->panel(), "booking"), QColor(pal().RED));
    EXPECT_EQ(row_colour(bar->panel(), "plan"), QColor(pal().WHITE));

    // The active page shows in its group colour, badge or not.
    bar->set_active("booking");
    // Entering another button and then going back builds the first group's panel anew, so it picks
    // up the new active page.
    send(bar->buttons()[1], QEvent::Enter);
    send(bar->buttons()[0], QEvent::Enter);
    // The active row takes its group's orange even though its badge would make it red.
    EXPECT_EQ(row_colour(bar->panel(), "booking"), QColor(pal().ORANGE));

    // An empty map clears the dot from the group button.
    bar->update_badges({});
    EXPECT_EQ(bar->buttons()[0]->text(), groups[0].label);
}

TEST_F(Nav, ActivePageMarksItsGroupAndNamesIt) {
    bar->set_active("booking");
    EXPECT_TRUE(bar->button_active(0));
    EXPECT_FALSE(bar->button_active(1));
    EXPECT_EQ(bar->active_label()->text(), "  " + nav_label_of("booking") + "  ");
    // Ids outside every group, whether known pages or unknown, clear every button's mark. The
    // active label keeps naming booking, the last page set that lies in a group.
    for (const char* outside : {"reise", "mixtape", "nothing"}) {
        bar->set_active(outside);
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(bar->button_active(i)) << outside;
        EXPECT_EQ(bar->active_label()->text(), "  " + nav_label_of("booking") + "  ") << outside;
    }
}

TEST_F(Nav, RebuildFollowsTheLanguageAndDropsBadgeMarks) {
    bar->update_badges({{"shop", QString::fromUtf8("●")}});
    load_language("en");
    // rebuild rereads the groups in the current language and drops the badge dot from the shop
    // group's button.
    bar->rebuild();
    const auto groups = get_nav_groups();
    EXPECT_EQ(bar->buttons()[1]->text(), groups[1].label);
    send(bar->buttons()[1], QEvent::Enter);
    // Only the start of the row name is compared, so any suffix after the label does not matter.
    EXPECT_TRUE(row_name(bar->panel(), "library").startsWith(nav_label_of("library")));
    load_language("de");
}
