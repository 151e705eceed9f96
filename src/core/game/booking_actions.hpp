#pragma once
// What the player does with gig offers: accept one (within the gig slots,
// outside a booking lock, reachable and in one city a week), take an
// acceptance back, decline one, look at them all, book a residency's probe
// set, and plan the quick journey to an accepted gig abroad. Every page and
// dialog that books a gig does it here, under the same rules. Offers are
// named by their place in `booking_offers`.

#include <cstddef>

#include "core/base/action.hpp"
#include "core/growth/travel.hpp"

namespace tv {

class GameState;
struct Player;

// Refused under a booking lock ("booking_locked"), with no free slot or a
// tour blocking ("booking_no_slots_short"), for a gig elsewhere that no
// journey can reach in time (see out_of_reach), or for an offer that is
// gone. Says nothing when it succeeds: the page shows the accepted offer.
Refusal check_accept_offer(const Player& p, const GameState& gs, std::size_t index);
Outcome accept_offer(Player& p, const GameState& gs, std::size_t index);

// Takes an accepted offer back (the new-week dialog's toggle unticked):
// always allowed while the offer is there; says nothing.
Refusal check_withdraw_offer(const Player& p, std::size_t index);
Outcome withdraw_offer(Player& p, std::size_t index);

// The residency page's probe set: a gig like any other, so refused under a
// booking lock or without a free slot; otherwise the career rule
// (accept_probeset) books it and says so.
Refusal check_book_probe_set(const Player& p, const GameState& gs, std::size_t app_index);
Outcome book_probe_set(Player& p, const GameState& gs, std::size_t app_index);

// Takes the offer out of the list; says nothing.
Refusal check_decline_offer(const Player& p, std::size_t index);
Outcome decline_offer(Player& p, std::size_t index);

// Opening the booking page counts as having seen every offer (the
// navigation badge counts the unseen ones).
Outcome mark_offers_seen(Player& p);

// Why a gig elsewhere cannot be taken: no journey arrives before it is
// played ("booking_out_of_reach"), or a gig taken for the same week is in
// another city ("booking_clash"); nothing when it can, or needs no travel.
Refusal out_of_reach(const Player& p, const BookingOffer& offer, int current_week);

// Plans the journey to an accepted gig that the player would miss: arriving
// the week before the gig, at the end of this week at the earliest, from
// where the player is by then (at most three stopovers). No money changes
// hands here: the fare is charged on arrival, yet the player must hold it
// now, except for a journey home. Refused when the gig is reached already
// ("booking_travel_not_needed"), comes too soon ("booking_travel_too_late"),
// has no route ("reise_no_route") or for money ("not_enough_money_cost").
Refusal check_quick_travel(const Player& p, std::size_t index, int current_week,
                           JourneyPage page = JourneyPage::booking);
Outcome quick_travel(Player& p, const GameState& gs, std::size_t index, JourneyPage page = JourneyPage::booking);

}  // namespace tv
