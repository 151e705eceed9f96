/*
 * Tests the player's own label: the founding checks, the weekly run in own_label_tick_week with
 * its parts for signed artists, demo tapes, vinyl pressings and campaigns, the page actions and
 * the save record. The weekly run returns items that are either a WeekEvent or a
 * LabelFinanceMarker. It charges the weekly cost to the player and pays artist income into the
 * player's money. Tests that depend on draws install a ScriptedRandom and check finished(), so
 * every listed value must be consumed, in that order. Other tests assert only what holds whatever
 * is drawn.
 */
#include "core/career/own_label.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tvtest;

namespace {

tv::Player founder() {
    tv::Player p("Kim", "#fff");
    p.stage = 2;
    p.money = 50000;
    return p;
}

// Returns the single finance marker in a week's items, or null when there is none, and fails the
// test on a second one; the pointer points into items, which must outlive it.
const tv::LabelFinanceMarker* marker_of(const std::vector<tv::LabelWeekItem>& items) {
    const tv::LabelFinanceMarker* m = nullptr;
    for (const auto& it : items)
        if (auto x = std::get_if<tv::LabelFinanceMarker>(&it)) {
            EXPECT_EQ(m, nullptr) << "more than one marker";
            m = x;
        }
    return m;
}

// A bare demo with only name, Techno genre and true quality set; everything else keeps the
// DemoTape defaults.
tv::DemoTape demo_of(const std::string& name, double quality) {
    tv::DemoTape d;
    d.artist_name = name;
    d.artist_genre = "Techno";
    d.true_quality = quality;
    return d;
}

}  // namespace

TEST(OwnLabel, FoundingNeedsStageReleasesAndMoneyReportedInThatOrder) {
    tv::Player p("Kim", "#fff");
    p.stage = 1;
    p.money = 10000;
    for (int i = 0; i < 4; ++i) {
        tv::Track t("T" + std::to_string(i), "Techno", 0.5, "Kim", 1);
        t.released = true;
        p.tracks.push_back(t);
    }
    p.tracks.emplace_back("Unreleased", "Techno", 0.5, "Kim", 1);
    // Every failing condition is reported, not just the first: stage 1 of 2, four released tracks
    // of five (the unreleased one does not count), and 10.000€ of 25.000€, in that order.
    auto [ok, reasons] = tv::can_found_label(p);
    EXPECT_FALSE(ok);
    ASSERT_EQ(reasons.size(), 3u);
    EXPECT_EQ(reasons[0], tv::t("own_label_need_stage", {{"stage", 2}}));
    EXPECT_EQ(reasons[1], tv::t("own_label_need_releases", {{"have", 4}, {"need", 5}}));
    EXPECT_EQ(reasons[2], tv::t("own_label_need_money", {{"have", "10.000€"}, {"need", "25.000€"}}));

    // Exactly stage 2, 25000 money and five releases pass, so each threshold is inclusive.
    p.stage = 2;
    p.money = 25000;
    p.tracks.back().released = true;
    auto [ok2, reasons2] = tv::can_found_label(p);
    EXPECT_TRUE(ok2);
    EXPECT_TRUE(reasons2.empty());
}

TEST(OwnLabel, FreshLabelCostsTheWeeklyShareAndGetsItsFirstDemoInTheSixthRun) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 20);
    // Each of the first six runs costs 125 and earns nothing; the first demo arrives in the sixth
    // run, week 26, and expires three weeks later.
    for (int run = 1; run <= 6; ++run) {
        const double before = p.money;
        auto items = tv::own_label_tick_week(label, p, 20 + run);
        EXPECT_DOUBLE_EQ(p.money, before - 125);
        const auto* m = marker_of(items);
        ASSERT_NE(m, nullptr);
        EXPECT_DOUBLE_EQ(m->label_income, 0);
        EXPECT_DOUBLE_EQ(m->label_costs, 125);
        EXPECT_EQ(label.demo_tapes.size(), run == 6 ? 1u : 0u) << "run " << run;
    }
    const auto& demo = label.demo_tapes[0];
    EXPECT_EQ(demo.week_received, 26);
    EXPECT_EQ(demo.expires_week, 29);
    // The drawn artist either matches Techno or is the Deep House artist, which does not match.
    EXPECT_TRUE(demo.genre_match || demo.artist_genre == "Deep House");
}

TEST(OwnLabel, WithThreeArtistsADemoComesEveryThirdRunAndUnansweredDemosExpire) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 1);
    for (const char* name : {"DJ SCHATTEN", "KLANGFORM", "PULSWERK"}) {
        tv::DemoTape d = demo_of(name, 0.4);
        // With three artists signed in week 1, the first demo arrives in week 4, then every third
        // week.
        tv::sign_artist(label, d, 1000, 0.5, 1);
    }
    std::vector<int> arrivals;
    for (int week = 2; week <= 13; ++week) {
        tv::own_label_tick_week(label, p, week);
        for (const auto& d : label.demo_tapes)
            if (d.week_received == week) arrivals.push_back(week);
        // A pending demo leaves in the run after its expiry week.
        for (const auto& d : label.demo_tapes) EXPECT_GE(d.expires_week, week);
    }
    EXPECT_EQ(arrivals, (std::vector<int>{4, 7, 10, 13}));
    // Demos come only from artists the label has not signed.
    for (const auto& d : label.demo_tapes)
        for (const auto& a : label.artists) EXPECT_NE(d.artist_name, a.name);
}

TEST(OwnLabel, NoDemoArrivesWhenEveryArtistIsSignedOrWaiting) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 1);
    // The first three demo artists are signed, with their term end and next release pushed to week
    // 1000; every other artist waits as a pending demo, so no artist is free.
    for (size_t i = 0; i < tv::DEMO_ARTISTS().size(); ++i) {
        tv::DemoTape d = demo_of(tv::DEMO_ARTISTS()[i].name, 0.4);
        d.week_received = 1;
        d.expires_week = 100;
        if (i < 3) {
            tv::sign_artist(label, d, 500, 0.5, 1);
            label.artists.back().end_week = 1000;
            label.artists.back()._next_release_week = 1000;
        } else {
            label.demo_tapes.push_back(d);
        }
    }
    // 2 plus this run makes 3, the interval for three artists, so a demo is due.
    label._weeks_since_demo = 2;
    // Scripted: three artists each roll for a bonus and miss; no demo draw follows.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.5), R(0.5), R(0.5)});
    tv::ScopedRng scope(r);
    auto items = tv::own_label_tick_week(label, p, 5);
    EXPECT_TRUE(r->finished());
    // 3 signed and 7 pending cover all the demo artists, so the pending count stays at 7.
    EXPECT_EQ(label.demo_tapes.size(), 7u);
    EXPECT_EQ(label._weeks_since_demo, 0);  // the counter still restarts
}

TEST(OwnLabel, ArtistStreamsStartTheWeekAfterTheFirstRelease) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 10);
    // Signing draws the term (60) and the first release delay (4).
    {
        auto r = std::make_shared<ScriptedRandom>(Script{I(60), I(4)});
        tv::ScopedRng scope(r);
        tv::DemoTape d = demo_of("KLANGFORM", 0.6);
        tv::sign_artist(label, d, 2000, 0.5, 10);
        EXPECT_TRUE(r->finished());
    }
    // Signed in week 10, the term of 60 ends at 70, and the delay of 4 puts the first release in
    // week 14.
    auto& artist = label.artists[0];
    EXPECT_EQ(artist._next_release_week, 14);
    EXPECT_EQ(artist.end_week, 70);
    // The week-14 release counts at once, but streams only show from week 15.
    for (int week = 10; week <= 15; ++week) {
        const tv::ArtistWeek w = tv::run_artist_week(artist, week, label.name);
        if (week < 15) {
            EXPECT_EQ(artist.weekly_streams, 0) << week;
            EXPECT_EQ(w.income > 0, std::any_of(w.events.begin(), w.events.end(), [](const tv::WeekEvent& e) {
                          return e.text.find("💰") != std::string::npos;
                      })) << "only the bonus can pay before streams start";
        } else {
            EXPECT_GT(artist.weekly_streams, 0);
        }
        EXPECT_EQ(artist.releases, week >= 14 ? 1 : 0);
    }
}

TEST(OwnLabel, LabelShareCountsInFullAfterRecoupmentWhichStopsAtTheAdvance) {
    tv::SignedArtist a;
    a.name = "KLANGFORM";
    a.quality = 1.0;
    a.releases = 1;
    a.label_cut = 0.5;
    a.advance = a.advance_paid = 3;
    a.end_week = 100;
    a._next_release_week = 100;
    // With quality 1 and label cut 0.5, the share is streams times 0.004 times 0.5; the advance of
    // 3 is below the first week's 4.
    auto r = std::make_shared<ScriptedRandom>(Script{I(2000), R(0.5), I(1000), R(0.01), I(700)});
    tv::ScopedRng scope(r);
    auto w1 = tv::run_artist_week(a, 5, "L");
    EXPECT_DOUBLE_EQ(w1.income, 4.0);  // 2000 streams x 0.004 x 0.5
    // advance_recouped stops at the advance of 3 though the whole 4 is paid out.
    EXPECT_DOUBLE_EQ(a.advance_recouped, 3.0);
    EXPECT_TRUE(a.is_recouped());
    auto w2 = tv::run_artist_week(a, 6, "L");
    EXPECT_DOUBLE_EQ(w2.income, 2.0 + 700);  // the share plus a bonus
    EXPECT_DOUBLE_EQ(a.advance_recouped, 3.0);
    // total_earned sums only the two shares, 4 + 2; the 700 bonus counts as income but not there.
    EXPECT_DOUBLE_EQ(a.total_earned, 6.0);
    EXPECT_TRUE(r->finished());
}

TEST(OwnLabel, ArtistIncomeReachesThePlayerAndTheMarker) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 1);
    tv::SignedArtist a;
    a.name = "KLANGFORM";
    a.quality = 1.0;
    a.releases = 1;
    a.label_cut = 0.5;
    a.advance = a.advance_paid = 1000;
    a.end_week = 100;
    a._next_release_week = 100;
    label.artists.push_back(a);
    // 1000 streams give the label 2.0, which shows alike in advance_recouped, the marker, the
    // player's money and total_earned, next to the run's cost of 125.
    auto r = std::make_shared<ScriptedRandom>(Script{I(1000), R(0.5)});
    tv::ScopedRng scope(r);
    const double money = p.money;
    const auto items = tv::own_label_tick_week(label, p, 2);
    EXPECT_TRUE(r->finished());
    const auto* m = marker_of(items);
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->label_income, 2.0);
    EXPECT_DOUBLE_EQ(p.money, money - 125 + 2.0);
    EXPECT_DOUBLE_EQ(p.total_earned, 2.0);
    EXPECT_DOUBLE_EQ(label.artists[0].advance_recouped, 2.0);
}

TEST(OwnLabel, WeekItemsComeInOrderArtistMarkerDemoVinylCampaign) {
    tv::Player p = founder();
    p.reputation = 40;
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 1);
    tv::SignedArtist a;
    a.name = "KLANGFORM";
    a.end_week = 100;
    a._next_release_week = 6;
    label.artists.push_back(a);
    label._weeks_since_demo = 4;  // one artist: a demo every fifth run
    auto vinyl = tv::press_vinyl(label, "single", "Nachtbus", 1);
    ASSERT_TRUE(vinyl);
    // The pressing shortened to one week and the one-week press campaign both end in this run, so
    // both lists are empty afterwards.
    label.vinyl_releases[0].duration = 1;
    ASSERT_TRUE(tv::start_campaign(label, "press_release", 1));
    const double label_rep = label.reputation;

    auto r = std::make_shared<ScriptedRandom>(Script{
        I(10), R(0.9),                            // artist: next release gap, no bonus
        B(0), U(0.5), U(0.0), B(0), I(5000), U(0.3),  // demo: first free artist and its draws
        I(10), U(10.0),                           // vinyl: 10 x 0.1 = 1 sold at 10 euros
    });
    tv::ScopedRng scope(r);
    const double money = p.money;
    auto items = tv::own_label_tick_week(label, p, 6);
    EXPECT_TRUE(r->finished());

    ASSERT_EQ(items.size(), 6u);
    EXPECT_NE(std::get<tv::WeekEvent>(items[0]).text.find("KLANGFORM"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<tv::LabelFinanceMarker>(items[1]));
    EXPECT_NE(std::get<tv::WeekEvent>(items[2]).text.find("DJ SCHATTEN"), std::string::npos);
    EXPECT_EQ(std::get<tv::WeekEvent>(items[3]).text,
              tv::t("own_label_vinyl_sold_out", {{"name", "VINYL SINGLE"}, {"copies", 1}}));
    EXPECT_EQ(std::get<tv::WeekEvent>(items[4]).text,
              tv::t("own_label_campaign_rep", {{"name", "PRESSE-KAMPAGNE"}, {"rep", 12}}));
    EXPECT_EQ(std::get<tv::WeekEvent>(items[5]).type, "neutral");

    // The run's cost of 125, plus one copy sold at 10 euros.
    EXPECT_DOUBLE_EQ(p.money, money - 125 + 10);
    EXPECT_DOUBLE_EQ(p.reputation, 52);  // the campaign lifts the DJ's own reputation
    EXPECT_NEAR(label.reputation, label_rep + 0.1 * (0.1 * 1), 1e-12);
    EXPECT_TRUE(label.vinyl_releases.empty());
    EXPECT_TRUE(label.campaigns.empty());
    ASSERT_EQ(label.demo_tapes.size(), 1u);
    EXPECT_DOUBLE_EQ(label.demo_tapes[0].true_quality, 0.5);  // as drawn
    // An offer of 2500, as DemoTapeDrawsAndGenreMatch also gets from a different scripted value.
    EXPECT_EQ(label.demo_tapes[0].advance_offer, 2500);
}

TEST(OwnLabel, VinylSalesNeverPassTheCopiesAndTheLastWeekStillPays) {
    tv::Player p = founder();
    tv::VinylRelease v;
    v.tier_name = "VINYL SINGLE";
    v.copies = 10;
    v.duration = 2;
    auto r = std::make_shared<ScriptedRandom>(Script{I(30), U(10.0), I(30), U(12.0)});
    tv::ScopedRng scope(r);
    const double money = p.money;
    // A week that does not end the pressing returns no events.
    EXPECT_TRUE(tv::run_vinyl_week(v, p).empty());
    EXPECT_EQ(v.copies_sold, 10);  // 15 sold, capped at the pressing
    EXPECT_DOUBLE_EQ(p.money, money + 150);
    // The second and last week ends the pressing with one event, and copies_sold stays at the
    // pressing size of 10.
    auto last = tv::run_vinyl_week(v, p);
    EXPECT_EQ(last.size(), 1u);
    EXPECT_FALSE(v.active);
    EXPECT_EQ(v.copies_sold, 10);
    EXPECT_DOUBLE_EQ(p.money, money + 150 + 3 * 12.0);  // 30 x 0.1 = 3 sold in the last week
    EXPECT_DOUBLE_EQ(p.total_earned, 150 + 36.0);
    EXPECT_TRUE(tv::run_vinyl_week(v, p).empty());  // an ended pressing does nothing
}

TEST(OwnLabel, PlaylistPitchBoostsForThreeRunsAndEndsInTheFourth) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 1);
    tv::start_campaign(label, "playlist_pitch", 1);
    std::vector<double> boosts;
    // Runs in weeks 2 to 4 carry the 1.3 stream multiplier; by week 5 the campaign has ended and
    // the multiplier is back at 1.0.
    for (int week = 2; week <= 5; ++week) {
        tv::own_label_tick_week(label, p, week);
        boosts.push_back(label._active_stream_mult);
    }
    EXPECT_EQ(boosts, (std::vector<double>{1.3, 1.3, 1.3, 1.0}));
    EXPECT_TRUE(label.campaigns.empty());
}

TEST(OwnLabel, OneWeekCampaignsApplyTheirOneTimeEffectsAndEndAtOnce) {
    tv::Player p = founder();
    p.reputation = 98;
    tv::MarketingCampaign night;
    const auto* row = tv::find_campaign("label_night");
    ASSERT_NE(row, nullptr);
    // The campaign is built from its table row by hand, so run_campaign_week runs here without a
    // label.
    night.name = row->name();
    night.fan_gain_event = row->fan_gain_event;
    night.rep_bonus = row->rep_bonus;
    night.duration = row->duration_weeks;
    auto r = std::make_shared<ScriptedRandom>(Script{U(1.1)});
    tv::ScopedRng scope(r);
    auto events = tv::run_campaign_week(night, p);
    // One run gives three events and ends the campaign, and reputation 98 plus the bonus stops at
    // 100.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(p.fans_social, 880);
    EXPECT_DOUBLE_EQ(p.reputation, 100);  // capped
    EXPECT_FALSE(night.active);
}

TEST(OwnLabel, PageActionsChangeTheLabelAsDescribed) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "Techno", p, 3);
    EXPECT_EQ(label.owner, "Kim");
    EXPECT_DOUBLE_EQ(label.reputation, 10);

    tv::Track t("Nachtbus", "Techno", 0.8, "Kim", 3);
    // Releasing through the label tags the track, counts it in both release totals and raises
    // reputation by 4, from 10 to 14.
    label.release_own_track(t);
    EXPECT_EQ(t.label.value_or(""), "NACHTWERK");
    EXPECT_TRUE(t.label_own);
    EXPECT_EQ(label.own_releases, 1);
    EXPECT_EQ(label.total_releases, 1);
    EXPECT_DOUBLE_EQ(label.reputation, 14);

    // An unknown tier returns nothing; the ep tier presses 500 copies for 12 weeks and adds 7.5
    // reputation here.
    EXPECT_FALSE(tv::press_vinyl(label, "shellac", "X", 3));
    auto v = tv::press_vinyl(label, "ep", "Nachtbus", 3);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->copies, 500);
    EXPECT_EQ(v->duration, 12);
    EXPECT_DOUBLE_EQ(label.reputation, 21.5);  // half the tier's bonus here; the page adds the rest

    // An unknown campaign id returns nothing, and social_ads runs six weeks.
    EXPECT_FALSE(tv::start_campaign(label, "billboard", 3));
    EXPECT_EQ(tv::start_campaign(label, "social_ads", 3)->duration, 6);

    tv::DemoTape good = demo_of("MONDPHASE", 0.7), weak = demo_of("STAHLWERK", 0.3);
    // sign_artist marks the passed demo signed and records the offered advance; the 0.7 demo
    // raises total_releases to 2 and the 0.3 one does not.
    tv::sign_artist(label, good, 4000, 0.6, 3);
    tv::sign_artist(label, weak, 500, 0.4, 3);
    EXPECT_EQ(good.status, "signed");
    EXPECT_EQ(label.total_releases, 2);  // only the strong demo counts as a release
    EXPECT_EQ(label.artists[0].advance_paid, 4000);
    tv::DemoTape other = demo_of("PULSWERK", 0.5);
    label.reject_demo(other);
    EXPECT_EQ(other.status, "rejected");
}

TEST(OwnLabel, DemoTapeDrawsAndGenreMatch) {
    auto r = std::make_shared<ScriptedRandom>(Script{U(0.62512), U(-0.125), B(7), I(4000), U(0.33333)});
    tv::ScopedRng scope(r);
    // TIEFENRAUSCH, Deep House
    const auto d = tv::draw_demo_tape(tv::DEMO_ARTISTS()[6], 9, std::string("Techno"));
    // Quality 0.62512 comes out as 0.625 and the royalty ask 0.33333 as 0.33, at three and two
    // decimals.
    EXPECT_DOUBLE_EQ(d.true_quality, 0.625);
    EXPECT_DOUBLE_EQ(d.visible_hype, 0.5);
    EXPECT_EQ(d.bpm, 150);
    EXPECT_EQ(d.advance_offer, 2500);
    EXPECT_DOUBLE_EQ(d.royalty_ask, 0.33);
    EXPECT_FALSE(d.genre_match);

    // Related genres such as EBM and Detroit Techno match, while House and Techno do not.
    EXPECT_TRUE(tv::genres_match("EBM", "Detroit Techno"));
    EXPECT_TRUE(tv::genres_match("Deep House", "Deep House"));
    EXPECT_FALSE(tv::genres_match("House", "Techno"));
}

TEST(OwnLabel, SaveRecordRoundTripsAndFillsDefaults) {
    tv::Player p = founder();
    auto label = tv::found_own_label("NACHTWERK", "EBM", p, 4);
    tv::DemoTape d = demo_of("KLANGFORM", 0.7);
    tv::sign_artist(label, d, 1500, 0.5, 4);
    label.demo_tapes.push_back(demo_of("PULSWERK", 0.3));
    label.demo_tapes.back().expires_week = 100;
    tv::press_vinyl(label, "album", "X", 4);
    tv::start_campaign(label, "playlist_pitch", 4);
    // One run after the setup leaves the record with an artist, at least one demo, a pressing and
    // a campaign.
    tv::own_label_tick_week(label, p, 5);

    const tv::Json rec = label.to_dict();
    std::vector<std::string> keys;
    for (auto it = rec.begin(); it != rec.end(); ++it) keys.push_back(it.key());
    // Fourteen top-level keys in a fixed order; the sizes below pin the field counts of artists,
    // demos, pressings and campaigns.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "genre", "owner", "founded_week", "active", "reputation",
                                              "own_releases", "total_releases", "color", "_weeks_since_demo",
                                              "artists", "demo_tapes", "vinyl_releases", "campaigns"}));
    ASSERT_EQ(rec["artists"].size(), 1u);
    ASSERT_GE(rec["demo_tapes"].size(), 1u);
    ASSERT_EQ(rec["vinyl_releases"].size(), 1u);
    ASSERT_EQ(rec["campaigns"].size(), 1u);
    EXPECT_EQ(rec["artists"][0].size(), 15u);
    EXPECT_EQ(rec["demo_tapes"][0].size(), 11u);
    EXPECT_EQ(rec["vinyl_releases"][0].size(), 13u);
    EXPECT_EQ(rec["campaigns"][0].size(), 11u);

    auto back = tv::OwnLabel::from_dict(tv::parse_json(tv::dump_json(rec)));
    EXPECT_EQ(back.to_dict(), rec);
    EXPECT_DOUBLE_EQ(back._active_stream_mult, 1.0);  // shows no boost until the next run

    // An empty record fills every field with its default.
    auto thin = tv::OwnLabel::from_dict(tv::Json::object());
    EXPECT_EQ(thin.name, "MEIN LABEL");
    EXPECT_EQ(thin.genre, "Techno");
    EXPECT_DOUBLE_EQ(thin.reputation, 10);
    EXPECT_EQ(thin.color, "#FA4C29");
    EXPECT_TRUE(thin.active);
    // Something that is not a record at all reads as an empty label.
    EXPECT_EQ(tv::OwnLabel::from_dict(tv::Json("x")).to_dict(), thin.to_dict());
}
