/*
 * Holds the three rival profiles in one table built on first use, and lets a rival controller find
 * its profile row and its player record. A controller stores only an index into the game's players
 * and a pointer into this table. The table is a function-local static that is never changed after
 * it is built, so the pointed-to rows stay where they are for the program's run. A player index
 * with no player behind it makes the lookup throw std::out_of_range.
 */
#include "core/game/ai_player.hpp"

#include "core/game/game_state.hpp"

namespace tv {

const std::vector<AIProfile>& AI_PROFILES() {
    // The lambda runs once, on the first call, and the vector is never modified afterwards, so
    // every `_cfg` pointer taken from it stays valid.
    static const std::vector<AIProfile> table = [] {
        std::vector<AIProfile> rows(3);
        AIProfile& g = rows[0];
        g.name = "grinder";
        g.djing = 0.45;
        g.production = 0.1;
        g.networking = 0.1;
        g.social = 0.1;
        g.business = 0.15;
        g.rest = 10;
        g.gig_accept = 0.85;
        g.min_fee = 0;
        g.prod_chance = 0.25;
        g.social_chance = 0.3;
        g.skill_focus = {"mixing"};
        g.music_budget_base = 50;
        g.purchase_probability = 0.9;
        g.social_fans_lo = 20;
        g.social_fans_hi = 150;
        g.genres = {"Techno",           "Techno (Peak Time)", "Hard Techno", "Dark Techno",
                    "Industrial Techno", "Acid Techno",        "EBM"};

        AIProfile& p = rows[1];
        p.name = "producer";
        p.djing = 0.1;
        p.production = 0.45;
        p.networking = 0.1;
        p.social = 0.15;
        p.business = 0.15;
        p.rest = 5;
        p.gig_accept = 0.4;
        p.min_fee = 200;
        p.prod_chance = 0.7;
        p.social_chance = 0.4;
        p.skill_focus = {"produktion"};
        p.music_budget_base = 30;
        p.purchase_probability = 0.3;
        p.social_fans_lo = 50;
        p.social_fans_hi = 250;
        p.genres = {"Experimental",  "Melodic Techno", "Dub Techno",    "Ambient Techno",
                    "Electronic",    "Ambient",        "Detroit Techno"};

        AIProfile& n = rows[2];
        n.name = "networker";
        n.djing = 0.2;
        n.production = 0.05;
        n.networking = 0.35;
        n.social = 0.25;
        n.business = 0.1;
        n.rest = 5;
        n.gig_accept = 0.6;
        n.min_fee = 100;
        n.prod_chance = 0.1;
        n.social_chance = 0.65;
        n.skill_focus = {"netzwerk", "social"};
        n.music_budget_base = 80;
        n.purchase_probability = 0.7;
        n.social_fans_lo = 80;
        n.social_fans_hi = 400;
        n.genres = {"Tech House",        "House",        "Afro House", "Deep House",
                    "Progressive House", "Jackin House", "Amapiano"};
        return rows;
    }();
    return table;
}

// A linear search over the rows by exact name. A name that matches no row falls back to the first
// row, grinder, so the result is always a real row of the table.
const AIProfile& ai_profile_row(const std::string& profile) {
    for (const AIProfile& row : AI_PROFILES())
        if (row.name == profile) return row;
    return AI_PROFILES().front();
}

// Both members come from the same lookup, so an unknown profile string is stored as "grinder" and
// not as given. The stored name and the row therefore always agree.
AIPlayer::AIPlayer(std::size_t index, const std::string& profile_)
    : player_index(index), profile(ai_profile_row(profile_).name), _cfg(&ai_profile_row(profile_)) {}

// at() turns a stale index into std::out_of_range instead of a read past the end of the list.
Player& AIPlayer::player(GameState& gs) const { return gs.players.at(player_index); }

const Player& AIPlayer::player(const GameState& gs) const { return gs.players.at(player_index); }

// Returns a reference into the player record, so the set belongs to the player and not to the
// controller. Each call follows the index to whichever player sits there now.
std::set<std::string>& AIPlayer::_resident_applied(GameState& gs) const {
    return player(gs)._resident_applied_ids;
}

}  // namespace tv
