#pragma once
// The player's contact network: eight scene contacts that can be met once
// the player's reputation allows, whose relationship grows with networking
// and care. Agents and promoters in good standing raise gig fees;
// collaborators now and then propose a collaboration.

#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/contact_network.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct NpcRole {
    std::string role;
    std::string title_key;
    std::string benefit_key;
    int unlock_rep = 0;

    // The texts in the current language.
    std::string title() const;
    std::string benefit() const;
};

// Role rows in table order: agent, promoter, mentor, rival, collab, press_contact.
const std::vector<NpcRole>& NPC_ROLES();
// The row of a role; a role outside the table reads as `mentor`.
const NpcRole& npc_role(const std::string& role);

const std::vector<std::string>& NPC_FIRST_NAMES();
const std::vector<std::string>& NPC_LAST_NAMES();
const std::vector<std::string>& NPC_CITIES();
// The ten backstories: their keys, and their texts in the current language.
const std::vector<std::string>& NPC_BACKSTORY_KEYS();
std::vector<std::string> NPC_BACKSTORIES();
// A contact's backstory in the current language (it is kept in the language
// the contact was met in).
std::string npc_backstory(const NPC& npc);

// The contact's title as its role names it.
std::string npc_title(const NPC& npc);
// Whether the player's reputation allows meeting the contact.
bool npc_can_unlock(const NPC& npc, double player_rep);

// Draws `count` contacts (at most 8) from the shuffled role list and adds
// them to the network.
void generate_npcs(NetworkSystem& net, int count = 8);
// Active contacts the reputation allows to meet, met or not.
std::vector<NPC*> available_contacts(NetworkSystem& net, double player_rep);
// Relationship growth from networking hours and skills, collaboration
// offers and the week's tip about a contact worth meeting.
std::vector<WeekEvent> network_tick_week(NetworkSystem& net, const Player& player);

// City, genre, reputation and backstory of every contact, drawn in list
// order; a save keeps none of them.
void redraw_contact_details(NetworkSystem& net);
// Rebuilds a saved network: each contact keeps name, role, relationship and
// met flag; the rest is drawn afresh.
NetworkSystem load_network(const Json& saved);

// Gives a player without a network one of eight fresh contacts.
void init_network_for_player(Player& player);

}  // namespace tv
