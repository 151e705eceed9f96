#pragma once
// Booking and cancelling the player's own events from the events page: the
// money check, the payment at booking and the break-even figures of a format.

#include <optional>
#include <string>

#include "core/career/event_planner.hpp"

namespace tv {

struct Player;

// Tickets that cover the format's venue cost and its full-house profit,
// counted as a booked event counts them.
struct FormatBreakEven {
    int tickets = 0;
    double full_house_profit = 0.0;
};
FormatBreakEven format_break_even(const EventFormat& format);

struct EventBookingResult {
    bool ok = false;
    int total = 0;  // venue plus support cost
    std::optional<PlannedEvent> event;
};

// Refused (nothing changes) when the money is below venue plus support cost;
// otherwise the total is paid and logged, and the event planned two weeks
// ahead is appended to `planned_events`.
EventBookingResult book_event(Player& p, const std::string& format_id, const std::optional<SupportAct>& act,
                              int current_week);

}  // namespace tv
