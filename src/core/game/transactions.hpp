#pragma once
// The money log: every movement the pages, the gigs and the monthly bills
// make, with the category the weekly finance row sums it under.

#include <string>

#include "core/player/transaction_entry.hpp"

namespace tv {

struct Player;

// Appends to the week's list and to the recent list (its newest 200 kept).
// The week's list grows until the weekly turn empties it for the human.
void log_transaction(Player& player, double amount, const std::string& category,
                     const std::string& description = "");

}  // namespace tv
