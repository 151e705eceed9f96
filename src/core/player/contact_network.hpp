#pragma once
// The player's scene contacts and where the player stands with each. Who
// they are (roles, names, backstories) and how the network grows week by
// week are network rules of their own.

#include <string>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

struct NPC {
    std::string name;
    std::string role = "mentor";
    std::string city;
    std::string genre;
    int reputation = 50;
    std::string backstory;
    int relationship = 0;  // -100..100
    int interactions = 0;
    bool unlocked = false;
    bool active = true;

    bool get_benefit_active() const;
    // "positive" raises the relationship by 10 (kept within -100..100),
    // counts the interaction and returns 10; other actions change nothing.
    int interact(const std::string& action = "positive");

    // A save keeps who the contact is and the player's standing with them;
    // city, genre, reputation and backstory are colour, drawn again on load.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("name", s.name);
        v("role", s.role);
        v("relationship", s.relationship);
        v("unlocked", s.unlocked);
    }
    TV_SAVED_RECORD(NPC)
};

struct NetworkSystem {
    std::vector<NPC> npcs;  // in generation order

    std::vector<NPC*> get_active_benefits();
    // 1.0 + 0.2 per agent and 0.3 per promoter with an active benefit, at most 2.5.
    double get_booking_bonus() const;
    // Meets the first contact of that name; null when there is none.
    NPC* meet_npc(const std::string& npc_name);
    int met_count() const;

    // Reading gives each contact only what was saved; the network rules
    // draw the rest.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("npcs", s.npcs);
    }
    TV_SAVED_RECORD(NetworkSystem)
};

}  // namespace tv
