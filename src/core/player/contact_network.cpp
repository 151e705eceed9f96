/*
 * Tracks the contacts' relationships and unlocked state and sums the booking bonus from the active
 * ones.
 */
#include "core/player/contact_network.hpp"

#include <algorithm>

namespace tv {

// The threshold is strictly above 30. Meeting gives 10, so three more positive interactions (to
// 40) are needed before the benefit counts.
bool NPC::get_benefit_active() const { return unlocked && relationship > 30; }

int NPC::interact(const std::string& action) {
    if (action != "positive") return 0;
    const int change = 10;
    relationship = std::clamp(relationship + change, -100, 100);
    ++interactions;
    return change;
}

TV_SAVED_RECORD_DEFINE(NPC)

std::vector<NPC*> NetworkSystem::get_active_benefits() {
    // The pointers point into npcs and go stale if that vector is resized.
    std::vector<NPC*> out;
    for (auto& npc : npcs)
        if (npc.get_benefit_active()) out.push_back(&npc);
    return out;
}

double NetworkSystem::get_booking_bonus() const {
    double bonus = 1.0;
    for (const auto& npc : npcs) {
        if (!npc.get_benefit_active()) continue;
        // For example, one agent and two promoters with active benefits give 1.0 + 0.2 + 0.6 =
        // 1.8.
        if (npc.role == "agent") bonus += 0.2;
        if (npc.role == "promoter") bonus += 0.3;
    }
    return std::min(bonus, 2.5);
}

// Each call, even for a contact already met, also counts as a positive interaction.
NPC* NetworkSystem::meet_npc(const std::string& npc_name) {
    for (auto& npc : npcs) {
        if (npc.name != npc_name) continue;
        npc.unlocked = true;
        npc.interact("positive");
        return &npc;
    }
    return nullptr;
}

int NetworkSystem::met_count() const {
    return static_cast<int>(
        std::count_if(npcs.begin(), npcs.end(), [](const NPC& n) { return n.unlocked; }));
}

TV_SAVED_RECORD_DEFINE(NetworkSystem)

}  // namespace tv
