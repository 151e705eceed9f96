#pragma once
// The steps of one player's week inside the weekly turn, exposed one by one
// so each can be checked on its own with the draws it makes. The turn calls
// them through run_player_week only, in the order listed here.

#include <string>

#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"

namespace tv {

// One player's week as it runs.
struct PlayerTurn {
    GameState& gs;
    Player& player;
    WeekResult& result;
    int week;                  // the turn's week
    double fee_factor = 1.0;   // the market's factor for this week's new fees
    bool year_end = false;     // the last week of a game year
    // Carried between the steps.
    double rent = 0;           // charged this month
    double software = 0;       // the month's subscriptions
    double track_income = 0;   // the released tracks' week, after any cut

    PlayerTurn(GameState& gs, Player& player, WeekResult& result, double fee_factor = 1.0,
               bool year_end = false);
};

// Every step below in order, the guarded ones behind their console tag.
void run_player_week(PlayerTurn& w);

void _first_use_fields(PlayerTurn& w);
void _monthly_costs(PlayerTurn& w);               // weeks divisible by 4: bills and fan churn
void _plan_reputation(PlayerTurn& w);
void _burnout(PlayerTurn& w);
void _released_track_income(PlayerTurn& w);
void _stream_cut(PlayerTurn& w);
void _booking_lock(PlayerTurn& w);
void _collection_hype_decay(PlayerTurn& w);
void _week_gig_fees(PlayerTurn& w);
void _standing_income(PlayerTurn& w);             // residency fees, the weekly bonus
void _credit_track_income(PlayerTurn& w);         // under a label contract, the player's share
void _remix_fees(PlayerTurn& w);
void _city_reputation(PlayerTurn& w);
void _tour_stops(PlayerTurn& w);
void _expire_offers(PlayerTurn& w);
void _new_offers(PlayerTurn& w);
void _random_events(PlayerTurn& w);
void _charts(PlayerTurn& w);                      // the human's; guarded inside
void _contacts_week(PlayerTurn& w);
void _rival_pressure(PlayerTurn& w);
void _press_article(PlayerTurn& w);
void _achievements(PlayerTurn& w);
void _rival_meets_contact(PlayerTurn& w);
void _rival_turn(PlayerTurn& w);
void _year_report(PlayerTurn& w);
void _own_label(PlayerTurn& w);
void _planned_events(PlayerTurn& w);
void _streaming(PlayerTurn& w);
void _finance_totals(PlayerTurn& w);
void _close_books(PlayerTurn& w);                 // the week's books: history row, totals, the list emptied
void _label_replies(PlayerTurn& w);
void _stage_change(PlayerTurn& w);
void _residency_applications(PlayerTurn& w);
void _probe_gigs(PlayerTurn& w);
void _skill_effects(PlayerTurn& w);
void _travel(PlayerTurn& w);
void _skill_points(PlayerTurn& w);

}  // namespace tv
