// The music program's choice of player and its view of the parent.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/music_process/music_process.hpp"
#include "support/temp_dir.hpp"

using namespace tv::music_process;
namespace fs = std::filesystem;

namespace {
void program(const fs::path& p, bool executable = true) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n";
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read);
}
}  // namespace

TEST(MusicProcess, FirstPlayerInItsOrderOnThePath) {
    tvtest::TempDir d;
    const fs::path a = d.path() / "a", b = d.path() / "b";
    EXPECT_FALSE(find_player(a.string() + ":" + b.string()));
    program(b / "ffplay");
    program(a / "vlc");
    auto found = find_player(a.string() + "::" + b.string());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, a / "vlc");
    EXPECT_EQ(command_line(*found, "/m/x y.mp3"),
              (std::vector<std::string>{(a / "vlc").string(), "--intf", "dummy", "--play-and-exit", "/m/x y.mp3"}));
    program(b / "mpg321");
    found = find_player(a.string() + ":" + b.string());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->program, b / "mpg321") << "mpg321 before vlc, whatever the folder order";
    program(a / "mpg123", false);
    EXPECT_EQ(find_player(a.string() + ":" + b.string())->program, b / "mpg321") << "not executable";
    fs::remove(b / "mpg321");
    fs::remove(a / "vlc");
    found = find_player(a.string() + ":" + b.string());
    EXPECT_EQ(command_line(*found, "t.mp3"),
              (std::vector<std::string>{(b / "ffplay").string(), "-nodisp", "-autoexit", "-volume", "40", "t.mp3"}));
}

TEST(MusicProcess, TracksAreTheShippedMp3sSorted) {
    tvtest::TempDir d;
    for (const char* f : {"b.mp3", "a.mp3", "c.ogg"}) {
        fs::create_directories(d.path() / "assets" / "music");
        std::ofstream(d.path() / "assets" / "music" / f) << "x";
    }
    const auto files = track_files(d.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "a.mp3");
    EXPECT_EQ(files[1].filename(), "b.mp3");
    EXPECT_TRUE(track_files(d.path() / "nothing").empty());
}

TEST(MusicProcess, ParentAliveUntilReaped) {
    EXPECT_TRUE(parent_alive(::getpid()));
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(parent_alive(child));
}
