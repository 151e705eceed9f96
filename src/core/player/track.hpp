#pragma once
// An own production and the records of the player's collection.

#include <optional>
#include <string>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

namespace tv {

// One track the player (or a rival) produced. It waits unreleased until it
// is released; from then on every weekly tick earns streaming money while
// its hype first rises and then fades.
struct Track {
    std::string title;
    std::string genre;
    double quality = 0.0;
    std::string owner;
    int week_created = 0;
    long long streams = 0;
    long long weekly_streams = 0;
    bool released = false;
    std::optional<int> release_week;
    double hype = 0.0;
    double earned_total = 0.0;
    std::optional<std::string> label;
    bool label_own = false;

    // Attached by the studio and the rivals; a save keeps them beside the
    // ten fields below.
    std::optional<std::string> style;
    std::optional<std::string> key;
    std::optional<double> bpm;
    std::optional<double> energy;
    // Set once the track has gone viral; the skill tree unlocks on it.
    bool went_viral = false;

    Track() = default;
    Track(std::string title, std::string genre, double quality, std::string owner, int week);

    // Advances a released track by one week and returns the euros it earned;
    // an unreleased track earns 0.0 and stays as it is.
    double tick_week(int current_week);
    // What that week is expected to earn, drawing nothing: the hype it will
    // have, with the listeners' draw at its mean.
    double expected_week_income(int current_week) const;

    // The track's ten saved fields (a save writes the marks above after
    // them). A saved track without its five production facts cannot be
    // rebuilt: from_dict throws std::invalid_argument naming the first one
    // missing. A track saved before hype was kept starts at 0.5.
    template <class S, class V>
    static void fields(S& s, V& v) {
        v.required("title", s.title);
        v.required("genre", s.genre);
        v.required("quality", s.quality);
        v.required("owner", s.owner);
        v.required("week_created", s.week_created);
        v("streams", rec::non_negative(s.streams));
        v("released", s.released);
        v("release_week", rec::non_negative(s.release_week));
        v("hype", s.hype, [] { return 0.5; });
        v("earned_total", s.earned_total);
    }
    TV_SAVED_RECORD(Track)
};

// A record of the player's collection: a bought catalogue track with its
// week of purchase and fading hype, an own production or a remix. Entries
// keep every key their writer gave them, so they stay maps.
using LibraryTrack = Json;

}  // namespace tv
