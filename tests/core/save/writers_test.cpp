// Every file the game writes, under a disk that gives out and over a file
// that cannot be read: the old file stays whole (or is kept beside), no
// temporary file is left, and the player is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/config_files.hpp"
#include "core/base/console.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/theme_file.hpp"
#include "core/game/highscores.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/game_end.hpp"
#include "save_fixtures.hpp"
#include "support/file_faults.hpp"

using namespace tv;
namespace fs = std::filesystem;
using tvtest::DiskFault;

namespace {

struct Writer {
    std::string name;
    std::function<fs::path()> path;
    std::string readable;      // a file the writer reads and may replace
    std::string unreadable;    // one it cannot read
    bool keeps_beside;         // unreadable: kept beside (else left in place, not written)
    std::function<bool()> write;  // false: the write reported a failure (returned false or threw)
    bool reads_first = true;   // false: writes without reading the old file (no unreadable case)
};

bool succeeds(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<Writer> writers() {
    return {
        {"highscores", highscore_path, R"({"entries": []})", R"({"entries": [{"score": 1},]})", true,
         [] {
             GameState gs;
             return succeeds([&] { save_highscore(Player("Kim", "#fff"), gs, "laufend"); });
         }},
        {"settings", [] { return userdata_path("settings.json"); }, R"({"fullscreen": true})", "{fullscreen}",
         true, [] { return update_settings(Json{{"music_volume", 40}}); }},
        {"language", [] { return userdata_path("language.json"); }, R"({"language": "de"})", "de", true,
         [] {
             // Tells by its console line alone; whether it wrote shows in the file.
             save_language("en");
             load_language("de");
             const Json now = read_json_file(userdata_path("language.json"));
             return now.is_object() && now.value("language", "") == "en";
         }},
        {"home configuration", home_config_path, R"({"tutorial_done": true})", "{ broken", false,
         [] { return update_home_config(Json{{"highscore_consent", false}}); }},
        {"catalogue", catalog_path, R"({"entries": []})", "[{\"title\": ", true,
         [] {
             MusicCatalog m;
             m.source = "local_scan";
             return succeeds([&] { save_catalog(m); });
         }},
        {"custom content", [] { return userdata_path("custom_events.json"); }, "[]", "[{\"id\": 1}", true,
         [] { return save_custom_entries("custom_events.json", {Json{{"id", "e1"}}}); }},
        {"catalogue editor", catalog_path, R"({"entries": []})", "", false,
         [] { return succeeds([] { save_catalog_edit(load_catalog_edit(), "2026-03-01"); }); }, false},
        {"custom styles", [] { return userdata_path("custom_styles.json"); }, "[]", "", false,
         [] { return succeeds([] { save_custom_styles({Json{{"name", "Dub"}, {"bpm_lo", 70}, {"bpm_hi", 90}}}); }); },
         false},
        {"theme export", [] { return home_dir() / kThemeExportName; }, "{}", "", false,
         [] { return succeeds([] { write_theme_export(home_dir() / kThemeExportName, Json{{"BG", "#000"}}, "2026-03-01"); }); },
         false},
    };
}

void clear_kept(const fs::path& path) {
    std::error_code ec;
    for (const fs::path& k : tvtest::kept_beside(path)) fs::remove(k, ec);
}

}  // namespace

TEST(Writers, AnUnreadableFileIsKeptBesideOrLeftAlone) {
    for (const Writer& w : writers()) {
        if (!w.reads_first) continue;
        SCOPED_TRACE(w.name);
        const fs::path path = w.path();
        clear_kept(path);
        write_file_atomic(path, w.unreadable);
        testing::internal::CaptureStdout();
        const bool wrote = w.write();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(path.filename().string() + " could not be read"), std::string::npos) << out;
        const auto kept = tvtest::kept_beside(path);
        if (w.keeps_beside) {
            EXPECT_TRUE(wrote);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(read_file(kept[0]), w.unreadable);
            EXPECT_NE(read_file(path), w.unreadable);
            EXPECT_FALSE(read_json_file(path).is_null());
        } else {
            EXPECT_FALSE(wrote);
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(read_file(path), w.unreadable);
        }
        EXPECT_TRUE(tvtest::temporaries_of(path).empty());

        // A readable file is simply replaced, nothing kept.
        clear_kept(path);
        write_file_atomic(path, w.readable);
        EXPECT_TRUE(w.write());
        EXPECT_TRUE(tvtest::kept_beside(path).empty());
    }
}

// Moving an unreadable file aside is a rename of the writer's too: when it
// fails, the file stays where it was, byte for byte, and nothing is written.
TEST(Writers, AnUnreadableFileThatCannotBeMovedAsideIsNotWrittenOver) {
    for (const Writer& w : writers()) {
        if (!w.reads_first || !w.keeps_beside) continue;
        SCOPED_TRACE(w.name);
        const fs::path path = w.path();
        clear_kept(path);
        write_file_atomic(path, w.unreadable);
        testing::internal::CaptureStdout();
        bool wrote = true;
        {
            tvtest::FailingDisk disk(DiskFault::failed_rename);
            wrote = w.write();
            EXPECT_GE(disk.failures(), 1);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(wrote);
        EXPECT_NE(out.find(path.filename().string() + " could not be read and not be kept aside"), std::string::npos)
            << out;
        EXPECT_EQ(read_file(path), w.unreadable);
        EXPECT_TRUE(tvtest::kept_beside(path).empty());
        EXPECT_TRUE(tvtest::temporaries_of(path).empty());
    }
}

// The shipped defaults copied into a new user-data folder land whole or not
// at all, each failure on the console; the next start copies what is
// missing, byte for byte and with the shipped file's time.
TEST(Writers, TheUserDataDefaultsAreCopiedWholeOrNotAtAll) {
    const fs::path shipped = tvtest::project_dir() / "userdata";
    std::vector<fs::path> defaults;
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.is_regular_file()) defaults.push_back(e.path());
    ASSERT_FALSE(defaults.empty());
    const fs::path folder = userdata_dir();
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 7}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const auto& [fault, after] : faults) {
        SCOPED_TRACE(std::string(tvtest::fault_name(fault)) + " after " + std::to_string(after));
        fs::remove_all(folder);
        reset_seed_flag_for_testing();
        testing::internal::CaptureStdout();
        {
            tvtest::FailingDisk disk(fault, after);
            EXPECT_EQ(userdata_dir(), folder);
            EXPECT_GE(disk.failures(), 1);
        }
        const std::string out = testing::internal::GetCapturedStdout();
        // Those copied before the disk gave out are whole; every other one
        // is missing and named on the console.
        for (const fs::path& d : defaults) {
            if (fs::exists(folder / d.filename()))
                EXPECT_EQ(read_file(folder / d.filename()), read_file(d)) << d;
            else
                EXPECT_NE(out.find("[Userdata] " + d.filename().string() + " not copied: "), std::string::npos) << out;
            EXPECT_TRUE(tvtest::temporaries_of(folder / d.filename()).empty()) << d;
        }
    }
    reset_seed_flag_for_testing();
    userdata_dir();
    for (const fs::path& d : defaults) {
        EXPECT_EQ(read_file(folder / d.filename()), read_file(d)) << d;
        EXPECT_EQ(fs::last_write_time(folder / d.filename()), fs::last_write_time(d)) << d;
    }
}

TEST(Writers, AFailingDiskKeepsEveryOldFileWhole) {
    const std::pair<DiskFault, std::size_t> faults[] = {
        {DiskFault::full, 0}, {DiskFault::full, 7}, {DiskFault::failed_flush, 0}, {DiskFault::failed_rename, 0}};
    for (const Writer& w : writers()) {
        for (const auto& [fault, after] : faults) {
            SCOPED_TRACE(w.name + ", " + tvtest::fault_name(fault) + " after " + std::to_string(after));
            const fs::path path = w.path();
            clear_kept(path);
            write_file_atomic(path, w.readable);
            bool wrote = true;
            {
                tvtest::FailingDisk disk(fault, after);
                wrote = w.write();
                EXPECT_GE(disk.failures(), 1);
            }
            EXPECT_FALSE(wrote);
            EXPECT_EQ(read_file(path), w.readable);
            EXPECT_TRUE(tvtest::temporaries_of(path).empty());
            EXPECT_TRUE(tvtest::kept_beside(path).empty());
            // The disk back, the next write goes through.
            EXPECT_TRUE(w.write());
        }
    }
}

TEST(Writers, SavesAndAutosavesUnderAFailingDisk) {
    GameState gs = savefx::mid_game();
    const fs::path manual = save_game(gs, nullptr, "Kim");
    const std::string manual_bytes = read_file(manual);
    gs.current_week = 9;  // the slot the week-8 turn below writes
    const fs::path slot = save_game(gs, nullptr, "", SaveKind::autosave);
    const std::string slot_bytes = read_file(slot);

    std::vector<std::pair<FileNotice, std::string>> told;
    set_file_notice([&told](FileNotice kind, const std::string& detail) { told.emplace_back(kind, detail); });
    for (const auto& [fault, after] : {std::pair{DiskFault::full, std::size_t{0}}, std::pair{DiskFault::full, std::size_t{4096}},
                                       std::pair{DiskFault::failed_flush, std::size_t{0}},
                                       std::pair{DiskFault::failed_rename, std::size_t{0}}}) {
        SCOPED_TRACE(std::string(tvtest::fault_name(fault)) + " after " + std::to_string(after));
        told.clear();
        tvtest::FailingDisk disk(fault, after);
        // The save dialog shows what the save throws.
        EXPECT_THROW(save_game(gs, nullptr, "Kim"), std::runtime_error);
        // The autosave costs only itself: the game goes on, the window is told.
        gs.current_week = 8;
        gs._autosave_counter = 3;
        testing::internal::CaptureStdout();
        close_week(gs);
        wait_for_file_writes();  // the file itself is the worker's
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gs.current_week, 9);
        EXPECT_NE(out.find("[Autosave] "), std::string::npos) << out;
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, FileNotice::autosave_failed);
    }
    set_file_notice({});
    EXPECT_EQ(read_file(manual), manual_bytes);
    EXPECT_EQ(read_file(slot), slot_bytes);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(save_dir())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
}
