#pragma once
// Events the player organises: a house party up to a whole festival,
// optionally with a support act. The events page books them two weeks ahead
// and pays the costs at booking; the weekly turn plays them in their week and
// only adds the ticket income.

#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

struct Player;

struct EventFormat {
    std::string id;
    std::string name;
    std::string desc;
    int cost = 0;
    int min_stage = 0;
    int capacity = 0;
    int ticket = 0;
    double risk = 0.0;  // chance of trouble
};
const std::vector<EventFormat>& EVENT_FORMATS();

struct SupportAct {
    std::string name;
    int cost = 0;
    int draw = 0;  // extra visitors

    Json to_dict() const;
    static SupportAct from_dict(const Json& d);
};
const std::vector<SupportAct>& SUPPORT_ACTS();

struct EventSummary {
    int attendance = 0;
    double profit = 0.0;
    std::string result;
    long long fan_gain = 0;
    std::string name;
};

struct PlannedEvent {
    std::string format_id;
    std::string name;
    std::string player_name;
    int week_planned = 0;
    int capacity = 0;
    int venue_cost = 0;
    double ticket_price = 0;
    double risk = 0.0;
    std::string genre = "Techno";
    std::optional<SupportAct> support_act;
    int support_cost = 0;
    int support_draw = 0;
    std::string status = "planned";   // planned, played, cancelled
    std::optional<std::string> result;  // GREAT, OK, WEAK, PROBLEM once played
    double profit = 0.0;

    PlannedEvent() = default;
    // Books a format (an unknown id gives the house party) for two weeks
    // ahead. Without a genre one is drawn from all genres; a missing or zero
    // ticket price takes the format's.
    PlannedEvent(const std::string& format_id, const Player& player, int current_week,
                 std::optional<SupportAct> support_act = std::nullopt,
                 std::optional<std::string> genre = std::nullopt,
                 std::optional<double> ticket_price = std::nullopt);

    int total_cost() const { return venue_cost + support_cost; }
    // Visitors needed to cover the cost, rounded up so that the break-even
    // crowd really covers it.
    int break_even_attendance() const;

    // Plays the event; nothing unless it is still planned. The costs were
    // paid at booking, so only the ticket income reaches the player.
    std::optional<EventSummary> simulate(Player& player);
    std::optional<EventSummary> execute(Player& player) { return simulate(player); }

    std::string result_text() const;

    // Cancels and returns the penalty; the player pays it as far as the
    // money goes, and nothing when already in debt.
    int cancel(Player& player);

    Json to_dict() const;
    // Sets the saved fields without drawing a new genre.
    static PlannedEvent from_dict(const Json& d);
};

}  // namespace tv
