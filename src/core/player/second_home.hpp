#pragma once
// A flat the player rents in another city; it replaces the hotel there.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct SecondHome {
    std::string city_id;
    int weekly_rent = 0;
    int deposit = 0;
    int since_week = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("city_id", s.city_id);
        v("weekly_rent", rec::non_negative(s.weekly_rent));
        v("deposit", rec::non_negative(s.deposit));
        v("since_week", rec::non_negative(s.since_week));
    }
    TV_SAVED_RECORD(SecondHome)
};

}  // namespace tv
