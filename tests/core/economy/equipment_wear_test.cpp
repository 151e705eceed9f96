/*
 * Checks equipment wear and venue crowd modifiers. tick_equipment_wear adds the wear rate of the
 * player's dj_equipment on each call, warns when wear crosses 0.7, and from 0.95 rolls for a
 * breakdown that charges the repair cost and sets wear back to 0.3. get_venue_crowd_modifier
 * combines a venue's character, the player's reputation and the genres in their music library.
 * Scripted values show when a tick asks for a random value at all.
 */
#include <gtest/gtest.h>

#include "core/economy/equipment_wear.hpp"
#include "core/base/lang.hpp"
#include "core/player/player.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tvtest;

namespace {

// A library entry with a title and one tag, genre or style, set to the given value.
Json entry_with(const char* key, const std::string& value) {
    Json t = Json::object();
    t["title"] = "x";
    t[key] = value;
    return t;
}

}  // namespace

TEST(EquipmentWear, TablesHaveTheirShape) {
    EXPECT_EQ(WEAR_RATES().size(), 6u);
    EXPECT_EQ(VENUE_PERSONALITIES().size(), 8u);
    struct Case {
        const char* id;
        double rate, repair;
    };
    const Case cases[] = {{"ctrl_cheap", 0.008, 80},   {"ctrl_mid", 0.005, 180},
                          {"ctrl_pro", 0.003, 350},    {"cdj_setup", 0.002, 800},
                          {"full_booth", 0.001, 2000}, {"technics", 0.004, 400},
                          {"custom_dj_1", 0.004, 300}};
    for (const auto& c : cases) {
        EXPECT_EQ(wear_rate_for(c.id), c.rate) << c.id;
        EXPECT_EQ(repair_cost_for(c.id), c.repair) << c.id;
    }
}

TEST(EquipmentWear, WarnsOnceWhenCrossingSeventyPercent) {
    auto r = std::make_shared<ScriptedRandom>(Script{});  // nothing is drawn below 0.95
    ScopedRng scope(r);
    Player p("Me", "#FA4C29");
    // 0.695 + 0.008 = 0.703 crosses 0.7 and gives one warning naming the id in capitals; the next
    // tick to 0.711 stays silent.
    p.equipment_wear["ctrl_cheap"] = 0.695;
    auto events = tick_equipment_wear(p);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "bad");
    EXPECT_EQ(events[0].text, t("event_equipment_worn", {{"eq", "CTRL_CHEAP"}}));
    EXPECT_NEAR(p.equipment_wear["ctrl_cheap"], 0.703, 1e-12);
    EXPECT_TRUE(tick_equipment_wear(p).empty());  // already above

    // A new player's ctrl_cheap wears from nothing to 0.008 without any event.
    Player fresh("New", "#FA4C29");
    EXPECT_TRUE(tick_equipment_wear(fresh).empty());
    EXPECT_DOUBLE_EQ(fresh.equipment_wear.at("ctrl_cheap"), 0.008);

    Player busy("Busy", "#FA4C29");
    // Five gigs this month raise the rate by half: 0.004 × 1.5 = 0.006.
    busy.gigs_this_month = 5;
    busy.dj_equipment = "custom_dj_1";
    tick_equipment_wear(busy);
    EXPECT_DOUBLE_EQ(busy.equipment_wear.at("custom_dj_1"), 0.004 * 1.5);

    Player none("None", "#FA4C29");
    // With no equipment there is no wear entry and no event.
    none.dj_equipment = "";
    EXPECT_TRUE(tick_equipment_wear(none).empty());
    EXPECT_TRUE(none.equipment_wear.empty());
}

TEST(EquipmentWear, BreakdownIsRolledFromNinetyFivePercent) {
    Player p("Me", "#FA4C29");
    p.money = 100;
    p.equipment_wear["ctrl_cheap"] = 0.95;
    {
        // At 0.95 each tick rolls once: 0.3 spares the gear and wear rises to 0.958, while 0.29
        // breaks it, takes the 80 repair from 100 and sets wear to 0.3.
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.3)});
        ScopedRng scope(r);
        EXPECT_TRUE(tick_equipment_wear(p).empty());
        EXPECT_EQ(p.equipment_wear["ctrl_cheap"], 0.958);
        EXPECT_TRUE(r->finished());
    }
    {
        auto r = std::make_shared<ScriptedRandom>(Script{R(0.29)});
        ScopedRng scope(r);
        auto events = tick_equipment_wear(p);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].text, t("event_equipment_broke", {{"cost", 80}}));
        EXPECT_EQ(p.money, 20);
        EXPECT_EQ(p.equipment_wear["ctrl_cheap"], 0.3);
    }
    // From 0.3 the warning can come again.
    p.equipment_wear["ctrl_cheap"] = 0.699;
    EXPECT_EQ(tick_equipment_wear(p).size(), 1u);
}

TEST(EquipmentWear, BreakdownIntoDebtReportsTheBalance) {
    Player p("Me", "#FA4C29");
    // 59.6 - 80 = -20.4; the event text shows the balance in whole euros, -20, with no decimals.
    p.money = 59.6;
    p.equipment_wear["ctrl_cheap"] = 0.99;
    auto r = std::make_shared<ScriptedRandom>(Script{R(0.0)});
    ScopedRng scope(r);
    auto events = tick_equipment_wear(p);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(p.money, -20.4, 1e-9);
    EXPECT_EQ(events[0].text, "💥 Dein Equipment ist kaputt! Reparatur: 80€ – Kontostand jetzt -20€");
    EXPECT_EQ(events[0].text.find("-20."), std::string::npos);
}

TEST(EquipmentWear, CrowdModifierByCharacterReputationAndCollection) {
    Player p("Me", "#FA4C29");
    p.reputation = 30;
    // At reputation 30 a venue without character stays 1.0, club_mittel needs 40 and gives 0.6,
    // and club_klein has no collection to judge and stays 1.0; festival_main still gives 0.6 at
    // 87.9.
    EXPECT_EQ(get_venue_crowd_modifier("warehouse", p), 1.0);      // no character
    EXPECT_EQ(get_venue_crowd_modifier("club_mittel", p), 0.6);    // needs 40
    EXPECT_EQ(get_venue_crowd_modifier("club_klein", p), 1.0);     // empty collection
    p.reputation = 87.9;
    EXPECT_EQ(get_venue_crowd_modifier("festival_main", p), 0.6);

    Player c("C", "#FA4C29");
    c.reputation = 50;
    // Three TECHNO tracks leave bar_klein at 1.0; the fourth lifts it to 1.1.
    for (int i = 0; i < 3; ++i) c.music_library.push_back(entry_with("genre", "TECHNO"));
    EXPECT_EQ(get_venue_crowd_modifier("bar_klein", c), 1.0);
    c.music_library.push_back(entry_with("style", "TECHNO"));  // no genre: its style counts
    EXPECT_DOUBLE_EQ(get_venue_crowd_modifier("bar_klein", c), 1.1);
    // With six TRANCE tracks added, club_klein gives 1.1 - 0.15 = 0.95.
    for (int i = 0; i < 6; ++i) c.music_library.push_back(entry_with("genre", "TRANCE"));
    EXPECT_DOUBLE_EQ(get_venue_crowd_modifier("club_klein", c), 1.1 - 0.15);

    // Catalogue spelling does not match the capitals of the table.
    Player shop("S", "#FA4C29");
    shop.reputation = 50;
    for (int i = 0; i < 10; ++i) {
        Json t = entry_with("genre", "Electronic");
        t["style"] = "Techno";
        shop.music_library.push_back(t);
    }
    EXPECT_EQ(get_venue_crowd_modifier("bar_klein", shop), 1.0);
}
