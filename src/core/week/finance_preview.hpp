#pragma once
// What this week is expected to bring and cost, from the player record
// alone: an estimate that draws nothing and changes nothing, so the preview
// may be opened and left as often as the player likes.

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
    double balance() const { return total_in - total_out; }
};

// Every item in building order, zero amounts included.
std::vector<PreviewItem> finance_preview_items(const GameState& gs, const Player& player);

// The items split into incomes and expenses with their totals.
FinancePreview build_finance_preview(const GameState& gs, const Player& player);

}  // namespace tv
