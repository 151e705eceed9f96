// The finance page's figures and its two loan actions: periods, the bar
// chart's geometry, the recent list, repaying and taking a loan.

#include "core/game/finance_view.hpp"

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "core/player/transaction_entry.hpp"
#include "support/outcome_text.hpp"
#include "support/player_snapshot.hpp"

using namespace tv;

namespace {

// Builds one week of history, with net kept equal to in minus out.
FinanceHistoryRow week(int year, int w, double in, double out) {
    FinanceHistoryRow r;
    r.year = year;
    r.week_in_year = w;
    r.total_in = in;
    r.total_out = out;
    r.net = in - out;
    return r;
}

// The player starts with 600 € and reputation 10; taking the mittel loan lifts the money to 5600
// €.
Player human() {
    Player p("Ada", "#FFFFFF");
    p.money = 600;
    p.reputation = 10;
    return p;
}

}  // namespace

TEST(FinanceView, MonthsOfFourWeeksAndTheThirteenth) {
    std::vector<FinanceHistoryRow> h;
    // Thirty weeks make eight four-week months. The last holds only weeks 29 and 30: 2 × 10 in,
    // and a net of 2 × 6 = 12.
    for (int w = 1; w <= 30; ++w) h.push_back(week(1, w, 10, 4));
    auto months = month_periods(h);
    ASSERT_EQ(months.size(), 8u);
    EXPECT_EQ(months.front().label, "J1 M1");
    EXPECT_EQ(months.back().label, "J1 M8");
    EXPECT_DOUBLE_EQ(months.back().total_in, 20);  // weeks 29 and 30
    EXPECT_DOUBLE_EQ(months.back().net, 12);

    h.clear();
    // Weeks 45–52 of year 1 make M12 and M13, so a 52-week year has thirteen months; week 1 of
    // year 2 opens J2 M1.
    for (int w = 45; w <= 52; ++w) h.push_back(week(1, w, 1, 0));
    h.push_back(week(2, 1, 5, 0));
    months = month_periods(h);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[1].label, "J1 M13");
    EXPECT_DOUBLE_EQ(months[1].total_in, 4);
    EXPECT_EQ(months[2].label, "J2 M1");

    // Twelve groups at most, the newest; weeks likewise.
    h.clear();
    // 52 weeks make thirteen months, and only the newest twelve remain, so M1 drops. Weeks keep
    // the newest twelve, W41 to W52, and years sum all 52 weeks of year 1.
    for (int w = 1; w <= 52; ++w) h.push_back(week(1, w, 1, 0));
    months = month_periods(h);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months.front().label, "J1 M2");
    const auto weeks = week_periods(h);
    ASSERT_EQ(weeks.size(), 12u);
    EXPECT_EQ(weeks.front().label, "W41");
    load_language("de");
    h.push_back(week(2, 1, 7, 0));
    const auto years = year_periods(h);
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[1].label, t("finance_year_key", {{"year", 2}}));
    EXPECT_DOUBLE_EQ(years[0].total_in, 52);
}

TEST(FinanceView, BarGeometryOfThreeRows) {
    std::vector<PeriodRow> rows = {{"a", 1200.5, 400, 0, 0, 0, 0, 800.5},
                                   {"b", 300, 900, 0, 0, 0, 0, -600},
                                   {"c", 0, 0, 0, 0, 0, 0, 0}};
    // A width of 660 leaves 600 px for three groups of 200. Bars are 66 wide, the zero line sits
    // at y 85, and the largest value, 1200.5, fills the 75 px above it. Group 0 is centred at x
    // 150, with the in-bar from 82 to 148 and the out-bar from 152. An out of 400 gives 24 px. Net
    // 800.5 puts the dot at y 35, and -600 puts it at y 122. The scale label 600 is half of
    // 1200.5.
    const BarLayout g = bar_layout(rows, 660, 190);
    EXPECT_EQ(g.bar, 66);
    EXPECT_EQ(g.group, 200);
    EXPECT_EQ(g.zero_y, 85);
    EXPECT_EQ(g.groups[0].in_bar, (Box{82, 10, 66, 75}));
    EXPECT_EQ(g.groups[0].out_bar, (Box{152, 85, 66, 24}));
    EXPECT_EQ(*g.groups[0].dot_x, 150);
    EXPECT_EQ(*g.groups[0].dot_y, 35);
    EXPECT_TRUE(g.groups[0].net_positive);
    EXPECT_EQ(g.groups[1].out_bar, (Box{352, 85, 66, 56}));
    EXPECT_EQ(*g.groups[1].dot_y, 122);
    EXPECT_FALSE(g.groups[1].net_positive);
    EXPECT_FALSE(g.groups[2].in_bar || g.groups[2].out_bar || g.groups[2].dot_y);
    EXPECT_EQ(g.scale_label, 600);
    EXPECT_EQ(g.upper_label_y, 48);
    EXPECT_EQ(g.lower_label_y, 127);

    // All zero: scale 1, nothing drawn, labels read 0; one row takes the whole width.
    const BarLayout z = bar_layout({{"w", 0, 0, 0, 0, 0, 0, 0}}, 660, 190);
    EXPECT_EQ(z.scale_label, 0);
    EXPECT_EQ(z.group, 600);
    EXPECT_FALSE(z.groups[0].in_bar || z.groups[0].out_bar || z.groups[0].dot_y);
    // With no rows there are no groups.
    EXPECT_TRUE(bar_layout({}, 660, 190).groups.empty());
}

TEST(FinanceView, RecentListIsTheNewestFifteenNewestFirst) {
    Player p = human();
    // Amounts 0 to 39 are booked in order, so the newest fifteen run from 39 down to 25.
    for (int i = 0; i < 40; ++i) p._all_transactions.push_back({double(i), "Gig", ""});
    const auto recent = recent_transactions(p);
    ASSERT_EQ(recent.size(), 15u);
    EXPECT_DOUBLE_EQ(recent.front().amount, 39);
    EXPECT_DOUBLE_EQ(recent.back().amount, 25);
}

TEST(FinanceView, TakeAndRepayTheBankLoan) {
    load_language("de");
    Player p = human();
    // The mittel loan pays out 5000 € and is owed back as 5000 × 1.12 = 5600 € over 24 weeks,
    // 233.33 € a week, shown as 233 €.
    const Outcome took = take_loan(p, "mittel");
    ASSERT_TRUE(took);
    EXPECT_EQ(took.text(), "BANKKREDIT: 5.000€ erhalten! Rate: 233€/Woche");
    EXPECT_DOUBLE_EQ(p.money, 5600);
    ASSERT_EQ(p._all_transactions.size(), 1u);
    EXPECT_EQ(p._all_transactions[0].category, "Kredit");
    EXPECT_EQ(p._all_transactions[0].description, t("finance_loan_taken_news", {{"name", "BANKKREDIT"}}));
    // The list shows the category beside the text: the text does not say it
    // again ("Kredit  Kredit aufgenommen"), in either language.
    for (const char* lang : {"en", "de"}) {
        load_language(lang);
        const std::string text = transaction_text(p._all_transactions[0]);
        EXPECT_FALSE(text.starts_with(category_label("Kredit"))) << lang << ": " << text;
        EXPECT_NE(text.find(t("loan_name_mittel")), std::string::npos) << lang << ": " << text;
    }
    // monthly_total adds four weeks of the loan rate to the fixed monthly costs.
    EXPECT_DOUBLE_EQ(loan_weekly_sum(p), 5600.0 / 24);
    EXPECT_DOUBLE_EQ(monthly_total(p), p.monthly_costs + 4 * 5600.0 / 24);

    // What remains is 5600.000000000001: the money to the cent is enough.
    ASSERT_GT(p.loans[0].remaining, 5600.0);
    // Repaying in full with 5600 € leaves 0 €, removes the loan and books -5600 €.
    const Outcome paid = repay_loan(p, "mittel");
    ASSERT_TRUE(paid) << paid.key;
    EXPECT_DOUBLE_EQ(p.money, 0);
    EXPECT_TRUE(p.loans.empty());
    EXPECT_DOUBLE_EQ(p._all_transactions.back().amount, -5600.0);
    EXPECT_EQ(p._all_transactions.back().category, "Kredit");
    EXPECT_EQ(p._all_transactions.back().description, "Vollrückzahlung BANKKREDIT");
}

TEST(FinanceView, RefusalsChangeNothing) {
    load_language("de");
    Player p = human();
    ASSERT_TRUE(take_loan(p, "mittel"));
    // 5599.99 € is a cent short of the remaining debt.
    p.money = 5599.99;
    tvtest::expect_refused(p, [&] { return check_repay_loan(p, "mittel"); },
                           [&] { return repay_loan(p, "mittel"); }, "shop_no_money_repay");
    // klein was never taken, so there is nothing to repay.
    tvtest::expect_refused(p, [&] { return check_repay_loan(p, "klein"); },
                           [&] { return repay_loan(p, "klein"); }, "loan_unknown");
    // mittel is still running, so it cannot be taken a second time.
    tvtest::expect_refused(p, [&] { return check_take_loan(p, "mittel"); },
                           [&] { return take_loan(p, "mittel"); }, "loan_already_active");
    // The label loan is refused on stage.
    tvtest::expect_refused(p, [&] { return check_take_loan(p, "label"); },
                           [&] { return take_loan(p, "label"); }, "loan_stage_needed");
}

TEST(FinanceView, OffersAsThePlayerStands) {
    Player p = human();
    p.stage = 0;
    // At stage 0, after taking klein, klein shows as active and closed, and mittel is open at
    // 5600/24 € a week. The third offer is locked.
    ASSERT_TRUE(take_loan(p, "klein"));
    const auto offers = loan_offers(p);
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_TRUE(offers[0].active);
    EXPECT_FALSE(offers[0].available());
    EXPECT_TRUE(offers[1].available());
    EXPECT_TRUE(offers[2].locked);
    EXPECT_DOUBLE_EQ(offers[1].weekly, 5000 * 1.12 / 24);
}

// The category words the game books under read as the game's own words in
// German; in English they have words of their own.
TEST(FinanceView, CategoryWordsReadAsBookedInGerman) {
    load_language("de");
    // In German, each category word the game books under comes back unchanged; English has its own
    // words, such as Rent and Collection.
    for (const char* word : {"Gig", "Miete", "Software", "Musik", "Distributor", "Ausrüstung", "Release", "Promo",
                             "Label", "Kredit", "Netzwerk", "Social", "Library", "Vinyl", "Marketing", "Track",
                             "Resident", "Merch", "Brand"})
        EXPECT_EQ(category_label(word), word);
    load_language("en");
    EXPECT_EQ(category_label("Miete"), "Rent");
    EXPECT_EQ(category_label("Library"), "Collection");
}
