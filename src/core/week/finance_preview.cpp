#include "core/week/finance_preview.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/career/remix.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/growth/travel.hpp"
#include "core/turn/weekly_turn.hpp"

namespace tv {

namespace {

std::string upper_or_unknown(const std::string& s) { return s.empty() ? std::string("?") : utf8::to_upper(s); }

}  // namespace

std::vector<PreviewItem> finance_preview_items(const GameState& gs, const Player& p) {
    std::vector<PreviewItem> items;
    const bool month_end = gs.current_week_in_year() % 4 == 0;

    for (const BookingOffer& o : p.booking_offers)
        if (o.accepted) items.push_back({"Gig: " + o.venue_name, static_cast<double>(o.fee), "Gig"});

    for (const TransactionEntry& e : p._week_transactions)
        if (e.category != "Gig") items.push_back({e.description, e.amount, e.category});

    // The remixes' share is the expected value: the turn draws the real one.
    double streaming = 0;
    for (const Track& track : p.tracks)
        if (track.released) streaming += trunc_toward_zero(track.quality * 50);
    std::vector<PreviewItem> remix_rows;
    try {
        const StreamingWeek estimate = estimate_weekly_streaming(p);
        if (estimate.earned > 0) {
            streaming += trunc_toward_zero(estimate.earned);
            for (const StreamingBreakdownItem& row : estimate.items)
                if (row.type == "remix") remix_rows.push_back({row.name, round_half_even(row.earned, 2), "Streaming"});
        }
    } catch (const std::exception&) {
        remix_rows.clear();
    }
    if (streaming != 0) items.push_back({t("preview_streaming"), streaming, "Streaming"});
    items.insert(items.end(), remix_rows.begin(), remix_rows.end());

    if (p.merch_unlocked && p.merch_income_weekly != 0)
        items.push_back({t("preview_merch"), p.merch_income_weekly, "Merch"});

    double resident = 0;
    for (const ResidentContract& c : p.resident_contracts) resident += c.fee;
    if (resident != 0)
        items.push_back({t("preview_resident", {{"n", std::to_string(p.resident_contracts.size())}}), resident, "Resident"});

    if (month_end) {
        items.push_back({t("preview_rent_fixed_costs"), -monthly_rent(gs, p), "Miete"});
        // What the turn charges: the merged catalogue, the user's software included.
        double software = 0;
        for (const Json& row : get_software_catalog())
            if (std::find(p.software.begin(), p.software.end(), rec::text(row, "id")) != p.software.end())
                software += rec::num(row, "monthly", 0.0);
        items.push_back({t("preview_software"), -software, "Abo"});
    }

    double loans = 0;
    for (const ActiveLoan& l : p.active_loans()) loans += l.weekly_payment;
    if (!p.active_loans().empty())
        items.push_back({t("preview_loans", {{"n", std::to_string(p.active_loans().size())}}), -loans, "Kredit-Rate"});

    try {
        const int hotel = calc_weekly_hotel_cost(p);
        if (hotel > 0) items.push_back({"Hotel " + upper_or_unknown(p.current_city), -static_cast<double>(hotel), "Reise"});
    } catch (const std::exception&) {
    }

    // Journeys are charged by the turn of the week they arrive in.
    for (const TravelPlanEntry& j : p.travel_plan)
        if (j.status == "planned" && j.arrive_week == gs.current_week && j.total_cost > 0)
            items.push_back({t("preview_journey", {{"city", upper_or_unknown(j.destination)}}),
                             -static_cast<double>(j.total_cost), "Reise"});

    for (const SecondHome& h : p.second_homes)
        if (h.weekly_rent > 0)
            items.push_back({t("preview_second_home", {{"city", utf8::to_upper(h.city_id)}}),
                             -static_cast<double>(h.weekly_rent), "Wohnsitz"});

    if (month_end && p.distributor) {
        for (const Json& row : get_distributor_catalog()) {
            if (rec::text(row, "id") != *p.distributor) continue;
            items.push_back({t("preview_distributor", {{"name", row_text(row)}}),
                             -rec::num(row, "monthly", 0.0), "Abo"});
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
    return out;
}

}  // namespace tv
