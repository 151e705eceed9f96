/*
 * Exercises the residency actions of a career: applying to a club, building and saving a mixtape,
 * handing it in, accepting the probe set and quitting a contract. Each test builds a fresh Player
 * through the helpers below, runs one action and checks both the returned Outcome (done flag,
 * message key, colour, parameters) and the player's state afterwards. Refused actions are checked
 * to leave that state as it was. Random draws go through a ScriptedRandom installed by ScopedRng,
 * so the reply week is fixed. The first test loads German, and its detail text carries German
 * words.
 */
#include "core/career/residency.hpp"

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/base/record_fields.hpp"
#include "core/career/mixtape.hpp"
#include "core/player/player.hpp"
#include "support/outcome_text.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Eight Techno records climbing from 130 to 137 BPM, the energy rising in
// three steps.
std::vector<Json> climbing_techno() {
    // Their mean is (0.5 + 0.5 + 3 × 0.7 + 3 × 0.75) / 8 = 0.66875, which the detail text shows as
    // 67%; the tempos 130 to 137 average 133.5.
    const double energies[] = {0.5, 0.5, 0.7, 0.7, 0.7, 0.75, 0.75, 0.75};
    std::vector<Json> list;
    for (int i = 0; i < 8; ++i)
        list.push_back(Json{{"title", "Cut " + std::to_string(i)}, {"style", "Techno"}, {"bpm", 130 + i},
                            {"energy", energies[i]}, {"hype", 0.5}});
    return list;
}

// Yields an empty object for an unknown id rather than failing, so a misspelt id surfaces later as
// a mismatch.
Json club_row(const std::string& id) {
    for (const Json& c : RESIDENT_CLUBS())
        if (c["club_id"] == id) return c;
    return Json::object();
}

Player newcomer() { return Player("Kim", "#FA4C29"); }

// A player with one open application at kiezkeller and one saved mixtape.
Player applied_with_mixtape() {
    Player p = newcomer();
    // Both setup steps are checked here, so a failing setup shows in the calling test instead of
    // as a later wrong index into resident_applications or mixtapes.
    EXPECT_TRUE(apply_residency(p, club_row("kiezkeller")));
    EXPECT_TRUE(save_mixtape(p, 10, climbing_techno(), "Nachtfahrt", std::string("kiezkeller")));
    return p;
}

}  // namespace

TEST(ResidencyActions, ScoreDetailAndChanceOfTheClimbingTechnoMixtape) {
    load_language("de");
    Player p = newcomer();
    // Reputation 30 and a Berlin reputation of 20 feed the chances of 45 and 42 below.
    p.reputation = 30;
    p.city_rep.emplace();
    p.city_rep->add("berlin", 20);
    struct Case {
        const char* club;
        int score;
        const char* grade;
        int chance;
    };
    for (const Case& k : {Case{"kiezkeller", 94, "S", 45}, Case{"berghain", 85, "A", 42}}) {
        // The same tracklist scores differently per target club: 94 (S) for kiezkeller, 85 (A) for
        // berghain.
        const MixtapeQuality q = calc_mixtape_quality(climbing_techno(), std::string(k.club));
        EXPECT_EQ(q.score, k.score) << k.club;
        EXPECT_EQ(q.grade, k.grade) << k.club;
        EXPECT_EQ(calc_resident_chance(p, club_row(k.club), q), k.chance) << k.club;
        // The detail text depends only on the averages and style, so it is the same for both
        // clubs.
        EXPECT_EQ(mixtape_detail_text(q), "Ø BPM: 133.5  Ø Energie: 67%  Style: Techno") << k.club;
    }
    // Energy as a whole percentage rounds (0.57 is 56.99… in binary), and a
    // whole tempo keeps its decimal.
    MixtapeQuality q;
    // A whole tempo still prints one decimal ("128.0"), and an unset style prints "?".
    q.avg_bpm = 128;
    q.avg_energy = 0.57;
    EXPECT_EQ(mixtape_detail_text(q), "Ø BPM: 128.0  Ø Energie: 57%  Style: ?");
}

TEST(ResidencyActions, ANewGameOffersTwoClubsLocksEightAndRotatesThisWeek) {
    Player p = newcomer();
    const std::vector<Json> available = get_available_resident_clubs(p);
    // The eight clubs not on show for a new player all count as locked.
    EXPECT_EQ(available.size(), 2u);
    EXPECT_EQ(locked_resident_clubs(available).size(), 8u);
    // The cases fit a four-week cycle: 9 weeks played leaves 4 - 9 % 4 = 3, and 4 weeks played
    // leaves a full 4.
    EXPECT_EQ(weeks_to_rotation(p.weeks_played), 4);
    // An urgent copy still stands for its club: it is on show, not locked.
    Json urgent = club_row("kiezkeller");
    // A copy with a changed flag and fee is still matched by its club_id, so kiezkeller counts as
    // on show and the other nine are locked.
    urgent["urgent"] = true;
    urgent["base_fee"] = 50;
    EXPECT_EQ(locked_resident_clubs({urgent}).size(), 9u);
    struct Week {
        int played;
        int left;
    };
    for (const Week& w : {Week{1, 3}, Week{3, 1}, Week{4, 4}, Week{9, 3}})
        EXPECT_EQ(weeks_to_rotation(w.played), w.left) << w.played;
}

TEST(ResidencyActions, ApplyingOpensOneApplicationPerClubForEver) {
    Player p = newcomer();
    const Json club = get_available_resident_clubs(p).front();
    const std::string id = club["club_id"];
    const Outcome first = apply_residency(p, club);
    EXPECT_TRUE(first.done);
    EXPECT_EQ(first.key, "resident_applied_msg");
    EXPECT_EQ(first.colour, "CYAN");
    ASSERT_EQ(p.resident_applications.size(), 1u);
    const ResidentApplication& app = p.resident_applications[0];
    EXPECT_EQ(app.status, "open");
    // The application keeps its own copy of the club row it was opened with.
    EXPECT_EQ(app.club_data, club);
    // Neither a mixtape nor a reply week exists until a mixtape is handed in.
    EXPECT_FALSE(app.mixtape);
    EXPECT_FALSE(app.response_week);

    // The rotation now hides the club, but the mixtape page still scores for it, first.
    for (const Json& c : get_available_resident_clubs(p)) EXPECT_NE(c["club_id"], id);
    EXPECT_EQ(mixtape_clubs(p).front()["club_id"], id);
    // Holds the indices of applications still waiting for a mixtape.
    EXPECT_EQ(waiting_applications(p), std::vector<std::size_t>{0});

    // A second application, and one after a rejection, are refused and change nothing.
    for (const char* status : {"open", "rejected"}) {
        p.resident_applications[0].status = status;
        // The snapshot lets the refusal be checked to leave the applications exactly as they were.
        const std::vector<ResidentApplication> before = p.resident_applications;
        const Outcome again = apply_residency(p, club);
        EXPECT_FALSE(again.done) << status;
        EXPECT_EQ(again.key, "resident_already_applied");
        EXPECT_EQ(again.colour, "YELLOW");
        EXPECT_EQ(p.resident_applications, before);
    }
}

TEST(ResidencyActions, TracklistTogglesUpToTwentyAndSavesFromFourTracks) {
    std::vector<Json> list;
    const Json twin{{"title", "Twin"}, {"bpm", 130}};
    list.push_back(twin);
    list.push_back(twin);
    // Toggling a record that appears twice removes only one copy.
    EXPECT_TRUE(toggle_mixtape_track(list, twin));
    EXPECT_EQ(list.size(), 1u);  // one of the two equal records left
    EXPECT_TRUE(in_tracklist(list, twin));
    // Nineteen more distinct titles bring the list to the limit of twenty.
    for (int i = 1; i < 20; ++i) EXPECT_TRUE(toggle_mixtape_track(list, Json{{"title", std::to_string(i)}}));
    const Outcome full = toggle_mixtape_track(list, Json{{"title", "21st"}});
    EXPECT_FALSE(full.done);
    EXPECT_EQ(full.key, "library_max_tracks");
    EXPECT_EQ(full.colour, "YELLOW");
    EXPECT_EQ(list.size(), 20u);

    Player p = newcomer();
    // Starts near the cap, so the refusal below is seen to leave burnout as it is and the two
    // saves show the cap.
    p.burnout_risk = 97;
    std::vector<Json> three = climbing_techno();
    three.resize(3);
    const Outcome shorter = save_mixtape(p, 5, three, "", std::nullopt);
    EXPECT_EQ(said(shorter).first, false);
    EXPECT_EQ(shorter.key, "mixtape_min_tracks");
    EXPECT_TRUE(p.mixtapes.empty());
    EXPECT_EQ(p.burnout_risk, 97);

    // Empty names number by count; burnout rises by 2 up to 100.
    for (const char* expected : {"Mixtape #1", "Mixtape #2"}) {
        const Outcome saved = save_mixtape(p, 5, climbing_techno(), "", std::string("kiezkeller"));
        EXPECT_TRUE(saved.done);
        EXPECT_EQ(param(saved, "name"), expected);
        EXPECT_EQ(param(saved, "grade"), "S");
    }
    EXPECT_EQ(p.burnout_risk, 100);
    EXPECT_EQ(p.mixtapes[0].tracklist, p.mixtapes[1].tracklist);
    // The stored quality carries the same score 94 the first test found for kiezkeller.
    EXPECT_EQ(rec::whole(p.mixtapes[0].quality, "score", -1), 94);
    EXPECT_EQ(p.mixtapes[0].week, 5);
}

TEST(ResidencyActions, HandingInDrawsTheReplyWeekOnceAndOnlyForAWaitingApplication) {
    Player p = applied_with_mixtape();
    const Mixtape mixtape = p.mixtapes[0];
    // The single scripted draw of 3 gives a hand-in at week 10 a reply at week 13.
    auto r = std::make_shared<ScriptedRandom>(Script{I(3)});
    ScopedRng scope(r);

    // Refusals draw nothing and change nothing.
    const std::vector<ResidentApplication> before = p.resident_applications;
    // Index 7 names no application; the refusal uses the already-applied key and draws nothing.
    EXPECT_EQ(hand_in_mixtape(p, 10, 7, mixtape).key, "resident_already_applied");
    EXPECT_EQ(p.resident_applications, before);
    EXPECT_EQ(r->used(), 0u);

    const Outcome sent = hand_in_mixtape(p, 10, 0, mixtape);
    EXPECT_TRUE(sent.done);
    EXPECT_EQ(sent.key, "mix_sent_msg");
    EXPECT_EQ(param(sent, "club"), "Kiezkeller Berlin");
    const ResidentApplication& app = p.resident_applications[0];
    EXPECT_EQ(app.status, "pending");
    EXPECT_EQ(app.week_sent, 10);
    EXPECT_EQ(app.response_week, 13);
    EXPECT_TRUE(app.mixtape == mixtape);
    EXPECT_TRUE(waiting_applications(p).empty());

    // The other path, or a stale entry, hands the same application in again: refused, no second draw.
    const Outcome again = hand_in_mixtape(p, 11, 0, mixtape);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.key, "resident_already_applied");
    EXPECT_EQ(again.colour, "YELLOW");
    EXPECT_EQ(p.resident_applications[0].response_week, 13);
    EXPECT_TRUE(r->finished());

    // Deleting the mixtape leaves the application's copy.
    EXPECT_EQ(delete_mixtape(p, mixtape).key, "msg_mixtape_deleted");
    EXPECT_TRUE(p.mixtapes.empty());
    ASSERT_TRUE(p.resident_applications[0].mixtape);
    EXPECT_EQ(p.resident_applications[0].mixtape->name, "Nachtfahrt");
}

TEST(ResidencyActions, AcceptingTheProbeSetBooksNextWeeksGigAndInvites) {
    Player p = applied_with_mixtape();
    p.burnout_risk = 10;
    // Only an application in the probeset state can be accepted; an open one gets the gone key and
    // no offer or burnout.
    EXPECT_EQ(accept_probeset(p, 20, 0).key, "resident_probeset_gone");  // still open
    EXPECT_TRUE(p.booking_offers.empty());
    EXPECT_EQ(p.burnout_risk, 10);

    p.resident_applications[0].status = "probeset";
    // Accepting at week 20 raises burnout by 2 and books a free gig for week 21.
    const Outcome ok = accept_probeset(p, 20, 0);
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.colour, "ORANGE");
    EXPECT_EQ(param(ok, "club"), "Kiezkeller Berlin");
    EXPECT_EQ(p.burnout_risk, 12);
    const ResidentApplication& app = p.resident_applications[0];
    EXPECT_EQ(app.status, "invited");
    EXPECT_EQ(app.invite_week, 20);
    ASSERT_EQ(p.booking_offers.size(), 1u);
    const BookingOffer& o = p.booking_offers[0];
    EXPECT_FALSE(o.id.has_value());
    EXPECT_EQ(o.venue_id, "kiezkeller");
    EXPECT_EQ(o.venue_name, "Kiezkeller Berlin (Probe-Gig)");
    EXPECT_EQ(o.city_id, "berlin");
    EXPECT_EQ(o.fee, 0);
    EXPECT_EQ(o.week, 21);
    EXPECT_EQ(o.ttl, 2);
    EXPECT_TRUE(o.accepted);
    EXPECT_TRUE(o.is_probeset);
    EXPECT_FALSE(o.needs_travel);
    // The offer refers to the application as it stands after the switch to invited.
    EXPECT_EQ(o.app_ref, app.to_dict());

    // The application is now invited, so a second accept is refused and books nothing more.
    EXPECT_FALSE(accept_probeset(p, 20, 0).done);
    EXPECT_EQ(p.booking_offers.size(), 1u);
}

TEST(ResidencyActions, QuittingEndsTheContractButKeepsTheApplication) {
    Player p = applied_with_mixtape();
    p.resident_applications[0].status = "accepted";
    p.resident_contracts.push_back(ResidentContract{"kiezkeller", "Kiezkeller Berlin", 90, 14});
    // Index 1 names no contract, so nothing ends.
    EXPECT_FALSE(quit_residency(p, 1).done);
    EXPECT_EQ(p.resident_contracts.size(), 1u);
    const Outcome ended = quit_residency(p, 0);
    EXPECT_TRUE(ended.done);
    EXPECT_EQ(ended.key, "resident_contract_ended");
    EXPECT_EQ(ended.colour, "YELLOW");
    EXPECT_TRUE(p.resident_contracts.empty());
    // The kept application is what still keeps the club off the rotation below.
    EXPECT_EQ(p.resident_applications[0].status, "accepted");
    // The club stays off the rotation.
    for (const Json& c : get_available_resident_clubs(p)) EXPECT_NE(c["club_id"], "kiezkeller");
}
