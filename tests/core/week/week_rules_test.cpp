// The rules behind the end-of-week dialogs: the minigame's scoring, the fee
// negotiation, the summary's figures and the notes after the turn.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/economy/balance.hpp"
#include "core/week/gig_minigame_score.hpp"
#include "core/week/negotiation.hpp"
#include "core/week/week_notes.hpp"
#include "core/base/random.hpp"
#include "core/game/dilemmas.hpp"
#include "core/turn/weekly_turn.hpp"

using namespace tv;

namespace {

// Builds one human in the given week under the Normal profile, with German texts and the playing
// phase. The event table is left as the game set it up, so a test that wants no events clears
// gs.random_events itself.
GameState game_in_week(int week) {
    apply_difficulty_profile("normal");
    load_language("de");
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = week;
    gs.phase = "playing";
    return gs;
}

}  // namespace

// Even taps 0.5 s apart score a consistency of 1.0. The late set has intervals of 0.5, 0.5 and
// 0.6, a mean of 1.6 / 3 s, which is 60 / 0.5333 = 112.5 bpm, reported as 112. The mean of the
// three rounds, about 0.812, is what feeds the set bonus.
TEST(GigMinigameScore, TapRoundsGiveConsistencyTempoAndTheBonus) {
    const std::vector<double> even{0, 0.5, 1.0, 1.5}, late{0, 0.5, 1.0, 1.6}, ragged{0, 0.6, 1.0, 1.6, 2.0};
    EXPECT_DOUBLE_EQ(tap_consistency(even), 1.0);
    EXPECT_EQ(static_cast<int>(tap_consistency(late) * 100), 83);
    EXPECT_EQ(tap_tempo(late), 112);  // 112.5 rounds half to even
    EXPECT_NEAR(tap_consistency(ragged), 0.602, 0.0005);
    const std::vector<double> rounds{tap_consistency(even), tap_consistency(late), tap_consistency(ragged)};
    EXPECT_NEAR((rounds[0] + rounds[1] + rounds[2]) / 3, 0.812, 0.0005);
    EXPECT_NEAR(minigame_bonus_with_set(0.10, rounds), 0.17, 1e-9);  // gig_mini_vibe
    EXPECT_NEAR(minigame_bonus_with_set(0.12, {1, 1, 1}), 0.22, 1e-9);
    // With no rounds at all and a base of 0, the bonus with a set is still 0.01.
    EXPECT_NEAR(minigame_bonus_with_set(0.0, {}), 0.01, 1e-9);
    // A lone tap has no interval to measure, so its consistency is 0. Two taps at the same moment
    // give no tempo.
    EXPECT_DOUBLE_EQ(tap_consistency({3.0}), 0);
    EXPECT_FALSE(tap_tempo({1.0, 1.0}).has_value());
}

TEST(GigMinigameScore, WithoutASetTheApproachLosesFifteenPoints) {
    // In all three cases the bonus without a set is the base minus 0.15: 0 gives -0.15, 0.12 gives
    // -0.03 and 0.08 gives -0.07.
    EXPECT_NEAR(minigame_bonus_without_set(0.0), -0.15, 1e-9);   // Escape
    EXPECT_NEAR(minigame_bonus_without_set(0.12), -0.03, 1e-9);  // gig_mini_hype
    EXPECT_NEAR(minigame_bonus_without_set(0.08), -0.07, 1e-9);
    // The grade bands as the cases pin them: 0.85 and up is perfect, 0.70 to 0.84 is good, 0.5 is
    // ok and 0.49 is a miss.
    struct Case { double c; const char* key; } cases[] = {
        {0.85, "gig_mini_perfect"}, {0.84, "gig_mini_good"}, {0.70, "gig_mini_good"}, {0.5, "gig_mini_ok"}, {0.49, "gig_mini_miss"}};
    for (const Case& c : cases) EXPECT_EQ(round_grade(c.c).first, c.key) << c.c;
}

TEST(Negotiation, CountersWearTheMoodDownUntilPatienceEnds) {
    Negotiation n(Json{{"club_name", "Tresor"}, {"base_fee", 150}, {"max_fee", 320}, {"start_offer", 150},
                       {"personality", "fair"}});
    // Each counter to the full 320 moves the offer to 198, then 218, then 214, while the mood
    // falls from 45 to 20 to 0. The fourth counter, at a mood of 0, aborts and leaves the state
    // failed.
    const int counters[] = {198, 218, 214};
    const int moods[] = {45, 20, 0};
    for (int i = 0; i < 3; ++i) {
        n.set_demand(320);
        EXPECT_EQ(n.counter(), Negotiation::Reply::countered);
        EXPECT_EQ(n.offer(), counters[i]);
        EXPECT_EQ(n.mood(), moods[i]);
    }
    n.set_demand(320);
    EXPECT_EQ(n.counter(), Negotiation::Reply::aborted);
    EXPECT_EQ(n.state(), Negotiation::State::failed);
}

TEST(Negotiation, DemandsWithinReachAreAgreedOrMetWithAFinalOffer) {
    // Each case opens a fresh negotiation at base 200 and max 360, so the three demands are judged
    // alone. 250 is agreed at a mood of 70. 290 draws a final offer of 267. 320 is countered at
    // 240.
    struct Case { int demand; Negotiation::Reply reply; int offer; int mood; } cases[] = {
        {250, Negotiation::Reply::agreed, 250, 70},
        {290, Negotiation::Reply::final_offer, 267, 55},
        {320, Negotiation::Reply::countered, 240, 45}};
    for (const Case& c : cases) {
        Negotiation n(Json{{"base_fee", 200}, {"max_fee", 360}, {"start_offer", 200}});
        n.set_demand(c.demand);
        EXPECT_EQ(n.counter(), c.reply) << c.demand;
        EXPECT_EQ(n.offer(), c.offer) << c.demand;
        EXPECT_EQ(n.mood(), c.mood) << c.demand;
    }
    Negotiation tough(Json{{"personality", "very_tough"}});
    EXPECT_EQ(tough.offer(), 120);  // 0.8 x the default base
    // The first counter's reply is ignored; for this personality the second counter at 400 already
    // breaks off.
    tough.set_demand(400);
    tough.counter();
    EXPECT_EQ(tough.counter(), Negotiation::Reply::aborted);
}

TEST(Negotiation, TheDemandOpensAtTheStartOfferOrATenthOverTheBase) {
    const struct {
        Json club;
        int offer, demand;
    } cases[] = {
        {Json{{"base_fee", 150}, {"max_fee", 320}, {"start_offer", 180}}, 180, 180},
        {Json{{"base_fee", 150}, {"max_fee", 320}}, 120, 165},  // 1.1 x base, not the offer
        {Json::object(), 120, 165},                            // every default
        {Json{{"base_fee", 205}, {"max_fee", 400}}, 164, 225},  // 225.5 as a whole number
        {Json{{"base_fee", 200}, {"max_fee", 210}}, 160, 210},  // never above the maximum
        {Json{{"base_fee", 150}, {"start_offer", 172.9}}, 172, 172},
    };
    // Across the cases the opening offer is 0.8 × base (150 gives 120, 205 gives 164, 200 gives
    // 160) unless a start_offer is given, which is cut to a whole 172. The opening demand is 1.1 ×
    // base (165, or 225 from 225.5), capped at the maximum (210). The lowest demand always equals
    // the opening offer.
    for (const auto& c : cases) {
        Negotiation n(c.club);
        EXPECT_EQ(n.offer(), c.offer) << c.club.dump();
        EXPECT_EQ(n.demand(), c.demand) << c.club.dump();
        EXPECT_EQ(n.demand_min(), c.offer) << c.club.dump();
    }
}

TEST(Negotiation, ArgumentsCountOnceAndAcceptingSignsTheContract) {
    GameState gs = game_in_week(40);
    Player& p = gs.players[0];
    p.reputation = 99.5;
    const Json negotiating{{"club_name", "Tresor"}, {"status", "negotiating"}};
    p.resident_applications = {ResidentApplication::from_dict(negotiating), ResidentApplication::from_dict(negotiating)};
    p._resident_club_cache = ResidentClubRotation{};
    Negotiation n(Json{{"club_id", "tresor"}, {"club_name", "Tresor"}, {"base_fee", 150}, {"ap_ref", 1}});
    // Each argument key counts only once: the repeated "history" returns false. After the three
    // accepted arguments the mood reads 94.
    EXPECT_TRUE(n.use_argument("rep", 8));
    EXPECT_TRUE(n.use_argument("fans", 6));
    EXPECT_TRUE(n.use_argument("history", 10));
    EXPECT_FALSE(n.use_argument("history", 10));
    EXPECT_EQ(n.mood(), 94);
    // No refusal comes back, so the negotiation can be signed.
    EXPECT_FALSE(check_sign_residency(n));
    const Outcome out = sign_residency(n, p, 40);
    EXPECT_TRUE(out.done);
    EXPECT_EQ(out.key, "msg_resident_accepted");
    EXPECT_EQ(out.colour, "GREEN");
    EXPECT_EQ(out.text(), t("msg_resident_accepted", {{"club", "Tresor"}, {"fee", fmt_money(120)}}));
    ASSERT_EQ(p.resident_contracts.size(), 1u);
    // The contract takes the negotiated offer, 0.8 × 150 = 120, and the week passed to the signing
    // call as its start.
    EXPECT_EQ(p.resident_contracts[0].fee, 120);
    EXPECT_EQ(p.resident_contracts[0].since_week, 40);
    // ap_ref selects the application by index, so only the second of the two identical
    // applications is changed.
    EXPECT_EQ(p.resident_applications[1].status, "accepted");  // ap_ref is the index
    EXPECT_EQ(p.resident_applications[0].status, "negotiating");
    // Signing lifts the reputation from 99.5 to 100 and clears the cached resident club rotation.
    EXPECT_DOUBLE_EQ(p.reputation, 100);
    EXPECT_FALSE(p._resident_club_cache.has_value());
}

TEST(Negotiation, SigningIsRefusedOnceSignedOrBrokenOff) {
    Player p("P", "#FFFFFF");
    // An agreed counter offer still waits for the signature.
    Negotiation agreed(Json{{"club_name", "Tresor"}, {"base_fee", 200}, {"max_fee", 360}, {"start_offer", 200}});
    agreed.set_demand(250);
    ASSERT_EQ(agreed.counter(), Negotiation::Reply::agreed);
    // An agreed reply does not sign by itself: the check still finds nothing against signing, and
    // the contract is made at the agreed 250.
    EXPECT_FALSE(check_sign_residency(agreed));
    ASSERT_TRUE(sign_residency(agreed, p, 5).done);
    EXPECT_EQ(p.resident_contracts.back().fee, 250);

    Negotiation broken(Json{{"personality", "very_tough"}});
    broken.set_demand(400);
    broken.counter();
    ASSERT_EQ(broken.counter(), Negotiation::Reply::aborted);
    // After one signing the agreed negotiation counts as closed, just as the aborted one does.
    // Both are refused with "negotiation_closed", and neither a contract nor the reputation
    // changes.
    for (Negotiation* n : {&agreed, &broken}) {
        const size_t contracts = p.resident_contracts.size();
        const double rep = p.reputation;
        const Refusal why = check_sign_residency(*n);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->key, "negotiation_closed");
        EXPECT_FALSE(sign_residency(*n, p, 6).done);
        EXPECT_EQ(p.resident_contracts.size(), contracts);
        EXPECT_EQ(p.reputation, rep);
    }
}

TEST(WeekSummaryFigures, PlanEffectsAndNetAsTheSummaryShowsThem) {
    GameState gs = game_in_week(20);
    Player& p = gs.players[0];
    p.reputation = 40;
    p._locked_week_plan = Json{{"djing", 15}, {"production", 25}, {"networking", 8}, {"social", 7}, {"business", 5},
                               {"rest", 15}};
    WeekResult r;
    r.social_fans = 97;
    // With a reputation of 40, the plan's djing 15 gives dj 0.9, networking 8 gives a network
    // bonus of 16 and business 5 gives 4. The fans figure is copied from the result's social_fans.
    const PlanEffects e = plan_effects(p, r);
    EXPECT_DOUBLE_EQ(e.dj, 0.9);
    EXPECT_DOUBLE_EQ(e.production, 1.2);  // 1.25 half to even
    EXPECT_EQ(e.network_bonus, 16);
    EXPECT_EQ(e.fans, 97) << "the fans the turn added, not an estimate";
    EXPECT_EQ(e.business, 4);
    p.is_burned_out = true;
    const PlanEffects out = plan_effects(p, r);
    // Once burned out, the dj, production, fans and business figures sum to zero.
    EXPECT_EQ(out.dj + out.production + static_cast<double>(out.fans + out.business), 0);

    // The money: a line per category and direction, incomes first, each in
    // the order first booked; a release's 0 makes no line; the net is all.
    WeekFinance f;
    f.books = {{-120, "Ausrüstung", "Kabel"}, {800, "Gig", "Kiez"},  {0, "Release", "Nacht"},
               {-378, "Miete", "Miete"},    {350, "Gig", "Tresor"}, {500, "Label", "Advance"},
               {-25, "Label", "Demo"},      {-92.5, "Kredit-Rate", "Raten"}};
    std::vector<std::pair<std::string, double>> lines;
    for (const BookLine& l : summary_lines(f)) lines.emplace_back(l.category, l.amount);
    EXPECT_EQ(lines, (std::vector<std::pair<std::string, double>>{{"Gig", 1150},
                                                                  {"Label", 500},
                                                                  {"Ausrüstung", -120},
                                                                  {"Miete", -378},
                                                                  {"Label", -25},
                                                                  {"Kredit-Rate", -92.5}}));
    // The net is the sum of every booking, the zero release included: 800 + 350 + 500 - 120 - 378
    // - 25 - 92.5 = 1034.5.
    EXPECT_NEAR(summary_net(f), 1034.5, 1e-9);
}

// The same seeded week twice, once with a dilemma that pays: the dilemma's
// money is booked under its own category, and the week's net moves with
// the balance, by the same amount.
TEST(WeekBooks, ADilemmasMoneyIsBookedAndCountsInTheWeeksNet) {
    struct Week {
        double balance_change = 0;
        WeekFinance finance;
    };
    // Every run seeds the generator with 11 and starts from the same week 21 game. The dilemma's
    // effect, applied before the turn, is therefore the only difference between the two runs.
    auto play = [](std::optional<Json> dilemma) {
        ScopedRng seeded(std::make_shared<SystemRandom>(11));
        GameState gs = game_in_week(21);
        Player& p = gs.players[0];
        const double before = p.money;
        if (dilemma) apply_dilemma_effect(p, *dilemma, "Gig spielen");
        Week w;
        for (auto& [name, result] : process_week_end(gs))
            if (name == "Anna") w.finance = result.finance;
        w.balance_change = gs.players[0].money - before;
        return w;
    };
    // A paying dilemma and a costly one are checked the same way. Each must add exactly one
    // Dilemma booking and move both the balance and the summary's net by its amount.
    for (double money : {120.0, -150.0}) {
        const Week plain = play(std::nullopt);
        const Week with = play(Json{{"money", money}});
        auto dilemma = [](const WeekFinance& f) {
            return std::count_if(f.books.begin(), f.books.end(),
                                 [](const TransactionEntry& e) { return e.category == "Dilemma"; });
        };
        EXPECT_EQ(dilemma(plain.finance), 0);
        EXPECT_EQ(dilemma(with.finance), 1) << money;
        EXPECT_NEAR(with.balance_change - plain.balance_change, money, 1e-9);
        EXPECT_NEAR(summary_net(with.finance) - summary_net(plain.finance), money, 1e-9);
    }
    // Booked as it happens, under its own category.
    GameState gs = game_in_week(21);
    Player& p = gs.players[0];
    // The effect books its money at once, as one Dilemma entry described by the chosen option's
    // text. The burnout part books nothing.
    apply_dilemma_effect(p, Json{{"money", 80}, {"burnout", 15}}, "Durchziehen");
    ASSERT_EQ(p._week_transactions.size(), 1u);
    EXPECT_EQ(p._week_transactions[0].category, "Dilemma");
    EXPECT_EQ(p._week_transactions[0].description, "Durchziehen");
    EXPECT_DOUBLE_EQ(p._week_transactions[0].amount, 80);
    apply_dilemma_effect(p, Json{{"rep_delta", -1}}, "Ablehnen");
    EXPECT_EQ(p._week_transactions.size(), 1u) << "no money, no booking";
}

// The social row of the summary tells the fans the turn really added: an
// idle week (no gig, post, production, remix or contact) brings none however
// many hours were planned, an active one exactly what the channel gained.
TEST(WeekSummaryFigures, SocialFansAreTheTurnsOwn) {
    // Both runs share seed 3, no events and the same plan with 12 social hours. They differ only
    // in whether a post was made this week.
    for (const bool active : {false, true}) {
        ScopedRng seeded(std::make_shared<SystemRandom>(3));
        GameState gs = game_in_week(6);
        gs.random_events.clear();
        Player& p = gs.players[0];
        p._locked_week_plan = Json{{"djing", 10}, {"production", 0}, {"networking", 0}, {"social", 12},
                                   {"business", 0}, {"rest", 38}};
        p._post_done_this_week = active;
        const long long before = p.fans_social;
        const WeekResults results = process_week_end(gs);
        const WeekResult& r = *find_result(results, "Anna");
        // The summary's fans figure is the turn's own social_fans, not a figure derived from the
        // planned hours.
        EXPECT_EQ(plan_effects(p, r).fans, r.social_fans);
        if (active) EXPECT_GT(r.social_fans, 0);
        else EXPECT_EQ(r.social_fans, 0) << "an idle week's hours win nobody";
        // Nothing else of this week moves the feed's followers down.
        EXPECT_GE(p.fans_social - before, r.social_fans);
    }
}

// The collapse dialog belongs to the week a burnout starts. A custom event
// that mentions burnout opens none, neither for a fit player nor in the
// later weeks of a burnout already running.
TEST(WeekNotes, TheCollapseDialogComesWithTheBurnoutsStart) {
    ScopedRng seeded(std::make_shared<SystemRandom>(5));
    // With a probability of 1.0 the custom event fires in every turn it is in the table. Its text
    // contains "Burnout", so it looks like a collapse to anything that reads the event texts.
    const Json party{{"id", "custom_event_1"}, {"text", "Burnout-Party im Tresor"}, {"type", "good"}, {"prob", 1.0}};
    auto mentions_burnout = [](const WeekResult& r) {
        for (const WeekEvent& e : r.events)
            if (e.text.find("Burnout") != std::string::npos) return true;
        return false;
    };

    GameState fit = game_in_week(14);
    fit.random_events = {party};
    const WeekResults calm = process_week_end(fit);
    ASSERT_TRUE(mentions_burnout(*find_result(calm, "Anna")));
    // The fit player sees the Burnout text in an event, yet no collapse is due.
    EXPECT_FALSE(burnout_collapse_due(*find_result(calm, "Anna")));

    GameState gs = game_in_week(14);
    gs.random_events.clear();
    Player& p = gs.players[0];
    // A risk of 99 and a plan with no rest hours make this turn the one in which the burnout
    // starts, so the collapse dialog is due here.
    p.burnout_risk = 99;
    p._locked_week_plan = Json{{"djing", 30}, {"production", 30}, {"networking", 0}, {"social", 0},
                               {"business", 0}, {"rest", 0}};
    const WeekResults start = process_week_end(gs);
    ASSERT_TRUE(p.is_burned_out);
    EXPECT_TRUE(burnout_collapse_due(*find_result(start, "Anna")));

    gs.random_events = {party};
    // In the next turn the burnout is already running. The Burnout-mentioning event then opens no
    // second collapse dialog.
    const WeekResults later = process_week_end(gs);
    ASSERT_TRUE(mentions_burnout(*find_result(later, "Anna")));
    EXPECT_FALSE(burnout_collapse_due(*find_result(later, "Anna")));
}

// Numbers as the record holds them: whole values read whole.
TEST(WeekNotes, NumbersReadAsStored) {
    const struct {
        double value;
        std::string text;
    } cases[] = {{71, "71"}, {71.5, "71.5"}, {100, "100"}, {0, "0"}, {-3, "-3"}, {70.25, "70.25"}, {0.1, "0.1"}};
    for (const auto& c : cases) {
        // as_stored prints whole values without a decimal point and keeps any fraction as it is,
        // so 71 reads "71" and 70.25 reads "70.25".
        EXPECT_EQ(*format_named("{v}", {{"v", as_stored(c.value)}}), c.text) << c.value;
        GameState gs = game_in_week(10);
        Player& p = gs.players[0];
        p.burnout_risk = c.value;
        const auto notes = week_notifications(gs, p);
        // Only a risk strictly above 70 gives the critical burnout toast, so 70.25 does and 0, -3
        // and 0.1 do not. That toast is the only note the otherwise empty player can get.
        if (c.value > 70) {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0].text, t("toast_burnout_critical", {{"pct", as_stored(c.value)}})) << c.value;
        } else {
            EXPECT_TRUE(notes.empty());
        }
    }
}

TEST(WeekNotes, AtMostThreeNotesAndEveryOfferMarkedSeen) {
    GameState gs = game_in_week(10);
    Player& p = gs.players[0];
    p.pending_remixes = {PendingRemix{"Kompakt", 0, 11, 0, "open", std::nullopt, std::nullopt},
                         PendingRemix{"Ostgut", 0, 10, 0, "open", std::nullopt, std::nullopt}};
    p.burnout_risk = 75;
    // The two default offers add no fourth note here. The call still marks each of them seen.
    p.booking_offers.resize(2);
    const std::vector<WeekNote> notes = week_notifications(gs, p);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].color, "YELLOW");
    EXPECT_NE(notes[0].text.find("Kompakt"), std::string::npos);
    EXPECT_EQ(notes[1].color, "RED");
    EXPECT_NE(notes[1].text.find("Ostgut"), std::string::npos);
    EXPECT_NE(notes[2].text.find("75"), std::string::npos);
    for (const BookingOffer& o : p.booking_offers) EXPECT_TRUE(o.seen);
}

TEST(WeekNotes, HintsAndDialogConditions) {
    GameState gs = game_in_week(30);
    Player& p = gs.players[0];
    BookingOffer o;
    o.seen = true;
    o.week = 10;
    o.ttl = 2;
    p.booking_offers = {o};
    p.burnout_risk = 65;
    auto hints = new_week_hints(gs, p);
    // An expired offer from week 10 with a ttl of 2, seen at week 30, together with a risk of 65,
    // gives three hints. The middle one formats its factor with a German decimal comma.
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_NE(hints[1].text.find("×1,4"), std::string::npos);  // in German form
    gs.current_week = 10;
    p.burnout_risk = 50;
    EXPECT_TRUE(new_week_hints(gs, p).empty());  // expiring only from week 11

    // A crisis needs money strictly below -500, so -500 does not open it and -501 does.
    p.money = -500;
    EXPECT_FALSE(crisis_due(gs, p));
    p.money = -501;
    EXPECT_TRUE(crisis_due(gs, p));
    // Once _krise_shown_week holds the current week, the crisis is not due again that week.
    p._krise_shown_week = gs.current_week;
    EXPECT_FALSE(crisis_due(gs, p));
}
