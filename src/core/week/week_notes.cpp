/*
 * Turns a finished week's state into what the summary window shows: notification toasts, the
 * locked plan's effects, the books grouped by category with their net, the next week's hints and
 * the two dialog triggers. week_notifications marks every booking offer seen, and new_week_hints
 * counts only seen offers, so the order of those two calls changes the expiring count.
 * plan_effects may build the player's network on first use; the other functions only read.
 */
#include "core/week/week_notes.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/growth/network.hpp"

namespace tv {

std::vector<WeekNote> week_notifications(const GameState& gs, Player& p) {
    std::vector<WeekNote> notes;
    for (const PendingRemix& r : p.pending_remixes) {
        if (r.status != "open") continue;
        // Weeks left until the deadline. With deadline 10 in week 9 this is 1 and gives a yellow
        // warning; at 0 or past it gives a red note; two or more weeks out gives no note.
        const long long left = static_cast<long long>(r.deadline) - gs.current_week;
        const std::string& who = r.requester;
        if (left == 1) notes.push_back({"⚠️", t("toast_remix_deadline", {{"name", who}}), "YELLOW"});
        else if (left <= 0) notes.push_back({"❌", t("toast_remix_missed", {{"name", who}}), "RED"});
    }
    if (p.burnout_risk > 70)
        notes.push_back({"🔴", t("toast_burnout_critical", {{"pct", as_stored(p.burnout_risk)}}), "RED"});
    long long unseen = 0;
    for (const BookingOffer& o : p.booking_offers)
        if (!o.seen) ++unseen;
    if (unseen > 0) {
        notes.push_back({"🎤", t("toast_new_bookings", {{"n", unseen}}), "CYAN"});
        // Every offer is marked seen here, even when the cut to three below drops this toast.
        for (BookingOffer& o : p.booking_offers) o.seen = true;
    }
    // Keeps the first three in the order pushed, so remix notes come before burnout and bookings.
    if (notes.size() > 3) notes.resize(3);
    return notes;
}

PlanEffects plan_effects(Player& p, const WeekResult& result) {
    // When a locked plan is set, it is read instead of the current week_plan.
    const WeekPlan& plan = p._locked_week_plan ? *p._locked_week_plan : p.week_plan;
    PlanEffects e;
    e.dj_hours = rec::num(plan, "djing", 0.0);
    e.production_hours = rec::num(plan, "production", 0.0);
    e.networking_hours = rec::num(plan, "networking", 0.0);
    e.social_hours = rec::num(plan, "social", 0.0);
    e.business_hours = rec::num(plan, "business", 0.0);
    e.rest_hours = rec::num(plan, "rest", 0.0);
    // Building or reading the network may throw. The contact count then falls back to 0 rather
    // than failing the whole summary.
    try {
        if (!p.network) init_network_for_player(p);
        if (p.network)
            for (const NPC& npc : p.network->npcs)
                if (npc.unlocked) ++e.contacts;
    } catch (const std::exception&) {
        e.contacts = 0;
    }
    // Two points per networking hour, capped at 40: 15 hours give 30 and 25 hours give 40.
    e.network_bonus = static_cast<int>(std::min(40.0, e.networking_hours * 2));
    // Burned out: the hours are kept for display, but every effect is 0, including contacts and
    // the network bonus.
    if (p.is_burned_out) return PlanEffects{0, e.dj_hours, 0, e.production_hours, e.networking_hours, e.social_hours,
                                            e.business_hours, e.rest_hours, 0, 0, 0, 0};
    // No gain below the threshold. 12 DJ hours give 0.72, rounded half-even to 0.7; 4 hours give
    // 0.
    e.dj = e.dj_hours >= 5 ? round_half_even(e.dj_hours * 0.06, 1) : 0;
    e.production = e.production_hours >= 10 ? round_half_even(e.production_hours * 0.05, 1) : 0;
    // Social hours pay off only in a week the DJ did something: the turn's
    // own count, not a figure the turn never applied.
    e.fans = result.social_fans;
    // Five business hours give 4; under 3 hours there is nothing.
    e.business = e.business_hours >= 3 ? round_half_even_int(e.business_hours * 0.8) : 0;
    return e;
}

std::vector<BookLine> summary_lines(const WeekFinance& f) {
    std::vector<BookLine> incomes, costs;
    // Adds into an existing line of the same category, else appends, so the first-booked order
    // holds.
    auto add = [](std::vector<BookLine>& lines, const std::string& category, double amount) {
        for (BookLine& l : lines)
            if (l.category == category) {
                l.amount += amount;
                return;
            }
        lines.push_back({category, amount});
    };
    for (const TransactionEntry& e : f.books) {
        // Zero amounts are skipped. A category booked with both signs appears once among the
        // incomes and once among the costs.
        if (e.amount > 0) add(incomes, e.category, e.amount);
        else if (e.amount < 0) add(costs, e.category, e.amount);
    }
    incomes.insert(incomes.end(), costs.begin(), costs.end());
    return incomes;
}

double summary_net(const WeekFinance& f) {
    double net = 0;
    for (const TransactionEntry& e : f.books) net += e.amount;
    return net;
}

std::vector<WeekNote> new_week_hints(const GameState& gs, const Player& p) {
    std::vector<WeekNote> hints;
    if (p.burnout_risk >= 65)
        hints.push_back({"", t("week_burnout_warning", {{"pct", trunc_toward_zero(p.burnout_risk)}}), "RED"});
    const auto [mod, season] = gs.get_season_modifier();
    if (mod >= 1.3) {
        hints.push_back({"🎉  ", season + t("week_hint_season_bonus", {{"mod", fmt_number(mod, 1)}}), "GREEN"});
    }
    long long expiring = 0;
    for (const BookingOffer& o : p.booking_offers)
        if (o.seen && !o.accepted && o.week.value_or(0) + o.ttl <= gs.current_week + 1) ++expiring;
    if (expiring > 0) hints.push_back({"⏰  ", t("week_hint_expiring", {{"n", expiring}}), "YELLOW"});
    return hints;
}

bool burnout_collapse_due(const WeekResult& result) { return result.burnout_started; }

bool crisis_due(const GameState& gs, const Player& p) {
    // The stored week stops the dialog repeating within one week; a later week still below -500
    // shows it again.
    return p.money < -500 && p._krise_shown_week != gs.current_week;
}

}  // namespace tv
