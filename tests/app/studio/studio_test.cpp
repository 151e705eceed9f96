// The studio page as a player uses it: the start of a session and why it is
// off, releasing and promoting tracks, and one whole session clicked through
// (beat, melody with a studio incident, mix, decisions, naming) before the
// week ends.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "../frame/frame_support.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/page_kit.hpp"
#include "app/studio/production_session.hpp"
#include "app/studio/studio_pages.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/content/names.hpp"
#include "core/economy/charts.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"
#include "core/turn/end_week.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tv::ui;
using tvtest::B;
using tvtest::I;
using tvtest::R;
using tvtest::Script;
using tvtest::U;

namespace {

// Drives the studio page ("produktion") and the StudioSessionDialog of a started German game the
// way a player uses them. Game makes the window, starts the game and plans 10 production hours,
// copying that plan into the locked plan that the start button goes by; open() switches to the
// page and flushes deferred deletions, so lookups by object name find the rebuilt widgets. The
// session tests install a ScriptedRandom through ScopedRng so that every draw is fixed in order,
// answer the modal dialog with tvtest::on_modal, and check at the end that the script was used up.
// Popups that open above the session are answered by polling QTimers registered with track_poller
// and stopped with stop_pollers.
struct Game {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    Game() {
        load_language("de");
        register_studio_pages();
        tvtest::start_game(*w);
        // Ten hours is the smallest amount the start test finds enabled; 9 is refused.
        p().week_plan["production"] = 10;
        p()._locked_week_plan = p().week_plan;
    }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }
    // Switching rebuilds the page; flushing deferred deletions means lookups find only the new
    // widgets.
    void open() {
        w->switch_tab("produktion");
        tvtest::flush_deletes();
    }
    template <class T>
    T* find(const char* name) {
        return w->findChild<T*>(name);
    }
    QString footer() const { return w->footer()->msg_lbl->text(); }
};

// The assertion ends only this helper: after a null widget the test goes on, with the failure
// recorded.
void click(QWidget* w) {
    ASSERT_TRUE(w);
    QTest::mouseClick(w, Qt::LeftButton);
}

// A Techno track of the given quality, released or not.
Track track(const std::string& title, bool released, double quality = 0.6) {
    Track t(title, "Techno", quality, "Anna", 1);
    t.released = released;
    return t;
}

// Widgets placed into a shown dialog appear at the next turn of the loop:
// wait until the phase's content is the only one and on screen.
void settle_and(QWidget& d) {
    // Waits up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&d] {
        const auto contents = d.findChildren<QWidget*>("session_content");
        return contents.size() == 1 && contents[0]->isVisible();
    }, 2000));
}

}  // namespace

TEST(StudioPage, StartButtonStates) {
    Game g;
    struct Case {
        int hours;
        bool done_this_week;
        bool enabled;
        const char* hint;  // the hint's translated text, or none
    };
    // 10 hours is enough; 9 falls one short; 30 are refused because this week's session has
    // already been held.
    const Case cases[] = {{10, false, true, nullptr},
                          {9, false, false, "prod_hours_missing"},
                          {30, true, false, "prod_done_hint"}};
    for (const Case& k : cases) {
        (*g.p()._locked_week_plan)["production"] = k.hours;
        // -1 marks that no session was held this week.
        g.p()._prod_done_week = k.done_this_week ? g.gs().current_week : -1;
        // Each case rebuilds the page, which reads the changed plan.
        g.open();
        auto* start = g.find<QPushButton>("prod_start_btn");
        ASSERT_TRUE(start) << k.hours;
        EXPECT_EQ(start->isEnabled(), k.enabled) << k.hours;
        auto* hint = g.find<QLabel>("prod_start_hint");
        if (!k.hint) {
            EXPECT_FALSE(hint);
            continue;
        }
        ASSERT_TRUE(hint);
        // The missing-hours hint carries how many hours are short and how many are planned: 1 and
        // 9.
        const QString expected = std::string(k.hint) == "prod_hours_missing"
                                     ? tq(k.hint, {{"missing", 1LL}, {"current", 9LL}})
                                     : tq(k.hint);
        EXPECT_EQ(hint->text(), expected);
    }
    // A new game before its first week end: the plan being edited counts.
    g.p()._locked_week_plan.reset();
    g.p()._prod_done_week = -1;
    g.open();
    EXPECT_TRUE(g.find<QPushButton>("prod_start_btn")->isEnabled());

    // Without licensed production software the strip names the cracked one
    // and its real crash risk; the mixtape and remix tabs wait for their pages.
    g.p().software = {"pirated_daw"};
    g.open();
    EXPECT_TRUE(g.find<QLabel>("strip_software")->text().contains("PIRATIERTE DAW"));
    EXPECT_TRUE(g.find<QLabel>("strip_hours")->text().contains("50%"));
    auto* tabs = g.find<QTabWidget>("studio_tabs");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The inner pages are built when their tab is first opened. The remix
    // page lives in this library; the mixtape page in another, which this
    // test does not register.
    EXPECT_FALSE(g.find<QWidget>("inner_empty_mixtape"));
    // Opening tab 1 builds the mixtape page, which shows its empty placeholder.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(g.find<QWidget>("inner_empty_mixtape"));
    tabs->setCurrentIndex(2);
    // The remix tab holds its one built page and no placeholder.
    EXPECT_FALSE(g.find<QWidget>("inner_empty_remix"));
    EXPECT_EQ(tabs->widget(2)->layout()->count(), 1);
}

TEST(StudioPage, GenreChoiceIsRememberedAndRefusalsChangeNothing) {
    Game g;
    g.open();
    auto* genre = g.find<QComboBox>("genre_box");
    ASSERT_TRUE(genre);
    EXPECT_EQ(genre->currentIndex(), 0);  // automatic
    EXPECT_TRUE(g.find<QLabel>("bpm_hint")->text().isEmpty());
    const int house = genre->findData("House");
    ASSERT_GT(house, 0);
    // A chosen genre shows its BPM hint.
    genre->setCurrentIndex(house);
    EXPECT_TRUE(g.find<QLabel>("bpm_hint")->text().startsWith("BPM: "));
    // The box shows "Commercial"; the player keeps it as "commercial".
    g.find<QComboBox>("style_box")->setCurrentText("Commercial");

    // Too few hours at the click (the plan changed after the page was
    // built): the choice is kept, the refusal shown, no session opens.
    (*g.p()._locked_week_plan)["production"] = 4;
    // With only 4 hours the click is refused, yet the chosen genre and style are already stored on
    // the player.
    click(g.find<QPushButton>("prod_start_btn"));
    EXPECT_EQ(g.footer(), tq("produktion_min_hours"));
    EXPECT_EQ(g.p()._prod_genre, "House");
    EXPECT_EQ(g.p()._prod_style, "commercial");
    EXPECT_TRUE(g.p().tracks.empty());

    g.open();
    EXPECT_EQ(g.find<QComboBox>("genre_box")->currentData().toString(), "House");
    EXPECT_EQ(g.find<QComboBox>("style_box")->currentText(), "Commercial");
    // A remembered genre that is no longer listed falls back to automatic.
    g.p()._prod_genre = "Polka Step";
    g.open();
    EXPECT_EQ(g.find<QComboBox>("genre_box")->currentIndex(), 0);
}

TEST(StudioPage, ReleaseAndPromotion) {
    Game g;
    Player& p = g.p();
    // With neither a distributor nor a label, the release button is off and says why.
    p.distributor.reset();
    p.label_contract.reset();
    p.tracks = {track("Nachtflug", false)};
    g.open();
    auto* release = g.find<QPushButton>("release_0");
    ASSERT_TRUE(release);
    EXPECT_FALSE(release->isEnabled());
    EXPECT_EQ(release->text(), tq("no_distributor"));

    // A label deal is enough to release.
    p.label_contract.emplace();
    p.label_contract->active = true;
    g.open();
    release = g.find<QPushButton>("release_0");
    ASSERT_TRUE(release->isEnabled());
    EXPECT_EQ(release->text(), "VERÖFFENTLICHEN");
    click(release);
    tvtest::flush_deletes();
    // Once released, the track leaves the list of tracks to release, which then shows its empty
    // label, and appears as the first released frame.
    EXPECT_TRUE(p.tracks[0].released);
    EXPECT_FALSE(g.footer().isEmpty());
    EXPECT_TRUE(g.find<QLabel>("prod_no_tracks"));
    EXPECT_TRUE(g.find<QFrame>("released_0"));

    // Promotion only for a track of the player's in the chart; 200 is enough.
    ASSERT_TRUE(g.gs().chart_system);
    auto& entries = g.gs().chart_system->entries;
    // All of the player's chart entries are removed, so no promotion button can show.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const ChartEntry& e) { return e.belongs_to_human(); }),
                  entries.end());
    g.open();
    EXPECT_FALSE(g.find<QPushButton>("promo_0"));
    // An entry owned by the human with the track's title makes the promotion button appear.
    ChartEntry mine;
    mine.title = "Nachtflug";
    mine.owner = "human";
    mine.hype = 0.5;
    entries.push_back(mine);
    // 199 is one short of the 200 that promotion costs, so the button is off and has a tooltip.
    p.money = 199;
    g.open();
    ASSERT_TRUE(g.find<QPushButton>("promo_0"));
    EXPECT_FALSE(g.find<QPushButton>("promo_0")->isEnabled());
    EXPECT_EQ(g.find<QPushButton>("promo_0")->toolTip(), tq("promo_no_money"));
    p.money = 200;
    g.open();
    click(g.find<QPushButton>("promo_0"));
    tvtest::flush_deletes();
    // 200 − 200 leaves nothing.
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_EQ(g.footer(), tq("promo_success", {{"title", std::string("Nachtflug")}}));
    EXPECT_TRUE(g.find<QLabel>("promo_running_0"));

    // More than eight released: the last eight are listed, the header counts all.
    for (int i = 1; i <= 9; ++i) p.tracks.push_back(track("Track " + std::to_string(i), true));
    g.open();
    EXPECT_FALSE(g.find<QFrame>("released_1"));
    EXPECT_TRUE(g.find<QFrame>("released_2"));
    EXPECT_TRUE(g.find<QFrame>("released_9"));
    bool header = false;
    for (QLabel* l : g.w->findChildren<QLabel*>())
        header = header || l->text() == tq("prod_released_header", {{"n", 10LL}});
    EXPECT_TRUE(header);
}

// The unlicensed software crashing at the start spends the week without a track.
TEST(ProductionSession, CrashAtTheStartSpendsTheWeek) {
    Game g;
    g.p().software = {"pirated_daw"};
    g.p()._prod_genre = std::nullopt;
    g.open();
    // A single draw of 0.1 makes the cracked software crash at the start; finished() shows later
    // that nothing more was drawn.
    auto r = std::make_shared<tvtest::ScriptedRandom>(Script{R(0.1)});
    ScopedRng scope(r);
    // Answers the modal dialog when it opens: the dialog must show the crash, and its action
    // button closes it.
    auto ran = tvtest::on_modal<StudioSessionDialog>([](StudioSessionDialog& d) {
        EXPECT_TRUE(d.session().crashed);
        EXPECT_EQ(d.findChild<QLabel*>("session_status")->text(), tq("studio_crash_start"));
        QTest::mouseClick(d.findChild<QPushButton*>("session_action"), Qt::LeftButton);
    });
    click(g.find<QPushButton>("prod_start_btn"));
    tvtest::flush_deletes();
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(r->finished());
    // The crash still marks this week's session as held, so the start button is off.
    EXPECT_EQ(g.p()._prod_done_week, g.gs().current_week);
    EXPECT_TRUE(g.p().tracks.empty());
    EXPECT_FALSE(g.find<QPushButton>("prod_start_btn")->isEnabled());
    // Stops any poller still running, so none outlives the window.
    tvtest::stop_pollers();
}

TEST(ProductionSession, WholeSessionWithIncidentAndNaming) {
    Game g;
    Player& p = g.p();
    // Licensed software, no gear, no skill and 30 €, which is too little for the 50 € studio
    // mastering offered later.
    p.software = {"ableton_intro"};
    p.prod_equipment.clear();
    p.skill_production = 0;
    p.money = 30;
    const int week = g.gs().current_week;
    g.open();
    auto* genre = g.find<QComboBox>("genre_box");
    genre->setCurrentIndex(genre->findData("House"));

    // Four draws of 0.99 pass a stage with no event; they are used after the beat and again after
    // the mix.
    const Script quiet{R(0.99), R(0.99), R(0.99), R(0.99)};
    Script script = quiet;                                              // after the beat
    for (long long n : {0, 1, 2, 3}) script.push_back(B(n));            // C D E G
    for (auto d : {R(0.01), R(0.99), R(0.99), R(0.99), B(0)}) script.push_back(d);  // the disk fills up
    // Each of the five bands draws a start of 20 and a target of 50, which the sliders and ticks
    // below reflect.
    for (int i = 0; i < 5; ++i) {
        script.push_back(I(20));  // start
        script.push_back(I(50));  // target
    }
    script.insert(script.end(), quiet.begin(), quiet.end());           // after the mix
    for (auto d : {B(0), B(0), I(7), U(0.5), U(125.0)}) script.push_back(d);  // key, title, number, skill, tempo
    auto r = std::make_shared<tvtest::ScriptedRandom>(script);

    // The incident popup runs its own loop above the session's: a poller
    // answers it from inside.
    auto* answer = new QTimer;
    tvtest::track_poller(answer);
    answer->setInterval(5);
    bool incident_seen = false;
    QObject::connect(answer, &QTimer::timeout, [&] {
        // Finds the dialog as the active modal widget or, failing that, among the window's
        // children; does nothing until a popup is open.
        auto* d = qobject_cast<StudioSessionDialog*>(QApplication::activeModalWidget());
        if (!d) d = g.w->findChild<StudioSessionDialog*>();
        if (!d || !d->incident_popup()) return;
        incident_seen = true;
        // Escape closes it like its button: the effect lands once.
        QTest::keyClick(d->incident_popup(), Qt::Key_Escape);
    });
    answer->start();

    // The quality just before the incident, which takes 0.08 off.
    double before_incident = 0;
    auto drive = [&](StudioSessionDialog& d) {
        auto action = d.findChild<QPushButton*>("session_action");
        auto phase = [&d] { return d.session().phase; };
        // The first click starts the beat, phase 1.
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_EQ(phase(), 1);
        for (int i = 1; i <= 3; ++i) {
            // Each click locks the button for a while; the next click is sent only once it
            // unlocks.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d.click_locked(); }, 2000));
            QTest::mouseClick(action, Qt::LeftButton);
            ASSERT_EQ(d.clicks(), i);
        }
        QTest::mouseClick(action, Qt::LeftButton);  // a fourth click counts for nothing
        EXPECT_EQ(d.clicks(), 3);
        const double beat = d.session().quality;
        EXPECT_GT(beat, 0.0);
        // The beat ends by itself, and phase 2 follows within three seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == 2; }, 3000));
        EXPECT_FALSE(incident_seen);

        QTest::mouseClick(action, Qt::LeftButton);  // show the sequence
        EXPECT_EQ(d.findChild<QLabel*>("melody_sequence")->text(), "C   D   E   G");
        auto* note_a = d.findChild<QPushButton*>("note_A");
        // Notes can be played once the sequence has been shown, which takes up to six seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return note_a->isEnabled(); }, 6000));
        // A in place of G gives three of four right, adding 0.75 × 0.3 = 0.225 to the quality.
        for (const char* n : {"note_C", "note_D", "note_E", "note_A"})
            QTest::mouseClick(d.findChild<QPushButton*>(n), Qt::LeftButton);
        EXPECT_EQ(d.findChild<QLabel*>("melody_sequence")->text(), QString::fromUtf8("✓ 3/4") + tq(" richtig"));
        EXPECT_NEAR(d.session().quality, beat + 0.75 * 0.3, 1e-9);
        before_incident = d.session().quality;
        // The scripted disk incident opens when the melody ends; the poller's Escape closes it, it
        // takes 0.08 off, and the mix phase follows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return incident_seen && phase() == 3; }, 4000));
        EXPECT_NEAR(d.session().quality, before_incident - 0.08, 1e-9);
        EXPECT_EQ(d.findChild<QLabel*>("session_result")->text(),
                  tq("studio_session_influenced", {{"event", tq("studio_dilemma_title_hdd").section('!', 0, 0).toStdString()}}));

        // Every band starts at the scripted 20; bands 0 to 3 are set to 55, near the target of 50,
        // and band 4 to 90, far from it.
        for (int i = 0; i < 5; ++i) {
            auto* s = d.findChild<QSlider*>(QString("band_%1").arg(i));
            ASSERT_TRUE(s);
            EXPECT_EQ(s->value(), 20);
            s->setValue(i == 4 ? 90 : 55);
        }
        // The tick shows for a band near its target and not for one far off.
        EXPECT_EQ(d.findChild<QLabel*>("band_tick_0")->text(), QString::fromUtf8("✓"));
        EXPECT_TRUE(d.findChild<QLabel*>("band_tick_4")->text().isEmpty());
        const double mixed = d.session().quality;
        QTest::mouseClick(action, Qt::LeftButton);
        // Traced: 0.4 × 0.5 + 0.8 × 0.3 = 0.44, which is under the cap of 1; times 0.35, that adds
        // 0.154.
        EXPECT_NEAR(d.session().quality, mixed + std::min(1.0, 0.4 * 0.5 + 0.8 * 0.3) * 0.35, 1e-9);
        ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == 4; }, 3000));

        // Studio mastering with 30 €: refused, nothing taken; self-mastering goes on.
        EXPECT_FALSE(d.findChild<QRadioButton*>("opt_genre_fit"));  // skill 0
        d.findChild<QRadioButton*>("opt_prod_master_studio")->click();
        // Studio mastering shows a cost of 50 €, more than the 30 € at hand.
        EXPECT_EQ(d.findChild<QLabel*>("decision_cost")->text(), QString::fromUtf8("-50€"));
        QTest::mouseClick(action, Qt::LeftButton);
        EXPECT_EQ(g.footer(), tq("shop_no_money"));
        EXPECT_EQ(phase(), 4);
        EXPECT_TRUE(p.tracks.empty());
        // Self-mastering costs nothing, and the track is made when the phase moves to 5.
        d.findChild<QRadioButton*>("opt_prod_master_self")->click();
        EXPECT_TRUE(d.findChild<QLabel*>("decision_cost")->text().isEmpty());
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_EQ(phase(), 5);
        ASSERT_EQ(p.tracks.size(), 1u);
        EXPECT_EQ(d.findChild<QLabel*>("session_status")->text(), tq("session_done"));

        auto* name = d.findChild<QLineEdit*>("track_name");
        ASSERT_TRUE(name);
        // The suggested name is the first title from the list plus the scripted number 7, written
        // as 007.
        EXPECT_EQ(name->placeholderText(), QString::fromStdString(TRACK_TITLES()[0] + " 007"));
        // The spaces around the typed name are dropped, so the track is called "Nachtflug".
        QTest::keyClicks(name, "  Nachtflug ");
        QTest::mouseClick(action, Qt::LeftButton);
    };
    {
        ScopedRng scope(r);
        auto ran = tvtest::on_modal<StudioSessionDialog>(drive, 3000);
        click(g.find<QPushButton>("prod_start_btn"));
        tvtest::flush_deletes();
        EXPECT_TRUE(*ran);
        // Every scripted draw was used; if not, the message gives how many were used.
        EXPECT_TRUE(r->finished()) << r->used() << " of " << script.size() << " draws";
    }
    answer->stop();

    ASSERT_EQ(p.tracks.size(), 1u);
    const Track& made = p.tracks[0];
    EXPECT_EQ(made.title, "Nachtflug");
    EXPECT_EQ(made.genre, "House");
    EXPECT_EQ(p.music_library.back()["title"], "Nachtflug");
    EXPECT_EQ(p.music_library.back()["bpm"], 125.0);
    // Self-mastering left the 30 € untouched.
    EXPECT_DOUBLE_EQ(p.money, 30);
    EXPECT_EQ(p._prod_done_week, week);
    // The footer gives the quality as a whole percentage, rounded.
    EXPECT_EQ(g.footer(), tq("msg_track_produced", {{"title", std::string("Nachtflug")},
                                                   {"quality", static_cast<long long>(std::llround(made.quality * 100))}}));
    // The page came back with the track to release and the week's session spent.
    ASSERT_TRUE(g.find<QFrame>("track_0"));
    EXPECT_FALSE(g.find<QPushButton>("prod_start_btn")->isEnabled());

    // The week ends as the window ends it (the core's two halves), and the
    // studio opens again.
    EXPECT_TRUE(p._prod_done_this_week);
    // Ending the week moves the game to the next week and clears the session flag, so the start
    // button is on again.
    EXPECT_TRUE(end_week_core(g.gs()).played.ran);
    EXPECT_EQ(g.gs().current_week, week + 1);
    EXPECT_FALSE(p._prod_done_this_week);
    g.open();
    EXPECT_TRUE(g.find<QPushButton>("prod_start_btn")->isEnabled());
    tvtest::stop_pollers();
}

// The page and the session in both languages, for a look at cut texts.
TEST(StudioScreens, BothLanguages) {
    Game g;
    Player& p = g.p();
    p.software = {"ableton_intro"};
    // Gear, two tracks to release and three released ones, two of which are in the chart, one of
    // those with promotion weeks running.
    p.prod_equipment = {"synth", "monitors", "interface"};
    p.skill_production = 0;
    p.tracks = {track("Nachtflug", false, 0.82), track("Tiefgarage", false, 0.45), track("Morgengrauen", true, 0.7)};
    p.tracks[2].streams = 12345;
    p.tracks.push_back(track("Ostkreuz", true, 0.9));
    p.tracks.push_back(track("Spree", true, 0.5));
    p.distributor = "distrokid";
    if (g.gs().chart_system)
        for (const char* title : {"Ostkreuz", "Spree"}) {
            ChartEntry e;
            e.title = title;
            e.owner = "human";
            e._promo_weeks = std::string(title) == "Spree" ? 2 : 0;
            g.gs().chart_system->entries.push_back(e);
        }
    // The folder comes from a macro; mkpath creates it if it is missing.
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        const QString prefix = dir + "/" + lang + "_";
        g.open();
        tvtest::settle_layout(g.w.get());
        EXPECT_TRUE(g.w->grab().save(prefix + "studio.png"));

        // The same draws as in the whole-session test, except that every band starts at its target
        // of 50; the melody notes C D E G are all played right.
        Script script{R(0.99), R(0.99), R(0.99), R(0.99), B(0), B(1), B(2), B(3),
                      R(0.01), R(0.99), R(0.99), R(0.99), B(0)};
        for (int i = 0; i < 10; ++i) script.push_back(I(50));
        for (int i = 0; i < 4; ++i) script.push_back(R(0.99));
        for (auto d : {B(0), B(0), I(7), U(0.5), U(125.0)}) script.push_back(d);
        ScopedRng scope(std::make_shared<tvtest::ScriptedRandom>(script));
        // The dialog is built directly on the player and shown, not opened through the start
        // button, so each phase can be saved as a picture.
        StudioSessionDialog d(p, g.gs(), *g.w, g.w.get());
        d.show();
        auto* action = d.findChild<QPushButton*>("session_action");
        EXPECT_TRUE(d.grab().save(prefix + "session_open.png"));
        QTest::mouseClick(action, Qt::LeftButton);
        settle_and(d);
        EXPECT_TRUE(d.grab().save(prefix + "session_beat.png"));
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !d.click_locked(); }, 2000));
            QTest::mouseClick(action, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.session().phase == 2; }, 3000));
        QTest::mouseClick(action, Qt::LeftButton);
        settle_and(d);
        EXPECT_TRUE(d.grab().save(prefix + "session_melody.png"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.findChild<QPushButton*>("note_A")->isEnabled(); }, 6000));
        // This poller stops itself at the first visible popup, saves the popup as a picture, then
        // closes it with its OK button.
        auto* answer = new QTimer;
        tvtest::track_poller(answer);
        answer->setInterval(5);
        QObject::connect(answer, &QTimer::timeout, [&d, prefix, answer] {
            if (!d.incident_popup() || !d.incident_popup()->isVisible()) return;
            answer->stop();
            EXPECT_TRUE(d.incident_popup()->grab().save(prefix + "session_incident.png"));
            QTest::mouseClick(d.incident_popup()->findChild<QPushButton*>("incident_ok"), Qt::LeftButton);
        });
        answer->start();
        for (const char* n : {"note_C", "note_D", "note_E", "note_G"})
            QTest::mouseClick(d.findChild<QPushButton*>(n), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.session().phase == 3; }, 4000));
        settle_and(d);
        EXPECT_TRUE(d.grab().save(prefix + "session_mix.png"));
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.session().phase == 4; }, 3000));
        d.findChild<QRadioButton*>("opt_prod_master_studio")->click();
        settle_and(d);
        EXPECT_TRUE(d.grab().save(prefix + "session_decisions.png"));
        d.findChild<QRadioButton*>("opt_prod_master_self")->click();
        QTest::mouseClick(action, Qt::LeftButton);
        ASSERT_EQ(d.session().phase, 5);
        settle_and(d);
        EXPECT_TRUE(d.grab().save(prefix + "session_done.png"));
        // Rejecting closes the dialog; the made track, its library entry and the week's session
        // mark are then undone, so the next language starts from the same state.
        d.reject();
        p.tracks.pop_back();
        p.music_library.pop_back();
        p._prod_done_week = -1;
    }
    // German again, for the tests that follow.
    load_language("de");
    tvtest::stop_pollers();
}
