/*
 * Checks the contact network: drawing new contacts, gating meetings by role and reputation,
 * meeting and tending contacts, the booking bonus, the weekly tick with relationship growth,
 * collaboration rolls and contact tips, and saving and loading. Each test that needs randomness
 * installs a ScriptedRandom through ScopedRng, then checks `finished()`, so the number and order
 * of draws is checked along with the results. Expected texts are built with `t()` rather than
 * written out, so these checks hold in whichever language is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/content/genres.hpp"
#include "core/base/lang.hpp"
#include "core/growth/network.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// Returns a shared handle so the test can still ask `finished()` after ScopedRng has handed the
// same source to the code under test.
std::shared_ptr<ScriptedRandom> network_script(Script s) { return std::make_shared<ScriptedRandom>(std::move(s)); }

// Sets only name, role, relationship and the met flag. `met` is stored in `unlocked`, so in these
// tests "met" and "unlocked" are the same state. Every other field keeps the NPC default.
NPC contact(const std::string& name, const std::string& role, int relationship, bool met) {
    NPC n;
    n.name = name;
    n.role = role;
    n.relationship = relationship;
    n.unlocked = met;
    return n;
}

// Gives the player a fresh network holding exactly these contacts, and sets the open plan's
// "networking" hours and the reputation. These are the inputs the weekly tick reads.
Player player_with(std::vector<NPC> npcs, double networking_hours, double rep = 10) {
    Player p("Anna", "#FA4C29");
    p.network = NetworkSystem{};
    p.network->npcs = std::move(npcs);
    p.week_plan["networking"] = networking_hours;
    p.reputation = rep;
    return p;
}

}  // namespace

TEST(ContactNetwork, GenerationDrawsInItsOrder) {
    // Shuffle of eight roles (randbelow 8 down to 2), moving the agent to
    // the front; then name, city, genre, reputation and backstory.
    auto r = network_script({B(7), B(6), B(5), B(4), B(3), B(0), B(1),  //
                     B(2), B(1), B(14), B(0), I(42), B(3)});
    ScopedRng scope(r);
    NetworkSystem net;
    generate_npcs(net, 1);
    // The whole thirteen-value script must be used up: seven shuffle draws, two for the name, then
    // one each for city, genre, reputation and backstory.
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(net.npcs.size(), 1u);
    const NPC& n = net.npcs[0];
    EXPECT_EQ(n.role, "agent");
    EXPECT_EQ(n.name, "Stefan Wolf");
    // B(14) is the last index of the fifteen cities checked at the end of this file.
    EXPECT_EQ(n.city, "Tokyo");
    const auto genres = get_all_genres();
    // The genre draw B(0) takes the first listed genre; "Techno" is expected only when there are
    // no genres at all.
    EXPECT_EQ(n.genre, genres.empty() ? "Techno" : genres.front());
    EXPECT_EQ(n.reputation, 42);
    EXPECT_EQ(n.backstory, t("npc_label_side"));
    EXPECT_EQ(n.relationship, 0);
    EXPECT_FALSE(n.unlocked);
    EXPECT_TRUE(n.active);
    // The title follows the role, so an agent gets the booking title.
    EXPECT_EQ(npc_title(n), t("npc_title_booking"));
}

TEST(ContactNetwork, ANewNetworkHasEveryRoleInItsNumber) {
    Player p("Anna", "#FA4C29");
    init_network_for_player(p);
    ASSERT_TRUE(p.network);
    std::map<std::string, int> roles;
    for (const auto& n : p.network->npcs) roles[n.role] += 1;
    // Eight contacts in all (1+2+2+1+1+1), with mentor and collab appearing twice.
    const std::map<std::string, int> expected = {{"agent", 1},  {"collab", 2}, {"mentor", 2},
                                                 {"press_contact", 1}, {"promoter", 1}, {"rival", 1}};
    EXPECT_EQ(roles, expected);

    // A second call keeps the network it has.
    const std::string first = p.network->npcs[0].name + p.network->npcs[7].backstory;
    p.network->npcs[0].relationship = 33;
    init_network_for_player(p);
    EXPECT_EQ(p.network->npcs[0].relationship, 33);
    EXPECT_EQ(p.network->npcs[0].name + p.network->npcs[7].backstory, first);
}

TEST(ContactNetwork, RolesGateMeetingByReputation) {
    struct Case {
        const char* role;
        double rep;
        bool can;
    };
    // Thresholds shown by the cases: an agent opens at 25 (24.9 is refused), a promoter is refused
    // at 34, a press contact at 14, a collab is allowed at 20, and mentor and rival at 0.
    for (auto c : {Case{"mentor", 0, true}, Case{"rival", 0, true}, Case{"agent", 24.9, false},
                   Case{"agent", 25, true}, Case{"promoter", 34, false}, Case{"collab", 20, true},
                   Case{"press_contact", 14, false}, Case{"stranger", 0, true}}) {
        EXPECT_EQ(npc_can_unlock(contact("X", c.role, 0, false), c.rep), c.can) << c.role << " " << c.rep;
    }
    // An unknown role falls back to the mentor role, which is why "stranger" can be met at
    // reputation 0.
    EXPECT_EQ(npc_role("stranger").role, "mentor");

    NetworkSystem net;
    net.npcs = {contact("A", "agent", 0, false), contact("M", "mentor", 0, true),
                contact("R", "rival", 0, false)};
    net.npcs[2].active = false;
    // At reputation 0 the agent is gated out and the rival is inactive, so only the mentor is
    // left.
    const auto avail = available_contacts(net, 0);
    ASSERT_EQ(avail.size(), 1u);
    EXPECT_EQ(avail[0]->name, "M");  // met contacts count too; inactive ones never
}

TEST(ContactNetwork, MeetingAndTending) {
    NetworkSystem net;
    // Both contacts share a name, to show which one meet_npc picks.
    net.npcs = {contact("Mia Koch", "mentor", 95, false), contact("Mia Koch", "agent", 0, false)};
    NPC* met = net.meet_npc("Mia Koch");
    ASSERT_NE(met, nullptr);
    EXPECT_EQ(met, &net.npcs[0]);  // the first of that name
    EXPECT_TRUE(met->unlocked);
    // The relationship goes from 95 in to 100 out.
    EXPECT_EQ(met->relationship, 100);
    EXPECT_EQ(met->interactions, 1);
    net.meet_npc("Mia Koch");
    EXPECT_EQ(net.npcs[0].interactions, 2);
    // The second "Mia Koch" stays unmet, so met_count below is 1.
    EXPECT_FALSE(net.npcs[1].unlocked);
    EXPECT_EQ(net.meet_npc("Nobody"), nullptr);
    EXPECT_EQ(net.met_count(), 1);

    NPC n = contact("Lea Baum", "collab", 0, true);
    // interact returns the gain it applies: two positive interactions lift the relationship from 0
    // to 20.
    EXPECT_EQ(n.interact("positive"), 10);
    EXPECT_EQ(n.interact("positive"), 10);
    EXPECT_EQ(n.relationship, 20);
}

TEST(ContactNetwork, BookingBonusFromAgentsAndPromoters) {
    struct Case {
        std::vector<NPC> npcs;
        double bonus;
    };
    // Agent at 31 gives 1.5 and agent at 30 gives 1.3, so the agent's threshold lies between them.
    // An unmet agent and a collab add nothing (1.0). Six met promoters at 80 give 2.5.
    const std::vector<Case> cases = {
        {{contact("A", "agent", 31, true), contact("P", "promoter", 35, true)}, 1.5},
        {{contact("A", "agent", 30, true), contact("P", "promoter", 35, true)}, 1.3},
        {{contact("A", "agent", 90, false), contact("C", "collab", 90, true)}, 1.0},
        {std::vector<NPC>(6, contact("P", "promoter", 80, true)), 2.5},
    };
    for (const auto& c : cases) {
        NetworkSystem net;
        net.npcs = c.npcs;
        EXPECT_NEAR(net.get_booking_bonus(), c.bonus, 1e-12);
    }
}

TEST(ContactNetwork, WeeklyGrowthFromHoursAndSkills) {
    struct Case {
        double hours;
        std::vector<std::string> skills;
        int growth;
    };
    // From the cases: 3 hours give 0, 8 give 2, 40 give 6, and `afterhour_gaenger` alone at 0
    // hours gives 2. Twelve hours plus two skills give 6.
    const std::vector<Case> cases = {
        {3, {}, 0}, {8, {}, 2}, {40, {}, 6}, {0, {"afterhour_gaenger"}, 2},  // whole part of 2.5
        {12, {"afterhour_gaenger", "kollab_netzwerk"}, 6},
    };
    for (const auto& c : cases) {
        Player p = player_with({contact("M", "mentor", 10, true), contact("A", "agent", 10, false)},
                               c.hours, 5);
        p.skill_tree_unlocked = c.skills;
        auto r = network_script({R(0.99)});  // the meeting roll misses
        ScopedRng scope(r);
        // At reputation 5 the one meeting roll yields no event, so the list is empty.
        EXPECT_TRUE(network_tick_week(*p.network, p).empty());
        EXPECT_TRUE(r->finished());
        EXPECT_EQ(p.network->npcs[0].relationship, 10 + c.growth) << c.hours;
        EXPECT_EQ(p.network->npcs[1].relationship, 10);  // not met: no growth
    }

    // A locked plan wins over the open one; a rival's `network` key counts too.
    Player q = player_with({contact("M", "mentor", 98, true)}, 0, 5);
    // Eight locked hours give the growth of 2 seen above, so 98 reaches 100 even though the open
    // plan has 0 hours.
    q._locked_week_plan = Json{{"network", 8}};
    ScopedRng scope(network_script({R(0.99)}));
    network_tick_week(*q.network, q);
    EXPECT_EQ(q.network->npcs[0].relationship, 100);
}

TEST(ContactNetwork, CollaborationsAndContactTips) {
    // Met collaborators above 40 roll in list order; then the meeting roll.
    Player p = player_with({contact("C1", "collab", 41, true), contact("C2", "collab", 40, true),
                            contact("C3", "collab", 60, true), contact("A", "agent", 0, false),
                            contact("M", "mentor", 0, false)},
                           0, 30);
    // C1 (41) hits with 0.04. C2 (40) is not above 40 and draws nothing. C3 (60) misses with 0.05.
    // The meeting roll 0.09 then hits. B(1) picks the second of the unmet contacts open at
    // reputation 30: the agent, then the mentor, in list order.
    auto r = network_script({R(0.04), R(0.05), R(0.09), B(1)});
    ScopedRng scope(r);
    const auto events = network_tick_week(*p.network, p);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, "good");
    EXPECT_EQ(events[0].text, t("collab_npc", {{"name", "C1"}}));
    EXPECT_EQ(events[0].extra["npc"], "C1");
    EXPECT_EQ(events[1].type, "neutral");
    EXPECT_EQ(events[1].text, t("news_nw_contact", {{"contact", "M"}, {"role", t("npc_title_veteran")}}));
    EXPECT_EQ(events[1].extra["npc_meet"], "M");
    EXPECT_FALSE(p.network->npcs[4].unlocked);  // a tip is not a meeting

    // At reputation 5 the roll is made but never points anywhere.
    Player q = player_with({contact("M", "mentor", 0, false)}, 0, 5);
    // The mentor could be met at reputation 0, yet the tip roll at reputation 5 produces no event,
    // even with 0.0.
    auto r2 = network_script({R(0.0)});
    ScopedRng scope2(r2);
    EXPECT_TRUE(network_tick_week(*q.network, q).empty());
    EXPECT_TRUE(r2->finished());

    // The chance rises with the skill bonus: 0.1 + 0.01 x 5 = 0.15.
    Player s = player_with({contact("M", "mentor", 0, false)}, 0, 30);
    s.skill_tree_unlocked = {"afterhour_gaenger"};
    // 0.149 lies just under 0.15, so the tip fires, and B(0) picks the only unmet contact.
    auto r3 = network_script({R(0.149), B(0)});
    ScopedRng scope3(r3);
    EXPECT_EQ(network_tick_week(*s.network, s).size(), 1u);
    EXPECT_TRUE(r3->finished());
}

TEST(ContactNetwork, SaveKeepsMetContactsAndRelationships) {
    NetworkSystem net;
    net.npcs = {contact("Mia Koch", "agent", 45, true), contact("Emil Wolf", "collab", 0, false)};
    // Only name, role, relationship and `unlocked` are stored. Everything else is drawn again on
    // load.
    const Json saved = net.to_dict();
    EXPECT_EQ(saved, Json::parse(R"({"npcs":[
        {"name":"Mia Koch","role":"agent","relationship":45,"unlocked":true},
        {"name":"Emil Wolf","role":"collab","relationship":0,"unlocked":false}]})"));

    // The rest of each contact is drawn again: city, genre, reputation, backstory.
    auto r = network_script({B(0), B(0), I(20), B(0), B(10), B(0), I(80), B(9)});
    ScopedRng scope(r);
    const NetworkSystem back = load_network(saved);
    EXPECT_TRUE(r->finished());
    ASSERT_EQ(back.npcs.size(), 2u);
    EXPECT_EQ(back.npcs[0].name, "Mia Koch");
    EXPECT_TRUE(back.npcs[0].unlocked);
    EXPECT_EQ(back.npcs[0].relationship, 45);
    EXPECT_EQ(back.npcs[0].city, "Berlin");
    EXPECT_EQ(back.npcs[1].city, "London");
    EXPECT_EQ(back.npcs[1].reputation, 80);
    EXPECT_EQ(back.npcs[1].backstory, t("npc_producer"));
    // Interactions and the active flag are not stored, so they come back as NPC defaults.
    EXPECT_EQ(back.npcs[1].interactions, 0);
    EXPECT_TRUE(back.npcs[1].active);

    // Missing values take their defaults.
    ScopedRng scope2(network_script({B(0), B(0), I(20), B(0)}));
    const NetworkSystem sparse = load_network(Json::parse(R"({"npcs":[{"name":"X"}]})"));
    EXPECT_EQ(sparse.npcs[0].relationship, 0);
    EXPECT_FALSE(sparse.npcs[0].unlocked);
}

TEST(ContactNetwork, EveryTextIsTranslated) {
    // A string made only of lowercase letters, digits and underscores is taken for an untranslated
    // key.
    auto looks_like_key = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    };
    ASSERT_EQ(NPC_ROLES().size(), 6u);
    for (const auto& r : NPC_ROLES()) {
        EXPECT_FALSE(looks_like_key(r.title())) << r.role;
        EXPECT_FALSE(looks_like_key(r.benefit())) << r.role;
    }
    ASSERT_EQ(NPC_BACKSTORIES().size(), 10u);
    for (const auto& b : NPC_BACKSTORIES()) EXPECT_FALSE(looks_like_key(b));
    // These sizes bound the random indexes drawn above; for example, B(14) is the last city.
    EXPECT_EQ(NPC_FIRST_NAMES().size(), 24u);
    EXPECT_EQ(NPC_LAST_NAMES().size(), 14u);
    EXPECT_EQ(NPC_CITIES().size(), 15u);
}
