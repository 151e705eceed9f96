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

std::string draw_genre() {
    const std::vector<std::string> genres = get_all_genres();
    if (genres.empty()) return "Techno";
    return rng().choice(genres);
}

// City, genre, reputation and backstory, drawn in this order both for a new
// contact and for one rebuilt from a save.
void draw_details(NPC& npc) {
    npc.city = rng().choice(NPC_CITIES());
    npc.genre = draw_genre();
    npc.reputation = static_cast<int>(rng().randint(20, 80));
    npc.backstory = rng().choice(NPC_BACKSTORIES());
}

}  // namespace

const std::vector<NpcRole>& NPC_ROLES() {
    static const std::vector<NpcRole> roles = {
        {"agent", t("npc_title_booking"), t("benefit_booking"), 25},
        {"promoter", t("npc_title_promoter"), "+30% Booking-Fees, Festival-Zugang", 35},
        {"mentor", t("npc_title_veteran"), "+20% Skill-Training-Speed", 0},
        {"rival", t("npc_title_rival"), t("npc_rival"), 0},
        {"collab", t("npc_title_collab"), t("benefit_collab"), 20},
        {"press_contact", t("npc_title_journalist"), "+40% Presse-Wahrscheinlichkeit", 15},
    };
    return roles;
}

const NpcRole& npc_role(const std::string& role) {
    const auto& roles = NPC_ROLES();
    for (const auto& r : roles)
        if (r.role == role) return r;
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

const std::vector<std::string>& NPC_BACKSTORIES() {
    static const std::vector<std::string> stories = [] {
        std::vector<std::string> s;
        for (const char* key : {"npc_booker", "npc_detroit", "npc_viral", "npc_label_side",
                                "npc_veteran", "npc_gatekeeper", "npc_newcomer", "npc_journalist",
                                "npc_club_builder", "npc_producer"})
            s.push_back(t(key));
        return s;
    }();
    return stories;
}

bool NPC::can_unlock(double player_rep) const { return player_rep >= role_data().unlock_rep; }

bool NPC::get_benefit_active() const { return unlocked && relationship > 30; }

int NPC::interact(const std::string& action) {
    if (action != "positive") return 0;
    const int change = 10;
    relationship = std::clamp(relationship + change, -100, 100);
    ++interactions;
    return change;
}

void NetworkSystem::generate_npcs(int count) {
    std::vector<std::string> roles = {"mentor", "mentor", "agent", "promoter",
                                      "collab", "collab", "rival", "press_contact"};
    rng().shuffle(roles);
    const int n = std::min(count, static_cast<int>(roles.size()));
    for (int i = 0; i < n; ++i) {
        NPC npc;
        npc.role = roles[static_cast<size_t>(i)];
        npc.name = rng().choice(NPC_FIRST_NAMES());
        npc.name += " " + rng().choice(NPC_LAST_NAMES());
        draw_details(npc);
        npcs.push_back(std::move(npc));
    }
}

std::vector<NPC*> NetworkSystem::get_available(double player_rep) {
    std::vector<NPC*> out;
    for (auto& npc : npcs)
        if (npc.active && npc.can_unlock(player_rep)) out.push_back(&npc);
    return out;
}

std::vector<NPC*> NetworkSystem::get_active_benefits() {
    std::vector<NPC*> out;
    for (auto& npc : npcs)
        if (npc.get_benefit_active()) out.push_back(&npc);
    return out;
}

double NetworkSystem::get_booking_bonus() const {
    double bonus = 1.0;
    for (const auto& npc : npcs) {
        if (!npc.get_benefit_active()) continue;
        if (npc.role == "agent") bonus += 0.2;
        if (npc.role == "promoter") bonus += 0.3;
    }
    return std::min(bonus, 2.5);
}

std::vector<WeekEvent> NetworkSystem::tick_week(const Player& player) {
    std::vector<WeekEvent> events;
    const int n = get_skill_bonuses(player).network_weekly;

    const WeekPlan& plan = player.active_week_plan();
    const double hours = rec::has_number(plan, "networking") ? rec::num(plan, "networking", 0.0)
                                                              : rec::num(plan, "network", 0.0);
    const long long g1 = trunc_toward_zero(0.5 * n);
    const long long g2 = static_cast<long long>(std::floor(hours / 4));
    const int growth = static_cast<int>(std::min<long long>(6, g1 + g2));
    if (growth > 0)
        for (auto& npc : npcs)
            if (npc.unlocked) npc.relationship = std::min(100, npc.relationship + growth);

    const double meet_chance = std::min(0.2, 0.1 + 0.01 * n);

    for (const auto& npc : npcs) {
        if (npc.role != "collab" || !npc.unlocked || npc.relationship <= 40) continue;
        if (rng().random() < 0.05) {
            WeekEvent ev(t("collab_npc", {{"name", npc.name}}), "good");
            ev.extra["npc"] = npc.name;
            events.push_back(std::move(ev));
        }
    }

    if (rng().random() < meet_chance && player.reputation > 5) {
        std::vector<NPC*> candidates;
        for (NPC* npc : get_available(player.reputation))
            if (!npc->unlocked) candidates.push_back(npc);
        if (!candidates.empty()) {
            const NPC* pick = rng().choice(candidates);
            WeekEvent ev(t("news_nw_contact", {{"contact", pick->name}, {"role", pick->title()}}),
                         "neutral");
            ev.extra["npc_meet"] = pick->name;
            events.push_back(std::move(ev));
        }
    }
    return events;
}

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

Json NetworkSystem::to_dict() const {
    Json list = Json::array();
    for (const auto& npc : npcs)
        list.push_back({{"name", npc.name},
                        {"role", npc.role},
                        {"relationship", npc.relationship},
                        {"unlocked", npc.unlocked}});
    return Json{{"npcs", list}};
}

NetworkSystem NetworkSystem::from_dict(const Json& d) {
    NetworkSystem net;
    if (!d.is_object() || !d.contains("npcs") || !d["npcs"].is_array()) return net;
    for (const auto& row : d["npcs"]) {
        if (!row.is_object()) continue;
        NPC npc;
        npc.name = row.value("name", std::string());
        npc.role = row.value("role", std::string("mentor"));
        npc.relationship = rec::whole_int(row, "relationship", 0);
        npc.unlocked = row.value("unlocked", false);
        draw_details(npc);
        net.npcs.push_back(std::move(npc));
    }
    return net;
}

void init_network_for_player(Player& player) {
    if (player.network) return;
    NetworkSystem net;
    net.generate_npcs(8);
    player.network = std::move(net);
}

}  // namespace tv
