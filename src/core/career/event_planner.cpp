/*
 * Holds the fixed tables of event formats and support acts, and turns a booking into a played or
 * cancelled event. plan_event copies a format's numbers into a PlannedEvent with status "planned".
 * simulate_event plays only such an event, once, moving ticket income, fans and reputation onto
 * the player and marking it "played". cancel_event charges half the venue cost and marks the event
 * "cancelled".
 */
#include "core/career/event_planner.hpp"

#include <algorithm>

#include "core/content/genres.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

const std::vector<EventFormat>& EVENT_FORMATS() {
    // Each row gives the id and the name and description keys, then cost, min_stage, capacity,
    // ticket and risk in the order of EventFormat's fields. A club night costs 800, needs stage 1
    // and holds 200 people at 15 a ticket, with a 0.15 chance of trouble.
    static const std::vector<EventFormat> formats = {
        {"house_party", "event_fmt_house_party", "event_fmt_house_party_desc", 100, 0, 30, 10, 0.05},
        {"club_night", "event_fmt_club_night", "event_fmt_club_night_desc", 800, 1, 200, 15, 0.15},
        {"rave", "event_fmt_rave", "event_fmt_rave_desc", 500, 1, 400, 12, 0.35},
        {"open_air", "event_fmt_open_air", "event_fmt_open_air_desc", 5000, 2, 1500, 25, 0.2},
        {"festival", "event_fmt_festival", "event_fmt_festival_desc", 30000, 3, 8000, 60, 0.25},
    };
    return formats;
}

std::string EventFormat::name() const { return t(name_key); }
std::string EventFormat::desc() const { return t(desc_key); }

const std::vector<SupportAct>& SUPPORT_ACTS() {
    static const std::vector<SupportAct> acts = {
        {"LOCAL OPENER", 100, 50},
        {"SCENE DJ", 400, 200},
        {"REGIONAL ACT", 1200, 800},
        {"NATIONAL ACT", 5000, 3000},
    };
    return acts;
}

PlannedEvent plan_event(const std::string& format_id, const Player& player, int current_week,
                        std::optional<SupportAct> support_act, std::optional<std::string> genre,
                        std::optional<double> ticket_price) {
    const EventFormat* fmt = find_by_id(EVENT_FORMATS(), format_id);
    // An unknown id falls back to the first row, so the table must not be empty.
    if (!fmt) fmt = &EVENT_FORMATS().front();
    PlannedEvent e;
    e.format_id = fmt->id;
    e.name = fmt->name();
    e.player_name = player.name;
    e.week_planned = current_week + 2;
    e.capacity = fmt->capacity;
    e.venue_cost = fmt->cost;
    e.ticket_price = (ticket_price && *ticket_price != 0) ? *ticket_price : fmt->ticket;
    e.risk = fmt->risk;
    if (genre && !genre->empty()) {
        e.genre = *genre;
    } else {
        const std::vector<std::string> genres = get_all_genres();
        // With no genres available the event falls back to "Techno".
        e.genre = genres.empty() ? std::string("Techno") : rng().choice(genres);
    }
    e.support_act = std::move(support_act);
    e.support_cost = e.support_act ? e.support_act->cost : 0;
    e.support_draw = e.support_act ? e.support_act->draw : 0;
    e.status = "planned";
    e.result.reset();
    e.profit = 0.0;
    return e;
}

std::optional<EventSummary> simulate_event(PlannedEvent& e, Player& player) {
    if (e.status != "planned") return std::nullopt;
    Random& r = rng();

    // The draw is 3% of all fans plus five per reputation point plus the support draw, capped at
    // capacity. For example, 10,000 fans and reputation 40 give 300 + 200 = 500, capped to 200 for
    // a club night.
    const long long base_draw =
        std::min<long long>(e.capacity, trunc_toward_zero(static_cast<double>(player.total_fans()) * 0.03 +
                                                          player.reputation * 5 + e.support_draw));
    // The crowd factor is half the reputation share plus a random draw in -0.2..0.3, held within
    // 0.1..1.0. With reputation 40 and a draw of 0.1 it is 0.3, which gives 200 * 0.3 = 60
    // attendees.
    const double crowd = clamp(player.reputation / 100.0 * 0.5 + r.uniform(-0.2, 0.3), 0.1, 1.0);
    long long attendance = trunc_toward_zero(static_cast<double>(base_draw) * crowd + e.support_draw);
    // The support draw is added again after the crowd factor, and attendance is then held between
    // 10 and capacity.
    attendance = std::max<long long>(10, std::min<long long>(e.capacity, attendance));

    std::string grade;
    // Trouble cuts attendance to 30% after that floor, so it can fall below 10. Otherwise the
    // crowd factor sets the grade, and 0.3 gives WEAK.
    if (r.random() < e.risk) {
        attendance = trunc_toward_zero(static_cast<double>(attendance) * 0.3);
        grade = "PROBLEM";
    } else {
        grade = crowd > 0.7 ? "GREAT" : crowd > 0.4 ? "OK" : "WEAK";
    }

    const double income = static_cast<double>(attendance) * e.ticket_price;
    // Profit subtracts the costs paid at booking, but only the income moves the player's money
    // now. total_earned grows only by a positive profit.
    e.profit = income - e.total_cost();
    player.money += income;
    player.total_earned += std::max(0.0, e.profit);

    const long long fan_gain = trunc_toward_zero(static_cast<double>(attendance) * r.uniform(0.02, 0.08));
    // Half the gain goes to each fan count, so an odd gain of 7 adds 3 to each while the summary
    // reports 7.
    player.fans_local = add_count(player.fans_local, fan_gain / 2);
    player.fans_social = add_count(player.fans_social, fan_gain / 2);

    if (e.profit > 0)
        player.reputation = std::min(100.0, player.reputation + crowd * 3);
    else
        player.reputation = std::max(0.0, player.reputation - 2);

    e.result = grade;
    e.status = "played";
    return EventSummary{static_cast<int>(attendance), e.profit, grade, fan_gain, e.shown_name()};
}

// Half the venue cost, truncated: 5000 gives 2500.
int event_cancel_fee(const PlannedEvent& e) { return static_cast<int>(trunc_toward_zero(e.venue_cost * 0.5)); }

int cancel_event(PlannedEvent& e, Player& player) {
    const int penalty = event_cancel_fee(e);
    // Money is never taken below zero here, yet the full penalty is still returned.
    if (player.money > 0) player.money -= std::min(static_cast<double>(penalty), player.money);
    e.status = "cancelled";
    return penalty;
}

}  // namespace tv
