// The label pages' actions: the distributor, demos and offers, the record
// contract, and running an own label.

#include <gtest/gtest.h>

#include <memory>

#include "core/base/lang.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/game/game_state.hpp"
#include "core/game/label_actions.hpp"
#include "core/player/player.hpp"
#include "support/outcome_text.hpp"
#include "support/player_snapshot.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using tvtest::expect_done;
using tvtest::expect_refused;

namespace {

// Fixes the name and colour so that only money and stage vary between tests.
Player dj(double money, int stage = 0) {
    Player p("Anna", "#FA4C29");
    p.money = money;
    p.stage = stage;
    return p;
}

// Tracks default to unreleased, so they can be submitted unless the third argument says otherwise.
Track track(const std::string& title, double quality, bool released = false) {
    Track t(title, "Techno", quality, "Anna", 1);
    t.released = released;
    return t;
}

// The reply week is always one after submission. The label name is copied from the catalogue when
// the id is known and is "?" otherwise.
LabelDemo demo(const std::string& label_id, const std::string& title, int week, const std::string& status) {
    LabelDemo d;
    d.label_id = label_id;
    d.label_name = find_label(label_id) ? find_label(label_id)->name : "?";
    d.track_title = title;
    d.submitted_week = week;
    d.response_week = week + 1;
    d.status = status;
    return d;
}

// Installs a SystemRandom built with 27 for the fixture's lifetime and clears the global generator
// afterwards. Tests that do not script their draws still get a fixed generator, and none is left
// behind for other tests.
struct Seeded {
    Seeded() { set_rng(std::make_shared<SystemRandom>(27)); }
    ~Seeded() { set_rng(nullptr); }
};

// German is loaded before each test because many assertions compare whole German texts, including
// comma decimals and dot thousands.
class LabelActions : public ::testing::Test {
protected:
    void SetUp() override { load_language("de"); }
    // As a member it is built before each test and destroyed after it, so set_rng runs around
    // every test.
    Seeded seeded;
};

}  // namespace

// The first month is charged at once: 9.99 leaves exactly 0, 9.98 is refused, and one "Musik"
// transaction is booked. Cancelling refunds and books nothing. A second cancel is refused because
// no distributor is set anymore.
TEST_F(LabelActions, DistributorIsSubscribedForItsFirstMonthAndCancelledForNothing) {
    Player poor = dj(9.98);
    expect_refused(poor, [&] { return check_subscribe_distributor(poor, "tunecore_basic"); },
                   [&] { return subscribe_distributor(poor, "tunecore_basic"); }, "too_little_money");

    Player p = dj(9.99);
    const Outcome out = expect_done([&] { return check_subscribe_distributor(p, "tunecore_basic"); },
                                    [&] { return subscribe_distributor(p, "tunecore_basic"); }, "msg_activated", "GREEN");
    EXPECT_EQ(tvtest::param(out, "name"), "TonvDist Basic");
    EXPECT_NEAR(p.money, 0.0, 1e-9);
    EXPECT_EQ(p.distributor, "tunecore_basic");
    ASSERT_EQ(p._all_transactions.size(), 1u);
    EXPECT_EQ(p._all_transactions[0].category, "Musik");
    EXPECT_EQ(p._all_transactions[0].description, "TonvDist Basic Abo");

    expect_done([&] { return check_cancel_distributor(p); }, [&] { return cancel_distributor(p); },
                "distributor_cancelled", "YELLOW");
    EXPECT_FALSE(p.distributor);
    EXPECT_NEAR(p.money, 0.0, 1e-9);
    expect_refused(p, [&] { return check_cancel_distributor(p); }, [&] { return cancel_distributor(p); },
                   "distributor_no_active");
}

// Each case breaks one requirement while money and track are otherwise fine. Stage 1 is too low
// for "major_big". "indie_small" is cooling down from the declined demo. Index 2 is already
// released. Index 1 at 0.149 sits just under index 0's 0.15. 9.99 does not cover the fee.
TEST_F(LabelActions, DemoSubmissionRefusals) {
    struct Case {
        const char* what;
        const char* label;
        std::optional<std::size_t> track;
        int stage;
        double money;
        const char* key;
        const char* colour;
    };
    // The declined demo's cooldown runs until week 11, so in week 10 "indie_small" is still
    // closed.
    const int week = 10;
    for (const Case& k : {
             Case{"tier 4 below stage 2", "major_big", 0, 1, 1000, "label_not_available", "RED"},
             Case{"cooling down", "indie_small", 0, 0, 1000, "label_not_available", "RED"},
             Case{"no such label", "nowhere", 0, 0, 1000, "label_not_available", "RED"},
             Case{"no track chosen", "indie_mid", std::nullopt, 0, 1000, "shop_no_track", "RED"},
             Case{"a released track", "indie_mid", 2, 0, 1000, "shop_no_track", "RED"},
             Case{"quality 0.149", "indie_mid", 1, 0, 1000, "produktion_track_quality", "RED"},
             Case{"fee not covered", "indie_mid", 0, 0, 9.99, "label_demo_no_money", "RED"},
         }) {
        SCOPED_TRACE(k.what);
        Player p = dj(k.money, k.stage);
        // Index 0 at exactly 0.15 passes the quality rule in the fee case, so the threshold
        // includes 0.15.
        p.tracks = {track("Nachtflug", 0.15), track("Sturm", 0.149), track("Alt", 0.9, true)};
        LabelDemo declined = demo("indie_small", "Alt", 4, "rejected");
        declined.cooldown_until = week + 1;
        p.label_demos = {declined};
        expect_refused(p, [&] { return check_submit_demo(p, week, k.label, k.track); },
                       [&] { return submit_demo(p, week, k.label, k.track); }, k.key, k.colour);
    }
    // Two demos this week, whatever became of them, close the form; one of
    // last week does not count.
    Player p = dj(1000);
    p.tracks = {track("Nachtflug", 0.5)};
    // Only the rejected demo is from this week, so the count is one and the check raises no
    // refusal.
    p.label_demos = {demo("indie_small", "A", week, "rejected"), demo("indie_mid", "B", week - 1, "pending")};
    EXPECT_FALSE(check_submit_demo(p, week, "indie_small", 0));
    p.label_demos.push_back(demo("indie_big", "C", week, "pending"));
    // A second demo this week, pending this time, closes the form for every label, in yellow
    // rather than red.
    expect_refused(p, [&] { return check_submit_demo(p, week, "indie_small", 0); },
                   [&] { return submit_demo(p, week, "indie_small", 0); }, "label_demo_limit", "YELLOW");
}

// The scripted draw of 3 becomes the reply delay, so a demo sent in week 10 expects its answer in
// week 13. The 10 fee for "indie_mid" is paid at once and booked with the label's name. A second,
// free submission with a draw of 1 gets the singular week text and leaves money at 90.
TEST_F(LabelActions, ADemoPaysTheFeeThenDrawsItsReplyWeek) {
    set_rng(std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{tvtest::I(3)}));
    Player p = dj(100);  // stage 0: a tier-2 label takes demos whatever its own wishes
    p.tracks = {track("Nachtflug", 0.15)};
    const Outcome out = expect_done([&] { return check_submit_demo(p, 10, "indie_mid", 0); },
                                    [&] { return submit_demo(p, 10, "indie_mid", 0); }, "label_demo_sent_fee", "GREEN");
    EXPECT_EQ(out.text(), "Demo eingereicht! Gebühr: 10,00€  Antwort in ca. 3 Wochen.");
    EXPECT_DOUBLE_EQ(p.money, 90);
    EXPECT_EQ(p._all_transactions.back().description, "Demo-Gebühr: DUNKELHEIT MUSIK");
    ASSERT_EQ(p.label_demos.size(), 1u);
    const LabelDemo& d = p.label_demos[0];
    EXPECT_EQ(d.label_name, "DUNKELHEIT MUSIK");
    EXPECT_EQ(d.track_title, "Nachtflug");
    EXPECT_EQ(d.submitted_week, 10);
    EXPECT_EQ(d.response_week, 13);
    EXPECT_EQ(d.status, "pending");
    // advance, cooldown_until and player_royalty all stay unset until the label answers.
    EXPECT_FALSE(d.advance || d.cooldown_until || d.player_royalty) << "no answer yet";

    set_rng(std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{tvtest::I(1)}));
    EXPECT_EQ(tvtest::said(submit_demo(p, 10, "indie_small", 0)).second,
              "Demo eingereicht (kostenlos)! Antwort in ca. 1 Woche.");
    EXPECT_DOUBLE_EQ(p.money, 90);
}

// A label's own rejection carries no cooldown; it must not lift the one the
// player's decline set.
TEST_F(LabelActions, TheLargestCooldownOfALabelHolds) {
    Player p = dj(0);
    LabelDemo nachtflug = demo("indie_small", "Nachtflug", 5, "offer");
    nachtflug.advance = 3000;
    p.label_demos = {nachtflug, demo("indie_small", "Sturm", 5, "pending")};
    // Declining in week 6 sets that demo's cooldown to week 14. The other demo's later rejection
    // carries none, so label_cooldowns keeps 14 as the largest value among the label's demos.
    expect_done([&] { return check_decline_label_offer(p, 0); }, [&] { return decline_label_offer(p, 6, 0); },
                "offer_declined", "YELLOW");
    EXPECT_EQ(p.label_demos[0].status, "rejected");
    EXPECT_EQ(p.label_demos[0].cooldown_until, 14);
    p.label_demos[1].status = "rejected";  // the label's answer in week 8
    EXPECT_EQ(label_cooldowns(p).at("indie_small"), 14);
    // The first choice stays on cooldown through week 13 and opens in week 14, so cooldown_until
    // is the first open week.
    for (const auto& [week, access] : {std::pair{9, LabelAccess::cooldown}, std::pair{13, LabelAccess::cooldown},
                                       std::pair{14, LabelAccess::open}}) {
        const LabelChoice schatten = label_choices(p, week).front();
        EXPECT_EQ(schatten.access, access) << week;
    }
}

// The offer's own terms are signed. The player's 0.2 share becomes royalty_cut 1 - 0.2. The
// contract runs 52 weeks from week 30, ending in week 82. The 45000 advance lands on the 100
// already held, making 45100, and the week is flagged as having had a label deal.
TEST_F(LabelActions, AnOfferSignsWithItsOwnTermsAndRecoupsWeekByWeek) {
    Player p = dj(100, 1);
    LabelDemo offer = demo("major_small", "Nachtflug", 25, "offer");
    offer.advance = 45000;
    offer.royalty_cut = 0.8;
    offer.player_royalty = 0.2;
    p.label_demos = {offer, demo("indie_small", "Sturm", 25, "offer")};
    const Outcome out = expect_done([&] { return check_accept_label_offer(p, 0); },
                                    [&] { return accept_label_offer(p, 30, 0); }, "label_contract_signed", "GREEN");
    EXPECT_EQ(out.text(), "Vertrag unterschrieben! Vorschuss: 45.000,00€");
    ASSERT_TRUE(p.label_contract);
    LabelContract& c = *p.label_contract;
    EXPECT_EQ(c.label_name, "SUBKLANG MAJOR");
    EXPECT_EQ(c.tier, 3);
    EXPECT_EQ(c.advance, 45000);
    EXPECT_DOUBLE_EQ(c.royalty_cut, 1.0 - 0.2);
    EXPECT_EQ(c.duration_weeks, 52);
    EXPECT_EQ(c.end_week, 82);
    EXPECT_TRUE(c.active);
    EXPECT_DOUBLE_EQ(p.money, 45100);
    EXPECT_EQ(p._all_transactions.back().description, t("tx_label_advance", {{"label", "SUBKLANG MAJOR"}}));
    EXPECT_EQ(p.label_demos[0].status, "accepted");
    EXPECT_TRUE(p._label_deal_this_week);

    // The other offer waits while this contract runs.
    expect_refused(p, [&] { return check_accept_label_offer(p, 1); }, [&] { return accept_label_offer(p, 30, 1); },
                   "label_already_contract");

    // Each tick gets 2500 / 0.8 = 3125, and twelve ticks recoup 30000. That is 3125 × 0.8 = 2500 a
    // week, the label's royalty_cut of what is passed.
    for (int i = 0; i < 12; ++i) label_contract_tick_week(c, p, 2500 / 0.8);
    EXPECT_NEAR(c.advance_recouped, 30000, 1e-6);
    // 52 weeks minus 12 ticks leaves 40.
    EXPECT_EQ(c.weeks_remaining(), 40);
    EXPECT_EQ(whole_percent(1.0 - c.royalty_cut), 20) << "0.19999… is 20 %, not 19";
    // 30000 / 45000 = 0.666… gives 67, so whole_percent rounds to the nearest percent rather than
    // truncating.
    EXPECT_EQ(whole_percent(c.advance_recouped / c.advance), 67);
    // The open 15000 of the advance times 1.5 gives 22500.
    EXPECT_EQ(contract_penalty(c), 22500);
}

TEST_F(LabelActions, AnOfferWithoutTermsSignsFortyPercentForAYear) {
    Player p = dj(0);
    p.label_demos = {demo("gone_label", "Alt", 2, "offer")};
    accept_label_offer(p, 10, 0);
    ASSERT_TRUE(p.label_contract);
    EXPECT_NEAR(p.label_contract->royalty_cut, 0.6, 1e-12);
    EXPECT_EQ(p.label_contract->duration_weeks, 52);
    EXPECT_EQ(p.label_contract->label_name, "?");
    EXPECT_EQ(p.label_contract->tier, 1);
    EXPECT_EQ(p.label_contract->advance, 0);
}

TEST_F(LabelActions, LeavingAContractCostsOneAndAHalfTimesWhatIsOpen) {
    struct Case { int advance; double recouped; double money; long long penalty; bool done; };
    for (const Case& k : {Case{4000, 4000 - 1333.33, 1998.99, 1999, false}, Case{4000, 4000 - 1333.33, 1999, 1999, true},
                          Case{0, 0, 0, 0, true}, Case{3000, 3500, 0, 0, true}}) {
        Player p = dj(k.money);
        LabelContract c;
        c.label_name = "SCHATTEN RECORDS";
        c.advance = k.advance;
        c.advance_recouped = k.recouped;
        p.label_contract = c;
        EXPECT_EQ(contract_penalty(c), k.penalty);
        // The refusal uses the generic "label_msg" key, so the full text of the action is compared
        // as well.
        if (!k.done) {
            expect_refused(p, [&] { return check_cancel_label_contract(p); }, [&] { return cancel_label_contract(p); },
                           "label_msg");
            EXPECT_EQ(cancel_label_contract(p).text(), "Kündigungsstrafe: 1.999,00€ – nicht genug Geld!");
            continue;
        }
        expect_done([&] { return check_cancel_label_contract(p); }, [&] { return cancel_label_contract(p); },
                    "label_contract_ended", "YELLOW");
        EXPECT_FALSE(p.label_contract);
        EXPECT_NEAR(p.money, k.money - k.penalty, 1e-9);
        EXPECT_EQ(p._all_transactions.size(), k.penalty > 0 ? 1u : 0u);
    }
    Player none = dj(100);
    expect_refused(none, [&] { return check_cancel_label_contract(none); },
                   [&] { return cancel_label_contract(none); }, "label_no_contract");
}

// Founding needs stage 2, five released tracks and 25000. When several are missing, the check
// joins every failing requirement's text with " | ". Money in the text is truncated to whole
// euros, so 24999.99 shows as 24.999€.
TEST_F(LabelActions, FoundingAsksStageReleasesAndMoney) {
    auto founder = [](double money) {
        Player p = dj(money, 2);
        for (int i = 0; i < 5; ++i) p.tracks.push_back(track("T" + std::to_string(i), 0.5, true));
        return p;
    };
    Player short_one = founder(24999.99);
    expect_refused(short_one, [&] { return check_found_label(short_one); },
                   [&] { return found_label(short_one, 20, "X", "Techno"); }, "label_msg");
    EXPECT_EQ(found_label(short_one, 20, "X", "Techno").text(),
              "Du brauchst 25.000€ Startkapital (du hast 24.999€).");
    Player newcomer = dj(0);
    EXPECT_EQ(tvtest::param(*check_found_label(newcomer), "text"),
              "Du brauchst mindestens Karrierestufe 2. | Du brauchst 5 veröffentlichte Tracks (du hast 0). | "
              "Du brauchst 25.000€ Startkapital (du hast 0€).");

    Player p = founder(25000);
    // A name of only blanks falls back to the default label name. The founding cost of 25000 takes
    // the money to exactly 0 and is booked under the label's name.
    const Outcome out = expect_done([&] { return check_found_label(p); },
                                    [&] { return found_label(p, 20, "   ", "Dub Techno"); }, "own_label_founded_msg",
                                    "ORANGE");
    EXPECT_EQ(tvtest::param(out, "name"), "MEIN LABEL");
    EXPECT_DOUBLE_EQ(p.money, 0);
    ASSERT_TRUE(running_label(p));
    EXPECT_EQ(p.own_label->genre, "Dub Techno");
    EXPECT_EQ(p.own_label->founded_week, 20);
    EXPECT_EQ(p._all_transactions.back().amount, -25000);
    EXPECT_EQ(p._all_transactions.back().description, "MEIN LABEL");
    EXPECT_EQ(check_found_label(p)->key, "own_label_already");

    // Names are cut at 40 code points, not bytes.
    const std::string long_name = "  ÄÖÜ" + std::string(45, 'x');
    // utf8::length counts code points, so each umlaut counts once. The leading blanks are trimmed,
    // leaving 3 umlauts plus 37 x for 40. substr(0, 6) covers the three two-byte UTF-8 umlauts.
    EXPECT_EQ(utf8::length(own_label_name(long_name)), 40u);
    EXPECT_EQ(own_label_name(long_name).substr(0, 6), "ÄÖÜ");
}

namespace {

// A stage-2 player whose label was founded in week 10. It holds two tapes with equal terms that
// differ only in artist name, so indices 0 and 1 can be told apart.
Player label_owner(double money) {
    Player p = dj(money, 2);
    p.own_label = found_own_label("NACHTWERK", "Techno", p, 10);
    DemoTape tape;
    tape.artist_name = "KLANGFORM";
    tape.true_quality = 0.6;
    tape.advance_offer = 300;
    p.own_label->demo_tapes = {tape, tape};
    p.own_label->demo_tapes[1].artist_name = "PULSWERK";
    return p;
}

}  // namespace

// A 10000 advance at a 0.7 cut is accepted, so both upper bounds are inclusive. The full advance
// is paid, leaving 0. The signed tape drops out of pending_tapes, which then lists only index 1.
TEST_F(LabelActions, TapesAreSignedForTheSlidersTermsOrRejected) {
    Player poor = label_owner(9999);
    expect_refused(poor, [&] { return check_sign_tape(poor, 0, 10000, 0.5); },
                   [&] { return sign_tape(poor, 12, 0, 10000, 0.5); }, "shop_no_money_short");
    // Each pair lies just outside one bound. 25001 exceeds the 9999 held, yet the terms refusal is
    // given, so the range is checked before money.
    for (auto [advance, cut] : {std::pair{499, 0.5}, std::pair{25001, 0.5}, std::pair{500, 0.29}, std::pair{500, 0.71}})
        expect_refused(poor, [&, advance = advance, cut = cut] { return check_sign_tape(poor, 0, advance, cut); },
                       [&, advance = advance, cut = cut] { return sign_tape(poor, 12, 0, advance, cut); },
                       "own_label_terms_out_of_range");

    Player p = label_owner(10000);
    const Outcome out = expect_done([&] { return check_sign_tape(p, 0, 10000, 0.7); },
                                    [&] { return sign_tape(p, 12, 0, 10000, 0.7); }, "own_label_signed_msg", "GREEN");
    EXPECT_EQ(tvtest::param(out, "advance"), "10.000");
    EXPECT_DOUBLE_EQ(p.money, 0);
    ASSERT_EQ(p.own_label->artists.size(), 1u);
    EXPECT_EQ(p.own_label->artists[0].advance_paid, 10000);
    EXPECT_DOUBLE_EQ(p.own_label->artists[0].label_cut, 0.7);
    EXPECT_EQ(p.own_label->demo_tapes[0].status, "signed");
    EXPECT_EQ(p._all_transactions.back().description, "KLANGFORM");
    EXPECT_EQ(pending_tapes(p), std::vector<std::size_t>{1});

    // Rejecting the last pending tape empties the list, so a second reject is refused for lack of
    // pending tapes.
    expect_done([&] { return check_reject_tape(p, 1); }, [&] { return reject_tape(p, 1); }, "own_label_rejected_msg",
                "GRAY3");
    EXPECT_TRUE(pending_tapes(p).empty());
    expect_refused(p, [&] { return check_reject_tape(p, 1); }, [&] { return reject_tape(p, 1); },
                   "own_label_no_demos");
}

// Releasing on the own label leaves money at 50 and stamps the track with week 15 and the label's
// name. It lifts the label's reputation to 14 and adds a news line of artist, title and label. A
// second release of the same track is refused because it is already out.
TEST_F(LabelActions, ReleasingOnTheLabelIsFreeAndMakesNews) {
    GameState gs;
    gs.current_week = 15;
    Player p = label_owner(50);
    p.tracks = {track("Nachtflug", 0.8)};
    expect_done([&] { return check_release_on_label(p, 0); }, [&] { return release_on_label(gs, p, 0); },
                "own_label_release_done", "GREEN");
    const Track& t = p.tracks[0];
    EXPECT_TRUE(t.released);
    EXPECT_EQ(t.release_week, 15);
    EXPECT_TRUE(t.label_own);
    EXPECT_EQ(t.label, "NACHTWERK");
    EXPECT_DOUBLE_EQ(p.money, 50);
    EXPECT_DOUBLE_EQ(p.own_label->reputation, 14);
    ASSERT_FALSE(gs.news_feed.empty());
    EXPECT_EQ(gs.news_feed.back().text, "Anna: Nachtflug – NACHTWERK");
    expect_refused(p, [&] { return check_release_on_label(p, 0); }, [&] { return release_on_label(gs, p, 0); },
                   "shop_no_track");
}

TEST_F(LabelActions, APressingLiftsTheLabelOneAndAHalfTimesItsBonus) {
    Player p = label_owner(9000);
    p.tracks = {track("Nachtflug", 0.8, true)};
    p.own_label->reputation = 80;
    // The poor copy differs from p only by one cent below the 9000 the album pressing costs.
    Player poor = p;
    poor.money = 8999.99;
    expect_refused(poor, [&] { return check_order_vinyl(poor, "album", "Nachtflug"); },
                   [&] { return order_vinyl(poor, 12, "album", "Nachtflug"); }, "shop_no_money_short");
    // Nothing chosen: nothing happens and nothing is said.
    expect_refused(p, [&] { return check_order_vinyl(p, "album", ""); },
                   [&] { return order_vinyl(p, 12, "album", ""); }, "");

    // The album spends all 9000 and takes the reputation from 80 to 100. It is booked under
    // "Vinyl" and recorded as a vinyl release with the track's title.
    expect_done([&] { return check_order_vinyl(p, "album", "Nachtflug"); },
                [&] { return order_vinyl(p, 12, "album", "Nachtflug"); }, "own_label_vinyl_ordered", "GREEN");
    EXPECT_DOUBLE_EQ(p.own_label->reputation, 100);
    EXPECT_DOUBLE_EQ(p.money, 0);
    ASSERT_EQ(p.own_label->vinyl_releases.size(), 1u);
    EXPECT_EQ(p.own_label->vinyl_releases[0].track_title, "Nachtflug");
    EXPECT_EQ(p._all_transactions.back().category, "Vinyl");

    Player q = label_owner(4000);
    q.tracks = {track("Sturm", 0.5, true)};
    order_vinyl(q, 12, "ep", "Sturm");
    // An EP pressing on a fresh label gives 10 + 7.5 + 15 = 32.5.
    EXPECT_DOUBLE_EQ(q.own_label->reputation, 10 + 7.5 + 15);
}

// "playlist_pitch" takes 500 of 1000 and is booked under "Marketing". While it runs, starting it
// again is refused in yellow. "label_night" is refused for money with the 500 left.
TEST_F(LabelActions, ACampaignRunsOnceAtATime) {
    Player p = label_owner(1000);
    const Outcome out =
        expect_done([&] { return check_start_label_campaign(p, "playlist_pitch"); },
                    [&] { return start_label_campaign(p, 12, "playlist_pitch"); }, "label_msg", "GREEN");
    EXPECT_EQ(out.text(), "✓ Gestartet: 500€");
    EXPECT_DOUBLE_EQ(p.money, 500);
    EXPECT_EQ(p._all_transactions.back().category, "Marketing");
    EXPECT_TRUE(campaign_running(p, "playlist_pitch"));
    expect_refused(p, [&] { return check_start_label_campaign(p, "playlist_pitch"); },
                   [&] { return start_label_campaign(p, 12, "playlist_pitch"); }, "own_label_campaign_running",
                   "YELLOW");
    expect_refused(p, [&] { return check_start_label_campaign(p, "label_night"); },
                   [&] { return start_label_campaign(p, 12, "label_night"); }, "shop_no_money_short");

    // The message names the price in the form of the language.
    load_language("en");
    p.money = 800;
    // In English the currency sign comes before the amount, and exactly 800 is enough.
    EXPECT_EQ(start_label_campaign(p, 12, "press_release").text(), "✓ Started: €800");
    load_language("de");

    // Without an own label the campaign is refused even with 5000 in hand.
    Player none = dj(5000);
    expect_refused(none, [&] { return check_start_label_campaign(none, "social_ads"); },
                   [&] { return start_label_campaign(none, 12, "social_ads"); }, "own_label_not_founded");
}
