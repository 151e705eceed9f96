#pragma once
// Tours: a booked series of gigs in several cities, played by the weekly
// turn one stop per due week, without the gig minigame or travel planning.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/player/tour_record.hpp"

namespace tv {

struct Player;

// Scope -> travel cost of one stop, in euros.
const std::vector<std::pair<std::string, int>>& TRAVEL_COSTS();
// Travel cost of one stop by its scope; 0 for an unknown scope.
int tour_travel_cost(const std::string& scope);

struct TourTemplate {
    std::string id;
    std::string name_key;
    int slots = 1;
    int duration_weeks = 1;
    int min_stage = 0;
    double cost_mult = 1.0;
    double fan_bonus = 1.0;

    // The name in the current language.
    std::string name() const;
};
const std::vector<TourTemplate>& TOUR_TEMPLATES();
// A booked tour's name in the current language; a tour of a kind the game
// no longer offers keeps the name it was booked under.
std::string tour_name(const Tour& tour);

struct TourCity {
    std::string name;  // display name
    std::string scope;  // lokal, regional, national, international
    double fee_factor = 1.0;
};
const std::vector<TourCity>& TOUR_CITIES();

struct TourStopResult {
    // A stop that is not the last one.
    long long fee = 0;  // after the agent's cut
    long long fans = 0;
    std::string result;
    // The stop that finishes the tour.
    bool completed = false;
    long long bonus_fans = 0;
};

// Builds the stops for the player's stage; an unknown template id takes the
// first template. Stops lie one week apart from the start week, and the tour
// ends with its last stop, so every stop can be played.
Tour build_tour(const std::string& template_id, const Player& player, int start_week);

// The weeks a template's tour spans from its first stop to its last (its
// stops lie max(1, duration / slots) weeks apart).
int tour_span_weeks(const TourTemplate& tmpl);

// Booking a tour from its template: refused while another tour runs, and
// for a template above the player's stage. It costs nothing; its stops pay
// when played.
Refusal check_book_tour(const Player& player, const std::string& template_id);
Outcome book_tour(Player& player, const std::string& template_id, int current_week);
// Aborting the running tour costs 10 reputation (never below 0); what the
// stops played paid stays.
Refusal check_abort_tour(const Player& player);
Outcome abort_tour(Player& player);

// Nothing for an index past the last stop or a stop already played.
std::optional<TourStopResult> play_tour_stop(Tour& tour, int stop_idx, double crowd_score,
                                             Player& player);

}  // namespace tv
