// The rivals and charts pages as a player opens them.

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/frame/card_list.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/format.hpp"
#include "core/economy/charts.hpp"
#include "core/music/music_catalog.hpp"
#include "status_support.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {

// Returns the text of the named label, or "<missing name>" when there is no page or no such label.
// This lets a missing label fail the comparison instead of dereferencing null.
QString label_text(QWidget* page, const QString& name) {
    auto* l = page ? page->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QString("<missing %1>").arg(name);
}

}  // namespace

TEST(RivalsPage, ThreatAndTheRecordedWeek) {
    tvtest::StatusGame g;
    Player& r = g.rival();
    g.p().reputation = 40;
    r.reputation = 10;
    // Sets the rival's local fans so its total is exactly 600 above the human's. For example, if
    // the human has 1000 fans and the rival 200 outside local, local becomes 1400 and the total
    // 1600. Together with reputation 10 against 40, the card rates the threat "high".
    r.fans_local = g.p().total_fans() + 600 - (r.total_fans() - r.fans_local);
    r.burnout_risk = 45;
    QWidget* page = g.open("rivals", "rivals_tab");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->findChild<QFrame*>("rival_0")->property("threat").toString(), "high");
    // Before any end of week only the idle line.
    EXPECT_EQ(label_text(page, "rival_0_line_0"), "  " + tq("rivals_idle"));
    // With no results recorded yet, the card has no second line at all.
    EXPECT_EQ(label_text(page, "rival_0_line_1"), "<missing rival_0_line_1>");

    // Last week's results are keyed by the rival's name: two gigs that earned 640. The burnout
    // risk is raised to 75 before the page is opened again.
    g.w->set_last_week_results({{r.name, Json{{"ai_actions", {{"gigs", 2}, {"gig_income", 640}}}}}});
    r.burnout_risk = 75;
    page = g.open("rivals", "rivals_tab");
    ASSERT_TRUE(page);
    EXPECT_EQ(label_text(page, "rival_0_line_0"),
              "🎛  2× " + tq("rivals_gig") + " · +" + QString::fromStdString(fmt_money(640)));
    EXPECT_EQ(label_text(page, "rival_0_line_1"), tq("rivals_burnout_status", {{"pct", 75}}));
    // The fan gap shown is the 600 set up above.
    EXPECT_EQ(label_text(page, "fan_gap"), tq("rivals_behind_fans", {{"n", fmt_fans(600)}}));
}

TEST(RivalsPage, WithoutRivalsSaysSo) {
    tvtest::StatusGame g;
    g.rival().is_human = true;  // the page counts only the computer's players
    QWidget* page = g.open("rivals", "rivals_tab");
    ASSERT_TRUE(page);
    EXPECT_EQ(label_text(page, "no_rivals"), tq("rivals_no_ai"));
}

TEST(ChartsPage, HundredListedAndThePositionBeyond) {
    tvtest::StatusGame g;
    ChartSystem charts;
    // 150 entries with falling scores, so entry i ranks i + 1.
    for (int i = 0; i < 150; ++i) {
        ChartEntry e;
        e.title = "Track " + std::to_string(i);
        e.artist = "Artist";
        e.genre = "Techno";
        // Entry 119 belongs to the human, so the human ranks 120. Every seventh entry belongs to
        // the rival.
        e.owner = i == 119 ? "human" : i % 7 == 0 ? g.rival().name : "library";
        e.chart_score = 1000 - i;
        e.hype = 0.01 * (i % 100);
        // Entry 8 climbs from 12 to 9; every other entry keeps its previous rank.
        e.prev_rank = i == 8 ? 12 : i + 1;
        charts.entries.push_back(e);
    }
    g.gs().chart_system = charts;
    QWidget* page = g.open("charts", "charts_tab");
    ASSERT_TRUE(page);
    auto* list = page->findChild<CardList*>("chart_list");
    ASSERT_TRUE(list);
    // Only the first 100 of the 150 entries are listed.
    EXPECT_EQ(list->count(), 100u);
    EXPECT_EQ(label_text(page, "position_text"),
              tq("chart_player_position", {{"icon", "📍"}, {"pos", 120}, {"total", 100}}));
    // A position beyond the listed 100 gets the GRAY2 accent.
    EXPECT_EQ(page->findChild<QFrame*>("chart_position")->property("accent").toString(), "GRAY2");

    // No chart system at all, and an empty one.
    g.gs().chart_system.reset();
    page = g.open("charts", "charts_tab");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QLabel*>("no_chart_system"));
    g.gs().chart_system = ChartSystem{};
    page = g.open("charts", "charts_tab");
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChild<QLabel*>("no_chart_data"));
    EXPECT_TRUE(page->findChild<QLabel*>("catalogue_line"));

    // The catalogue line: the count of a catalogue found; "not found" with
    // the hint for a file that is missing or reads as no catalogue.
    auto found = [](const char* count) { return QString("Katalog gefunden (%1) – wird beim nächsten Spielstart geladen.").arg(count); };
    struct Cat {
        const char* file;  // null: no catalogue file
        std::optional<QString> line;
    };
    // A JSON object counts its "entries" array, or its "tracks" array when "entries" is not an
    // array. An object with neither counts 0, and so does a top-level array. Text that is not
    // JSON, a number, or a bare string reads as no catalogue at all.
    const Cat cats[] = {
        {nullptr, QString("~/.tonvelar_catalog.json nicht gefunden.")},
        {R"({"entries": [{"title": "A"}, {"title": "B"}, {"title": "C"}]})", found("3 Tracks")},
        {R"({"tracks": [{"title": "A"}]})", found("1 Track")},
        {R"({"scan_dir": "/musik"})", found("0 Tracks")},
        {R"({"entries": 5, "tracks": [{"title": "A"}, {"title": "B"}]})", found("2 Tracks")},
        {R"({"entries": 5})", found("0 Tracks")},
        {"{ kaputt", QString("~/.tonvelar_catalog.json nicht gefunden.")},
        {"\x89PNG\r\n", QString("~/.tonvelar_catalog.json nicht gefunden.")},
        {"42", QString("~/.tonvelar_catalog.json nicht gefunden.")},
        {R"("entries")", QString("~/.tonvelar_catalog.json nicht gefunden.")},
        {"[]", found("0 Tracks")},
    };
    // Each case starts without a file and writes its content only when one is given, then opens
    // the page again so the line is read afresh.
    for (const Cat& c : cats) {
        std::error_code ec;
        // The error code keeps a missing file from throwing during removal.
        fs::remove(catalog_path(), ec);
        if (c.file) std::ofstream(catalog_path(), std::ios::binary | std::ios::trunc) << c.file;
        page = g.open("charts", "charts_tab");
        ASSERT_TRUE(page);
        auto* line = page->findChild<QLabel*>("catalogue_line");
        EXPECT_EQ(line ? std::optional<QString>(line->text()) : std::nullopt, c.line) << (c.file ? c.file : "none");
        // Without a catalogue the player is told what makes one.
        const bool none = c.line && c.line->contains("nicht gefunden");
        // The hint must appear exactly when the line reads "nicht gefunden" and be absent
        // otherwise.
        auto* hint = page->findChild<QLabel*>("catalogue_hint");
        EXPECT_EQ(hint ? std::optional<QString>(hint->text()) : std::nullopt,
                  none ? std::optional<QString>(tq("charts_catalog_missing_hint")) : std::nullopt)
            << (c.file ? c.file : "none");
    }
}
