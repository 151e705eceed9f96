#pragma once
// Judging a planned set against a venue's sound (its styles and tempo range)
// together with the records' hype, tempo flow and harmonic flow, and turning
// the verdict into the gig's crowd score. Sets are kept per booking while the
// game runs; they are never saved.

#include <string>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/player/booking_offer.hpp"

namespace tv {

struct Player;

struct VenueGenreProfile {
    std::vector<std::string> styles;  // empty: every style fits
    double bpm_lo = 100;
    double bpm_hi = 180;
};

// The sounds of the clubs the game knows by heart, and `_default`.
const std::vector<std::pair<std::string, VenueGenreProfile>>& VENUE_GENRE_PROFILES();

// The profile of a venue: the given venue record's styles, the table, a
// local venue or world club with styles, else `_default`.
VenueGenreProfile get_venue_profile(const std::string& venue_id, const Json* venue_data = nullptr);

// Whether a record fits the venue's sound: its style, else its genre, else
// "Techno", fits one of the venue's styles when, trimmed and in any case,
// the two are equal, one contains the other or their first words agree. A
// venue without styles takes every record. The set's score counts by this
// rule, and the set planner marks its rows by it.
bool track_fits_venue(const Json& track, const VenueGenreProfile& profile);

struct SetScore {
    double score = 0.0;  // 0..1, 3 decimals
    std::string label;
    std::vector<std::string> warnings;
};

SetScore calc_set_score(const std::vector<Json>& tracks, const std::string& venue_id,
                        const Json* venue_data = nullptr);

// The crowd score after the set stored for this offer, and the feedback
// line for the gig report. The loose form takes an offer as a page may still
// hold it (an id of any kind is used as text).
std::pair<double, std::string> apply_set_to_gig(Player& player, const BookingOffer& offer,
                                                double base_crowd_score,
                                                const Json* venue_data = nullptr);
std::pair<double, std::string> apply_set_to_gig(Player& player, const Json& offer,
                                                double base_crowd_score,
                                                const Json* venue_data = nullptr);

// The key a booking's set is stored under: an id is used as text.
std::string booking_key(const Json& booking_id);

void init_booking_sets(Player& player);
std::vector<Json> get_set_for_booking(const Player& player, const std::string& booking_id);
// Stores a copy; an empty list clears the set.
void save_set_for_booking(Player& player, const std::string& booking_id,
                          const std::vector<Json>& tracks);

}  // namespace tv
