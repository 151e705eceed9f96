/*
 * Drives the main window through its shell: starting a game, switching pages, the top bar, badges,
 * letter shortcuts, toasts, footer messages and buttons, full screen, leaving to the menu, page
 * builders that throw, the tutorial and the agreement dialog. CountingApp counts the requests the
 * footer and menu send, and counting_window shows one at 1280 by 800, active, with the agreement
 * already accepted. The Window fixture starts a game on that window. Ids without an override build
 * a stub page titled with the upper-cased id. Delayed work is found as a named, active QTimer
 * under its owner and run early, and modal dialogs are answered by polling for them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>

#include "app/frame/bg_widget.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/eula_dialog.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/frame/tutorial_dialog.hpp"
#include "core/base/config_files.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/base/utf8.hpp"
#include "frame_support.hpp"
#include "media/scan/cover_loader.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// The window with the requests its footer and menu send to the shell counted.
class CountingApp : public TonvelarApp {
public:
    int end_weeks = 0, stats = 0, saves = 0, new_games = 0, loads = 0, highscores = 0;
    CountingApp() {
        // Footer requests come from the footer's own signals, and menu requests come from the
        // window's signals.
        connect(footer(), &FooterBar::sig_end_week, this, [this] { ++end_weeks; });
        connect(footer(), &FooterBar::sig_stats, this, [this] { ++stats; });
        connect(footer(), &FooterBar::sig_save, this, [this] { ++saves; });
        connect(this, &TonvelarApp::sig_new_game, this, [this] { ++new_games; });
        connect(this, &TonvelarApp::sig_load_game, this, [this] { ++loads; });
        connect(this, &TonvelarApp::sig_highscores, this, [this] { ++highscores; });
    }
};

std::unique_ptr<CountingApp> counting_window() {
    tvtest::fresh_look();
    // Without this the agreement dialog would show modally while the window is being built.
    tvtest::accept_agreement();
    auto w = std::make_unique<CountingApp>();
    w->resize(1280, 800);
    w->show();
    // Activating the window lets key clicks sent to it arrive. The wait's result is ignored, so
    // setup goes on even if activation is never reported.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    (void)QTest::qWaitForWindowActive(w.get());
    return w;
}

QString stub_title(QWidget* page) {
    // Gives an empty string for a null page or for a page without a label named stub_title.
    auto* l = page ? page->findChild<QLabel*>("stub_title") : nullptr;
    return l ? l->text() : QString();
}

QColor text_colour(QLabel* l) {
    // Polishing first makes the palette carry the colour set by the style sheet.
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText);
}

// Runs the actions, one per new dialog of type D, in order.
template <class D>
std::shared_ptr<size_t> drive(std::vector<std::function<void(D&)>> actions) {
    // Polls every 5 ms for a visible modal dialog of type D that differs from the last one
    // handled, and runs the next action on it. The returned counter tells how many actions have
    // run. Once the last action is picked, the timer stops and deletes itself, so any later dialog
    // is left alone.
    auto done = std::make_shared<size_t>(0);
    // A QPointer turns null when its dialog is deleted, so a new dialog created at the same
    // address still counts as new.
    auto last = std::make_shared<QPointer<QWidget>>();
    auto ticks = std::make_shared<int>(0);
    auto* timer = new QTimer;
    tvtest::track_poller(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        // A dialog an action failed to close would hold the test forever.
        if (++*ticks > 1000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "dialogs still open after " << *done << " actions";
            while (QWidget* open = QApplication::activeModalWidget()) open->close();
            return;
        }
        auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
        if (d && d != last->data() && d->isVisible()) {
            *last = d;
            // The index is taken and the counter advanced before the action runs. Ticks that fire
            // while the action sits in a nested event loop then pick the following action for the
            // following dialog.
            const size_t i = (*done)++;
            if (*done >= actions.size()) timer->stop(), timer->deleteLater();
            actions[i](*d);
        }
    });
    timer->start();
    return done;
}

// Waits up to 3000 ms by default. The result is ignored, and callers check the state themselves
// afterwards.
void wait_for(const std::function<bool()>& cond, int ms = 3000) { (void)QTest::qWaitFor(cond, ms); }

// The window's delayed steps still pending under `owner` by that name.
QList<QTimer*> pending(QObject* owner, const char* name) {
    QList<QTimer*> out;
    // Only active timers count, so a stopped timer still parented to owner is left out.
    for (QTimer* t : owner->findChildren<QTimer*>(name))
        if (t->isActive()) out.push_back(t);
    return out;
}

// Runs the one pending step at once, as if its time were up.
void time_up(QObject* owner, const char* name) {
    const QList<QTimer*> left = pending(owner, name);
    // Exactly one pending timer must match. start(0) restarts it with no delay, so it fires on the
    // next pass of the event loop.
    ASSERT_EQ(left.size(), 1) << name;
    left.front()->start(0);
}

}  // namespace

// The frame links no page library: two probe pages outside the navigation
// carry a letter each, one of them a badge that counts unreleased tracks.
int probe_seen = 0;

void register_probe_pages() {
    // The static initialiser registers the pages once per process, however many tests call this.
    static const bool registered = [] {
        auto page = [](const char* id) -> TabBuilder {
            return [id](Player&, GameState&, PageContext&) -> QWidget* {
                // Each probe page is a stub titled with its upper-cased id, in GRAY2.
                return _stub_tab(q(utf8::to_upper(id)), pal().GRAY2);
            };
        };
        // The first function gives a dot while the player has any unreleased track, and an empty
        // string otherwise. The second runs on a visit to the page and counts visits in
        // probe_seen.
        BadgeRule unreleased{[](const Player& p) {
                                 for (const Track& track : p.tracks)
                                     if (!track.released) return QString::fromUtf8("●");
                                 return QString();
                             },
                             [](Player&) { ++probe_seen; }};
        // NavGroupId::none keeps both probes out of the navigation groups. 'B' and 'W' are their
        // shortcut letters.
        register_page({"probe_badge", "", "", NavGroupId::none, 'B', unreleased, page("probe_badge")});
        register_page({"probe_plain", "", "", NavGroupId::none, 'W', {}, page("probe_plain")});
        return true;
    }();
    (void)registered;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe_pages();
        w = counting_window();
        tvtest::start_game(*w);
    }
    // Several tests switch the language, so German is restored for the next test.
    void TearDown() override { load_language("de"); }
    // Dereferences the current player, so it is valid only while the game has one.
    Player& player() { return *w->gs()->current_player(); }
    QWidget* page() { return w->current_page(); }
    std::unique_ptr<CountingApp> w;
};

TEST_F(Window, StartShowsTheBarsAndTheDashboard) {
    EXPECT_TRUE(w->topbar()->isVisible());
    EXPECT_TRUE(w->navbar()->isVisible());
    EXPECT_TRUE(w->footer()->isVisible());
    EXPECT_EQ(w->active_tab(), "dashboard");
    // The stack holds only the current page, never the pages before it.
    EXPECT_EQ(w->stack()->count(), 1);
    EXPECT_EQ(stub_title(page()), QString::fromUtf8("── DASHBOARD ──"));
    EXPECT_TRUE(w->navbar()->button_active(0));
    // start_game names its player TESTER.
    EXPECT_EQ(w->topbar()->name_lbl->text(), "TESTER");
}

TEST_F(Window, TopBarShowsMoneyInTheFormOfTheLanguage) {
    Player& p = player();
    struct Case {
        const char* language;
        double money;
        QString text;
        QString colour;
    };
    // German writes 1.234,50€, with a dot for thousands, a comma for decimals and € after the
    // amount. English writes €1,234.50, with € first and a comma for thousands. Any negative
    // amount, even one cent, turns red, while zero stays yellow.
    const Case cases[] = {{"de", 1234.5, "1.234,50€", pal().YELLOW},
                          {"de", -0.01, "-0,01€", "#DC3C3C"},
                          {"en", 0, "€0.00", pal().YELLOW},
                          {"en", -1500, "-€1,500.00", "#DC3C3C"},
                          {"en", 1234.5, "€1,234.50", pal().YELLOW}};
    for (const Case& c : cases) {
        load_language(c.language);
        p.money = c.money;
        w->update_topbar();
        EXPECT_EQ(w->topbar()->money_lbl->text(), c.text) << c.language << " " << c.money;
        EXPECT_EQ(text_colour(w->topbar()->money_lbl), QColor(c.colour)) << c.money;
    }
    // Reputation is rounded to the nearest whole number with halves going to the even one: 2.5
    // shows 2 and 3.5 shows 4.
    const std::pair<double, QString> reps[] = {{2.5, "REP: 2"}, {3.5, "REP: 4"}, {99.6, "REP: 100"}};
    for (const auto& [rep, text] : reps) {
        p.reputation = rep;
        w->update_topbar();
        EXPECT_EQ(w->topbar()->rep_lbl->text(), text);
    }
    // The other fan counts are zeroed so only local fans show. Below 1000 the number is shown
    // plainly. Thousands are truncated with K, so 12999 shows 12K, and millions show one decimal
    // with M, so 1250000 shows 1.2M.
    const std::pair<long long, QString> fans[] = {
        {12999, "FANS: 12K"}, {1000, "FANS: 1K"}, {999, "FANS: 999"}, {1000000, "FANS: 1.0M"}, {1250000, "FANS: 1.2M"}};
    for (const auto& [n, text] : fans) {
        p.fans_local = n;
        p.fans_social = p.fans_streaming = p.fans_festival = 0;
        w->update_topbar();
        EXPECT_EQ(w->topbar()->fans_lbl->text(), text);
    }
    p.skill_points_earned = 5;
    p.skill_points_spent = 2;
    w->update_topbar();
    // Skill points shown are earned minus spent: 5 − 2 = 3.
    EXPECT_EQ(w->topbar()->sp_lbl->text(), "SP: 3");
    auto* row = static_cast<QHBoxLayout*>(w->topbar()->layout());
    // The SP label must sit directly after FANS in the top bar's row layout.
    EXPECT_EQ(row->indexOf(w->topbar()->sp_lbl), row->indexOf(w->topbar()->fans_lbl) + 1) << "SP follows FANS";
    EXPECT_EQ(w->topbar()->week_lbl->text(),
              q(t("topbar_week", {{"year", w->gs()->current_year()}, {"week", w->gs()->current_week_in_year()}})));
    EXPECT_EQ(text_colour(w->topbar()->name_lbl), QColor(q(p.color)));
}

TEST_F(Window, EveryTabIdAndAnyOtherLeavesOnePage) {
    std::vector<std::string> ids = tab_ids();
    // Ids outside tab_ids still give a stub page: a capitalised kalender, an empty id, an unknown
    // id and reise. The title is the upper-cased id, so the empty id shows "──  ──".
    for (const char* other : {"Kalender", "", "nope", "reise"}) ids.push_back(other);
    for (const std::string& id : ids) {
        w->switch_tab(id);
        // The old page is deleted later, so flushing deletions makes the count show only the new
        // page.
        tvtest::flush_deletes();
        ASSERT_EQ(w->stack()->count(), 1) << id;
        EXPECT_EQ(w->active_tab(), id);
        EXPECT_EQ(stub_title(page()), QString::fromUtf8("── ") + q(utf8::to_upper(id)) + QString::fromUtf8(" ──"));
        // The stack holds exactly one BgWidget, and the current page is that BgWidget itself.
        EXPECT_EQ(w->stack()->findChildren<BgWidget*>().size(), 1) << id;
        EXPECT_TRUE(qobject_cast<BgWidget*>(page())) << id;
    }
}

TEST_F(Window, AThousandSwitchesLeaveOnePage) {
    const char* ids[] = {"dashboard", "plan", "kalender", "nope"};
    for (int k = 0; k < 1000; ++k) {
        w->switch_tab(ids[k % 4]);
        // Deferred deletions are delivered each round. At the end exactly one BgWidget remains in
        // the whole window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    tvtest::flush_deletes();
    EXPECT_EQ(w->findChildren<BgWidget*>().size(), 1);
    EXPECT_EQ(w->stack()->count(), 1);
}

// Pages come and go in one lasting holder: the next page must not open
// where the reader left the one before.
TEST_F(Window, ANewPageOpensAtItsTop) {
    // Both pages are 3000 by 4000, larger than the window, so the page_scroll area gets scroll
    // ranges in both directions.
    for (const char* id : {"label", "shop"})
        override_tab_builder(id, [](Player&, GameState&, PageContext&) {
            auto* p = new BgWidget;
            p->setMinimumSize(3000, 4000);
            return p;
        });
    w->switch_tab("label");
    auto* area = w->findChild<QScrollArea*>("page_scroll");
    ASSERT_NE(area, nullptr);
    // Processing events lets the layout settle, so the scroll bars get their range.
    QCoreApplication::processEvents();
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    w->switch_tab("shop");
    QCoreApplication::processEvents();
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
    // A null builder removes the override, so later tests get stub pages again.
    for (const char* id : {"label", "shop"}) override_tab_builder(id, nullptr);
}

TEST_F(Window, SameTabRebuildsAndForceMarksTheNavigationAgain) {
    w->switch_tab("booking");
    QPointer<QWidget> first = page();
    const QString name = w->navbar()->active_label()->text();
    w->navbar()->active_label()->setText("untouched");
    // Switching to the tab already shown builds a new page but leaves the navigation's active
    // label alone. Only the force flag sets the label again.
    w->switch_tab("booking");
    EXPECT_NE(page(), first.data()) << "built anew";
    EXPECT_EQ(w->navbar()->active_label()->text(), "untouched");
    w->switch_tab("booking", true);
    EXPECT_EQ(w->navbar()->active_label()->text(), name);

    // The pending section is there while the page is built and set back
    // once it is: a page built again later (a language switch) opens plainly.
    std::optional<std::string> seen;
    override_tab_builder("label", [&](Player&, GameState&, PageContext& app) {
        seen = app.pending_sub_tab();
        return new BgWidget;
    });
    // The third argument is the section handed to the page while it is built. After the build the
    // window's pending section is empty again, and _render_tab alone hands over none.
    w->switch_tab("label", false, "own_label");
    EXPECT_EQ(seen, "own_label");
    EXPECT_EQ(w->pending_sub_tab(), std::nullopt);
    w->_render_tab("label");
    EXPECT_EQ(seen, std::nullopt);
    w->switch_tab("dashboard");
    EXPECT_EQ(w->pending_sub_tab(), std::nullopt);
    override_tab_builder("label", nullptr);

    // A page's own button may rebuild the page it sits on.
    override_tab_builder("shop", [](Player&, GameState&, PageContext& app) {
        auto* p = new BgWidget;
        auto* col = new QVBoxLayout(p);
        // The button captures app by reference and asks for a forced switch to its own page. Each
        // press rebuilds the page that holds the pressed button. After three presses one page
        // remains and no crash entry is logged.
        QPushButton* b = orange_btn("again", [&app] { app.switch_tab("shop", true); });
        b->setObjectName("again");
        col->addWidget(b);
        return p;
    });
    w->switch_tab("shop");
    for (int i = 0; i < 3; ++i) QTest::mouseClick(page()->findChild<QPushButton*>("again"), Qt::LeftButton);
    tvtest::flush_deletes();
    EXPECT_EQ(w->stack()->count(), 1);
    EXPECT_EQ(w->findChildren<BgWidget*>().size(), 1);
    EXPECT_EQ(tvtest::crash_entries(), 0);
    override_tab_builder("shop", nullptr);
}

TEST_F(Window, BadgesComeAndGoWithTheirPages) {
    Player& p = player();
    // The booking page's badge comes with its row, which no library gave here.
    p.booking_offers.clear();
    p.booking_offers.resize(2);
    w->update_topbar();
    // Two offers are present, yet booking shows no badge, because no rule for it is registered
    // here.
    EXPECT_EQ(w->active_badges().count("booking"), 0u);

    // A counted track lights the probe after every refresh; a visit clears
    // the mark and tells the rule once.
    p.tracks.emplace_back("Demo", "Techno", 0.5, p.name, 1);
    w->update_topbar();
    // One unreleased track makes the probe's rule return a dot on the next refresh.
    EXPECT_EQ(w->active_badges().at("probe_badge"), QString::fromUtf8("●"));
    const int seen = probe_seen;
    w->switch_tab("probe_badge");
    EXPECT_EQ(w->active_badges().count("probe_badge"), 0u);
    // The visit function ran exactly once for this switch.
    EXPECT_EQ(probe_seen, seen + 1);
    for (auto* b : w->navbar()->buttons()) EXPECT_FALSE(b->text().endsWith(QString::fromUtf8("●"))) << "no group";
    w->update_topbar();
    EXPECT_EQ(w->active_badges().count("probe_badge"), 1u);
    // Once the only counted track is released, the rule returns an empty string and the badge goes
    // away.
    p.tracks.back().released = true;
    w->update_topbar();
    EXPECT_EQ(w->active_badges().count("probe_badge"), 0u);
}

TEST_F(Window, LetterShortcutsOpenPagesOnlyWhilePlaying) {
    // The game's own letters are checked where its libraries are composed.
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_W, "probe_plain"}, {Qt::Key_B, "probe_badge"}, {Qt::Key_S, "probe_badge"}};
    for (const auto& [key, id] : keys) {
        // Each key is sent to the window itself. After S the active page is still probe_badge from
        // the B before it.
        QTest::keyClick(w.get(), key);
        EXPECT_EQ(w->active_tab(), id) << "S belongs to no row here";
    }

    // A letter typed into a text field stays there.
    override_tab_builder("plan", [](Player&, GameState&, PageContext&) {
        auto* p = new BgWidget;
        auto* col = new QVBoxLayout(p);
        auto* edit = new QLineEdit;
        edit->setObjectName("edit");
        col->addWidget(edit);
        return p;
    });
    w->switch_tab("plan");
    auto* edit = page()->findChild<QLineEdit*>("edit");
    edit->setFocus();
    // Keys typed into the focused line edit stay there: a lowercase b appears, and Return neither
    // switches the page nor ends the week.
    QTest::keyClick(edit, Qt::Key_B);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "b");
    EXPECT_EQ(w->active_tab(), "plan");
    EXPECT_EQ(w->end_weeks, 0);
    override_tab_builder("plan", nullptr);
    w->switch_tab("dashboard");

    // Return ends the week.
    w->setFocus();
    // With the focus on the window, Return emits the footer's end-week request once.
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->end_weeks, 1);

    // Nothing fires while a dialog is open.
    QDialog dlg(w.get());
    // Inside the dialog's own loop, B and Return sent to the dialog, and B sent to the window,
    // change neither the page nor the week count.
    auto ran = tvtest::on_modal<QDialog>([&](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_B);
        QTest::keyClick(&d, Qt::Key_Return);
        QTest::keyClick(w.get(), Qt::Key_B);
        d.reject();
    });
    dlg.exec();
    ASSERT_TRUE(*ran);
    EXPECT_EQ(w->active_tab(), "dashboard");
    EXPECT_EQ(w->end_weeks, 1);

    // After the game is over the letters rest; the pages stay usable.
    w->gs()->phase = "gameover";
    // In the gameover phase neither B nor Return has any effect.
    QTest::keyClick(w.get(), Qt::Key_B);
    EXPECT_EQ(w->active_tab(), "dashboard");
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->end_weeks, 1);
}

TEST_F(Window, ToastsStackUpwardsAndLeaveAfterTheirOwnTime) {
    ASSERT_EQ(w->size(), QSize(1280, 800));
    w->_show_toast(QString::fromUtf8("⚡"), "first", "#DC3C3C");
    w->_show_toast("i", "second", "#3CDC64");
    w->_show_toast("i", "third", "#FFDC3C");
    ASSERT_EQ(w->active_toasts().size(), 3u);
    QLabel* a = w->active_toasts()[0];
    QLabel* b = w->active_toasts()[1];
    QLabel* c = w->active_toasts()[2];
    EXPECT_EQ(a->text(), QString::fromUtf8("⚡  first"));
    for (QLabel* tl : {a, b, c}) EXPECT_EQ(tl->geometry().right() + 1, 1260);
    // Toasts stack upwards from 70 px above the window's bottom. Each one sits its own height plus
    // an 8 px gap above the one before.
    const int base = 800 - 70;
    EXPECT_EQ(a->y(), base - a->height());
    EXPECT_EQ(b->y(), a->y() - (b->height() + 8));
    EXPECT_EQ(c->y(), b->y() - (c->height() + 8));
    // The measured toast height is written to the test report.
    RecordProperty("toast_height", a->height());
    // With 38 px toasts: a sits at 730 − 38 = 692, b at 692 − 46 = 646, and c at 646 − 46 = 600.
    // Other font metrics skip these exact figures.
    if (a->height() == 38) {
        EXPECT_EQ(a->y(), 692);
        EXPECT_EQ(b->y(), 646);
        EXPECT_EQ(c->y(), 600);
    }
    // Each toast leaves after its own time: three and a half seconds of its
    // own clock; when the first one's is up, it goes while the two shown
    // later stay.
    for (QLabel* tl : {a, b, c}) {
        const QList<QTimer*> own = pending(tl, "toast_timeout");
        ASSERT_EQ(own.size(), 1);
        // Each toast owns one timer of 3500 ms, set as a precise timer.
        EXPECT_EQ(own.front()->interval(), 3500);
        EXPECT_EQ(own.front()->timerType(), Qt::PreciseTimer);
    }
    QPointer<QLabel> first = a;
    time_up(a, "toast_timeout");
    // Firing a's timer removes it from the list. The wait of up to 10 s lets its deletion happen,
    // after which the QPointer is null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));
    ASSERT_EQ(w->active_toasts().size(), 2u);
    // A new toast counts only the toasts still listed; the others keep their place.
    const int b_y = b->y();
    w->_show_toast("i", "fourth", "#00DCC8");
    QLabel* d = w->active_toasts().back();
    EXPECT_EQ(w->active_toasts().size(), 3u);
    // The new toast is placed above the two toasts still listed: 730 − d's height − (b's height +
    // 8) − (c's height + 8). b does not move down into a's old place.
    EXPECT_EQ(d->y(), base - d->height() - (b->height() + 8) - (c->height() + 8));
    EXPECT_EQ(b->y(), b_y);
    // Then the second and third go; the fourth, shown last, stays.
    QPointer<QLabel> fourth = d;
    time_up(b, "toast_timeout");
    time_up(c, "toast_timeout");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->active_toasts().size() == 1u; }, 10000));
    tvtest::flush_deletes();
    EXPECT_FALSE(fourth.isNull());
    EXPECT_EQ(w->active_toasts().back(), d);
    // The fourth toast is the window's only direct QLabel child, so the removed toasts were
    // deleted, not just hidden.
    EXPECT_EQ(w->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(Window, EveryMessageIsEmptiedFiveSecondsAfterItsOwnCall) {
    QLabel* msg = w->footer()->msg_lbl;
    // msg_clear timers may already be pending from the game's start, so later counts are taken
    // relative to this one.
    const qsizetype before = pending(msg, "msg_clear").size();
    w->set_msg("first");
    // Without a colour argument the message is shown in green, #3CDC64.
    EXPECT_EQ(w->footer()->msg_color(), "#3CDC64");
    const QList<QTimer*> first_call = pending(msg, "msg_clear");
    ASSERT_EQ(first_call.size(), before + 1);
    QPointer<QTimer> first_timer = first_call.back();
    w->set_msg("second", "#DC3C3C");
    EXPECT_EQ(msg->text(), "second");
    EXPECT_EQ(text_colour(msg), QColor("#DC3C3C"));
    // The second call leaves the first call's timer running beside its own.
    const QList<QTimer*> both = pending(msg, "msg_clear");
    ASSERT_EQ(both.size(), before + 2);
    ASSERT_TRUE(first_timer && first_timer->isActive());
    for (QTimer* t : both.mid(before)) {
        // Each call's timer waits 5000 ms on a precise timer.
        EXPECT_EQ(t->interval(), 5000);
        EXPECT_EQ(t->timerType(), Qt::PreciseTimer);
    }
    // Firing only the first timer clears the label even though it now shows the second message,
    // because a timer clears whatever text is there.
    first_timer->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return msg->text().isEmpty(); }, 3000))
        << "the first call's timer empties the second message";
}

TEST_F(Window, FooterButtonsReachTheWindow) {
    QTest::mouseClick(w->footer()->week_btn, Qt::LeftButton);
    QTest::mouseClick(w->footer()->stats_btn, Qt::LeftButton);
    QTest::mouseClick(w->footer()->save_btn, Qt::LeftButton);
    EXPECT_EQ(w->end_weeks, 1);
    EXPECT_EQ(w->stats, 1);
    EXPECT_EQ(w->saves, 1);

    w->set_msg("kept");
    load_language("en");
    // retranslate relabels the buttons in English but leaves the current message as it is.
    w->footer()->retranslate();
    EXPECT_EQ(w->footer()->week_btn->text(), q(t("footer_week_btn")));
    EXPECT_EQ(w->footer()->msg_lbl->text(), "kept");
}

TEST_F(Window, F11OnTheFooterSwitchesFullScreenAndRemembersIt) {
    w->footer()->save_btn->setFocus();
    // F11 on a focused footer button switches to full screen and writes the flag to settings.json.
    // Escape leaves full screen and writes false, and a second Escape keeps the window as it is.
    QTest::keyClick(w->footer()->save_btn, Qt::Key_F11);
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_EQ(read_file(userdata_path("settings.json")), "{\"fullscreen\": true}");
    QTest::keyClick(w->footer()->save_btn, Qt::Key_Escape);
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_EQ(read_file(userdata_path("settings.json")), "{\"fullscreen\": false}");
    QTest::keyClick(w->footer()->save_btn, Qt::Key_Escape);
    EXPECT_FALSE(w->isFullScreen());
}

TEST_F(Window, ExitToMenuAsksFirstAndKeepsTheWindowFields) {
    // These window fields are set before leaving, so the end of the test can show which of them
    // survive a new game.
    w->set_last_week_results({{"RIVAL", Json{{"events", Json::array()}}}});
    w->set_last_label_section("demo");

    // Cancel keeps the game state and the bars.
    auto cancel = tvtest::on_modal<ExitDialog>([](ExitDialog& d) { QTest::mouseClick(d.cancel_btn, Qt::LeftButton); });
    QTest::mouseClick(w->footer()->exit_btn, Qt::LeftButton);
    ASSERT_TRUE(*cancel);
    ASSERT_NE(w->gs(), nullptr);
    EXPECT_TRUE(w->footer()->isVisible());

    QRect dialog_rect;
    auto confirm = tvtest::on_modal<ExitDialog>([&](ExitDialog& d) {
        dialog_rect = d.geometry();
        QTest::mouseClick(d.confirm_btn, Qt::LeftButton);
    });
    QTest::mouseClick(w->footer()->exit_btn, Qt::LeftButton);
    ASSERT_TRUE(*confirm);
    // The confirm dialog is 520 by 170 and centred on the window.
    EXPECT_EQ(dialog_rect.size(), QSize(520, 170));
    EXPECT_EQ(dialog_rect.center(), w->geometry().center());
    // Confirming drops the game state, hides all three bars and leaves the menu screen as the only
    // page.
    EXPECT_EQ(w->gs(), nullptr);
    EXPECT_FALSE(w->topbar()->isVisible() || w->navbar()->isVisible() || w->footer()->isVisible());
    tvtest::flush_deletes();
    ASSERT_EQ(w->stack()->count(), 1);
    EXPECT_NE(qobject_cast<MenuScreen*>(page()), nullptr);

    // Without a game no key does anything.
    const auto active = w->active_tab();
    QTest::keyClick(w.get(), Qt::Key_W);
    QTest::keyClick(w.get(), Qt::Key_Return);
    EXPECT_EQ(w->active_tab(), active);
    EXPECT_EQ(w->end_weeks, 0);
    // update_topbar is also called with no game in progress.
    w->update_topbar();

    // The menu's signals reach the window.
    QTest::mouseClick(page()->findChild<QPushButton*>("menu_new_game"), Qt::LeftButton);
    QTest::mouseClick(page()->findChild<QPushButton*>("menu_load_game"), Qt::LeftButton);
    QTest::mouseClick(page()->findChild<QPushButton*>("menu_highscores"), Qt::LeftButton);
    EXPECT_EQ(w->new_games, 1);
    EXPECT_EQ(w->loads, 1);
    EXPECT_EQ(w->highscores, 1);

    // A new game forgets the last game's turn and keeps the label section.
    tvtest::start_game(*w);
    EXPECT_TRUE(w->last_week_results().empty());
    EXPECT_EQ(w->last_label_section(), "demo");
    EXPECT_EQ(w->gs()->phase, "playing");
    EXPECT_EQ(stub_title(page()), QString::fromUtf8("── DASHBOARD ──"));
}

TEST_F(Window, AFailingPageLeavesAnEmptyAreaAndTheWindowRunning) {
    override_tab_builder("dashboard", [](Player&, GameState&, PageContext&) -> QWidget* {
        throw std::runtime_error("dashboard broke");
    });
    // The builder throws, and the window logs exactly one crash entry with the message. It leaves
    // the page area empty and stays open.
    Q_EMIT w->navbar()->sig_tab("dashboard");
    tvtest::flush_deletes();
    EXPECT_EQ(w->stack()->count(), 0);
    EXPECT_EQ(tvtest::crash_entries(), 1);
    EXPECT_NE(read_file(crash_log_path()).find("dashboard broke"), std::string::npos);
    EXPECT_TRUE(w->isVisible());
    override_tab_builder("dashboard", nullptr);
    // With the override removed, the next switch builds a page again.
    Q_EMIT w->navbar()->sig_tab("plan");
    tvtest::flush_deletes();
    EXPECT_EQ(w->stack()->count(), 1);

    // Without a current player the area stays empty.
    w->gs()->players.clear();
    // With no players there is no current player, so switch_tab builds nothing.
    w->switch_tab("shop");
    EXPECT_EQ(w->stack()->count(), 0);
    w->update_topbar();
}

TEST_F(Window, TutorialStepsForwardBackAndSkip) {
    const auto steps = get_tutorial_steps();
    ASSERT_EQ(steps.size(), 8u);
    std::vector<std::string> titles;
    // Four dialogs are answered in turn. Each button or key closes the current step and opens the
    // next or previous one.
    auto done = drive<TutorialDialog>({
        [&](TutorialDialog& d) {  // step 1: no way back
            titles.push_back(d.title->text().toStdString());
            EXPECT_FALSE(d.back_btn->isEnabled());
            EXPECT_EQ(d.progress->value(), 1);
            EXPECT_EQ(d.progress->maximum(), 8);
            // Back is disabled on the first step, so Left does nothing. Right moves on like Next.
            QTest::keyClick(&d, Qt::Key_Left);
            EXPECT_TRUE(d.isVisible());
            QTest::keyClick(&d, Qt::Key_Right);
        },
        [&](TutorialDialog& d) {  // step 2
            titles.push_back(d.title->text().toStdString());
            QTest::mouseClick(d.next_btn, Qt::LeftButton);
        },
        [&](TutorialDialog& d) {  // step 3: back
            titles.push_back(d.title->text().toStdString());
            EXPECT_EQ(d.next_btn->text(), q(t("btn_continue")));
            QTest::mouseClick(d.back_btn, Qt::LeftButton);
        },
        [&](TutorialDialog& d) {  // step 2 again, then Escape skips
            titles.push_back(d.title->text().toStdString());
            // Only the first step counts as completed, although the second was once left with
            // Next.
            EXPECT_EQ(w->tutorial().completed, (std::set<std::string>{steps[0].id}));
            QTest::keyClick(&d, Qt::Key_Escape);
        },
    });
    // The help button starts the tour.
    QTest::mouseClick(w->topbar()->btn_help, Qt::LeftButton);
    // Waits until all four actions have run and no modal widget is left.
    wait_for([&] { return *done == 4 && !QApplication::activeModalWidget(); });
    ASSERT_EQ(*done, 4u);
    // Each title starts with a bulb and two spaces.
    const std::string bulb = "💡  ";
    EXPECT_EQ(titles, (std::vector<std::string>{bulb + steps[0].title, bulb + steps[1].title, bulb + steps[2].title,
                                                bulb + steps[1].title}));
    // Escape turns the tutorial off and schedules no following step.
    EXPECT_FALSE(w->tutorial().active);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(pending(w.get(), "tutorial_next").empty()) << "skipping leaves no step to follow";
}

TEST_F(Window, LastTutorialStepEndsTheTour) {
    const auto steps = get_tutorial_steps();
    w->tutorial().active = true;
    // Completing the first seven steps leaves only the last one open.
    for (int i = 0; i < 7; ++i) w->tutorial().complete(steps[i].id);
    auto done = drive<TutorialDialog>({[&](TutorialDialog& d) {
        // On the last step Next reads done_check and the counter shows 8 of 8.
        EXPECT_EQ(d.next_btn->text(), q(t("done_check")));
        EXPECT_EQ(d.counter->text(), q(t("tip_counter", {{"current", 8}, {"total", 8}})));
        QTest::mouseClick(d.next_btn, Qt::LeftButton);
    }});
    w->_show_tutorial(steps[7]);
    // _show_tutorial returns only after its dialog closes, so the action has already run here.
    ASSERT_EQ(*done, 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(pending(w.get(), "tutorial_next").empty()) << "the last step has none to follow";
    EXPECT_EQ(w->tutorial().completed.size(), 8u);

    // Closing the dialog any other way leaves the step open; inactive shows nothing.
    w->tutorial().completed.erase(steps[3].id);
    // Rejecting the dialog, rather than pressing Next, leaves step 3 uncompleted and the tutorial
    // still active.
    auto closed = drive<TutorialDialog>({[](TutorialDialog& d) { d.reject(); }});
    w->_show_tutorial(steps[3]);
    EXPECT_EQ(*closed, 1u);
    EXPECT_EQ(w->tutorial().completed.count(steps[3].id), 0u);
    EXPECT_TRUE(w->tutorial().active);
    // Once the tutorial is disabled, neither a step nor nullopt opens a dialog. No poller is
    // armed, so a dialog here would never be closed.
    w->tutorial().disable();
    w->_show_tutorial(steps[3]);
    w->_show_tutorial(std::nullopt);
}

TEST(WindowStart, NewGameShowsTheFirstTutorialStepLater) {
    auto w = counting_window();
    std::string shown;
    auto done = drive<TutorialDialog>({[&](TutorialDialog& d) {
        shown = d.title->text().toStdString();
        QTest::keyClick(&d, Qt::Key_Escape);
    }});
    // The true argument starts the game with the tutorial. The first step waits for the event loop
    // instead of showing inside start_game.
    tvtest::start_game(*w, true);
    EXPECT_EQ(*done, 0u) << "not at once";
    wait_for([&] { return *done == 1; });
    EXPECT_EQ(shown, "💡  " + get_tutorial_steps()[0].title);
    // Escape on that first step turns the tutorial off.
    EXPECT_FALSE(w->tutorial().active);
}

class Agreement : public ::testing::Test {
protected:
    void SetUp() override {
        tvtest::fresh_look();
        // The hook records exit codes instead of ending the process, and TearDown removes it
        // again.
        TonvelarApp::set_exit_hook([this](int code) { exits.push_back(code); });
    }
    void TearDown() override { TonvelarApp::set_exit_hook(nullptr); }
    std::vector<int> exits;
};

TEST_F(Agreement, ShownUntilAcceptedWithTheBoxTicked) {
    // The config file already holds another key. Accepting must add eula_accepted and keep that
    // key.
    write_json_file(home_config_path(), Json{{"hide_catalog_hint", true}});
    bool error_shown = false, still_open = false;
    QString terms;
    auto ran = tvtest::on_modal<EulaDialog>([&](EulaDialog& d) {
        terms = d.terms_url();
        // Accepting without the box ticked shows the error label and keeps the dialog open. The
        // second press, with the box ticked, accepts.
        QTest::mouseClick(d.accept_btn, Qt::LeftButton);
        error_shown = d.error_lbl->isVisible();
        still_open = d.isVisible();
        d.checkbox->setChecked(true);
        QTest::mouseClick(d.accept_btn, Qt::LeftButton);
    });
    CountingApp w;
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(error_shown);
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(read_json_file(home_config_path()), (Json{{"hide_catalog_hint", true}, {"eula_accepted", true}}));
    // The terms link is the publisher site from the cover loader settings followed by /eula.
    EXPECT_EQ(terms, q(media::cover_loader_settings().publisher_site + "/eula"));
    // After accepting, the window starts on the menu screen.
    EXPECT_NE(qobject_cast<MenuScreen*>(w.stack()->currentWidget()), nullptr);

    // Accepted once: never again.
    auto again = tvtest::on_modal<EulaDialog>([](EulaDialog& d) { d.reject(); }, 200);
    // The second window starts without the dialog, so the lambda never runs.
    CountingApp second;
    EXPECT_FALSE(*again);
}

TEST_F(Agreement, DecliningOrEscapeEndsTheProgram) {
    auto declined = tvtest::on_modal<EulaDialog>([](EulaDialog& d) { QTest::mouseClick(d.decline_btn, Qt::LeftButton); });
    { CountingApp w; }
    ASSERT_TRUE(*declined);
    auto escaped = tvtest::on_modal<EulaDialog>([](EulaDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    { CountingApp w; }
    ASSERT_TRUE(*escaped);
    // Declining and Escape both request exit code 0, and no config file is written.
    EXPECT_EQ(exits, (std::vector<int>{0, 0}));
    EXPECT_FALSE(std::filesystem::exists(home_config_path()));
    EXPECT_EQ(tvtest::crash_entries(), 0);
}

TEST_F(Agreement, ABrokenConfigurationFileIsNeverOverwritten) {
    { std::ofstream(home_config_path()) << "{ \"eula_accepted\": tru"; }
    // At each start the unreadable file makes the dialog appear again. Accepting leaves the file
    // byte for byte as it was, and the program does not exit.
    for (int start = 0; start < 2; ++start) {
        auto ran = tvtest::on_modal<EulaDialog>([](EulaDialog& d) {
            d.checkbox->setChecked(true);
            QTest::mouseClick(d.accept_btn, Qt::LeftButton);
        });
        CountingApp w;
        ASSERT_TRUE(*ran) << "shown again at start " << start;
        EXPECT_EQ(read_file(home_config_path()), "{ \"eula_accepted\": tru");
    }
    EXPECT_TRUE(exits.empty());
}
