/*
 * Tests the helpers behind the editable custom tables: numbering new ids, filtering stored JSON
 * down to records and to one category, merging a saved gear page back into the stored file,
 * filling missing texts, and turning cells into numbers and back into text. The fixture loads
 * German before each test because cell_number and effect_summary depend on the language. Tests
 * that switch language set it for each check themselves. Record lists are built with the local ids
 * helper.
 */
#include <gtest/gtest.h>

#include "core/base/lang.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_tables.hpp"

using namespace tv;

namespace {

struct CustomTables : ::testing::Test {
    void SetUp() override { load_language("de"); }
};

// Builds an array of objects that each hold only an "id", shaped like a stored page.
Json ids(std::initializer_list<const char*> list) {
    Json out = Json::array();
    for (const char* id : list) out.push_back({{"id", id}});
    return out;
}

}  // namespace

TEST_F(CustomTables, NewNumberCountsOnAndSkipsIdsInUse) {
    struct Case {
        Json page;
        int n;
    };
    const Case cases[] = {
        {Json::array(), 1},
        {ids({"custom_dj_1", "custom_dj_2"}), 3},
        {ids({"custom_dj_1", "custom_dj_3"}), 4},  // after custom_dj_2 was deleted
        {ids({"custom_dj_3", "custom_dj_4", "x"}), 5},
        {ids({"custom_prod_3", "a"}), 3},  // another prefix is no clash
    };
    // The cases show the count starts at the number of records plus one and steps up past any id
    // already taken under the prefix. {dj_1, dj_3} gives 3, which is taken, so 4. {dj_3, dj_4, x}
    // gives 4, taken, so 5. {prod_3, a} gives 3, and custom_dj_3 is free.
    for (const auto& c : cases) EXPECT_EQ(next_custom_number("custom_dj_", custom_records(c.page)), c.n) << c.page.dump();
}

TEST_F(CustomTables, ReadingKeepsOnlyRecordsAndTheCategory) {
    // custom_records keeps the three objects, including {"id":"c"} without a category, and drops
    // the number, string and array. A top-level object instead of an array yields no records at
    // all.
    const Json file = Json::parse(R"([{"id":"a","cat":"dj"}, 3, "x", {"id":"b","cat":"prod"}, {"id":"c"}, [1]])");
    EXPECT_EQ(custom_records(file).size(), 3u);
    EXPECT_TRUE(custom_records(Json::parse(R"({"id":"a"})")).empty());
    const auto dj = gear_of_category(file, "dj");
    ASSERT_EQ(dj.size(), 1u);
    EXPECT_EQ(dj[0]["id"], "a");
}

TEST_F(CustomTables, GearSaveKeepsTheOtherCategoryAsStored) {
    const Json stored = Json::parse(
        R"([{"id":"d1","cat":"dj","price":1}, {"id":"p1","cat":"prod","quality":0.625}, {"id":"n"}, 7])");
    const std::vector<Json> page{Json::parse(R"({"id":"d9","cat":"dj"})")};
    // Stored entries outside the saved category keep their order, including the one without "cat"
    // and the bare 7. The old dj entry d1 is dropped, and the page is appended at the end.
    EXPECT_EQ(gear_file_after_save(stored, "dj", page),
              Json::parse(R"([{"id":"p1","cat":"prod","quality":0.625}, {"id":"n"}, 7, {"id":"d9","cat":"dj"}])"));
    // An unreadable or missing file keeps nothing but the page.
    EXPECT_EQ(gear_file_after_save(Json(), "prod", page), Json::array({page[0]}));
}

TEST_F(CustomTables, GearTextsFilledOnlyWhereMissing) {
    Json entry = Json::parse(R"({"id":"custom_dj_1","name":"Neu","cat":"prod","price":500,"name_de":"Alt","desc":"D"})");
    // The category is overwritten with "dj", while the existing name_de "Alt" stays. name_en is
    // filled from name, and desc_de and desc_en from desc.
    fill_gear_texts(entry, "dj");
    EXPECT_EQ(entry.dump(),
              R"({"id":"custom_dj_1","name":"Neu","cat":"dj","price":500,"name_de":"Alt","desc":"D",)"
              R"("name_en":"Neu","desc_de":"D","desc_en":"D"})");
}

TEST_F(CustomTables, CellTextsAndNumbers) {
    // The point is the decimal mark in both languages, the comma in German too.
    struct Read {
        const char* lang;
        const char* text;
        std::optional<double> value;
    };
    // In English only a dot marks decimals. In German both a comma and a dot are accepted, but
    // grouped thousands "1.234,5" and several commas are refused. Empty text, infinities, NaN and
    // the overflowing "1e999" give no value, and surrounding spaces are trimmed.
    const Read reads[] = {
        {"en", "abc", {}},     {"en", "128,5", {}},   {"en", "inf", {}},        {"en", "nan", {}},
        {"en", "", {}},        {"en", "1e999", {}},   {"en", " -0.2 ", -0.2},   {"en", "1.5", 1.5},
        {"de", "128,5", 128.5}, {"de", " -0,2 ", -0.2}, {"de", "0.50", 0.5},     {"de", "1.234,5", {}},
        {"de", "1,2,3", {}},   {"de", "inf", {}},     {"de", ",", {}},
    };
    for (const Read& r : reads) {
        load_language(r.lang);
        EXPECT_EQ(cell_number(r.text), r.value) << r.lang << " \"" << r.text << "\"";
    }
    // Restores German for the plain_text and two_decimals checks that follow.
    load_language("de");

    struct Case {
        Json value;
        std::string text;
    };
    // Null shows as "0". An integer 500 and a float 500.0 keep their own forms, and strings pass
    // through unchanged.
    const Case cases[] = {{Json(), "0"}, {500, "500"}, {500.0, "500.0"}, {0.005, "0.005"}, {"abc", "abc"}};
    for (const auto& c : cases) EXPECT_EQ(plain_text(c.value), c.text) << c.value.dump();

    // 0.625 is exact in binary, and this tie comes out as "0.62".
    EXPECT_EQ(two_decimals(0.625), "0.62");
    EXPECT_EQ(two_decimals(0.005), "0.01");  // just above the half in binary
    EXPECT_EQ(two_decimals(9.99), "9.99");
    EXPECT_EQ(signed_two_decimals(0.4), "+0.40");
    EXPECT_EQ(signed_two_decimals(-0.3), "-0.30");
    // Zero is shown with a plus sign.
    EXPECT_EQ(signed_two_decimals(0.0), "+0.00");
}

TEST_F(CustomTables, BuiltInPiratedSoftwareShowsItsFigures) {
    const Json* daw = nullptr;
    // The loop keeps the last row with this id, and the assert below guards the dereference.
    for (const auto& row : SOFTWARE_CATALOG())
        if (row["id"] == "pirated_daw") daw = &row;
    ASSERT_TRUE(daw);
    EXPECT_EQ(two_decimals((*daw)["monthly"].get<double>()) + "€", "0.00€");
    EXPECT_EQ(two_decimals((*daw)["onetime"].get<double>()) + "€", "0.00€");
    EXPECT_EQ(signed_two_decimals((*daw)["prod_quality"].get<double>()), "-0.30");
    EXPECT_EQ(signed_two_decimals((*daw)["dj_quality"].get<double>()), "+0.00");
}

TEST_F(CustomTables, EffectSummaryNamesTheNonZeroEffects) {
    struct Case {
        const char* event;
        const char* summary;
    };
    // The effects are money, fans and reputation. Zero, missing or non-number values are left out,
    // and fans 2.9 shows as 2. The parts are joined by two spaces, and with nothing left the
    // result is a dash.
    const Case cases[] = {
        {R"({"money":500,"fans":0,"reputation":-3})", "+500€  -3 Ruf"},
        {R"({"money":0,"fans":0,"reputation":0})", "–"},
        {R"({})", "–"},
        {R"({"money":-200,"fans":12,"reputation":1})", "-200€  +12 Fans  +1 Ruf"},
        {R"({"money":"lots","fans":2.9})", "+2 Fans"},
    };
    for (const auto& c : cases) EXPECT_EQ(effect_summary(Json::parse(c.event)), c.summary) << c.event;
    // After switching to English the reputation label changes. The next test's SetUp loads German
    // again.
    load_language("en");
    EXPECT_EQ(effect_summary(Json::parse(R"({"reputation":-3})")), "-3 rep");
}
