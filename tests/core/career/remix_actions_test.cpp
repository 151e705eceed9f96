/*
 * Exercises the remix commission actions as a player drives them: accepting or declining an offer
 * by id, delivering a finished minigame run, and fixing the effort around a WaveCutRun. The
 * helpers build a player with two open techno offers and a decision record already marked as
 * played. Each test calls the actions in the order the game needs, accept before deliver and start
 * before finish. It then checks both the returned Outcome and the player state the call left
 * behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/career/remix.hpp"
#include "core/career/wavecut.hpp"
#include "core/player/player.hpp"

using namespace tv;

namespace {

// Every offer shares the same track, style, 135 bpm, 450 fee and reward of 5; only id and artist
// differ, so the delivery numbers below hold for either offer.
RemixOffer offer(const std::string& id, const std::string& artist) {
    RemixOffer o;
    o.id = id;
    o.artist = artist;
    o.label = "KESSELHALL";
    o.track_name = "Signal";
    o.style = "Techno";
    o.orig_bpm = 135;
    o.fee = 450;
    o.rep_bonus = 5;
    o.deadline = 9;
    return o;
}

// With software cleared and a low reputation, nothing on the player lifts remix quality, so the
// score rests on the decisions alone; burnout starts at 20 so the cost of a delivery shows.
Player remixer() {
    Player p("Kim", "#fff");
    p.software.clear();
    p.reputation = 10;
    p.burnout_risk = 20;
    p.remix_offers = {offer("a", "Ferrozell"), offer("b", "Nachtmahr")};
    return p;
}

// A finished run with the score of the example.
RemixDecisions played(int score) {
    RemixDecisions d;
    d.minigame_score = score;
    // Without minigame_done, deliver_remix refuses with remix_play_first, as the early delivery
    // below shows.
    d.minigame_done = true;
    return d;
}

}  // namespace

TEST(RemixActions, AcceptDeclineAndTheirRefusals) {
    Player p = remixer();
    // A false check means nothing stands in the way of accepting a.
    EXPECT_FALSE(check_accept_remix_offer(p, "a"));
    const Outcome ok = accept_remix_offer(p, "a");
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.text(), "Remix-Auftrag von Ferrozell angenommen!");
    ASSERT_TRUE(p.active_remix);
    EXPECT_EQ(p.active_remix->id, "a");

    // One commission at a time; the other offer stays open.
    const Outcome busy = accept_remix_offer(p, "b");
    EXPECT_FALSE(busy.done);
    EXPECT_EQ(busy.key, "remix_already_active");
    EXPECT_EQ(busy.colour, "RED");
    EXPECT_EQ(p.remix_offers[1].status, "open");
    EXPECT_EQ(p.active_remix->id, "a");

    // Declining b still works while a is active, because declining only needs b itself to be open.
    const Outcome no = decline_remix(p, "b");
    EXPECT_TRUE(no.done);
    EXPECT_EQ(no.key, "declined");
    EXPECT_EQ(no.colour, "YELLOW");
    EXPECT_EQ(p.remix_offers[1].status, "declined");
    // Only an open offer can be declined or accepted.
    EXPECT_FALSE(decline_remix(p, "b").done);
    // a is accepted, not open, so declining it fails and leaves its status as it was; an unknown
    // id fails too.
    EXPECT_FALSE(decline_remix(p, "a").done);
    EXPECT_EQ(p.remix_offers[0].status, "accepted");
    EXPECT_FALSE(decline_remix(p, "zzz").done);
}

TEST(RemixActions, DeliveryOfTheTechnoExample) {
    Player p = remixer();
    ASSERT_TRUE(accept_remix_offer(p, "a").done);

    // Default decisions carry no finished run, so delivery is refused and neither the commission
    // nor burnout changes.
    const Outcome early = deliver_remix(p, RemixDecisions{}, 7);
    EXPECT_FALSE(early.done);
    EXPECT_EQ(early.key, "remix_play_first");
    EXPECT_TRUE(p.active_remix);
    EXPECT_DOUBLE_EQ(p.burnout_risk, 20);

    const double money = p.money;
    RemixResult res;
    // Score 55 raises the base quality of 60 to 68, still grade B, which pays 450 x 0.85 = 382.5,
    // cut to 382, and keeps the reward of 5 at factor 1.0.
    const Outcome o = deliver_remix(p, played(55), 7, &res);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.key, "remix_submitted");
    EXPECT_EQ(res.quality, 68);
    EXPECT_EQ(res.grade, "B");
    EXPECT_EQ(res.earned, 382);
    EXPECT_EQ(res.rep_gain, 5);
    EXPECT_DOUBLE_EQ(p.money, money + 382);
    // A delivery adds 2 to burnout: 20 becomes 22.
    EXPECT_DOUBLE_EQ(p.burnout_risk, 22);
    EXPECT_FALSE(p.active_remix);
    ASSERT_EQ(p.music_library.size(), 1u);
    // The library entry follows quality: hype is 0.68 here against 0.6 at quality 60.
    EXPECT_DOUBLE_EQ(p.music_library[0]["energy"].get<double>(), 0.85);
    EXPECT_DOUBLE_EQ(p.music_library[0]["hype"].get<double>(), 0.68);
    EXPECT_DOUBLE_EQ(p.music_library[0]["price"].get<double>(), 16.99);

    // The commission was cleared, so a second delivery of the same run fails and costs no burnout.
    const Outcome again = deliver_remix(p, played(55), 7);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.key, "remix_no_active");
    EXPECT_DOUBLE_EQ(p.burnout_risk, 22);

    // The burnout risk stops at 100.
    Player q = remixer();
    // 99 plus 2 would pass 100; the delivery still succeeds and the risk is clamped.
    q.burnout_risk = 99;
    ASSERT_TRUE(accept_remix_offer(q, "b").done);
    EXPECT_TRUE(deliver_remix(q, played(0), 7).done);
    EXPECT_DOUBLE_EQ(q.burnout_risk, 100);
}

TEST(RemixActions, EffortIsLockedDuringARunAndAChangeAfterwardsClearsTheScore) {
    RemixDecisions d;
    // The run takes the track name, style and bpm of the commission.
    WaveCutRun run("Signal", "Techno", 135);
    EXPECT_TRUE(choose_remix_effort(d, run, "schnell"));  // before any run
    EXPECT_EQ(d.zeit, "schnell");

    // With schnell the wave has 8 parts; viel gives 20 further down.
    start_remix_minigame(d, run);
    EXPECT_EQ(run.wave().reals.size(), 8u);
    EXPECT_FALSE(choose_remix_effort(d, run, "viel"));  // countdown
    EXPECT_EQ(d.zeit, "schnell");
    // Both loops spin with no input until the countdown ends and then the play time ends, so no
    // cut is ever made.
    while (!run.count_down()) {
    }
    while (!run.tick()) {
        finish_remix_minigame(d, run);  // not yet over: nothing written
        EXPECT_FALSE(d.minigame_done);
    }
    finish_remix_minigame(d, run);
    EXPECT_TRUE(d.minigame_done);
    EXPECT_EQ(d.minigame_score, 0);  // no cut at all
    // Choosing the effort already set keeps the finished run.
    EXPECT_TRUE(choose_remix_effort(d, run, "schnell"));
    EXPECT_TRUE(d.minigame_done);  // the same effort keeps the run

    d.minigame_score = 40;
    // A different effort after a run wipes the score and the done flag, so the next delivery needs
    // a new run.
    EXPECT_TRUE(choose_remix_effort(d, run, "viel"));
    EXPECT_EQ(d.minigame_score, 0);
    EXPECT_FALSE(d.minigame_done);

    start_remix_minigame(d, run);
    EXPECT_EQ(run.wave().reals.size(), 20u);
}
