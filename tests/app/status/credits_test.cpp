// The credits page as a player opens it: four tabs in the page's own look,
// the change list read from the file each visit, sizes that follow the
// scale only where the page scales them.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>

#include "app/frame/credits_content.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/publisher.hpp"
#include "app/frame/scale.hpp"
#include "core/base/paths.hpp"
#include "core/base/version.hpp"
#include "status_support.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// A program folder of its own holding the change list (each test starts
// from the shipped layout again).
struct ProgramWithChanges {
    tvtest::TempDir dir;
    explicit ProgramWithChanges(const std::string& changes) {
        std::filesystem::create_directories(dir.path() / "assets");
        std::filesystem::create_directory_symlink(tvtest::project_dir() / "assets" / "lang",
                                                  dir.path() / "assets" / "lang");
        std::ofstream(dir.path() / "CHANGELOG.md", std::ios::binary) << changes;
        set_path_layout_for_testing(PathLayout{dir.path(), false});
    }
};

bool styled(QWidget* w, const QString& colour, int px) {
    w->ensurePolished();
    return w->palette().color(QPalette::WindowText) == QColor(colour) && w->font().pixelSize() == px;
}

}  // namespace

TEST(CreditsPage, TabsLinksAndChangeListByLineKind) {
    tvtest::StatusGame g;
    // Eleven versions: the page shows the first ten; the sub-heading and the
    // tight "##" count as no version.
    std::string changes = "## v11\n### Sub\n##tight\n- Fix\n\nplain words\n";
    for (int v = 10; v >= 1; --v) changes += "## v" + std::to_string(v) + "\n";
    ProgramWithChanges program(changes);
    set_scale(1.2);
    QWidget* page = g.open("credits", "credits_tab");
    ASSERT_TRUE(page);
    auto* tabs = page->findChild<QTabWidget*>("credits_tabs");
    ASSERT_EQ(tabs->count(), 4);
    const char* titles[] = {"credits_tab_credits", "credits_tab_disclaimer", "credits_tab_version", "credits_tab_thanks"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs->tabText(i), tq(titles[i]));

    // Each tab is filled when it is first chosen.
    for (int i = 1; i < 4; ++i) tabs->setCurrentIndex(i);
    const CreditsLook& look = credits_page_look();
    QStringList links;
    for (QPushButton* b : page->findChildren<QPushButton*>("credits_link")) {
        links << b->text();
        b->ensurePolished();
        EXPECT_EQ(b->font().pixelSize(), sc(14)) << "links follow the scale";
    }
    EXPECT_TRUE(links.contains(QString::fromUtf8("→  ") + source_url()));
    EXPECT_TRUE(links.contains(QString::fromUtf8("→  ") + publisher_url()));
    EXPECT_EQ(page->findChild<QLabel*>("credits_version")->text().toStdString(), get_version_full());
    EXPECT_TRUE(styled(page->findChild<QLabel*>("credits_version"), look.text, 18));

    const QList<QLabel*> lines = page->findChildren<QLabel*>("change_line");
    ASSERT_EQ(lines.size(), 6 + 9);
    struct Case {
        int index;
        const char* text;
        QString colour;
        int px;
    };
    const Case cases[] = {
        {0, "## v11", look.heading, 15}, {1, "### Sub", look.sub, 14}, {2, "##tight", look.dim, 12},
        {3, "- Fix", look.text, 13},     {4, " ", look.dim, 12},       {5, "plain words", look.dim, 12},
        {14, "## v2", look.heading, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines[c.index]->text(), QString::fromUtf8(c.text)) << c.index;
        EXPECT_TRUE(styled(lines[c.index], c.colour, c.px)) << c.text << " (paragraphs stay unscaled)";
    }
    set_scale(1.0);
}

TEST(CreditsPage, MissingChangeListLeavesTheHeadingAlone) {
    tvtest::StatusGame g;
    ProgramWithChanges program("");
    std::filesystem::remove(program.dir.path() / "CHANGELOG.md");
    QWidget* page = g.open("credits", "credits_tab");
    ASSERT_TRUE(page);
    page->findChild<QTabWidget*>("credits_tabs")->setCurrentIndex(2);
    EXPECT_TRUE(page->findChildren<QLabel*>("change_line").isEmpty());
    EXPECT_TRUE(page->findChild<QLabel*>("credits_version"));
}
