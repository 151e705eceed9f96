#pragma once
// The player's road to a residency, as actions: apply at a club, record and
// keep mixtapes, hand one in with an open application, accept the probe set
// the club offered, give a contract up. The weekly turn answers what these
// start; the rules they read (scores, chances, the rotation) are the
// mixtape rules.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"
#include "core/player/booking_offer.hpp"

namespace tv {

struct Player;
struct ResidentApplication;
struct MixtapeQuality;
struct Mixtape;

// The most records a mixtape holds.
inline constexpr std::size_t MIXTAPE_MAX_TRACKS = 20;

// --- Clubs on offer ---------------------------------------------------------

// The built-in clubs whose id is not on show this cycle (an urgent copy of a
// club still counts as on show).
std::vector<Json> locked_resident_clubs(const std::vector<Json>& available);

// Weeks to the next rotation: 4 at a multiple of four, the week the clubs
// changed.
int weeks_to_rotation(int weeks_played);

// The clubs the mixtape page scores for: those of the open applications
// first (the rotation hides a club once applied for), then the clubs on
// offer.
std::vector<Json> mixtape_clubs(Player& p);

// Positions in `resident_applications` of the open applications still
// waiting for a mixtape.
std::vector<std::size_t> waiting_applications(const Player& p);

// --- Apply -----------------------------------------------------------------

// One application per club, whatever became of an earlier one.
Refusal check_apply_residency(const Player& p, const Json& club);
Outcome apply_residency(Player& p, const Json& club);

// --- Tracklist and mixtapes -------------------------------------------------

bool in_tracklist(const std::vector<Json>& tracklist, const Json& record);
// Takes an equal record out (the first one), else adds it at the end while
// there is room.
Outcome toggle_mixtape_track(std::vector<Json>& tracklist, const Json& record);

Refusal check_save_mixtape(const std::vector<Json>& tracklist);
// Keeps the tracklist as a mixtape scored for the club (the default profile
// without one); an empty name numbers it.
Outcome save_mixtape(Player& p, int current_week, const std::vector<Json>& tracklist, const std::string& name,
                     const std::optional<std::string>& club_id);

// Takes the first mixtape equal to `mixtape` out of the list; applications
// keep the copy they were given.
Outcome delete_mixtape(Player& p, const Mixtape& mixtape);

// The analysis line of a scored mixtape, in the current language: "Ø BPM:
// 133.5  Ø Energie: 67%  Style: Techno" (tempo to one decimal, energy a
// whole percentage).
std::string mixtape_detail_text(const MixtapeQuality& quality);

// --- Hand in ----------------------------------------------------------------

// Only an open application without a mixtape takes one.
Refusal check_hand_in_mixtape(const Player& p, std::size_t app_index);
// Attaches the mixtape and sets the reply 2 to 4 weeks ahead (the one draw).
Outcome hand_in_mixtape(Player& p, int current_week, std::size_t app_index, const Mixtape& mixtape);

// --- Probe set and contracts -------------------------------------------------

// The probe gig at the application's club next week, as the probe set books it.
BookingOffer probe_set_offer(const ResidentApplication& app, int current_week);

Refusal check_accept_probeset(const Player& p, std::size_t app_index);
// Books the probe gig for next week as an accepted offer and marks the
// application invited. The booking rules (lock, slots) are the game's:
// pages call book_probe_set, which checks them first.
Outcome accept_probeset(Player& p, int current_week, std::size_t app_index);

Refusal check_quit_residency(const Player& p, std::size_t contract_index);
// Ends the contract at once; the club's application keeps its status.
Outcome quit_residency(Player& p, std::size_t contract_index);

}  // namespace tv
