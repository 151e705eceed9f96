#pragma once
// What lies ahead, as the calendar page shows it: the weeks from the one
// before the current week to sixteen weeks ahead with what happens in each,
// and the tasks that wait for the player, sorted into urgent, soon and
// ongoing. Pure reading: the lists are made from the player as they stand.

#include <string>
#include <vector>

namespace tv {

struct Player;

// One entry of a week. Colours are palette names, or a colour value where
// the entry has a shade of its own; texts are translated already.
struct AgendaItem {
    std::string symbol;
    std::string colour;
    std::string kind;  // open, travel, travel_arr, gig, resident, remix_deadline, remix_offer, scene
    std::string title;
    std::string sub;
    std::string button_key;  // empty: no button
    std::string tab_id;      // the page the button opens
    bool urgent = false;     // bold title
    bool warning = false;    // red card
};

struct AgendaWeek {
    int week = 0;
    std::string month;  // the month's name
    int week_in_month = 1;
    std::string city;  // where the player is in that week, by name
    bool current = false;
    bool past = false;
    std::vector<AgendaItem> items;
};

struct TaskEntry {
    std::string symbol;
    std::string colour;
    std::string title;
    std::string sub;
    std::string tab_id;
    std::string button_key;
};

struct TaskList {
    std::vector<TaskEntry> urgent, soon, ongoing;
    bool empty() const { return urgent.empty() && soon.empty() && ongoing.empty(); }
};

inline constexpr int AGENDA_WEEKS_AHEAD = 16;

// A city's name, or its id in capitals for a city the world does not know.
std::string get_city_name(const std::string& city_id);
// The month of a week counts by the week in its year: four weeks to a month,
// the twelfth taking every week from the 45th on.
std::string month_of_week(int week);
int week_in_month(int week);
// The palette colour of a scene event's type.
std::string scene_colour(const std::string& type);

// The weeks that hold entries, in order.
std::vector<AgendaWeek> build_agenda(const Player& player, int current_week);
TaskList build_tasks(const Player& player, int current_week);

}  // namespace tv
