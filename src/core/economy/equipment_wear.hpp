#pragma once
// Wear of the DJ gear and the character of the local venues. Gear wears a
// little every week, faster in busy months, warns once when it gets tired and
// may break down near the end of its life. A venue's character asks for
// reputation and likes or dislikes some genres in a collection.

#include <string>
#include <vector>

#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct WearRate {
    std::string id;
    double weekly_rate = 0.004;
    double repair_cost = 300;
};
// Per DJ-equipment id; other ids wear at 0.004 and cost 300 to repair.
const std::vector<WearRate>& WEAR_RATES();
double wear_rate_for(const std::string& eq_id);
double repair_cost_for(const std::string& eq_id);

struct VenuePersonality {
    std::string venue_id;
    double cred_req = 0;
    std::vector<std::string> bonus_genres;
    std::vector<std::string> penalty_genres;
};
const std::vector<VenuePersonality>& VENUE_PERSONALITIES();

// One week of wear on the current DJ gear; a warning and a breakdown
// report at most.
std::vector<WeekEvent> tick_equipment_wear(Player& player);

// Crowd-score factor of a local venue for this player: 1.0 without a
// character, 0.6 below its reputation requirement, else 0.4..1.5.
double get_venue_crowd_modifier(const std::string& venue_id, const Player& player);

}  // namespace tv
