/*
 * Keeps a fixed table of six merch products and lets the player buy each one once. A purchase
 * first runs `check_buy_merch`, then pays the cost, books it as "Merch", adds the id to
 * `merch_items` and raises `merch_income_weekly` by the product's weekly amount.
 * `owned_merch_income` works the sum out again from the table and the owned ids, apart from that
 * stored figure.
 */
#include "core/game/merch.hpp"

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

const std::vector<MerchItem>& MERCH_ITEMS() {
    // Fields follow `MerchItem`: id, name key, cost, weekly income, fans needed. For example,
    // shirts cost 800, pay 40 a week and need 500 fans.
    static const std::vector<MerchItem> items = {
        {"poster", "merch_poster", 300, 15, 100},    {"usb", "merch_usb", 500, 25, 200},
        {"shirts", "merch_shirts", 800, 40, 500},    {"hoodies", "merch_hoodies", 1500, 80, 1000},
        {"vinyl", "merch_vinyl", 2500, 120, 2000},   {"bundle", "merch_bundle", 5000, 300, 10000},
    };
    return items;
}

const MerchItem* find_merch_item(const std::string& id) {
    // A linear search by id. The pointer points into the static table, so it stays valid; an
    // unknown id gives nullptr.
    for (const MerchItem& m : MERCH_ITEMS())
        if (m.id == id) return &m;
    return nullptr;
}

long long owned_merch_income(const Player& player) {
    long long sum = 0;
    // Only ids found in the table count, so any other id in `merch_items` adds nothing here.
    for (const MerchItem& m : MERCH_ITEMS())
        if (player.merch_items.count(m.id)) sum += m.weekly;
    return sum;
}

bool merch_affordable(const Player& player, const MerchItem& item) {
    return player.total_fans() >= item.fans && player.money >= static_cast<double>(item.cost);
}

Refusal check_buy_merch(const Player& player, const std::string& item_id) {
    const MerchItem* item = find_merch_item(item_id);
    if (!item) return Outcome::refused("msg_not_possible");
    if (player.merch_items.count(item_id)) return Outcome::refused("merch_owned", {}, "YELLOW");
    // The checks run in order: unknown id, already owned, too few fans, too little money. Only the
    // first one that fails is reported.
    if (player.total_fans() < item->fans) return Outcome::refused("min_fans_needed", {{"fans", fmt_fans(item->fans)}}, "YELLOW");
    if (player.money < static_cast<double>(item->cost)) return Outcome::refused("shop_no_money");
    return std::nullopt;
}

Outcome buy_merch(Player& player, const std::string& item_id) {
    if (auto no = check_buy_merch(player, item_id)) return *no;
    // The check just passed, so this lookup has found the item.
    const MerchItem& item = *find_merch_item(item_id);
    const std::string name = t(item.name_key);
    player.money -= static_cast<double>(item.cost);
    log_transaction(player, -static_cast<double>(item.cost), "Merch", TxText{item.name_key});
    player.merch_items.insert(item.id);
    // The ownership check stops a second purchase, so each product adds its weekly amount only
    // once.
    player.merch_income_weekly += static_cast<double>(item.weekly);
    player.merch_unlocked = true;
    return Outcome::ok("merch_unlocked_msg", {{"name", name}});
}

}  // namespace tv
