// The label page and the own label clicked as a player would: a demo sent,
// weeks played until a label answers with an offer, the offer signed; a
// label founded, a tape's artist signed in the negotiation, a track
// released, vinyl pressed and a campaign started.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../frame/frame_support.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/label/artist_negotiation_dialog.hpp"
#include "app/label/label_pages.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/game/game_state.hpp"
#include "core/game/label_actions.hpp"
#include "core/player/player.hpp"
#include "core/turn/weekly_turn.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Test fixture that owns a started game window with German texts, a random source seeded with 2027
// and the label pages registered; each test builds its own, so no state carries between tests
// except what the destructor resets.
struct Game {
    std::unique_ptr<TonvelarApp> w = tvtest::make_window();
    Game() {
        load_language("de");
        set_rng(std::make_shared<SystemRandom>(2027));
        register_label_pages();
        tvtest::start_game(*w);
    }
    // Clears the global random source so the next test does not draw from this one's seeded
    // generator.
    ~Game() { set_rng(nullptr); }
    Player& p() { return *w->gs()->current_player(); }
    int week() const { return w->gs()->current_week; }
    // With no section the tab opens on its default section, which the first test shows is the
    // distributor. Flushing deferred deletes removes the previous page's widgets, so later
    // findChild lookups cannot hit stale children with the same object names.
    void open(std::optional<std::string> section = std::nullopt) {
        w->switch_tab("label", false, std::move(section));
        tvtest::flush_deletes();
    }
    template <class T = QPushButton>
    T* find(const QString& name) {
        return w->findChild<T*>(name);
    }
    QString text(const QString& name) {
        auto* l = find<QLabel>(name);
        // A missing label yields a visible placeholder instead of a null dereference, so a failed
        // EXPECT_EQ prints something readable.
        return l ? l->text() : QString("<none>");
    }
    bool section_is(const char* id) {
        // Section switch buttons are named label_section_<id>, and the checked one marks the
        // section currently shown.
        auto* b = find(QString("label_section_%1").arg(id));
        return b && b->isChecked();
    }
    // Clicks and waits until the page was built anew.
    void click(const QString& name) {
        // QPointer turns null once the old page widget is deleted, which is how the wait below
        // tells that the page was rebuilt rather than merely still present.
        QPointer<QWidget> before = find<QWidget>("label_tab");
        QPushButton* b = find(name);
        // A fatal assertion here only returns from this helper; the calling test keeps running,
        // with the failure recorded.
        ASSERT_TRUE(b) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        tvtest::flush_deletes();
        // Waits up to 5000 ms until the old label_tab is gone and a new one exists; without it,
        // checks could read the page from before the click.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !before && find<QWidget>("label_tab"); }, 5000)) << name.toStdString();
    }
    QString footer() const { return w->footer()->msg_lbl->text(); }
};

// Every test track is Techno, so the own label's genre box defaults to Techno further down.
Track song(const std::string& title, double quality, bool released) {
    Track t(title, "Techno", quality, "TESTER", 1);
    t.released = released;
    return t;
}

// A demo sent in `week` to a roster label, answered a week later.
LabelDemo sent(const std::string& label_id, const std::string& title, int week, const std::string& status,
               std::optional<long long> advance = std::nullopt) {
    // Fills in the label name from the roster entry, so label_id must name an existing label for
    // the lookup to return one.
    LabelDemo d;
    d.label_id = label_id;
    d.label_name = find_label(label_id)->name;
    d.track_title = title;
    d.submitted_week = week;
    d.response_week = week + 1;
    d.status = status;
    d.advance = advance;
    return d;
}

}  // namespace

TEST(LabelPage, SubmitADemoPlayTurnsAndAcceptTheOffer) {
    Game g;
    Player& p = g.p();
    p.money = 100000;
    p.tracks = {song("Nachtflug", 0.7, false), song("Sturm", 0.6, false)};
    g.open();
    // Opening with no section lands on the distributor even though demos are waiting to be sent.
    ASSERT_TRUE(g.section_is("distributor")) << "a plain visit opens on the distributor";
    QTest::mouseClick(g.find("label_section_demo"), Qt::LeftButton);
    ASSERT_TRUE(g.section_is("demo"));

    // Sent week after week until a label answers with an offer.
    bool offered = false;
    // Up to 25 rounds of submit, then play weeks until an answer arrives; the loop stops on the
    // first round in which any demo holds an offer.
    for (int round = 0; round < 25 && !offered; ++round) {
        auto* labels = g.find<QComboBox>("label_demo_label");
        ASSERT_TRUE(labels) << round;
        // The first enabled label in the box is the preselected target for every submission here.
        EXPECT_EQ(labels->currentData(Qt::UserRole).toString(), "indie_small");
        const std::size_t sent = p.label_demos.size();
        g.click("label_demo_submit");
        ASSERT_EQ(p.label_demos.size(), sent + 1);
        EXPECT_TRUE(g.footer().startsWith("Demo eingereicht (kostenlos)! Antwort in ca. "));
        EXPECT_TRUE(g.section_is("demo")) << "an action rebuilds on its section";
        // Weeks are ended straight on the game state, up to four per demo, while its status is
        // still pending; the page is not rebuilt by this, hence the reopen below.
        for (int i = 0; i < 4 && p.label_demos.back().status == "pending"; ++i) process_week_end(*g.w->gs());
        offered = std::any_of(p.label_demos.begin(), p.label_demos.end(), [](const LabelDemo& d) { return d.status == "offer"; });
        g.open("demo");
    }
    ASSERT_TRUE(offered);
    g.open();
    EXPECT_TRUE(g.section_is("distributor"));
    // The demo section button carries a count of open offers in its caption.
    EXPECT_TRUE(g.find("label_section_demo")->text().endsWith(" [1 Angebot]"));
    QTest::mouseClick(g.find("label_section_demo"), Qt::LeftButton);
    std::size_t at = 0;
    while (p.label_demos[at].status != "offer") ++at;
    const long long advance = p.label_demos[at].advance.value_or(0);
    const double money = p.money;
    g.click(QString("label_offer_accept_%1").arg(at));
    ASSERT_TRUE(p.label_contract && p.label_contract->active);
    EXPECT_EQ(p.label_demos[at].status, "accepted");
    // Accepting pays the advance at once; the exact equality holds because nothing else touches
    // money in between.
    EXPECT_DOUBLE_EQ(p.money, money + double(advance));
    EXPECT_EQ(g.footer(), QString::fromStdString("Vertrag unterschrieben! Vorschuss: " + fmt_money(double(advance))));
    EXPECT_TRUE(g.section_is("demo"));
    EXPECT_TRUE(g.find("label_section_contract")->text().endsWith(" [aktiv]"));
}

// SUBKLANG MAJOR offers 45,000 with a 20 % share and no term; signed in
// week 30 and twelve weeks on, 30,000 are recouped.
TEST(LabelPage, TheContractShowsWhatIsRecoupedAndWhatLeavingCosts) {
    Game g;
    Player& p = g.p();
    g.w->gs()->current_week = 30;
    p.money = 0;
    LabelDemo offer = sent("major_small", "Nachtflug", 27, "offer", 45000);
    offer.royalty_cut = 0.8;
    offer.player_royalty = 0.2;
    p.label_demos = {offer};
    g.open("demo");
    EXPECT_TRUE(g.section_is("demo"));
    g.click("label_offer_accept_0");
    LabelContract& c = *p.label_contract;
    c.clauses.clear();  // their weekly penalties are not what is shown here
    // Each tick gets 2500 / 0.8 = 3125 of revenue; at the label's 0.8 cut that is 2500 recouped
    // per week, so twelve ticks recoup 30,000 of the 45,000 advance.
    for (int i = 0; i < 12; ++i) label_contract_tick_week(c, p, 2500 / 0.8);
    // One euro below the 22,500 penalty shown on the button, so the cancel below must be refused.
    p.money = 22499;
    g.open("contract");
    EXPECT_EQ(g.text("label_contract_player"), "20% Streaming");
    EXPECT_EQ(g.text("label_contract_label"), "80%");
    EXPECT_EQ(g.text("label_contract_left"), "40 Wochen");
    // Open amount is 45,000 − 30,000 = 15,000.
    EXPECT_EQ(g.text("label_contract_open"), QString::fromUtf8("15.000,00€"));
    // 30,000 / 45,000 = 66.7 %, shown as 67 on the bar.
    EXPECT_EQ(g.find<QProgressBar>("label_recoup_bar")->value(), 67);
    EXPECT_EQ(g.find("label_contract_cancel")->text(), QString::fromUtf8("KÜNDIGEN  (Strafe: 22.500,00€)"));

    g.click("label_contract_cancel");
    EXPECT_EQ(g.footer(), QString::fromUtf8("Kündigungsstrafe: 22.500,00€ – nicht genug Geld!"));
    // The refused cancel leaves the contract in place.
    ASSERT_TRUE(p.label_contract);
    // With the money there it asks first, naming the penalty; no keeps all.
    p.money = 22500;
    // Clicks the button, answers its question box with no and returns the question's text for
    // checking.
    const QString asked = tvtest::answer_question(g.find("label_contract_cancel"), tvtest::Answer::no);
    EXPECT_TRUE(asked.contains(QString::fromUtf8("22.500,00€"))) << asked.toStdString();
    ASSERT_TRUE(p.label_contract);
    EXPECT_DOUBLE_EQ(p.money, 22500);
    // A yes answer rebuilds the page without going through click(), so the same wait for the old
    // label_tab to vanish is done by hand.
    QPointer<QWidget> before = g.find<QWidget>("label_tab");
    tvtest::answer_question(g.find("label_contract_cancel"), tvtest::Answer::yes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !before && g.find<QWidget>("label_tab"); }, 5000));
    EXPECT_FALSE(p.label_contract);
    // Leaving takes the whole 22,500, bringing money from 22,500 to 0.
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_TRUE(g.section_is("contract"));
    // With no contract the contract section no longer shows its figures.
    EXPECT_TRUE(g.find<QLabel>("label_contract_player") == nullptr);
}

// Nachtflug and Sturm go to SCHATTEN RECORDS in week 5; the offer for
// Nachtflug is declined in week 6, Sturm is turned down by the label in week 8.
TEST(LabelPage, ADeclinedOfferKeepsTheLabelCoolingDown) {
    Game g;
    Player& p = g.p();
    g.w->gs()->current_week = 6;
    p.tracks = {song("Nachtflug", 0.7, false), song("Sturm", 0.6, false), song("Nebel", 0.5, false)};
    // Sturm is still pending when the page opens, with its answer due in week 8.
    LabelDemo sturm = sent("indie_small", "Sturm", 5, "pending");
    sturm.response_week = 8;
    p.label_demos = {sent("indie_small", "Nachtflug", 5, "offer", 3000), sturm};
    g.open("demo");
    // Index 0 is the Nachtflug offer, the first entry of label_demos.
    g.click("label_offer_decline_0");
    EXPECT_EQ(g.footer(), "Angebot abgelehnt.");
    // The label's refusal of Sturm is written straight into the demo instead of playing weeks to
    // it.
    p.label_demos[1].status = "rejected";
    p.label_demos[1].rejection_reason = "Nicht unser Sound";
    g.w->gs()->current_week = 9;
    g.open("demo");
    auto* labels = g.find<QComboBox>("label_demo_label");
    ASSERT_TRUE(labels);
    // The declined offer keeps SCHATTEN RECORDS blocked until week 14, shown on the rejection row
    // below; in week 9 that is 14 − 9 = 5 weeks.
    EXPECT_EQ(labels->itemText(0), "COOLDOWN SCHATTEN RECORDS (5 Wo.)");
    const auto* model = static_cast<QStandardItemModel*>(labels->model());
    // The cooling label stays in the box but cannot be picked.
    EXPECT_FALSE(model->item(0)->isEnabled());
    // Because item 0 is disabled, the selection falls on the next label in the list.
    EXPECT_EQ(labels->currentData(Qt::UserRole).toString(), "indie_mid") << "the first label open";
    EXPECT_EQ(g.text("label_rejection_0"), "  x SCHATTEN RECORDS - Nachtflug (ab Wo.14)");
    // A refusal by the label itself shows no waiting week, unlike the offer the player declined.
    EXPECT_EQ(g.text("label_rejection_1"), "  x SCHATTEN RECORDS - Sturm (verfügbar)");
    // Stage 0: a tier-4 label stays locked.
    EXPECT_EQ(labels->itemText(4), "GESPERRT GLOBALBEAT RECORDS (Stage 2)");
    // In week 14 the cooldown has run out and the label shows its tier and advance again.
    g.w->gs()->current_week = 14;
    g.open("demo");
    EXPECT_TRUE(g.find<QComboBox>("label_demo_label")->itemText(0).startsWith("SCHATTEN RECORDS Tier1 Adv:"));
    EXPECT_EQ(g.text("label_rejection_0"), "  x SCHATTEN RECORDS - Nachtflug (verfügbar)");
}

TEST(OwnLabelPage, FoundSignReleasePressAndCampaign) {
    Game g;
    Player& p = g.p();
    p.stage = 2;
    p.money = 40000;
    for (int i = 0; i < 5; ++i) p.tracks.push_back(song("Alt " + std::to_string(i), 0.5, true));
    p.tracks.push_back(song("Neu", 0.8, false));
    g.open();
    QTest::mouseClick(g.find("label_section_own_label"), Qt::LeftButton);
    ASSERT_TRUE(g.find("own_label_found"));
    EXPECT_TRUE(g.find("own_label_found")->isEnabled());
    EXPECT_EQ(g.find<QComboBox>("own_label_genre")->currentText(), "Techno");
    // The name is typed with markup in it to check that it is stored and shown as plain text.
    QTest::keyClicks(g.find<QLineEdit>("own_label_name"), "<b>Nachtwerk</b>");
    g.click("own_label_found");
    ASSERT_TRUE(running_label(p));
    EXPECT_EQ(p.own_label->name, "<b>Nachtwerk</b>");
    EXPECT_EQ(g.footer(), QString::fromUtf8("🎉 <b>Nachtwerk</b> ist gegründet!"));
    EXPECT_EQ(g.w->footer()->msg_lbl->textFormat(), Qt::PlainText) << "a name is no markup";
    // Founding took 40,000 − 15,000 = 25,000.
    EXPECT_DOUBLE_EQ(p.money, 15000);
    ASSERT_TRUE(g.section_is("own_label"));
    ASSERT_TRUE(g.find<QTabWidget>("own_label_tabs"));

    // A tape that asks less than the slider's floor.
    DemoTape tape;
    tape.artist_name = "KLANGFORM";
    tape.artist_genre = "Minimal Techno";
    tape.expires_week = g.week() + 3;
    // 300 is under the negotiation slider's floor of 500, which the slider starts at.
    tape.advance_offer = 300;
    tape.royalty_ask = 0.35;
    p.own_label->demo_tapes = {tape};
    g.open("own_label");
    auto* tabs = g.find<QTabWidget>("own_label_tabs");
    EXPECT_EQ(tabs->tabText(1), "Demo-Tapes [1]");
    // Tab 1 lists the demo tapes, with the count of waiting tapes in its title.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(g.find("own_label_sign_0"), Qt::LeftButton);
    ArtistNegotiationDialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = g.w->findChild<ArtistNegotiationDialog*>()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->advance_slider()->value(), 500);
    EXPECT_EQ(dialog->advance_text()->text(), QString::fromUtf8("500€"));
    dialog->advance_slider()->setValue(2500);
    EXPECT_EQ(dialog->advance_text()->text(), QString::fromUtf8("2.500€"));
    dialog->share_slider()->setValue(60);
    QPointer<QWidget> before = g.find<QWidget>("label_tab");
    QTest::mouseClick(dialog->findChild<QPushButton*>("negotiation_sign"), Qt::LeftButton);
    // The sign button sits in the dialog, not on the page, so click() is not used and deletes are
    // flushed by hand.
    tvtest::flush_deletes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !before && g.find<QWidget>("label_tab"); }, 5000));
    ASSERT_EQ(p.own_label->artists.size(), 1u);
    // The share slider's 60 ends up as a 0.6 label cut.
    EXPECT_DOUBLE_EQ(p.own_label->artists[0].label_cut, 0.6);
    // 15,000 minus the 2,500 advance.
    EXPECT_DOUBLE_EQ(p.money, 12500);
    EXPECT_EQ(g.footer(), QString::fromUtf8("✍ KLANGFORM unterschrieben! Vorschuss: 2.500€"));
    EXPECT_EQ(g.find<QTabWidget>("own_label_tabs")->currentIndex(), 0) << "always opens on the overview";

    // The own tracks: the new one goes out on the label.
    g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(3);
    // Index 5 is "Neu", the only unreleased track.
    g.click("own_label_release_5");
    EXPECT_TRUE(p.tracks[5].released);
    EXPECT_TRUE(p.tracks[5].label_own);
    EXPECT_EQ(g.footer(), QString::fromUtf8("💿 \"Neu\" erscheint auf <b>Nachtwerk</b>!"));

    // Vinyl of the newest release.
    g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(4);
    auto* track = g.find<QComboBox>("own_label_vinyl_track");
    ASSERT_TRUE(track);
    // Vinyl tracks are keyed by title in the item data.
    track->setCurrentIndex(track->findData("Neu"));
    g.click("own_label_vinyl_single");
    ASSERT_EQ(p.own_label->vinyl_releases.size(), 1u);
    EXPECT_EQ(p.own_label->vinyl_releases[0].track_title, "Neu");
    // Pressing the single took 12,500 − 11,000 = 1,500.
    EXPECT_DOUBLE_EQ(p.money, 11000);

    g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(5);
    g.click("own_label_campaign_btn_playlist_pitch");
    EXPECT_EQ(g.footer(), QString::fromUtf8("✓ Gestartet: 500€"));
    EXPECT_TRUE(campaign_running(p, "playlist_pitch"));
    // The rebuilt page opens on the overview again, so the campaign tab is selected anew.
    g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(5);
    EXPECT_TRUE(g.find<QLabel>("own_label_campaign_weeks_playlist_pitch"));
    // A running campaign shows its remaining weeks in place of its start button.
    EXPECT_FALSE(g.find("own_label_campaign_btn_playlist_pitch"));
    EXPECT_TRUE(g.section_is("own_label"));
}

TEST(OwnLabelPage, OneCentShortKeepsTheFoundButtonDisabled) {
    Game g;
    Player& p = g.p();
    p.stage = 2;
    p.money = 24999.99;
    for (int i = 0; i < 5; ++i) p.tracks.push_back(song("Alt " + std::to_string(i), 0.5, true));
    g.open("own_label");
    ASSERT_TRUE(g.find("own_label_found"));
    EXPECT_FALSE(g.find("own_label_found")->isEnabled());
    // One cent below the 25,000 founding took in the previous test; only the money condition
    // fails, while the first one is met.
    EXPECT_EQ(g.text("own_label_condition_0"), QString::fromUtf8("✓"));
    EXPECT_EQ(g.text("own_label_condition_2"), QString::fromUtf8("✗"));
}

// Pictures of every section in both languages, to be looked at.
TEST(LabelPage, Screenshots) {
    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    for (const char* lang : {"de", "en"}) {
        Game g;
        // The fixture loads German first; this switches to the language of this round.
        load_language(lang);
        g.w->retranslate();  // the bars were labelled when the game began
        Player& p = g.p();
        p.stage = 3;
        p.money = 80000;
        g.w->gs()->current_week = 20;
        p.tracks = {song("Nachtflug", 0.7, false), song("Sturm", 0.45, false)};
        for (int i = 0; i < 6; ++i) p.tracks.push_back(song("Release " + std::to_string(i), 0.5 + 0.05 * i, true));
        LabelDemo waiting = sent("indie_mid", "Sturm", 20, "pending");
        waiting.response_week = 22;
        LabelDemo declined = sent("indie_small", "Sturm", 12, "rejected", 3000);
        // Blocks the label until week 24, four weeks past the current week 20.
        declined.cooldown_until = 24;
        p.label_demos = {sent("major_small", "Nachtflug", 17, "offer", 45000), waiting, declined};
        g.w->resize(1280, 720);
        const auto shot = [&](const char* name) {
            tvtest::flush_deletes();
            tvtest::settle_layout(g.w.get());
            EXPECT_TRUE(g.w->grab().save(dir + QString("/%1_%2.png").arg(name, lang)));
        };
        g.open();
        shot("label_distributor");
        g.open("demo");
        shot("label_demos");
        // Demo 0 is the SUBKLANG MAJOR offer; it is accepted through the game action, not the
        // page.
        accept_label_offer(p, g.week(), 0);
        // 12,000 recouped gives the contract section a partly filled bar.
        p.label_contract->advance_recouped = 12000;
        g.open("contract");
        shot("label_contract");
        g.open("own_label");
        shot("own_label_found");
        found_label(p, g.week(), "TONVELARWERKHOF RECORDS", "Techno");
        // A fresh seed makes the drawn tapes the same in both languages.
        set_rng(std::make_shared<SystemRandom>(5));
        p.own_label->demo_tapes = {draw_demo_tape(DEMO_ARTISTS()[1], g.week(), "Techno"),
                                   draw_demo_tape(DEMO_ARTISTS()[6], g.week(), "Techno")};
        // Signs tape 0 with a 3,000 advance and a 0.5 cut.
        sign_tape(p, g.week(), 0, 3000, 0.5);
        start_label_campaign(p, g.week(), "social_ads");
        // A further tape keeps the demo tab from being empty after the first one was signed.
        p.own_label->demo_tapes.push_back(draw_demo_tape(DEMO_ARTISTS()[3], g.week(), "Techno"));
        g.open("own_label");
        shot("own_label_overview");
        for (int tab : {1, 2, 3, 4, 5}) {
            g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(tab);
            shot(QString("own_label_tab%1").arg(tab).toUtf8().constData());
        }
        g.find<QTabWidget>("own_label_tabs")->setCurrentIndex(1);
        // The sign button's name holds the tape's index, so the first tape still waiting is looked
        // up.
        QTest::mouseClick(g.find(QString("own_label_sign_%1").arg(pending_tapes(p).front())), Qt::LeftButton);
        ArtistNegotiationDialog* dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = g.w->findChild<ArtistNegotiationDialog*>()) != nullptr; }, 5000));
        tvtest::settle_layout(dialog);
        EXPECT_TRUE(dialog->grab().save(dir + QString("/negotiation_%1.png").arg(lang)));
        // Closed before the next round's window is built, so the next lookup cannot find this
        // dialog.
        dialog->close();
    }
}
