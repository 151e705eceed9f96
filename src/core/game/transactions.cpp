/*
 * Records a money movement in a player's weekly list and in a recent list trimmed to its newest
 * 200 entries.
 */
#include "core/game/transactions.hpp"

#include "core/player/player.hpp"

namespace tv {

namespace {
constexpr std::size_t kRecentTransactions = 200;
}

void log_transaction(Player& player, double amount, const std::string& category,
                     const std::string& description) {
    TransactionEntry e{amount, category, description};
    player._week_transactions.push_back(e);
    auto& all = player._all_transactions;
    all.push_back(std::move(e));
    // With 201 entries, the first one goes.
    if (all.size() > kRecentTransactions)
        all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(kRecentTransactions));
}

}  // namespace tv
