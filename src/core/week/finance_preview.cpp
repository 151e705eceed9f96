#include "core/week/finance_preview.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/label.hpp"
#include "core/career/own_label.hpp"
#include "core/career/remix.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/venues.hpp"
#include "core/game/gig.hpp"
#include "core/game/random_events.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/growth/travel.hpp"
#include "core/turn/weekly_turn.hpp"

namespace tv {

namespace {

std::string upper_or_unknown(const std::string& s) { return s.empty() ? std::string("?") : utf8::to_upper(s); }

bool due(const BookingOffer& o, int week) { return o.accepted && (!o.week || *o.week <= week); }

// The journeys this week's turn completes, in the order it completes them.
std::vector<const TravelPlanEntry*> arriving(const Player& p, int week) {
    std::vector<const TravelPlanEntry*> out;
    for (const TravelPlanEntry& j : p.travel_plan)
        if (j.status == "planned" && j.arrive_week <= week) out.push_back(&j);
    return out;
}

// The released tracks' income as the turn credits it: the week's expected
// streams, less a running stream cut, and only the player's share under an
// active label contract.
double expected_track_income(const Player& p, int week) {
    double income = 0;
    for (const Track& track : p.tracks) income += track.expected_week_income(week);
    if (p.stream_cut > 0 && p.stream_cut_weeks > 0) income -= income * p.stream_cut;
    if (p.label_contract && p.label_contract->active) return contract_player_share(*p.label_contract, income);
    return income;
}

}  // namespace

std::vector<PreviewItem> finance_preview_items(const GameState& gs, const Player& p) {
    std::vector<PreviewItem> items;
    const int week = gs.current_week;
    const bool month_end = week % 4 == 0;

    // The gigs the week plays, as their fee stands now; one the player cannot
    // reach costs its penalty instead.
    double gigs = 0;
    for (const BookingOffer& o : p.booking_offers) {
        if (!due(o, week)) continue;
        if (misses_gig(p, o)) {
            const double penalty = static_cast<double>(no_show_penalty(o));
            items.push_back({t("tx_no_show", {{"venue", name_now(o.venue_name)}}), -penalty, "Strafe"});
            gigs -= penalty;
        } else {
            const double fee = static_cast<double>(gig_fee(p, o).final);
            // An offer keeps the name it was made with; the player reads it in today's language.
            items.push_back({"Gig: " + name_now(o.venue_name), fee, "Gig"});
            gigs += fee;
        }
    }
    if (p.active_tour && p.active_tour->active) {
        for (const TourStop& stop : p.active_tour->stops) {
            if (stop.played || stop.week > week) continue;
            const long long fee =
                p.has_agent ? trunc_toward_zero(static_cast<double>(stop.fee) * (1 - p.agent_cut)) : stop.fee;
            items.push_back({t("tx_tour_stop", {{"city", stop.city}}), static_cast<double>(fee), "Gig"});
            items.push_back({t("tx_tour_travel", {{"city", stop.city}}), -static_cast<double>(stop.travel_cost), "Reise"});
        }
    }

    // Streaming as the turn pays it: the tracks' income, then each remix's
    // share with the streaming skills.
    std::vector<PreviewItem> remix_rows;
    try {
        const StreamingWeek estimate = estimate_weekly_streaming(p);
        const double factor = 1 + get_skill_bonuses(p).streaming_bonus;
        for (const StreamingBreakdownItem& row : estimate.items)
            if (row.type == "remix") remix_rows.push_back({row.name, round_half_even(row.earned * factor, 2), "Streaming"});
    } catch (const std::exception&) {
        remix_rows.clear();
    }
    const double tracks = round_half_even(expected_track_income(p, week), 2);
    if (tracks != 0) items.push_back({t("preview_streaming"), tracks, "Streaming"});
    items.insert(items.end(), remix_rows.begin(), remix_rows.end());

    const double merch = merch_payment(p);
    if (merch != 0) items.push_back({t("preview_merch"), merch, "Merch"});
    if (p.weekly_income_bonus > 0) items.push_back({t("tx_weekly_bonus"), p.weekly_income_bonus, "Brand"});

    double resident = 0;
    long long clubs = 0;
    for (const ResidentContract& c : p.resident_contracts) {
        if (c.fee <= 0) continue;
        resident += c.fee;
        ++clubs;
    }
    if (resident != 0) items.push_back({t("preview_resident", {{"n", clubs}}), resident, "Resident"});

    if (month_end) {
        items.push_back({t("preview_rent_fixed_costs"), -monthly_rent(gs, p), "Miete"});
        // What the turn charges: the merged catalogue, the user's software included.
        double software = 0;
        for (const Json& row : get_software_catalog())
            if (std::find(p.software.begin(), p.software.end(), rec::text(row, "id")) != p.software.end())
                software += rec::num(row, "monthly", 0.0);
        items.push_back({t("preview_software"), -software, "Software"});
    }

    // What the loans take this week; the last instalment takes only what remains.
    double loans = 0;
    for (const ActiveLoan& l : p.active_loans()) loans += std::min(l.weekly_payment, l.remaining);
    if (!p.active_loans().empty())
        items.push_back({t("preview_loans", {{"n", p.active_loans().size()}}), -loans, "Kredit-Rate"});

    if (p.own_label && p.own_label->active)
        items.push_back({t("tx_own_label_costs", {{"label", p.own_label->name}}), -static_cast<double>(WEEKLY_FIXED),
                         "Label"});

    // Travel as the turn books it: the hotel where this week's arrivals
    // leave the player, the arriving journeys' fares, the flats' rents.
    try {
        const std::vector<const TravelPlanEntry*> journeys = arriving(p, week);
        const std::string city = journeys.empty() ? p.current_city : journeys.back()->destination;
        const int hotel = get_hotel_cost(p, city);
        if (hotel > 0) items.push_back({t("tx_hotel", {{"city", upper_or_unknown(city)}}), -static_cast<double>(hotel), "Reise"});
        for (const TravelPlanEntry* j : journeys) {
            const long long fare = journey_fare(p, *j);
            if (fare > 0)
                items.push_back({t("preview_journey", {{"city", upper_or_unknown(j->destination)}}),
                                 -static_cast<double>(fare), "Reise"});
        }
    } catch (const std::exception&) {
    }
    for (const SecondHome& h : p.second_homes)
        if (h.weekly_rent > 0)
            items.push_back({t("preview_second_home", {{"city", utf8::to_upper(h.city_id)}}),
                             -static_cast<double>(h.weekly_rent), "Wohnsitz"});

    // The distributor is charged only when the money at the month's bills,
    // after the week's gigs, covers it; else the turn ends the subscription.
    if (month_end && p.distributor) {
        for (const Json& row : get_distributor_catalog()) {
            if (rec::text(row, "id") != *p.distributor) continue;
            const double monthly = rec::num(row, "monthly", 0.0);
            if (p.money + gigs >= monthly)
                items.push_back({t("preview_distributor", {{"name", row_text(row)}}), -monthly, "Musik"});
            break;
        }
    }
    return items;
}

FinancePreview build_finance_preview(const GameState& gs, const Player& player) {
    FinancePreview out;
    for (PreviewItem& item : finance_preview_items(gs, player)) {
        if (item.amount > 0) {
            out.total_in += item.amount;
            out.incomes.push_back(std::move(item));
        } else if (item.amount < 0) {
            out.total_out += -item.amount;
            out.expenses.push_back(std::move(item));
        }
    }
    for (const TransactionEntry& e : player._week_transactions) out.booked += e.amount;
    out.booked_count = player._week_transactions.size();
    return out;
}

}  // namespace tv
