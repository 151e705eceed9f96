// An autosave killed at any moment (power cut, kill -9) must leave its slot
// holding a whole save: the one before or the one being written. A child
// process writes the slot over and over and is killed at a random time.
//
// The test runs 50 trials; TONVELAR_SAVE_KILL_TRIALS=500 runs more by hand.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/save/savegame.hpp"
#include "save_fixtures.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

int trial_count() {
    const char* env = std::getenv("TONVELAR_SAVE_KILL_TRIALS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 50;
}

bool has_temporaries() {
    for (const auto& e : fs::directory_iterator(save_dir()))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(SaveKill, AKilledAutosaveLeavesTheOldOrTheNewSave) {
    // Weeks 5 and 15 of one career share its slot 04.
    GameState old_game = savefx::mid_game();
    old_game.current_week = 5;
    GameState new_game = savefx::mid_game();
    new_game.career_id = old_game.career_id;
    new_game.current_week = 15;
    new_game.players[0].money = 999'999;

    const fs::path slot = save_dir() / autosave_file_name(old_game.career_id, 5);
    save_game(new_game, nullptr, "", SaveKind::autosave);
    const Json new_save = savefx::read_without_date(slot);
    const auto t0 = std::chrono::steady_clock::now();
    save_game(old_game, nullptr, "", SaveKind::autosave);
    const auto one_save = std::chrono::steady_clock::now() - t0;
    const Json old_save = savefx::read_without_date(slot);
    ASSERT_NE(old_save, new_save);

    const int trials = trial_count();
    int held_old = 0, held_new = 0, killed_mid_write = 0;
    const long long window_us =
        std::max<long long>(200, 3 * std::chrono::duration_cast<std::chrono::microseconds>(one_save).count());
    for (int trial = 0; trial < trials; ++trial) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Old and new in turn, until killed.
            for (int i = 0; i < 100000; ++i) {
                try {
                    save_game(i % 2 ? old_game : new_game, nullptr, "", SaveKind::autosave);
                } catch (...) {
                    ::_exit(2);
                }
            }
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng().randint(0, window_us)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;
        if (has_temporaries()) ++killed_mid_write;

        const Json held = savefx::read_without_date(slot);
        if (held == old_save) ++held_old;
        else if (held == new_save) ++held_new;
        else ADD_FAILURE() << "trial " << trial << ": the slot holds neither save";
    }
    EXPECT_EQ(held_old + held_new, trials);
    RecordProperty("trials", trials);
    RecordProperty("held_old", held_old);
    RecordProperty("held_new", held_new);
    RecordProperty("killed_mid_write", killed_mid_write);
    std::printf("kill trials %d: old %d, new %d, killed mid-write %d\n", trials, held_old, held_new,
                killed_mid_write);

    // The next save clears what the killed writers left behind.
    save_game(old_game, nullptr, "", SaveKind::autosave);
    EXPECT_FALSE(has_temporaries());
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(save_dir())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{slot.filename().string()});
}
