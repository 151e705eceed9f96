/*
 * Builds and runs a player's contact network. generate_npcs makes contacts from a shuffled list of
 * eight roles, drawing names and details from the shared random source. network_tick_week raises
 * the relationships of met contacts, may offer collaborations and may tip a contact worth meeting.
 * load_network redraws city, genre, reputation and backstory after reading a save, so the draw
 * order in draw_details decides how a reloaded contact looks. An unknown role reads as the mentor
 * row.
 */
#include "core/growth/network.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/content/genres.hpp"

namespace tv {

namespace {

// An empty list gives Techno without drawing from the random source.
std::string draw_genre(const std::vector<std::string>& genres) {
    if (genres.empty()) return "Techno";
    return rng().choice(genres);
}

// City, genre, reputation and backstory, drawn in this order both for a new
// contact and for one rebuilt from a save. The style list is read once per
// network: with a large music catalogue each read is a walk through it.
void draw_details(NPC& npc, const std::vector<std::string>& genres) {
    npc.city = rng().choice(NPC_CITIES());
    npc.genre = draw_genre(genres);
    npc.reputation = static_cast<int>(rng().randint(20, 80));
    npc.backstory = rng().choice(NPC_BACKSTORIES());
}

}  // namespace

// The last field is the reputation needed to meet a contact of that role; mentors and rivals need
// none.
const std::vector<NpcRole>& NPC_ROLES() {
    static const std::vector<NpcRole> roles = {
        {"agent", "npc_title_booking", "benefit_booking", 25},
        {"promoter", "npc_title_promoter", "benefit_promoter", 35},
        {"mentor", "npc_title_veteran", "benefit_mentor", 0},
        {"rival", "npc_title_rival", "npc_rival", 0},
        {"collab", "npc_title_collab", "benefit_collab", 20},
        {"press_contact", "npc_title_journalist", "benefit_press", 15},
    };
    return roles;
}

std::string NpcRole::title() const { return t(title_key); }
std::string NpcRole::benefit() const { return t(benefit_key); }

const NpcRole& npc_role(const std::string& role) {
    const auto& roles = NPC_ROLES();
    for (const auto& r : roles)
        if (r.role == role) return r;
    // Index 2 is the mentor row; reordering the table changes this fallback.
    return roles[2];  // mentor
}

const std::vector<std::string>& NPC_FIRST_NAMES() {
    static const std::vector<std::string> names = {
        "Marco", "Anja", "Stefan", "Lena",   "Boris", "Katja", "Felix",  "Mia",
        "Rolf",  "Sandra", "Dirk", "Petra",  "Klaus", "Monika", "Timo",  "Jana",
        "Ahmed", "Yuki",  "Carlos", "Zara",  "Finn",  "Lea",   "Emil",   "Nora"};
    return names;
}

const std::vector<std::string>& NPC_LAST_NAMES() {
    static const std::vector<std::string> names = {
        "Schreiber", "Wolf",       "Baum", "Richter", "Kohl",    "Müller", "Kessling",
        "Hartmann",  "Zimmermann", "Koch", "Becker",  "Fischer", "Weber",  "Meyer"};
    return names;
}

const std::vector<std::string>& NPC_CITIES() {
    static const std::vector<std::string> cities = {
        "Berlin", "Hamburg",   "Frankfurt", "Köln",    "München", "Leipzig",  "Dresden", "Wien",
        "Zürich", "Amsterdam", "London",    "Detroit", "Chicago", "New York", "Tokyo"};
    return cities;
}

const std::vector<std::string>& NPC_BACKSTORY_KEYS() {
    static const std::vector<std::string> keys = {"npc_booker",     "npc_detroit",  "npc_viral",     "npc_label_side",
                                                  "npc_veteran",    "npc_gatekeeper", "npc_newcomer", "npc_journalist",
                                                  "npc_club_builder", "npc_producer"};
    return keys;
}

// Translated on each call, in the same order as the keys.
std::vector<std::string> NPC_BACKSTORIES() {
    std::vector<std::string> stories;
    for (const std::string& key : NPC_BACKSTORY_KEYS()) stories.push_back(t(key));
    return stories;
}

std::string npc_backstory(const NPC& npc) { return retranslated(npc.backstory, NPC_BACKSTORY_KEYS()); }

std::string npc_title(const NPC& npc) { return npc_role(npc.role).title(); }

// The comparison is >=, so a role needing 35 becomes available at reputation 35 exactly.
bool npc_can_unlock(const NPC& npc, double player_rep) {
    return player_rep >= npc_role(npc.role).unlock_rep;
}

void generate_npcs(NetworkSystem& net, int count) {
    // Eight slots, with two mentors and two collaborators. A count above 8 still gives eight
    // contacts, and 0 or less gives none, but the list is shuffled either way.
    std::vector<std::string> roles = {"mentor", "mentor", "agent", "promoter",
                                      "collab", "collab", "rival", "press_contact"};
    rng().shuffle(roles);
    const int n = std::min(count, static_cast<int>(roles.size()));
    const std::vector<std::string> genres = get_all_genres();
    for (int i = 0; i < n; ++i) {
        NPC npc;
        npc.role = roles[static_cast<size_t>(i)];
        // First and last names are drawn independently, so two contacts can share a full name.
        npc.name = rng().choice(NPC_FIRST_NAMES());
        npc.name += " " + rng().choice(NPC_LAST_NAMES());
        draw_details(npc, genres);
        net.npcs.push_back(std::move(npc));
    }
}

std::vector<NPC*> available_contacts(NetworkSystem& net, double player_rep) {
    std::vector<NPC*> out;
    for (auto& npc : net.npcs)
        if (npc.active && npc_can_unlock(npc, player_rep)) out.push_back(&npc);
    return out;
}

std::vector<WeekEvent> network_tick_week(NetworkSystem& net, const Player& player) {
    std::vector<WeekEvent> events;
    const int n = get_skill_bonuses(player).network_weekly;

    const WeekPlan& plan = player.active_week_plan();
    // Hours come from networking when that key holds a number, else from network, else 0.
    const double hours = rec::has_number(plan, "networking") ? rec::num(plan, "networking", 0.0)
                                                              : rec::num(plan, "network", 0.0);
    // With a skill bonus of 3 and 10 hours, growth is trunc(1.5) + floor(2.5) = 1 + 2 = 3. Growth
    // is capped at 6 a week, and each relationship stops at 100.
    const long long g1 = trunc_toward_zero(0.5 * n);
    const long long g2 = trunc_toward_zero(std::floor(hours / 4));
    const int growth = static_cast<int>(std::min<long long>(6, g1 + g2));
    // Only met contacts grow, and growth of 0 or less changes nothing.
    if (growth > 0)
        for (auto& npc : net.npcs)
            if (npc.unlocked) npc.relationship = std::min(100, npc.relationship + growth);

    // The chance starts at 10% and rises a point per skill bonus, reaching its 20% cap at a bonus
    // of 10.
    const double meet_chance = std::min(0.2, 0.1 + 0.01 * n);

    for (const auto& npc : net.npcs) {
        // Each met collaborator above relationship 40 gets its own 5% roll, so several offers can
        // come in one week.
        if (npc.role != "collab" || !npc.unlocked || npc.relationship <= 40) continue;
        if (rng().random() < 0.05) {
            WeekEvent ev(t("collab_npc", {{"name", npc.name}}), "good");
            ev.extra["npc"] = npc.name;
            ev.extra["parts"] = TextParts().add_key("collab_npc", {{"name", npc.name}}).json();
            events.push_back(std::move(ev));
        }
    }

    // The roll comes first, so a random draw is used each week even at reputation 5 or less.
    if (rng().random() < meet_chance && player.reputation > 5) {
        std::vector<NPC*> candidates;
        // Candidates are active, allowed by reputation and not yet met. The tip does not mark the
        // contact as met.
        for (NPC* npc : available_contacts(net, player.reputation))
            if (!npc->unlocked) candidates.push_back(npc);
        if (!candidates.empty()) {
            const NPC* pick = rng().choice(candidates);
            WeekEvent ev(t("news_nw_contact", {{"contact", pick->name}, {"role", npc_title(*pick)}}),
                         "neutral");
            ev.extra["npc_meet"] = pick->name;
            // The role named by its key, so the line reads in a later language.
            ev.extra["parts"] = Json::array({Json{
                {"key", "news_nw_contact"},
                {"params", Json{{"contact", pick->name}, {"role", Json{{"key", npc_role(pick->role).title_key}}}}}}});
            events.push_back(std::move(ev));
        }
    }
    return events;
}

// Draws run in list order from the shared source, so the genre list or the number of contacts
// shapes the details of every later contact.
void redraw_contact_details(NetworkSystem& net) {
    const std::vector<std::string> genres = get_all_genres();
    for (auto& npc : net.npcs) draw_details(npc, genres);
}

NetworkSystem load_network(const Json& saved) {
    // Whatever details from_dict sets are replaced by the fresh draws.
    NetworkSystem net = NetworkSystem::from_dict(saved);
    redraw_contact_details(net);
    return net;
}

void init_network_for_player(Player& player) {
    // A player who already has a network keeps it, so repeating the call changes nothing.
    if (player.network) return;
    NetworkSystem net;
    generate_npcs(net, 8);
    player.network = std::move(net);
}

}  // namespace tv
