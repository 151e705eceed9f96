/*
 * Plays out one booked gig for a player and records it. simulate_gig finds the venue: a local one,
 * a world club, or one built from the offer. It penalises a player who had to travel and is
 * elsewhere. Otherwise it fixes the fee through gig_fee and works out a crowd score from quality,
 * collection, skills, random draws, the set and gear wear. That score sets a GREAT, OK or BAD
 * grade, which moves reputation, city standing, wear, burnout risk and a per-venue run of bad gigs
 * that can blacklist the venue. _record_gig_history then appends the result to the player's capped
 * history.
 */
#include "core/game/gig.hpp"

#include <algorithm>
#include <exception>
#include <string_view>

#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/economy/equipment_wear.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/skill_effects.hpp"

namespace tv {

namespace {

// The player's gig history keeps at most this many entries, the newest.
constexpr std::size_t kGigHistory = 50;

// A missing key or a non-numeric value gives the fallback.
Json number_or(const Json& d, const char* key, const Json& fallback) {
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? *it : fallback;
}

// A world club as the venue of a gig; its own capacity and entry limits
// stand, so a big club abroad brings the fans of its tier.
Json club_as_venue(const Json& club) {
    const std::string name = club_name_now(club);
    // base_fee wins over fee_base, and a club with neither is paid 100.
    const Json fee = rec::has_number(club, "base_fee") ? club["base_fee"] : number_or(club, "fee_base", 100);
    return Json{{"id", rec::text(club, "id")},
                {"name", name},
                {"capacity", number_or(club, "capacity", 100)},
                {"min_stage", number_or(club, "min_stage", 0)},
                {"min_rep", number_or(club, "min_rep", 0)},
                {"base_fee", fee}};
}

// Whether the row's id is `id`, looked at in place: a gig looks through
// every venue and world club.
bool has_id(const Json& row, const std::string& id) {
    // Rows that are not objects, and ids that are not strings, never match.
    if (!row.is_object()) return false;
    auto it = row.find(std::string_view("id"));
    return it != row.end() && it->is_string() && it->get_ref<const std::string&>() == id;
}

// Returns the first matching club, or nullptr when the list is not an array.
const Json* club_with_id(const Json& list, const std::string& id) {
    if (!list.is_array()) return nullptr;
    for (const Json& club : list)
        if (has_id(club, id)) return &club;
    return nullptr;
}

// The venue of the offer: a local venue, else a world club (of the offer's
// city, or of any city when that one has none), else one made from the
// offer's own name and size.
std::optional<Json> find_venue(const BookingOffer& offer) {
    // Held for the whole lookup because world_clubs refers into it.
    const std::shared_ptr<const Json> shared_clubs = shared_world_clubs();  // the user's clubs, read once
    const Json& world_clubs = *shared_clubs;
    // An offer without a venue id skips both lookups and goes straight to the venue built from its
    // own fields.
    if (!offer.venue_id.empty()) {
        const auto venues = shared_venues(shared_clubs);
        for (const Json& v : *venues)
            if (has_id(v, offer.venue_id)) return v;
        try {
            const Json* club = nullptr;
            auto city = world_clubs.find(offer.city_id);
            // When the offer's city has a non-empty list, only that list is searched. Otherwise
            // every city is searched in order until one matches.
            if (city != world_clubs.end() && city->is_array() && !city->empty()) {
                club = club_with_id(*city, offer.venue_id);
            } else {
                for (auto it = world_clubs.begin(); it != world_clubs.end() && !club; ++it)
                    club = club_with_id(*it, offer.venue_id);
            }
            if (club) return club_as_venue(*club);
        } catch (const std::exception& e) {
            // A failed lookup is logged and falls through to the venue built from the offer.
            log_tagged("simulate_gig", std::string("World-Club Lookup: ") + e.what());
        }
    }
    // With no venue found and no name to build one, simulate_gig has nothing to return.
    if (offer.venue_name.empty()) return std::nullopt;
    return Json{{"id", offer.venue_id.empty() ? std::string("unknown") : offer.venue_id},
                {"name", offer.venue_name},
                {"capacity", offer.capacity.value_or(150)},
                {"min_stage", 0},
                {"min_rep", 0},
                {"base_fee", offer.fee}};
}

GigResult no_show(Player& player, const BookingOffer& offer, const Json& venue) {
    // Example: a fee of 250 gives a penalty of 75.
    const long long penalty = no_show_penalty(offer);
    player.money -= static_cast<double>(penalty);
    // Reputation drops by 5 but never below 0.
    player.reputation = std::max(0.0, player.reputation - 5);
    // A city that never saw the player has no standing there to lose.
    if (player.city_rep) player.city_rep->add(offer.city_id, -10);

    GigResult r;
    r.venue_id = rec::text(venue, "id");
    r.venue_name = rec::text(venue, "name");
    r.result = "NO_SHOW";
    r.crowd_score = 0;
    // The fee is stored as the negative penalty, so the result shows the loss.
    r.fee = -penalty;
    r.city_id = offer.city_id;
    r.error = "No-Show: " + offer.city_id + " \u2013 " + fmt_money(static_cast<double>(penalty));
    return r;
}

double dj_gear_wear(const Player& player) {
    auto it = player.equipment_wear.find(player.dj_equipment);
    // A gear with no recorded wear counts as unworn.
    return it != player.equipment_wear.end() ? it->second : 0.0;
}

// Turns a fraction into a whole percent, rounding half-even: 0.125 gives 12.
long long percent_of(double x) { return round_half_even_int(x * 100); }

}  // namespace

long long no_show_penalty(const BookingOffer& offer) {
    return trunc_toward_zero(static_cast<double>(offer.fee) * 0.3);
}

bool misses_gig(const Player& player, const BookingOffer& offer) {
    // Only offers that need travel can be missed, and only when the player is in another city.
    return offer.needs_travel && player.current_city != offer.city_id;
}

FeeBreakdown gig_fee(const Player& player, const BookingOffer& offer) {
    // A player without a city record has no standing anywhere yet.
    const double city_fee_mult =
        (player.city_rep ? *player.city_rep : CityReputation{}).get_fee_multiplier(offer.city_id);
    const SkillBonuses bonus = get_skill_bonuses(player);
    FeeBreakdown breakdown;
    breakdown.base = offer.fee;
    // Order: city multiplier, skill multiplier, the skill's minimum fee, the agent cut, then the
    // 360 cut, each truncated. Example: fee 1000, city 1.1, skill 1.0, agent cut 0.25 give 1100,
    // then 825.
    long long fee = trunc_toward_zero(static_cast<double>(offer.fee) * city_fee_mult);
    // Neutral multipliers add no factor line; agent and label lines appear whenever those cuts
    // apply.
    if (city_fee_mult != 1.0) breakdown.factors.emplace_back("city_rep", percent_of(city_fee_mult - 1));
    fee = trunc_toward_zero(static_cast<double>(fee) * bonus.gig_fee_mult);
    if (bonus.gig_fee_mult != 1.0) breakdown.factors.emplace_back("skill", percent_of(bonus.gig_fee_mult - 1));
    // The minimum applies before the agent and label cuts, so those cuts can take the fee below
    // it.
    fee = std::max<long long>(fee, bonus.min_fee_bonus);
    if (player.has_agent) {
        fee = trunc_toward_zero(static_cast<double>(fee) * (1 - player.agent_cut));
        breakdown.factors.emplace_back("agent", -percent_of(player.agent_cut));
    }
    if (player.label_contract && player.label_contract->active && player.label_contract->has_360) {
        fee = trunc_toward_zero(static_cast<double>(fee) * 0.85);
        breakdown.factors.emplace_back("label_360", -15);
    }
    breakdown.final = fee;
    return breakdown;
}

std::string grade_text(const std::string& grade) {
    // An unknown grade comes back upper-cased and untranslated.
    const std::string upper = utf8::to_upper(grade);
    if (upper == "GREAT") return t("gig_grade_great");
    if (upper == "OK") return t("gig_grade_ok");
    if (upper == "BAD") return t("gig_grade_bad");
    return upper;
}

std::optional<GigResult> simulate_gig(GameState& gs, Player& player, const BookingOffer& offer,
                                      double minigame_bonus) {
    const std::optional<Json> found = find_venue(offer);
    if (!found) return std::nullopt;
    const Json& venue = *found;
    const std::string venue_id = rec::text(venue, "id");
    const std::string venue_name = rec::text(venue, "name");
    const std::string& city = offer.city_id;

    // A no-show returns before the city record is created and before any fee or crowd is worked
    // out.
    if (misses_gig(player, offer)) return no_show(player, offer, venue);

    if (!player.city_rep) player.city_rep.emplace();
    // Read before this gig moves the city's standing.
    const double city_crowd = player.city_rep->get_crowd_bonus(city);
    FeeBreakdown breakdown = gig_fee(player, offer);

    const SkillBonuses bonus = get_skill_bonuses(player);
    double skill_crowd = bonus.crowd_score_bonus;
    // The peak-hour skill's share of the bonus counts on four nights in ten.
    if (bonus.night_bonus && !(rng().random() < 0.4)) skill_crowd -= 0.15;

    // Thirty or more tracks count in full; 15 tracks give 0.5.
    const double collection = std::min(1.0, static_cast<double>(player.music_library.size()) / 30);
    const double raw = player.dj_quality() * 0.45 + collection * 0.25 + player.skill_djing * 0.005 * 0.2 +
                       rng().uniform(0, 0.1) + city_crowd + skill_crowd;
    // The lowest crowd falls with stage: 0.38 at stage 0, 0.22 at stage 2, none from stage 5 on.
    const double floor = std::max(0.0, 0.38 - player.stage * 0.08);
    double crowd = std::min(1.0, std::max(raw, floor));
    // The minigame bonus is added after the floor and capped at 1.
    crowd = std::min(1.0, crowd + minigame_bonus);
    if (player.is_burned_out) crowd = std::max(0.1, crowd * 0.4);
    // Lifts a low crowd but never above 0.4, which still grades BAD below.
    if (bonus.gig_fail_reduction > 0 && crowd < 0.4)
        crowd = std::min(0.4, crowd + bonus.gig_fail_reduction * 0.5);
    crowd = std::min(1.0, crowd * get_venue_crowd_modifier(venue_id, player));

    // Booking sets must be set up before apply_set_to_gig reads them; the set can replace the
    // crowd score.
    init_booking_sets(player);
    std::string feedback;
    std::tie(crowd, feedback) = apply_set_to_gig(player, offer, crowd, &venue);

    const double wear = dj_gear_wear(player);
    // Only wear above 0.7 hurts. Example: wear 0.8 multiplies the crowd by 0.6, never going below
    // 0.1.
    if (wear > 0.7) crowd = std::max(0.1, crowd * (1 - wear * 0.5));

    const long long fee = breakdown.final;
    // The fee was fixed before the crowd score, so the crowd factor is shown in the breakdown but
    // never changes the pay.
    breakdown.factors.emplace_back("crowd", percent_of(crowd));

    // The fee is paid whatever the grade.
    player.money += static_cast<double>(fee);
    player.total_earned += static_cast<double>(fee);
    player.gigs_played += 1;
    player.gigs_this_month += 1;

    long long fans_gain = 0;
    long long hardcore_gain = 0;
    const long long before = player.fans_local + player.fans_social + player.fans_festival;
    try {
        hardcore_gain = player.gain_fans_from_gig(venue, crowd);
        // The fan gain is measured across the three fan counters, since gain_fans_from_gig returns
        // only the hardcore gain.
        fans_gain = player.fans_local + player.fans_social + player.fans_festival - before;
    } catch (const std::exception& e) {
        log_tagged("simulate_gig", std::string("Fan-Gain Fehler: ") + e.what());
        fans_gain = 0;
        hardcore_gain = 0;
    }

    std::string grade;
    // The thresholds are strict: exactly 0.7 is OK and exactly 0.4 is BAD.
    if (crowd > 0.7) {
        grade = "GREAT";
        player.reputation = std::min(100.0, player.reputation + 2.5);
        player.city_rep->add(city, 8);
    } else if (crowd > 0.4) {
        grade = "OK";
        player.reputation = std::min(100.0, player.reputation + 1);
        player.city_rep->add(city, 3);
    } else {
        grade = "BAD";
        player.city_rep->add(city, -3);
        player.reputation = std::max(0.0, player.reputation - 2);
        // BAD adds 0.05 to the wear read before the gig, capped at 1.
        player.equipment_wear[player.dj_equipment] = std::min(1.0, wear + 0.05);
        player.burnout_risk = std::min(100.0, player.burnout_risk + 5);
    }

    // A venue not seen before gets a fresh zero count here.
    int& bad_in_row = player._bad_gig_count[venue_id];
    if (grade == "BAD") {
        bad_in_row += 1;
        // On the third BAD in a row at a venue, the venue goes onto the blacklist and news is
        // posted; any grade other than BAD resets the count.
        if (bad_in_row >= 3) {
            player.venue_blacklist.insert(venue_id);
            Json params = Json::object();
            params["venue"] = venue_name;
            params["name"] = player.name;
            gs.add_news(t("news_blacklist", {{"venue", venue_name}, {"name", player.name}}), &player, "bad",
                        "news_blacklist", params);
        }
    } else {
        bad_in_row = 0;
    }

    if (venue_id == "festival_main") player.best_venue = "festival_main";

    GigResult r;
    r.venue = venue_name;
    r.venue_id = venue_id;
    r.fee = fee;
    r.offer_fee = offer.fee;
    r.result = grade;
    r.crowd_score = crowd;
    r.fans_gain = fans_gain;
    r.hardcore_gain = hardcore_gain;
    r.set_feedback = std::move(feedback);
    r.fee_breakdown = std::move(breakdown);
    r.is_probe_gig = offer.is_probe_gig;
    r.probe_for = offer.probe_for;
    return r;
}

void _record_gig_history(const GameState& gs, Player& player, const GigResult& result) {
    GigHistoryEntry e;
    e.venue_id = result.venue_id;
    // A no-show leaves venue and venue_name empty and keeps only the id.
    if (!result.no_show()) {
        e.venue = result.venue;
        e.venue_name = result.venue;
    }
    e.result = result.result;
    e.crowd_score = result.crowd_score;
    e.fee = result.fee;
    e.fans_gain = result.fans_gain;
    e.week = gs.current_week;
    auto& history = player.gig_history;
    history.push_back(std::move(e));
    // Drops the oldest entries once the history passes 50.
    if (history.size() > kGigHistory)
        history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kGigHistory));
}

}  // namespace tv
