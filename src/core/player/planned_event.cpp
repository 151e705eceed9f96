#include "core/player/planned_event.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"

namespace tv {

int PlannedEvent::break_even_attendance() const {
    if (ticket_price <= 0) return capacity;
    // A price of a fraction of a cent would need more visitors than an int
    // counts; that many never come, so the count stops there.
    const double needed = std::ceil(total_cost() / ticket_price - 1e-9);
    return static_cast<int>(std::clamp(needed, -1e9, 1e9));
}

std::string PlannedEvent::shown_name() const {
    // The format's name in the current language; an event of a format the
    // game no longer knows keeps the name it was booked with.
    const std::string key = "event_fmt_" + format_id;
    const std::string text = t(key);
    return text == key ? name : text;
}

TextParts PlannedEvent::result_parts() const {
    TextParts out;
    // The format's own name is a key the line keeps; an unknown one its name.
    const std::string format_key = "event_fmt_" + format_id;
    if (t(format_key) != format_key) out.add_key(format_key);
    else out.add(name);
    out.add(": ");
    if (status == "cancelled") return out.add_key("event_result_cancelled");
    if (status == "played") {
        if (!result) out.add("?");
        else if (*result == "GREAT") out.add_key("event_result_great");
        else if (*result == "OK") out.add_key("event_result_ok");
        else if (*result == "WEAK") out.add_key("event_result_weak");
        else if (*result == "PROBLEM") out.add_key("event_result_problem");
        else out.add(*result);
        const double whole = round_half_even(profit, 0) + 0.0;  // no "-0"
        return out.add(std::string(" \u2014 ") + (whole >= 0 ? "+" : "")).add_money_whole(whole);
    }
    return out.add_key("plan_planned_events").add(" (W" + std::to_string(week_planned) + ")");
}

TV_SAVED_RECORD_DEFINE(SupportAct)
TV_SAVED_RECORD_DEFINE(PlannedEvent)

}  // namespace tv
