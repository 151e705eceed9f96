// The music program's choice of player and its view of the parent.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/music_process/music_process.hpp"
#include "core/base/paths.hpp"
#include "support/temp_dir.hpp"

using namespace tv::music_process;
namespace fs = std::filesystem;

namespace {
// Writes a one-line shell script at p, creating its folder first; with executable false it gets
// owner read only, so a player lookup that checks the execute bit can be shown to skip it.
void program(const fs::path& p, bool executable = true) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read);
}
}  // namespace

// Walks the player choice through its cases: nothing in either folder, vlc in the first folder
// beating ffplay in the second, mpg321 in the second folder then beating vlc in the first, a
// read-only mpg123 being passed over, and ffplay being left once the others are removed.
TEST(MusicProcess, FirstPlayerInItsOrderOnThePath) {
    tvtest::TempDir d;
    const fs::path a = d.path() / "a", b = d.path() / "b";
    // Both folders are still empty, so no player is found.
    EXPECT_FALSE(find_player(a.string() + ":" + b.string()));
    program(b / "ffplay");
    program(a / "vlc");
    // The doubled colon is an empty entry in the search path; the lookup still reaches both
    // folders and returns vlc.
    auto found = find_player(a.string() + "::" + b.string());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, a / "vlc");
    // The file path stays one argument even with a space in it; vlc gets its dummy interface and
    // exits once the track ends.
    EXPECT_EQ(command_line(*found, "/m/x y.mp3"),
              (std::vector<std::string>{(a / "vlc").string(), "--intf", "dummy", "--play-and-exit", "/m/x y.mp3"}));
    program(b / "mpg321");
    found = find_player(a.string() + ":" + b.string());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, b / "mpg321") << "mpg321 before vlc, whatever the folder order";
    // The permissions are owner read only, so this mpg123 is never chosen, even though it sits in
    // the first folder.
    program(a / "mpg123", false);
    EXPECT_EQ(find_player(a.string() + ":" + b.string())->program, b / "mpg321") << "not executable";
    fs::remove(b / "mpg321");
    fs::remove(a / "vlc");
    found = find_player(a.string() + ":" + b.string());
    // With mpg321 and vlc gone, only ffplay is left; it runs without a window, quits at the end,
    // and plays at volume 40.
    EXPECT_EQ(command_line(*found, "t.mp3"),
              (std::vector<std::string>{(b / "ffplay").string(), "-nodisp", "-autoexit", "-volume", "40", "t.mp3"}));
}

// The tracks come from the game's assets folder, which run from the project
// is the build's, not the one beside the program folder's shipped defaults.
TEST(MusicProcess, TracksAreTheShippedMp3sSorted) {
    // Both music folders get the same three files, so the result shows which folder is read, not
    // just that files were found.
    tvtest::TempDir d;
    const fs::path built = d.path() / "build" / "assets";
    for (const fs::path& music : {built / "music", d.path() / "assets" / "music"}) {
        fs::create_directories(music);
        for (const char* f : {"b.mp3", "a.mp3", "c.ogg"}) std::ofstream(music / f) << "x";
    }
    // With this layout, track_files lists the build folder's music; only the .mp3 files count,
    // sorted by name, and c.ogg is dropped.
    tv::set_path_layout_for_testing(tv::PathLayout{d.path(), true, built});
    const auto files = track_files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], built / "music" / "a.mp3");
    EXPECT_EQ(files[1], built / "music" / "b.mp3");
    // A layout whose root does not exist gives an empty list rather than an error.
    tv::set_path_layout_for_testing(tv::PathLayout{d.path() / "nothing", false});
    EXPECT_TRUE(track_files().empty());
}

TEST(MusicProcess, ParentAliveUntilReaped) {
    // The test process itself is alive, so its own pid counts as a live parent.
    EXPECT_TRUE(parent_alive(::getpid()));
    const pid_t child = ::fork();
    // The child exits at once; only after waitpid has reaped it is its pid expected to read as
    // gone.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(parent_alive(child));
}
