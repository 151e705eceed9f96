/*
 * Builds the calendar view and the to-do list from the player's bookings, planned journeys,
 * remixes, resident deals, label demos and distributor. build_agenda walks from the week before
 * the current one to AGENDA_WEEKS_AHEAD weeks ahead and asks week_items for each week's entries.
 * It keeps only weeks that have entries and heads each with the city the arrivals map places the
 * player in by then. build_tasks sorts the same sources into urgent, soon and ongoing lists,
 * colouring each by how close its deadline is. Both only read the player. Unknown city names fall
 * back to the upper-cased id, and an empty current city falls back to "berlin".
 */
#include "core/game/agenda.hpp"

#include <algorithm>
#include <map>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/calendar.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// An empty current city counts as "berlin", the same default used for gig cities and home.
std::string here(const Player& p) { return p.current_city.empty() ? std::string("berlin") : p.current_city; }

// Blank club or label names show as "?" instead of an empty title.
std::string or_unknown(const std::string& name) { return name.empty() ? std::string("?") : name; }

// Only journeys with status "planned" are listed or move the player; any other status is ignored
// here.
bool planned(const TravelPlanEntry& j) { return j.status == "planned"; }

// Journeys saved without a departure leave the week before they arrive.
int departure(const TravelPlanEntry& j) { return j.depart_week >= 0 ? j.depart_week : j.arrive_week - 1; }

// An offer stays open `ttl` weeks past its gig week: the weeks until it goes.
int weeks_to_expiry(const BookingOffer& o, int current_week) {
    // An offer without a week counts from the current week, so the result is just ttl. Example:
    // gig week 10, ttl 2, current week 11 gives 1 week left.
    return o.week.value_or(current_week) + o.ttl - current_week;
}

// Where the player stands at the end of each week that changes it: now, then
// every planned arrival (a later one in the same week wins).
std::map<int, std::string> arrivals(const Player& p, int current_week) {
    std::map<int, std::string> at;
    // Seeding the current week with the present city means headers before the first arrival still
    // name where the player is.
    at[current_week] = here(p);
    std::vector<const TravelPlanEntry*> journeys;
    for (const TravelPlanEntry& j : p.travel_plan)
        if (planned(j)) journeys.push_back(&j);
    // stable_sort keeps plan order among equal arrival weeks, and the later assignment below
    // overwrites, so the last planned arrival in a week wins.
    std::stable_sort(journeys.begin(), journeys.end(),
                     [](const auto* a, const auto* b) { return a->arrive_week < b->arrive_week; });
    for (const TravelPlanEntry* j : journeys) at[j->arrive_week] = j->destination;
    return at;
}

AgendaItem gig_item(const Player& p, const BookingOffer& o, int current_week) {
    // Offers without a city are treated as Berlin gigs.
    const std::string city = o.city_id.empty() ? std::string("berlin") : o.city_id;
    // The same test the week end plays by: in the city by the week before,
    // since a journey arriving in the gig week itself comes after the gigs.
    const bool missing = !gig_reached(p, o);
    AgendaItem it;
    it.kind = "gig";
    // A gig the player cannot reach in time is red with a warning sign; a reachable one is orange.
    it.colour = missing ? "RED" : "ORANGE";
    it.symbol = missing ? "⚠" : "🎤";
    it.title = name_now(o.venue_name);
    const std::string fee = fmt_money(double(o.fee));
    if (o.needs_travel) {
        it.title += "  [" + get_city_name(city) + "]";
        if (missing) {
            // The journey still to plan, from where the player is by then, at
            // the fare the booking page shows.
            const GigTrip trip = gig_trip(p, o, current_week);
            // The route starts from trip.from, the place gig_trip reports for that time, not
            // necessarily the current city.
            std::string route = get_city_name(trip.from) + " → " + get_city_name(city);
            // A zero fare is left out of the line rather than shown as a zero amount.
            if (trip.fare != 0) route += "  (" + fmt_money(double(trip.fare)) + ")";
            // A journey there that arrives after the gig is named as such,
            // beside its own arrival entry.
            const TravelPlanEntry* late = late_journey_for(p, o);
            // The reason text tells a journey that arrives too late, naming its arrival week,
            // apart from no journey at all.
            const std::string why = late ? t("kal_gig_travel_late", {{"week", late->arrive_week}})
                                         : t("kal_gig_no_travel");
            it.sub = fee + "  ⚠ " + why + "  " + route;
        } else {
            // When the trip is covered, the route shown starts from the current city.
            it.sub = fee + "  ✓  " + get_city_name(here(p)) + " → " + get_city_name(city);
        }
    } else {
        it.sub = fee + "  " + t("kal_gig_local");
    }
    // An unreachable gig sends the player to the world-map tab to plan travel; otherwise to the
    // booking tab.
    it.button_key = missing ? "kal_goto_weltkarte" : "kal_goto_booking";
    it.tab_id = missing ? "weltkarte" : "booking";
    // An unreachable gig is marked both urgent and warning.
    it.urgent = it.warning = missing;
    return it;
}

// Entries come in a fixed order: open offers, journeys, accepted gigs, resident deals, the remix
// deadline, remix offers, then scene events.
std::vector<AgendaItem> week_items(const Player& p, int week, int current_week) {
    std::vector<AgendaItem> items;
    for (const BookingOffer& o : p.booking_offers) {
        // o.week is optional. An empty one never equals week, so offers without a week never
        // appear in the calendar.
        if (o.accepted || o.week != week) continue;
        // An open offer is flagged urgent once it has at most one week left.
        const int n = weeks_to_expiry(o, current_week);
        items.push_back({"📬", "GRAY3", "open", name_now(o.venue_name), fmt_money(double(o.fee)) + t("kal_offer_expires", {{"n", n}}),
                         "kal_goto_booking", "booking", n <= 1, false});
    }
    for (const TravelPlanEntry& j : p.travel_plan) {
        if (!planned(j)) continue;
        const std::string dest = get_city_name(j.destination);
        // A journey that departs and arrives in the same week shows only its departure entry,
        // because of the else.
        if (departure(j) == week)
            items.push_back({"✈", "CYAN", "travel", t("kal_depart_to", {{"dest", dest}}),
                             std::to_string(j.total_hours) + "h  |  " + fmt_money(double(j.total_cost)),
                             "kal_goto_weltkarte", "weltkarte", false, false});
        else if (j.arrive_week == week)
            items.push_back({"🛬", "#00AACC", "travel_arr", t("kal_arrive_in", {{"dest", dest}}), "", "", "", false, false});
    }
    for (const BookingOffer& o : p.booking_offers)
        if (o.accepted && o.week == week) items.push_back(gig_item(p, o, current_week));
    // Resident contracts carry no week, so each contract is added to every week in range. With any
    // contract, every week is therefore kept.
    for (const ResidentContract& c : p.resident_contracts)
        items.push_back({"★", "GREEN", "resident", t("kal_resident_entry", {{"club", or_unknown(c.club_name)}}),
                         t("kal_resident_fee", {{"fee", fmt_money(double(c.fee))}}), "kal_goto_resident", "resident",
                         false, false});
    // Only the active remix whose deadline is exactly this week is listed. It is urgent and a
    // warning when that week is at most one away.
    if (p.active_remix && p.active_remix->deadline == week) {
        const RemixOffer& r = *p.active_remix;
        const int n = week - current_week;
        items.push_back({"🎛", "ORANGE", "remix_deadline", t("kal_remix_deadline", {{"artist", r.artist}}),
                         t("kal_remix_weeks_left", {{"title", r.track_name}, {"n", n}}), "kal_goto_studio", "produktion",
                         n <= 1, n <= 1});
    }
    for (const RemixOffer& r : p.remix_offers)
        if (r.status == "open" && r.deadline == week)
            items.push_back({"📨", "GRAY3", "remix_offer", t("kal_remix_offer_exp", {{"artist", r.artist}}),
                             t("kal_remix_offer_fee", {{"fee", fmt_money(double(r.fee))}, {"pct", r.streaming_pct}}),
                             "kal_goto_studio", "produktion", false, false});
    // The scene's year repeats every 52 weeks.
    for (const AnnualEvent& e : ANNUAL_EVENTS())
        if (e.week == week % 52 || e.week == week)
            items.push_back({"🎉", scene_colour(std::string(e.type)), "scene", t(std::string(e.name_key)),
                             t(std::string(e.desc_key)), "", "", false, false});
    // Scene events match either their week of the year (week % 52) or the absolute week number.
    return items;
}

// Looks the id up in the distributor catalog. It returns the row's name, or the id itself when the
// row lacks a name or no row matches.
std::string distributor_name(const std::string& id) {
    for (const Json& row : get_distributor_catalog())
        if (rec::text(row, "id") == id) return rec::text(row, "name", id);
    return id;
}

}  // namespace

// Known world cities give their display name; anything else shows its id in upper case.
std::string get_city_name(const std::string& city_id) {
    if (const WorldCity* c = world_city(city_id)) return c->name;
    return utf8::to_upper(city_id);
}

// Weeks fold into 1..52 and below 1 count as 1. Every 4 weeks make a month, capped at index 11.
// Example: week 53 gives in_year 1, month 0; week 50 gives (49)/4 = 12, capped to 11, so weeks 45
// to 52 all fall in the last month.
std::string month_of_week(int week) {
    const int in_year = (std::max(week, 1) - 1) % 52 + 1;
    return month_name(std::min(11, (in_year - 1) / 4));
}

// Same folding, then 1..4 within the month. Example: week 50 gives (49) % 4 + 1 = 2.
int week_in_month(int week) {
    const int in_year = (std::max(week, 1) - 1) % 52 + 1;
    return (in_year - 1) % 4 + 1;
}

// Any event type not named here is grey.
std::string scene_colour(const std::string& type) {
    if (type == "festival") return "YELLOW";
    if (type == "industry") return "PURPLE";
    if (type == "network") return "CYAN";
    return "GRAY3";
}

std::vector<AgendaWeek> build_agenda(const Player& player, int current_week) {
    const std::map<int, std::string> at = arrivals(player, current_week);
    std::vector<AgendaWeek> weeks;
    std::string city = here(player);
    // Starts one week back, so last week stays visible, but never before week 1.
    for (int w = std::max(1, current_week - 1); w <= current_week + AGENDA_WEEKS_AHEAD; ++w) {
        // The header names where the player is once the week is over.
        if (auto it = at.find(w); it != at.end()) city = it->second;
        std::vector<AgendaItem> items = week_items(player, w, current_week);
        if (items.empty()) continue;
        // Fields after the city flag the current week and weeks already past.
        weeks.push_back({w, month_of_week(w), week_in_month(w), get_city_name(city), w == current_week,
                         w < current_week, std::move(items)});
    }
    return weeks;
}

TaskList build_tasks(const Player& p, int current_week) {
    TaskList tasks;
    if (p.active_remix) {
        const RemixOffer& r = *p.active_remix;
        // n counts weeks until the remix deadline and is negative once it has passed.
        const int n = r.deadline - current_week;
        // Colour: red at one week or less, yellow up to three, orange beyond. Example: n = 2 gives
        // yellow and, by the next test, the urgent list.
        TaskEntry e{"🎛", n <= 1 ? "RED" : n <= 3 ? "YELLOW" : "ORANGE", t("kal_task_remix", {{"artist", r.artist}}),
                    t("kal_task_remix_sub", {{"title", r.track_name}, {"deadline", r.deadline}, {"weeks", n}}),
                    "produktion", "kal_goto_studio"};
        (n <= 2 ? tasks.urgent : tasks.soon).push_back(std::move(e));
    }
    // Open remix offers always go to the soon list, whatever their deadline.
    for (const RemixOffer& r : p.remix_offers)
        if (r.status == "open")
            tasks.soon.push_back({"📨", "GRAY3", t("kal_task_remix_offer", {{"artist", r.artist}}),
                                  t("kal_task_remix_off_sub", {{"fee", fmt_money(double(r.fee))},
                                                               {"pct", r.streaming_pct},
                                                               {"deadline", r.deadline}}),
                                  "produktion", "kal_goto_studio"});
    // Travel warnings go to the urgent list when one week or less remains, and to the soon list
    // otherwise.
    for (const TravelWarning& w : get_travel_warning(p, current_week)) {
        TaskEntry e{"⚠", w.urgent ? "RED" : "YELLOW", t("kal_task_travel", {{"venue", or_unknown(name_now(w.offer.venue_name))}}),
                    t("kal_task_travel_sub", {{"week", w.gig_week}, {"n", w.weeks_left}}), "weltkarte",
                    "kal_goto_weltkarte"};
        (w.weeks_left <= 1 ? tasks.urgent : tasks.soon).push_back(std::move(e));
    }
    // Unaccepted offers within two weeks of expiry are listed, including ones already past expiry.
    // The text clamps the count at 0.
    for (const BookingOffer& o : p.booking_offers) {
        if (o.accepted) continue;
        const int n = weeks_to_expiry(o, current_week);
        if (n <= 2)
            tasks.soon.push_back({"📬", "GRAY3", t("kal_task_booking", {{"venue", name_now(o.venue_name)}}),
                                  t("kal_task_booking_sub", {{"fee", fmt_money(double(o.fee))}, {"n", std::max(0, n)}}),
                                  "booking", "kal_goto_booking"});
    }
    // An open application asks for a mixtape and goes under soon. A "probeset" one is urgent.
    // Other statuses add nothing.
    for (const ResidentApplication& app : p.resident_applications) {
        const std::string& status = app.status;
        const std::string club = or_unknown(app.club_name);
        if (status == "open")
            tasks.soon.push_back({"🎤", "ORANGE", t("kal_task_mixtape", {{"club", club}}), t("kal_task_mixtape_sub"),
                                  "produktion", "kal_goto_studio"});
        else if (status == "probeset")
            tasks.urgent.push_back({"⭐", "CYAN", t("kal_task_probeset", {{"club", club}}), t("kal_task_probeset_sub"),
                                    "resident", "kal_goto_resident"});
    }
    // Pending demos show weeks until the reply, clamped at 0. A demo without a response week shows
    // 0.
    for (const LabelDemo& d : p.label_demos)
        if (d.status == "pending")
            tasks.soon.push_back({"📻", "PURPLE", t("kal_task_demo", {{"label", or_unknown(d.label_name.value_or(""))}}),
                                  t("kal_task_demo_sub",
                                    {{"n", std::max(0, d.response_week.value_or(current_week) - current_week)}}),
                                  "label", "kal_goto_label"});
    // Each resident contract is an ongoing task with no deadline.
    for (const ResidentContract& c : p.resident_contracts)
        tasks.ongoing.push_back({"★", "GREEN", t("kal_task_resident", {{"club", or_unknown(c.club_name)}}),
                                 t("kal_task_resident_sub", {{"fee", fmt_money(double(c.fee))}}), "resident",
                                 "kal_goto_resident"});
    if (p.label_contract && p.label_contract->active)
        tasks.ongoing.push_back({"📻", "PURPLE", t("kal_task_label", {{"name", p.label_contract->label_name}}),
                                 t("kal_task_label_sub"), "label", "kal_goto_label"});
    // Any distributor id that is set, including an empty one, adds an ongoing task, named through
    // the catalog lookup.
    if (p.distributor)
        tasks.ongoing.push_back({"💿", "CYAN", t("kal_task_distributor", {{"name", distributor_name(*p.distributor)}}),
                                 t("kal_task_dist_sub"), "label", "kal_goto_label"});
    return tasks;
}

}  // namespace tv
