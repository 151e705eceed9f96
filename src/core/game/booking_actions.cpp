#include "core/game/booking_actions.hpp"

#include "core/base/format.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig_slots.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

constexpr int QUICK_TRAVEL_STOPS = 3;

Refusal offer_gone(const Player& p, std::size_t index) {
    if (index < p.booking_offers.size()) return std::nullopt;
    return Outcome::refused("booking_offer_gone");
}

}  // namespace

Refusal check_accept_offer(const Player& p, const GameState& gs, std::size_t index) {
    if (auto gone = offer_gone(p, index)) return gone;
    // The lock leaves the buttons enabled; it is enforced here.
    if (p.booking_lock) return Outcome::refused("booking_locked", {{"weeks", p.booking_lock_weeks}});
    const GigSlots slots = get_gig_slots(p, gs);
    if (slots.reason || slots.free <= 0) return Outcome::refused("booking_no_slots_short");
    return std::nullopt;
}

Outcome accept_offer(Player& p, const GameState& gs, std::size_t index) {
    if (auto no = check_accept_offer(p, gs, index)) return *no;
    p.booking_offers[index].accepted = true;
    return Outcome::ok("");
}

Refusal check_set_offer_accepted(const Player& p, std::size_t index) { return offer_gone(p, index); }

Outcome set_offer_accepted(Player& p, std::size_t index, bool accepted) {
    if (auto no = check_set_offer_accepted(p, index)) return *no;
    p.booking_offers[index].accepted = accepted;
    return Outcome::ok("");
}

Refusal check_decline_offer(const Player& p, std::size_t index) { return offer_gone(p, index); }

Outcome decline_offer(Player& p, std::size_t index) {
    if (auto no = check_decline_offer(p, index)) return *no;
    p.booking_offers.erase(p.booking_offers.begin() + static_cast<std::ptrdiff_t>(index));
    return Outcome::ok("");
}

Outcome mark_offers_seen(Player& p) {
    for (auto& o : p.booking_offers) o.seen = true;
    return Outcome::ok("");
}

Refusal check_quick_travel(const Player& p, std::size_t index, JourneyPage page) {
    if (auto gone = offer_gone(p, index)) return gone;
    // Where init_travel would put a record that has no city yet.
    const std::string from = p.current_city.empty() ? std::string("berlin") : p.current_city;
    const auto route = find_route(from, p.booking_offers[index].city_id, QUICK_TRAVEL_STOPS);
    if (!route) return Outcome::refused("reise_no_route");
    const int cost = route_totals(route).second;
    if (p.money < cost)
        return page == JourneyPage::travel ? Outcome::refused("shop_no_money_travel")
                                           : Outcome::refused("not_enough_money_cost", {{"cost", fmt_money(cost)}});
    return std::nullopt;
}

Outcome quick_travel(Player& p, const GameState& gs, std::size_t index, JourneyPage page) {
    if (auto gone = offer_gone(p, index)) return *gone;
    // Before the check: a record without its travel fields gets them even
    // when the journey is refused, as the travel rules expect.
    init_travel(p);
    if (auto no = check_quick_travel(p, index, page)) return *no;
    const BookingOffer o = p.booking_offers[index];
    const int arrive = quick_travel_arrival(gs.current_week, o.week.value_or(gs.current_week));
    plan_travel(p, o.city_id, arrive, find_route(p.current_city, o.city_id, QUICK_TRAVEL_STOPS));
    if (page == JourneyPage::travel) {
        const WorldCity* city = world_city(o.city_id);
        return Outcome::ok("reise_quick_booked", {{"city", city ? city->name : o.city_id}});
    }
    return Outcome::ok("msg_travel_planned", {{"arrive", arrive}});
}

}  // namespace tv
