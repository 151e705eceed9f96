// The clubs page's rules without a window: the form's record, adding into
// the list, the fields an edit brings along and the table's cells.

#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/content/club_form.hpp"

using namespace tv;

// The id is trimmed, lowered and its inner spaces turned to underscores ("  My Room 2 " →
// "my_room_2"). Every field the form leaves unset shows its default, and comparing the whole dump
// also fixes the key order.
TEST(ClubForm, FormGivesTheRecordInSavedOrder) {
    ClubForm form;
    form.city_id = "berlin";
    form.id = "  My Room 2 ";
    form.fee = 333;
    const Json club = club_from_form(form);
    EXPECT_EQ(club.dump(),
              R"({"city_id":"berlin","id":"my_room_2","name":"My Club","name_de":"My Club","name_en":"My Club",)"
              R"("club_name":"My Club","capacity":500,"min_rep":20,"min_stage":0,"base_fee":333,"max_fee":499,)"
              R"("fee_base":333,"desc":"","desc_de":"","desc_en":"","styles":["Techno"],"bpm_range":[125,145],)"
              R"("prestige":1,"personality":"fair","_custom":true})");
    // club_cells shows a known city id as its name and code: "berlin" → "Berlin (DE)".
    EXPECT_EQ(club_cells(club)[0], "Berlin (DE)");

    // An emptied style list still saves ["Techno"] and the name is trimmed. Lowering also reaches
    // a non-ASCII capital: "ÄRA Klub" → "ära_klub".
    form.styles.clear();
    form.name = " Tresor ";
    form.id = "ÄRA Klub";
    const Json other = club_from_form(form);
    EXPECT_EQ(other["styles"], Json::array({"Techno"}));
    EXPECT_EQ(other["name_en"], "Tresor");
    EXPECT_EQ(other["id"], "ära_klub");
}

// An all-blank id is refused and leaves the list as it was. "A" matches the existing "a", so that
// row is overwritten at index 0 and the list does not grow. The new id "c" goes to the end.
TEST(ClubForm, AddRefusesAnEmptyIdAndReplacesBySameIdInPlace) {
    std::vector<Json> clubs = {{{"city_id", "berlin"}, {"id", "a"}}, {{"city_id", "london"}, {"id", "b"}}};
    ClubForm form;
    form.id = "   ";
    const Outcome refused = add_club(clubs, form);
    EXPECT_FALSE(refused.done);
    EXPECT_EQ(refused.key, "ed_dlg_club_id_req");
    EXPECT_EQ(clubs.size(), 2u);

    form.id = "A";
    form.city_id = "hamburg";
    ASSERT_TRUE(add_club(clubs, form).done);
    ASSERT_EQ(clubs.size(), 2u);
    EXPECT_EQ(clubs[0]["city_id"], "hamburg");
    form.id = "c";
    ASSERT_TRUE(add_club(clubs, form).done);
    EXPECT_EQ(clubs.back()["id"], "c");
}

// club_after_edit copies the three club_name fields into the name fields and base_fee into
// fee_base. The float type is checked on its own, so an integer 1000 would fail.
TEST(ClubForm, EditFollowUpsTakeTheDialogsNamesAndFee) {
    Json club = club_from_form(ClubForm{});
    club["club_name"] = "Keller";
    club["club_name_de"] = "Keller";
    club["club_name_en"] = "Cellar";
    club["base_fee"] = 1000.0;
    club_after_edit(club);
    EXPECT_EQ(club["name"], "Keller");
    EXPECT_EQ(club["name_de"], "Keller");
    EXPECT_EQ(club["name_en"], "Cellar");
    EXPECT_TRUE(club["fee_base"].is_number_float());
    EXPECT_EQ(club["fee_base"], 1000.0);
    EXPECT_EQ(club["max_fee"], 1500);
}

// A row lacking fields gets the defaults shown in the first case, and an unknown city id is shown
// as written. fee_base stands in when base_fee is missing, and styles are joined with ", ".
TEST(ClubForm, CellsFallBackForHandMadeEntries) {
    const std::vector<std::pair<Json, std::array<std::string, 9>>> cases = {
        {Json::object(), {"", "", "", "500", "20", "1", "300", "Techno", ""}},
        {{{"city_id", "atlantis"}, {"fee_base", 250}, {"styles", {"House", "Disco"}}},
         {"atlantis", "", "", "500", "20", "1", "250", "House, Disco", ""}},
        {{{"city_id", "london"}, {"base_fee", 99.5}, {"min_stage", 3}},
         {"London (GB)", "", "", "500", "20", "3", "99.5", "Techno", ""}},
    };
    for (const auto& [club, cells] : cases) EXPECT_EQ(club_cells(club), cells) << club.dump();
}
