#pragma once
// An event the player organises, as booked, played or cancelled and saved.
// Booking, playing and cancelling are event rules of their own.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"
#include "core/base/lang.hpp"

namespace tv {

struct SupportAct {
    std::string name;
    int cost = 0;
    int draw = 0;  // extra visitors

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("name", s.name);
        v("cost", rec::non_negative(s.cost));
        v("draw", rec::non_negative(s.draw));
    }
    TV_SAVED_RECORD(SupportAct)
};

struct PlannedEvent {
    std::string format_id;
    std::string name;
    std::string player_name;
    int week_planned = 0;
    int capacity = 0;
    int venue_cost = 0;
    double ticket_price = 0;
    double risk = 0.0;
    std::string genre = "Techno";
    std::optional<SupportAct> support_act;
    int support_cost = 0;
    int support_draw = 0;
    std::string status = "planned";     // planned, played, cancelled
    std::optional<std::string> result;  // GREAT, OK, WEAK, PROBLEM once played
    double profit = 0.0;

    int total_cost() const { return venue_cost + support_cost; }
    // Visitors needed to cover the cost, rounded up so that the break-even
    // crowd really covers it.
    int break_even_attendance() const;

    // The format's name in the current language.
    std::string shown_name() const;
    std::string result_text() const { return result_parts().text(); }
    // The result line in pieces, for a news line read in a later language.
    TextParts result_parts() const;

    // Reading sets the saved fields and draws nothing, not even a genre.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v("format_id", s.format_id);
        v("name", s.name);
        v("player_name", s.player_name);
        v("week_planned", rec::non_negative(s.week_planned));
        v("capacity", rec::non_negative(s.capacity));
        v("venue_cost", rec::non_negative(s.venue_cost));
        v("ticket_price", rec::whole_valued(s.ticket_price));
        v("risk", s.risk);
        v("genre", s.genre);
        v("support_act", s.support_act);
        // A save without the act's figures takes them from the act itself.
        v("support_cost", rec::non_negative(s.support_cost), [&] { return s.support_act ? s.support_act->cost : 0; });
        v("support_draw", rec::non_negative(s.support_draw), [&] { return s.support_act ? s.support_act->draw : 0; });
        v("status", s.status);
        v("result", s.result);
        v("profit", rec::whole_valued(s.profit));
    }
    TV_SAVED_RECORD(PlannedEvent)
};

}  // namespace tv
