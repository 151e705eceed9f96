#include "core/game/event_booking.hpp"

#include "core/base/lang.hpp"
#include "core/game/transactions.hpp"
#include "core/player/player.hpp"

namespace tv {

FormatBreakEven format_break_even(const EventFormat& format) {
    // The same count a booked event uses, so the card and the event agree.
    PlannedEvent probe;
    probe.venue_cost = format.cost;
    probe.capacity = format.capacity;
    probe.ticket_price = format.ticket;
    return {probe.break_even_attendance(), double(format.capacity) * format.ticket - format.cost};
}

EventBookingResult book_event(Player& p, const std::string& format_id, const std::optional<SupportAct>& act,
                              int current_week) {
    EventBookingResult r;
    int cost = 0;
    for (const auto& f : EVENT_FORMATS())
        if (f.id == format_id) cost = f.cost;
    r.total = cost + (act ? act->cost : 0);
    if (p.money < r.total) return r;
    PlannedEvent e = plan_event(format_id, p, current_week, act);
    p.money -= r.total;
    log_transaction(p, -r.total, "Event", e.name);
    p.planned_events.push_back(e);
    r.ok = true;
    r.event = std::move(e);
    return r;
}

}  // namespace tv
