#pragma once
// A residency the player holds, the applications on the way to one, the
// mixtapes handed in with them and the clubs on show in the current cycle.
// Which clubs those are, and the invitation chances, are residency rules of
// their own.

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/player/track.hpp"

namespace tv {

// The club pays `fee` every week from `since_week`.
struct ResidentContract {
    std::string club_id;
    std::string club_name;  // empty when neither it nor `name` was saved
    int fee = 0;
    int since_week = 0;
    std::optional<std::string> name = std::nullopt;  // what older records carry in its place

    template <class S, class V>
    static void fields(S& s, V& v) {
        constexpr bool reading = !std::is_const_v<S>;
        v("club_id", s.club_id);
        // Read first, so a contract saved without the club's name shows the
        // older record's `name`; written only when the record holds it.
        if (reading || s.name) v("name", s.name);
        v("club_name", s.club_name, [&] { return s.name.value_or(""); });
        v("fee", rec::non_negative(s.fee));
        v("since_week", rec::non_negative(s.since_week));
    }
    TV_SAVED_RECORD(ResidentContract)
};

// A tracklist kept under a name, with the score it had for the club chosen
// when it was kept. The score is held as the scoring wrote it: older saves
// hold a shorter form, and the weekly turn reads whatever is there.
struct Mixtape {
    std::string name = "?";
    int week = 0;
    Json quality = Json::object();
    std::vector<LibraryTrack> tracklist;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("name", s.name);
        v("week", s.week);
        v("quality", s.quality);
        v("tracklist", s.tracklist);
    }
    TV_SAVED_RECORD(Mixtape)
    bool operator==(const Mixtape&) const = default;
};

// An application for a residency, from the club's offer to its answer.
// What the turn sets later (the invitation, the probe gig's figures) and
// what older saves may carry beside it (an id standing for the club, a city,
// fees and a personality of the application's own) stay apart from "none":
// each is written only when the record holds it, and a reader that finds it
// missing takes its own default.
struct ResidentApplication {
    std::string club_id;
    std::string club_name;
    Json club_data;                   // the club's row as it was offered
    std::optional<Mixtape> mixtape;   // none until one is handed in
    std::string status;               // "open" from the residency page on
    std::optional<int> week_sent;
    std::optional<int> response_week;
    std::optional<int> invite_week;
    std::optional<double> probe_crowd;
    std::optional<std::string> probe_result;
    std::optional<std::string> id;
    std::optional<std::string> city;
    std::optional<double> base_fee;
    std::optional<double> max_fee;
    std::optional<std::string> personality;

    template <class S, class V>
    static void fields(S& s, V& v) {
        constexpr bool reading = !std::is_const_v<S>;
        v("club_id", s.club_id);
        // Shown as "?" when an older record has no name.
        v("club_name", s.club_name, [] { return std::string("?"); });
        v("club_data", s.club_data);
        v("mixtape", s.mixtape);
        v("status", s.status);
        v("week_sent", s.week_sent);
        v("response_week", s.response_week);
        auto held = [&](const char* key, auto& field) {
            if (reading || field) v(key, field);
        };
        held("invite_week", s.invite_week);
        held("probe_crowd", s.probe_crowd);
        held("probe_result", s.probe_result);
        held("id", s.id);
        held("city", s.city);
        held("base_fee", s.base_fee);
        held("max_fee", s.max_fee);
        held("personality", s.personality);
    }
    TV_SAVED_RECORD(ResidentApplication)
    bool operator==(const ResidentApplication&) const = default;

    // The club's id, else the id an older record carries in its place.
    std::string club_key() const { return club_id.empty() && id ? *id : club_id; }
};

// The clubs looking for a resident in one four-week cycle, as drawn for the
// player. Kept for the cycle so that sending an application takes its club
// off the list without reshuffling the others. Never saved: the first look
// after a load draws the cycle again.
struct ResidentClubRotation {
    int cycle = 0;
    // The club rows on show, one of them possibly the urgent copy. Rows are
    // the residency rules' maps, as the built-in and the user's clubs share them.
    std::vector<Json> clubs;

    bool operator==(const ResidentClubRotation&) const = default;
};

}  // namespace tv
