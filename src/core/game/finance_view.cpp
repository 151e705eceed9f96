/*
 * Turns a player's finance history and loan list into the figures the finance page shows, and
 * carries out the page's two loan actions. History rows go through week_periods, month_periods or
 * year_periods into PeriodRow lists, and bar_layout turns any such list into pixel boxes on one
 * shared scale. The recent list reads the player's transaction log backwards. The loan functions
 * read player.loans alongside the options from get_loan_options. repay_loan runs its own check
 * first, so a refused repayment changes nothing.
 */
#include "core/game/finance_view.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// The week view and the month view both keep this many of the newest periods; the year view keeps
// all of them.
constexpr size_t kShownPeriods = 12;
constexpr size_t kRecentShown = 15;

// Net is recomputed from the group's running totals rather than summed from the rows' own net, so
// a group's net always equals its in minus its out.
void add_row(PeriodRow& p, const FinanceHistoryRow& r) {
    p.total_in += r.total_in;
    p.total_out += r.total_out;
    p.gig_income += r.gig_income;
    p.remix_income += r.remix_income;
    p.streaming += r.streaming;
    p.resident += r.resident;
    p.net = p.total_in - p.total_out;
}

// Groups keep the order in which their label first appears; the map only points each label at its
// index in the vector. Example: labels A, B, A give two groups, with A holding rows 1 and 3.
template <class Label>
std::vector<PeriodRow> grouped(const std::vector<FinanceHistoryRow>& history, Label label) {
    std::vector<PeriodRow> groups;
    std::map<std::string, size_t> where;
    for (const FinanceHistoryRow& r : history) {
        const std::string key = label(r);
        auto [it, fresh] = where.emplace(key, groups.size());
        if (fresh) groups.push_back(PeriodRow{key});
        add_row(groups[it->second], r);
    }
    return groups;
}

// Takes the vector by value and drops rows from the front, so only the newest n remain; a list of
// n or fewer rows comes back unchanged.
std::vector<PeriodRow> last(std::vector<PeriodRow> rows, size_t n) {
    if (rows.size() > n) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(n));
    return rows;
}

// A value's share of the scale, times half the chart's height, truncated toward zero. Example:
// value 500, scale 1000, half 80 gives 40 px.
int scaled(double value, double scale, int half) { return int(trunc_toward_zero(value / scale * half)); }

// The pointer points into player.loans and stays valid only until that list changes.
const ActiveLoan* find_loan(const Player& player, const std::string& id) {
    for (const ActiveLoan& l : player.loans)
        if (l.id == id) return &l;
    return nullptr;
}

}  // namespace

// Each history row is already one week, so rows are copied without grouping. Example: 20 rows give
// from = 8, so rows 8 to 19 are shown.
std::vector<PeriodRow> week_periods(const std::vector<FinanceHistoryRow>& history) {
    std::vector<PeriodRow> rows;
    const size_t from = history.size() > kShownPeriods ? history.size() - kShownPeriods : 0;
    for (size_t i = from; i < history.size(); ++i) {
        const FinanceHistoryRow& r = history[i];
        rows.push_back({"W" + std::to_string(r.week_in_year), r.total_in, r.total_out, r.gig_income,
                        r.remix_income, r.streaming, r.resident, r.net});
    }
    return rows;
}

std::vector<PeriodRow> month_periods(const std::vector<FinanceHistoryRow>& history) {
    return last(grouped(history,
                        [](const FinanceHistoryRow& r) {
                            // Weeks 1-4 give M1 and weeks 49-52 give M13. The year is part of the
                            // label, so the same month in two years forms two groups.
                            return "J" + std::to_string(r.year) + " M" +
                                   std::to_string((r.week_in_year - 1) / 4 + 1);
                        }),
                kShownPeriods);
}

std::vector<PeriodRow> year_periods(const std::vector<FinanceHistoryRow>& history) {
    return grouped(history, [](const FinanceHistoryRow& r) { return t("finance_year_key", {{"year", r.year}}); });
}

BarLayout bar_layout(const std::vector<PeriodRow>& rows, int width, int height) {
    BarLayout g;
    if (rows.empty()) return g;
    double m = 0;
    // The scale is the largest total_in or absolute total_out. Net does not enter it, which is why
    // the dot is clamped below.
    for (const PeriodRow& r : rows) m = std::max({m, r.total_in, std::abs(r.total_out)});
    // An all-zero history would divide by zero in scaled, so the scale falls back to 1.
    g.scale = m == 0 ? 1 : m;
    const int n = int(rows.size());
    const int area = width - 60;
    // Example: width 660 and 12 rows give area 600, group 50 px and bar 16 px; bars never get
    // narrower than 4 px.
    g.bar = std::max(4, area / (3 * n));
    g.group = area / n;
    g.chart = height - 40;
    // The chart is 40 px shorter than the widget, and its zero line sits at the chart's middle, 10
    // px from the top.
    g.zero_y = 10 + g.chart / 2;
    // The label for half the scale is drawn a quarter of the chart above and below the zero line,
    // where half the scale lands.
    g.scale_label = trunc_toward_zero(g.scale) / 2;
    g.upper_label_y = g.zero_y - g.chart / 4;
    g.lower_label_y = g.zero_y + g.chart / 4 + 5;
    const int half = g.chart / 2;
    for (int i = 0; i < n; ++i) {
        const PeriodRow& r = rows[size_t(i)];
        BarGroup b;
        // The centre of group i; groups start 50 px from the left.
        const int xc = 50 + i * g.group + g.group / 2;
        if (r.total_in > 0) {
            const int h = scaled(r.total_in, g.scale, half);
            // The income bar sits left of the centre with a 2 px gap. Its top is h above the zero
            // line, and it reaches down to that line.
            b.in_bar = Box{xc - g.bar - 2, g.zero_y - h, g.bar, h};
        }
        // The expense bar sits right of the centre and hangs down from the zero line; a zero or
        // negative total_out gets no bar.
        if (r.total_out > 0) b.out_bar = Box{xc + 2, g.zero_y, g.bar, scaled(r.total_out, g.scale, half)};
        if (r.net != 0) {
            b.dot_x = xc;
            // Clamping keeps the dot between 12 and height-32, whatever the scaled net comes to.
            b.dot_y = std::clamp(g.zero_y - scaled(r.net, g.scale, half), 12, height - 32);
            b.net_positive = r.net > 0;
        }
        b.label_x = xc - 20;
        g.groups.push_back(b);
    }
    return g;
}

std::vector<TransactionEntry> recent_transactions(const Player& player) {
    const auto& all = player._all_transactions;
    // A log shorter than 15 entries gives all of them, still newest first.
    const size_t n = std::min(all.size(), kRecentShown);
    return std::vector<TransactionEntry>(all.rbegin(), all.rbegin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<RecentLine> recent_lines(const Player& player) {
    std::vector<RecentLine> out;
    for (const TransactionEntry& e : recent_transactions(player))
        out.push_back({e.category.empty() ? std::string("?") : category_label(e.category),
                       transaction_text(e), e.amount});
    return out;
}

double loan_weekly_sum(const Player& player) {
    double sum = 0;
    for (const ActiveLoan& l : player.loans) sum += l.weekly_payment;
    return sum;
}

// Example: monthly_costs 200 and loans paying 30 and 20 a week give 200 + 4 * 50 = 400.
double monthly_total(const Player& player) { return player.monthly_costs + 4 * loan_weekly_sum(player); }

std::vector<OfferView> loan_offers(const Player& player) {
    std::vector<OfferView> out;
    for (LoanOption& o : get_loan_options()) {
        OfferView v;
        // weekly and active are read before the option is moved into the view.
        v.weekly = o.weekly_instalment();
        v.active = find_loan(player, o.id) != nullptr;
        // An offer is locked when either the stage or the reputation falls short. A running loan
        // with the same id marks it active instead.
        v.locked = player.stage < o.min_stage || player.reputation < o.min_rep;
        v.option = std::move(o);
        out.push_back(std::move(v));
    }
    return out;
}

// Rounds half-even to two decimals, so the check and the booking use the same amount.
double repayment_amount(double remaining) { return round_half_even(remaining, 2); }

Refusal check_repay_loan(const Player& player, const std::string& loan_id) {
    const ActiveLoan* loan = find_loan(player, loan_id);
    // An unknown loan is refused before the money is looked at.
    if (!loan) return Outcome::refused("loan_unknown");
    if (player.money < repayment_amount(loan->remaining)) return Outcome::refused("shop_no_money_repay");
    return std::nullopt;
}

Outcome repay_loan(Player& player, const std::string& loan_id) {
    // Because the check passed, find_if below is known to find the loan.
    if (auto no = check_repay_loan(player, loan_id)) return *no;
    auto it = std::find_if(player.loans.begin(), player.loans.end(),
                           [&](const ActiveLoan& l) { return l.id == loan_id; });
    const double amount = repayment_amount(it->remaining);
    const std::string name = it->name.empty() ? std::string("Kredit") : it->name;
    TxText text{"tx_loan_repaid"};
    // An unnamed loan shows the plain word; a named one goes through loan_name_value with its id.
    text.params["name"] = it->name.empty() ? Json("Kredit") : loan_name_value(it->id, name);
    book_money(player, -amount, "Kredit", text);
    // The loan is erased last, after its fields have been read for the booking and the outcome.
    player.loans.erase(it);
    return Outcome::ok("finanzen_loan_repaid", {{"name", name}});
}

Refusal check_take_loan(const Player& player, const std::string& loan_id) {
    // Taking a loan is refused on exactly the grounds apply_for_loan refuses.
    return check_apply_for_loan(player, loan_id);
}

Outcome take_loan(Player& player, const std::string& loan_id) {
    Outcome out = apply_for_loan(player, loan_id);
    // Nothing is logged when apply_for_loan refuses.
    if (!out) return out;
    for (const LoanOption& opt : get_loan_options()) {
        if (opt.id != loan_id) continue;
        TxText text{"finance_loan_taken_news"};
        text.params["name"] = loan_name_value(opt.id, opt.name);
        // Logs the amount of each option whose id matches as a "Kredit" transaction.
        log_transaction(player, opt.amount, "Kredit", text);
    }
    return out;
}

}  // namespace tv
