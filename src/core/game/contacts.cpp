/*
 * Lists a player's network contacts by position and carries out the two paid actions, meeting and
 * caring. Each action runs its check first, so a refused action neither pays nor changes the
 * contact. A missing network or an out-of-range position is refused the same way as an unreachable
 * contact.
 */
#include "core/game/contacts.hpp"

#include <vector>

#include "core/player/transaction_entry.hpp"
#include "core/growth/network.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

const NPC* contact_at(const Player& player, size_t index) {
    // No network, or a position past the end, gives null, which the checks turn into
    // "msg_not_possible".
    if (!player.network || index >= player.network->npcs.size()) return nullptr;
    return &player.network->npcs[index];
}

// Every contact fee is paid and booked the same way.
void pay_contact_fee(Player& player, double cost, const TxText& text) {
    // The fee is passed to book_money as a negative amount under "Netzwerk".
    book_money(player, -cost, "Netzwerk", text);
}

}  // namespace

std::vector<size_t> known_contacts(const Player& player) {
    std::vector<size_t> out;
    if (!player.network) return out;
    for (size_t i = 0; i < player.network->npcs.size(); ++i)
        if (player.network->npcs[i].unlocked) out.push_back(i);
    return out;
}

std::vector<size_t> available_new_contacts(const Player& player) {
    std::vector<size_t> out;
    if (!player.network) return out;
    for (size_t i = 0; i < player.network->npcs.size(); ++i) {
        const NPC& npc = player.network->npcs[i];
        // Only contacts that are not yet known and whose unlock test passes at the current
        // reputation.
        if (!npc.unlocked && npc_can_unlock(npc, player.reputation)) out.push_back(i);
    }
    return out;
}

Refusal check_meet_contact(const Player& player, size_t index) {
    const NPC* npc = contact_at(player, index);
    // A known contact cannot be met again; because the money test comes after, an impossible
    // meeting is refused as impossible even when the player is short of money.
    if (!npc || npc->unlocked || !npc_can_unlock(*npc, player.reputation)) return Outcome::refused("msg_not_possible");
    if (player.money < MEET_CONTACT_COST) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome meet_contact(Player& player, size_t index) {
    if (auto no = check_meet_contact(player, index)) return *no;
    // The check has already ensured a network and a valid index.
    NPC& npc = player.network->npcs[index];
    pay_contact_fee(player, MEET_CONTACT_COST, tx_text("tx_contact_met", {{"name", npc.name}}));
    npc.unlocked = true;
    npc.interact("positive");
    // Only meeting marks the week's networking as done; caring does not.
    player._network_done_this_week = true;
    return Outcome::ok("nw_met_msg", {{"name", npc.name}, {"title", npc_title(npc)}});
}

Refusal check_care_contact(const Player& player, size_t index) {
    const NPC* npc = contact_at(player, index);
    if (!npc || !npc->unlocked) return Outcome::refused("msg_not_possible");
    if (player.money < CARE_CONTACT_COST) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome care_contact(Player& player, size_t index) {
    if (auto no = check_care_contact(player, index)) return *no;
    NPC& npc = player.network->npcs[index];
    pay_contact_fee(player, CARE_CONTACT_COST, tx_text("tx_contact_cared", {{"name", npc.name}}));
    npc.interact("positive");
    return Outcome::ok("nw_cared_msg", {{"name", npc.name}});
}

}  // namespace tv
