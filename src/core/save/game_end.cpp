/*
 * Ends each week: close_week advances the week, autosaves every fourth week and then checks
 * whether the game is over. A human below the bankruptcy line ends it with no winner; otherwise
 * the time limit picks the best score, or the first player meeting the chosen condition wins.
 */
#include "core/save/game_end.hpp"

#include <exception>
#include <string>

#include "core/base/console.hpp"
#include "core/save/savegame.hpp"

namespace tv {

namespace {

constexpr int kAutosaveEvery = 4;
constexpr int kTimeLimitWeeks = 520;  // ten years of 52 weeks

bool meets_condition(const std::string& condition, const Player& p) {
    if (condition == "headliner") return p.best_venue && *p.best_venue == "festival_main";
    if (condition == "money") return p.money >= 500'000;
    if (condition == "reputation") return p.reputation >= 95;
    if (condition == "producer") {
        for (const Track& tr : p.tracks)
            if (tr.streams >= 1'000'000) return true;
        return false;
    }
    return false;
}

double time_score(const Player& p) {
    // Reputation weighs most: 50 reputation, 200000 fans and 10000 money score 5000 + 200 + 100 =
    // 5300.
    return p.reputation * 100 + static_cast<double>(p.total_fans()) * 0.001 + p.money * 0.01;
}

void end_with_winner(GameState& gs, std::size_t index) {
    gs.winner = index;
    gs.phase = "gameover";
}

}  // namespace

void close_week(GameState& gs) {
    gs.current_week += 1;
    gs._autosave_counter += 1;
    // The counter restarts before saving, so a failed autosave is next tried four weeks later.
    if (gs._autosave_counter >= kAutosaveEvery) {
        gs._autosave_counter = 0;
        _do_autosave(gs);
    }
    _check_win(gs);
}

void _do_autosave(GameState& gs) {
    // Called here or, for the file itself, on the writer's worker.
    const auto failed = [](const std::string& what) {
        log_tagged("Autosave", what);
        tell_file_notice(FileNotice::autosave_failed, what);
    };
    try {
        autosave_game(gs, failed);
    } catch (const std::exception& e) {
        failed(e.what());
    }
}

void _trigger_bankrupt(GameState& gs, const Player& player) {
    // Clearing the winner makes the game end with no one winning, and the bankrupt player's name
    // is kept.
    gs.winner.reset();
    gs._bankrupt_player = player.name;
    gs.phase = "gameover";
}

void _check_win(GameState& gs) {
    if (gs.win_condition == "sandbox") {
        for (const Player& p : gs.players) {
            if (p.is_human && p.money < kBankruptcyLine) {
                _trigger_bankrupt(gs, p);
                return;
            }
        }
        return;
    }
    // Players are checked in order, each for bankruptcy before its own condition, so an earlier
    // player's win ends the check before later players are looked at.
    for (std::size_t i = 0; i < gs.players.size(); ++i) {
        const Player& p = gs.players[i];
        if (p.is_human && p.money < kBankruptcyLine) {
            _trigger_bankrupt(gs, p);
            return;
        }
        if (gs.win_condition == "time") {
            // The limit passes once close_week has moved beyond week 520; ties keep the lower
            // index.
            if (gs.current_week > kTimeLimitWeeks) {
                std::size_t best = 0;
                for (std::size_t j = 1; j < gs.players.size(); ++j)
                    if (time_score(gs.players[j]) > time_score(gs.players[best])) best = j;
                end_with_winner(gs, best);
                return;
            }
            continue;
        }
        if (meets_condition(gs.win_condition, p)) {
            end_with_winner(gs, i);
            return;
        }
    }
}

}  // namespace tv
