#pragma once
// Events the player organises: a house party up to a whole festival,
// optionally with a support act. The events page books them two weeks ahead
// and pays the costs at booking; the weekly turn plays them in their week and
// only adds the ticket income.

#include <optional>
#include <string>
#include <vector>

#include "core/player/planned_event.hpp"

namespace tv {

struct Player;

struct EventFormat {
    std::string id;
    std::string name_key;
    std::string desc_key;
    int cost = 0;
    int min_stage = 0;
    int capacity = 0;
    int ticket = 0;
    double risk = 0.0;  // chance of trouble

    // The texts in the current language.
    std::string name() const;
    std::string desc() const;
};
const std::vector<EventFormat>& EVENT_FORMATS();

// The acts a booking can add, cheapest first.
const std::vector<SupportAct>& SUPPORT_ACTS();

struct EventSummary {
    int attendance = 0;
    double profit = 0.0;
    std::string result;
    long long fan_gain = 0;
    std::string name;
};

// Books a format (an unknown id gives the house party) for two weeks ahead.
// Without a genre one is drawn from all genres; a missing or zero ticket
// price takes the format's.
PlannedEvent plan_event(const std::string& format_id, const Player& player, int current_week,
                        std::optional<SupportAct> support_act = std::nullopt,
                        std::optional<std::string> genre = std::nullopt,
                        std::optional<double> ticket_price = std::nullopt);

// Plays the event; nothing unless it is still planned. The costs were paid
// at booking, so only the ticket income reaches the player.
std::optional<EventSummary> simulate_event(PlannedEvent& event, Player& player);
// The weekly turn's name for the same play.
inline std::optional<EventSummary> execute_event(PlannedEvent& event, Player& player) {
    return simulate_event(event, player);
}

// Cancels and returns the penalty; the player pays it as far as the money
// goes, and nothing when already in debt.
int cancel_event(PlannedEvent& event, Player& player);
// What calling the event off costs: half the venue, whole euros.
int event_cancel_fee(const PlannedEvent& event);

}  // namespace tv
