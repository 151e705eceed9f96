/*
 * Books and cancels the player's own events and computes the break-even figures of a format.
 * Booking looks the format up by id, checks the venue cost plus the support act's cost against the
 * player's money, plans the event, pays and stores it. Cancelling lets cancel_event change the
 * money and passes the earlier balance on to the booking of that change.
 */
#include "core/game/event_booking.hpp"

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/table_lookup.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

FormatBreakEven format_break_even(const EventFormat& format) {
    // The same count a booked event uses, so the card and the event agree.
    PlannedEvent probe;
    probe.venue_cost = format.cost;
    probe.capacity = format.capacity;
    probe.ticket_price = format.ticket;
    // Full-house profit: a capacity of 200 at a ticket price of 10 with a cost of 1500 gives 500.
    return {probe.break_even_attendance(), double(format.capacity) * format.ticket - format.cost};
}

namespace {

// Without a support act, only the venue cost counts.
int booking_total(const EventFormat& f, const std::optional<SupportAct>& act) { return f.cost + (act ? act->cost : 0); }

}  // namespace

Refusal check_book_event(const Player& p, const std::string& format_id, const std::optional<SupportAct>& act) {
    // An unknown id must not fall back to another format: it would be
    // planned for the price of the support act alone.
    const EventFormat* f = find_by_id(EVENT_FORMATS(), format_id);
    if (!f) return Outcome::refused("event_unknown_format");
    if (p.money < booking_total(*f, act)) return Outcome::refused("shop_no_money");
    return std::nullopt;
}

Outcome book_event(Player& p, const std::string& format_id, const std::optional<SupportAct>& act, int current_week) {
    if (auto no = check_book_event(p, format_id, act)) return *no;
    // The check has just found this format, so the lookup cannot be null here.
    const int total = booking_total(*find_by_id(EVENT_FORMATS(), format_id), act);
    PlannedEvent e = plan_event(format_id, p, current_week, act);
    p.money -= total;
    // The log names only the event; the message below adds the support act's name.
    log_transaction(p, -total, "Event", e.name);
    const std::string shown = e.name + (act ? " + " + act->name : std::string());
    // Read before the event is moved into the list.
    const int week = e.week_planned;
    p.planned_events.push_back(std::move(e));
    return Outcome::ok("msg_event_booked", {{"name", shown}, {"total", fmt_money(total)}, {"week", week}});
}

Refusal check_cancel_planned_event(const Player& p, std::size_t index) {
    if (index >= p.planned_events.size() || p.planned_events[index].status != "planned")
        return Outcome::refused("event_not_planned");
    return std::nullopt;
}

Outcome cancel_planned_event(Player& p, std::size_t index) {
    if (auto no = check_cancel_planned_event(p, index)) return *no;
    PlannedEvent& e = p.planned_events[index];
    // Taken before cancel_event runs, so book_moved receives the balance from before the penalty.
    const double before = p.money;
    const int penalty = cancel_event(e, p);
    book_moved(p, before, "Event", tx_text("tx_event_cancelled", {{"name", e.name}}));
    return Outcome::ok("msg_event_cancelled", {{"name", e.name}, {"fee", fmt_money(penalty)}}, "YELLOW");
}

}  // namespace tv
