#pragma once
// What the window says about a week that has just been turned, computed
// without a window: the notification toasts, the plan's estimated effects in
// the summary, the summary's net, the new week's hints and the conditions
// for the burnout and crisis dialogs.

#include <optional>
#include <string>
#include <vector>

#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"

namespace tv {

// A toast or a hint: icon, text and a colour name of the palette.
struct WeekNote {
    std::string icon;
    std::string text;
    std::string color;  // "YELLOW", "RED", "CYAN", "GREEN"
};

// The end-of-week notes in order (remix deadlines, burnout, new bookings),
// at most three; every offer is marked seen, dropped notes or not.
std::vector<WeekNote> week_notifications(const GameState& gs, Player& player);

// What the locked plan did, as the summary shows it: estimates for the
// skills, the contacts and the business; the social fans the turn really
// added (the week's result holds them).
struct PlanEffects {
    double dj = 0, dj_hours = 0;
    double production = 0, production_hours = 0;
    double networking_hours = 0, social_hours = 0, business_hours = 0, rest_hours = 0;
    int contacts = 0;
    int network_bonus = 0;
    long long fans = 0;
    long long business = 0;
};
PlanEffects plan_effects(Player& player, const WeekResult& result);

// One line of the summary's money: the incomes or the costs of one category.
struct BookLine {
    std::string category;  // the word it was booked under
    double amount = 0;     // negative for costs
};
// The week's books as the summary lists them: the incomes of each category,
// then the costs of each, in the order first booked; nothing for a sum of 0.
std::vector<BookLine> summary_lines(const WeekFinance& f);
// The week's net: everything booked, so the change in money.
double summary_net(const WeekFinance& f);

// The new week's hints, in order: burnout risk, summer fees, offers about to
// expire (counted before any offer is marked seen).
std::vector<WeekNote> new_week_hints(const GameState& gs, const Player& player);

// The week's turn started a burnout. Only its own report line counts: any
// other line that mentions burnout (a custom event's text, a club's name)
// opens no collapse dialog, nor does a burnout weeks old.
bool burnout_collapse_due(const WeekResult& result);

// Money below -500 and no crisis dialog yet for the current week number.
bool crisis_due(const GameState& gs, const Player& player);

}  // namespace tv
