/*
 * Holds the three difficulty profiles and the process-wide Balance record. It copies a chosen
 * profile's values into that record and, for a new game, onto a player.
 */
#include "core/economy/balance.hpp"

#include "core/player/player.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

const std::vector<DifficultyProfile>& DIFFICULTY_PROFILES() {
    static const std::vector<DifficultyProfile> profiles{
        {{1200.0, 200.0, 0.02, 0.1, {1, 2}, 0.25, 5, {1, 2}, 10, 0.2, 0.35, 0.7, 0.6, 2}, "easy",
         "EINSTEIGER"},
        {{800.0, 350.0, 0.04, 0.25, {2, 5}, 0.15, 15, {3, 7}, 20, 0.4, 0.0, 1.0, 1.0, 0}, "normal",
         "NORMAL"},
        {{500.0, 600.0, 0.08, 0.4, {3, 8}, 0.08, 25, {5, 12}, 30, 0.6, -0.15, 1.5, 1.3, -1}, "hardcore",
         "HARDCORE"},
    };
    return profiles;
}

const DifficultyProfile& difficulty_profile(const std::string& difficulty) {
    const DifficultyProfile* p = find_by_id(DIFFICULTY_PROFILES(), difficulty);
    // An unknown id falls back to index 1, the `normal` profile.
    return p ? *p : DIFFICULTY_PROFILES()[1];
}

Balance& BALANCE() {
    static Balance balance;
    return balance;
}

const DifficultyProfile& apply_difficulty_profile(const std::string& difficulty) {
    const DifficultyProfile& p = difficulty_profile(difficulty);
    Balance& b = BALANCE();
    // Assigns only the BalanceValues part, so fee_negotiation_skill_weight keeps its current
    // value.
    static_cast<BalanceValues&>(b) = p;
    return p;
}

const DifficultyProfile& apply_difficulty(Player& player, const std::string& difficulty) {
    const DifficultyProfile& p = apply_difficulty_profile(difficulty);
    player.money = p.start_money;
    player.monthly_costs = p.monthly_rent;
    // The id is stored as given even when unknown. For example, "expert" gets normal's values and
    // the label "NORMAL" but keeps "expert" as its id.
    player._difficulty = difficulty;
    player._difficulty_label = p.label_name;
    return p;
}

void apply_balance_to_player(Player& player) {
    player.money = BALANCE().start_money;
    player.monthly_costs = BALANCE().monthly_rent;
    // The rule fields and the difficulty marks come with every record, so
    // there is nothing else to create here.
}

}  // namespace tv
