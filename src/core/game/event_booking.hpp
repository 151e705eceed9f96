#pragma once
// Booking and cancelling the player's own events from the events page: the
// money check, the payment at booking and the break-even figures of a format.

#include <cstddef>
#include <optional>
#include <string>

#include "core/base/action.hpp"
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

// Pays the venue plus the support act and plans the event two weeks ahead
// (appended to `planned_events`, the payment logged): "msg_event_booked" in
// green. Refused with "shop_no_money" below that cost, or for a format that
// does not exist ("event_unknown_format").
Refusal check_book_event(const Player& p, const std::string& format_id, const std::optional<SupportAct>& act);
Outcome book_event(Player& p, const std::string& format_id, const std::optional<SupportAct>& act, int current_week);

// Cancels a planned event (by its place in `planned_events`) for half the
// venue cost as far as the money reaches: "msg_event_cancelled" in yellow.
// Refused for an event that is gone or no longer planned.
Refusal check_cancel_planned_event(const Player& p, std::size_t index);
Outcome cancel_planned_event(Player& p, std::size_t index);

}  // namespace tv
