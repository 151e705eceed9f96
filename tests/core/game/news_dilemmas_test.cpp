// The weekly dilemmas: the draw and what a chosen option does.

#include "core/game/dilemmas.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "news_fixtures.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Finds an option by dilemma id and by the translated text of its label key, since options carry
// translated labels rather than keys. The table is static so the returned reference still points
// at live data after the call returns.
const DilemmaOption& option(const std::string& id, const std::string& label_key) {
    static std::vector<WeeklyDecision> table;
    table = get_weekly_decisions();
    for (const auto& d : table)
        if (d.id == id)
            for (const auto& o : d.options)
                if (o.label == t(label_key)) return o;
    // Throwing names the id and label key that matched nothing, so a renamed row fails the test
    // with that pair in the message.
    throw std::runtime_error("no option " + id + "/" + label_key);
}

}  // namespace

// Checks that the table has twenty rows with unique ids and a fixed first and last row, and that
// every text and label is translated. A text still starting with "dilemma_", or a label still
// starting with "choice_", is a key that came back untranslated.
TEST(Dilemmas, TableHasTwentyTranslatedRowsInOrder) {
    const auto table = get_weekly_decisions();
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(table.front().id, "afterhour_invite");
    EXPECT_EQ(table.back().id, "tour_offer");
    std::set<std::string> ids;
    for (const auto& d : table) {
        ids.insert(d.id);
        EXPECT_FALSE(d.text.empty());
        // rfind with start position 0 can only match at index 0, so this asserts the text does not
        // begin with the raw key prefix.
        EXPECT_EQ(d.text.rfind("dilemma_", 0), std::string::npos) << d.id << " untranslated";
        for (const auto& o : d.options) {
            EXPECT_EQ(o.label.rfind("choice_", 0), std::string::npos) << d.id << " " << o.label;
            EXPECT_TRUE(o.effect.is_object());
        }
    }
    // A set as large as the table shows that no id repeats.
    EXPECT_EQ(ids.size(), 20u);
    // Effects keep the table's key order.
    const Json& advance = option("label_advance", "choice_accept_advance").effect;
    // The indent -1 gives compact output, so the string pins both the values and the key order
    // money, label_exclusive, stream_cut.
    EXPECT_EQ(dump_json(advance, -1), R"({"money":800,"label_exclusive":6,"stream_cut":[0.3,4]})");
}

// The dilemma threshold is inclusive at 0.2. A roll of 0.2001 brings nothing; a roll of exactly
// 0.2 brings one, and the pick B(0) then takes the first stage-0 candidate.
TEST(Dilemmas, FourWeeksInFiveBringNone) {
    GameState gs;
    Player p("Ana", "#fff");
    {
        ScopedRng scope(std::make_shared<ScriptedRandom>(Script{R(0.2001)}));
        EXPECT_FALSE(get_random_dilemma(p, gs));
    }
    ScopedRng scope(std::make_shared<ScriptedRandom>(Script{R(0.2), B(0)}));
    const auto d = get_random_dilemma(p, gs);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->id, "afterhour_invite");
    // The drawn id is recorded in the player's recent list, which later draws avoid.
    EXPECT_EQ(p._recent_dilemmas, std::vector<std::string>{"afterhour_invite"});
}

// PickRecorder logs the n of each randbelow call, which here is the number of candidates. Stage 0
// has 8 and stages 1, 2 and 3 have 13, 18 and 20. Burnout adds one at stage 1 from exactly 40
// (39.9 gives 13, 40 gives 14). Stage 9 expects 19. Two recent ids leave 8 - 2 = 6 candidates, and
// excluding all eight falls back to the full eight.
TEST(Dilemmas, CandidatesFollowStageBurnoutAndRecentDraws) {
    struct Case {
        int stage;
        double burnout;
        std::vector<std::string> recent;
        long long candidates;
    };
    const Case cases[] = {
        {0, 0, {}, 8},
        {1, 39.9, {}, 13},
        {1, 40, {}, 14},
        {2, 50, {}, 18},
        {3, 50, {}, 20},
        {9, 0, {}, 19},
        {0, 0, {"afterhour_invite", "free_gig"}, 6},
        // Nothing left: the stage's rows, recent ones and all.
        {0, 0, {"afterhour_invite", "studio_or_gig", "journalist_interview", "equipment_deal", "free_gig",
                "health_party", "studio_partner", "remix_deadline"}, 8},
    };
    GameState gs;
    for (const auto& c : cases) {
        Player p("Ana", "#fff");
        p.stage = c.stage;
        p.burnout_risk = c.burnout;
        p._recent_dilemmas = c.recent;
        // A roll of 0.0 is under the 0.2 threshold, so every case draws a dilemma and every pick
        // returns index 0.
        auto rec = std::make_shared<newsfx::PickRecorder>(0.0);
        ScopedRng scope(rec);
        ASSERT_TRUE(get_random_dilemma(p, gs));
        // Exactly one pick per draw, so the single recorded size is the candidate count.
        EXPECT_EQ(rec->sizes, std::vector<long long>{c.candidates}) << "stage " << c.stage;
    }
}

// With the first candidate always picked at stage 0, each draw removes its id from the next draws.
// Eight rows minus at most five recent ones leaves at least three, so twelve draws never run dry.
TEST(Dilemmas, RecentDrawsKeepTheLastFiveAndAreAvoided) {
    GameState gs;
    Player p("Ana", "#fff");
    std::vector<std::string> drawn;
    auto rec = std::make_shared<newsfx::PickRecorder>(0.0);
    ScopedRng scope(rec);
    // Each draw appends to the recent list, which the next draw reads.
    for (int i = 0; i < 12; ++i) drawn.push_back(get_random_dilemma(p, gs)->id);
    // Always the first candidate: never one of the five before it.
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t k = i >= 5 ? i - 5 : 0; k < i; ++k) EXPECT_NE(drawn[i], drawn[k]) << i << " " << k;
    // Twelve draws leave five entries, oldest first: the front is the fifth-last draw and the back
    // is the latest.
    ASSERT_EQ(p._recent_dilemmas.size(), 5u);
    EXPECT_EQ(p._recent_dilemmas.back(), drawn.back());
    EXPECT_EQ(p._recent_dilemmas.front(), drawn[drawn.size() - 5]);
}

// Player defaults: money 800 and reputation 5. Traces: the advance adds 800 to reach 1600; the
// tour adds 3000 to reach 3800; reputation 10 - 3 = 7; journalist reputation 5 + 4 = 9.
// Reputation, burnout and networking are capped at 100, so 99 + something gives 100. The manager
// option leaves has_agent and agent_cut at their defaults.
TEST(Dilemmas, ChosenOptionsChangeThePlayer) {
    struct Case {
        const char* id;
        const char* label;
        std::function<void(Player&)> before;
        std::function<void(const Player&)> check;
    };
    const Case cases[] = {
        {"label_advance", "choice_accept_advance", [](Player&) {},
         [](const Player& p) {
             EXPECT_DOUBLE_EQ(p.money, 1600);
             EXPECT_DOUBLE_EQ(p.stream_cut, 0.3);
             EXPECT_EQ(p.stream_cut_weeks, 4);
         }},
        {"resident_conflict", "btn_decline", [](Player& p) { p.reputation = 10; },
         [](const Player& p) {
             EXPECT_DOUBLE_EQ(p.reputation, 7);
             EXPECT_TRUE(p.booking_lock);
             EXPECT_EQ(p.booking_lock_weeks, 2);
         }},
        {"burnout_warning", "choice_take_break", [](Player& p) { p.burnout_risk = 10; },
         [](const Player& p) { EXPECT_DOUBLE_EQ(p.burnout_risk, 0); }},
        {"tour_offer", "choice_accept_tour", [](Player& p) { p.reputation = 99; p.burnout_risk = 90; },
         [](const Player& p) {
             EXPECT_DOUBLE_EQ(p.reputation, 100);
             EXPECT_DOUBLE_EQ(p.burnout_risk, 100);
             EXPECT_DOUBLE_EQ(p.money, 3800);
         }},
        {"afterhour_invite", "choice_afterhour_yes", [](Player& p) { p.skill_networking = 99; },
         [](const Player& p) {
             EXPECT_DOUBLE_EQ(p.skill_networking, 100);
             EXPECT_DOUBLE_EQ(p.burnout_risk, 5);
         }},
        {"journalist_interview", "choice_interview", [](Player&) {},
         [](const Player& p) {
             EXPECT_EQ(p.fans_social, 200);
             EXPECT_DOUBLE_EQ(p.reputation, 9);
         }},
        // Keys without a rule of their own change nothing.
        {"manager_offer", "choice_accept_manager", [](Player&) {},
         [](const Player& p) {
             EXPECT_FALSE(p.has_agent);
             EXPECT_DOUBLE_EQ(p.agent_cut, 0.15);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Player p("Ana", "#fff");
        c.before(p);
        const double money_before = p.money;
        // The label is passed as the third argument along with the effect.
        apply_dilemma_effect(p, option(c.id, c.label).effect, c.label);
        c.check(p);
        // Money a dilemma moves is in the week's books, once; nothing else is.
        if (p.money == money_before) {
            // An effect that leaves money unchanged writes no transaction.
            EXPECT_TRUE(p._week_transactions.empty());
        } else {
            // A money change writes exactly one "Dilemma" entry whose amount is the signed change,
            // for example +800 for the advance.
            ASSERT_EQ(p._week_transactions.size(), 1u);
            EXPECT_DOUBLE_EQ(p._week_transactions[0].amount, p.money - money_before);
            EXPECT_EQ(p._week_transactions[0].category, "Dilemma");
        }
    }
}

// A bare stream_cut number sets the cut for a default 4 weeks. A [cut, weeks] array sets both. A
// string changes nothing. booking_lock with 0, null or "" still locks for a default 2 weeks; only
// a number such as 3 sets the length.
TEST(Dilemmas, LenientEffectForms) {
    struct Case {
        Json effect;
        double cut;
        int cut_weeks;
        bool lock;
        int lock_weeks;
    };
    const Case cases[] = {
        {Json{{"stream_cut", 0.25}}, 0.25, 4, false, 0},
        {Json{{"stream_cut", Json::array({0.5, 2})}}, 0.5, 2, false, 0},
        {Json{{"stream_cut", "viel"}}, 0, 0, false, 0},
        {Json{{"booking_lock", 0}}, 0, 0, true, 2},
        {Json{{"booking_lock", nullptr}}, 0, 0, true, 2},
        {Json{{"booking_lock", ""}}, 0, 0, true, 2},
        {Json{{"booking_lock", 3}}, 0, 0, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(dump_json(c.effect, -1));
        Player p("Ana", "#fff");
        apply_dilemma_effect(p, c.effect);
        EXPECT_DOUBLE_EQ(p.stream_cut, c.cut);
        EXPECT_EQ(p.stream_cut_weeks, c.cut_weeks);
        EXPECT_EQ(p.booking_lock, c.lock);
        EXPECT_EQ(p.booking_lock_weeks, c.lock_weeks);
    }
    // Amounts of the wrong kind are skipped.
    Player p("Ana", "#fff");
    // Each key here has a value of the wrong type, so money stays at 800, reputation at 5 and
    // social fans at 0.
    apply_dilemma_effect(p, Json{{"money", "800"}, {"rep_delta", nullptr}, {"fans_social", Json::array()}});
    EXPECT_DOUBLE_EQ(p.money, 800);
    EXPECT_DOUBLE_EQ(p.reputation, 5);
    EXPECT_EQ(p.fans_social, 0);
}
