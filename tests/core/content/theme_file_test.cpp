// The theme tab's rules without a window: which typed colours count, what the
// widgets take from a theme, and the shareable file written and read back.

#include <gtest/gtest.h>

#include <fstream>

#include "core/base/json_io.hpp"
#include "core/content/theme_file.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

// A typed colour counts only as six hex digits, with or without a leading hash. It is trimmed and
// uppercased. Wrong length, non-hex digits, empty text and a double hash give no colour.
TEST(ThemeFile, TypedColoursCountOnlyAsHashAndSixHexDigits) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"fa4c29", "#FA4C29"},  {"#fa4c29", "#FA4C29"}, {"  #00dcC8 ", "#00DCC8"},
        {"#FA4C2", std::nullopt}, {"#GGGGGG", std::nullopt}, {"", std::nullopt},
        {"#FA4C299", std::nullopt}, {"##FA4C2", std::nullopt},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(theme_colour(typed), expected) << typed;

    // collect_theme drops BG and CYAN because they fail theme_colour. It keeps the normalised
    // ORANGE and WHITE, then appends font_family and font_size.
    const Json theme = collect_theme({{"ORANGE", "fa4c29"}, {"BG", "#FA4C2"}, {"CYAN", "#GGGGGG"}, {"WHITE", "#f0f0ff"}},
                                     "Liberation Mono", 15);
    EXPECT_EQ(theme.dump(), R"({"ORANGE":"#FA4C29","WHITE":"#F0F0FF","font_family":"Liberation Mono","font_size":15})");
}

TEST(ThemeFile, WidgetValuesFallBackToDefaultsAndKeepTheSizeInRange) {
    const Json defaults = {{"BG", "#06060e"}, {"ORANGE", "#FA4C29"}};
    // The font size is clamped to 10..18, so 30 gives 18 and 2 gives 10. A missing size gives 13,
    // and a missing family gives "Courier New".
    const auto v = theme_widget_values({{"font_size", 30}, {"ORANGE", "#aabbcc"}}, defaults);
    EXPECT_EQ(v.font_size, 18);
    EXPECT_EQ(v.font_family, "Courier New");
    // There are 16 colour slots in a fixed order. BG comes from the defaults, uppercased. ORANGE
    // comes from the theme. BG2 is in neither, so it gets "#FFFFFF".
    ASSERT_EQ(v.colours.size(), 16u);
    EXPECT_EQ(v.colours[0], (std::pair<std::string, std::string>{"BG", "#06060E"}));
    EXPECT_EQ(v.colours[5], (std::pair<std::string, std::string>{"ORANGE", "#AABBCC"}));
    EXPECT_EQ(v.colours[1], (std::pair<std::string, std::string>{"BG2", "#FFFFFF"}));
    EXPECT_EQ(theme_widget_values({{"font_size", 2}}, defaults).font_size, 10);
    EXPECT_EQ(theme_widget_values(Json::object(), defaults).font_size, 13);

    // Values of the wrong JSON type throw ThemeFileError instead of falling back to the defaults.
    for (const Json& bad : {Json{{"BG", 5}}, Json{{"font_family", Json::array()}}, Json{{"font_size", "big"}}})
        EXPECT_THROW(theme_widget_values(bad, defaults), ThemeFileError) << bad.dump();
}

TEST(ThemeFile, ExportWritesMetaFirstAndImportDropsIt) {
    tvtest::TempDir dir;
    // ".json" is appended unless the name already ends in it.
    const fs::path path = theme_export_path(dir.path() / "Mein Thema");
    EXPECT_EQ(path.filename(), "Mein Thema.json");
    EXPECT_EQ(theme_export_path(dir.path() / "x.json").filename(), "x.json");

    write_theme_export(path, collect_theme({{"BG", "#101010"}}, "Schrift Ö", 12), "2026-12-13");
    // "_meta" comes first, with the name taken from the file stem and "created" from the date
    // argument. The theme's own keys follow in order, indented by two spaces, with no final
    // newline.
    EXPECT_EQ(read_file(path),
              "{\n  \"_meta\": {\n    \"name\": \"Mein Thema\",\n    \"version\": \"3.3.0\",\n"
              "    \"created\": \"2026-12-13\",\n    \"game\": \"TONVELARWERKHOF DJ Simulator\"\n  },\n"
              "  \"BG\": \"#101010\",\n  \"font_family\": \"Schrift Ö\",\n  \"font_size\": 12\n}");
    // Importing drops "_meta". holds_theme_key is true for this theme and false for an object
    // without any theme key.
    const Json back = read_theme_import(path);
    EXPECT_EQ(back.dump(), R"({"BG":"#101010","font_family":"Schrift Ö","font_size":12})");
    EXPECT_TRUE(holds_theme_key(back));
    EXPECT_FALSE(holds_theme_key(Json{{"other", 1}}));

    const std::vector<std::pair<const char*, const char*>> bad = {
        {"list.json", "[1, 2]"}, {"broken.json", "{\"BG\": "}, {"text.json", "hello"}};
    // Non-object JSON, cut-off JSON and plain text all throw ThemeFileError, as does a missing
    // file below. Writing to a path that is a directory throws runtime_error.
    for (const auto& [name, text] : bad) {
        std::ofstream(dir.path() / name) << text;
        EXPECT_THROW(read_theme_import(dir.path() / name), ThemeFileError) << name;
    }
    EXPECT_THROW(read_theme_import(dir.path() / "absent.json"), ThemeFileError);
    fs::create_directories(dir.path() / "blocked.json");
    EXPECT_THROW(write_theme_export(dir.path() / "blocked.json", Json::object(), "2026-12-13"), std::runtime_error);
}
