#pragma once
// Merchandise: six products, each bought once, each adding a fixed amount to
// the weekly merch income that the weekly turn pays out.

#include <string>
#include <vector>

#include "core/base/action.hpp"

namespace tv {

struct Player;

struct MerchItem {
    std::string id;
    std::string name_key;
    long long cost = 0;
    long long weekly = 0;
    long long fans = 0;  // total fans needed
};

const std::vector<MerchItem>& MERCH_ITEMS();
const MerchItem* find_merch_item(const std::string& id);

// The weekly income of the products the player owns.
long long owned_merch_income(const Player& player);
// Fans and money both reach the product's threshold and cost.
bool merch_affordable(const Player& player, const MerchItem& item);

Refusal check_buy_merch(const Player& player, const std::string& item_id);
// Pays, books and adds the product: "merch_unlocked_msg" with its name.
Outcome buy_merch(Player& player, const std::string& item_id);

}  // namespace tv
