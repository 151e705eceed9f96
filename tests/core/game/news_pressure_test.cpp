// Releases, a rival's pressure on the human and the week's press article.

#include <gtest/gtest.h>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/game/press.hpp"
#include "core/game/release.hpp"
#include "core/game/rival_pressure.hpp"
#include "news_fixtures.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Each test starts from two_players: Ana human at index 0 and Rex rival at index 1, week 12.
class NewsPressureTest : public ::testing::Test {
protected:
    void SetUp() override { newsfx::two_players(gs); }
    Player& ana() { return gs.players[0]; }
    Player& rex() { return gs.players[1]; }

    // Runs `step` on the script and checks every answer was used.
    template <class F>
    void scripted(Script script, F step) {
        auto r = std::make_shared<ScriptedRandom>(std::move(script));
        ScopedRng scope(r);
        step();
        EXPECT_TRUE(r->finished()) << "only " << r->used() << " draws used";
    }
    void compete(Script script) {
        // One turn of Rex acting against the human; its draws must match the script.
        scripted(std::move(script), [&] { _ai_compete(gs, rex()); });
    }

    GameState gs;
};

// Venue id and name derive from the fee, so the news text for a stolen 500 offer names "Club 500".
BookingOffer fee_offer(long long fee, bool accepted = false, const std::string& city = "berlin") {
    BookingOffer o;
    o.venue_id = "v" + std::to_string(fee);
    o.venue_name = "Club " + std::to_string(fee);
    o.fee = fee;
    o.accepted = accepted;
    o.city_id = city;
    return o;
}

Track track(const std::string& title, double quality, bool released = false) {
    Track tr(title, "Techno", quality, "x", 1);
    tr.released = released;
    return tr;
}

}  // namespace

// ---- release ---------------------------------------------------------------

TEST_F(NewsPressureTest, HumanReleaseGainsFansAndLeavesTheStage) {
    struct Case {
        double quality;
        long long social;
        long long fans;
    };
    // Expected streaming fans per quality and social fans: 0.5 with 2000 gives 200, 0.0 with 0
    // gives 100, 0.37 with 50 gives 103.
    for (const Case c : {Case{0.5, 2000, 200}, Case{0.0, 0, 100}, Case{0.37, 50, 103}}) {
        newsfx::two_players(gs);
        ana().fans_local = 600;  // with reputation 30 this reaches stage 1
        ana().reputation = 30;
        ana().fans_social = c.social;
        ana().tracks = {track("Nacht", c.quality)};
        ReleaseResult res;
        // The single draw U(1.0) is the only one a human release makes.
        scripted({U(1.0)}, [&] { res = release_track(gs, ana(), ana().tracks[0]); });
        EXPECT_EQ(res.fans_gained, c.fans);
        EXPECT_EQ(ana().fans_streaming, c.fans);
        EXPECT_TRUE(ana().tracks[0].released);
        EXPECT_EQ(ana().tracks[0].release_week, 12);
        // 600 local fans and reputation 30 would qualify, but release_track itself leaves the
        // stage alone.
        EXPECT_EQ(ana().stage, 0);  // the week's stage step raises it
        EXPECT_TRUE(res.charted);
        EXPECT_EQ(gs.news_feed.back().text_key, "news_release");
        EXPECT_EQ(gs.news_feed.back().text, t("news_release", {{"title", "Nacht"}, {"name", "Ana"}}));
        EXPECT_EQ(gs.news_feed.back().type, "good");
    }
}

TEST_F(NewsPressureTest, RivalReleaseEntersTheChartAsARivalEntry) {
    // An empty color makes the chart entry fall back to #FF5555.
    rex().color = "";
    rex().tracks = {track("Stahl", 0.5)};
    ReleaseResult res;
    scripted({U(0.05)}, [&] { res = release_track(gs, rex(), rex().tracks[0]); });
    EXPECT_FALSE(res.charted);
    // The rival's release is not charted in the result, yet it adds a chart entry and 105 fans.
    EXPECT_EQ(res.fans_gained, 105);
    ASSERT_EQ(gs.chart_system->entries.size(), 1u);
    const ChartEntry& e = gs.chart_system->entries[0];
    EXPECT_EQ(e.owner, "Rex");
    EXPECT_EQ(e.owner_color, "#FF5555");
    EXPECT_DOUBLE_EQ(e.hype, 0.5);  // 0.15 + 0.5 x 0.6 + 0.05
    EXPECT_EQ(e.week_released, 12);

    // Without a chart nothing is drawn.
    gs.chart_system.reset();
    rex().tracks.push_back(track("Eisen", 0.9));
    // With no chart system the release makes no draw but still marks the track released.
    scripted({}, [&] { release_track(gs, rex(), rex().tracks[1]); });
    EXPECT_TRUE(rex().tracks[1].released);
}

// ---- rival pressure --------------------------------------------------------

TEST_F(NewsPressureTest, AggressionGrowsWithTheHumansLead) {
    struct Case {
        long long human, rival;
        double aggression;
    };
    // Expected aggression: 0.12 when fans are equal or the rival leads, 0.16 with a 2000 lead and
    // 0.20 with a 5000 lead.
    for (const Case c : {Case{5050, 50, 0.20}, Case{50, 10050, 0.12}, Case{2050, 50, 0.16}, Case{50, 50, 0.12}}) {
        ana().fans_local = c.human;
        rex().fans_local = c.rival;
        EXPECT_NEAR(rival_aggression(rex(), ana()), c.aggression, 1e-12) << c.human << " vs " << c.rival;
    }
}

TEST_F(NewsPressureTest, NoHumanOrNoPressureDrawsNoMore) {
    ana().booking_offers = {fee_offer(100)};
    // B(0) picks the target and the roll follows; just above 0.12 nothing happens, so no further
    // draws are made.
    compete({B(0), R(0.1201)});  // equal fans: 0.12 is the most that acts
    EXPECT_EQ(ana().booking_offers.size(), 1u);

    ana().is_human = false;
    // With no human player Rex makes no draw and posts no news.
    compete({});
    EXPECT_TRUE(gs.news_feed.empty());
}

// The highest-paid unaccepted offer (500 in hamburg) is taken. Hamburg reputation drops from 10 to
// 8. The remaining offers are ordered by fee, highest first.
TEST_F(NewsPressureTest, TheftTakesTheBestPaidOfferAndLeavesTheRestSorted) {
    ana().booking_offers = {fee_offer(200), fee_offer(500, false, "hamburg"), fee_offer(300), fee_offer(500, true)};
    ana().city_rep.emplace();
    ana().city_rep->add("hamburg", 10);

    // target, acts at exactly 0.12, theft, first news text, lead-news roll
    compete({B(0), R(0.12), R(0.17), B(0), R(0.5)});

    std::vector<std::pair<long long, bool>> left;
    for (const auto& o : ana().booking_offers) left.emplace_back(o.fee, o.accepted);
    EXPECT_EQ(left, (std::vector<std::pair<long long, bool>>{{500, true}, {300, false}, {200, false}}));
    EXPECT_EQ(ana().city_rep->get("hamburg"), 8);
    ASSERT_EQ(gs._rival_toasts.size(), 1u);
    EXPECT_EQ(gs._rival_toasts[0].icon, "\U0001F3A4");
    EXPECT_EQ(gs._rival_toasts[0].text, t("toast_booking_stolen", {{"name", "Rex"}}));
    EXPECT_EQ(gs._rival_toasts[0].color, "bad");
    const NewsEntry& n = gs.news_feed.back();
    EXPECT_EQ(n.text, t("news_ai_stolen", {{"ai", "Rex"}, {"venue", "Club 500"}, {"fee", 500}}));
    EXPECT_EQ(n.text_key, "news_ai_stolen");
    EXPECT_EQ(n.text_params["fee"], 500);
    EXPECT_EQ(n.player, "Rex");
    EXPECT_EQ(n.type, "bad");
}

// Demo theft needs the rival's reputation above the human's minus 10: 15.5 > 15 qualifies, 15 does
// not. The pick chooses among pending demos only, so B(1) reaches "Eigenes" and B(0) reaches
// indie_big.
TEST_F(NewsPressureTest, RivalTakesAPendingDemoOnlyCloseEnoughInReputation) {
    ana().reputation = 25;
    ana().label_demos = {LabelDemo::from_dict(Json{{"label_id", "indie_big"}, {"status", "accepted"}}),
                         LabelDemo::from_dict(Json{{"label_id", "indie_big"}, {"status", "pending"}}),
                         LabelDemo::from_dict(Json{{"label_id", "unknown"}, {"label_name", "Eigenes"}, {"status", "pending"}})};

    rex().reputation = 15;  // not above 25 - 10
    compete({B(0), R(0), R(0.9)});
    EXPECT_EQ(ana().label_demos[1].status, "pending");

    rex().reputation = 15.5;
    compete({B(0), R(0), R(0.07), B(1), R(0.9)});
    const LabelDemo& demo = ana().label_demos[2];
    EXPECT_EQ(demo.status, "rejected");
    EXPECT_EQ(demo.rejection_reason, t("rival_label_stolen_reason"));
    // The reason is stored as rejection_reason; the dict must not carry a reject_reason key.
    EXPECT_FALSE(demo.to_dict().contains("reject_reason"));
    ASSERT_EQ(gs._rival_toasts.size(), 1u);
    EXPECT_EQ(gs._rival_toasts[0].icon, "\U0001F4DC");
    EXPECT_EQ(gs._rival_toasts[0].text, t("toast_rival_label_stolen", {{"ai", "Rex"}, {"label", "Eigenes"}}));

    // A roster label goes by its roster name.
    compete({B(0), R(0), R(0.07), B(0), R(0.9)});
    EXPECT_EQ(gs.news_feed.back().text,
              t("news_rival_label_stolen", {{"ai", "Rex"}, {"label", "TONVELAR TAPES"}, {"human", "Ana"}}));
}

TEST_F(NewsPressureTest, RivalDelaysAResidencyReply) {
    ana().reputation = 5;
    rex().reputation = 10.5;
    ana().resident_applications = {ResidentApplication::from_dict(Json{{"club_name", "Tresor"}, {"status", "pending"}}),
                                   ResidentApplication::from_dict(Json{{"status", "pending"}, {"response_week", 20}})};
    compete({B(0), R(0), R(0.09), B(0), I(3), R(0.9)});
    // Without a set response week the delay counts from the current week: 12 + 2 + 3 = 17. An
    // existing week 20 plus 2 plus the drawn 4 gives 24.
    EXPECT_EQ(ana().resident_applications[0].response_week, 17);  // 12 + 2 + 3
    EXPECT_EQ(gs._rival_toasts.back().icon, "\U0001F4CD");
    EXPECT_EQ(gs._rival_toasts.back().text, t("toast_rival_resident_block", {{"ai", "Rex"}, {"club", "Tresor"}}));

    compete({B(0), R(0), R(0.09), B(1), I(4), R(0.9)});
    EXPECT_EQ(ana().resident_applications[1].response_week, 24);
    // An application with no club name shows "?".
    EXPECT_EQ(gs.news_feed.back().text,
              t("news_rival_resident_block", {{"ai", "Rex"}, {"club", "?"}, {"human", "Ana"}}));
}

TEST_F(NewsPressureTest, BigRivalDrainsTheHomeCityAndBoasts) {
    ana().city_rep.emplace();
    ana().city_rep->add("berlin", 5);
    ana().home_city = "";
    rex().fans_local = 5000;
    ana().fans_local = 1200;
    // drain, then lead news (no tracks: no release roll)
    compete({B(0), R(0), R(0.06), R(0.04)});
    EXPECT_EQ(ana().city_rep->get("berlin"), 4);
    ASSERT_GE(gs.news_feed.size(), 2u);
    EXPECT_EQ(gs.news_feed[gs.news_feed.size() - 2].text,
              t("news_rival_fan_drain", {{"ai", "Rex"}, {"human", "Ana"}, {"ai_fans", "5K"}}));
    // Fans show truncated: 5000 gives 5K, and the 3800 gap gives 3K.
    EXPECT_EQ(gs.news_feed.back().text, t("news_ai_leads", {{"ai", "Rex"}, {"fans", "5K"}, {"gap", "3K"}}));
    EXPECT_TRUE(gs._rival_toasts.empty());
}

TEST_F(NewsPressureTest, HumanLeadNewsNeedsMoreFansAndReputation) {
    ana().fans_local = 3050;
    rex().fans_local = 50;
    ana().reputation = 30;
    rex().reputation = 10;
    // A 3000-fan lead gives gap 3K; the news is credited to Ana with type good.
    compete({B(0), R(0), R(0.04)});
    EXPECT_EQ(gs.news_feed.back().text, t("news_human_leads", {{"human", "Ana"}, {"ai", "Rex"}, {"gap", "3K"}}));
    EXPECT_EQ(gs.news_feed.back().player, "Ana");
    EXPECT_EQ(gs.news_feed.back().type, "good");

    const auto before = gs.news_feed.size();
    ana().reputation = 10;  // not higher than the rival's
    // With reputation tied at 10 the same draws add no news.
    compete({B(0), R(0), R(0.04)});
    EXPECT_EQ(gs.news_feed.size(), before);
}

TEST_F(NewsPressureTest, PushedReleaseIsTheFirstGoodUnreleasedTrack) {
    rex().tracks = {track("Alt", 0.9, true), track("Skizze", 0.3), track("Hit", 0.6), track("Spaeter", 0.8)};
    // release roll, the chart hype draw, lead-news roll
    compete({B(0), R(0), R(0.07), U(0.0), R(0.9)});
    EXPECT_FALSE(rex().tracks[1].released);
    EXPECT_TRUE(rex().tracks[2].released);
    EXPECT_FALSE(rex().tracks[3].released);
    // 0.6 x 100 x 0.1 + 100 = 106 streaming fans: 156 against 50.
    EXPECT_EQ(gs.news_feed.back().text,
              t("news_ai_release", {{"ai", "Rex"}, {"title", "Hit"}, {"diff", t("news_ai_fans_more", {{"n", "106"}})}}));
    EXPECT_EQ(gs.news_feed.back().type, "neutral");
}

// ---- press -----------------------------------------------------------------

TEST_F(NewsPressureTest, PressArticleChanceRisesWithReputation) {
    struct Case {
        double rep, roll;
        bool article;
    };
    // The article chance is 0.08 at reputation 0 and 0.18 at 100, inclusive.
    for (const Case c : {Case{0, 0.08, true}, Case{0, 0.0801, false}, Case{100, 0.18, true}, Case{100, 0.1801, false}}) {
        ana().reputation = c.rep;
        auto rec = std::make_shared<newsfx::PickRecorder>(c.roll);
        ScopedRng scope(rec);
        EXPECT_EQ(_generate_press_article(gs, ana()).has_value(), c.article) << c.rep << " " << c.roll;
    }
}

TEST_F(NewsPressureTest, PressArticleDrawsCityTrackThenTemplate) {
    ana().fans_local = 12345;
    std::optional<PressArticle> a;
    // R(0) triggers the article, B(4) picks München and B(0) picks template 1, since there are no
    // tracks. 12345 fans show as 12.345.
    scripted({R(0), B(4), B(0)}, [&] { a = _generate_press_article(gs, ana()); });
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, t("press_tmpl_1", {{"name", "Ana"}, {"city", "München"}, {"stage", "BEDROOM DJ"}, {"fans", "12.345"}}));
    EXPECT_EQ(a->type, "good");
    EXPECT_EQ(a->week, 12);

    ana().tracks = {track("Eins", 0.5), track("Zwei", 0.5)};
    // With tracks, the city pick is followed by a track pick (B(1), Zwei) and then a template
    // pick, where B(3) gives template 4.
    scripted({R(0), B(1), B(1), B(3)}, [&] { a = _generate_press_article(gs, ana()); });
    EXPECT_EQ(a->text, t("press_tmpl_4", {{"title", "Zwei"}, {"name", "Ana"}}));

    // Three templates without tracks, four with.
    for (size_t tracks : {0u, 2u}) {
        // resize to 0 removes the tracks; resize to 2 keeps the two existing ones.
        ana().tracks.resize(tracks, track("X", 0.5));
        auto rec = std::make_shared<newsfx::PickRecorder>();
        ScopedRng scope(rec);
        _generate_press_article(gs, ana());
        const std::vector<long long> expected =
            tracks ? std::vector<long long>{5, 2, 4} : std::vector<long long>{5, 3};
        EXPECT_EQ(rec->sizes, expected);
    }
}
