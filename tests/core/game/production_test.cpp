/*
 * Drives the studio flow from end to end against scripted random values: opening a session, the
 * beat, melody and mix steps with incident rolls between them, confirming the choices into a
 * finished track, then naming, releasing and promoting it. Each test puts a ScriptedRandom in
 * scope through ScopedRng and then checks finished(), so how many values each call draws, and in
 * what order, is pinned down along with the results. The Studio fixture gives every test week 12,
 * a two-genre market and ten planned production hours. Previews and page figures are checked
 * against the figures the finish itself produces.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/random.hpp"
#include "core/content/names.hpp"
#include "core/economy/harmony.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/game/production.hpp"
#include "core/game/release.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using tvtest::B;
using tvtest::I;
using tvtest::R;
using tvtest::Script;
using tvtest::ScriptedRandom;
using tvtest::U;

namespace {

// No incident comes up: every roll misses.
const Script kQuietStep{R(0.99), R(0.99), R(0.99), R(0.99)};

// Joins scripts end to end in the given order, so a test can lay out each session step's values
// separately and still hand one script to the random source.
Script concat(std::initializer_list<Script> parts) {
    Script out;
    for (const Script& s : parts) out.insert(out.end(), s.begin(), s.end());
    return out;
}

struct Studio : ::testing::Test {
    GameState gs;
    Player p{"Anna", "#FA4C29"};

    void SetUp() override {
        gs.current_week = 12;
        auto market = std::make_shared<MarketSystem>(std::vector<std::string>{"House", "Techno"});
        market->genre_popularity = {{"House", 0.5}, {"Techno", 0.6}};
        gs.market = market;
        // Ten hours is the least start_production accepts; StartNeedsTenLockedHours shows nine
        // being refused.
        p.week_plan["production"] = 10;
    }
};

}  // namespace

TEST_F(Studio, DawIntroSessionMakesTheTrackOfTheExample) {
    p.skill_production = 45;
    p.software = {"ableton_intro"};
    p.prod_equipment = {"synth", "monitors"};
    p.money = 500;
    p.burnout_risk = 10;

    // Opening draws nothing here, because the market supplies the genre and the licensed DAW has
    // no start crash. The first quiet step therefore belongs to the incident roll after the beat,
    // and each later block must line up with the call that consumes it.
    auto r = std::make_shared<ScriptedRandom>(concat({
        kQuietStep,                                                    // after the beat
        {B(0), B(1), B(2), B(3), B(4), B(0)},                          // melody C D E G A C
        kQuietStep,
        {I(50), I(50), I(50), I(50), I(50), I(50), I(50), I(50), I(50), I(50)},  // bands
        kQuietStep,
        {B(0)},                                                        // key from the Techno pool
        {B(0), I(7), U(0.5), U(140.0)},                                // title, number, skill, tempo
    }));
    ScopedRng scope(r);

    StudioSession s = open_studio_session(p, gs);
    EXPECT_FALSE(s.crashed);
    EXPECT_EQ(s.genre, "Techno");  // the market trend
    // Two gear items, synth and monitors, give a bonus of 0.20.
    EXPECT_DOUBLE_EQ(s.gear_bonus, 0.20);
    EXPECT_EQ(s.software.name, "STUDIO DAW INTRO");

    finish_beat(s, {beat_points(50), beat_points(35), beat_points(65)});
    EXPECT_FALSE(roll_studio_incident(s));
    draw_melody(s, p.skill_production);
    ASSERT_EQ(s.sequence.size(), 6u);
    // The drawn melody is C D E G A C and the played one differs only in the last note, so five of
    // the six notes count.
    EXPECT_EQ(finish_melody(s, {"C", "D", "E", "G", "A", "D"}), 5);
    EXPECT_FALSE(roll_studio_incident(s));
    draw_mix_bands(s);
    EXPECT_NEAR(finish_mix(s, {50, 58, 42, 59, 20}), 0.42, 1e-12);
    EXPECT_FALSE(roll_studio_incident(s));
    EXPECT_NEAR(s.quality, 0.747, 1e-12);
    // The cast truncates, so 0.747 shows as 74. The named track's figure below is rounded instead.
    EXPECT_EQ(static_cast<int>(s.quality * 100), 74);

    ProductionChoice c;
    c.structure = "prod_structure_peak";
    c.master = "prod_master_studio";
    c.key = "genre_fit";
    // The session's preview is the finished track's figure, not a sum of its own.
    const ProductionResult preview = preview_result(p, s, c, gs.market.get());
    const Outcome o = confirm_production(p, s, c, gs);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.key, "session_done");
    EXPECT_TRUE(r->finished());

    // The whole confirm cost 50, from 500 down to 450.
    EXPECT_DOUBLE_EQ(p.money, 450);
    ASSERT_EQ(p.tracks.size(), 1u);
    const Track& track = p.tracks[0];
    EXPECT_NEAR(track.quality, 0.8262, 1e-9);
    EXPECT_NEAR(track.hype, 0.98096, 1e-9);
    EXPECT_DOUBLE_EQ(preview.quality, track.quality);
    EXPECT_DOUBLE_EQ(preview.hype, track.hype);
    EXPECT_EQ(track.title, TRACK_TITLES()[0] + " 007");
    EXPECT_EQ(track.key, key_pool_for("Techno")[0]);
    EXPECT_FALSE(track.style);
    EXPECT_EQ(p._prod_done_week, 12);
    EXPECT_TRUE(p._prod_done_this_week);
    // A finished session adds 3 to burnout risk (10 to 13) and 0.5 to production skill.
    EXPECT_DOUBLE_EQ(p.burnout_risk, 13);
    EXPECT_DOUBLE_EQ(p.skill_production, 45.5);

    ASSERT_EQ(p.music_library.size(), 1u);
    const Json& e = p.music_library[0];
    EXPECT_EQ(e["style"], "Techno");
    EXPECT_EQ(e["bpm"], 140.0);
    // The library energy is derived from the track hype: 0.98096 × 0.9 + 0.1 ≈ 0.98286.
    EXPECT_NEAR(e["energy"].get<double>(), 0.98096 * 0.9 + 0.1, 1e-9);
    EXPECT_EQ(e["key"], track.key);
    EXPECT_EQ(e["track_type"], "own_production");
    EXPECT_EQ(e["price"], 0.0);
    EXPECT_EQ(e["year"], std::to_string(gs.current_year()));

    // The name is trimmed before use. The second message parameter is the quality as a rounded
    // percent: 0.8262 gives 82.62, which rounds to 83.
    const Outcome named = name_production(p, s, "  Nachtflug  ");
    EXPECT_EQ(named.key, "msg_track_produced");
    EXPECT_EQ(std::get<long long>(named.params[1].second.get()), 83);
    EXPECT_EQ(p.tracks[0].title, "Nachtflug");
    EXPECT_EQ(p.music_library[0]["title"], "Nachtflug");
    // A name that is blank after trimming still succeeds and puts back the session's default
    // title.
    EXPECT_EQ(name_production(p, s, "   ").done, true);  // back to the default title
    EXPECT_EQ(p.tracks[0].title, s.default_title);
}

TEST_F(Studio, MasteringWithoutMoneyIsRefusedUntilACheaperChoice) {
    p.money = 49;
    StudioSession s;
    s.genre = "House";
    s.quality = 0.5;
    ProductionChoice c;
    c.master = "prod_master_studio";
    // The script is empty, so the refused confirm has no values it could draw.
    const auto game = std::make_shared<ScriptedRandom>(Script{});
    {
        ScopedRng scope(game);
        // A refusal is truthy. The check already refuses the studio master at 49, and confirm
        // returns the same refusal.
        ASSERT_TRUE(check_confirm_production(p, c));
        const Outcome no = confirm_production(p, s, c, gs);
        EXPECT_FALSE(no.done);
        EXPECT_EQ(no.key, "shop_no_money");
        EXPECT_EQ(no.colour, "RED");
    }
    // The refused confirm leaves money, tracks and the session phase as they were.
    EXPECT_DOUBLE_EQ(p.money, 49);
    EXPECT_TRUE(p.tracks.empty());
    EXPECT_EQ(s.phase, 0);

    c.master = "prod_master_self";
    // The self master costs nothing, so money stays at 49 and this confirm draws its five values.
    auto r = std::make_shared<ScriptedRandom>(Script{B(0), B(0), I(1), U(0.3), U(120.0)});
    ScopedRng scope(r);
    EXPECT_TRUE(confirm_production(p, s, c, gs).done);
    EXPECT_TRUE(r->finished());
    // The refused attempt must not leave its choice values on the session, or the sum of 0.10
    // would appear twice.
    EXPECT_NEAR(s.decision_quality, 0.08 + 0.05 - 0.03, 1e-12);  // counted once
    EXPECT_DOUBLE_EQ(p.money, 49);
}

TEST_F(Studio, UnlicensedSessionRollsItsCrashes) {
    p.software = {"pirated_daw"};
    p._prod_genre.reset();
    gs.market.reset();
    // No trend: a random genre first, then the start crash.
    auto r = std::make_shared<ScriptedRandom>(Script{B(0), R(0.29)});
    {
        ScopedRng scope(r);
        // The only scripted crash value, 0.29, lies below the unlicensed crash risk of 0.5, so the
        // session opens crashed.
        const StudioSession s = open_studio_session(p, gs);
        EXPECT_TRUE(s.crashed);
        EXPECT_TRUE(s.software.unlicensed);
        EXPECT_DOUBLE_EQ(s.software.crash_risk, 0.5);
        EXPECT_FALSE(s.genre.empty());
    }
    EXPECT_TRUE(r->finished());
    // A crashed session still uses up the week. check_start_production then refuses a second start
    // in week 12 with a yellow refusal.
    spend_crashed_session(p, 12);
    EXPECT_EQ(p._prod_done_week, 12);
    EXPECT_TRUE(check_start_production(p, 12));
    EXPECT_EQ(check_start_production(p, 12)->colour, "YELLOW");

    // Crash and disk come up, the gear roll hits but there is no gear: one
    // pick between the two.
    StudioSession s;
    s.quality = 0.1;
    // Worked example: hdd takes quality 0.1 down to 0.02. The first table incident then drives it
    // to 0.0 and no lower.
    auto step = std::make_shared<ScriptedRandom>(Script{R(0.49), R(0.05), R(0.5), R(0.01), R(0.5), B(1)});
    ScopedRng scope(step);
    const auto incident = roll_studio_incident(s);
    ASSERT_TRUE(incident);
    EXPECT_EQ(incident->id, "hdd");
    EXPECT_TRUE(step->finished());
    apply_studio_incident(s, *incident);
    EXPECT_NEAR(s.quality, 0.02, 1e-12);
    apply_studio_incident(s, STUDIO_INCIDENTS()[0]);
    EXPECT_DOUBLE_EQ(s.quality, 0.0);
}

// The studio page, the session and the finished track speak of one figure:
// the page expects what a cleanly played session with the preselected
// decisions makes, whatever the hours, and the preview names the finish's
// figures for any choice (the experimental key's drawn hype aside).
TEST_F(Studio, PageSessionAndTrackShareTheFinishFigures) {
    p.skill_production = 45;
    p.software = {"ableton_intro"};
    p.prod_equipment = {"synth", "monitors"};
    p._prod_style = "commercial";

    StudioSession s;
    s.software = production_software(p);
    s.gear_bonus = production_gear_bonus(p);
    s.style = p._prod_style;
    s.genre = "House";
    // This plays a flawless session: full beat points, the melody replayed exactly, and five
    // identical bands with every fader at 50.
    finish_beat(s, {1.0, 1.0, 1.0});
    s.sequence = {"C", "D", "E", "G"};
    finish_melody(s, s.sequence);
    s.bands = std::vector<MixBand>(5, MixBand{10, 50});
    finish_mix(s, {50, 50, 50, 50, 50});
    EXPECT_NEAR(s.quality, clean_session_quality(p), 1e-12);

    const ProductionChoice preselected;
    s.decision_quality = choice_quality(preselected);
    s.decision_hype = choice_hype(preselected);
    const double made = production_result(p, s, gs.market.get()).quality;
    EXPECT_DOUBLE_EQ(expected_production_quality(p, gs.market.get()), made);
    EXPECT_DOUBLE_EQ(preview_result(p, s, preselected, gs.market.get()).quality, made);
    // Raising the hours from 10 to 40 leaves the expected figure unchanged.
    p.week_plan["production"] = 40;
    EXPECT_DOUBLE_EQ(expected_production_quality(p, gs.market.get()), made) << "the hours make no track better";

    // A new player on the cracked DAW: the page no longer reads 2 % where a
    // clean session makes a track of more than a third.
    Player fresh{"Neu", "#FA4C29"};
    // With no market and no skill set, the expected figure is still above 0.35.
    EXPECT_GT(expected_production_quality(fresh, nullptr), 0.35);

    // Every choice the preview offers, in the trend genre: quality and hype
    // of the finish (the trend bonus included).
    s.genre = "Techno";
    // Each key choice is paired with what confirm would store: the decision values and the
    // matching KEY_CHOICE_EFFECTS entry. The preview made from the unfinished session must
    // reproduce that. The experimental key is left out because its hype is drawn.
    for (const char* key : {"random", "genre_fit", "trend"}) {
        ProductionChoice c;
        c.sample = "prod_sample_bought";
        c.structure = "prod_structure_peak";
        c.master = "prod_master_online";
        c.key = key;
        // Working on a copy keeps s as it is for the preview call and for the next choice.
        StudioSession done = s;
        done.decision_quality = choice_quality(c);
        done.decision_hype = choice_hype(c);
        for (const KeyChoiceEffect& k : KEY_CHOICE_EFFECTS())
            if (k.choice == key) done.key_quality = k.quality, done.key_hype = k.hype;
        const ProductionResult want = production_result(p, done, gs.market.get());
        const ProductionResult got = preview_result(p, s, c, gs.market.get());
        EXPECT_DOUBLE_EQ(got.quality, want.quality) << key;
        EXPECT_DOUBLE_EQ(got.hype, want.hype) << key;
    }
}

TEST_F(Studio, FinishRules) {
    // Experimental: the factor is drawn first, and the hype never drops below 0.
    StudioSession s;
    s.genre = "Polka";
    s.style = "experimental";
    s.quality = 0.0;
    s.decision_hype = -0.2;
    s.key_hype = -0.08;
    // Only one value is scripted: the experimental factor, which is drawn before anything else in
    // the finish.
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.8)});
    {
        ScopedRng scope(r);
        const ProductionResult res = production_result(p, s, gs.market.get());
        // A quality of 0.0 is raised to the floor of 0.05. The hype sum of −0.28 is clamped to 0.
        EXPECT_DOUBLE_EQ(res.quality, 0.05);
        EXPECT_DOUBLE_EQ(res.hype, 0.0);
    }
    s.style = "commercial";
    s.quality = 1.5;
    // The commercial style draws nothing, so no scope is needed. A quality of 1.5 is capped at
    // 1.0.
    EXPECT_DOUBLE_EQ(production_result(p, s, nullptr).quality, 1.0);

    EXPECT_EQ(production_entry_tempo("Melodic Techno"), std::make_pair(120, 135));
    EXPECT_EQ(production_entry_tempo("Polka"), std::make_pair(120, 150));

    p.skill_production = 29;
    // At skill 29 only random and trend are offered; at 60 all four choices are.
    EXPECT_EQ(key_choices_for(p), (std::vector<std::string>{"random", "trend"}));
    p.skill_production = 60;
    EXPECT_EQ(key_choices_for(p).size(), 4u);
}

TEST_F(Studio, StartNeedsTenLockedHours) {
    p.week_plan["production"] = 9;
    // Even though the start is refused, the genre is stored and the style is kept in lower case
    // ("Experimental" becomes "experimental").
    const Outcome no = start_production(p, 12, std::string("House"), "Experimental");
    EXPECT_FALSE(no.done);
    EXPECT_EQ(no.key, "produktion_min_hours");
    EXPECT_EQ(p._prod_genre, "House");  // the choice is remembered either way
    EXPECT_EQ(p._prod_style, "experimental");

    // The locked plan wins: week_plan still says 9, but the locked copy's 10 lets the start
    // through.
    p._locked_week_plan = p.week_plan;
    (*p._locked_week_plan)["production"] = 10;
    // Passing no genre clears the one stored earlier.
    EXPECT_TRUE(start_production(p, 12, std::nullopt, "Standard").done);
    EXPECT_FALSE(p._prod_genre);

    // More input gives fewer points: 34 gives 0.6 and 81 gives 0.2. The comparisons are exact.
    EXPECT_EQ(beat_points(34), 0.6);
    EXPECT_EQ(beat_points(81), 0.2);
    StudioSession melody;
    // Melody length grows with skill: four notes at 19 and seven at 99, each call replacing the
    // sequence.
    draw_melody(melody, 19);
    EXPECT_EQ(melody.sequence.size(), 4u);
    draw_melody(melody, 99);
    EXPECT_EQ(melody.sequence.size(), 7u);
}

TEST_F(Studio, ReleaseNeedsADistributorOrALabel) {
    p.tracks.emplace_back("Nachtflug", "Techno", 0.6, p.name, 10);
    ASSERT_FALSE(gs.chart_system);

    // With no distributor and no active label contract the release is refused, the track stays
    // unreleased and nothing is logged.
    const Outcome no = release_own_track(gs, p, 0);
    EXPECT_FALSE(no.done);
    EXPECT_EQ(no.key, "distributor_no_sub");
    EXPECT_FALSE(p.tracks[0].released);
    EXPECT_TRUE(p._week_transactions.empty());

    p.label_contract.emplace();
    p.label_contract->active = true;
    // An active label contract is enough. The release logs one zero-amount "Release" transaction
    // that names the track.
    const Outcome ok = release_own_track(gs, p, 0);
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.key, "msg_track_released");  // no chart: the plain message
    EXPECT_TRUE(p.tracks[0].released);
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Release");
    EXPECT_EQ(p._week_transactions[0].amount, 0);
    EXPECT_EQ(p._week_transactions[0].description, "Nachtflug veröffentlicht");
    // A track already released is refused, and so is an index past the end of the list.
    EXPECT_FALSE(release_own_track(gs, p, 0).done);  // once
    EXPECT_FALSE(release_own_track(gs, p, 5).done);

    // A distributor's hype bonus lands on the track.
    p.label_contract.reset();
    // A distributor release adds 0.05 to the track's own hype.
    p.distributor = "distrokid";
    p.tracks.emplace_back("Zweiter", "Techno", 0.5, p.name, 11);
    const double hype = p.tracks[1].hype;
    EXPECT_TRUE(release_own_track(gs, p, 1).done);
    EXPECT_NEAR(p.tracks[1].hype, hype + 0.05, 1e-12);
}

TEST_F(Studio, PromotionCostsTwoHundred) {
    p.tracks.emplace_back("Nachtflug", "Techno", 0.6, p.name, 10);
    p.tracks[0].released = true;
    gs.chart_system.emplace();
    ChartEntry mine;
    mine.title = "Nachtflug";
    mine.owner = "human";
    mine.hype = 0.5;
    gs.chart_system->entries.push_back(mine);

    // At 199.99, one cent short of 200, the promotion is refused and neither money nor promo weeks
    // change.
    p.money = 199.99;
    const Outcome no = promote_track(gs, p, 0);
    EXPECT_EQ(no.key, "promo_no_money");
    EXPECT_DOUBLE_EQ(p.money, 199.99);
    EXPECT_EQ(gs.chart_system->entries[0]._promo_weeks, 0);

    p.money = 200;
    // Exactly 200 is enough. It takes money to 0, sets three promo weeks and lifts the chart
    // entry's hype from 0.5 to 0.6.
    const Outcome ok = promote_track(gs, p, 0);
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.colour, "ORANGE");
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_EQ(gs.chart_system->entries[0]._promo_weeks, 3);
    EXPECT_NEAR(gs.chart_system->entries[0].hype, 0.6, 1e-12);
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Promo");
    EXPECT_EQ(p._week_transactions[0].amount, -200);
}

// Each incident step draws its rolls in table order, the gear roll even
// without gear (only its test needs gear), and one pick when any came up.
TEST_F(Studio, IncidentStepDrawOrder) {
    struct Case {
        bool unlicensed;
        bool gear;
        Script rolls;
        const char* expected;  // nullptr: no incident
    };
    // An unlicensed session adds one value at the front, so a step uses four values when licensed
    // and five when not. A pick follows only when something came up.
    const Case cases[] = {
        {false, false, {R(0.5), R(0.5), R(0.01), R(0.5)}, nullptr},
        {false, true, {R(0.5), R(0.5), R(0.01), R(0.02), B(1)}, "label"},
        {true, false, {R(0.49), R(0.5), R(0.03), R(0.5), R(0.5), B(1)}, "flow"},
        {true, false, {R(0.5), R(0.5), R(0.5), R(0.5), R(0.5)}, nullptr},
    };
    for (const Case& k : cases) {
        StudioSession s;
        s.software.unlicensed = k.unlicensed;
        s.gear_items = k.gear ? 1 : 0;
        auto r = std::make_shared<ScriptedRandom>(k.rolls);
        ScopedRng scope(r);
        const auto incident = roll_studio_incident(s);
        // finished() fails if a case left values unused, so a step that drew one value too few
        // shows up here.
        EXPECT_TRUE(r->finished()) << k.unlicensed << k.gear;
        if (!k.expected) {
            EXPECT_FALSE(incident);
            continue;
        }
        ASSERT_TRUE(incident);
        EXPECT_EQ(incident->id, k.expected);
    }
}

// At the confirmation the experimental key rolls its hype before its key;
// the finish draws the experimental factor before the title.
TEST_F(Studio, ExperimentalDrawsInOrder) {
    p.skill_production = 60;
    p.money = 100;
    StudioSession s;
    s.genre = "House";
    s.style = "experimental";
    s.quality = 0.5;
    ProductionChoice c;
    c.key = "experimental";
    // Read before confirming, because confirm raises the skill from 60 to 61.2.
    const double prod_quality = p.prod_quality();  // before the skill gain
    // The draw order is: key hype (which ends up as 0.10), key pick (pool index 1), experimental
    // factor 1.4, title pick (index 2), number 999, skill gain 1.2 and tempo 118.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.39), B(1), U(1.4), B(2), I(999), U(1.2), U(118.0)});
    ScopedRng scope(r);
    ASSERT_TRUE(confirm_production(p, s, c, gs).done);
    EXPECT_TRUE(r->finished());
    EXPECT_DOUBLE_EQ(s.key_hype, 0.10);
    EXPECT_EQ(s.key, key_pool_for("House")[1]);
    EXPECT_EQ(s.default_title, TRACK_TITLES()[2] + " 999");
    EXPECT_DOUBLE_EQ(p.skill_production, 61.2);
    EXPECT_EQ(p.music_library.back()["bpm"], 118.0);
    // 0.5 × 0.6 + prod quality × 0.4, then × 1.4 before the choices.
    const double base = (prod_quality * 0.4 + 0.5 * 0.6) * 1.4;
    // The inner min caps the scaled base at 1 before the choice values (+0.10 in all) are added.
    // The outer clamp keeps the result between 0.05 and 1.
    EXPECT_NEAR(p.tracks.back().quality, std::min(1.0, std::max(0.05, std::min(1.0, base) + 0.08 + 0.05 - 0.03)), 1e-9);
}
