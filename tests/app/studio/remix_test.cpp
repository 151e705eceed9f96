// The remix page played as a player would: offers accepted and declined, the
// choices, a wave-cut run with clicks on the canvas, and the delivery with its
// verdict.

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

#include "../frame/frame_support.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/studio/remix_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "app/studio/wave_canvas.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/remix.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"
#include "support/remix_fixture.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// A German game with the studio pages registered, set to week 10. The offer deadlines below are
// measured from that week.
struct Game {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    Game() {
        load_language("de");
        register_studio_pages();
        tvtest::start_game(*w);
        // With the game at week 10, an offer due in week 12 is two weeks away. The urgency test
        // reads exactly that as "W12(2W)".
        gs().current_week = 10;
    }
    Player& p() { return *w->gs()->current_player(); }
    GameState& gs() { return *w->gs(); }
    template <class T>
    T* find(const QString& name) {
        return w->findChild<T*>(name);
    }
    // Opens the remix page by its letter key and waits for it.
    RemixTab* open() {
        // The R key is sent from the dashboard. Deferred deletes are run after each step, so the
        // lookup finds the page the key built and not a deleted one.
        w->switch_tab("dashboard");
        tvtest::flush_deletes();
        QTest::keyClick(w.get(), Qt::Key_R);
        tvtest::flush_deletes();
        return find<RemixTab>("remix_tab");
    }
    // The button must exist and be enabled, and its name goes into any failure message. A failed
    // ASSERT here ends only this helper, by the rules of gtest. Deletes are flushed afterwards
    // because a click may rebuild the page.
    void click(const QString& name) {
        auto* b = find<QPushButton>(name);
        ASSERT_TRUE(b) << name.toStdString();
        ASSERT_TRUE(b->isEnabled()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        tvtest::flush_deletes();
    }
};

RemixOffer techno(const std::string& id, int deadline) { return tvtest::techno_remix_offer(id, deadline); }

// A finished remix with the given grade and streams. Its deadline of 9 already lies before the
// game's week 10.
RemixOffer delivered(const std::string& id, const std::string& grade, long long streams) {
    RemixOffer o = techno(id, 9);
    o.artist = "Artist " + id;
    o.status = "completed";
    o.grade = grade;
    o.streams_earned = streams;
    return o;
}

// Cuts every real transient once as it passes the cut line, until the run
// is over; the canvas runs on its own timers.
bool play_cleanly(WaveCanvas* canvas) {
    // Holds each transient already cut, so that one staying near the line over several polls gets
    // a single click.
    std::set<long long> cut;
    // Delivery or a page rebuild can delete the canvas; the guard then ends the wait as success
    // instead of touching a deleted widget.
    QPointer<WaveCanvas> alive(canvas);
    return QTest::qWaitFor(
        [&] {
            if (!alive) return true;
            const WaveCutRun& run = canvas->run();
            if (run.phase() == WaveCutRun::Phase::done) return true;
            // During the countdown nothing is clicked; the wait goes on.
            if (run.phase() != WaveCutRun::Phase::running) return false;
            for (long long r : run.wave().reals) {
                // Horizontal distance of the transient from the middle of the canvas, at the
                // current scroll.
                const long long d = wave_x(double(r), run.scroll(), canvas->width()) - canvas->width() / 2;
                // A transient within 12 pixels of the middle is cut once. The break allows one
                // click per poll, and the timers move the wave on between polls.
                if (std::llabs(d) <= 12 && cut.insert(r).second) {
                    // The click lands at a fixed point; only its timing follows the wave.
                    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(10, 10));
                    break;
                }
            }
            return false;
        },
        60000);
}

// Runs the scroll frames by hand once the countdown is over.
void fast_forward(WaveCanvas* canvas) {
    // The countdown runs on the canvas's timers, so the wait for the running phase lasts up to 10
    // seconds. Frames are then stepped directly, with no clicks, up to 100000 times or until the
    // run is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->run().phase() == WaveCutRun::Phase::running; }, 10000));
    for (int i = 0; i < 100000 && canvas->run().phase() != WaveCutRun::Phase::done; ++i) canvas->frame();
}

}  // namespace

TEST(RemixPage, AcceptPlayAndDeliver) {
    Game g;
    Player& p = g.p();
    // Two open offers, due in weeks 12 and 13, with the second under another artist's name.
    p.remix_offers = {techno("a", 12), techno("b", 13)};
    p.remix_offers[1].artist = "Nachtmahr";
    // Delivery is expected to raise this to 22.
    p.burnout_risk = 20;
    RemixTab* tab = g.open();
    ASSERT_TRUE(tab);
    EXPECT_EQ(g.w->active_tab(), std::optional<std::string>("remix"));
    ASSERT_TRUE(g.find<QLabel>("remix_active_none"));
    // Without an active remix the page has no wave panel.
    EXPECT_FALSE(tab->wave_panel());

    g.click("remix_accept_a");
    ASSERT_TRUE(p.active_remix);
    EXPECT_EQ(p.active_remix->id, "a");
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), tq("remix_accepted", {{"artist", "Ferrozell"}}));
    // Accepting rebuilds the page, so the tab is looked up again before its wave panel is checked.
    tab = g.find<RemixTab>("remix_tab");
    ASSERT_TRUE(tab && tab->wave_panel());
    EXPECT_FALSE(g.find<QFrame>("remix_offer_a"));  // no longer open
    ASSERT_TRUE(g.find<QPushButton>("remix_accept_b"));
    // While one remix is active, no other offer can be accepted.
    EXPECT_FALSE(g.find<QPushButton>("remix_accept_b")->isEnabled());
    auto* submit = g.find<QPushButton>("remix_submit");
    ASSERT_TRUE(submit);
    // Delivery stays disabled until a wave-cut run has finished.
    EXPECT_FALSE(submit->isEnabled());

    g.click("choice_struktur_kreativ");
    g.click("choice_element_drums");
    // The fast effort gives the run 8 transients; the later test's "viel" effort gives 20.
    g.click("choice_zeit_schnell");
    EXPECT_TRUE(g.find<QPushButton>("choice_element_drums")->isChecked());
    EXPECT_FALSE(g.find<QPushButton>("choice_element_synths")->isChecked());

    WaveCanvas* canvas = tab->wave_panel()->canvas();
    g.click("wavecut_start");
    EXPECT_FALSE(submit->isEnabled());
    // Start is disabled while the run lasts and comes back as a retry once it ends.
    EXPECT_FALSE(g.find<QPushButton>("wavecut_start")->isEnabled());
    EXPECT_EQ(canvas->run().wave().reals.size(), 8u);
    ASSERT_TRUE(play_cleanly(canvas));
    const WaveCutRun& run = canvas->run();
    ASSERT_EQ(run.phase(), WaveCutRun::Phase::done);
    EXPECT_GT(run.count("good"), 0);
    EXPECT_EQ(run.count("fake"), 0);
    // The shown score must be wavecut_score over the run's own counts of good, near, bad and fake
    // cuts, out of 8 transients.
    EXPECT_EQ(run.score(), wavecut_score(run.count("good"), run.count("near"), run.count("bad"), run.count("fake"), 8));
    EXPECT_EQ(tab->decisions().minigame_score, run.score());
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_TRUE(g.find<QPushButton>("wavecut_start")->isEnabled());
    EXPECT_EQ(g.find<QPushButton>("wavecut_start")->text(), btn_text(tq("retry_short")));

    // A choice changed after the run goes with the delivery.
    g.click("choice_bpm_anpassen");
    // The quality is worked out beforehand from the same decisions and the active offer, so the
    // delivered remix can be compared with it.
    RemixDecisions judged = tab->decisions();
    judged.offer = *p.active_remix;
    const int quality = calc_remix_quality(judged, p);
    ASSERT_EQ(judged.bpm, "anpassen");

    const double money = p.money;
    QString title;
    // Handles the result dialog once it opens and records that it was shown. Escape closes it, and
    // the checks below show the booking happened anyway.
    auto shown = tvtest::on_modal<QDialog>([&](QDialog& d) {
        if (auto* l = d.findChild<QLabel*>("remix_result_title")) title = l->text();
        QTest::keyClick(&d, Qt::Key_Escape);  // closed any way, it books nothing more
    });
    // Watches the old canvas, which must be deleted together with its page after delivery.
    QPointer<WaveCanvas> old_canvas(canvas);
    QTest::mouseClick(submit, Qt::LeftButton);
    // After delivery the page is rebuilt without an active remix, which the "none" label marks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.find<QLabel>("remix_active_none") != nullptr; }, 5000));
    tvtest::flush_deletes();
    EXPECT_TRUE(*shown);
    EXPECT_FALSE(old_canvas);  // the page and its timers are gone

    ASSERT_EQ(p.completed_remixes.size(), 1u);
    const RemixOffer& done = p.completed_remixes[0];
    EXPECT_EQ(done.quality, quality);
    EXPECT_EQ(title, tq("remix_submitted", {{"grade", *done.grade}}));
    // The fee of 450 is paid at the share for the grade, cut to a whole number before it is added.
    EXPECT_DOUBLE_EQ(p.money, money + static_cast<int>(450 * remix_grade_for(quality).fee_share));
    EXPECT_DOUBLE_EQ(p.burnout_risk, 22);
    EXPECT_FALSE(p.active_remix);
    ASSERT_FALSE(p.music_library.empty());
    // The delivered remix joins the music library as a record of type remix.
    EXPECT_EQ(rec::text(p.music_library.back(), "track_type", ""), "remix");
    EXPECT_EQ(g.find<QLabel>("remix_done_count")->text(), tq("remix_done_count", {{"n", 1}}));
    EXPECT_TRUE(g.find<QFrame>("remix_done_a"));
    // With no remix active any more, the other offer can be accepted again.
    EXPECT_TRUE(g.find<QPushButton>("remix_accept_b")->isEnabled());
}

TEST(RemixPage, OffersUrgencyDeliveredRowsAndDecline) {
    Game g;
    Player& p = g.p();
    // At week 10, "two" is due in 2 weeks and marked urgent; "three" is due in 3 and is not.
    p.remix_offers = {techno("two", 12), techno("three", 13)};
    // Five delivered remixes, so the oldest one falls outside the last four shown. Their streams
    // cover the edges: 500, 501, 1500, and 0 for a remix with no grade.
    p.completed_remixes = {delivered("old", "A", 99999), delivered("d500", "B", 500), delivered("d501", "S", 501),
                           delivered("d1500", "D", 1500), delivered("dx", "?", 0)};
    ASSERT_TRUE(g.open());

    struct Urgency {
        const char* id;
        bool urgent;
    };
    for (const Urgency k : {Urgency{"two", true}, Urgency{"three", false}}) {
        auto* card = g.find<QFrame>(QString("remix_offer_") + k.id);
        ASSERT_TRUE(card) << k.id;
        EXPECT_EQ(card->property("urgent").toBool(), k.urgent) << k.id;
    }
    EXPECT_EQ(g.find<QLabel>("remix_due_two")->text(), "W12(2W)");

    // The last four delivered; streams only above 500, in thousands from 1000.
    EXPECT_FALSE(g.find<QFrame>("remix_done_old"));
    struct Streams {
        const char* id;
        const char* text;
    };
    for (const Streams k : {Streams{"d500", nullptr}, Streams{"d501", "501▶"}, Streams{"d1500", "1k▶"},
                            Streams{"dx", nullptr}}) {
        EXPECT_TRUE(g.find<QFrame>(QString("remix_done_") + k.id)) << k.id;
        auto* l = g.find<QLabel>(QString("remix_streams_") + k.id);
        if (!k.text) {
            EXPECT_FALSE(l) << k.id;
            continue;
        }
        ASSERT_TRUE(l) << k.id;
        EXPECT_EQ(l->text(), QString::fromUtf8(k.text));
    }

    g.click("remix_decline_three");
    // Declining marks the offer as declined rather than removing it from the list; only its card
    // goes.
    EXPECT_EQ(p.remix_offers[1].status, "declined");
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), tq("declined"));
    EXPECT_FALSE(g.find<QFrame>("remix_offer_three"));
    EXPECT_TRUE(g.find<QFrame>("remix_offer_two"));

    // Busy: the list still shows the offers, none can be taken.
    p.remix_offers.push_back(techno("busy", 20));
    // A copy of the new offer becomes the active remix, and the offer itself is marked accepted,
    // as accepting it would.
    p.active_remix = p.remix_offers.back();
    p.remix_offers.back().status = "accepted";
    ASSERT_TRUE(g.open());
    ASSERT_TRUE(g.find<QPushButton>("remix_accept_two"));
    // While a remix is active, an offer still open shows its button disabled.
    EXPECT_FALSE(g.find<QPushButton>("remix_accept_two")->isEnabled());
    ASSERT_TRUE(g.find<QLabel>("remix_active_header"));

    g.click("remix_decline_two");
    // With "two" declined and "busy" accepted, no open offer is left to list.
    ASSERT_TRUE(g.find<QLabel>("remix_no_offers"));
}

TEST(RemixPage, EffortIsLockedDuringARunAndAChangeAfterItWantsANewRun) {
    Game g;
    Player& p = g.p();
    p.remix_offers = {techno("a", 14)};
    // With no original BPM the remix plays at 128, which gives the transient spacing of 60 checked
    // below.
    p.remix_offers[0].orig_bpm = std::numeric_limits<double>::quiet_NaN();  // plays at 128
    // Accepted in the game itself, so the page opens with a remix already running.
    ASSERT_TRUE(accept_remix_offer(p, "a").done);

    // Building the page and a run draw nothing from the game's generator.
    auto game_rng = std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{});
    {
        ScopedRng scope(game_rng);
        RemixTab* tab = g.open();
        ASSERT_TRUE(tab && tab->wave_panel());
        WaveCanvas* canvas = tab->wave_panel()->canvas();
        EXPECT_EQ(canvas->run().wave().timing.spacing, 60);
        EXPECT_TRUE(canvas->scrolling());

        // Before a start and during the countdown the canvas takes no cut.
        QTest::mouseClick(canvas, Qt::LeftButton);  // before any start: ignored
        g.click("wavecut_start");
        QTest::mouseClick(canvas, Qt::LeftButton);  // countdown: ignored
        EXPECT_TRUE(canvas->run().cuts().empty());
        auto* viel = g.find<QPushButton>("choice_zeit_viel");
        // The effort cannot be changed while a run lasts.
        EXPECT_FALSE(viel->isEnabled());
        fast_forward(canvas);
        ASSERT_EQ(canvas->run().phase(), WaveCutRun::Phase::done);
        // A run fast-forwarded with no clicks still counts as done and opens delivery.
        EXPECT_TRUE(tab->decisions().minigame_done);
        EXPECT_TRUE(viel->isEnabled());
        auto* submit = g.find<QPushButton>("remix_submit");
        EXPECT_TRUE(submit->isEnabled());

        // A right click is no cut; after the end no click is.
        QTest::mouseClick(canvas, Qt::RightButton);
        QTest::mouseClick(canvas, Qt::LeftButton);
        EXPECT_TRUE(canvas->run().cuts().empty());

        // Changing the effort after a run resets the score to 0 and closes delivery until a new
        // run is made.
        g.click("choice_zeit_viel");
        EXPECT_EQ(tab->decisions().zeit, "viel");
        EXPECT_EQ(tab->decisions().minigame_score, 0);
        EXPECT_FALSE(submit->isEnabled());
        EXPECT_TRUE(viel->isChecked());
        EXPECT_FALSE(g.find<QPushButton>("choice_zeit_normal")->isChecked());

        // The next run is built for the new effort.
        g.click("wavecut_start");
        EXPECT_EQ(canvas->run().wave().reals.size(), 20u);
        // Closing the canvas stops both the scrolling and the countdown.
        canvas->close();
        EXPECT_FALSE(canvas->scrolling());
        EXPECT_FALSE(canvas->counting_down());
        // The page is left inside the scope, so its teardown is also covered by the no-draw check.
        g.w->switch_tab("dashboard");
        tvtest::flush_deletes();
    }
    EXPECT_EQ(game_rng->used(), 0u);
}

TEST(RemixPage, Screenshots) {
    Game g;
    Player& p = g.p();
    p.remix_offers = {techno("a", 11), techno("b", 14), techno("c", 16)};
    p.remix_offers[1].artist = "Nachtmahr";
    p.remix_offers[1].style = "Industrial";
    p.remix_offers[1].orig_bpm = 145;
    p.remix_offers[2].artist = "Zinnober Null";
    p.remix_offers[2].style = "Acid";
    p.completed_remixes = {delivered("x", "S", 2400), delivered("y", "B", 700), delivered("z", "D", 0)};
    // Offer c is accepted, so the page shows it being worked on next to the other two offers and
    // three delivered remixes.
    ASSERT_TRUE(accept_remix_offer(p, "c").done);
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        g.w->switch_tab("remix");
        tvtest::flush_deletes();
        RemixTab* tab = g.find<RemixTab>("remix_tab");
        ASSERT_TRUE(tab && tab->wave_panel());
        WaveCanvas* canvas = tab->wave_panel()->canvas();
        EXPECT_TRUE(canvas->grab().save(dir + QString("/%1_wave_idle.png").arg(lang)));
        g.click("wavecut_start");
        ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->run().phase() == WaveCutRun::Phase::running; }, 10000));
        // Into the wave, with a cut on the way.
        while (canvas->run().scroll() < canvas->run().wave().reals[2] - 200 - 4) {
            canvas->frame();
            if (std::abs(canvas->run().scroll() - (canvas->run().wave().reals[1] - 200)) < 3) canvas->run().cut(canvas->width());
        }
        canvas->run().cut(canvas->width());
        canvas->frame();
        EXPECT_TRUE(g.w->grab().save(dir + QString("/%1_remix.png").arg(lang)));
        EXPECT_TRUE(canvas->grab().save(dir + QString("/%1_wave_running.png").arg(lang)));
        fast_forward(canvas);
        EXPECT_TRUE(canvas->grab().save(dir + QString("/%1_wave_done.png").arg(lang)));
        // Saves a picture of the result dialog, then closes it with its btn_great button.
        auto shown = tvtest::on_modal<QDialog>([&](QDialog& d) {
            d.grab().save(dir + QString("/%1_remix_result.png").arg(lang));
            QTest::mouseClick(d.findChild<QPushButton*>("btn_great"), Qt::LeftButton);
        });
        RemixTab* shot = g.find<RemixTab>("remix_tab");
        // Delivered in German, taken up again for English.
        if (std::string(lang) == "de") {
            const RemixOffer again = *p.active_remix;
            shot->deliver();
            EXPECT_TRUE(*shown);
            p.completed_remixes.pop_back();
            p.active_remix = again;
        } else {
            tvtest::stop_pollers();
        }
    }
    // Leaves the language as German, the language the other tests load.
    load_language("de");
}

TEST(StudioBadges, UnreleasedTracksAndRequestsSinceTheLastVisit) {
    register_studio_pages();
    // The badge rules of the two studio pages as registered, checked on a bare player without a
    // window.
    const BadgeRule& studio = page_row("produktion")->badge;
    const BadgeRule& remix = page_row("remix")->badge;
    Player p("T", "#FFFFFF");
    EXPECT_EQ(studio.mark(p), QString());
    p.tracks.emplace_back("Demo", "Techno", 0.5, p.name, 1);
    EXPECT_EQ(studio.mark(p), QString::fromUtf8("●"));
    // Released tracks no longer light the studio badge.
    p.tracks.back().released = true;
    EXPECT_EQ(studio.mark(p), QString());
    EXPECT_FALSE(studio.seen) << "the studio counts what is there, not what was seen";

    auto request = [](const char* status) {
        PendingRemix r;
        r.status = status;
        return r;
    };
    // An old request that expired must not hide a new open one; a visit
    // quiets what was there, and only an open request lights it again.
    p.pending_remixes = {request("expired")};
    // One expired request, with one request counted as seen: no mark.
    p._remix_seen = 1;
    EXPECT_EQ(remix.mark(p), QString());
    p.pending_remixes.push_back(request("open"));
    EXPECT_EQ(remix.mark(p), QString::fromUtf8("●"));
    // A visit records the number of requests held, 2 here. The accepted request added next makes 3
    // but is not open, so the badge stays dark.
    remix.seen(p);
    EXPECT_EQ(p._remix_seen, 2);
    EXPECT_EQ(remix.mark(p), QString());
    p.pending_remixes.push_back(request("accepted"));
    EXPECT_EQ(remix.mark(p), QString());
    // A negative count is read as nothing seen, so the open request lights the badge again.
    p._remix_seen = -4;
    EXPECT_EQ(remix.mark(p), QString::fromUtf8("●")) << "a broken count reads from the start";
}
