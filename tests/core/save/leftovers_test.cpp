// What killed runs of the game leave behind and the next start removes: the
// file writer's temporaries in every folder the game writes into, of
// processes that are gone, while those of a game still running stay.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/config_files.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/content/custom_content.hpp"
#include "core/game/highscores.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/leftovers.hpp"
#include "save_fixtures.hpp"
#include "support/file_faults.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// The id of a process that has just ended: it belongs to no one now.
std::string gone_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::to_string(child);
}

void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file below the home, with its bytes.
std::map<std::string, std::string> home_files() {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(home_dir()))
        if (e.is_regular_file()) out[fs::relative(e.path(), home_dir()).string()] = read_file(e.path());
    return out;
}

// A disk on which the first write of a file goes through and then never
// returns: the writer is caught half-way, its temporary on disk, until the
// process is killed. Tells the test through a pipe when it has got there.
class StallingDisk : public WriterFileSystem {
public:
    explicit StallingDisk(int tell) : tell_(tell) {}
    long write(int fd, const char* data, std::size_t size) override {
        const long n = WriterFileSystem::write(fd, data, size / 2 + 1);
        [[maybe_unused]] const ssize_t told = ::write(tell_, "x", 1);
        for (;;) ::pause();
        return n;
    }

private:
    int tell_;
};

// A process of its own running `write` on the stalling disk; returns its id
// once it stalls half-way, or -1.
pid_t stalled_writer(const std::function<void()>& write) {
    int p[2];
    if (::pipe(p) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(p[0]);
        StallingDisk disk(p[1]);
        set_writer_file_system(&disk);
        try {
            write();
            wait_for_file_writes();
        } catch (...) {
        }
        ::_exit(3);  // the writer did not stall: it never reached the disk
    }
    ::close(p[1]);
    pollfd wait{p[0], POLLIN, 0};
    char got = 0;
    const bool stalled = ::poll(&wait, 1, 60000) == 1 && ::read(p[0], &got, 1) == 1;
    ::close(p[0]);
    if (stalled) return child;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

void kill_now(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

// Left-over names planted in every folder the start looks into: the dead
// writers' temporaries go, everything else stays, and nothing below those
// folders is looked into.
TEST(Leftovers, TheStartRemovesDeadWritersTemporariesAndNothingElse) {
    const LeftoverPlaces places = default_leftover_places();
    const fs::path u = places.backup.userdata;
    const fs::path home = home_dir();
    const std::string dead = gone_pid();
    const std::string alive = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    const fs::path saves = save_dir();
    const fs::path werkhof = highscore_path().parent_path();
    struct Case {
        fs::path file;
        bool stays;
    };
    const Case cases[] = {
        {u / ("settings.json.tmp" + dead + "_0"), false},
        {u / ("custom_events.json.tmp" + dead + "_12"), false},
        {u / ("settings.json.tmp" + alive + "_0"), true},  // a game still writing it
        // At the start this process has written nothing: its id is a dead
        // process's from before (a container gives every run the same one).
        {u / ("language.json.tmp" + own + "_3"), false},
        {u / ("notes.tmp" + dead), true},  // not the writer's pattern
        {u / ("settings.json.tmp" + dead + "_0x"), true},
        {u / "settings.json", true},
        {u / "ingame" / ("x.json.tmp" + dead + "_0"), true},  // below the folders: not looked into
        {places.backup.media / ("venue_1.mp4.tmp" + dead + "_0"), false},  // a killed conversion
        {places.backup.media / ("studio_0.png.tmp" + alive + "_1"), true},
        {saves / ("Kim.json.tmp" + dead + "_0"), false},
        {saves / ("AUTOSAVE_04.json.tmp" + dead + "_7"), false},
        {saves / ("AUTOSAVE_05.json.tmp" + alive + "_7"), true},
        {saves / "Kim.json", true},
        {werkhof / ("highscores.json.tmp" + dead + "_0"), false},
        {home / (".tonvelar_catalog.json.tmp" + dead + "_0"), false},
        {home / (".tonvelar_config.json.tmp" + dead + "_4"), false},
        {home / (".tonvelar_catalog.json.tmp" + alive + "_0"), true},
        // The home is the player's: only the game's own files' temporaries go.
        {home / ("thesis.odt.tmp" + dead + "_0"), true},
        {home / ("tonvelar_catalog.json.tmp" + dead + "_0"), true},
    };
    for (const Case& c : cases) put(c.file, "x");
    // A folder named like a temporary is no file of the writer's.
    fs::create_directories(u / ("custom_clubs.json.tmp" + dead + "_0"));
    // A killed import's staging folder goes with it.
    put(u / (".tonvelar-backup-staging-" + dead) / "ui_theme.json", "{}");

    tidy_leftovers(places);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.file), c.stays) << c.file;
    EXPECT_TRUE(fs::is_directory(u / ("custom_clubs.json.tmp" + dead + "_0")));
    EXPECT_FALSE(fs::exists(u / (".tonvelar-backup-staging-" + dead)));
}

// Each of the game's writers killed half-way through its file, each in a
// process of its own: after the next start no temporary is left anywhere in
// the home and every file is the old one, byte for byte; the temporary of a
// game still writing stays until that game is gone.
TEST(Leftovers, WritersKilledHalfWayLeaveNothingAfterTheNextStart) {
    GameState gs = savefx::mid_game();
    const fs::path manual = save_game(gs, nullptr, "Kim");
    gs.current_week = 14;
    const fs::path slot = save_game(gs, nullptr, "", SaveKind::autosave);
    put(catalog_path(), R"({"entries": []})");
    put(home_config_path(), R"({"tutorial_done": true})");
    put(userdata_path("settings.json"), R"({"fullscreen": true})");
    put(userdata_path("language.json"), R"({"language": "de"})");
    put(highscore_path(), R"({"entries": []})");
    put(asset_override_path("studio_0.png"), "old picture");
    const fs::path picture = home_dir() / "photo.png";
    put(picture, std::string(100000, 'p'));
    const auto before = home_files();

    const std::vector<std::pair<std::string, std::function<void()>>> writers = {
        {"save", [&] { save_game(gs, nullptr, "Kim"); }},
        {"autosave", [&] { autosave_game(gs, {}); }},
        {"catalogue", [] {
             MusicCatalog m;
             m.source = "local_scan";
             save_catalog(m);
         }},
        {"home configuration", [] { update_home_config(Json{{"highscore_consent", false}}); }},
        {"settings", [] { update_settings(Json{{"music_volume", 40}}); }},
        {"language", [] { save_language("en"); }},
        {"highscores", [&] { save_highscore(Player("Kim", "#fff"), gs, "laufend"); }},
        {"custom content", [] { save_custom_entries("custom_events.json", {Json{{"id", "e1"}}}); }},
        {"own medium", [&] { copy_file_atomic(picture, asset_override_path("studio_0.png")); }},
        // Last: the one left writing while the start runs.
        {"catalogue of a game still running", [] {
             MusicCatalog m;
             m.source = "local_scan";
             save_catalog(m);
         }},
    };
    // All are caught half-way before any is killed: a save sweeps the dead
    // writers' temporaries out of its folder as it starts.
    std::vector<pid_t> caught;
    for (const auto& [name, write] : writers) {
        const pid_t writer = stalled_writer(write);
        if (writer <= 0) ADD_FAILURE() << name << " never reached the disk";
        else caught.push_back(writer);
    }
    const pid_t still_writing = caught.back();
    caught.pop_back();
    for (const pid_t writer : caught) kill_now(writer);
    const auto temporaries = [] {
        std::vector<std::string> out;
        for (const auto& [file, bytes] : home_files())
            if (temporary_writer(fs::path(file).filename().string())) out.push_back(file);
        return out;
    };
    EXPECT_EQ(temporaries().size(), writers.size()) << ::testing::PrintToString(temporaries());

    tidy_leftovers(default_leftover_places());
    const std::vector<std::string> kept = temporaries();
    ASSERT_EQ(kept.size(), 1u) << ::testing::PrintToString(kept);
    EXPECT_EQ(temporary_writer(fs::path(kept[0]).filename().string()), static_cast<long>(still_writing));

    kill_now(still_writing);
    tidy_leftovers(default_leftover_places());
    EXPECT_TRUE(temporaries().empty()) << ::testing::PrintToString(temporaries());
    EXPECT_EQ(home_files(), before);
    EXPECT_TRUE(before.count(fs::relative(manual, home_dir()).string()));
    EXPECT_TRUE(before.count(fs::relative(slot, home_dir()).string()));
}
