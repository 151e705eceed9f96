// The finance preview: an estimate in a fixed order that books nothing.

#include <gtest/gtest.h>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/economy/balance.hpp"
#include "core/week/finance_preview.hpp"

using namespace tv;

namespace {

GameState preview_game_in_week(int week) {
    apply_difficulty_profile("normal");
    load_language("de");
    GameState gs;
    gs.players.emplace_back("Anna", "#FA4C29", true);
    gs.current_week = week;
    gs.phase = "playing";
    return gs;
}

ActiveLoan loan(double weekly) {
    ActiveLoan l;
    l.id = "l" + std::to_string(weekly);
    l.weekly_payment = weekly;
    return l;
}

}  // namespace

TEST(FinancePreview, MonthEndOfYearThreeListsEveryCostInOrder) {
    GameState gs = preview_game_in_week(108);  // week 4 of year 3
    ASSERT_EQ(gs.current_week_in_year(), 4);
    ASSERT_EQ(gs.current_year(), 3);
    Player& p = gs.players[0];
    p.money = 1000;
    p.monthly_costs = 350;  // 350 x 1.08 in year 3
    p.software = {"serato", "splice"};
    p.distributor = "distrokid";
    p.loans = {loan(62.50), loan(30)};
    BookingOffer o;
    o.venue_name = "KIEZ-BAR";
    o.fee = 400;
    o.week = 112;
    o.accepted = true;
    p.booking_offers.push_back(o);
    p._week_transactions.push_back({-99, "Software", "Ableton Upgrade"});

    const FinancePreview fp = build_finance_preview(gs, p);
    ASSERT_EQ(fp.incomes.size(), 1u);
    EXPECT_EQ(fp.incomes[0].description, "Gig: KIEZ-BAR");
    std::vector<std::string> amounts, names;
    for (const PreviewItem& e : fp.expenses) {
        std::string s = fmt_money(-e.amount);
        s = s.substr(0, s.find("€"));
        amounts.push_back("-" + s);
        names.push_back(e.description);
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"-99,00", "-378,00", "-17,98", "-92,50", "-19,99"}));
    EXPECT_EQ(names[1], "Monatsmiete & Fixkosten");
    EXPECT_EQ(names[3], "Kredit-Raten (2 Kredite)");
    EXPECT_EQ(names[4], "SwiftDist Abo");
    EXPECT_EQ(fmt_money(fp.total_in), "400,00€");
    EXPECT_EQ(fmt_money(fp.total_out), "607,47€");
    EXPECT_LT(fp.balance(), 0);
    EXPECT_EQ(fmt_money(p.money + fp.balance()), "792,53€");
}

TEST(FinancePreview, OutsideAMonthEndOnlyWeeklyCostsAndNothingChanges) {
    GameState gs = preview_game_in_week(106);
    Player& p = gs.players[0];
    p.money = 500;
    p.software = {"serato"};
    p.loans = {loan(20)};
    TravelPlanEntry trip;
    trip.destination = "hamburg";
    trip.arrive_week = 106;
    trip.total_cost = 80;
    TravelPlanEntry later = trip;
    later.arrive_week = 107;  // charged by next week's turn
    p.travel_plan = {trip, later};
    const Player before = p;
    const FinancePreview fp = build_finance_preview(gs, p);
    std::vector<std::string> names;
    for (const PreviewItem& e : fp.expenses) names.push_back(e.description);
    EXPECT_EQ(names, (std::vector<std::string>{"Kredit-Rate (1 Kredit)", "Reise nach HAMBURG"}));
    EXPECT_DOUBLE_EQ(fp.total_out, 100);
    EXPECT_EQ(p.money, before.money);
    EXPECT_EQ(p._week_transactions.size(), before._week_transactions.size());
}

TEST(FinancePreview, AnEmptyWeekHasNoItemsAndABalanceOfZero) {
    GameState gs = preview_game_in_week(5);
    Player& p = gs.players[0];
    p.loans.clear();
    const FinancePreview fp = build_finance_preview(gs, p);
    EXPECT_TRUE(fp.incomes.empty());
    EXPECT_TRUE(fp.expenses.empty());
    EXPECT_EQ(fp.balance(), 0);
}
