// The close of the weekly turn: the week moves on, every fourth turn is
// autosaved with the raised week, and the game ends by a win or by the
// human's bankruptcy.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>

#include "core/base/deferred_write.hpp"
#include "core/base/random.hpp"
#include "core/save/game_end.hpp"
#include "core/save/savegame.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
namespace fs = std::filesystem;

namespace {

// A human and two rivals, nobody near any goal.
GameState small_game(const std::string& win_condition) {
    // Seeding the generator for the setup makes the rivals come out the same on every run, so a
    // case below can rely on where each starts.
    ScopedRng seeded(std::make_shared<SystemRandom>(99));
    GameState gs;
    // One human and two rivals give three players: index 0 is the only human, and indices 1 and 2
    // are the rivals the cases below address.
    gs.setup_players({"Anna"}, 2, "normal");
    gs.win_condition = win_condition;
    // The games start in "playing", so a test can see _check_win switch the phase to "gameover" or
    // leave it.
    gs.phase = "playing";
    return gs;
}

// The folder once the autosave handed to the worker has landed.
std::vector<std::string> save_files() {
    // The autosave is written by a worker, so the listing waits for pending writes first; without
    // that a due file could still be missing.
    wait_for_file_writes();
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overload turns a save folder that does not exist yet into an empty list
    // instead of an exception, which is what the turns before the first save expect.
    for (fs::directory_iterator it(save_dir(), ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A new game starts in week 1 and each close raises it by one. Turns one to three leave the folder
// empty. Turn four moves to week 5 and writes the file named for week 5, whose loaded game is also
// in week 5, so the save is taken after the raise.
TEST(CloseWeek, NewGameAutosavesInItsFourthTurnWithTheRaisedWeek) {
    GameState gs = small_game("sandbox");
    for (int turn = 1; turn <= 3; ++turn) {
        close_week(gs);
        EXPECT_TRUE(save_files().empty()) << turn;
    }
    close_week(gs);
    EXPECT_EQ(gs.current_week, 5);
    // The names slot4 and slot8 count turns while the files carry the week: turn 4 ends in week 5,
    // turn 8 in week 9.
    const std::string slot4 = autosave_file_name(gs.career_id, 5), slot8 = autosave_file_name(gs.career_id, 9);
    EXPECT_EQ(save_files(), std::vector<std::string>{slot4});
    const LoadedGame loaded = load_game(save_dir() / slot4);
    EXPECT_EQ(loaded.game.current_week, 5);

    for (int turn = 5; turn <= 8; ++turn) close_week(gs);
    EXPECT_EQ(save_files(), (std::vector<std::string>{slot4, slot8}));
}

// The stored counter of 3 does not carry over: the loaded game still needs four closes, from week
// 22 to 26, and the autosave is named for week 26.
TEST(CloseWeek, AfterALoadTheFourthTurnAutosavesWhateverTheWeek) {
    GameState gs = small_game("sandbox");
    gs.current_week = 22;
    gs._autosave_counter = 3;  // a save made just before an autosave was due
    LoadedGame loaded = load_game(save_game(gs, nullptr, "Mitte"));
    GameState& g = loaded.game;
    for (int turn = 1; turn <= 3; ++turn) close_week(g);
    EXPECT_EQ(save_files(), std::vector<std::string>{"Mitte.json"});
    close_week(g);
    EXPECT_EQ(g.current_week, 26);
    EXPECT_EQ(save_files(), (std::vector<std::string>{autosave_file_name(g.career_id, 26), "Mitte.json"}));
}

TEST(CloseWeek, AFailedAutosavePrintsOneLineAndTheGameGoesOn) {
    GameState gs = small_game("sandbox");
    // With the counter at 3, the next close is the autosave turn.
    gs._autosave_counter = 3;
    // A file where the save folder belongs.
    std::ofstream(save_dir()) << "in the way";
    ::testing::internal::CaptureStdout();
    close_week(gs);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("[Autosave] ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    // The failure leaves the turn intact: the week still rises from 1 to 2, the counter is back at
    // 0 so the next attempt is four turns away, and the phase stays "playing".
    EXPECT_EQ(gs.current_week, 2);
    EXPECT_EQ(gs._autosave_counter, 0);
    EXPECT_EQ(gs.phase, "playing");
}

// Each case builds a fresh three-player game, applies its change and runs _check_win once. The
// table pins the money goal at 500,000 inclusive and makes the first player in order win over a
// richer later one. Bankruptcy applies only to the human, only below -2,000, and comes before any
// win. Sandbox ends only by bankruptcy, and the time goal ends after week 520.
TEST(CheckWin, ConditionsAndBankruptcyInPlayerOrder) {
    struct Case {
        const char* what;
        const char* condition;
        std::function<void(GameState&)> set;
        const char* phase;
        // winner holds a player index; a bankruptcy sets no winner but records the human's name in
        // _bankrupt_player.
        std::optional<std::size_t> winner;
        bool bankrupt;
    };
    const std::vector<Case> cases = {
        {"nothing met", "money", [](GameState&) {}, "playing", std::nullopt, false},
        {"human at 500,000", "money", [](GameState& g) { g.players[0].money = 500'000; }, "gameover", 0, false},
        {"rival at 500,000", "money", [](GameState& g) { g.players[2].money = 500'000; }, "gameover", 2, false},
        {"both: the human first", "money",
         [](GameState& g) {
             g.players[0].money = 600'000;
             g.players[1].money = 900'000;
         },
         "gameover", 0, false},
        {"just below", "money", [](GameState& g) { g.players[0].money = 499'999.99; }, "playing", std::nullopt, false},
        {"bankrupt before a rival's win", "money",
         [](GameState& g) {
             g.players[0].money = -2000.01;
             g.players[1].money = 500'000;
         },
         "gameover", std::nullopt, true},
        {"-2,000 is not yet bankrupt", "money", [](GameState& g) { g.players[0].money = -2000; }, "playing",
         std::nullopt, false},
        {"rivals never go bankrupt", "money", [](GameState& g) { g.players[1].money = -1e6; }, "playing",
         std::nullopt, false},
        {"headliner", "headliner", [](GameState& g) { g.players[1].best_venue = "festival_main"; }, "gameover", 1,
         false},
        {"reputation 95", "reputation", [](GameState& g) { g.players[0].reputation = 95; }, "gameover", 0, false},
        {"reputation 94.9", "reputation", [](GameState& g) { g.players[0].reputation = 94.9; }, "playing",
         std::nullopt, false},
        {"a million streams", "producer",
         [](GameState& g) {
             g.players[2].tracks.emplace_back("Hit", "Techno", 0.9, g.players[2].name, 3);
             g.players[2].tracks.back().streams = 1'000'000;
         },
         "gameover", 2, false},
        {"sandbox knows no winner", "sandbox", [](GameState& g) { g.players[0].money = 1e9; }, "playing",
         std::nullopt, false},
        {"sandbox bankruptcy", "sandbox", [](GameState& g) { g.players[0].money = -2000.01; }, "gameover",
         std::nullopt, true},
        {"time: week 520 played", "time",
         [](GameState& g) {
             g.current_week = 521;
             g.players[1].reputation = 60;
         },
         "gameover", 1, false},
        {"time: week 519 played", "time", [](GameState& g) { g.current_week = 520; }, "playing", std::nullopt,
         false},
        {"time: the first on a tie", "time",
         [](GameState& g) {
             g.current_week = 521;
             for (Player& p : g.players) {
                 p.reputation = 50;
                 p.money = 1000;
                 p.fans_local = 100;
                 p.fans_social = p.fans_streaming = p.fans_festival = 0;
             }
         },
         "gameover", 0, false},
        {"time: bankruptcy first", "time",
         [](GameState& g) {
             g.current_week = 521;
             g.players[0].money = -5000;
         },
         "gameover", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState gs = small_game(c.condition);
        c.set(gs);
        _check_win(gs);
        EXPECT_EQ(gs.phase, c.phase);
        EXPECT_EQ(gs.winner, c.winner);
        EXPECT_EQ(gs._bankrupt_player.has_value(), c.bankrupt);
        if (c.bankrupt) {
            EXPECT_EQ(*gs._bankrupt_player, "Anna");
        }
    }
}

// The one-point margin between players 1 and 2 means any change to the weights flips the winner.
TEST(CheckWin, TimeScoreWeighsReputationFansAndMoney) {
    GameState gs = small_game("time");
    gs.current_week = 521;
    for (Player& p : gs.players) {
        p.reputation = 10;
        p.money = 0;
        p.fans_local = 0;
    }
    // 10 x 100 + 2,000,000 x 0.001 = 3,000 against 10 x 100 + 199,900 x 0.01 = 2,999.
    gs.players[1].fans_social = 2'000'000;
    gs.players[2].money = 199'900;
    _check_win(gs);
    EXPECT_EQ(gs.winner, 1u);

    // Closing the turn of week 520 ends the game.
    GameState g2 = small_game("time");
    g2.current_week = 520;
    close_week(g2);
    // close_week raises the week before checking: 520 becomes 521 and the game ends, while the
    // table's case set to week 520 stays "playing".
    EXPECT_EQ(g2.current_week, 521);
    EXPECT_EQ(g2.phase, "gameover");
}
