#pragma once
// Record labels: the five labels a demo can go to, the clauses their
// contracts carry, and the player's running contract, which recoups its
// advance from the label's cut of the streaming income week by week.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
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

struct ContractClause {
    std::string id;
    std::string text;
    std::string effect;
    bool bad = false;

    Json to_dict() const;
    static ContractClause from_dict(const Json& d);
};

// The seven clauses, bad ones first; texts are translated on first use.
const std::vector<ContractClause>& CONTRACT_CLAUSES();

struct ContractTickResult {
    std::vector<WeekEvent> events;
    double label_cut = 0.0;
    double player_share = 0.0;
    double gig_cut = 0.0;
    double press_bonus = 0.0;
    double stream_mult = 1.0;
};

struct LabelContract {
    std::string label_id;
    std::string label_name;
    int tier = 1;
    std::string player_name;
    int signed_week = 0;
    int duration_weeks = 52;
    int end_week = 52;
    int advance = 0;
    double royalty_cut = 0.6;
    int album_weeks = 0;
    std::optional<int> album_deadline;
    bool album_delivered = false;
    int tracks_released = 0;
    double advance_recouped = 0.0;
    bool active = true;
    int weeks_active = 0;
    std::vector<ContractClause> clauses;
    bool has_360 = false;
    bool has_promo = false;
    bool has_global = false;

    // An empty record, for rebuilding from a save.
    LabelContract() = default;
    // Signs: draws the term, the advance and the clauses. An unknown label id
    // takes the first label's terms but keeps the given id.
    LabelContract(const std::string& label_id, const std::string& player_name, int current_week);

    bool is_recouped() const { return advance_recouped >= advance; }
    int weeks_remaining() const;
    bool has_clause(const std::string& clause_id) const;

    // The weekly tick with the week's streaming income of the player's
    // released tracks. Moves no streaming money: paying the player's share
    // is the weekly turn's job. Penalties and clause failures change the player.
    ContractTickResult tick_week(Player& player, double stream_income);

    Json to_dict() const;
    // Throws std::invalid_argument when the record is not an object.
    static LabelContract from_dict(const Json& d);
};

}  // namespace tv
