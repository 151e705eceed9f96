#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/base/version.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {
struct InstalledProgram : ::testing::Test {
    tvtest::TempDir prog;
    void SetUp() override {
        fs::create_directories(prog.path() / "userdata" / "sub");
        std::ofstream(prog.path() / "userdata" / "language.json") << "{\"language\": \"de\"}";
        std::ofstream(prog.path() / "userdata" / "custom_styles.json") << "[]";
        std::ofstream(prog.path() / "userdata" / "sub" / "ignored.json") << "[]";
        set_path_layout_for_testing(PathLayout{prog.path(), false});
        reset_seed_flag_for_testing();
    }
};
}  // namespace

TEST_F(InstalledProgram, FirstUseCreatesAndSeedsTheFolder) {
    const fs::path dir = userdata_dir();
    EXPECT_EQ(dir, tvtest::test_home() / ".tonvelar_userdata");
    EXPECT_TRUE(fs::exists(dir / "language.json"));
    EXPECT_TRUE(fs::exists(dir / "custom_styles.json"));
    EXPECT_FALSE(fs::exists(dir / "sub"));
    EXPECT_EQ(userdata_path("settings.json"), dir / "settings.json");
    EXPECT_EQ(userdata_path(), dir);
}

TEST_F(InstalledProgram, LaterRunsKeepUserFilesAndAddMissingDefaults) {
    const fs::path dir = tvtest::test_home() / ".tonvelar_userdata";
    fs::create_directories(dir);
    std::ofstream(dir / "language.json") << "{\"language\": \"en\"}";
    userdata_dir();
    EXPECT_EQ(read_file(dir / "language.json"), "{\"language\": \"en\"}");
    EXPECT_TRUE(fs::exists(dir / "custom_styles.json"));
    // seeding happens once a run: a file deleted now is not brought back
    fs::remove(dir / "custom_styles.json");
    userdata_dir();
    EXPECT_FALSE(fs::exists(dir / "custom_styles.json"));
}

// A folder removed while the game runs is made again at the next use,
// empty: the defaults were copied once this run.
TEST_F(InstalledProgram, AFolderRemovedWhileRunningIsMadeAgain) {
    const fs::path dir = userdata_dir();
    ASSERT_TRUE(fs::exists(dir / "language.json"));
    fs::remove_all(dir);
    EXPECT_EQ(userdata_path("settings.json"), dir / "settings.json");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(fs::exists(dir / "language.json"));
    std::ofstream(dir / "settings.json") << "{}";
    EXPECT_TRUE(fs::exists(dir / "settings.json")) << "a file written there lands";
}

// The game's first start asks for the folder from several threads at once:
// none may go on before the defaults are all copied.
TEST_F(InstalledProgram, ThreadsAskingAtOnceAllFindTheDefaults) {
    for (int i = 0; i < 200; ++i) std::ofstream(prog.path() / "userdata" / ("custom_" + std::to_string(i) + ".json")) << "[]";
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&missing] {
            const fs::path dir = userdata_dir();
            for (int k = 199; k >= 0; --k)
                if (!fs::exists(dir / ("custom_" + std::to_string(k) + ".json"))) ++missing;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(missing.load(), 0);
}

// A run from the checkout writes beside the shipped defaults, never into
// them: switching the language leaves every checked-in file as it was.
TEST(ProjectRun, WritesBesideTheShippedDefaults) {
    tvtest::TempDir prog;
    fs::create_directories(prog.path() / "userdata");
    std::ofstream(prog.path() / "userdata" / "language.json") << "{\"language\": \"de\"}";
    set_path_layout_for_testing(PathLayout{prog.path(), true});
    reset_seed_flag_for_testing();
    const fs::path dir = userdata_dir();
    EXPECT_EQ(dir, prog.path() / "userdata.local");
    EXPECT_EQ(read_file(dir / "language.json"), "{\"language\": \"de\"}");
    write_file_atomic(userdata_path("language.json"), "{\"language\": \"en\"}");
    EXPECT_EQ(read_file(prog.path() / "userdata" / "language.json"), "{\"language\": \"de\"}");
    EXPECT_FALSE(fs::exists(tvtest::test_home() / ".tonvelar_userdata"));
}

// The game reads its media and texts from one folder: installed, the one
// beside the program; run from the checkout, the build's, where the build
// puts what it makes and a copy of each kept file, so the source tree may be
// read-only and files an older build left in its assets/ are never read.
TEST(ProjectRun, ReadsTheBuildsAssetsFolder) {
    tvtest::TempDir prog;
    set_path_layout_for_testing(PathLayout{prog.path(), false});
    EXPECT_EQ(assets_dir(), prog.path() / "assets");

    set_path_layout_for_testing(std::nullopt);
    if (!run_from_project()) GTEST_SKIP() << "a build made for installing";
    EXPECT_EQ(assets_dir(), tvtest::built_assets_dir());
    EXPECT_NE(assets_dir(), program_dir() / "assets");
    int kept = 0;
    for (const auto& entry : fs::recursive_directory_iterator(program_dir() / "assets")) {
        if (entry.path().extension() != ".json") continue;
        const fs::path copy = assets_dir() / fs::relative(entry.path(), program_dir() / "assets");
        ASSERT_TRUE(fs::is_regular_file(copy)) << copy;
        EXPECT_EQ(read_file(copy), read_file(entry.path())) << copy;
        ++kept;
    }
    EXPECT_GE(kept, 3) << "both languages and the world map";
}

TEST(Version, LabelsAndChangeLog) {
    EXPECT_EQ(get_version_full(), "v6.7.42 (2026-06-26)");
    tvtest::TempDir prog;
    set_path_layout_for_testing(PathLayout{prog.path(), false});
    EXPECT_TRUE(get_latest_changes(10).empty());
    {
        std::ofstream log(prog.path() / "CHANGELOG.md");
        log << "# Changes   \n\n## 3\n- c\n## 2\n- b\n## 1\n- a\n";
    }
    EXPECT_EQ(get_latest_changes(1), (std::vector<std::string>{"# Changes", "", "## 3", "- c"}));
    {
        std::ofstream log(prog.path() / "CHANGELOG.md");
        for (int s = 0; s < 3; ++s) {
            log << "## " << s << "\n";
            for (int i = 0; i < 20; ++i) log << "line\n";
        }
    }
    EXPECT_EQ(get_latest_changes(20).size(), 40u);
}
