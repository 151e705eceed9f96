// The player's own styles: reading every shape the file may have, the add
// form's rules, committed cells and a save that enters the ranges.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/styles.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// Fixture for the custom style tests. STYLE_BPM() is a table shared across tests, so it is reset
// both before and after each test; without this, ranges entered by one test's save would still be
// there in the next. write() stores raw text in the user-data custom_styles.json file that
// read_custom_styles reads.
struct CustomStyles : ::testing::Test {
    void SetUp() override { STYLE_BPM().reset(); }
    void TearDown() override { STYLE_BPM().reset(); }
    static void write(const std::string& text) { write_file_atomic(userdata_path("custom_styles.json"), text); }
};

}  // namespace

TEST_F(CustomStyles, ReadsNamesRecordsAndSkipsTheRest) {
    // The array mixes a bare name, a full record and three other entries (a number, null and a
    // nested array), and only the first two survive as styles.
    write(R"(["Gloom", {"name": "Rave", "bpm_lo": 140, "bpm_hi": 150, "aliases": "r"}, 5, null, ["x"]])");
    const CustomStylesRead read = read_custom_styles();
    EXPECT_FALSE(read.unreadable);
    ASSERT_EQ(read.styles.size(), 2u);
    EXPECT_EQ(custom_style_cell(read.styles[0], 0), "Gloom");
    // Cells are indexed 0 name, 1 low tempo, 2 high tempo, 3 aliases. The bare name "Gloom" reads
    // back with 125 and 145 and an empty alias cell.
    EXPECT_EQ(custom_style_cell(read.styles[0], 1), "125");
    EXPECT_EQ(custom_style_cell(read.styles[0], 2), "145");
    EXPECT_EQ(custom_style_cell(read.styles[0], 3), "");
    EXPECT_EQ(custom_style_cell(read.styles[1], 2), "150");

    // Names come back as records.
    save_custom_styles(read.styles);
    // Passing -1 gives the compact one-line dump. The bare name is written back as a full record,
    // and a record without aliases is written without an "aliases" key.
    EXPECT_EQ(dump_json(read_json_file_strict(userdata_path("custom_styles.json")), -1),
              R"([{"name":"Gloom","bpm_lo":125,"bpm_hi":145},{"name":"Rave","bpm_lo":140,"bpm_hi":150,"aliases":"r"}])");
}

TEST_F(CustomStyles, UnreadableFilesAreToldApartFromMissingOnes) {
    fs::remove(userdata_path("custom_styles.json"));
    EXPECT_FALSE(read_custom_styles().unreadable);
    // The three texts are an object instead of an array, a cut-off array, and arrays nested 100
    // deep. Each one sets unreadable and yields no styles, while a missing file does not set
    // unreadable.
    for (const std::string& text : {std::string("{\"a\": 1}"), std::string("[1,"), std::string(100, '[') + std::string(100, ']')}) {
        write(text);
        const CustomStylesRead read = read_custom_styles();
        EXPECT_TRUE(read.unreadable) << text;
        EXPECT_TRUE(read.styles.empty()) << text;
    }
}

TEST_F(CustomStyles, AddFollowsTheFormsRules) {
    std::vector<Json> styles;
    struct Case {
        std::string name;
        int lo, hi;
        bool added;
    };
    // The cases run in order on one shared list, so the last case fails only because the third one
    // has already added "techno".
    const std::vector<Case> cases = {
        {"  ", 125, 145, false},     // empty after trimming
        {"Techno", 125, 145, false},  // built in
        {"techno", 150, 130, true},   // another style; range put in order
        {" techno ", 125, 145, false},  // now a custom one
    };
    for (const auto& c : cases) {
        // check_add_custom_style gives a falsy result when a name is accepted, so its negation is
        // compared with added. add_custom_style is still called for every case, and its done flag
        // must agree.
        EXPECT_EQ(!check_add_custom_style(styles, c.name), c.added) << c.name;
        EXPECT_EQ(add_custom_style(styles, c.name, c.lo, c.hi, " a , b ").done, c.added) << c.name;
    }
    ASSERT_EQ(styles.size(), 1u);
    // The range 150..130 is stored as 130..150. The aliases " a , b " are trimmed only at the
    // ends, giving "a , b".
    EXPECT_EQ(dump_json(styles[0], -1), R"({"name":"techno","bpm_lo":130,"bpm_hi":150,"aliases":"a , b"})");
}

TEST_F(CustomStyles, CellsTakeTrimmedTextsAndWholeTempos) {
    std::vector<Json> styles = {Json{{"name", "A"}, {"bpm_lo", 120}, {"bpm_hi", 130}}};
    EXPECT_TRUE(edit_custom_style(styles, 0, 0, "  B "));
    EXPECT_TRUE(edit_custom_style(styles, 0, 1, "300"));  // no range check in the table
    // Tempo cells take whole numbers only, so "12.5" and "fast" are refused and bpm_hi stays 130.
    EXPECT_FALSE(edit_custom_style(styles, 0, 2, "12.5"));
    EXPECT_FALSE(edit_custom_style(styles, 0, 2, "fast"));
    EXPECT_FALSE(edit_custom_style(styles, 3, 0, "C"));  // no such row
    EXPECT_TRUE(edit_custom_style(styles, 0, 3, " x, "));
    // Traced: " B " is trimmed to "B", bpm_lo becomes 300, bpm_hi keeps 130, and " x, " is trimmed
    // to "x,".
    EXPECT_EQ(dump_json(styles[0], -1), R"({"name":"B","bpm_lo":300,"bpm_hi":130,"aliases":"x,"})");
}

TEST_F(CustomStyles, SaveEntersNamesAndAliasesUntilAStyleLacksARange) {
    const std::vector<Json> styles = {
        Json{{"name", "Gloom"}, {"bpm_lo", 300}, {"bpm_hi", 145}, {"aliases", " dark gloom ,  Techno ,"}},
        Json{{"name", "Broken"}, {"bpm_lo", "x"}, {"bpm_hi", 140}},
        Json{{"name", "After"}, {"bpm_lo", 100}, {"bpm_hi", 110}},
    };
    // Gloom's range 300/145 is entered as {145, 300}. Its aliases are split at commas and trimmed,
    // and the empty piece is not entered, so "" finds nothing. Broken's text tempo stops the
    // entering, which leaves After out of the table.
    save_custom_styles(styles);
    EXPECT_EQ(STYLE_BPM().get("Gloom"), (BpmRange{145, 300}));
    EXPECT_EQ(STYLE_BPM().get("dark gloom"), (BpmRange{145, 300}));
    EXPECT_EQ(STYLE_BPM().get("Techno"), (BpmRange{145, 300}));  // an alias replaces a built-in range
    EXPECT_FALSE(STYLE_BPM().get(""));
    EXPECT_FALSE(STYLE_BPM().get("After"));
    // The file is written as typed, the bad tempo included.
    EXPECT_EQ(read_json_file_strict(userdata_path("custom_styles.json")), Json(styles));
}

TEST_F(CustomStyles, FailedSaveKeepsTheFileAndTheTable) {
    fs::remove(userdata_path("custom_styles.json"));
    // A directory standing where the file should be makes the write fail. The save throws
    // runtime_error and leaves Gloom out of the tempo table.
    fs::create_directory(userdata_path("custom_styles.json"));
    EXPECT_THROW(save_custom_styles({Json{{"name", "Gloom"}, {"bpm_lo", 1}, {"bpm_hi", 2}}}), std::runtime_error);
    EXPECT_FALSE(STYLE_BPM().get("Gloom"));
}
