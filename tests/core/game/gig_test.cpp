// Playing a gig: the crowd, the fee and its factors, fans and standing, the
// no-show, and the history.

#include "core/game/gig.hpp"

#include <gtest/gtest.h>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/game_state.hpp"
#include "game_fixtures.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Builds an accepted offer with a fixed id and no name or capacity, so the venue's name and size
// come from the venue table. The city defaults to Berlin.
BookingOffer offer_at(const std::string& venue_id, long long fee, const std::string& city = "berlin") {
    BookingOffer o;
    o.id = venue_id + "_w2_1000";
    o.venue_id = venue_id;
    o.city_id = city;
    o.fee = fee;
    o.accepted = true;
    return o;
}

// Plays with scripted draws (the raw-score draw and the fans draw by default).
GigResult play(GameState& gs, Player& p, const BookingOffer& o, double bonus = 0.0,
               Script script = {U(0.05), U(0.175)}) {
    // The scripted source replaces the game's random source until scope ends. The defaults are the
    // raw-score draw 0.05 and the fans draw 0.175.
    auto r = std::make_shared<ScriptedRandom>(std::move(script));
    ScopedRng scope(r);
    auto result = simulate_gig(gs, p, o, bonus);
    // Checks that the gig used every scripted draw and no more, so a change in how many draws
    // simulate_gig takes fails here.
    EXPECT_TRUE(r->finished()) << "draws used: " << r->used();
    EXPECT_TRUE(result.has_value());
    // An empty result becomes a default GigResult, so the caller's checks fail instead of
    // dereferencing nothing.
    return result ? *result : GigResult{};
}

// The crowd factor is always listed last. Dropping it leaves the factors whose order the fee table
// in FeeFactorsInOrder fixes.
std::vector<std::pair<std::string, long long>> without_crowd(const FeeBreakdown& b) {
    auto f = b.factors;
    EXPECT_FALSE(f.empty());
    if (!f.empty()) {
        EXPECT_EQ(f.back().first, "crowd");
        f.pop_back();
    }
    return f;
}

}  // namespace

TEST(Gig, BedroomDjWithoutASet) {
    GameState gs;
    Player p("Anna", "#FA4C29");
    const GigResult r = play(gs, p, offer_at("living_room", 60));

    EXPECT_EQ(r.venue, t("venue_wohnzimmer"));
    EXPECT_EQ(r.venue_id, "living_room");
    EXPECT_EQ(r.result, "BAD");
    // With no records the set step keeps 45 %: the stage-0 floor 0.38 becomes 0.171, below 0.4,
    // which grades it BAD.
    EXPECT_DOUBLE_EQ(r.crowd_score, 0.171);  // the floor 0.38, then x 0.45 without records
    EXPECT_EQ(r.fee, 39);
    EXPECT_EQ(r.offer_fee, 60);
    EXPECT_EQ(r.fee_breakdown.base, 60);
    // City standing 0 gives -35 %: 60 × 0.65 = 39. The crowd entry shows 17, but the final fee
    // stays 39.
    EXPECT_EQ(r.fee_breakdown.final, 39);
    const std::vector<std::pair<std::string, long long>> factors{{"city_rep", -35}, {"crowd", 17}};
    EXPECT_EQ(r.fee_breakdown.factors, factors);
    EXPECT_EQ(r.set_feedback, "Keine Tracks mitgebracht – katastrophaler Auftritt!");
    EXPECT_EQ(r.fans_gain, 0);
    EXPECT_EQ(r.hardcore_gain, 0);

    // The fee is added to the starting 800 and to total_earned. A BAD gig still brings 3
    // reputation and opens a Berlin standing at 0.
    EXPECT_EQ(p.money, 839.0);
    EXPECT_EQ(p.total_earned, 39.0);
    EXPECT_EQ(p.reputation, 3.0);
    ASSERT_TRUE(p.city_rep);
    EXPECT_EQ(p.city_rep->to_dict(), (Json{{"berlin", 0}}));
    // Each gig wears the cheap controller by 0.05, adds 5 burnout risk and counts a bad night at
    // this venue.
    EXPECT_DOUBLE_EQ(p.equipment_wear.at("ctrl_cheap"), 0.05);
    EXPECT_EQ(p.burnout_risk, 5);
    EXPECT_EQ(p.gigs_played, 1);
    EXPECT_EQ(p.gigs_this_month, 1);
    EXPECT_EQ(p._bad_gig_count.at("living_room"), 1);

    const Json d = r.to_dict();
    EXPECT_EQ(d["fee_breakdown"], (Json{{"base", 60}, {"factors", Json::array({Json::array({"city_rep", -35}),
                                                                              Json::array({"crowd", 17})})},
                                        {"final", 39}}));
    // An offer without venue_name or capacity leaves those keys out of the saved result.
    EXPECT_FALSE(d.contains("venue_name"));
    EXPECT_FALSE(d.contains("capacity"));
}

TEST(Gig, FeeFactorsInOrder) {
    struct Case {
        const char* label;
        long long offer;
        int city_rep;
        std::vector<std::string> skills;
        bool agent;
        double cut;
        bool deal_360;
        bool deal_active;
        long long fee;
        std::vector<std::pair<std::string, long long>> factors;
    };
    // The order is city, skill, agent, 360 deal, and each step works on the previous result.
    // Example: 1000 × 1.20 = 1200, × 1.15 = 1380, × 0.85 = 1173, × 0.85 = 997.05, giving 997. City
    // standing 0 gives -35 %, 45 gives nothing, 65 gives +20 %, 80 gives +50 %.
    const Case cases[] = {
        {"every factor", 1000, 65, {"verhandlung"}, true, 0.15, true, true, 997,
         {{"city_rep", 20}, {"skill", 15}, {"agent", -15}, {"label_360", -15}}},
        {"an unknown city and an agent", 500, 0, {}, true, 0.2, false, false, 260,
         {{"city_rep", -35}, {"agent", -20}}},
        {"each factor cut to whole euros", 333, 0, {"verhandlung"}, true, 0.15, false, false, 210,
         {{"city_rep", -35}, {"skill", 15}, {"agent", -15}}},  // 216, 248, 210
        {"a neutral city lists nothing", 1000, 45, {}, false, 0.15, false, false, 1000, {}},
        {"an agent's cut rounds half to even", 1000, 45, {}, true, 0.125, false, false, 875, {{"agent", -12}}},
        {"the skill minimum", 20, 0, {"rider_demands"}, false, 0.15, false, false, 50, {{"city_rep", -35}}},
        {"an ended contract takes nothing", 1000, 45, {}, false, 0.15, true, false, 1000, {}},
        {"a local hero", 1000, 80, {"crowd_reading", "legendary_set"}, false, 0.15, false, false, 2400,
         {{"city_rep", 50}, {"skill", 60}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameState gs;
        Player p("Anna", "#FA4C29");
        p.city_rep.emplace();
        p.city_rep->add("berlin", c.city_rep);
        p.skill_tree_unlocked = c.skills;
        p.has_agent = c.agent;
        p.agent_cut = c.cut;
        if (c.deal_360) {
            p.label_contract.emplace();
            p.label_contract->has_360 = true;
            p.label_contract->active = c.deal_active;
        }
        const GigResult r = play(gs, p, offer_at("living_room", c.offer));
        EXPECT_EQ(r.fee, c.fee);
        EXPECT_EQ(r.fee_breakdown.final, c.fee);
        EXPECT_EQ(without_crowd(r.fee_breakdown), c.factors);
        // Every case starts at 800 money, so the balance shows the fee was paid in full.
        EXPECT_EQ(p.money, 800.0 + static_cast<double>(c.fee));
    }
}

TEST(Gig, CrowdScoreSteps) {
    // No records: the set step keeps 45 % of the crowd score before it.
    struct Case {
        const char* label;
        int stage;
        double bonus;
        bool burned_out;
        std::vector<std::string> skills;
        double wear;
        const char* venue;
        double before_set;
    };
    // A bonus is added after the floor (0.38 + 0.3 = 0.68) and the total is capped at 1, or at 0.4
    // when burned out. Beat matching lifts a weak night by 0.1 at most up to 0.4: 0.08 becomes
    // 0.18, 0.35 becomes 0.4. A stage-1 player at club_klein gets 0.30 × 0.6.
    const Case cases[] = {
        {"the stage-0 floor", 0, 0.0, false, {}, 0.0, "living_room", 0.38},
        {"a lower floor from stage 4", 4, 0.0, false, {}, 0.0, "living_room", 0.205},
        {"a minigame bonus after the floor", 0, 0.3, false, {}, 0.0, "living_room", 0.68},
        {"a negative bonus lowers it", 0, -0.2, false, {}, 0.0, "living_room", 0.18},
        {"capped at 1", 0, 0.9, false, {}, 0.0, "living_room", 1.0},
        {"burned out", 0, 0.9, true, {}, 0.0, "living_room", 0.4},
        {"weak nights lifted by beat matching", 0, -0.3, false, {"beat_matching"}, 0.0, "living_room", 0.18},
        {"lifted at most to 0.4", 0, -0.03, false, {"beat_matching"}, 0.0, "living_room", 0.4},
        {"a club that wants more reputation", 1, 0.0, false, {}, 0.0, "club_klein", 0.30 * 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameState gs;
        Player p("Anna", "#FA4C29");
        p.stage = c.stage;
        p.is_burned_out = c.burned_out;
        p.skill_tree_unlocked = c.skills;
        const GigResult r = play(gs, p, offer_at(c.venue, 100), c.bonus);
        // After the set step the score never drops below 0.05.
        EXPECT_NEAR(r.crowd_score, std::max(0.05, 0.45 * c.before_set), 1e-12);
    }

    // Worn gear: x (1 - wear / 2) after the set, at least 0.1.
    for (double wear : {0.7, 0.8}) {
        GameState gs;
        Player p("Anna", "#FA4C29");
        p.equipment_wear["ctrl_cheap"] = wear;
        const GigResult r = play(gs, p, offer_at("living_room", 100), 0.6);
        const double set = 0.45 * 0.98;
        EXPECT_NEAR(r.crowd_score, wear > 0.7 ? std::max(0.1, set * (1 - wear * 0.5)) : set, 1e-12) << wear;
    }
}

TEST(Gig, PeakHourCountsOnFourNightsInTen) {
    // Above the floor, so the skill's 0.15 shows in the score.
    auto crowd_with = [](double night_draw) {
        GameState gs;
        Player p("Anna", "#FA4C29");
        p.skill_djing = 100;
        p.has_technics = true;
        p.skill_tree_unlocked = {"peak_hour"};
        // The peak_hour skill takes one extra draw before the usual two. Its result decides
        // whether tonight counts.
        return play(gs, p, offer_at("living_room", 100), 0.0, {R(night_draw), U(0.05), U(0.175)}).crowd_score;
    };
    // A draw of 0.39 counts and 0.4 does not, so the bonus applies on draws below 0.4. After the
    // set step it adds 0.45 × 0.15 to the score.
    EXPECT_NEAR(crowd_with(0.39) - crowd_with(0.4), 0.45 * 0.15, 1e-12);
}

TEST(Gig, GradesAtTheirBoundaries) {
    // Tresor, a world club in Berlin, with stored sets: "Set OK" blends
    // 0.6 x the crowd with 0.4 x a set score of 0.55; "genre does not fit"
    // blends 0.7 x the crowd with 0.3 x 0.4.
    struct Case {
        const char* label;
        std::vector<Json> set;
        double bonus;
        bool burned_out;
        double crowd;
        const char* grade;
        double rep;
        int city;
    };
    // Exactly 0.7 grades OK (+6 reputation, +3 in the city). Exactly 0.4 grades BAD (+3, city
    // unchanged). A score above 0.7 grades GREAT (+7.5, +8).
    const Case cases[] = {
        {"exactly 0.7 is OK", gamefx::set_of(12, "Techno", 100, 0.0), 0.42, false, 0.7, "OK", 6, 3},
        {"exactly 0.4 is BAD", gamefx::set_of(12, "Polka", 140, 0.0), 0.62, true, 0.4, "BAD", 3, 0},
        {"above 0.7 is GREAT", gamefx::set_of(12, "Techno", 140), 0.6, false, 0.994, "GREAT", 7.5, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        GameState gs;
        Player p("Anna", "#FA4C29");
        p.is_burned_out = c.burned_out;
        const BookingOffer o = offer_at("tresor", 350);
        // The set is stored under the offer's id, so the gig finds the records chosen for that
        // booking.
        save_set_for_booking(p, *o.id, c.set);
        const GigResult r = play(gs, p, o, c.bonus);
        EXPECT_NEAR(r.crowd_score, c.crowd, 1e-9);
        EXPECT_EQ(r.result, c.grade);
        // The offer's id tresor is shown under the venue table's name for it, "Reaktor".
        EXPECT_EQ(r.venue, "Reaktor");
        EXPECT_DOUBLE_EQ(p.reputation, c.rep);
        EXPECT_EQ(p.city_rep->get("berlin"), c.city);
    }
}

TEST(Gig, VenuesBeyondTheHomeScene) {
    // A world club keeps its own size and tier: Reaktor holds 800 and is a
    // stage-1 club, so its fans split between the local and social channels.
    {
        GameState gs;
        Player p("Anna", "#FA4C29");
        const GigResult r = play(gs, p, offer_at("tresor", 350), 0.0, {U(0.05), U(0.2)});
        // Fans gained are truncated from 800 × crowd × the 0.2 fans draw, then halved between
        // local and social. An odd gain loses one fan, which is why fans_gain is gain / 2 × 2. The
        // 50 is the local fans the player starts with.
        const long long gain = static_cast<long long>(800 * r.crowd_score * 0.2);
        EXPECT_EQ(r.fans_gain, gain / 2 * 2);
        EXPECT_EQ(p.fans_local, 50 + gain / 2);
        EXPECT_EQ(p.fans_social, gain / 2);
    }
    // An unknown club named in the offer is played as the offer describes it.
    {
        GameState gs;
        Player p("Anna", "#FA4C29");
        BookingOffer o = offer_at("pop_up", 200);
        o.venue_name = "POP-UP";
        o.capacity = 1000;
        // An id missing from the venue table uses the offer's own name and capacity. Here the
        // whole gain is reported without halving.
        const GigResult r = play(gs, p, o, 0.0, {U(0.05), U(0.2)});
        EXPECT_EQ(r.venue, "POP-UP");
        EXPECT_EQ(r.venue_id, "pop_up");
        EXPECT_EQ(r.fans_gain, static_cast<long long>(1000 * r.crowd_score * 0.2));
    }
    // No venue and no name: nothing happens, nothing is drawn.
    {
        GameState gs;
        Player p("Anna", "#FA4C29");
        auto r = std::make_shared<ScriptedRandom>(Script{});
        ScopedRng scope(r);
        // With neither a known venue nor a name, no result comes back. Money, standing and the gig
        // count stay unchanged, and the empty script proves nothing is drawn.
        EXPECT_FALSE(simulate_gig(gs, p, offer_at("nowhere", 500)).has_value());
        EXPECT_FALSE(simulate_gig(gs, p, BookingOffer{}).has_value());
        EXPECT_EQ(p.money, 800.0);
        EXPECT_FALSE(p.city_rep.has_value());
        EXPECT_EQ(p.gigs_played, 0);
    }
}

TEST(Gig, NoShowAbroad) {
    struct Case {
        const char* lang;
        long long fee;
        const char* error;
    };
    // The penalty is 30 % in whole euros: 999 × 3 / 10 = 299 (299.7 truncated), 1000 gives 300.
    // The amount is formatted for the active language.
    const Case cases[] = {{"de", 999, "No-Show: hamburg – 299,00€"},
                          {"en", 999, "No-Show: hamburg – €299.00"},
                          {"de", 1000, "No-Show: hamburg – 300,00€"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        load_language(c.lang);
        GameState gs;
        Player p("Anna", "#FA4C29");
        BookingOffer o = offer_at("hafenklang", c.fee, "hamburg");
        o.needs_travel = true;
        auto r = std::make_shared<ScriptedRandom>(Script{});  // a no-show draws nothing
        ScopedRng scope(r);
        const auto result = simulate_gig(gs, p, o);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->result, "NO_SHOW");
        // A gig that needs travel while the player is still elsewhere is a no-show. It charges the
        // penalty and gives no reputation, no gig count and no earnings.
        EXPECT_EQ(result->fee, -(c.fee * 3 / 10));
        EXPECT_EQ(result->error, c.error);
        EXPECT_EQ(result->venue_id, "hafenklang");
        EXPECT_EQ(result->venue_name, "Hafenklang");
        EXPECT_EQ(result->city_id, "hamburg");
        EXPECT_EQ(p.money, 800.0 - static_cast<double>(c.fee * 3 / 10));
        EXPECT_EQ(p.reputation, 0.0);
        EXPECT_EQ(p.gigs_played, 0);
        EXPECT_EQ(p.total_earned, 0.0);
        EXPECT_FALSE(p.city_rep.has_value());  // no standing anywhere yet: none made
        EXPECT_EQ(result->to_dict(),
                  (Json{{"venue_id", "hafenklang"}, {"venue_name", "Hafenklang"}, {"result", "NO_SHOW"},
                        {"crowd_score", 0}, {"fee", result->fee}, {"city_id", "hamburg"}, {"error", c.error}}));
    }
    // German is restored so later tests format as before.
    load_language("de");

    // With a standing there, the city takes 10 off it.
    GameState gs;
    Player p("Anna", "#FA4C29");
    p.city_rep.emplace();
    p.city_rep->add("hamburg", 25);
    // A no-show takes 10 off an existing city standing: 25 becomes 15.
    BookingOffer o = offer_at("hafenklang", 1000, "hamburg");
    o.needs_travel = true;
    ASSERT_TRUE(simulate_gig(gs, p, o));
    EXPECT_EQ(p.city_rep->get("hamburg"), 15);

    // Once there, the gig is played.
    p.current_city = "hamburg";
    EXPECT_NE(play(gs, p, o).result, "NO_SHOW");
}

TEST(Gig, ThreeBadNightsInARowBlacklist) {
    GameState gs;
    gs.current_week = 9;
    Player p("Anna", "#FA4C29");
    auto bad = [&] { return play(gs, p, offer_at("living_room", 50)).result; };
    // A 0.6 bonus lifts the living-room night to OK with the same draws.
    auto ok = [&] { return play(gs, p, offer_at("living_room", 50), 0.6).result; };

    ASSERT_EQ(bad(), "BAD");
    ASSERT_EQ(bad(), "BAD");
    EXPECT_TRUE(gs.news_feed.empty());
    // The third bad night in a row at one venue blacklists it and posts one bad news line naming
    // the venue and the player.
    ASSERT_EQ(bad(), "BAD");
    EXPECT_EQ(p.venue_blacklist.count("living_room"), 1u);
    ASSERT_EQ(gs.news_feed.size(), 1u);
    const NewsEntry& e = gs.news_feed[0];
    const std::string venue = t("venue_wohnzimmer");
    EXPECT_EQ(e.text, t("news_blacklist", {{"venue", venue}, {"name", "Anna"}}));
    EXPECT_EQ(e.text_key, "news_blacklist");
    EXPECT_EQ(e.text_params, (Json{{"venue", venue}, {"name", "Anna"}}));
    EXPECT_EQ(e.type, "bad");
    EXPECT_EQ(e.player, "Anna");

    // Every further bad night there posts the line again. An OK night resets the count to 0, so
    // the next bad night is silent.
    ASSERT_EQ(bad(), "BAD");  // each further bad night there says it again
    EXPECT_EQ(gs.news_feed.size(), 2u);
    ASSERT_EQ(ok(), "OK");
    EXPECT_EQ(p._bad_gig_count.at("living_room"), 0);
    ASSERT_EQ(bad(), "BAD");
    EXPECT_EQ(gs.news_feed.size(), 2u);
}

TEST(Gig, TheMainStageCountsForTheHeadliner) {
    GameState gs;
    Player p("Anna", "#FA4C29");
    p.reputation = 90;
    // At 90 reputation, a gig on festival_main sets it as the player's best venue.
    play(gs, p, offer_at("festival_main", 30000));
    EXPECT_EQ(p.best_venue, "festival_main");
}

TEST(GigHistory, EntriesAndTheNewestFifty) {
    GameState gs;
    Player p("Anna", "#FA4C29");
    gs.current_week = 4;
    const GigResult played = play(gs, p, offer_at("living_room", 60));
    // A history entry copies the result's venue, grade, crowd score, fee and fans, and takes the
    // record's current week.
    _record_gig_history(gs, p, played);
    EXPECT_EQ(dump_json(p.gig_history[0].to_dict(), -1),
              dump_json(Json{{"venue_id", "living_room"}, {"venue", played.venue}, {"venue_name", played.venue},
                             {"result", "BAD"}, {"crowd_score", played.crowd_score}, {"fee", 39},
                             {"fans_gain", 0}, {"week", 4}},
                        -1));

    BookingOffer away = offer_at("hafenklang", 999, "hamburg");
    away.needs_travel = true;
    const auto missed = simulate_gig(gs, p, away);
    ASSERT_TRUE(missed);
    gs.current_week = 5;
    // A no-show entry has no venue or venue name, a negative fee and a crowd score of 0.
    _record_gig_history(gs, p, *missed);
    const GigHistoryEntry& e = p.gig_history[1];
    EXPECT_EQ(e.venue_id, "hafenklang");
    EXPECT_EQ(e.venue, std::nullopt);
    EXPECT_EQ(e.venue_name, std::nullopt);
    EXPECT_EQ(e.result, "NO_SHOW");
    EXPECT_EQ(e.fee, -299);
    EXPECT_EQ(e.crowd_score, 0.0);
    EXPECT_EQ(e.week, 5);

    // Forty-nine more entries make 51, so the oldest (week 4) is dropped and 50 remain.
    for (int week = 6; week < 55; ++week) {
        gs.current_week = week;
        _record_gig_history(gs, p, played);
    }
    ASSERT_EQ(p.gig_history.size(), 50u);
    EXPECT_EQ(p.gig_history.front().week, 5);  // the 51st entry dropped the first
    EXPECT_EQ(p.gig_history.back().week, 54);
}

TEST(Gig, MalformedOffersNeverThrow) {
    // Wrong types, strings for numbers, unknown fields and a non-object each still read as an
    // offer. Simulating and recording them must not throw.
    const Json saved[] = {
        Json::object(),
        Json{{"venue_id", "living_room"}},
        Json{{"venue_id", "living_room"}, {"fee", "500"}, {"week", "3"}, {"city_id", 7}},
        Json{{"id", 17}, {"venue_id", "bar_klein"}, {"fee", 300.7}},
        Json{{"venue_name", "Keller"}, {"needs_travel", "yes"}},
        Json("not an offer"),
    };
    // A seeded system source stands in for a script, because how many draws each malformed offer
    // takes varies.
    set_rng(std::make_shared<SystemRandom>(3));
    for (const Json& d : saved) {
        SCOPED_TRACE(d.dump());
        GameState gs;
        Player p("Anna", "#FA4C29");
        const BookingOffer o = BookingOffer::from_dict(d);
        EXPECT_NO_THROW({
            const auto r = simulate_gig(gs, p, o);
            if (r) _record_gig_history(gs, p, *r);
        });
    }
}

// The verdict is stored in English capitals (gigs) or small letters (tour
// stops); it reads in capitals as the rules name it, in either language.
TEST(Gig, TheVerdictReadsInCapitalsInEitherLanguage) {
    // Stored grades, whatever their case, read in capitals in both languages; an unknown grade
    // such as "weird" is just upper-cased.
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"GREAT", "GREAT"}, {"great", "GREAT"}, {"OK", "OK"}, {"ok", "OK"},
                 {"bad", "BAD"},     {"BAD", "BAD"},     {"weird", "WEIRD"}};
    for (const char* code : {"de", "en"}) {
        load_language(code);
        for (const auto& c : cases) EXPECT_EQ(grade_text(c.stored), c.shown) << code << " " << c.stored;
    }
    // German is restored for the tests that follow.
    load_language("de");
}
