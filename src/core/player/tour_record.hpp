#pragma once
// A booked tour and its stops as the player holds them. Building a tour and
// playing its stops are tour rules of their own.

#include <optional>
#include <string>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

struct TourStop {
    std::string city;
    std::string scope;
    std::string venue_id;
    int week = 0;
    long long fee = 0;
    bool played = false;
    std::optional<std::string> result;  // great, ok or bad once played
    long long fans_gain = 0;
    int travel_cost = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("city", s.city);
        v("scope", s.scope);
        v("venue_id", s.venue_id);
        v("week", rec::non_negative(s.week));
        v("fee", rec::non_negative(s.fee));
        v("played", s.played);
        v("result", s.result);
        v("fans_gain", rec::non_negative(s.fans_gain));
        v("travel_cost", rec::non_negative(s.travel_cost));
    }
    TV_SAVED_RECORD(TourStop)
};

struct Tour {
    std::string id;
    std::string name;
    std::string player_name;
    int start_week = 0;
    int end_week = 0;  // the week of the last stop
    int slots = 0;
    double fan_bonus = 1.0;
    double cost_mult = 1.0;
    bool active = true;
    bool completed = false;
    std::vector<TourStop> stops;
    double total_earned = 0.0;
    double total_costs = 0.0;

    int stops_remaining() const;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        v("name", s.name);
        v("player_name", s.player_name);
        v("start_week", rec::non_negative(s.start_week));
        v("end_week", rec::non_negative(s.end_week));
        v("slots", rec::non_negative(s.slots));
        v("fan_bonus", s.fan_bonus);
        v("cost_mult", s.cost_mult);
        v("active", s.active);
        v("completed", s.completed);
        v("stops", s.stops);
        v("total_earned", s.total_earned);
        v("total_costs", s.total_costs);
    }
    TV_SAVED_RECORD(Tour)
};

}  // namespace tv
