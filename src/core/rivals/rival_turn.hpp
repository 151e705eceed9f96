#pragma once
// A rival DJ's week. The computer plays each rival by its profile with the
// rules the human plays by: the market, the shop tables, the music
// catalogue, the gig simulation, releases, residencies, remix offers and
// the skill tree. The weekly turn runs it for every rival after that
// rival's own costs, offers and events; every action goes into the news
// feed and the rival's `ai_actions`.
//
// The steps are exposed one by one so each can be checked on its own; the
// weekly turn calls only execute_turn.

#include <memory>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/named_format.hpp"

namespace tv {

class GameState;
struct AIPlayer;
struct Player;
struct WeekResult;

// One rival's turn as it runs. The rival is found through the game state by
// its name, never kept as a pointer between turns; the shop tables merged
// with the user's own entries are read once for the whole turn.
struct RivalTurn {
    GameState& gs;
    AIPlayer& ai;
    Player& player;
    WeekResult* week_res;  // the rival's result of the running weekly turn; may be null
    // Shared, not copied: the lists stay as they were read for the whole turn.
    std::shared_ptr<const std::vector<Json>> software;
    std::shared_ptr<const std::vector<Json>> distributors;

    // Throws std::out_of_range when the game has no rival of that name.
    RivalTurn(GameState& gs, const std::string& rival_name, WeekResult* week_res = nullptr);
};

// The rival's whole week, steps in order. `week_res` is where its actions
// are recorded; without one they are not.
void execute_turn(GameState& gs, const std::string& rival_name, WeekResult* week_res = nullptr);

// Eight genres drawn by the market's popularity, the profile's own genres
// weighing three times as much; the profile's seven genres, without a
// draw, when the game has no market.
std::vector<std::string> _get_market_genres(const GameState& gs, const std::string& profile);

// Records an action in the attached result's `ai_actions`.
void _track(RivalTurn& turn, const std::string& key, const Json& value);

// A news line "[W<week>] <name> <text>" with the key and values kept beside
// it; a failure is swallowed.
void _news(RivalTurn& turn, const std::string& key, const TParams& values);

// The steps, in the order the turn runs them.
void _money_floor(RivalTurn& turn);
void _plan_week(RivalTurn& turn);
void _handle_burnout_recovery(RivalTurn& turn);
void _buy_equipment(RivalTurn& turn);
void _buy_software(RivalTurn& turn);
void _spend_on_music(RivalTurn& turn);
void _produce_track(RivalTurn& turn);
void _release_tracks(RivalTurn& turn);
void _handle_distributor(RivalTurn& turn);
void _handle_bookings(RivalTurn& turn);
void _handle_resident(RivalTurn& turn);
void _handle_remix(RivalTurn& turn);
void _post_social(RivalTurn& turn);
void _spend_skill_points(RivalTurn& turn);
void _handle_merch(RivalTurn& turn);

}  // namespace tv
