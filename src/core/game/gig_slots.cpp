/*
 * Works out how many gig slots a player has and how many are free, how many weeks an open offer
 * still has, and passes the travel check on to gig_reached.
 */
#include "core/game/gig_slots.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv {

GigSlots get_gig_slots(const Player& p, const GameState& /*gs*/) {
    GigSlots s;
    // Stage 0 or below gives 2 slots, stages 1 and 2 give 3, any higher stage 4; an agent adds
    // one, so stage 3 with an agent gives 5.
    s.total = p.stage <= 0 ? 2 : p.stage <= 2 ? 3 : 4;
    if (p.has_agent) s.total += 1;
    const int used = static_cast<int>(std::count_if(
        p.booking_offers.begin(), p.booking_offers.end(), [](const BookingOffer& o) { return o.accepted; }));
    if (p.active_tour && p.active_tour->active) {
        s.free = 0;
        s.reason = t("booking_tour_active");
        return s;
    }
    s.free = std::max(0, s.total - used);
    return s;
}

int offer_weeks_left(const BookingOffer& offer, int current_week) {
    return std::max(0, offer.ttl + offer.week.value_or(0) - current_week);
}

bool gig_travel_covered(const Player& p, const BookingOffer& offer) { return gig_reached(p, offer); }

}  // namespace tv
