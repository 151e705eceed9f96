#pragma once
// One played gig, or a missed one, as the player's history keeps it for the
// residency chances, the skill conditions and the reports.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct GigHistoryEntry {
    std::string venue_id;
    std::optional<std::string> venue;       // the venue's name; none for a no-show
    std::optional<std::string> venue_name;  // the same name again, read by other pages
    std::string result;                     // "GREAT", "OK", "BAD" or "NO_SHOW"
    double crowd_score = 0;
    long long fee = 0;  // negative for a no-show
    long long fans_gain = 0;
    int week = 0;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("venue_id", s.venue_id);
        v("venue", s.venue);
        v("venue_name", s.venue_name);
        v("result", s.result);
        v("crowd_score", s.crowd_score);
        v("fee", s.fee);
        v("fans_gain", s.fans_gain);
        v("week", s.week);
    }
    TV_SAVED_RECORD(GigHistoryEntry)
};

}  // namespace tv
