#pragma once
// Remix commissions as the player carries and saves them. Offers, delivery
// and streaming are remix rules of their own.

#include <optional>
#include <string>
#include <type_traits>

#include "core/base/field_list.hpp"

namespace tv {

// One commission; the same record is the offer, the active commission and
// the delivered remix. The delivery fields stay empty until delivery.
// Rivals file delivered remixes in a reduced form with `fee_earned` and no
// `streaming_active`; those never stream.
struct RemixOffer {
    std::string id;
    std::string artist;
    std::string label;
    std::string track_name;
    std::string style = "Techno";
    double orig_bpm = 128;
    int fee = 0;
    int streaming_pct = 15;
    int deadline = 0;
    int week_offered = 0;
    int rep_bonus = 0;
    std::string status = "open";  // open, accepted, declined, completed, expired
    int quality = 0;
    long long streams_earned = 0;
    bool from_catalog = false;
    std::optional<std::string> grade;
    std::optional<std::string> feedback;
    std::optional<int> week_completed;
    std::optional<bool> streaming_active;
    std::optional<int> fee_earned;  // rivals' reduced form only

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("id", s.id);
        v("artist", s.artist);
        v("label", s.label);
        v("track_name", s.track_name);
        v("style", s.style);
        v("orig_bpm", rec::whole_valued(s.orig_bpm));
        v("fee", rec::non_negative(s.fee));
        v("streaming_pct", rec::non_negative(s.streaming_pct));
        v("deadline", rec::non_negative(s.deadline));
        v("week_offered", rec::non_negative(s.week_offered));
        v("rep_bonus", rec::non_negative(s.rep_bonus));
        v("status", s.status);
        v("quality", rec::non_negative(s.quality));
        v("streams_earned", rec::non_negative(s.streams_earned));
        v("from_catalog", s.from_catalog);
        // An offer is saved without the delivery fields; each appears once it
        // has a value. S is const only when writing.
        auto once_set = [&](const char* key, auto& field) {
            if (!std::is_const_v<S> || field) v(key, field);
        };
        once_set("grade", s.grade);
        once_set("feedback", s.feedback);
        once_set("week_completed", s.week_completed);
        once_set("streaming_active", s.streaming_active);
        once_set("fee_earned", s.fee_earned);
    }
    TV_SAVED_RECORD(RemixOffer)
};

// A paid remix fee noted for the weekly turn's finance record.
struct PendingIncome {
    double amount = 0.0;
    std::string label;
    std::string type = "remix";

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("amount", s.amount);
        v("label", s.label);
        v("type", s.type);
    }
    TV_SAVED_RECORD(PendingIncome)
};

}  // namespace tv
