#pragma once
// Loans: four offers, at most three running and never two of one kind, paid
// back in equal weekly instalments that already include the interest.

#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/player/active_loan.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct LoanOption {
    std::string id;
    std::string name;  // translated
    double amount = 0;
    double rate = 0;  // interest on the whole loan, not per year
    int weeks = 1;
    int min_stage = 0;
    double min_rep = 0;
    std::string desc;  // translated

    // amount x (1 + rate) / weeks
    double weekly_instalment() const;
};

// The four offers, built on every call so their texts follow the language.
std::vector<LoanOption> get_loan_options();

// A running loan's name in the current language: an offer's name by its
// id; a loan of an offer the game no longer makes keeps its stored name.
std::string loan_name(const ActiveLoan& loan);

// Refused for an unknown loan, a fourth loan, one of the same kind already
// running, or a stage or reputation below the loan's ("loan_*" keys).
Refusal check_apply_for_loan(const Player& player, const std::string& loan_id);
// Pays the amount out and adds the loan: "loan_success".
Outcome apply_for_loan(Player& player, const std::string& loan_id);

// One week's instalments, each booked under the loan's name, then the
// penalty for deep debt (money below -2000), which applies with or without
// loans.
std::vector<WeekEvent> process_loans(Player& player);

// A loan's name as a booking's value: the offers named by a translation
// follow the language, the others stand as they were taken.
Json loan_name_value(const std::string& id, const std::string& name);

double get_total_debt(const Player& player);

}  // namespace tv
