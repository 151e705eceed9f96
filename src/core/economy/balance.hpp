#pragma once
// Difficulty profiles and the balance values in force. `BALANCE()` is the one
// piece of rule state held by the process, not by the game: a new game
// overwrites it with the chosen profile, and a loaded game can put its own
// profile back without touching anyone's money.

#include <string>
#include <utility>
#include <vector>

namespace tv {

struct Player;

using IntRange = std::pair<int, int>;  // (low, high), both ends included

// The values a difficulty sets; the defaults are those of `normal`.
struct BalanceValues {
    double start_money = 800.0;
    double monthly_rent = 350.0;
    double rent_increase_yearly = 0.04;
    double fan_plateau_chance = 0.25;
    IntRange fan_plateau_weeks{2, 5};
    double virality_threshold = 0.15;
    double blacklist_threshold = 15;
    IntRange blacklist_duration{3, 7};
    double label_drop_threshold = 20;
    double fee_variance = 0.4;
    double gig_fail_reduction = 0.0;
    double hype_decay_mult = 1.0;
    double burnout_mult = 1.0;
    int booking_offer_bonus = 0;
};

struct DifficultyProfile : BalanceValues {
    std::string id;
    std::string label_name = "NORMAL";
};

// The values in force. A default-made record holds the values the process
// starts with (close to `normal`, but with 3..8 blacklist weeks, a fee
// variance of 0.5 and the negotiation weight only it carries).
struct Balance : BalanceValues {
    Balance() {
        blacklist_duration = {3, 8};
        fee_variance = 0.5;
    }
    double fee_negotiation_skill_weight = 0.005;
};

// `easy`, `normal`, `hardcore`, in that order.
const std::vector<DifficultyProfile>& DIFFICULTY_PROFILES();
// The profile of an id; `normal` for an unknown id.
const DifficultyProfile& difficulty_profile(const std::string& difficulty);

// The process-wide values in force.
Balance& BALANCE();

// Copies a profile into BALANCE and returns it; money and costs of the
// players stay as they are (what a loaded game needs).
const DifficultyProfile& apply_difficulty_profile(const std::string& difficulty);

// New-game use: the profile into BALANCE, then the player's start money,
// monthly costs and difficulty marks. The id is kept as given.
const DifficultyProfile& apply_difficulty(Player& player, const std::string& difficulty);

// Start money and monthly costs from BALANCE as it stands.
void apply_balance_to_player(Player& player);

}  // namespace tv
