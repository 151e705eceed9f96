#pragma once
// The finance page's figures: the history grouped into weeks, months and
// years, the bar chart's geometry, the recent money movements, the loan
// offers as the player stands, and the two loan actions of the page.

#include <optional>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/growth/loans.hpp"
#include "core/player/finance_history_row.hpp"
#include "core/player/transaction_entry.hpp"

namespace tv {

struct Player;

// One bar group of a history view: a week, a month or a year.
struct PeriodRow {
    std::string label;
    double total_in = 0;
    double total_out = 0;
    double gig_income = 0;
    double remix_income = 0;
    double streaming = 0;
    double resident = 0;
    double net = 0;
};

// The last 12 weeks, oldest first, labelled "W<week in year>".
std::vector<PeriodRow> week_periods(const std::vector<FinanceHistoryRow>& history);
// Months of four weeks (weeks 49-52 are the 13th), "J<year> M<month>", the
// last 12 in the order they first occur.
std::vector<PeriodRow> month_periods(const std::vector<FinanceHistoryRow>& history);
// Every year, labelled by finance_year_key.
std::vector<PeriodRow> year_periods(const std::vector<FinanceHistoryRow>& history);

// Where the bar chart paints a list of periods in a W x H widget. Bars of
// income rise from the zero line, expenses hang below it, both on one scale.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};
struct BarGroup {
    std::optional<Box> in_bar;
    std::optional<Box> out_bar;
    std::optional<int> dot_x, dot_y;  // the net's dot centre
    bool net_positive = false;
    int label_x = 0;
};
struct BarLayout {
    double scale = 1;  // M
    int bar = 0;       // b
    int group = 0;     // g
    int chart = 0;     // C
    int zero_y = 0;    // y0
    long long scale_label = 0;  // M div 2
    int upper_label_y = 0, lower_label_y = 0;
    std::vector<BarGroup> groups;
};
BarLayout bar_layout(const std::vector<PeriodRow>& rows, int width, int height);

// The newest 15 movements of the whole log, newest first.
std::vector<TransactionEntry> recent_transactions(const Player& player);

// Those movements as the page lists them, in the current language: the
// category's label ("?" for none) and the whole text, which the page wraps.
struct RecentLine {
    std::string category;
    std::string text;
    double amount = 0;
};
std::vector<RecentLine> recent_lines(const Player& player);

// The loans' weekly instalments together, and the month's whole load
// (running costs and four weeks of instalments).
double loan_weekly_sum(const Player& player);
double monthly_total(const Player& player);

// An offer as the player stands towards it.
struct OfferView {
    LoanOption option;
    double weekly = 0;
    bool active = false;   // one of its kind runs
    bool locked = false;   // stage or reputation too low
    bool available() const { return !active && !locked; }
};
std::vector<OfferView> loan_offers(const Player& player);

// The amount a full repayment pays: what remains, to the cent.
double repayment_amount(double remaining);

// Pays a running loan off at once, booked as "Kredit". Refused without
// enough money ("shop_no_money_repay") or for a loan that does not run.
Refusal check_repay_loan(const Player& player, const std::string& loan_id);
Outcome repay_loan(Player& player, const std::string& loan_id);

// Takes an offer and books the money received; refused as apply_for_loan
// refuses, with nothing booked.
Refusal check_take_loan(const Player& player, const std::string& loan_id);
Outcome take_loan(Player& player, const std::string& loan_id);

}  // namespace tv
