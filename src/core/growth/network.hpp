#pragma once
// The player's contact network: eight scene contacts that can be met once
// the player's reputation allows, whose relationship grows with networking
// and care. Agents and promoters in good standing raise gig fees;
// collaborators now and then propose a collaboration.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct NpcRole {
    std::string role;
    std::string title;    // translated on first use
    std::string benefit;  // translated on first use
    int unlock_rep = 0;
};

// Role rows in table order: agent, promoter, mentor, rival, collab, press_contact.
const std::vector<NpcRole>& NPC_ROLES();
// The row of a role; a role outside the table reads as `mentor`.
const NpcRole& npc_role(const std::string& role);

const std::vector<std::string>& NPC_FIRST_NAMES();
const std::vector<std::string>& NPC_LAST_NAMES();
const std::vector<std::string>& NPC_CITIES();
// The ten backstory texts, translated on first use.
const std::vector<std::string>& NPC_BACKSTORIES();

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

    const NpcRole& role_data() const { return npc_role(role); }
    const std::string& title() const { return role_data().title; }
    bool can_unlock(double player_rep) const;
    bool get_benefit_active() const;
    // "positive" raises the relationship by 10 (kept within -100..100),
    // counts the interaction and returns 10; other actions change nothing.
    int interact(const std::string& action = "positive");
};

struct NetworkSystem {
    std::vector<NPC> npcs;  // in generation order

    // Draws `count` contacts (at most 8) from the shuffled role list.
    void generate_npcs(int count = 8);
    // Active contacts the reputation allows to meet, met or not.
    std::vector<NPC*> get_available(double player_rep);
    std::vector<NPC*> get_active_benefits();
    // 1.0 + 0.2 per agent and 0.3 per promoter with an active benefit, at most 2.5.
    double get_booking_bonus() const;
    std::vector<WeekEvent> tick_week(const Player& player);
    // Meets the first contact of that name; null when there is none.
    NPC* meet_npc(const std::string& npc_name);
    int met_count() const;

    // The saved form: {npcs: [{name, role, relationship, unlocked}, ...]}.
    Json to_dict() const;
    // Rebuilds a saved network: each contact keeps name, role, relationship
    // and met flag; city, genre, reputation and backstory are drawn afresh.
    static NetworkSystem from_dict(const Json& d);
};

// Gives a player without a network one of eight fresh contacts.
void init_network_for_player(Player& player);

}  // namespace tv
