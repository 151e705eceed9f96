#pragma once
// A label's remix request that came with a random event. No page delivers
// one: each runs until its deadline and then expires.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct PendingRemix {
    std::string requester;  // the asking label
    int fee = 0;            // whole euros
    int deadline = 0;       // the week by which it is due
    int week = 0;           // the week after the request
    std::string status = "open";  // "open", then "expired"
    // A catalogue track to remix; none when the catalogue had nothing.
    std::optional<std::string> cat_title;
    std::optional<std::string> cat_artist;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("requester", s.requester);
        v("fee", rec::non_negative(s.fee));
        v("deadline", rec::non_negative(s.deadline));
        v("week", rec::non_negative(s.week));
        v("status", s.status);
        v("cat_title", s.cat_title);
        v("cat_artist", s.cat_artist);
    }
    TV_SAVED_RECORD(PendingRemix)
};

}  // namespace tv
