/*
 * Draws a player's new gig offers from three sources: the home scene's venues, the user's custom
 * clubs, and the world clubs of the cities the player's stage opens. generate_booking_offers sets
 * the offer count from reputation, burnout and skill bonuses, then calls the three helpers in that
 * order, each appending to one list. A failure in the custom or world step is logged and keeps the
 * offers already drawn. Every draw uses the shared random source, so the order of the calls shapes
 * the results. Offers that no journey could reach in time are removed at the end.
 */
#include "core/game/booking.hpp"

#include <algorithm>
#include <exception>

#include "core/base/console.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/growth/travel.hpp"

namespace tv {

namespace {

// A club's fee before the draws: `base_fee`, else `fee_base`, else 100.
double club_base_fee(const Json& club) {
    // has_number decides, so a numeric `base_fee` wins even when it is zero; `fee_base` is read
    // only when `base_fee` is not there as a number.
    if (rec::has_number(club, "base_fee")) return rec::num(club, "base_fee", 100);
    return rec::num(club, "fee_base", 100);
}

std::string club_name(const Json& club) { return club_name_now(club); }

// Whether the player's reputation and stage open the club.
bool club_open_to(const Json& club, double rep, int stage) {
    // Both thresholds default to 0, so a club that names neither is open to every player.
    return rec::num(club, "min_rep", 0) <= rep && rec::num(club, "min_stage", 0) <= stage;
}

// Only an ASCII lower-case first letter is raised: "paris" becomes "Paris", while an empty id or
// one starting with a digit stays unchanged.
std::string capitalized(std::string id) {
    if (!id.empty() && id[0] >= 'a' && id[0] <= 'z') id[0] = static_cast<char>(id[0] - 'a' + 'A');
    return id;
}

void add_local_offers(std::vector<BookingOffer>& out, const std::vector<Json>& venues, const Player& player,
                      const SkillBonuses& bonus, int n, int week) {
    const int s = player.stage;
    std::vector<const Json*> eligible;
    for (const Json& v : venues) {
        const long long min_stage = rec::whole(v, "min_stage", 0);
        // Takes only venues at the player's stage or one below it. At stage 3 that means min_stage
        // 2 or 3; at stage 0 it means only min_stage 0, because the lower bound is clamped at 0.
        if (min_stage <= s && min_stage >= std::max(0, s - 1)) eligible.push_back(&v);
    }
    // One draw fewer than the total count, but at least one: n=4 gives three local offers and n=1
    // gives one. The same venue can be drawn more than once.
    const int times = std::max(1, n - 1);
    for (int k = 0; k < times && !eligible.empty(); ++k) {
        const Json& venue = *rng().choice(eligible);
        const double base = rec::num(venue, "base_fee", 0);
        // The fee is built in three truncated steps. For example, base 200 with a draw of 1.2
        // gives 240; business skill 50 multiplies that by 1.15 to give 276. The floor is 70% of
        // the base (140) plus the skill's minimum-fee bonus, so even a low draw pays at least
        // that.
        long long fee = trunc_toward_zero(base * rng().uniform(0.7, 1.4));
        fee = trunc_toward_zero(static_cast<double>(fee) * (1 + player.skill_business * 0.003));
        fee = std::max(fee, trunc_toward_zero(base * 0.7) + bonus.min_fee_bonus);

        BookingOffer o;
        o.venue_id = rec::text(venue, "id");
        // The id is keyed on next week, although the gig itself falls one to three weeks ahead.
        o.id = _new_booking_id(o.venue_id, week + 1);
        o.venue_name = rec::text(venue, "name");
        o.city_id = "berlin";
        o.city_name = "Berlin";
        o.fee = fee;
        o.capacity = rec::whole_int(venue, "capacity", 150);
        o.ttl = static_cast<int>(rng().randint(2, 5));
        o.week = week + static_cast<int>(rng().randint(1, 3));
        // The home scene's venues never need travel, wherever the player stays.
        o.needs_travel = false;
        out.push_back(std::move(o));
    }
}

void add_custom_club_offers(std::vector<BookingOffer>& out, const Json& world_clubs, const Player& player,
                            int week) {
    for (auto city = world_clubs.begin(); city != world_clubs.end(); ++city) {
        // world_clubs maps each city id to its list of clubs. A value that is not a list, or an
        // entry that is not an object, is skipped.
        if (!city->is_array()) continue;
        for (const Json& club : *city) {
            if (!club.is_object() || !rec::flag(club, "_custom", false)) continue;
            if (!club_open_to(club, player.reputation, player.stage)) continue;
            BookingOffer o;
            // A custom club's fee varies only ±10% around its base, with no reputation or skill
            // effect.
            o.fee = trunc_toward_zero(club_base_fee(club) * rng().uniform(0.9, 1.1));
            o.venue_id = rec::text(club, "id");
            o.id = _new_booking_id(o.venue_id, week + 1);
            o.venue_name = club_name(club);
            o.city_id = city.key();
            // The shown city name is the key with its first letter raised, not a name looked up in
            // the world cities.
            o.city_name = capitalized(city.key());
            o.capacity = rec::whole_int(club, "capacity", 100);
            o.ttl = static_cast<int>(rng().randint(2, 4));
            o.week = week + static_cast<int>(rng().randint(1, 3));
            // Travel is needed exactly when the club's city differs from the player's current
            // city. No fare is set on this offer.
            o.needs_travel = city.key() != player.current_city;
            o.is_world_club = true;
            o._custom_club = true;
            out.push_back(std::move(o));
        }
    }
}

void add_world_offers(std::vector<BookingOffer>& out, const Json& world_clubs, const Player& player,
                      int week) {
    const int s = player.stage;
    const double r = player.reputation;
    std::vector<const WorldCity*> cities;
    for (const WorldCity& c : WORLD_CITIES())
        if (c.stage_min <= s) cities.push_back(&c);
    rng().shuffle(cities);
    // The number of cities tried is two up to stage 1 and four from stage 2 on. Each city tried
    // yields at most one offer.
    const std::size_t tries = static_cast<std::size_t>(2 * std::min(2, std::max(1, s)));

    for (std::size_t i = 0; i < std::min(tries, cities.size()); ++i) {
        const WorldCity& city = *cities[i];
        std::vector<const Json*> open;
        auto list = world_clubs.find(city.id);
        if (list != world_clubs.end() && list->is_array())
            for (const Json& club : *list)
                if (club.is_object() && club_open_to(club, r, s)) open.push_back(&club);
        // A city with no club open to the player gives no offer, and no other city is tried in its
        // place.
        if (open.empty()) continue;

        const Json& club = *rng().choice(open);
        // Reputation raises the fee by r/200. For example, base 300 at reputation 50 with a draw
        // of 1.0 gives 300 × 1.25 = 375.
        const long long fee = trunc_toward_zero(club_base_fee(club) * (1 + r / 200) * rng().uniform(0.85, 1.15));
        const int gig_week = week + static_cast<int>(rng().randint(2, 4));
        const bool travel = city.id != player.current_city;
        // The fare the player would pay from where they are by then, not the
        // city's listed price.

        BookingOffer o;
        o.venue_id = rec::text(club, "id");
        o.id = _new_booking_id(o.venue_id, gig_week);
        o.venue_name = club_name(club);
        o.city_id = city.id;
        o.city_name = city.name;
        o.country = city.country;
        o.fee = fee;
        o.fee_gross = fee;
        o.capacity = rec::whole_int(club, "capacity", 100);
        o.ttl = 3;
        o.week = gig_week;
        o.needs_travel = travel;
        o.is_world_club = true;
        // The trip is judged from next week, when the player first sees the offer. A fare is
        // stored only when a journey is needed at all.
        const GigTrip trip = gig_trip(player, o, week + 1);
        o.travel_cost = trip.needed ? trip.fare : 0;
        out.push_back(std::move(o));
    }
}

}  // namespace

std::vector<BookingOffer> generate_booking_offers(const GameState& gs, Player& player) {
    // Fills in any travel fields the record lacks before the steps below read them.
    init_travel(player);
    const SkillBonuses bonus = get_skill_bonuses(player);
    const int week = gs.current_week;

    // The base count is reputation/20 plus a draw in -1..2, held to 0..4; reputation 50 gives 2,
    // so the result lands between 1 and 4. Burnout takes two off, and the skill multiplier then
    // scales the count and truncates it, but never below one offer.
    long long n = trunc_toward_zero(player.reputation / 20) + rng().randint(-1, 2);
    n = std::clamp(n, 0LL, 4LL);
    if (player.is_burned_out) n = std::max(0LL, n - 2);
    n = std::max(1LL, trunc_toward_zero(static_cast<double>(n) * bonus.booking_offers_mult));

    // The user's clubs are read once for all three kinds of offer.
    const std::shared_ptr<const Json> shared_clubs = shared_world_clubs();
    const Json& world_clubs = *shared_clubs;
    std::vector<BookingOffer> offers;
    // The local step sits outside the try blocks, unlike the two steps below, which log an
    // exception and carry on.
    add_local_offers(offers, *shared_venues(shared_clubs), player, bonus, static_cast<int>(n), week);
    try {
        add_custom_club_offers(offers, world_clubs, player, week);
    } catch (const std::exception& e) {
        log_tagged("Custom Clubs Booking", e.what());
    }
    try {
        add_world_offers(offers, world_clubs, player, week);
    } catch (const std::exception& e) {
        log_tagged("Booking World", e.what());
    }
    // A gig elsewhere that no journey reaches before it is played could only
    // ever cost its no-show: the player first sees it next week, and the
    // earliest arrival is that week's end. Dropped after all the draws, so
    // the rest of the week's offers come out the same.
    std::erase_if(offers, [&](const BookingOffer& o) {
        const GigTrip trip = gig_trip(player, o, week + 1);
        return trip.needed && !trip.reachable;
    });
    return offers;
}

}  // namespace tv
