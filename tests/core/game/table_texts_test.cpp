// The game's tables hand their texts up as keys: every key a table names has
// a German and an English text, so no table shows a bare key or another
// language's words in either language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/career/event_planner.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/calendar.hpp"
#include "core/growth/network.hpp"
#include "core/growth/skilltree.hpp"
#include "core/growth/tour.hpp"

using namespace tv;

namespace {

std::vector<std::string> table_keys() {
    std::vector<std::string> keys;
    for (const SkillDef& s : SKILLS()) keys.insert(keys.end(), {s.name_key, s.desc_key});
    for (const EndgameGoal& g : ENDGAME_GOALS()) keys.insert(keys.end(), {g.name_key, g.desc_key});
    for (const DigitalCampaign& c : DIGITAL_CAMPAIGNS()) keys.insert(keys.end(), {c.name_key, c.desc_key});
    for (const EventFormat& f : EVENT_FORMATS()) keys.insert(keys.end(), {f.name_key, f.desc_key});
    for (const NpcRole& r : NPC_ROLES()) keys.insert(keys.end(), {r.title_key, r.benefit_key});
    for (const std::string& k : NPC_BACKSTORY_KEYS()) keys.push_back(k);
    for (const TourTemplate& tour : TOUR_TEMPLATES()) keys.push_back(tour.name_key);
    for (const WorldCity& c : WORLD_CITIES()) keys.push_back(c.desc_key);
    for (const std::string_view k : MONTH_KEYS()) keys.emplace_back(k);
    for (const auto* table : {&EQUIPMENT_CATALOG(), &SOFTWARE_CATALOG(), &DISTRIBUTOR_CATALOG(), &VENUES()})
        for (const Json& row : *table)
            for (const char* field : {"name_key", "desc_key"})
                if (row.contains(field)) keys.push_back(row[field].get<std::string>());
    return keys;
}

}  // namespace

TEST(TableTexts, EveryKeyATableNamesHasBothLanguages) {
    const Json de = read_json_file_strict(assets_dir() / "lang" / "de.json");
    const Json en = read_json_file_strict(assets_dir() / "lang" / "en.json");
    const std::vector<std::string> keys = table_keys();
    ASSERT_GT(keys.size(), 200u);
    for (const std::string& key : keys) {
        EXPECT_TRUE(de.contains(key) && !de[key].get<std::string>().empty()) << "German text missing: " << key;
        EXPECT_TRUE(en.contains(key) && !en[key].get<std::string>().empty()) << "English text missing: " << key;
    }
}

// A contract keeps the clause texts of the day it was signed; the page
// reads a known clause in the current language, an unknown one as stored.
TEST(TableTexts, ASignedClauseReadsInTheCurrentLanguage) {
    load_language("de");
    const ContractClause social = CONTRACT_CLAUSES()[2];
    EXPECT_EQ(social.text, "Social-Media-Pflicht: 2 Posts/Woche");
    load_language("en");
    EXPECT_EQ(clause_text(social), "Social media duty: 2 posts/week");
    EXPECT_EQ(clause_text(ContractClause{"gone", "Alte Klausel", "", true}), "Alte Klausel");
    load_language("de");
}
