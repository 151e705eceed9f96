#pragma once
// A residency the player holds. The clubs, the applications and the
// invitation chances are residency rules of their own.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

// The club pays `fee` every week from `since_week`.
struct ResidentContract {
    std::string club_id;
    std::string club_name;
    int fee = 0;
    int since_week = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("club_id", s.club_id);
        // A contract saved without the club's name shows its id instead.
        v("club_name", s.club_name, [&] { return s.club_id; });
        v("fee", rec::non_negative(s.fee));
        v("since_week", rec::non_negative(s.since_week));
    }
    TV_SAVED_RECORD(ResidentContract)
};

}  // namespace tv
