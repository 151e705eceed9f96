#pragma once
// What the weekly turn hands back for one player: the week's report lines,
// its money, and what the pages and toasts show afterwards. Results are
// kept by player name in turn order. A rival's controller fills the
// `ai_actions` of its own result during its turn; the weekly turn fills the
// rest. The streaming items and the residency success stay maps, as the
// rules that make them write them.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/economy/charts.hpp"
#include "core/game/achievements.hpp"
#include "core/game/game_state.hpp"
#include "core/game/press.hpp"
#include "core/game/year_report.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/week_event.hpp"

namespace tv {

// What a rival did this week, for the week summary and the rivals page: a
// key is there only once its action happened, in the order first used.
// The rival's turn writes `tracks_bought`, `tracks_produced`, `gigs`,
// `gig_income` and `new_resident`; the weekly turn's stage step writes
// `stage_up`. A missing key reads 0 or none.
class AIActions {
public:
    // A missing key takes the value; a number adds to the number there; a
    // text replaces what is there.
    void track(const std::string& key, const Json& value);
    // Sets the key outright.
    void set(const std::string& key, const Json& value);

    bool has(const std::string& key) const;
    bool empty() const { return values_.empty(); }
    long long count(const std::string& key) const;  // whole part; 0 when missing
    double amount(const std::string& key) const;    // 0 when missing
    std::optional<std::string> text(const std::string& key) const;

    // The keys and values in order of first use.
    const Json& items() const { return values_; }

private:
    Json values_ = Json::object();
};

// The week's money in euros. The first group is always present; the
// optional ones only when the week had such money.
struct WeekFinance {
    double gig_income = 0;     // this week's gig fees and net tour fees
    double track_income = 0;   // track income credited
    double merch_income = 0;   // the week's merchandise payment
    double resident_income = 0;
    double rent = 0;           // the month's rent, in weeks divisible by 4
    double sw_costs = 0;       // the month's software subscriptions, likewise
    double loan_costs = 0;     // instalments of the loans still running
    // The human's: everything `books` holds that came in and went out; a
    // rival's: the sums of the figures here.
    double total_in = 0;
    double total_out = 0;
    std::optional<double> remix_income;
    std::optional<double> label_income;
    std::optional<double> label_costs;
    std::optional<double> event_income;
    std::optional<double> streaming_earned;
    std::optional<double> travel_cost;
    std::optional<double> hotel_cost;
    std::optional<double> second_home_rent;
    // The human's week as booked, from the end of the last turn to the end
    // of this one: its sum is the week's change in money, and `total_in`
    // and `total_out` are its incomes and costs.
    std::vector<TransactionEntry> books;

    // The present keys in the order above.
    Json to_dict() const;
};

// A player's rise in stage this week.
struct StageUp {
    int old_stage = 0;  // `old`
    int new_stage = 0;  // `new`
    std::string name;
    std::string desc;
    std::string color = "#FA4C29";

    // Keyed `old`, `new`, `name`, `desc`, `color`.
    Json to_dict() const;
};

// A rival's pressure notice (icon, text, colour word), as the toasts take it.
using RivalEvent = RivalToast;

struct WeekResult {
    std::vector<WeekEvent> events;             // in the order the steps made them
    double income = 0;                         // track income credited (the player's share)
    std::vector<Achievement> new_achievements; // newly earned
    std::vector<WeekEvent> network_events;     // the contacts' week, not repeated in `events`
    std::vector<PressArticle> press_articles;  // at most one
    std::optional<YearReport> year_report;     // the human's, in week 52 of a year
    AIActions ai_actions;                      // a rival's week, filled by its turn
    WeekFinance finance;

    // The human's, when the chart ran this week: `chart_ran` tells them
    // apart from a week without a chart; the position may still be none.
    bool chart_ran = false;
    std::optional<int> chart_position;
    std::vector<ChartEntry> chart_top5;

    std::optional<std::vector<RivalEvent>> rival_events;  // a rival that pressed the human
    std::optional<StageUp> stage_up;
    std::optional<Json> resident_success;  // after a passed probe gig
    std::optional<double> hotel_cost;
    // When streaming earned money.
    std::optional<double> streaming_earned;
    std::optional<long long> streaming_streams;
    std::optional<std::vector<Json>> streaming_breakdown;
    std::optional<int> skill_points_earned;  // when more than 0
    // The social fans the locked plan's social hours brought in this turn.
    long long social_fans = 0;
    // The turn started a burnout for the player this week.
    bool burnout_started = false;
};

}  // namespace tv
