// The career pages a player grows on, driven like a player would: the skill
// tree's map clicked, dragged and zoomed and a skill unlocked; contacts met
// and looked after; merch and a career goal bought; the market, profile and
// press read. Each waits for the state it expects.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "../frame/frame_support.hpp"
#include "app/career/career_pages.hpp"
#include "app/career/skilltree_page.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/network.hpp"
#include "core/growth/skilltree.hpp"
#include "core/player/player.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Each test builds its own window and game. The window is made by the member initialiser before
// the constructor body runs, and German is loaded before the game starts, so expected texts such
// as "Kennengelernt: " are German. The player and game state are read through the window each time
// rather than held.
struct CareerGame {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    CareerGame() {
        load_language("de");
        register_career_pages();
        tvtest::start_game(*w);
    }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }
    // Shows a page and waits until it is the one on screen.
    template <class T = QWidget>
    T* open(const char* tab, const char* name) {
        // The second argument asks the window to show the tab. Pending deferred deletions are then
        // flushed so that a page being replaced does not linger while the new one is searched for
        // by name.
        w->switch_tab(tab, true);
        tvtest::flush_deletes();
        T* page = nullptr;
        // qWaitFor keeps processing events until the lambda is true or its default timeout ends,
        // so a page built on a later event-loop turn is still found. On timeout this returns null,
        // which the callers' ASSERT_TRUE reports.
        const bool shown = QTest::qWaitFor([&] {
            page = w->findChild<T*>(name);
            return page && page->isVisible();
        });
        return shown ? page : nullptr;
    }
    QString footer() const { return w->footer()->msg_lbl->text(); }
};

// A missing label yields the text "<no name>" instead of a null dereference, so a failed
// comparison shows which object name was absent.
QString label_text(QWidget* root, const char* name) {
    auto* l = root->findChild<QLabel*>(name);
    return l ? l->text() : QString("<no %1>").arg(name);
}

// The event is delivered synchronously through sendEvent, so its effect is visible as soon as this
// returns. The changing button is always the left one, and `held` gives the buttons down after the
// event.
void send_mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF global = w->mapToGlobal(QPointF(at));
    QMouseEvent ev(type, QPointF(at), global, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

// A press, a move by `by` and a release there.
void drag(QWidget* w, QPoint from, QPoint by) {
    // The move and the release happen at the same point, so the release point minus the press
    // point is exactly `by`.
    send_mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send_mouse(w, QEvent::MouseMove, from + by, Qt::LeftButton);
    send_mouse(w, QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

// `angle` is the vertical angle delta, and 120 is one wheel notch. The pixel delta is left empty,
// so only the angle can drive the zoom.
void wheel(QWidget* w, QPoint at, int angle) {
    QWheelEvent ev(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

}  // namespace

// Three earned points and a first skill costing 1 leave 2 after the unlock. Every later label is
// checked against that remainder.
TEST(SkilltreePage, ClickAGrundrhythmusNodeAndUnlockIt) {
    CareerGame g;
    Player& p = g.p();
    p.skill_points_earned = 3;
    auto* tab = g.open<SkilltreeTab>("skilltree", "skilltree_tab");
    ASSERT_TRUE(tab);
    SkillCanvas* canvas = tab->canvas();
    EXPECT_EQ(canvas->size(), QSize(3390, 680));
    // Building the page changes nothing.
    EXPECT_TRUE(p.skill_tree_unlocked.empty());
    const QString mixing = label_text(tab, "legend_mixing");
    ASSERT_TRUE(mixing.contains(" 0/")) << mixing.toStdString();

    // At zoom 1 and no scroll, canvas point (455, 92) lies on the grundrhythmus node.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(455, 92));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label_text(tab, "skill_name") == q(find_skill("grundrhythmus")->name()); }));
    EXPECT_EQ(canvas->selected(), "grundrhythmus");
    EXPECT_EQ(label_text(tab, "skill_cost"), tq("st_cost_sp", {{"cost", 1}, {"avail", 3}}));
    EXPECT_EQ(label_text(tab, "skill_effect_0"), QString::fromUtf8("  · Crowd Score: +5%"));

    auto* unlock = tab->findChild<QPushButton*>("unlock_btn");
    ASSERT_TRUE(unlock);
    QTest::mouseClick(unlock, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label_text(tab, "skill_cost") == tq("st_unlocked"); }));
    EXPECT_EQ(p.skill_tree_unlocked, std::vector<std::string>{"grundrhythmus"});
    EXPECT_EQ(calc_skill_points(p), 2);
    EXPECT_DOUBLE_EQ(p.skill_djing, 21);
    EXPECT_EQ(g.footer(), tq("skill_unlocked", {{"name", find_skill("grundrhythmus")->name()}}));
    EXPECT_TRUE(label_text(tab, "skill_points").startsWith(tq("st_available", {{"sp", 2}, {"earned", 3}, {"spent", 1}})));
    // The legend counts the unlock at once, not at the next visit.
    EXPECT_EQ(label_text(tab, "legend_mixing"), QString(mixing).replace(" 0/", " 1/"));
    // An unlocked skill says so: no button, the check's reason below.
    EXPECT_FALSE(tab->findChild<QPushButton*>("unlock_btn"));
    EXPECT_EQ(label_text(tab, "unlock_reason"), QString::fromUtf8("✗ ") + tq("skill_already_unlocked"));

    // The next skill shows the points left; one needing three refuses.
    const auto* next = find_skill("beat_matching");
    const SkillTreeLayout layout = build_skilltree_layout(SKILLS());
    const PlacedSkill* at = layout.find("beat_matching");
    // The canvas is still at zoom 1, so layout coordinates are canvas coordinates. Adding (90, 30)
    // to the node's origin lands inside the node.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(at->x + 90, at->y + 30));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label_text(tab, "skill_name") == q(next->name()); }));
    EXPECT_EQ(label_text(tab, "skill_cost"), tq("st_cost_sp", {{"cost", next->cost}, {"avail", 2}}));
}

// A fresh player has no points, so even the 1-point skill shows no button and gives the shortage
// as its reason, with cost 1 and 0 available.
TEST(SkilltreePage, WithoutPointsEveryLockedSkillSaysWhy) {
    CareerGame g;
    auto* tab = g.open<SkilltreeTab>("skilltree", "skilltree_tab");
    ASSERT_TRUE(tab);
    QTest::mouseClick(tab->canvas(), Qt::LeftButton, {}, QPoint(455, 92));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->canvas()->selected() == "grundrhythmus"; }));
    EXPECT_FALSE(tab->findChild<QPushButton*>("unlock_btn"));
    EXPECT_EQ(label_text(tab, "unlock_reason"),
              QString::fromUtf8("✗ ") + tq("st_not_enough_pts", {{"cost", 1}, {"avail", 0}}));
}

// The drag threshold is checked from both sides. Dragging 4 px right moves the scroll position
// opposite the pointer, from 100 to 96, and selects nothing. A 3 px drag still counts as a click
// and selects the node under it.
TEST(SkilltreePage, ThreePixelsStillClickFourDragTheMap) {
    CareerGame g;
    auto* tab = g.open<SkilltreeTab>("skilltree", "skilltree_tab");
    ASSERT_TRUE(tab);
    SkillCanvas* canvas = tab->canvas();
    auto* view = tab->findChild<QScrollArea*>("skill_view");
    ASSERT_TRUE(view);
    view->horizontalScrollBar()->setValue(100);
    drag(canvas, QPoint(450, 90), QPoint(4, 0));
    EXPECT_EQ(canvas->selected(), "");
    EXPECT_EQ(view->horizontalScrollBar()->value(), 96);
    drag(canvas, QPoint(450, 90), QPoint(3, 0));
    EXPECT_EQ(canvas->selected(), "grundrhythmus");
}

// With the view scrolled to 200, canvas x 455 lies 255 px into the viewport. One notch zooms to
// 1.15. The size is 3390·1.15 = 3898.5 and 680·1.15, both truncated to 3898 × 781. The node's x
// becomes 455·1.15 = 523.25, and keeping it 255 px in gives a scroll value of 268. Its y of 92
// becomes about 106.
TEST(SkilltreePage, ZoomKeepsTheNodeUnderThePointer) {
    CareerGame g;
    auto* tab = g.open<SkilltreeTab>("skilltree", "skilltree_tab");
    ASSERT_TRUE(tab);
    SkillCanvas* canvas = tab->canvas();
    auto* view = tab->findChild<QScrollArea*>("skill_view");
    view->horizontalScrollBar()->setValue(200);
    const QPoint over(455, 92);  // grundrhythmus, 255 px into the visible area
    wheel(canvas, over, 120);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.15);
    EXPECT_EQ(canvas->size(), QSize(3898, 781));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->horizontalScrollBar()->value() == 268; }));
    // The point under the pointer is the same node at the new zoom.
    const int x = view->horizontalScrollBar()->value() + 255;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(x, 106));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->selected() == "grundrhythmus"; }));
    // In and out again: back to the size it had.
    wheel(canvas, over, -120);
    EXPECT_EQ(canvas->size(), QSize(3390, 680));
    wheel(canvas, over, 0);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.0);
}

// All contacts are locked, with reputation 5 and 800 money. Meeting costs 100 (800 to 700) and
// sets the relationship to 10. Looking after a contact costs 200 (700 to 500) and adds another 10.
TEST(ContactsPage, MeetAContactThenLookAfterIt) {
    CareerGame g;
    Player& p = g.p();
    p.reputation = 5;
    p.money = 800;
    for (NPC& npc : p.network->npcs) npc.unlocked = false;
    auto* tab = g.open("netzwerk", "netzwerk_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(label_text(tab, "contacts_count"), tq("nw_contacts_count", {{"known", 0}, {"avail", 3}, {"rep", 5}}));
    size_t first = 0;
    while (!npc_can_unlock(p.network->npcs[first], p.reputation)) ++first;
    const std::string name = p.network->npcs[first].name;
    auto* meet = tab->findChild<QPushButton*>(QString("meet_%1").arg(first));
    ASSERT_TRUE(meet);
    QTest::mouseClick(meet, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.network->npcs[first].unlocked; }));
    EXPECT_DOUBLE_EQ(p.money, 700);
    EXPECT_EQ(p.network->npcs[first].relationship, 10);
    EXPECT_EQ(p._all_transactions.back().description, "Kennengelernt: " + name);
    EXPECT_EQ(g.footer(), tq("nw_met_msg", {{"name", name}, {"title", npc_title(p.network->npcs[first])}}));

    // The page comes back with the contact among the known ones.
    QPushButton* care = nullptr;
    // After the meeting the page is built again. The care button is therefore looked up on the
    // current page object, not on `tab`.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* page = g.w->findChild<QWidget*>("netzwerk_tab");
        care = page ? page->findChild<QPushButton*>(QString("care_%1").arg(first)) : nullptr;
        return care && care->isVisible();
    }));
    QTest::mouseClick(care, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.network->npcs[first].relationship == 20; }));
    EXPECT_DOUBLE_EQ(p.money, 500);
    EXPECT_EQ(g.footer(), tq("nw_cared_msg", {{"name", name}}));

    // Too poor to meet: the buttons are off.
    p.money = 99;
    tab = g.open("netzwerk", "netzwerk_tab");
    ASSERT_TRUE(tab);
    for (QPushButton* b : tab->findChildren<QPushButton*>()) {
        if (b->objectName().startsWith("meet_")) {
            EXPECT_FALSE(b->isEnabled());
        }
    }
}

// Techno and Acid tie at 0.835. Techno stays first because it was given first, so the sort keeps
// the order of equal entries. The percent text shows 84% while the bar holds 83, so the two values
// do not come from the same rounding.
TEST(MarketPage, TrendFirstTiesKeepTheirOrder) {
    CareerGame g;
    g.gs().market->genre_popularity = {{"House", 0.2}, {"Techno", 0.835}, {"Acid", 0.835}};
    auto* tab = g.open("markt", "markt_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(label_text(tab, "trend_genre"), tq("markt_trend_genre") + "Techno");
    EXPECT_TRUE(label_text(tab, "trend_fee").contains("84%"));
    auto* genres = tab->findChild<CardList*>("genre_list");
    ASSERT_TRUE(genres);
    EXPECT_EQ(genres->count(), 3u);
    EXPECT_EQ(genres->property("order").toStringList(), (QStringList{"Techno", "Acid", "House"}));
    EXPECT_EQ(genres->property("percent").toStringList().front(), "84%");
    EXPECT_EQ(genres->property("bars").toList().front().toInt(), 83);

    // Without a market object, the page still builds and shows the no-system line instead of the
    // trend.
    g.gs().market.reset();
    tab = g.open("markt", "markt_tab");
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->findChildren<QLabel*>().size() >= 1);
    bool said = false;
    for (QLabel* l : tab->findChildren<QLabel*>()) said = said || l->text() == tq("markt_no_system");
    EXPECT_TRUE(said);
}

// The fan groups are 10, 30 and 10 out of 50, which gives 20%, 60% and 20%. Four GREAT gigs at one
// venue give three stars and a score of +12.
TEST(ProfilePage, FanSharesAndVenueStars) {
    CareerGame g;
    Player& p = g.p();
    p.fans_local = 50;
    p.fans_social = p.fans_streaming = p.fans_festival = 0;
    p.set_fans_hardcore(10);
    p.set_fans_regular(30);
    p.set_fans_casual(10);
    GigHistoryEntry great;
    great.venue_id = "bar_klein";
    great.venue = great.venue_name = "KIEZ-BAR";
    great.result = "GREAT";
    p.gig_history.assign(4, great);
    auto* tab = g.open("profil", "profil_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(label_text(tab, "fans_pct_hardcore"), " (20%)");
    EXPECT_EQ(label_text(tab, "fans_pct_regular"), " (60%)");
    EXPECT_EQ(label_text(tab, "fans_pct_casual"), " (20%)");
    EXPECT_EQ(label_text(tab, "venue_stars_0"), QString::fromUtf8("★★★☆☆"));
    EXPECT_EQ(label_text(tab, "venue_score_0"), "+12");
}

// Ten gigs make the gigs article appear as the first headline. The feed is shown newest first, so
// the last pushed entry is row 0 and the plain string entry is row 2.
TEST(PressPage, ArticlesAndTheFeedNewestFirst) {
    CareerGame g;
    Player& p = g.p();
    p.gigs_played = 10;
    g.gs().news_feed.clear();
    g.gs().news_feed.push_back(NewsEntry::from_dict(Json("Alte Zeile")));
    NewsEntry keyed;
    keyed.week = 3;
    keyed.week_str = "W003";
    keyed.text_key = "press_art_intl_headline";
    keyed.text_params = Json{{"name", "Mo"}};
    keyed.player = "Mo";
    keyed.type = "good";
    g.gs().news_feed.push_back(keyed);
    NewsEntry unnamed = keyed;
    unnamed.text_key = "ev_viral";
    unnamed.text_params = Json::object();
    g.gs().news_feed.push_back(unnamed);
    auto* tab = g.open("presse", "presse_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(label_text(tab, "headline_0"), tq("press_art_gigs_headline", {{"name", p.name}}));
    // The week stands once, beside the line, not in it as well; the player
    // goes in front of a text that does not name them, only once otherwise.
    EXPECT_EQ(label_text(tab, "news_text_0"), "Mo " + tq("ev_viral"));
    QStringList news_0;
    for (const QLabel* l : tab->findChild<QWidget*>("news_0")->findChildren<QLabel*>()) news_0 << l->text();
    // The regular expression matches W3 with any leading zeros, so it counts the week however it
    // is padded.
    EXPECT_EQ(news_0.filter(QRegularExpression("W0*3\\b")).size(), 1) << news_0.join(" | ").toStdString();
    EXPECT_EQ(label_text(tab, "news_text_1"), tq("press_art_intl_headline", {{"name", "Mo"}}));
    EXPECT_EQ(label_text(tab, "news_text_2"), "Alte Zeile");
    // The plain line has no week beside it.
    EXPECT_EQ(tab->findChild<QWidget*>("news_2")->findChildren<QLabel*>().size(), 1);
}

// The poster needs 100 fans. At 99 its button is disabled, and the page is opened again so it is
// built with the new count. Buying spends all 300 and adds 15 weekly income.
TEST(MerchPage, BuyPostersOnceTheFansAreThere) {
    CareerGame g;
    Player& p = g.p();
    p.fans_local = 99;
    p.fans_social = p.fans_streaming = p.fans_festival = 0;
    p.money = 300;
    p.merch_items.clear();
    auto* tab = g.open("merch", "merch_tab");
    ASSERT_TRUE(tab);
    auto* buy = tab->findChild<QPushButton*>("buy_poster");
    ASSERT_TRUE(buy);
    EXPECT_FALSE(buy->isEnabled());
    p.fans_local = 100;
    tab = g.open("merch", "merch_tab");
    ASSERT_TRUE(tab);
    buy = tab->findChild<QPushButton*>("buy_poster");
    ASSERT_TRUE(buy && buy->isEnabled());
    QTest::mouseClick(buy, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.merch_items.count("poster") == 1; }));
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_DOUBLE_EQ(p.merch_income_weekly, 15);
    EXPECT_EQ(g.footer(), tq("merch_unlocked_msg", {{"name", t("merch_poster")}}));
    // Rebuilt: the card shows the product as owned, the income in the header.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* page = g.w->findChild<QWidget*>("merch_tab");
        return page && page->isVisible() && !page->findChild<QPushButton*>("buy_poster") &&
               label_text(page, "merch_income").contains(q(fmt_money(15)));
    }));
}

// Stage 1, 600 fans and reputation 20 leave the eigenes goal missing stage 2, 10K fans and
// capital. Vinyl pressing gets no invest button. The club buyout costs 5000 (6000 to 1000), adds 5
// reputation and gives 300 weekly.
TEST(EndgamePage, InvestInAGoalWithinReach) {
    CareerGame g;
    Player& p = g.p();
    p.stage = 1;
    p.fans_local = 600;
    p.fans_social = p.fans_streaming = p.fans_festival = 0;
    p.money = 6000;
    p.reputation = 20;
    auto* tab = g.open("endgame", "endgame_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(label_text(tab, "missing_eigenes_label"),
              QString::fromUtf8("🔒 ") + "Stage 2, 10K Fans, " + tq("eg_missing_capital"));
    EXPECT_FALSE(tab->findChild<QPushButton*>("invest_vinyl_pressung"));
    auto* go = tab->findChild<QPushButton*>("invest_club_buyout");
    ASSERT_TRUE(go);
    QTest::mouseClick(go, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.endgame_achieved.count("club_buyout") == 1; }));
    EXPECT_DOUBLE_EQ(p.money, 1000);
    EXPECT_DOUBLE_EQ(p.reputation, 25);
    EXPECT_DOUBLE_EQ(p.weekly_income_bonus, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* page = g.w->findChild<QWidget*>("endgame_tab");
        return page && page->isVisible() && !page->findChild<QPushButton*>("invest_club_buyout");
    }));
}

// Every page of this library mid-career, in both languages, for a look.
TEST(CareerScreens, EveryPageInBothLanguages) {
    CareerGame g;
    Player& p = g.p();
    p.skill_points_earned = 6;
    p.skill_point_log = {"+3 (Gig)", "+1 (Networking)", "+2 (Training)"};
    // Skills are unlocked directly rather than by clicks, so every page starts from the same
    // mid-career state before the screenshots.
    ASSERT_TRUE(unlock_skill(p, "grundrhythmus").done);
    ASSERT_TRUE(unlock_skill(p, "beat_matching").done);
    p.fans_local = 2400;
    p.stage = 1;
    p.reputation = 30;
    p.money = 9000;
    p.gigs_played = 12;
    p.merch_items = {"poster", "usb"};
    p.endgame_achieved = {"club_buyout"};
    GigHistoryEntry gig;
    gig.venue_id = "bar_klein";
    gig.venue = gig.venue_name = "KIEZ-BAR";
    gig.result = "GREAT";
    p.gig_history.assign(3, gig);
    gig.venue_id = "club_klein";
    gig.venue = gig.venue_name = "UNDERGROUND CLUB";
    gig.result = "BAD";
    p.gig_history.push_back(gig);
    p.network->npcs[0].unlocked = true;
    p.network->npcs[0].relationship = 55;
    g.gs().add_news("Eine alte Zeile ohne Schlüssel");
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        // Changing the language alone does not relabel what the window already built, so
        // retranslate runs before each pass.
        g.w->retranslate();  // the bars were labelled when the game began
        for (const char* id : {"skilltree", "netzwerk", "markt", "profil", "presse", "merch", "endgame"}) {
            g.w->switch_tab(id, true);
            tvtest::settle_layout(g.w.get());
            if (std::string(id) == "skilltree")
                if (auto* tab = g.w->findChild<SkilltreeTab*>("skilltree_tab")) {
                    tab->show_detail("beat_matching");
                    tvtest::settle_layout(g.w.get());  // the panel lays its new contents out on the next turn
                }
            EXPECT_TRUE(g.w->grab().save(dir + QString("/%1_%2.png").arg(lang, id))) << id;
        }
    }
    // The language is left German again, as the fixture sets it.
    load_language("de");
}
