/*
 * Builds the loan offers, takes out loans and runs the weekly instalments. The offers are rebuilt
 * on each call, so the check and the application each look the id up in their own copy.
 * apply_for_loan repeats the check before crediting any money. process_loans books one instalment
 * per running loan each week and drops loans that are paid off or out of weeks.
 */
#include "core/growth/loans.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

// Interest is flat over the whole term: 5000 at 0.12 over 24 weeks is 5600 / 24, about 233.33 a
// week.
double LoanOption::weekly_instalment() const { return amount * (1 + rate) / weeks; }

std::vector<LoanOption> get_loan_options() {
    // Fields in order: id, name, amount, rate, weeks, min_stage, min_rep, desc. The first offer
    // needs neither stage nor reputation.
    return {
        {"klein", t("loan_name_klein"), 1000, 0.08, 12, 0, 0, t("loan_quick")},
        {"mittel", t("loan_name_mittel"), 5000, 0.12, 24, 0, 10, t("loan_bank")},
        {"label", t("loan_name_label"), 15000, 0.2, 52, 2, 30, t("loan_label")},
        {"investor", t("loan_name_investor"), 50000, 0.15, 104, 3, 50, t("investor_deal")},
    };
}

std::string loan_name(const ActiveLoan& loan) {
    for (const LoanOption& o : get_loan_options())
        if (o.id == loan.id) return o.name;
    return loan.name;
}

Refusal check_apply_for_loan(const Player& player, const std::string& loan_id) {
    const auto options = get_loan_options();
    const LoanOption* opt = find_by_id(options, loan_id);
    if (!opt) return Outcome::refused("loan_unknown");

    const auto& loans = player.loans;
    // The count comes first, so a fourth loan is refused as loan_max_reached even when it repeats
    // a running kind.
    if (loans.size() >= 3) return Outcome::refused("loan_max_reached");
    if (std::any_of(loans.begin(), loans.end(), [&](const ActiveLoan& l) { return l.id == loan_id; }))
        return Outcome::refused("loan_already_active", {{"name", opt->name}});
    if (player.stage < opt->min_stage)
        return Outcome::refused("loan_stage_needed", {{"stage", opt->min_stage}, {"name", opt->name}});
    if (player.reputation < opt->min_rep)
        return Outcome::refused("loan_rep_needed", {{"rep", static_cast<long long>(opt->min_rep)}, {"name", opt->name}});
    return std::nullopt;
}

Outcome apply_for_loan(Player& player, const std::string& loan_id) {
    if (auto no = check_apply_for_loan(player, loan_id)) return *no;
    const auto options = get_loan_options();
    const LoanOption* opt = find_by_id(options, loan_id);
    auto& loans = player.loans;
    // The full amount is credited at once while remaining starts at amount plus interest. The 1000
    // offer leaves 1080 to repay, at 90 a week.
    player.money += opt->amount;
    ActiveLoan loan;
    loan.id = opt->id;
    loan.name = opt->name;
    loan.remaining = opt->amount * (1 + opt->rate);
    loan.weekly_payment = opt->weekly_instalment();
    loan.weeks_left = opt->weeks;
    loan.original = opt->amount;
    loans.push_back(std::move(loan));
    // The weekly figure in the message is rounded half to even to whole euros.
    return Outcome::ok("loan_success", {{"name", opt->name},
                                        {"amount", static_cast<long long>(opt->amount)},
                                        {"weekly", round_half_even_int(opt->weekly_instalment())}});
}

Json loan_name_value(const std::string& id, const std::string& name) {
    // Only the four built-in ids map to a translation key; any other id keeps its stored name as
    // plain text.
    if (id == "klein" || id == "mittel" || id == "label" || id == "investor") return Json{{"key", "loan_name_" + id}};
    return name;
}

std::vector<WeekEvent> process_loans(Player& player) {
    std::vector<WeekEvent> events;
    std::vector<ActiveLoan> staying;
    for (auto& loan : player.loans) {
        // The last instalment is capped at what remains: with 50 left and 233.33 due, 50 is
        // booked.
        const double payment = std::min(loan.weekly_payment, loan.remaining);
        TxText text{"tx_loan_rate"};
        text.params["name"] = loan_name_value(loan.id, loan.name);
        book_money(player, -payment, "Kredit-Rate", text);
        loan.remaining -= payment;
        loan.weeks_left -= 1;
        // A remainder of a cent or less is forgiven.
        if (loan.remaining <= 0.01 || loan.weeks_left <= 0) {
            // A loan also leaves the list when its weeks run out, whatever remains. The message
            // uses the current-language name.
            events.emplace_back(t("loan_repaid_msg", {{"name", loan_name(loan)}}), "good");
        } else {
            staying.push_back(std::move(loan));
        }
    }
    // A new list replaces the old one, keeping the running loans in their order.
    player.loans = std::move(staying);

    // Checked after the instalments, every week the balance is below -2000. It costs 3 reputation,
    // floored at 0.
    if (player.money < -2000) {
        player.reputation = std::max(0.0, player.reputation - 3);
        events.emplace_back(t("money_crisis"), "bad");
    }
    return events;
}

double get_total_debt(const Player& player) {
    double total = 0.0;
    // Interest is included, since remaining starts at amount plus interest.
    for (const auto& l : player.loans) total += l.remaining;
    return total;
}

}  // namespace tv
