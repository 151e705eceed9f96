#pragma once
// How the player stands with the venues of the last 20 gigs: +3 a great
// gig, +1 a good one, -5 a bad one or a no-show, summed per venue.

#include <string>
#include <vector>

namespace tv {

struct Player;

struct VenueStanding {
    std::string key;   // venue id, else name, else "?"
    std::string name;  // the entries' latest name, else the venue table's, else the key
    int score = 0;
    int stars = 0;       // 0..5
    std::string colour;  // palette name: GREEN above 15, YELLOW from 0, RED below
};

// The eight best venues, highest first; a tie keeps the order of first
// appearance. Keyed by id, so a no-show (which has no name) counts where the
// played gigs at that venue count.
std::vector<VenueStanding> venue_standings(const Player& player);

// "★★★☆☆" for three stars.
std::string star_bar(int stars);

}  // namespace tv
