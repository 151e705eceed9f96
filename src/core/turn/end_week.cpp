/*
 * Ends the human's week in two halves around a hook. play_due_gigs locks the week plan, moves the
 * accepted offers that are due out of the player's list, simulates each one (with the minigame
 * bonus when the venue is reachable) and books the outcome. finish_week snapshots the fans, runs
 * process_week_end and clears the week's activity marks. end_week_core chains both, so the current
 * player's underscore fields set in the first half are what the turn reads.
 */
#include "core/turn/end_week.hpp"

#include <exception>

#include "core/base/console.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/player/transaction_entry.hpp"

namespace tv {

namespace {

// Missing keys count as 0, so a plan of djing 4 and rest 5 sums to 9 and is replaced by the
// default plan.
WeekPlan locked_plan(const Player& p) {
    double sum = 0;
    for (const char* key : {"djing", "production", "networking", "social", "business", "rest"})
        sum += rec::num(p.week_plan, key, 0.0);
    // Too thin a plan would make an empty week; the default one stands in.
    return sum < 10 ? DEFAULT_WEEK_PLAN() : p.week_plan;
}

// Careers start in Berlin: a record without a city stands there.
std::string city_or_home(const std::string& city) { return city.empty() ? std::string("berlin") : city; }

void boost_chart(GameState& gs, const GigResult& r) {
    // Only GREAT or OK gigs boost, and only when a chart system exists; other results leave the
    // chart alone.
    if (!gs.chart_system || (r.result != "GREAT" && r.result != "OK")) return;
    for (const Json& venue : get_venues()) {
        // Only the first venue whose id matches is used; one without a genre_bonus array ends the
        // search with no boost.
        if (rec::text(venue, "id") != r.venue_id) continue;
        auto genres = venue.find("genre_bonus");
        if (genres == venue.end() || !genres->is_array()) return;
        for (const Json& g : *genres)
            if (g.is_string()) gs.chart_system->apply_gig_boost(utf8::title(g.get<std::string>()), 0.03);
        return;
    }
}

// Everything a played gig leaves behind: set, money log (the fee, or the
// penalty of a missed one), history, marks and the chart's boost.
void book_gig(GameState& gs, Player& p, const BookingOffer& offer, const GigResult& r) {
    const std::string& key = offer.set_key();
    if (!key.empty()) p.booking_sets.erase(key);
    // The name falls back from the result's venue to the offer's venue_name to "Gig".
    const std::string venue = !r.venue.empty() ? r.venue : !offer.venue_name.empty() ? offer.venue_name : "Gig";
    if (r.fee > 0) {
        log_transaction(p, static_cast<double>(r.fee), "Gig", tx_text("tx_gig", {{"venue", venue}}));
        p._week_gig_income += static_cast<double>(r.fee);
    } else if (r.no_show() && r.fee < 0) {
        // The penalty left the money as the gig was missed.
        log_transaction(p, static_cast<double>(r.fee), "Strafe",
                        tx_text("tx_no_show", {{"venue", !r.venue_name.empty() ? r.venue_name : venue}}));
    }
    _record_gig_history(gs, p, r);
    p._last_event_type = "gig";
    p._gig_played_this_week = true;
    boost_chart(gs, r);
}

}  // namespace

PlayedWeek play_due_gigs(GameState& gs, const MinigameBonus& minigame) {
    PlayedWeek out;
    Player* human = gs.current_player();
    // Without a human current player, ran stays false and nothing on any player changes.
    if (!human || !human->is_human) return out;
    Player& p = *human;
    out.ran = true;

    p._locked_week_plan = locked_plan(p);
    p._gigs_at_week_start = p.gigs_played;
    p._gig_played_this_week = false;

    std::vector<BookingOffer> due;
    std::vector<BookingOffer> kept;
    // An accepted offer with no week is due at once. A due offer leaves the list whether or not
    // its gig plays.
    for (BookingOffer& o : p.booking_offers) {
        // An accepted gig of a week gone by is played now.
        if (o.accepted && (!o.week || *o.week <= gs.current_week)) due.push_back(std::move(o));
        else kept.push_back(std::move(o));
    }
    p.booking_offers = std::move(kept);

    for (const BookingOffer& offer : due) {
        try {
            double bonus = 0;
            // An empty city counts as berlin, so a player with no city reaches a berlin offer
            // without the minigame being skipped.
            const bool reachable = !offer.needs_travel || city_or_home(p.current_city) == city_or_home(offer.city_id);
            if (reachable && minigame) bonus = minigame(p, offer);
            std::optional<GigResult> result;
            // This inner catch skips only the simulation and logs under its own tag. The outer one
            // catches failures while booking, after the result has already been added to
            // out.results.
            try {
                result = simulate_gig(gs, p, offer, bonus);
            } catch (const std::exception& e) {
                log_tagged("SIMULATE_GIG FULL", e.what());
                continue;
            }
            if (!result) continue;
            out.results.push_back(*result);
            book_gig(gs, p, offer, *result);
        } catch (const std::exception& e) {
            const std::string venue = offer.venue_name.empty() ? std::string("?") : offer.venue_name;
            log_tagged("SIMULATE_GIG", "Fehler bei " + venue + ": " + e.what());
        }
    }

    // The last results shown later exclude no-shows, though out.results keeps them.
    p._last_gig_results.clear();
    for (const GigResult& r : out.results)
        if (!r.no_show()) p._last_gig_results.push_back(r);
    return out;
}

WeekResults finish_week(GameState& gs) {
    Player* human = gs.current_player();
    if (human && human->is_human) {
        // Taken before process_week_end, so the turn can compare fan counts against the week's
        // start.
        human->_fans_snapshot =
            FansSnapshot{human->fans_hardcore(), human->fans_regular(), human->fans_casual(), human->total_fans()};
    }
    WeekResults results = process_week_end(gs);
    if (human && human->is_human) {
        // The pages set these during the week; the turn has read them.
        human->_post_done_this_week = false;
        human->_prod_done_this_week = false;
        human->_remix_done_this_week = false;
        human->_network_done_this_week = false;
    }
    return results;
}

EndedWeek end_week_core(GameState& gs, const MinigameBonus& minigame, const BeforeTurn& before_turn) {
    EndedWeek out;
    out.played = play_due_gigs(gs, minigame);
    if (!out.played.ran) return out;
    // ran being true means the current player is human, so the dereference has a player.
    if (before_turn) before_turn(gs, *gs.current_player(), out.played);
    out.results = finish_week(gs);
    return out;
}

}  // namespace tv
