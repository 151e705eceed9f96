/*
 * Checks the remix commission rules from scoring to saving: quality from decisions and player
 * state, grade bands, delivery payment and filing, offer generation with and without a catalogue
 * file, expiry, weekly streaming income and the save record. Random draws are pinned by installing
 * a ScriptedRandom through ScopedRng for one scope; finished() then confirms every scripted value
 * was used. Catalogue tests write a JSON file under the test home that generate_remix_offer reads.
 * The helpers give a player who adds nothing to quality, so each quality case isolates one factor
 * against a base of 60.
 */
#include "core/career/remix.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/md5.hpp"
#include "core/career/wavecut.hpp"
#include "core/player/player.hpp"
#include "support/outcome_text.hpp"
#include "support/remix_fixture.hpp"
#include "support/scripted_random.hpp"
#include "support/temp_dir.hpp"

using namespace tvtest;

namespace {

// The tests rely on this offer being Ferrozell's Signal, Techno at 135 bpm on KESSELHALL with fee
// 450 and reward 5, as their expectations show; only the id varies.
tv::RemixOffer techno_offer(const std::string& id = "remix_5_1234") { return techno_remix_offer(id); }

// A player with nothing that lifts a remix: no skills, gear or software.
tv::Player plain_player() {
    // Clearing software matters: any suite or standard entry would add to every quality expected
    // below.
    tv::Player p("Kim", "#fff");
    p.software.clear();
    p.reputation = 10;
    return p;
}

// The file goes to the same path under the test home that the offer generator reads its catalogue
// from, so each write replaces the previous catalogue.
void write_catalog(const tv::Json& doc) {
    tv::write_json_file(tvtest::test_home() / ".tonvelar_catalog.json", doc);
}

}  // namespace

TEST(RemixQuality, ChoicesSkillsGearAndSoftwareAddUp) {
    struct Case {
        const char* what;
        std::function<void(tv::RemixDecisions&, tv::Player&)> setup;
        int quality;
    };
    // Each case changes one thing on a fresh player and offer, measured against the base of 60:
    // drums +9, tempo outside 118..150 -5, adapting the tempo -3 without a residency and +4 with
    // one, kreativ -6 with no mixing points, 0 with two and +7 with four.
    const std::vector<Case> cases = {
        {"defaults on a 135 bpm techno track", [](auto&, auto&) {}, 60},
        {"drums suit techno", [](auto& d, auto&) { d.element = "drums"; }, 69},
        {"industrial techno with drums hits the techno row first",
         [](auto& d, auto&) { d.offer->style = "Industrial Techno"; d.element = "drums"; }, 69},
        {"acid with bass falls to the second acid row",
         [](auto& d, auto&) { d.offer->style = "Acid"; d.element = "bass"; }, 68},
        {"tempo outside 118..150", [](auto& d, auto&) { d.offer->orig_bpm = 160; }, 55},
        {"tempo adapted without a residency", [](auto& d, auto&) { d.bpm = "anpassen"; }, 57},
        {"tempo adapted with a residency",
         [](auto& d, auto& p) { d.bpm = "anpassen"; p.resident_contracts.push_back({"ohm", "OHM", 200, 1}); }, 64},
        {"full minigame with much time", [](auto& d, auto&) { d.minigame_score = 100; d.zeit = "viel"; }, 85},
        {"full minigame in a hurry", [](auto& d, auto&) { d.minigame_score = 100; d.zeit = "schnell"; }, 68},
        {"half the minigame at normal effort", [](auto& d, auto&) { d.minigame_score = 50; }, 67},
        {"no minigame maximum", [](auto& d, auto&) { d.minigame_score = 100; d.minigame_max = 0; }, 60},
        {"creative without mixing skills", [](auto& d, auto&) { d.struktur = "kreativ"; }, 54},
        {"creative with two mixing points",
         [](auto& d, auto& p) { d.struktur = "kreativ"; p.skill_tree_unlocked = {"peak_hour"}; }, 60},
        {"creative with four mixing points",
         [](auto& d, auto& p) { d.struktur = "kreativ"; p.skill_tree_unlocked = {"legendary_set", "beat_matching"}; },
         67},
        {"production skills",
         [](auto&, auto& p) {
             // These six production skills alone lift quality from 60 to 98.
             p.skill_tree_unlocked = {"daw_basics", "arrangement", "sound_design", "remix_koenig", "sample_kunst",
                                      "synth_design"};
         },
         98},
        {"gear counts two each up to eight",
         [](auto&, auto& p) { p.prod_equipment = {"a", "b", "c", "d", "e"}; }, 68},
        {"first suite or standard software counts alone",
         [](auto&, auto& p) { p.software = {"pirated_daw", "Ableton_Standard", "logic_suite"}; }, 63},
        {"an id with both words counts as suite",
         [](auto&, auto& p) { p.software = {"standard_suite"}; }, 66},
        {"capped at 100",
         [](auto& d, auto& p) {
             // viel with a full score alone gives 85; the two skills push it past 100, and the
             // result is clamped.
             d.minigame_score = 100;
             d.zeit = "viel";
             p.skill_tree_unlocked = {"remix_koenig", "arrangement"};
         },
         100},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE names the case in any failure, since every case runs through the same
        // EXPECT.
        SCOPED_TRACE(c.what);
        tv::Player p = plain_player();
        tv::RemixDecisions d;
        d.offer = techno_offer();
        c.setup(d, p);
        // Each case starts from a new player and offer, so no setup leaks into the next case.
        EXPECT_EQ(tv::calc_remix_quality(d, p), c.quality);
    }
    // Without a commission the judging assumes techno at 128.
    tv::Player p = plain_player();
    // Default decisions hold no offer, yet the result equals the 135 bpm techno base of 60.
    EXPECT_EQ(tv::calc_remix_quality(tv::RemixDecisions{}, p), 60);
}

TEST(RemixQuality, GradeBoundaries) {
    struct Case {
        int quality;
        const char* grade;
        double fee_share;
        double rep_factor;
    };
    for (const Case& c : std::vector<Case>{{100, "S", 1.0, 1.5}, {85, "S", 1.0, 1.5}, {84, "A", 1.0, 1.2},
                                           {70, "A", 1.0, 1.2}, {69, "B", 0.85, 1.0}, {55, "B", 0.85, 1.0},
                                           {54, "C", 0.6, 0.7}, {40, "C", 0.6, 0.7}, {39, "D", 0.3, 0.3},
                                           {5, "D", 0.3, 0.3}}) {
        // Bands: 85 and up is S, 70 A, 55 B, 40 C, anything lower D; the pairs on each edge
        // (85/84, 70/69, 55/54, 40/39) pin every limit.
        const auto g = tv::remix_grade_for(c.quality);
        EXPECT_EQ(g.grade, c.grade) << c.quality;
        EXPECT_DOUBLE_EQ(g.fee_share, c.fee_share) << c.quality;
        EXPECT_DOUBLE_EQ(g.rep_factor, c.rep_factor) << c.quality;
    }
    // A D delivery of a 450 fee with a reward of 5: 135 euros and 1 reputation.
    const auto d = tv::remix_grade_for(39);
    // Pay and reputation are truncated to whole numbers: 450 x 0.3 = 135, and 5 x 0.3 = 1.5 gives
    // 1.
    EXPECT_EQ(static_cast<int>(450 * d.fee_share), 135);
    EXPECT_EQ(static_cast<int>(5 * d.rep_factor), 1);
}

TEST(RemixDelivery, WithoutACommissionNothingChanges) {
    tv::Player p = plain_player();
    const double money = p.money;
    // Submitting with no active remix returns a result without quality and touches neither money
    // nor the lists.
    const auto res = tv::submit_remix(p, tv::RemixDecisions{}, 7);
    EXPECT_FALSE(res.quality.has_value());
    EXPECT_EQ(res.feedback, "Kein aktiver Remix!");
    EXPECT_EQ(res.earned, 0);
    EXPECT_DOUBLE_EQ(p.money, money);
    EXPECT_TRUE(p.completed_remixes.empty());
    EXPECT_TRUE(p.music_library.empty());
}

TEST(RemixDelivery, PaysGradesFilesAndStartsStreaming) {
    tv::Player p = plain_player();
    p.remix_offers.push_back(techno_offer());
    // said() splits the outcome into its done flag and its shown text.
    auto [ok, msg] = tvtest::said(tv::accept_remix(p, p.remix_offers[0]));
    ASSERT_TRUE(ok);
    EXPECT_EQ(msg, "Remix-Auftrag von Ferrozell angenommen!");
    EXPECT_EQ(p.remix_offers[0].status, "accepted");

    const double money = p.money;
    // Default decisions give quality 60, which is grade B.
    const auto res = tv::submit_remix(p, tv::RemixDecisions{}, 8);
    ASSERT_TRUE(res.quality.has_value());
    EXPECT_EQ(*res.quality, 60);
    EXPECT_EQ(res.grade, "B");
    EXPECT_EQ(res.earned, 382);  // 450 x 0.85, whole part
    EXPECT_EQ(res.rep_gain, 5);
    EXPECT_EQ(res.feedback, tv::t("remix_feedback_b", {{"artist", "Ferrozell"}}));
    EXPECT_DOUBLE_EQ(p.money, money + 382);
    EXPECT_DOUBLE_EQ(p.total_earned, 382);
    // Reputation 10 plus the reward of 5 at factor 1.0.
    EXPECT_DOUBLE_EQ(p.reputation, 15);
    // The payment is also entered once in the pending week income, labelled with track and grade.
    ASSERT_EQ(p._pending_week_income.size(), 1u);
    EXPECT_DOUBLE_EQ(p._pending_week_income[0].amount, 382);
    EXPECT_EQ(p._pending_week_income[0].label, tv::t("remix_label_log", {{"track", "Signal"}, {"grade", "B"}}));
    EXPECT_TRUE(p._remix_done_this_week);

    EXPECT_FALSE(p.active_remix.has_value());
    ASSERT_EQ(p.completed_remixes.size(), 1u);
    const auto& done = p.completed_remixes[0];
    EXPECT_EQ(done.status, "completed");
    EXPECT_EQ(done.quality, 60);
    // week_completed keeps the week handed to submit_remix, and streaming starts at once.
    EXPECT_EQ(done.week_completed.value_or(-1), 8);
    EXPECT_TRUE(done.streaming_active.value_or(false));
    EXPECT_EQ(p.remix_offers[0].status, "completed");  // the offer list sees the same commission

    ASSERT_EQ(p.music_library.size(), 1u);
    const tv::Json& e = p.music_library[0];
    EXPECT_EQ(e["title"], "Signal (Remix)");
    EXPECT_EQ(e["artist"], "Kim");
    EXPECT_EQ(e["label"], "KESSELHALL");
    EXPECT_EQ(e["genre"], "Electronic");
    EXPECT_DOUBLE_EQ(e["bpm"].get<double>(), 135);
    // Energy 0.75 and hype 0.6 here sit against 0.85 and 0.68 at quality 68, so both follow the
    // quality.
    EXPECT_DOUBLE_EQ(e["energy"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(e["hype"].get<double>(), 0.6);
    EXPECT_DOUBLE_EQ(e["price"].get<double>(), 14.99);
    // The entry id is the first 8 hex digits of the md5 of player name, track name and remix.
    EXPECT_EQ(e["id"], tv::md5_hex("KimSignalremix").substr(0, 8));
    EXPECT_EQ(e["week_bought"], 8);
    EXPECT_EQ(e["track_type"], "remix");
    EXPECT_EQ(e["original_artist"], "Ferrozell");
    // Only the length of year is checked, four characters.
    EXPECT_EQ(e["year"].get<std::string>().size(), 4u);

    // A second commission on a track of the same name adds no second entry.
    p.remix_offers.push_back(techno_offer("remix_9_2222"));
    // Same player and same track name give the same md5 id; the second delivery is still counted
    // as completed but adds no library entry.
    ASSERT_TRUE(tv::accept_remix(p, p.remix_offers[1]).done);
    tv::submit_remix(p, tv::RemixDecisions{}, 10);
    EXPECT_EQ(p.completed_remixes.size(), 2u);
    EXPECT_EQ(p.music_library.size(), 1u);
}

TEST(RemixDelivery, AcceptingWhileBusyChangesNothing) {
    tv::Player p = plain_player();
    p.remix_offers = {techno_offer("a"), techno_offer("b")};
    ASSERT_TRUE(tv::accept_remix(p, p.remix_offers[0]).done);
    // The check is true while a remix is active, which is when accepting gets refused.
    EXPECT_TRUE(tv::check_accept_remix(p));
    auto [ok, msg] = tvtest::said(tv::accept_remix(p, p.remix_offers[1]));
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg, "Bereits ein Remix aktiv!");
    EXPECT_EQ(p.active_remix->id, "a");
    EXPECT_EQ(p.remix_offers[1].status, "open");
    // Only b still counts as open.
    EXPECT_EQ(tv::count_open_remix_offers(p), 1);
}

TEST(RemixOffers, StageSetsArtistFeeAndRewardWithoutTheCatalogue) {
    // No catalogue file: the 30 % branch and a failed catalogue try both use the artist row.
    for (double roll : {0.95, 0.1}) {
        tv::Player p("Kim", "#fff");
        p.stage = 4;  // treated as stage 3
        // Values are handed out in the order the generator draws; the expectations after it are
        // fixed by this script, with the id built from week 20 and the last value 4321.
        auto r = std::make_shared<ScriptedRandom>(Script{B(2), I(4500), B(3), I(6), R(roll), B(17), I(4321)});
        tv::ScopedRng scope(r);
        const auto o = tv::generate_remix_offer(p, 20);
        // finished() shows that both rolls, catalogue branch or not, use exactly this sequence
        // when no catalogue file exists.
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(o.artist, "Lichthof Sender");
        EXPECT_EQ(o.label, "ACHSLAGER RECORDS");
        EXPECT_EQ(o.style, "Detroit Techno");
        EXPECT_DOUBLE_EQ(o.orig_bpm, 140);
        EXPECT_EQ(o.track_name, "Threshold");
        EXPECT_EQ(o.fee, 4500);
        EXPECT_EQ(o.streaming_pct, 25);
        // The deadline is an absolute week, after week 20 in which the offer was made.
        EXPECT_EQ(o.deadline, 26);
        EXPECT_EQ(o.rep_bonus, 45);
        EXPECT_EQ(o.id, "remix_20_4321");
        EXPECT_EQ(o.status, "open");
        EXPECT_FALSE(o.from_catalog);
    }
    // Drawn freely, a stage-0 offer stays within 240..450 and rewards 4..6.
    tv::Player p("Kim", "#fff");
    // 200 unscripted offers check the stage-0 ranges instead of exact values.
    for (int i = 0; i < 200; ++i) {
        const auto o = tv::generate_remix_offer(p, 3);
        ASSERT_GE(o.fee, 240);
        ASSERT_LE(o.fee, 450);
        ASSERT_GE(o.rep_bonus, 4);
        ASSERT_LE(o.rep_bonus, 6);
        ASSERT_GE(o.deadline, 6);
        ASSERT_LE(o.deadline, 9);
    }
}

TEST(RemixOffers, CatalogueEntriesNameTheTrackAndFallBackOnTheArtistRow) {
    tv::Json doc = tv::Json::object();
    // The second entry holds only an artist, so every other field must come from elsewhere.
    doc["entries"] = tv::parse_json(R"([
        {"title": "Nachtbus", "artist": "Ira K", "label": "", "style": "Acid Techno", "bpm": 131.5},
        {"artist": "Nobody"}
    ])");
    write_catalog(doc);
    tv::Player p("Kim", "#fff");
    {
        // R(0.2) takes the catalogue branch, and the fields Nachtbus gives replace the row's.
        auto r = std::make_shared<ScriptedRandom>(Script{B(0), I(300), B(0), I(3), R(0.2), B(0), I(1000)});
        tv::ScopedRng scope(r);
        const auto o = tv::generate_remix_offer(p, 4);
        EXPECT_TRUE(r->finished());
        EXPECT_TRUE(o.from_catalog);
        EXPECT_EQ(o.track_name, "Nachtbus");
        EXPECT_EQ(o.artist, "Ira K");
        EXPECT_EQ(o.label, "OBSCURA RECORDS");  // an empty label takes the row's
        EXPECT_EQ(o.style, "Acid Techno");
        // A fractional bpm survives, and the save record keeps 131.5.
        EXPECT_DOUBLE_EQ(o.orig_bpm, 131.5);
        EXPECT_EQ(o.rep_bonus, 5);
        EXPECT_EQ(o.to_dict()["orig_bpm"], 131.5);
    }
    {
        // An entry without a title gets a fallback title; missing fields come from the row.
        auto r = std::make_shared<ScriptedRandom>(Script{B(1), I(300), B(0), I(3), R(0.2), B(1), B(4), I(1000)});
        tv::ScopedRng scope(r);
        const auto o = tv::generate_remix_offer(p, 4);
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(o.track_name, "Drift");
        EXPECT_EQ(o.artist, "Nobody");
        EXPECT_EQ(o.style, "Minimal");
        EXPECT_EQ(o.label, "KLANG LABEL");
        EXPECT_TRUE(o.from_catalog);
    }
    // A broken catalogue file counts as no catalogue.
    tv::write_file_atomic(tvtest::test_home() / ".tonvelar_catalog.json", "{not json");
    auto r = std::make_shared<ScriptedRandom>(Script{B(0), I(300), B(0), I(3), R(0.2), B(0), I(1000)});
    tv::ScopedRng scope(r);
    // Even with the catalogue roll of 0.2, the offer then comes from the artist row.
    EXPECT_FALSE(tv::generate_remix_offer(p, 4).from_catalog);
}

TEST(RemixOffers, OffersPastTheirDeadlineAreWithdrawnSoNewOnesCanCome) {
    tv::Player p("Kim", "#fff");
    auto a = techno_offer("a"), b = techno_offer("b"), c = techno_offer("c");
    a.deadline = 5;
    b.deadline = 6;
    c.deadline = 4;
    c.status = "accepted";
    p.remix_offers = {a, b, c};
    // Only open offers past their deadline expire: a (deadline 5) in week 6; b's deadline equals
    // the week; c is accepted, so its deadline of 4 is ignored. The return value counts the
    // expired offers.
    EXPECT_EQ(tv::expire_remix_offers(p, 6), 1);
    EXPECT_EQ(p.remix_offers[0].status, "expired");
    EXPECT_EQ(p.remix_offers[1].status, "open");  // its deadline week is still open
    EXPECT_EQ(p.remix_offers[2].status, "accepted");
    EXPECT_EQ(tv::count_open_remix_offers(p), 1);
}

TEST(RemixStreaming, TracksAndFadingRemixesEarnTheirShare) {
    tv::Player p("Kim", "#fff");
    p.weeks_played = 10;
    tv::Track released("Nachtbus", "Techno", 0.8, "Kim", 1);
    released.released = true;
    released.weekly_streams = 500;
    tv::Track silent = released;
    silent.title = "Still";
    silent.weekly_streams = 0;
    tv::Track unreleased = released;
    unreleased.released = false;
    // Only the released track with streams yields an item; the silent and unreleased ones add
    // nothing.
    p.tracks = {released, silent, unreleased};

    auto fresh = techno_offer("fresh");
    fresh.quality = 80;
    fresh.streaming_pct = 10;
    fresh.week_completed = 11;  // delivered in this week's turn: age 0
    fresh.streaming_active = true;
    auto old = fresh;
    old.id = "old";
    old.week_completed = 0;  // age 11: decay 1 - 11/40
    old.streaming_pct = 25;
    old.quality = 100;
    auto weak = fresh;
    weak.streaming_active = false;
    auto rival_form = fresh;
    rival_form.streaming_active.reset();
    // weak has streaming off and rival_form has no value at all; neither draws nor earns, which
    // leaves two draws for four remixes.
    p.completed_remixes = {fresh, old, weak, rival_form};

    // The preview draws nothing and changes nothing.
    auto none = std::make_shared<ScriptedRandom>(Script{});
    {
        tv::ScopedRng scope(none);
        // With an empty script the estimate draws nothing; it assumes 1750 streams per remix,
        // scaled by quality and decay and truncated.
        const auto est = tv::estimate_weekly_streaming(p);
        EXPECT_EQ(est.streams, 500 + 1400 + 1268);  // 0.8 x 1750; 0.725 x 1750
        EXPECT_EQ(p.completed_remixes[0].streams_earned, 0);
    }
    // One draw per streaming remix in list order: 2000 x 0.8 = 1600 for fresh, and 500 x 1.0 x
    // 0.725 = 362.5, cut to 362, for old.
    auto r = std::make_shared<ScriptedRandom>(Script{I(2000), I(500)});
    tv::ScopedRng scope(r);
    const auto week = tv::calc_weekly_streaming(p);
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(week.streams, 500 + 1600 + 362);
    // Each stream pays 0.004, and a remix pays only its streaming_pct share of that.
    EXPECT_NEAR(week.earned, 500 * 0.004 + 1600 * 0.004 * 0.1 + 362 * 0.004 * 0.25, 1e-9);
    ASSERT_EQ(week.items.size(), 3u);
    EXPECT_EQ(week.items[0].type, "track");
    EXPECT_EQ(week.items[0].name, "Nachtbus");
    EXPECT_EQ(week.items[1].name, "Remix: Ferrozell – Signal");
    EXPECT_EQ(week.items[1].pct.value_or(0), 10);
    EXPECT_NEAR(week.items[1].earned, 0.64, 1e-12);  // a tenth of 0.004 per stream
    EXPECT_EQ(p.completed_remixes[0].streams_earned, 1600);
    // Each remix keeps the streams it drew; the one with streaming off stays at 0.
    EXPECT_EQ(p.completed_remixes[1].streams_earned, 362);
    EXPECT_EQ(p.completed_remixes[2].streams_earned, 0);
}

TEST(RemixStreaming, DecayBottomsOutAtFivePercent) {
    tv::Player p("Kim", "#fff");
    p.weeks_played = 100;
    auto rm = techno_offer();
    rm.quality = 100;
    rm.week_completed = 1;
    rm.streaming_active = true;
    p.completed_remixes = {rm};
    auto r = std::make_shared<ScriptedRandom>(Script{I(3000)});
    tv::ScopedRng scope(r);
    // Delivered in week 1 with 100 weeks played, the age is far past 40 weeks, so 1 - age/40 is
    // negative and decay floors at 0.05: 3000 x 1.0 x 0.05 = 150.
    EXPECT_EQ(tv::calc_weekly_streaming(p).streams, 150);
}

TEST(RemixOffer, SaveRecordKeepsDeliveryFieldsOnlyOnceDelivered) {
    auto o = techno_offer();
    tv::Json d = o.to_dict();
    // An open offer saves 15 keys; the four delivery fields set below raise that to 19.
    EXPECT_EQ(d.size(), 15u);
    EXPECT_FALSE(d.contains("grade"));
    // A whole bpm of 135 is saved as an integer, not as 135.0.
    EXPECT_TRUE(d["orig_bpm"].is_number_integer());
    o.status = "completed";
    o.grade = "A";
    o.feedback = "gut";
    o.week_completed = 9;
    o.streaming_active = true;
    d = o.to_dict();
    EXPECT_EQ(d.size(), 19u);
    // Writing, parsing and loading again yields the same record.
    EXPECT_EQ(tv::RemixOffer::from_dict(tv::parse_json(tv::dump_json(d))).to_dict(), d);

    // Missing keys take their defaults, and unknown keys are dropped on the next save.
    const auto thin = tv::RemixOffer::from_dict(tv::parse_json(R"({"artist": "X", "quality": 70, "junk": 1})"));
    EXPECT_EQ(thin.artist, "X");
    EXPECT_EQ(thin.quality, 70);
    EXPECT_EQ(thin.status, "open");
    EXPECT_FALSE(thin.streaming_active.has_value());
    EXPECT_FALSE(thin.to_dict().contains("junk"));
}

namespace {

// Two open offers; the player has nothing that lifts a remix.
tv::Player remixer() {
    // Same setup as in the action tests: burnout 20, two open offers, with b renamed so its
    // messages differ.
    tv::Player p = plain_player();
    p.burnout_risk = 20;
    p.remix_offers = {techno_offer("a"), techno_offer("b")};
    p.remix_offers[1].artist = "Nachtmahr";
    return p;
}

// A finished run with the score of the example.
tv::RemixDecisions played(int score) {
    tv::RemixDecisions d;
    d.minigame_score = score;
    // Marking the run done is what lets deliver_remix proceed.
    d.minigame_done = true;
    return d;
}

}  // namespace


TEST(RemixActions, AcceptDeclineAndTheirRefusals) {
    tv::Player p = remixer();
    // False means nothing blocks accepting a.
    EXPECT_FALSE(tv::check_accept_remix_offer(p, "a"));
    const tv::Outcome ok = tv::accept_remix_offer(p, "a");
    EXPECT_TRUE(ok.done);
    EXPECT_EQ(ok.text(), "Remix-Auftrag von Ferrozell angenommen!");
    ASSERT_TRUE(p.active_remix);
    EXPECT_EQ(p.active_remix->id, "a");

    // One commission at a time; the other offer stays open.
    const tv::Outcome busy = tv::accept_remix_offer(p, "b");
    EXPECT_FALSE(busy.done);
    EXPECT_EQ(busy.key, "remix_already_active");
    EXPECT_EQ(busy.colour, "RED");
    EXPECT_EQ(p.remix_offers[1].status, "open");
    EXPECT_EQ(p.active_remix->id, "a");

    // b can be declined while a is active, because declining only needs b to be open.
    const tv::Outcome no = tv::decline_remix(p, "b");
    EXPECT_TRUE(no.done);
    EXPECT_EQ(no.key, "declined");
    EXPECT_EQ(no.colour, "YELLOW");
    EXPECT_EQ(p.remix_offers[1].status, "declined");
    // Only an open offer can be declined or accepted.
    EXPECT_FALSE(tv::decline_remix(p, "b").done);
    // Accepted and unknown offers cannot be declined, and a stays accepted.
    EXPECT_FALSE(tv::decline_remix(p, "a").done);
    EXPECT_EQ(p.remix_offers[0].status, "accepted");
    EXPECT_FALSE(tv::decline_remix(p, "zzz").done);
}

TEST(RemixActions, DeliveryOfTheTechnoExample) {
    tv::Player p = remixer();
    ASSERT_TRUE(tv::accept_remix_offer(p, "a").done);

    // No finished run, so delivery is refused with nothing changed.
    const tv::Outcome early = tv::deliver_remix(p, tv::RemixDecisions{}, 7);
    EXPECT_FALSE(early.done);
    EXPECT_EQ(early.key, "remix_play_first");
    EXPECT_TRUE(p.active_remix);
    EXPECT_DOUBLE_EQ(p.burnout_risk, 20);

    const double money = p.money;
    tv::RemixResult res;
    // Score 55 lifts quality from 60 to 68, still B: 450 x 0.85 = 382.5, paid as 382.
    const tv::Outcome o = tv::deliver_remix(p, played(55), 7, &res);
    EXPECT_TRUE(o.done);
    EXPECT_EQ(o.key, "remix_submitted");
    EXPECT_EQ(res.quality, 68);
    EXPECT_EQ(res.grade, "B");
    EXPECT_EQ(res.earned, 382);
    EXPECT_EQ(res.rep_gain, 5);
    EXPECT_DOUBLE_EQ(p.money, money + 382);
    // Each delivery costs 2 burnout.
    EXPECT_DOUBLE_EQ(p.burnout_risk, 22);
    EXPECT_FALSE(p.active_remix);
    ASSERT_EQ(p.music_library.size(), 1u);
    EXPECT_DOUBLE_EQ(p.music_library[0]["energy"].get<double>(), 0.85);
    EXPECT_DOUBLE_EQ(p.music_library[0]["hype"].get<double>(), 0.68);
    EXPECT_DOUBLE_EQ(p.music_library[0]["price"].get<double>(), 16.99);

    // With the commission cleared, the same run cannot be delivered again.
    const tv::Outcome again = tv::deliver_remix(p, played(55), 7);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.key, "remix_no_active");
    EXPECT_DOUBLE_EQ(p.burnout_risk, 22);

    // The burnout risk stops at 100.
    tv::Player q = remixer();
    q.burnout_risk = 99;
    ASSERT_TRUE(tv::accept_remix_offer(q, "b").done);
    // Even a score of 0 still delivers, and burnout clamps at 100.
    EXPECT_TRUE(tv::deliver_remix(q, played(0), 7).done);
    EXPECT_DOUBLE_EQ(q.burnout_risk, 100);
}

TEST(RemixActions, EffortIsLockedDuringARunAndAChangeAfterwardsClearsTheScore) {
    tv::RemixDecisions d;
    tv::WaveCutRun run("Signal", "Techno", 135);
    EXPECT_TRUE(tv::choose_remix_effort(d, run, "schnell"));  // before any run
    EXPECT_EQ(d.zeit, "schnell");

    tv::start_remix_minigame(d, run);
    // schnell gives an 8-part wave; viel gives 20 below.
    EXPECT_EQ(run.wave().reals.size(), 8u);
    EXPECT_FALSE(tv::choose_remix_effort(d, run, "viel"));  // countdown
    EXPECT_EQ(d.zeit, "schnell");
    // With no input in either loop, the run ends with no cut made.
    while (!run.count_down()) {
    }
    while (!run.tick()) {
        tv::finish_remix_minigame(d, run);  // not yet over: nothing written
        EXPECT_FALSE(d.minigame_done);
    }
    tv::finish_remix_minigame(d, run);
    EXPECT_TRUE(d.minigame_done);
    EXPECT_EQ(d.minigame_score, 0);  // no cut at all
    EXPECT_TRUE(tv::choose_remix_effort(d, run, "schnell"));
    EXPECT_TRUE(d.minigame_done);  // the same effort keeps the run

    d.minigame_score = 40;
    // A changed effort after a run resets the score and done flag.
    EXPECT_TRUE(tv::choose_remix_effort(d, run, "viel"));
    EXPECT_EQ(d.minigame_score, 0);
    EXPECT_FALSE(d.minigame_done);

    tv::start_remix_minigame(d, run);
    EXPECT_EQ(run.wave().reals.size(), 20u);
}
