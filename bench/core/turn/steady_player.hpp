#pragma once
// The human of the turn benchmarks, played as a steady player keeps a
// career: up to two local gigs booked a week, a track released every sixth.

#include <string>

#include "core/game/game_state.hpp"
#include "core/game/release.hpp"

namespace tvbench {

inline void book_and_release(tv::GameState& gs) {
    tv::Player& p = gs.players[0];
    int booked = 0;
    for (tv::BookingOffer& o : p.booking_offers) {
        if (o.accepted || o.week < gs.current_week || o.needs_travel || booked >= 2) continue;
        o.accepted = true;
        ++booked;
    }
    if (gs.current_week % 6 == 0) {
        p.tracks.emplace_back("Bench " + std::to_string(p.tracks.size()), "Techno", 0.6, p.name, gs.current_week);
        tv::release_track(gs, p, p.tracks.back());
    }
}

}  // namespace tvbench
