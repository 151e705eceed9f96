/*
 * Carries out the player's booking actions. Each comes as a check that returns a refusal or
 * nothing, and an action that runs the same check before it changes the player. Offers are named
 * by index into booking_offers, so every check first confirms that the index is still in range.
 * Accepting an offer and booking a probe set share booking_rules: the booking lock, a free gig
 * slot, then out_of_reach's travel rules. quick_travel plans the journey to an accepted gig
 * without moving any money.
 */
#include "core/game/booking_actions.hpp"

#include <algorithm>

#include "core/base/format.hpp"
#include "core/career/residency.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig_slots.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

constexpr int QUICK_TRAVEL_STOPS = 3;

Refusal offer_gone(const Player& p, std::size_t index) {
    // An index past the end means the list changed after the page showed it, so the action is
    // refused rather than reading out of range.
    if (index < p.booking_offers.size()) return std::nullopt;
    return Outcome::refused("booking_offer_gone");
}

std::string city_name_of(const std::string& id) {
    const WorldCity* city = world_city(id);
    // Falls back to the raw id for a city the world table does not know.
    return city ? city->name : id;
}

Refusal booking_rules(const Player& p, const GameState& gs, const BookingOffer& offer);

}  // namespace

Refusal out_of_reach(const Player& p, const BookingOffer& offer, int current_week) {
    // An offer with no week of its own counts as this week's.
    const int week = offer.week.value_or(current_week);
    const GigTrip trip = gig_trip(p, offer, current_week);
    if (trip.needed && !trip.reachable)
        return Outcome::refused("booking_out_of_reach", {{"city", city_name_of(offer.city_id)}, {"week", week}});
    // One city a week: a gig elsewhere taken for the same week leaves this one a no-show.
    if (!offer.needs_travel) return std::nullopt;
    // Compares by address so that an offer already in the list does not clash with itself. Only
    // other accepted gigs that need travel, in a different city and in the same week, clash; two
    // gigs in the same city never do.
    for (const BookingOffer& other : p.booking_offers)
        if (other.accepted && &other != &offer && other.needs_travel && other.city_id != offer.city_id &&
            other.week.value_or(current_week) == week)
            return Outcome::refused("booking_clash", {{"week", week}, {"city", city_name_of(other.city_id)}});
    return std::nullopt;
}

namespace {

// What every booking meets, an offer of the list or one about to join it.
Refusal booking_rules(const Player& p, const GameState& gs, const BookingOffer& offer) {
    // The lock leaves the buttons enabled; it is enforced here.
    if (p.booking_lock) return Outcome::refused("booking_locked", {{"weeks", p.booking_lock_weeks}});
    // The slot check runs before the reach check, so an offer that fails both is refused for
    // slots.
    const GigSlots slots = get_gig_slots(p, gs);
    if (slots.reason || slots.free <= 0) return Outcome::refused("booking_no_slots_short");
    return out_of_reach(p, offer, gs.current_week);
}

}  // namespace

Refusal check_accept_offer(const Player& p, const GameState& gs, std::size_t index) {
    if (auto gone = offer_gone(p, index)) return gone;
    return booking_rules(p, gs, p.booking_offers[index]);
}

Outcome accept_offer(Player& p, const GameState& gs, std::size_t index) {
    if (auto no = check_accept_offer(p, gs, index)) return *no;
    // Only the flag changes; the offer stays at its place in the list.
    p.booking_offers[index].accepted = true;
    return Outcome::ok("");
}

Refusal check_withdraw_offer(const Player& p, std::size_t index) { return offer_gone(p, index); }

Outcome withdraw_offer(Player& p, std::size_t index) {
    if (auto no = check_withdraw_offer(p, index)) return *no;
    p.booking_offers[index].accepted = false;
    return Outcome::ok("");
}

Refusal check_book_probe_set(const Player& p, const GameState& gs, std::size_t app_index) {
    if (Refusal no = check_accept_probeset(p, app_index)) return no;
    // The probe set is turned into a temporary offer so that it meets the same lock, slot and
    // travel rules as a listed offer.
    return booking_rules(p, gs, probe_set_offer(p.resident_applications[app_index], gs.current_week));
}

Outcome book_probe_set(Player& p, const GameState& gs, std::size_t app_index) {
    if (Refusal no = check_book_probe_set(p, gs, app_index)) return *no;
    return accept_probeset(p, gs.current_week, app_index);
}

Refusal check_decline_offer(const Player& p, std::size_t index) { return offer_gone(p, index); }

Outcome decline_offer(Player& p, std::size_t index) {
    if (auto no = check_decline_offer(p, index)) return *no;
    // Erasing shifts every later offer down by one, so an index held for any of them points one
    // place too far afterwards.
    p.booking_offers.erase(p.booking_offers.begin() + static_cast<std::ptrdiff_t>(index));
    return Outcome::ok("");
}

Outcome mark_offers_seen(Player& p) {
    for (auto& o : p.booking_offers) o.seen = true;
    return Outcome::ok("");
}

Refusal check_quick_travel(const Player& p, std::size_t index, int current_week, JourneyPage page) {
    if (auto gone = offer_gone(p, index)) return gone;
    const BookingOffer& o = p.booking_offers[index];
    // Checked first, so no journey is planned to a gig the player will already be at.
    if (gig_reached(p, o)) return Outcome::refused("booking_travel_not_needed", {}, "YELLOW");
    const std::optional<int> arrive = gig_arrival_week(current_week, o.week.value_or(current_week));
    if (!arrive)
        return Outcome::refused("booking_travel_too_late",
                                {{"city", city_name_of(o.city_id)}, {"week", o.week.value_or(current_week)}});
    const JourneyQuote quote = quote_journey(p, o.city_id, *arrive);
    if (!quote.route) return Outcome::refused("reise_no_route");
    // The way home is never refused for money: its fare may leave a debt.
    if (o.city_id != home_of(p) && p.money < static_cast<double>(quote.fare))
        return page == JourneyPage::travel ? Outcome::refused("shop_no_money_travel")
                                           : Outcome::refused("not_enough_money_cost", {{"cost", fmt_money(quote.fare)}});
    return std::nullopt;
}

Outcome quick_travel(Player& p, const GameState& gs, std::size_t index, JourneyPage page) {
    if (auto gone = offer_gone(p, index)) return *gone;
    // Before the check: a record without its travel fields gets them even
    // when the journey is refused, as the travel rules expect.
    init_travel(p);
    if (auto no = check_quick_travel(p, index, gs.current_week, page)) return *no;
    // A copy, so `o` stays valid while plan_travel and the rerouting change the player.
    const BookingOffer o = p.booking_offers[index];
    // The dereference holds because check_quick_travel refuses when there is no arrival week.
    const int arrive = *gig_arrival_week(gs.current_week, o.week.value_or(gs.current_week));
    TravelPlanEntry& e = plan_travel(p, o.city_id, arrive, quote_journey(p, o.city_id, arrive).route);
    // The planned departure is never earlier than the current week, even when the route would
    // leave sooner.
    e.depart_week = std::max(e.depart_week, gs.current_week);
    reroute_planned_journeys(p);
    if (page == JourneyPage::travel) return Outcome::ok("reise_quick_booked", {{"city", city_name_of(o.city_id)}});
    return Outcome::ok("msg_travel_planned", {{"arrive", arrive}});
}

}  // namespace tv
