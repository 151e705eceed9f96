#pragma once
// A journey the player has planned: its legs, totals and state. The route
// table, the search and the weekly arrivals are travel rules of their own.

#include <string>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

// One direct connection of a route.
struct TravelLeg {
    std::string from;
    std::string to;
    int hours = 0;
    int cost = 0;
    std::string transport;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("from", s.from);
        v("to", s.to);
        v("hours", rec::non_negative(s.hours));
        v("cost", rec::non_negative(s.cost));
        v("transport", s.transport);
    }
    TV_SAVED_RECORD(TravelLeg)
};

using Route = std::vector<TravelLeg>;

struct TravelPlanEntry {
    std::string destination;
    int arrive_week = 0;  // the player arrives at the end of this week
    int depart_week = -1;
    Route route;
    int total_hours = 0;
    int total_cost = 0;
    Json gig_offer_id;  // null when the journey serves no offer
    std::string status = "planned";  // planned, completed or cancelled

    template <class S, class V>
    static void fields(S& s, V& v) {
        // A journey saved without its destination heads for Berlin, where careers start.
        v("destination", s.destination, [] { return std::string("berlin"); });
        v("arrive_week", rec::non_negative(s.arrive_week));
        // Journeys take a week: without a departure it is the week before arrival.
        v("depart_week", s.depart_week, [&] { return s.arrive_week - 1; });
        v("route", s.route);
        v("total_hours", rec::non_negative(s.total_hours));
        v("total_cost", rec::non_negative(s.total_cost));
        v("gig_offer_id", s.gig_offer_id);
        v("status", s.status);
    }
    TV_SAVED_RECORD(TravelPlanEntry)
};

}  // namespace tv
