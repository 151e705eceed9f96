#pragma once
// The calendar of a running game: the scene's yearly events, and the gigs
// and other entries added as the game goes on. Weeks count within the year
// (1..52). The main window keeps it beside the game state; a manual save
// writes its entries.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

// The months' translation keys, January first; their texts are capitals.
const std::array<std::string_view, 12>& MONTH_KEYS();
// A month's name (0 for January) in the current language.
std::string month_name(int index);

struct AnnualEvent {
    int week;  // week in the year
    std::string_view name_key;
    std::string_view desc_key;
    std::string_view type;
};
// The eleven scene events of every year, by week.
const std::array<AnnualEvent, 11>& ANNUAL_EVENTS();

// The colour of an entry type; "#808090" for a type the table does not know.
std::string_view event_color(std::string_view type);

struct CalendarEntry {
    int week = 0;  // week in the year
    std::string type;
    std::string title;
    std::string desc;
    std::string color;  // "#RRGGBB"; the type's colour when none is given
    Json data = Json::object();

    CalendarEntry() = default;
    CalendarEntry(int week, std::string entry_type, std::string title, std::string desc = "",
                  std::string color = "", Json data = Json::object());

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("week", s.week);
        v("type", s.type);
        v("title", s.title);
        v("desc", s.desc);
        v("color", s.color, [&] { return std::string(event_color(s.type)); });
        v("data", s.data, [] { return Json::object(); });
    }
    TV_SAVED_RECORD(CalendarEntry)
};

struct GameCalendar {
    int game_year = 1;
    std::vector<CalendarEntry> entries;  // in the order they were added

    // Starts with the year's scene events, their titles and descriptions in
    // the language of this moment; they stay in it, also in later saves.
    explicit GameCalendar(int game_year = 1);

    void add_gig(int week, const std::string& venue_name, long long fee, const std::string& player_name);
};

}  // namespace tv
