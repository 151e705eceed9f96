#pragma once
// Record labels: the five labels a demo can go to, the clauses their
// contracts carry, and the player's running contract, which recoups its
// advance from the label's cut of the streaming income week by week.

#include <optional>
#include <string>
#include <vector>

#include "core/player/label_contract.hpp"
#include "core/player/week_event.hpp"

namespace tv {

struct Player;

struct LabelRosterEntry {
    std::string id;
    std::string name;
    int tier = 1;
    int advance_min = 0;  // the advance range, both ends included
    int advance_max = 0;
    double royalty_cut = 0.0;     // the label's share of streaming income
    double royalty_player = 0.0;  // 1 - royalty_cut
    int album_weeks = 0;          // 0: no album deadline
    int demo_fee = 0;
};

// The labels in the order the label page lists them.
const std::vector<LabelRosterEntry>& LABEL_ROSTER();
// The row of an id, or nothing.
const LabelRosterEntry* find_label(const std::string& label_id);

// The seven clauses, bad ones first, with their texts in the current
// language.
std::vector<ContractClause> CONTRACT_CLAUSES();

// A clause's text as the player reads it now. A signed contract keeps the
// text of the day it was signed; a clause the game knows reads in the
// current language, any other as it was stored.
std::string clause_text(const ContractClause& clause);

struct ContractTickResult {
    std::vector<WeekEvent> events;
    double label_cut = 0.0;
    double player_share = 0.0;
    double gig_cut = 0.0;
    double press_bonus = 0.0;
    double stream_mult = 1.0;
};

// Signs: draws the term, the advance and the clauses. An unknown label id
// takes the first label's terms but keeps the given id.
LabelContract sign_label_contract(const std::string& label_id, const std::string& player_name,
                                  int current_week);

// The weekly tick with the week's streaming income of the player's released
// tracks. Moves no streaming money: paying the player's share is the weekly
// turn's job. Penalties and clause failures change the player.
ContractTickResult label_contract_tick_week(LabelContract& contract, Player& player,
                                            double stream_income);
// The player's share of a week's streaming income under the contract.
double contract_player_share(const LabelContract& contract, double stream_income);

}  // namespace tv
