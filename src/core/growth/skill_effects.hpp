#pragma once
// The lasting effects of unlocked skills. They are never stored on the
// player: every rule asks for a fresh record, so a newly unlocked skill acts
// at once and nothing can drift out of step with the skill list.

#include <string>
#include <vector>

#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct SkillBonuses {
    double crowd_score_bonus = 0.0;      // added to the gig crowd score
    double gig_fee_mult = 1.0;           // gig fee factor
    double gig_fail_reduction = 0.0;     // lifts weak crowd scores
    bool night_bonus = false;
    int burnout_reduction = 0;           // informative; the weekly relief acts below
    double booking_offers_mult = 1.0;    // number of weekly offers
    int min_fee_bonus = 0;               // lowest offer and gig fee
    double travel_cost_mult = 1.0;       // fares; readers keep it at 0.5 or more
    double track_quality_bonus = 0.0;    // studio quality
    double release_hype_bonus = 0.0;     // studio hype
    double streaming_bonus = 0.0;        // streaming income factor 1 + value
    double demo_success_bonus = 0.0;     // second chance of a refused residency application
    double social_fan_bonus = 0.0;       // fans from social posts, factor 1 + value
    double viral_mult = 1.0;             // viral chance of social posts
    int network_weekly = 0;              // weekly growth of contact relationships
    double collab_chance_mult = 1.0;
    double resident_chance_bonus = 0.0;  // x 100 percentage points, capped by the reader
    double all_income_mult = 1.0;
    double fan_growth_mult = 1.0;        // weekly extra social fans
    int venue_rep_bonus = 0;             // venue reputation gain of a gig
};

// Computed afresh from the given unlocked skill ids (unknown ids add nothing).
SkillBonuses get_skill_bonuses(const std::vector<std::string>& unlocked);

// Computed afresh from the player's `skill_tree_unlocked`.
SkillBonuses get_skill_bonuses(const Player& player);

// The skills that act once a week: relief from burnout, mentoring, extra
// social fans and the superstar income marker (`_superstar_income_mult` is
// 1.5 while `superstar_dj` is unlocked and 1.0, meaning none, otherwise).
std::vector<WeekEvent> apply_weekly_skill_effects(Player& player);

}  // namespace tv
