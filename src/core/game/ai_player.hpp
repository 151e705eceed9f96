#pragma once
// The controller of one rival DJ, as a new game or a load creates it, and
// the profiles that decide how a rival spends its week. The rival's weekly
// turn works on this record.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace tv {

class GameState;
struct Player;

// How a rival of one profile spends its week. The hour weights are shares
// of the hours left after rest; `rest` is in hours, `min_fee` in euros.
struct AIProfile {
    std::string name;
    double djing = 0;
    double production = 0;
    double networking = 0;
    double social = 0;
    double business = 0;
    int rest = 0;
    double gig_accept = 0;
    double min_fee = 0;
    double prod_chance = 0;
    double social_chance = 0;
    std::vector<std::string> skill_focus;  // words looked for in a skill's branch
    // The record purchases and the social posts.
    double music_budget_base = 0;  // euros
    double purchase_probability = 0;
    int social_fans_lo = 0;  // fans of a post, both ends included
    int social_fans_hi = 0;
    std::vector<std::string> genres;  // the seven preferred genres, in order
};

// `grinder`, `producer` and `networker`.
const std::vector<AIProfile>& AI_PROFILES();

// The row of a profile; a name the table does not know plays as `grinder`.
const AIProfile& ai_profile_row(const std::string& profile);

struct AIPlayer {
    // The rival it plays: its place in the game's players. A controller is
    // kept under the rival's name, which is unique in a game.
    std::size_t player_index = 0;
    std::string profile = "grinder";  // "grinder", "producer" or "networker"
    const AIProfile* _cfg;            // the profile's row; never null
    int _prod_cooldown = 0;           // weeks before the rival may produce again

    // A profile the rivals do not know plays as a grinder.
    AIPlayer(std::size_t player_index, const std::string& profile = "grinder");

    // The rival at its place; std::out_of_range when the game has none there.
    Player& player(GameState& gs) const;
    const Player& player(const GameState& gs) const;

    // The residency clubs applied to, each by its id. It is the rival's own
    // set, so the residency page, the save and the controller see one list.
    std::set<std::string>& _resident_applied(GameState& gs) const;
};

}  // namespace tv
