#pragma once
// The contacts page's two paid actions. A contact is named by its place in
// the network: names repeat, and a name would reach the first namesake.

#include <cstddef>
#include <vector>

#include "core/base/action.hpp"

namespace tv {

struct Player;
struct NPC;

inline constexpr double MEET_CONTACT_COST = 100.0;
inline constexpr double CARE_CONTACT_COST = 200.0;

// Known contacts, and those not known yet whose role the reputation reaches,
// as positions in the network, in its order (empty without a network).
std::vector<size_t> known_contacts(const Player& player);
std::vector<size_t> available_new_contacts(const Player& player);

Refusal check_meet_contact(const Player& player, size_t index);
// Pays 100 €, books it, makes the contact known with one good meeting and
// counts as the week's networking: "nw_met_msg" with name and title.
Outcome meet_contact(Player& player, size_t index);

Refusal check_care_contact(const Player& player, size_t index);
// Pays 200 €, books it and raises the relationship: "nw_cared_msg".
Outcome care_contact(Player& player, size_t index);

}  // namespace tv
