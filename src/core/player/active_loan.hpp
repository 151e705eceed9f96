#pragma once
// A loan the player is paying off. The offers and the weekly instalments are
// rules of their own; this is what the player carries from week to week.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct ActiveLoan {
    std::string id;
    std::string name;  // the offer's name when the loan was taken
    double remaining = 0;
    double weekly_payment = 0;  // fixed when taken; every reader uses it
    int weeks_left = 0;
    double original = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        // A loan saved without its name still shows something: its offer id.
        v("name", s.name, [&] { return s.id; });
        v("remaining", s.remaining);
        v("weekly_payment", s.weekly_payment);
        v("weeks_left", rec::non_negative(s.weeks_left));
        v("original", s.original);
    }
    TV_SAVED_RECORD(ActiveLoan)
};

}  // namespace tv
