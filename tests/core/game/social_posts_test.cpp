// Social posts: the week's limits and requirements, the draws in their
// order, backfires, the context bonus and going viral.

#include "core/game/social_posts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"
#include "support/player_snapshot.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Shared starting point: German texts loaded, week 12, stage 1, 500 money, reputation 20 and fans
// on all three channels. The locked week plan is a copy of the player's plan with three social
// hours.
struct Fixture {
    GameState gs;
    Player p{"Ada", "#FFFFFF"};
    Fixture() {
        load_language("de");
        gs.current_week = 12;
        p.stage = 1;
        p.money = 500;
        p.reputation = 20;
        p.fans_social = 100;
        p.fans_local = 50;
        p.fans_streaming = 10;
        WeekPlan plan = p.week_plan;
        plan["social"] = 3;
        p._locked_week_plan = plan;
    }
};

}  // namespace

TEST(SocialPosts, DjSetAfterAGigWithContextBonus) {
    Fixture f;
    f.p._last_event_type = "gig";
    f.p.skill_tree_unlocked = {"content_creator"};
    // Five scripted values, consumed in order. The gig as last event together with the
    // content_creator skill yields the context bonus shown in the text.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.5), I(200), I(50), U(0.1), R(0.9)});
    ScopedRng scope(r);
    const SocialPostResult res = post_social(f.p, f.gs, "dj_set_video");
    EXPECT_TRUE(r->finished());
    ASSERT_TRUE(res.outcome);
    EXPECT_EQ(res.outcome.text(), "🎧 Gepostet! +396 Follower (Kontext-Bonus ×1,5!)");
    // Social fans take the full 396, local fans gain the second scripted integer (50), streaming
    // fans gain 39, and reputation rises by one.
    EXPECT_EQ(f.p.fans_social, 100 + 396);
    EXPECT_EQ(f.p.fans_local, 50 + 50);
    EXPECT_EQ(f.p.fans_streaming, 10 + 39);
    EXPECT_DOUBLE_EQ(f.p.reputation, 21);
    // The post becomes the last event type, so a following post sees dj_set_video as its context.
    EXPECT_EQ(f.p._last_event_type, "dj_set_video");
    EXPECT_TRUE(f.p._post_done_this_week);
    EXPECT_FALSE(res.viral_extra);
    ASSERT_EQ(social_posts_this_week(f.p, 12).size(), 1u);
    EXPECT_EQ(social_posts_this_week(f.p, 13).size(), 0u);  // a new week starts empty
}

TEST(SocialPosts, BackfireCountsAndPaidPromoStaysPaid) {
    Fixture f;
    // The algorithm ban: 200 back after paying 200; the post is used up.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.01), B(2)});
    ScopedRng scope(r);
    const SocialPostResult res = post_social(f.p, f.gs, "paid_promo");
    EXPECT_TRUE(r->finished());
    EXPECT_EQ(res.outcome.colour, "RED");
    EXPECT_EQ(res.outcome.text(), "📉 " + t("bad_algo_ban"));
    // Money is back at 500 after paying 200 and getting 200 back; reputation drops by one, and the
    // money movement is booked under the Social category.
    EXPECT_DOUBLE_EQ(f.p.money, 500);
    EXPECT_DOUBLE_EQ(f.p.reputation, 19);
    EXPECT_EQ(f.p._all_transactions.back().category, "Social");
    EXPECT_TRUE(social_already_posted(f.p, 12, "paid_promo"));
    // A backfired post counts as posted for this type but does not set _post_done_this_week.
    EXPECT_FALSE(f.p._post_done_this_week);
    // A repeat of the same post type is refused by both the check and the post, and nothing
    // changes.
    tvtest::expect_refused(f.p, [&] { return check_post_social(f.p, f.gs, "paid_promo"); },
                           [&] { return post_social(f.p, f.gs, "paid_promo").outcome; }, "social_already_posted");
}

// A studio clip shows a cracked DAW only while the studio runs on one: with
// a licensed DAW the backfire is picked from the others (one draw still).
TEST(SocialPosts, NoCrackedDawClipWithALicensedDaw) {
    struct Case {
        std::vector<std::string> software;
        std::vector<std::string> backfires;
    };
    const Case cases[] = {
        {{"pirated_daw"}, {"press_fake_equip", "event_pirated_daw"}},
        {{"pirated_daw", "ableton_intro"}, {"press_fake_equip"}},
        {{"serato"}, {"press_fake_equip", "event_pirated_daw"}},  // DJ software makes no studio
    };
    for (const Case& c : cases) {
        Fixture f;
        f.p.software = c.software;
        const auto types = get_social_post_types();
        const auto clip = std::find_if(types.begin(), types.end(), [](const auto& t) { return t.id == "studio_clip"; });
        std::vector<std::string> keys;
        // social_backfires gives the backfires on offer for this player and post type; a licensed
        // DAW among the software removes event_pirated_daw.
        for (const SocialBadEvent& e : social_backfires(f.p, *clip)) keys.push_back(e.key);
        EXPECT_EQ(keys, c.backfires) << c.software.size();

        // The last backfire on offer is the one picked.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.01), B(c.backfires.size() - 1)});
        ScopedRng scope(r);
        const SocialPostResult res = post_social(f.p, f.gs, "studio_clip");
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(res.outcome.text(), "📉 " + t(c.backfires.back()));
    }
}

TEST(SocialPosts, ViralWithBothSkills) {
    Fixture f;
    f.p.stage = 0;
    f.p.skill_tree_unlocked = {"viral_instinkt", "viral_moment_skill"};
    // One unlocked NPC in a fresh network meets the network requirement of collab_post.
    f.p.network = NetworkSystem{};
    f.p.network->npcs.push_back(NPC{});
    f.p.network->npcs.back().unlocked = true;
    // 0.59 is below 0.2 x 3 = 0.6.
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.5), I(300), I(40), U(0.1), R(0.59), U(2.0)});
    ScopedRng scope(r);
    const SocialPostResult res = post_social(f.p, f.gs, "collab_post");
    EXPECT_TRUE(r->finished());
    ASSERT_TRUE(res.viral_extra);
    // The viral extra of 600 is added to social fans on top of the 300, and the week's record
    // stores the combined 900.
    EXPECT_EQ(*res.viral_extra, 600);
    EXPECT_EQ(f.p.fans_social, 100 + 300 + 600);
    EXPECT_EQ(f.p.fans_streaming, 10 + 30 + 120);
    EXPECT_EQ(social_posts_this_week(f.p, 12).back().fans, 900);
    EXPECT_EQ(res.outcome.text(), "🤝 Gepostet! +900 Follower 🔥 VIRAL!");
}

TEST(SocialPosts, RefusalsDrawNothing) {
    struct Case {
        const char* what;
        void (*setup)(Player&);
        const char* id;
        const char* key;
    };
    // Each case breaks exactly one requirement: two social hours, no label, no track, no network,
    // 199 money against the paid promo, two posts already made in week 12 at stage 1, and an
    // unknown id.
    const Case cases[] = {
        {"hours", [](Player& p) { (*p._locked_week_plan)["social"] = 2; }, "dj_set_video",
         "social_min_hours"},
        {"label", [](Player&) {}, "label_announce", "social_requires_label"},
        {"track", [](Player&) {}, "track_preview", "social_requires_track"},
        {"network", [](Player&) {}, "collab_post", "social_requires_network"},
        {"money", [](Player& p) { p.money = 199; }, "paid_promo", "shop_no_money"},
        {"limit", [](Player& p) {
             p._social_posts_done_week = 12;
             p._social_posts_week = {{"studio_clip", 5, false}, {"travel_story", 5, true}};
         }, "dj_set_video", "social_limit_reached"},
        {"unknown", [](Player&) {}, "dance", "social_unknown_post"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.setup(f.p);
        // No values are scripted, so a refusal is expected to take no draw.
        auto r = std::make_shared<ScriptedRandom>(Script{});
        ScopedRng scope(r);
        tvtest::expect_refused(f.p, [&] { return check_post_social(f.p, f.gs, c.id); },
                               [&] { return post_social(f.p, f.gs, c.id).outcome; }, c.key);
    }
    // Stage 2 allows a third post.
    Fixture f;
    f.p.stage = 2;
    // The same two posts that hit the limit at stage 1 still leave room for another post at stage
    // 2.
    f.p._social_posts_done_week = 12;
    f.p._social_posts_week = {{"studio_clip", 5, false}, {"travel_story", 5, true}};
    EXPECT_FALSE(check_post_social(f.p, f.gs, "dj_set_video"));
}
