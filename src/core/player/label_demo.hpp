#pragma once
// One demo the player sent to a label, and the label's answer once the
// weekly turn has given it. The answer's keys exist only once it came: a
// reader tells "not answered with that" from any value.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"

namespace tv {

struct LabelDemo {
    std::string label_id;
    std::optional<std::string> label_name;  // the label's name at submission; "?" where none
    std::string track_title;
    double track_quality = 0.0;
    double track_hype = 0.0;
    std::string track_genre;
    int submitted_week = 0;
    std::optional<int> response_week;  // from this week the turn answers; never without one
    std::string status;                // "pending", "offer", "rejected" or "accepted"
    // The label's offer.
    std::optional<long long> advance;
    std::optional<double> royalty_cut;
    std::optional<std::string> rejection_reason;
    std::optional<double> player_royalty;  // the page takes 0.4 where none
    std::optional<int> duration_weeks;  // the page takes 52 where none
    std::optional<int> cooldown_until;  // the label refuses new demos until this week

    template <class S, class V>
    static void fields(S& s, V& v) {
        constexpr bool reading = !std::is_const_v<S>;
        // A key the demo does not hold is not written: the readers' own
        // defaults stand for it.
        auto held = [&](const char* key, auto& field) {
            if (reading || field) v(key, field);
        };
        v("label_id", s.label_id);
        held("label_name", s.label_name);
        v("track_title", s.track_title);
        v("track_quality", s.track_quality);
        v("track_hype", s.track_hype);
        v("track_genre", s.track_genre);
        v("submitted_week", rec::non_negative(s.submitted_week));
        held("response_week", s.response_week);
        v("status", s.status);
        held("advance", s.advance);
        held("royalty_cut", s.royalty_cut);
        held("rejection_reason", s.rejection_reason);
        held("player_royalty", s.player_royalty);
        held("duration_weeks", s.duration_weeks);
        held("cooldown_until", s.cooldown_until);
    }
    TV_SAVED_RECORD(LabelDemo)
};

}  // namespace tv
