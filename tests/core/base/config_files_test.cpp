/*
 * Tests the config-file helpers: a one-line JSON writer, a home config that merges new keys into
 * what is already there, a settings file rewritten on one line, and asset lookup that prefers a
 * copy under the user data folder. These tests read and write the real home config, settings and
 * assets paths. They expect to start with no usable home config present.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/base/config_files.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

TEST(JsonLine, OneLineWithBlanksAfterColonsAndCommas) {
    EXPECT_EQ(dump_json_line(Json{{"fullscreen", true}}), "{\"fullscreen\": true}");
    Json nested = Json::object();
    nested["a"] = Json::array({1, "ü", nullptr});
    nested["b"] = Json{{"c", 2.5}};
    EXPECT_EQ(dump_json_line(nested), "{\"a\": [1, \"ü\", null], \"b\": {\"c\": 2.5}}");
    EXPECT_EQ(dump_json_line(Json::object()), "{}");
}

TEST(HomeConfig, KeepsOtherKeysAndNeverOverwritesABrokenFile) {
    // With no home config yet, the read gives an empty object and every flag reads as false.
    EXPECT_EQ(read_home_config(), Json::object());
    EXPECT_FALSE(home_config_flag("eula_accepted"));

    // Another writer's keys survive, in their order, non-ASCII kept.
    write_json_file(home_config_path(), Json{{"hide_catalog_hint", true}, {"note", "Grüße"}});
    ASSERT_TRUE(update_home_config(Json{{"eula_accepted", true}}));
    // The merged home config is written indented by two spaces, unlike settings. The new key goes
    // after the keys that were already there.
    EXPECT_EQ(read_file(home_config_path()),
              "{\n  \"hide_catalog_hint\": true,\n  \"note\": \"Grüße\",\n  \"eula_accepted\": true\n}");
    EXPECT_TRUE(home_config_flag("eula_accepted"));

    // Not JSON, or JSON that is no object: left exactly as it is.
    for (const std::string broken : {"{ broken", "[1, 2]", "\"text\""}) {
        { std::ofstream(home_config_path(), std::ios::trunc) << broken; }
        // Each broken text makes the update refuse, and the read-back shows the file was left
        // untouched rather than replaced.
        EXPECT_FALSE(update_home_config(Json{{"eula_accepted", true}})) << broken;
        EXPECT_EQ(read_file(home_config_path()), broken);
        EXPECT_FALSE(home_config_flag("eula_accepted"));
    }
    // A flag that is not a boolean true does not count.
    write_json_file(home_config_path(), Json{{"eula_accepted", "yes"}});
    // The string "yes" is not a boolean true, so the flag stays false.
    EXPECT_FALSE(home_config_flag("eula_accepted"));
}

TEST(Settings, OneLineFileAndUnreadableCountsAsEmpty) {
    const fs::path p = userdata_path("settings.json");
    ASSERT_TRUE(update_settings(Json{{"fullscreen", true}}));
    EXPECT_EQ(read_file(p), "{\"fullscreen\": true}");
    EXPECT_TRUE(fullscreen_setting());

    write_json_file(p, Json{{"volume", 3}, {"fullscreen", true}});
    ASSERT_TRUE(update_settings(Json{{"fullscreen", false}}));
    // Existing keys keep their place and only the fullscreen value changes, so volume stays first
    // on the line.
    EXPECT_EQ(read_file(p), "{\"volume\": 3, \"fullscreen\": false}");

    { std::ofstream(p, std::ios::trunc) << "not json"; }
    // Unreadable text reads as an empty object. The next update then writes a fresh file from that
    // empty object instead of failing.
    EXPECT_EQ(read_settings(), Json::object());
    ASSERT_TRUE(update_settings(Json{{"fullscreen", true}}));
    EXPECT_EQ(read_file(p), "{\"fullscreen\": true}");
}

TEST(Settings, FullScreenTakesAnyTrueValue) {
    const fs::path p = userdata_path("settings.json");
    const std::pair<std::string, bool> cases[] = {
        {R"({"fullscreen": true})", true},   {R"({"fullscreen": 1})", true},
        {R"({"fullscreen": "x"})", true},    {R"({"fullscreen": [0]})", true},
        {R"({"fullscreen": false})", false}, {R"({"fullscreen": null})", false},
        {R"({"fullscreen": 0})", false},     {R"({"fullscreen": ""})", false},
        {R"({"fullscreen": {}})", false},    {R"({})", false},
        {R"([true])", false},                {"not json", false},
    };
    // Truthy values count as on: a nonzero number, a nonempty string or a nonempty array. Zero,
    // null, an empty string, an empty object, a non-object top level and non-JSON text all give
    // false.
    for (const auto& [text, want] : cases) {
        { std::ofstream(p, std::ios::trunc) << text; }
        EXPECT_EQ(fullscreen_setting(), want) << text;
    }
    fs::remove(p);
    // With no settings file at all, fullscreen is off.
    EXPECT_FALSE(fullscreen_setting());
}

TEST(AssetPath, UsersOwnCopyComesFirst) {
    EXPECT_EQ(asset_path("game_bg.png"), assets_dir() / "game_bg.png");
    const fs::path own = userdata_path() / "assets" / "game_bg.png";
    fs::create_directories(own.parent_path());
    std::ofstream(own) << "png";
    // Once a file of that name exists under the user data assets folder, it wins. Other names
    // still resolve to the shared assets folder.
    EXPECT_EQ(asset_path("game_bg.png"), own);
    EXPECT_EQ(asset_path("studio_0.png"), assets_dir() / "studio_0.png");
}
