/*
 * Supplies the calendar's fixed tables (the month keys, the eleven yearly scene events and a
 * colour for each entry type) and builds calendar entries from them. A new GameCalendar starts
 * with one entry per yearly event, translated when the calendar is made. add_gig appends gig
 * entries after those. An entry given no colour takes its type's colour from event_color.
 */
#include "core/game/calendar.hpp"

#include <algorithm>
#include <utility>

#include "core/base/lang.hpp"

namespace tv {

const std::array<std::string_view, 12>& MONTH_KEYS() {
    static constexpr std::array<std::string_view, 12> keys{
        "month_1", "month_2", "month_3", "month_4",  "month_5",  "month_6",
        "month_7", "month_8", "month_9", "month_10", "month_11", "month_12"};
    return keys;
}

std::string month_name(int index) {
    // The index is clamped, so -1 gives January and 12 or more gives December; it never reads out
    // of range.
    return t(std::string(MONTH_KEYS()[static_cast<std::size_t>(std::clamp(index, 0, 11))]));
}

const std::array<AnnualEvent, 11>& ANNUAL_EVENTS() {
    static constexpr std::array<AnnualEvent, 11> events{{
        {1, "annual_name_silvester", "annual_desc_silvester", "special"},
        {8, "annual_name_berghain", "annual_desc_berghain", "festival"},
        {13, "annual_name_musikmesse", "annual_desc_musikmesse", "network"},
        {20, "annual_name_mayday", "annual_desc_mayday", "festival"},
        {26, "annual_name_sommersolstiz", "annual_desc_sommersolstiz", "festival"},
        {30, "annual_name_festival_peak", "annual_desc_festival_peak", "festival"},
        {35, "annual_name_labelnacht", "annual_desc_labelnacht", "industry"},
        {40, "annual_name_ade", "annual_desc_ade", "industry"},
        {44, "annual_name_klub_herbst", "annual_desc_klub_herbst", "special"},
        {48, "annual_name_winterrave", "annual_desc_winterrave", "festival"},
        {51, "annual_name_jahresend", "annual_desc_jahresend", "special"},
    }};
    return events;
}

std::string_view event_color(std::string_view type) {
    // A linear search over a small table; "studio" shares the colour of "special".
    static constexpr std::pair<std::string_view, std::string_view> colors[] = {
        {"festival", "#FA4C29"}, {"industry", "#00DCC8"}, {"network", "#FFDC3C"},
        {"special", "#A050DC"},  {"gig", "#3CDC64"},      {"studio", "#A050DC"},
        {"deadline", "#DC3C3C"}, {"booking", "#3C8CDC"},
    };
    for (const auto& [t, c] : colors)
        if (t == type) return c;
    return "#808090";
}

CalendarEntry::CalendarEntry(int week_, std::string entry_type, std::string title_, std::string desc_,
                             std::string color_, Json data_)
    : week(week_),
      type(std::move(entry_type)),
      title(std::move(title_)),
      desc(std::move(desc_)),
      color(color_.empty() ? std::string(event_color(type)) : std::move(color_)),
      data(data_.is_null() ? Json::object() : std::move(data_)) {}

TV_SAVED_RECORD_DEFINE(CalendarEntry)

GameCalendar::GameCalendar(int game_year_) : game_year(game_year_) {
    entries.reserve(ANNUAL_EVENTS().size());
    for (const AnnualEvent& e : ANNUAL_EVENTS())
        entries.emplace_back(e.week, std::string(e.type), t(std::string(e.name_key)),
                             t(std::string(e.desc_key)));
}

void GameCalendar::add_gig(int week, const std::string& venue_name, long long fee,
                           const std::string& player_name) {
    // The fee and venue are also kept in data, apart from the display text. For example, fee 250
    // at "Club" gives the title "GIG: Club" and the description "<player> | +250€".
    Json data = Json::object();
    data["fee"] = fee;
    data["venue"] = venue_name;
    entries.emplace_back(week, "gig", "GIG: " + venue_name,
                         player_name + " | +" + std::to_string(fee) + "€", "", std::move(data));
}

}  // namespace tv
