// Screenshots of the status pages in both languages, on a game with some
// history, kept in the build folder to be looked at.

#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "core/economy/charts.hpp"
#include "core/game/achievements.hpp"
#include "core/game/finance_view.hpp"
#include "core/player/transaction_entry.hpp"
#include "status_support.hpp"

using namespace tv;

namespace {

// Gives the game enough history that every status page has content: rival results, 120 chart
// entries, 40 finance weeks, 20 transactions, 40 records, some achievements, a social post, a loan
// and the weeks ahead.
void fill(tvtest::StatusGame& g) {
    Player& p = g.p();
    Player& r = g.rival();
    r.burnout_risk = 72;
    g.w->set_last_week_results({{r.name, Json{{"ai_actions", {{"gigs", 2}, {"gig_income", 640}, {"tracks_bought", 1}, {"stage_up", 2}}}}}});
    ChartSystem charts;
    for (int i = 0; i < 120; ++i) {
        ChartEntry e;
        e.title = "Track Number " + std::to_string(i);
        e.artist = "Artist " + std::to_string(i % 9);
        e.genre = i % 2 ? "Techno" : "Deep House";
        // Entry 4 belongs to the human and every multiple of 7 to the rival. So entry 0 is the
        // rival's and entry 4 the human's; the rest are library tracks.
        e.owner = i == 4 ? "human" : i % 7 == 0 ? r.name : "library";
        e.chart_score = 1000 - i;
        // Hype falls from 1.0 at entry 0 to 0.01 at entry 99 and starts again at 1.0 with entry
        // 100.
        e.hype = 0.01 * (100 - i % 100);
        // Every fifth entry gets a previous rank of 0; the others get i plus i mod 3 minus one.
        // For example, entry 2 gets rank 3 and entry 3 gets rank 2, so ranks move both ways.
        e.prev_rank = i % 5 == 0 ? 0 : i + (i % 3) - 1;
        charts.entries.push_back(e);
    }
    g.gs().chart_system = charts;
    for (int w = 1; w <= 40; ++w) {
        FinanceHistoryRow row;
        // With at most 40 weeks, this always stays in year 1.
        row.year = 1 + (w - 1) / 52;
        row.week_in_year = w;
        // Income and spending cycle with different periods, 9 and 7, so the net swings up and
        // down. For week 9 income is 200 and spending is 150 + 41 × 2 = 232, a net of −32.
        row.total_in = 200 + 37 * (w % 9);
        row.total_out = 150 + 41 * (w % 7);
        row.net = row.total_in - row.total_out;
        row.gig_income = row.total_in * 0.7;
        row.streaming = 12.5;
        p.finance_history.push_back(row);
    }
    // Every third entry, starting with entry 0, is a rent payment of −80. The others are gig
    // earnings of 120 + i, so entry 1 books 121.
    for (int i = 0; i < 20; ++i) log_transaction(p, i % 3 ? 120.0 + i : -80.0, i % 3 ? "Gig" : "Miete", "Club night " + std::to_string(i));
    QImage art(64, 64, QImage::Format_RGB32);
    art.fill(QColor(40, 90, 160));
    const std::string png = tvtest::image_b64(art);
    // The empty last style gives every fifth record, those with i mod 5 equal to 4, no style.
    const char* styles[] = {"Minimal Techno", "House", "Acid Techno", "Detroit Techno", ""};
    for (int i = 0; i < 40; ++i) {
        Json r = {{"title", "Record Title " + std::to_string(i)}, {"artist", "Artist " + std::to_string(i % 6)},
                  {"style", styles[i % 5]}, {"hype", 0.05 * (i % 20)}, {"price", 4.99 + i % 7},
                  {"bpm", 120 + i % 12}, {"week_bought", i % 3 ? 1 : 0}, {"key", "8A"}};
        // Only every fourth record, starting with record 0, carries the cover picture.
        if (i % 4 == 0) r["cover_b64"] = png;
        p.music_library.push_back(r);
    }
    p.skill_djing = 40;
    // Takes achievements in list order until four ids are held; the loop runs on but inserts
    // nothing more.
    for (const auto& a : get_achievements())
        if (p.achievements.size() < 4) p.achievements.insert(a.id);
    WeekPlan plan = p.week_plan;
    plan["social"] = 4;
    p._locked_week_plan = plan;
    p._social_posts_done_week = g.gs().current_week;
    // One studio clip already posted this week.
    p._social_posts_week = {{"studio_clip", 120, false}};
    p.reputation = 12;
    take_loan(p, "klein");
    // The weeks ahead: a gig abroad without its journey, one with it, a
    // residency, a remix due, an open application and a pending demo.
    const int now = g.gs().current_week;
    // Both gigs are accepted and need travel. Only the Köln gig, in week now + 5, gets the journey
    // below, so the Hamburg gig is the one without its journey.
    for (auto [city, week, venue] : {std::tuple{"hamburg", now + 2, "Golem"}, std::tuple{"koeln", now + 5, "Bahnhof"}}) {
        BookingOffer o;
        o.id = venue;
        o.venue_name = venue;
        o.city_id = city;
        o.week = week;
        o.fee = 800;
        o.accepted = o.needs_travel = true;
        o.travel_cost = 120;
        p.booking_offers.push_back(o);
    }
    TravelPlanEntry j;
    j.destination = "koeln";
    // The journey departs in week now + 2 and arrives in now + 3, two weeks before the Köln gig.
    j.arrive_week = now + 3;
    j.depart_week = now + 2;
    j.total_hours = 4;
    j.total_cost = 90;
    p.travel_plan.push_back(j);
    p.resident_contracts = {ResidentContract{"klub", "Klub Kanal", 300, 1}};
    RemixOffer remix;
    remix.artist = "Mara";
    remix.track_name = "Nachtzug";
    // Due next week, so the remix is among the nearest tasks.
    remix.deadline = now + 1;
    remix.status = "accepted";
    p.active_remix = remix;
    ResidentApplication application;
    application.club_name = "Tresor";
    application.status = "open";
    p.resident_applications.push_back(application);
    LabelDemo demo;
    demo.label_name = "Kanal Records";
    demo.status = "pending";
    demo.response_week = now + 2;
    p.label_demos.push_back(demo);
}

}  // namespace

TEST(StatusScreens, EveryPageInBothLanguages) {
    tvtest::StatusGame g;
    fill(g);
    // The folder comes from the build through this macro; mkpath creates it and any missing
    // parents, and it leaves an existing folder as it is.
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        auto shoot = [&](const QString& name) {
            // The layout is settled before each grab, so the picture shows the page after its
            // sizes are applied.
            tvtest::settle_layout(g.w.get());
            // Files are named language_page, for example de_charts.png. The page name goes into
            // the failure message when saving fails.
            EXPECT_TRUE(g.w->grab().save(dir + QString("/%1_%2.png").arg(lang, name))) << name.toStdString();
        };
        for (const char* id : {"rivals", "charts", "library", "social", "score", "achievements", "settings", "credits", "kalender",
                               "finanzen"}) {
            g.w->switch_tab(id, true);
            shoot(id);
        }
        g.w->switch_tab("kalender", true);
        // The second tab of the calendar, which the loop above never shows.
        g.w->findChild<QTabWidget*>("kalender_tabs")->setCurrentIndex(1);
        shoot("kalender_tasks");
        g.w->switch_tab("credits", true);
        // The third credits tab, saved as credits_version.
        g.w->findChild<QTabWidget*>("credits_tabs")->setCurrentIndex(2);
        shoot("credits_version");
        g.w->switch_tab("finanzen", true);
        auto* tabs = g.w->findChild<QTabWidget*>("finance_tabs");
        ASSERT_TRUE(tabs);
        // The finance page's second and third tabs, saved as the weekly and monthly views.
        tabs->setCurrentIndex(1);
        shoot("finanzen_weeks");
        tabs->setCurrentIndex(2);
        shoot("finanzen_months");
    }
}
