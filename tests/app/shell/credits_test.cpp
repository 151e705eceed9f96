// The credits: four tabs, the change list coloured by how its lines begin,
// the scaled header and version and the unscaled paragraphs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>

#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/start/credits_dialog.hpp"
#include "core/base/lang.hpp"
#include "core/base/version.hpp"
#include "every_screen.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;

// Each pair is a changelog line and the colour it must get. Only "## " and "### " with their space
// count as headings. A leading "-" counts with or without a space. A lone "#", or "##" run
// straight into text, falls back to the plain colour.
TEST(Credits, ChangeLineColours) {
    const std::pair<const char*, const char*> cases[] = {
        {"## v3.0.0", "#FA4C29"}, {"### Fixes", "#00DCC8"}, {"- Fix", "#9090B0"},
        {"-no space", "#9090B0"}, {"Plain text", "#CCCCDD"}, {"#not a heading", "#CCCCDD"},
        {"##tight", "#CCCCDD"},
    };
    for (auto [line, colour] : cases) EXPECT_EQ(change_line_color(line).toStdString(), colour) << line;
}

// Builds the dialog at scale 1.2 against a changelog the test writes itself, then checks the
// title, the sizes, the tabs, the scaled header fonts and each changelog label.
TEST(Credits, TabsChangeListAndScaledSizes) {
    tvstart::fresh_start();
    const auto dir = tvstart::own_program_dir();
    // Five lines, one of them blank; the blank line gives no label, which leaves the four counted
    // below.
    tvstart::write_bytes(dir / "CHANGELOG.md", "## v3.0.0\n\n- Fix\nSome words\n### Details\n");
    const tvstart::AtScale look(1.2);
    CreditsDialog d;
    // Polishing first applies the style sheet, so the sizes and fonts read afterwards are the ones
    // shown on screen.
    d.ensurePolished();
    EXPECT_EQ(d.windowTitle().toStdString(), "Credits & Impressum");
    EXPECT_EQ(d.size(), QSize(760, 680));
    EXPECT_EQ(d.minimumSize(), QSize(720, 650));
    ASSERT_EQ(d.tabs->count(), 4);
    EXPECT_EQ(d.tabs->tabText(0), q(t("menu_credits")));
    EXPECT_EQ(d.tabs->tabText(2), q(t("credits_tab_version")));
    QLabel* title = d.findChild<QLabel*>("credits_title");
    title->ensurePolished();
    // The header and version sizes come out under the 1.2 scale, while the change lines further
    // down stay at 12 pixels.
    EXPECT_EQ(title->font().pixelSize(), 24);
    QLabel* version = d.findChild<QLabel*>("credits_version");
    EXPECT_EQ(version->text().toStdString(), get_version_full());
    version->ensurePolished();
    EXPECT_EQ(version->font().pixelSize(), 26);
    EXPECT_TRUE(version->font().bold());

    // Each entry holds a label's text and whether its window-text colour equals change_line_color
    // for that same text, so every label is checked against the colour rule.
    std::vector<std::pair<std::string, bool>> lines;
    for (QLabel* l : d.findChildren<QLabel*>("change_line")) {
        l->ensurePolished();
        EXPECT_EQ(l->font().pixelSize(), 12) << "paragraphs stay unscaled";
        lines.emplace_back(l->text().toStdString(), l->palette().color(QPalette::WindowText) ==
                                                        QColor(change_line_color(l->text().toStdString())));
    }
    ASSERT_EQ(lines.size(), 4u) << "the blank line shows nothing";
    EXPECT_EQ(lines[0].first, "## v3.0.0");
    EXPECT_EQ(lines[1].first, "- Fix");
    for (const auto& [text, coloured] : lines) EXPECT_TRUE(coloured) << text;
}
