/*
 * Each record lists its saved keys once, in a fields template that serves both directions: a
 * non-const record is filled from a save, and a const one is written out. A visitor call may carry
 * a lambda that gives the value a missing key takes. OwnLabel nests the other four records as
 * lists, so saving the label walks every artist, tape, pressing and campaign through that record's
 * own fields. A fallback lambda reads fields visited before it, so those keys must stay ahead of
 * the keys derived from them.
 */
#pragma once
// The player's own label as it is carried from week to week and saved: the
// label, its demo tapes, its signed artists, its vinyl pressings and its
// campaigns. Founding, signing and the weekly run are label rules of their own.

#include <string>
#include <type_traits>
#include <vector>

#include "core/base/field_list.hpp"

namespace tv {

// Only declared here: release_own_track takes a Track by reference, so the header needs no full
// definition.
struct Track;

struct DemoTape {
    std::string artist_name;
    std::string artist_genre;
    double true_quality = 0.5;  // hidden from the player
    double visible_hype = 0.5;
    int bpm = 130;
    int week_received = 0;
    // The default 3 matches the fallback below for a tape received in week 0.
    int expires_week = 3;
    std::string status = "pending";  // pending, expired, signed, rejected
    bool genre_match = true;
    int advance_offer = 0;
    double royalty_ask = 0.3;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("artist_name", s.artist_name);
        v("artist_genre", s.artist_genre);
        v("true_quality", s.true_quality);
        v("visible_hype", s.visible_hype);
        v("bpm", rec::non_negative(s.bpm));
        v("week_received", rec::non_negative(s.week_received));
        // A demo waits three weeks after it arrived.
        v("expires_week", rec::non_negative(s.expires_week), [&] { return s.week_received + 3; });
        v("status", s.status);
        v("genre_match", s.genre_match);
        v("advance_offer", rec::non_negative(s.advance_offer));
        v("royalty_ask", s.royalty_ask);
    }
    TV_SAVED_RECORD(DemoTape)
};

struct SignedArtist {
    std::string name;
    std::string genre;
    double quality = 0.5;
    int advance = 0;
    int advance_paid = 0;
    double advance_recouped = 0.0;
    double label_cut = 0.5;
    int signed_week = 0;
    int duration_weeks = 52;
    int end_week = 52;
    int releases = 0;
    bool active = true;
    long long weekly_streams = 0;
    double total_earned = 0.0;  // the label's earnings from this artist
    int _next_release_week = 0;

    // True once the recouped earnings reach what was paid, so with nothing paid it is already
    // true. Example: paid 5000 and recouped 4999.5 gives false.
    bool is_recouped() const { return advance_recouped >= advance_paid; }

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("name", s.name);
        v("genre", s.genre);
        v("quality", s.quality);
        v("advance", rec::non_negative(s.advance));
        // The advance is paid in full at signing.
        v("advance_paid", rec::non_negative(s.advance_paid), [&] { return s.advance; });
        v("advance_recouped", s.advance_recouped);
        v("label_cut", s.label_cut);
        v("signed_week", rec::non_negative(s.signed_week));
        v("duration_weeks", rec::non_negative(s.duration_weeks));
        // Without a stored end_week it is signed_week plus duration_weeks, both read above: signed
        // in week 10 for 52 weeks ends in week 62. The defaults 0 and 52 agree with the field's
        // own default of 52.
        v("end_week", rec::non_negative(s.end_week), [&] { return s.signed_week + s.duration_weeks; });
        v("releases", rec::non_negative(s.releases));
        v("active", s.active);
        v("weekly_streams", rec::non_negative(s.weekly_streams));
        v("total_earned", s.total_earned);
        v("_next_release_week", rec::non_negative(s._next_release_week));
    }
    TV_SAVED_RECORD(SignedArtist)
};

// A vinyl pressing of one track, ordered in ordered_week. Besides its cost, the record keeps
// counts of copies and copies sold and a weeks_active count beside a duration of 8 by default.
struct VinylRelease {
    std::string tier_id;
    std::string tier_name;
    std::string track_title;
    std::string label_name;
    int cost = 0;
    int copies = 0;
    int copies_sold = 0;
    int fan_gain_base = 0;
    int rep_bonus = 0;
    int weeks_active = 0;
    int duration = 8;
    int ordered_week = 0;
    bool active = true;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("tier_id", s.tier_id);
        v("tier_name", s.tier_name);
        v("track_title", s.track_title);
        v("label_name", s.label_name);
        v("cost", rec::non_negative(s.cost));
        v("copies", rec::non_negative(s.copies));
        v("copies_sold", rec::non_negative(s.copies_sold));
        v("fan_gain_base", rec::non_negative(s.fan_gain_base));
        v("rep_bonus", rec::non_negative(s.rep_bonus));
        v("weeks_active", rec::non_negative(s.weeks_active));
        v("duration", rec::non_negative(s.duration));
        v("ordered_week", rec::non_negative(s.ordered_week));
        v("active", s.active);
    }
    TV_SAVED_RECORD(VinylRelease)
};

// A paid campaign, started in started_week, with a stream factor of 1.0 by default, fan gains per
// week and per event, and a duration of 4 by default.
struct MarketingCampaign {
    std::string campaign_id;
    std::string name;
    int cost = 0;
    double stream_mult = 1.0;
    int fan_gain_week = 0;
    int fan_gain_event = 0;
    int rep_bonus = 0;
    int duration = 4;
    int weeks_active = 0;
    int started_week = 0;
    bool active = true;

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("campaign_id", s.campaign_id);
        v("name", s.name);
        v("cost", rec::non_negative(s.cost));
        v("stream_mult", s.stream_mult);
        v("fan_gain_week", rec::non_negative(s.fan_gain_week));
        v("fan_gain_event", rec::non_negative(s.fan_gain_event));
        v("rep_bonus", rec::non_negative(s.rep_bonus));
        v("duration", rec::non_negative(s.duration));
        v("weeks_active", rec::non_negative(s.weeks_active));
        v("started_week", rec::non_negative(s.started_week));
        v("active", s.active);
    }
    TV_SAVED_RECORD(MarketingCampaign)
};

// The label with everything it owns; its four lists are saved whole, each element through its own
// record's fields.
struct OwnLabel {
    std::string name = "MEIN LABEL";
    std::string genre = "Techno";
    std::string owner;
    int founded_week = 0;
    bool active = true;
    double reputation = 10;
    std::vector<SignedArtist> artists;  // ended ones included
    std::vector<DemoTape> demo_tapes;
    int own_releases = 0;
    int total_releases = 0;
    int _weeks_since_demo = 0;
    std::string color = "#FA4C29";
    std::vector<VinylRelease> vinyl_releases;
    std::vector<MarketingCampaign> campaigns;
    double _active_stream_mult = 1.0;  // shown by the page only

    // Puts one of the player's tracks out on the label.
    void release_own_track(Track& track);
    // Marks the tape rejected and does nothing more: the tape stays in demo_tapes and no counter
    // changes.
    void reject_demo(DemoTape& demo) { demo.status = "rejected"; }

    template <class S, class V>
    static void fields(S& s, V& v) {
        v("name", s.name);
        v("genre", s.genre);
        v("owner", s.owner);
        v("founded_week", rec::non_negative(s.founded_week));
        v("active", s.active);
        v("reputation", s.reputation);
        v("own_releases", rec::non_negative(s.own_releases));
        v("total_releases", rec::non_negative(s.total_releases));
        v("color", s.color);
        v("_weeks_since_demo", rec::non_negative(s._weeks_since_demo));
        // Lists of nested records; each element is read and written through its own type's fields.
        v("artists", s.artists);
        v("demo_tapes", s.demo_tapes);
        v("vinyl_releases", s.vinyl_releases);
        v("campaigns", s.campaigns);
        // Not written: after a load the page shows no boost until the next
        // weekly run. A record that carries one is still taken at its word.
        if constexpr (!std::is_const_v<S>) v("_active_stream_mult", s._active_stream_mult);
    }
    TV_SAVED_RECORD(OwnLabel)
};

}  // namespace tv
