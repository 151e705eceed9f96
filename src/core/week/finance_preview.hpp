#pragma once
// What ending this week will bring and cost, from the player record alone:
// the gigs that are due and the turn's own bills and payments, each figured
// by the rule that books it, so the preview's lines are what the week then
// books. It draws nothing and changes nothing, so it may be opened and left
// as often as the player likes. Streaming, merch and a gig's fee are
// estimates where the week draws them.

#include <string>
#include <vector>

#include "core/game/game_state.hpp"
#include "core/player/preview_item.hpp"

namespace tv {

struct FinancePreview {
    std::vector<PreviewItem> incomes;   // in building order
    std::vector<PreviewItem> expenses;  // in building order
    double total_in = 0;
    double total_out = 0;  // as a positive amount
    // What this week has booked so far: already in the money, so in neither
    // list nor total.
    double booked = 0;
    std::size_t booked_count = 0;
    double balance() const { return total_in - total_out; }
};

// Every item in building order, zero amounts included. Each item's category
// is the word the week books it under.
std::vector<PreviewItem> finance_preview_items(const GameState& gs, const Player& player);

// The items split into incomes and expenses with their totals.
FinancePreview build_finance_preview(const GameState& gs, const Player& player);

}  // namespace tv
