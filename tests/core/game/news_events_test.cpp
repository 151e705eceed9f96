// The week's chance events, merch and remix requests for one player.

#include "core/game/random_events.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/content/styles.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/pending_remix.hpp"
#include "news_fixtures.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// The remix commission's roll that brings none.
const Draw kNoOffer = R(0.5);

// Each test starts from two_players: Ana (human) and Rex (rival), week 12, an empty chart and an
// empty event table.
class RandomEventsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // A fresh game whose merch notices are all given, so fan gains bring no
    // extra event; the merch tests take them back.
    void reset() {
        newsfx::two_players(gs);
        // These are the thresholds the merch tests expect; marking them all notified keeps merch
        // notices out of the other tests' event lists.
        ana()._merch_notified = {100, 200, 500, 1000, 2000, 10000};
    }
    Player& ana() { return gs.players[0]; }

    // Installs the script as the generator while simulate_random_events runs one week for Ana. It
    // then checks that every scripted draw was used, so one draw too many or too few fails the
    // test.
    RandomEventsWeek run(Script script) {
        auto r = std::make_shared<ScriptedRandom>(std::move(script));
        ScopedRng scope(r);
        RandomEventsWeek week = simulate_random_events(gs, ana());
        // finished() means the whole script was consumed; used() tells how far it got.
        EXPECT_TRUE(r->finished()) << "only " << r->used() << " draws used";
        return week;
    }

    GameState gs;
};

// The offer's display name is "Club " plus the venue id, which the expected event texts rely on.
BookingOffer venue_offer(const std::string& venue_id, long long fee, bool accepted = false,
                   const std::string& city = "berlin") {
    BookingOffer o;
    o.venue_id = venue_id;
    o.venue_name = "Club " + venue_id;
    o.fee = fee;
    o.accepted = accepted;
    o.city_id = city;
    return o;
}

}  // namespace

// Trace: money 380 - 500 = -120, so the text gains the overdraft note. Fans 900 - 1500 stop at 0,
// but the text shows the full -1.500 with a dot as thousands separator. Reputation 10 - 2.5 = 7.5,
// and -2.5 shows as -2. The feed entry is the same text with "Ana: " in front and the same type.
TEST_F(RandomEventsTest, CustomDebtEventReadsAsTheWorkedExample) {
    gs.random_events = {newsfx::custom("Finanzamt", -500, -1500, -2.5)};
    ana().money = 380;
    ana().fans_social = 900;
    ana().reputation = 10;

    // R(0.3) triggers the row (prob 1.0); kNoOffer is the remix commission roll, which comes last
    // in the week.
    const auto week = run({R(0.3), kNoOffer});

    ASSERT_EQ(week.events.size(), 1u);
    const std::string expected = "Finanzamt (-500€) \u2013 Konto im Minus: -120€! (-1.500 Fans) (-2 Ruf)";
    EXPECT_EQ(week.events[0].text, expected);
    EXPECT_EQ(week.events[0].type, "bad");
    EXPECT_EQ(ana().fans_social, 0);
    EXPECT_DOUBLE_EQ(ana().reputation, 7.5);
    EXPECT_DOUBLE_EQ(ana().money, -120);
    ASSERT_FALSE(gs.news_feed.empty());
    EXPECT_EQ(gs.news_feed.back().text, "Ana: " + expected);
    EXPECT_EQ(gs.news_feed.back().type, "bad");
}

// The first row adds 200 money, counted in total_earned, and asks for 300 fans but gets 200 under
// the stage-0 cap. The second row's non-numeric amounts are skipped, so only its text shows. Money
// ends at 100 + 200 = 300.
TEST_F(RandomEventsTest, CustomGainsAndWrongKindAmounts) {
    gs.random_events = {newsfx::custom("Gewinn", 200, 300, 2.5),
                        newsfx::custom("Gerücht", "viel", nullptr, "x")};
    ana().money = 100;

    // One trigger roll per row, then the commission roll.
    const auto week = run({R(0), R(0), kNoOffer});

    ASSERT_EQ(week.events.size(), 2u);
    // The stage-0 cap of 200 fans cuts the 300; +2.5 shows as +2.
    EXPECT_EQ(week.events[0].text, "Gewinn (+200€) (+200 Fans) (+2 Ruf)");
    EXPECT_DOUBLE_EQ(ana().total_earned, 200);
    EXPECT_EQ(ana().fans_social, 200);
    EXPECT_DOUBLE_EQ(ana().reputation, 7.5);
    EXPECT_EQ(week.events[1].text, "Gerücht");
    EXPECT_DOUBLE_EQ(ana().money, 300);
}

// Built-in fan gains and custom rows all count against the stage-0 cap of 200. Reputation goes 5
// to 6 from the collab alone.
TEST_F(RandomEventsTest, FanGiftsShareTheStageCap) {
    gs.random_events = {newsfx::builtin("superfan"), newsfx::builtin("collab_offer"),
                        newsfx::builtin("radio_play"), newsfx::custom("Fest", 0, 300, 0)};

    // superfan 150, collab the remaining 50, radio nothing (so no event and
    // no reputation), the custom event still happens without fans.
    const auto week = run({R(0), I(150), R(0), I(200), R(0), I(300), R(0), kNoOffer});

    ASSERT_EQ(week.events.size(), 3u);
    EXPECT_EQ(week.events[0].text, t("ev_superfan") + " (" + t("ev_sfx_fans_organic", {{"n", 150}}) + ")");
    EXPECT_EQ(week.events[1].text, t("ev_collab_offer") + " (" + t("ev_sfx_fans_rep1", {{"n", 50}}) + ")");
    EXPECT_EQ(week.events[2].text, "Fest");
    EXPECT_EQ(ana().fans_social, 200);
    // The radio fans would have gone to streaming; with no room left they stay 0.
    EXPECT_EQ(ana().fans_streaming, 0);
    EXPECT_DOUBLE_EQ(ana().reputation, 6);
}

// A built-in's chance is prob times a stage scale: 0.5 at stage 1 and 0.3 at stage 0, inclusive at
// the bound. A custom row uses its prob unchanged at any stage: 0.04 triggers at stage 0 and
// 0.0401 does not at stage 4.
TEST_F(RandomEventsTest, RollsScaleBuiltInsByStageButNotCustomEvents) {
    struct Case {
        int stage;
        bool builtin;
        double prob, roll;
        bool happens;
    };
    const Case cases[] = {
        {1, true, 0.5, 0.25, true},  // scale 0.5: at most 0.25, inclusive
        {1, true, 0.5, 0.2501, false},
        {0, true, 0.04, 0.0119, true},  // 0.04 x 0.3 = 0.012
        {0, true, 0.04, 0.0121, false},
        {0, false, 0.04, 0.04, true},
        {4, false, 0.04, 0.0401, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " roll " << c.roll);
        // Cases share the fixture, so each one starts from a fresh game.
        reset();
        ana().stage = c.stage;
        gs.random_events = {c.builtin ? newsfx::builtin("festival_scout", c.prob)
                                      : newsfx::custom("Nix", 0, 0, 0, c.prob)};
        const auto week = run({R(c.roll), kNoOffer});
        EXPECT_EQ(week.events.size(), c.happens ? 1u : 0u);
    }
}

TEST_F(RandomEventsTest, BuiltInEffectsAndSuffixes) {
    const std::string minus = "\u2212";
    struct Case {
        const char* id;
        double money, rep;
        Script draws;
        std::function<std::string()> suffix;
        double money_after, rep_after;
    };
    const Case cases[] = {
        {"equip_broken", 100, 5, {I(350)},
         [&] { return " (" + minus + "350€) \u2013 " + t("ev_sfx_debt", {{"n", 250}}) + "!"; }, -250, 5},
        {"sample_clear", 5000, 5, {I(1500)}, [&] { return " (" + minus + "1.500€)"; }, 3500, 5},
        {"sync_license", 0, 5, {I(4321)}, [] { return std::string(" (+4.321€)"); }, 4321, 5},
        // Losses show without decimals, ties to even; reputation stays >= 0.
        {"bad_review", 0, 50, {U(2.5)}, [&] { return " (" + minus + "2 Ruf)"; }, 0, 47.5},
        {"plagiat", 0, 3, {U(14.5)}, [&] { return " (" + minus + "14 Ruf)"; }, 0, 0},
        {"scene_beef", 0, 3, {U(5.5)}, [&] { return " (" + minus + "6 Ruf)"; }, 0, 0},
        // ...and <= 100.
        {"festival_scout", 0, 99, {}, [] { return " (" + t("ev_sfx_rep3") + ")"; }, 0, 100},
        {"radio_play", 0, 100, {I(120)}, [] { return " (" + t("ev_sfx_fans_stream", {{"n", 120}}) + ")"; }, 0, 100},
        {"collab_offer", 0, 99.5, {I(60)}, [] { return " (" + t("ev_sfx_fans_rep1", {{"n", 60}}) + ")"; }, 0, 100},
        {"competitor_up", 0, 5, {}, [] { return std::string(); }, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        reset();
        ana().money = c.money;
        ana().reputation = c.rep;
        ana().gigs_played = 1;  // a review needs a set to tear apart
        gs.random_events = {newsfx::builtin(c.id)};
        // Script order: the trigger roll, then the case's own amount draws, then the commission
        // roll.
        Script s{R(0)};
        s.insert(s.end(), c.draws.begin(), c.draws.end());
        s.push_back(kNoOffer);
        const auto week = run(s);
        ASSERT_EQ(week.events.size(), 1u);
        // The event text is the row's translated text_key followed by the suffix.
        EXPECT_EQ(week.events[0].text, t(gs.random_events[0]["text_key"].get<std::string>()) + c.suffix());
        EXPECT_DOUBLE_EQ(ana().money, c.money_after);
        EXPECT_DOUBLE_EQ(ana().reputation, c.rep_after);
    }
}

// Before the first gig no blog can tear a set apart: the review does not
// happen, yet its loss is drawn as before, so every later draw of the week
// falls where it fell (run() checks that the whole script was used).
TEST_F(RandomEventsTest, ABadReviewNeedsAPlayedGig) {
    // Traces: before any gig only the scout happens, 50 + 3 = 53. Reputation carries into the
    // second week, so 53 - 6 + 3 = 50.
    gs.random_events = {newsfx::builtin("bad_review"), newsfx::builtin("festival_scout")};
    ana().reputation = 50;
    const auto before_first = run({R(0), U(6.0), R(0), kNoOffer});
    ASSERT_EQ(before_first.events.size(), 1u);
    EXPECT_EQ(before_first.events[0].text, t("ev_festival_scout") + " (" + t("ev_sfx_rep3") + ")");
    EXPECT_DOUBLE_EQ(ana().reputation, 53);

    // A single played gig is enough for the review to happen.
    ana().gigs_played = 1;
    const auto after_one = run({R(0), U(6.0), R(0), kNoOffer});
    ASSERT_EQ(after_one.events.size(), 2u);
    EXPECT_EQ(after_one.events[0].text, t("ev_bad_review") + " (\u2212" "6 Ruf)");
    EXPECT_DOUBLE_EQ(ana().reputation, 50);
}

TEST_F(RandomEventsTest, ViralMomentNeedsStageTwoAndRoomUnderTheCap) {
    gs.random_events = {newsfx::builtin("viral_moment"), newsfx::builtin("viral_moment")};
    ana().stage = 1;
    // At stage 1 each viral row uses only its trigger roll.
    EXPECT_TRUE(run({R(0), R(0), kNoOffer}).events.empty());

    // Stage 2: 733 x 0.7 = 513.1 gives 513; the second fills the 2,000 cap
    // and a third finds no room, drawing no reputation.
    gs.random_events.push_back(newsfx::builtin("viral_moment"));
    ana().stage = 2;
    // Reputation draws U(2.0) and U(1.0) give 5 + 2 + 1 = 8. The second draw, 5000, would give
    // 3500 but only 1487 fit under 2000. The third row draws its fans and nothing more.
    const auto week = run({R(0), I(733), U(2.0), R(0), I(5000), U(1.0), R(0), I(500), kNoOffer});
    ASSERT_EQ(week.events.size(), 2u);
    EXPECT_EQ(week.events[0].text, t("ev_viral") + " (+513 Fans)");
    EXPECT_EQ(week.events[1].text, t("ev_viral") + " (+1.487 Fans)");
    EXPECT_EQ(ana().fans_social, 2000);
    EXPECT_DOUBLE_EQ(ana().reputation, 8);
}

// Each of the five promo tracks makes six draws in a fixed order. The library entry keeps a fixed
// key order. Hype 0.789 is stored as 0.79, week_bought is the current week 12 and year is the
// string "1".
TEST_F(RandomEventsTest, PromoPackAddsFivePromoRecords) {
    gs.random_events = {newsfx::builtin("promo_pack")};
    Script s{R(0)};
    // The script repeats the six per-track draws five times after the one trigger roll, with title
    // numbers 123 to 127.
    for (int i = 0; i < 5; ++i) {
        // style, title number, hype, tempo, the energy's own tempo, energy
        const Script one{B(0), I(123 + i), U(0.789), U(130.0), U(131.0), U(0.0)};
        s.insert(s.end(), one.begin(), one.end());
    }
    s.push_back(kNoOffer);
    const auto week = run(s);

    ASSERT_EQ(week.events.size(), 1u);
    EXPECT_EQ(week.events[0].text, t("ev_promo_pack") + " (5 Tracks in Library)");
    ASSERT_EQ(ana().music_library.size(), 5u);
    const Json& first = ana().music_library[0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "artist", "genre", "style", "hype", "bpm", "energy",
                                              "price", "week_bought", "label", "year"}));
    EXPECT_EQ(first["title"], "PROMO #123");
    EXPECT_EQ(ana().music_library[4]["title"], "PROMO #127");
    EXPECT_EQ(first["artist"], "Various Artists");
    EXPECT_EQ(first["genre"], "Techno");
    EXPECT_EQ(first["style"], "Techno");
    EXPECT_DOUBLE_EQ(first["hype"].get<double>(), 0.79);
    EXPECT_DOUBLE_EQ(first["bpm"].get<double>(), 130.0);
    // The expected energy is the Techno base energy plus 0.062, capped at 1 and rounded to two
    // places.
    EXPECT_DOUBLE_EQ(first["energy"].get<double>(),
                     round_half_even(std::min(1.0, style_base_energy("Techno") + 31.0 / 100 * 0.2), 2));
    EXPECT_EQ(first["price"], 0);
    EXPECT_EQ(first["week_bought"], 12);
    EXPECT_EQ(first["label"], "PROMO");
    EXPECT_EQ(first["year"], "1");
}

TEST_F(RandomEventsTest, StolenGigAndClosedVenueTakeOffers) {
    gs.random_events = {newsfx::builtin("stolen_gig")};
    // With no offers there is nothing to pick, so only the trigger roll is drawn and the suffix
    // says no gig was taken.
    EXPECT_EQ(run({R(0), kNoOffer}).events[0].text, t("ev_stolen_gig") + " (" + t("ev_sfx_no_gig") + ")");

    ana().booking_offers = {venue_offer("a", 100, true), venue_offer("b", 200)};
    // The accepted offer for venue a is removed and shown by name; the unaccepted b stays.
    EXPECT_EQ(run({R(0), kNoOffer}).events[0].text, t("ev_stolen_gig") + " (Club a weg!)");
    ASSERT_EQ(ana().booking_offers.size(), 1u);
    EXPECT_EQ(ana().booking_offers[0].venue_id, "b");

    // A closing venue takes every offer there with it.
    gs.random_events = {newsfx::builtin("venue_close")};
    ana().booking_offers = {venue_offer("a", 100), venue_offer("b", 200), venue_offer("a", 300)};
    ana().reputation = 5;
    // B(2) picks the third offer, venue a. Both offers at a are removed and reputation drops 5 to
    // 4.
    EXPECT_EQ(run({R(0), B(2), kNoOffer}).events[0].text,
              t("ev_venue_close") + " (" + t("ev_sfx_venue_closed", {{"v", "Club a"}}) + ")");
    ASSERT_EQ(ana().booking_offers.size(), 1u);
    EXPECT_EQ(ana().booking_offers[0].venue_id, "b");
    EXPECT_DOUBLE_EQ(ana().reputation, 4);

    ana().booking_offers.clear();
    ana().reputation = 0;
    // With no offers there is no pick draw; the suffix shows the reputation loss, but reputation
    // stays clamped at 0.
    EXPECT_EQ(run({R(0), kNoOffer}).events[0].text, t("ev_venue_close") + " (" + t("ev_sfx_rep_minus1") + ")");
    EXPECT_DOUBLE_EQ(ana().reputation, 0);
}

TEST_F(RandomEventsTest, RemixRequestNeedsItsSecondRoll) {
    gs.random_events = {newsfx::builtin("remix_request")};
    // The second roll must be at most 0.08; 0.081 brings no request and no pending remix.
    EXPECT_TRUE(run({R(0), R(0.081), kNoOffer}).events.empty());
    EXPECT_TRUE(ana().pending_remixes.empty());
}

TEST_F(RandomEventsTest, RemixRequestWithoutCatalogueHasTheShortText) {
    gs.random_events = {newsfx::builtin("remix_request")};
    ana().stage = 1;
    // Draws after the two rolls: B(3) the requester, I(500) the fee and I(4) the weeks. At stage 1
    // the drawn 500 becomes a fee of 1000; the deadline is 12 + 4 = 16 and the request's week is
    // 13.
    const auto week = run({R(0), R(0.08), B(3), I(500), I(4), kNoOffer});

    ASSERT_EQ(ana().pending_remixes.size(), 1u);
    EXPECT_EQ(dump_json(ana().pending_remixes[0].to_dict(), -1),
              R"({"requester":"TONVELAR TAPES","fee":1000,"deadline":16,"week":13,"status":"open","cat_title":null,"cat_artist":null})");
    ASSERT_EQ(week.events.size(), 1u);
    EXPECT_EQ(week.events[0].text,
              t("ev_remix_request") + " " +
                  t("ev_sfx_remix_from_short", {{"who", "TONVELAR TAPES"}, {"fee", 1000}, {"week", 16}}));
}

TEST_F(RandomEventsTest, RemixRequestNamesACatalogueTrack) {
    MusicCatalog c;
    for (int i = 0; i < 3; ++i) {
        CatalogTrack tr;
        tr.title = "Song " + std::to_string(i);
        tr.artist = "Artist " + std::to_string(i);
        c.entries.push_back(tr);
    }
    // The saved catalogue is where the request picks its named track.
    save_catalog(c);
    gs.random_events = {newsfx::builtin("remix_request")};

    // At stage 0 the drawn fee of 200 stays 200 and the deadline is 12 + 3 = 15. The final B(2)
    // picks Song 2 from the catalogue.
    const auto week = run({R(0), R(0), B(0), I(200), I(3), B(2), kNoOffer});

    ASSERT_EQ(ana().pending_remixes.size(), 1u);
    EXPECT_EQ(ana().pending_remixes[0].cat_title, "Song 2");
    EXPECT_EQ(ana().pending_remixes[0].cat_artist, "Artist 2");
    EXPECT_EQ(week.events[0].text, t("ev_remix_request") + " " +
                                        t("ev_sfx_remix_from", {{"who", "OBSCURA RECORDS"},
                                                                {"title", "Song 2"},
                                                                {"artist", "Artist 2"},
                                                                {"fee", 200},
                                                                {"week", 15}}));
}

// Trace: 1000 local fans give 50 derived hardcore fans, a 0.05 share, and weekly merch of 100 x
// 1.075 = 107.5. Setting 600 hardcore fans hits the 0.5 ceiling, so 100 x 1.5 = 150. The payment
// goes into both money and total_earned and produces no event.
TEST_F(RandomEventsTest, MerchPaysMoreWithLoyalFans) {
    struct Case {
        long long hardcore;  // < 0: derived from the total
        double pay;
    };
    // 1,000 fans: 50 derived hardcore give x 1.075; 600 reach the 0.5 ceiling.
    for (const Case c : {Case{-1, 107.5}, Case{600, 150.0}}) {
        reset();
        ana().fans_local = 1000;
        if (c.hardcore >= 0) ana().set_fans_hardcore(static_cast<double>(c.hardcore));
        ana().merch_unlocked = true;
        ana().merch_income_weekly = 100;
        ana().money = 0;
        // Merch makes no draws, so the commission roll is the whole script.
        const auto week = run({kNoOffer});
        EXPECT_DOUBLE_EQ(week.merch_payment, c.pay);
        EXPECT_DOUBLE_EQ(ana().money, c.pay);
        EXPECT_DOUBLE_EQ(ana().total_earned, c.pay);
        EXPECT_TRUE(week.events.empty());
    }
}

TEST_F(RandomEventsTest, MerchNoticesComeOneAWeek) {
    // Clearing the notices lets 250 local fans pass both the 100 and 200 thresholds.
    ana()._merch_notified.clear();
    ana().fans_local = 250;
    std::vector<std::string> texts;
    for (int w = 0; w < 3; ++w)
        for (const auto& e : run({kNoOffer}).events) texts.push_back(e.text);
    // Only one notice per week, lowest first; the third week has nothing left to announce.
    EXPECT_EQ(texts, (std::vector<std::string>{t("ev_merch_unlocked", {{"fans", 100}}),
                                               t("ev_merch_unlocked", {{"fans", 200}})}));
}

TEST_F(RandomEventsTest, RemixRequestsExpireAtTheirDeadline) {
    gs.current_week = 20;
    ana().reputation = 3;
    // Deadline 20 equals the current week and expires; 21 stays open; the one already expired
    // raises no second event.
    for (int deadline : {20, 21, 5}) {
        PendingRemix r;
        r.requester = "SUBBEAT";
        r.deadline = deadline;
        r.status = deadline == 5 ? "expired" : "open";
        ana().pending_remixes.push_back(r);
    }
    const auto week = run({kNoOffer});
    ASSERT_EQ(week.events.size(), 1u);
    EXPECT_EQ(week.events[0].text, t("ev_remix_deadline_missed", {{"name", "SUBBEAT"}}));
    EXPECT_EQ(week.events[0].type, "bad");
    EXPECT_EQ(ana().pending_remixes[0].status, "expired");
    EXPECT_EQ(ana().pending_remixes[1].status, "open");
    // Reputation 3 ends at 0 after the single missed deadline.
    EXPECT_DOUBLE_EQ(ana().reputation, 0);
}

TEST_F(RandomEventsTest, RemixCommissionComesWhileFewerThanThreeAreOpen) {
    // artist, fee, share, deadline, catalogue roll (none), title, id
    const auto week = run({R(0.05), B(0), I(300), B(1), I(4), R(0.9), B(0), I(1234)});
    ASSERT_EQ(ana().remix_offers.size(), 1u);
    const RemixOffer& o = ana().remix_offers[0];
    ASSERT_EQ(week.events.size(), 1u);
    EXPECT_EQ(week.events[0].text, t("news_remix_offer_full", {{"artist", o.artist},
                                                               {"label", o.label},
                                                               {"fee", fmt_money(300)},
                                                               {"pct", 15},
                                                               {"week", 16}}));
    ASSERT_FALSE(gs.news_feed.empty());
    // The feed entry keeps the short key news_remix_offer, while the event uses
    // news_remix_offer_full.
    EXPECT_EQ(gs.news_feed.back().text_key, "news_remix_offer");

    ana().remix_offers.resize(3);  // three open ones
    // With three offers open, only the trigger roll is drawn; run() fails if the script were
    // longer than used.
    EXPECT_TRUE(run({R(0.05)}).events.empty());
    EXPECT_EQ(ana().remix_offers.size(), 3u);
}
