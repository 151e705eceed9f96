#pragma once
// One gig offer in a player's list: made by the weekly offers, the residency
// probe gigs and the residency page's probe set; accepted on the booking
// page and played at the end of its week.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct BookingOffer {
    // Offers the game makes always carry one; the residency page's probe set
    // has none, and its set is kept under the venue id instead.
    std::optional<std::string> id;
    std::string venue_id;
    std::string venue_name;
    std::string city_id = "berlin";
    std::string city_name = "berlin";
    std::optional<std::string> country;  // world cities only
    long long fee = 0;                   // whole euros
    std::optional<long long> fee_gross;  // world offers: the fee before the week's scaling
    std::optional<long long> travel_cost;  // world offers: the fare when travel is needed, else 0
    // Missing stays missing: the gig plays a venue made from the offer with
    // 150, the minigame tells of a crowd of 100.
    std::optional<int> capacity;
    int ttl = 5;   // weeks an unaccepted offer stays after its gig week
    // The gig week. Missing is not week 0: an offer without one counts as
    // due, and the pages write "?" for it.
    std::optional<int> week;
    bool accepted = false;
    bool needs_travel = false;
    bool is_world_club = false;
    bool _custom_club = false;
    bool is_probe_gig = false;
    std::string probe_for;  // the club id of a probe gig's application
    bool is_probeset = false;
    Json app_ref;  // the residency application of a probe set; null otherwise
    bool seen = false;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        v("venue_id", s.venue_id);
        v("venue_name", s.venue_name);
        v("city_id", s.city_id);
        v("city_name", s.city_name);
        v("country", s.country);
        v("fee", s.fee);
        v("fee_gross", s.fee_gross);
        v("travel_cost", s.travel_cost);
        v("capacity", s.capacity);
        v("ttl", s.ttl);
        v("week", s.week);
        v("accepted", s.accepted);
        v("needs_travel", s.needs_travel);
        v("is_world_club", s.is_world_club);
        v("_custom_club", s._custom_club);
        v("is_probe_gig", s.is_probe_gig);
        v("probe_for", s.probe_for);
        v("is_probeset", s.is_probeset);
        v("app_ref", s.app_ref);
        v("seen", s.seen);
    }
    TV_SAVED_RECORD(BookingOffer)

    // The key the offer's set is kept under in `booking_sets`.
    const std::string& set_key() const { return id ? *id : venue_id; }
};

}  // namespace tv
