#include <gtest/gtest.h>

#include <fstream>

#include "core/base/json_io.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

TEST(JsonFiles, KeepKeyOrderUtf8AndNumberKinds) {
    tvtest::TempDir dir;
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = 2.0;
    j["name"] = "Köln";
    j["list"] = Json::array();
    const fs::path p = dir.path() / "sub" / "x.json";
    write_json_file(p, j);
    const std::string text = read_file(p);
    EXPECT_EQ(text, "{\n  \"zeta\": 1,\n  \"alpha\": 2.0,\n  \"name\": \"Köln\",\n  \"list\": []\n}");
    Json back = read_json_file(p);
    EXPECT_EQ(back.begin().key(), "zeta");
    EXPECT_TRUE(back["zeta"].is_number_integer());
    EXPECT_TRUE(back["alpha"].is_number_float());
    // no temporary files are left beside it
    int files = 0;
    for (auto& e : fs::directory_iterator(p.parent_path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
}

TEST(JsonFiles, MissingOrBrokenGivesTheDefault) {
    tvtest::TempDir dir;
    EXPECT_EQ(read_json_file(dir.path() / "nope.json", Json::array()), Json::array());
    std::ofstream(dir.path() / "bad.json") << "{ broken";
    EXPECT_EQ(read_json_file(dir.path() / "bad.json", Json::object()), Json::object());
    EXPECT_EQ(read_json_file(dir.path(), Json::object()), Json::object());  // a folder
}

TEST(JsonFiles, FailedWriteThrowsAndLeavesNoLeftovers) {
    tvtest::TempDir dir;
    // A folder in the way of the final rename: the write must fail loudly
    // and clean up its temporary file.
    const fs::path p = dir.path() / "save.json";
    fs::create_directories(p / "inner");
    EXPECT_THROW(write_json_file(p, Json{{"week", 4}}), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(p / "inner"));
    int files = 0;
    for (auto& e : fs::directory_iterator(dir.path())) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
    // A parent that is a file cannot hold the new file either.
    std::ofstream(dir.path() / "plain") << "x";
    EXPECT_THROW(write_json_file(dir.path() / "plain" / "x.json", Json::object()), std::runtime_error);
}

TEST(JsonFiles, InvalidUtf8IsReplacedNotThrown) {
    Json j = {{"title", std::string("Caf\xE9")}};
    EXPECT_NO_THROW(dump_json(j));
}
