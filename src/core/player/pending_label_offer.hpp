#pragma once
// An incoming label offer the label page lists with accept and decline.
// Nothing in the game makes one yet, so the list stays empty.

#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct PendingLabelOffer {
    std::string label;  // the label's name
    int advance = 0;    // whole euros
    double royalty = 0.0;  // in percent
    int expires = 0;    // the last week it stands

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("label", s.label);
        v("advance", rec::non_negative(s.advance));
        v("royalty", s.royalty);
        v("expires", rec::non_negative(s.expires));
    }
    TV_SAVED_RECORD(PendingLabelOffer)
};

}  // namespace tv
