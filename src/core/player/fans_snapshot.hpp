#pragma once
// The fan counts taken just before the weekly turn, the week's gigs already
// in them; the week summary shows how each loyalty segment moved since.

#include "core/base/field_list.hpp"

namespace tv {

struct FansSnapshot {
    long long hardcore = 0;
    long long regular = 0;
    long long casual = 0;
    long long total = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("hardcore", rec::non_negative(s.hardcore));
        v("regular", rec::non_negative(s.regular));
        v("casual", rec::non_negative(s.casual));
        v("total", rec::non_negative(s.total));
    }
    TV_SAVED_RECORD(FansSnapshot)
};

}  // namespace tv
