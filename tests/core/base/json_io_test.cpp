#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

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

TEST(JsonFiles, NestingDeeperThanTheLimitIsRefusedWithATagLine) {
    tvtest::TempDir dir;
    const auto nested = [](int levels, const std::string& inner = "") {
        return std::string(static_cast<size_t>(levels), '[') + inner + std::string(static_cast<size_t>(levels), ']');
    };
    struct Case { std::string text; bool read; } cases[] = {
        {nested(kMaxJsonDepth), true},
        {nested(kMaxJsonDepth + 1), false},
        {std::string(100000, '['), false},  // unclosed, as a hostile file has it
        {"{\"a\": " + nested(kMaxJsonDepth - 1) + "}", true},
        {"{\"a\": " + nested(kMaxJsonDepth) + "}", false},
        // Brackets inside texts, escaped quotes included, are no nesting.
        {"[\"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"]", true},
        // Nothing may follow a NUL byte: no JSON holds one.
        {std::string("[1]\0[", 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const fs::path p = dir.path() / "custom_events.json";
        std::ofstream(p, std::ios::binary) << c.text;
        testing::internal::CaptureStdout();
        const Json unread("unread");
        const Json got = read_json_file(p, unread);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got != unread, c.read);
        EXPECT_EQ(parse_json(c.text, unread) != unread, c.read);
        if (c.read) {
            EXPECT_NO_THROW(read_json_file_strict(p));
        } else {
            EXPECT_THROW(read_json_file_strict(p), std::exception);
        }
        const bool too_deep = !c.read && c.text.find('\0') == std::string::npos;
        EXPECT_EQ(printed, too_deep ? "[JSON] custom_events.json: nested deeper than 64 levels, not read\n" : "");
        EXPECT_EQ(read_file(p), c.text);  // never rewritten
    }
}

TEST(JsonFiles, AWriteRemovesTheTemporaryFilesOfDeadWritersOnly) {
    tvtest::TempDir dir;
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its pid now belongs to no one
    const std::string dead = std::to_string(child);
    const std::string own = std::to_string(::getpid());
    const std::string alive = std::to_string(::getppid());
    const std::set<std::string> stays = {
        "save.json.tmp" + own + "_7",     // a write of this process still running
        "save.json.tmp" + alive + "_0",   // another program's write still running
        "other.json.tmp" + dead + "_0",   // another target's
        "save.json.tmp" + dead,           // not the writer's pattern
        "save.json.tmpx_0",
        "save.json.tmp" + dead + "_0x",
    };
    for (const std::string& name : stays) std::ofstream(dir.path() / name) << "x";
    std::ofstream(dir.path() / ("save.json.tmp" + dead + "_0")) << std::string(4096, 'x');
    std::ofstream(dir.path() / ("save.json.tmp" + dead + "_12")) << "{";

    write_json_file(dir.path() / "save.json", Json{{"week", 5}});
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    std::set<std::string> want = stays;
    want.insert("save.json");
    EXPECT_EQ(left, want);
    EXPECT_EQ(read_json_file(dir.path() / "save.json"), (Json{{"week", 5}}));
}
