/*
 * Holds the label roster and the clause table, signs contracts from them and settles each contract
 * week. sign_label_contract copies a roster row's terms, draws the duration, advance and clauses,
 * and caches whether the 360, promo and global clauses are present. label_contract_tick_week then
 * counts the week, recoups the advance from the label's cut, and applies the clause penalties and
 * the album deadline. It reports events, plus the gig cut, press bonus and stream multiplier, for
 * the caller to use.
 */
#include "core/career/label.hpp"

#include <algorithm>

#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/table_lookup.hpp"

namespace tv {

const std::vector<LabelRosterEntry>& LABEL_ROSTER() {
    static const std::vector<LabelRosterEntry> roster = {
        {"indie_small", "SCHATTEN RECORDS", 1, 2000, 6000, 0.6, 0.4, 0, 0},
        {"indie_mid", "DUNKELHEIT MUSIK", 2, 5000, 15000, 0.7, 0.3, 52, 10},
        {"indie_big", "TONVELAR TAPES", 2, 8000, 25000, 0.65, 0.35, 40, 10},
        {"major_small", "SUBKLANG MAJOR", 3, 20000, 60000, 0.8, 0.2, 30, 25},
        {"major_big", "GLOBALBEAT RECORDS", 4, 50000, 150000, 0.85, 0.15, 24, 50},
    };
    return roster;
}

const LabelRosterEntry* find_label(const std::string& label_id) {
    return find_by_id(LABEL_ROSTER(), label_id);
}

namespace {

// A clause's text and effect: translation keys, or an effect that reads the
// same in both languages.
struct ClauseRow {
    const char* id;
    const char* text_key;
    // When effect_is_key is false, effect is shown as written in every language.
    const char* effect;
    bool effect_is_key;
    bool bad;
};

const std::vector<ClauseRow>& clause_rows() {
    static const std::vector<ClauseRow> rows = {
        {"exclusivity", "label_clause_exclusive", "stream_cut +5%", false, true},
        {"tour_clause", "label_clause_tour", "label_clause_min_gigs", true, true},
        {"social_clause", "label_clause_social", "label_clause_social_effect", true, true},
        {"360_deal", "label_clause_360", "gig_cut 15%", false, true},
        {"promo_support", "label_clause_pr", "label_clause_pr_effect", true, false},
        {"dist_global", "label_clause_global", "label_clause_global_effect", true, false},
        {"merch_deal", "label_clause_merch_deal", "label_clause_merch", true, false},
    };
    return rows;
}

}  // namespace

// The list is built anew on each call, so its texts follow the current language.
std::vector<ContractClause> CONTRACT_CLAUSES() {
    std::vector<ContractClause> clauses;
    for (const ClauseRow& row : clause_rows())
        clauses.push_back({row.id, t(row.text_key), row.effect_is_key ? t(row.effect) : row.effect, row.bad});
    return clauses;
}

std::string clause_text(const ContractClause& clause) {
    for (const ClauseRow& row : clause_rows())
        if (clause.id == row.id) return t(row.text_key);
    // A clause whose id is not in the table keeps the text stored in it.
    return clause.text;
}

LabelContract sign_label_contract(const std::string& label_id, const std::string& player_name,
                                  int current_week) {
    const LabelRosterEntry* row = find_label(label_id);
    // An unknown id takes the first row's terms, while label_id keeps the id as it was given.
    if (!row) row = &LABEL_ROSTER().front();
    LabelContract c;
    c.label_id = label_id;
    c.label_name = row->name;
    c.tier = row->tier;
    c.royalty_cut = row->royalty_cut;
    c.album_weeks = row->album_weeks;
    c.player_name = player_name;
    c.signed_week = current_week;

    Random& r = rng();
    // The length is drawn between 26 and 78 weeks and the advance within the row's range. A row
    // with no album weeks sets no deadline.
    c.duration_weeks = static_cast<int>(r.randint(26, 78));
    c.end_week = current_week + c.duration_weeks;
    c.advance = static_cast<int>(r.randint(row->advance_min, row->advance_max));
    if (c.album_weeks > 0) c.album_deadline = current_week + c.album_weeks;

    c.album_delivered = false;
    c.tracks_released = 0;
    c.advance_recouped = 0.0;
    c.active = true;
    c.weeks_active = 0;

    std::vector<ContractClause> bad_pool, good_pool;
    // Clauses are split by their bad flag: one or two of the four bad ones and at most one of the
    // three good ones are drawn.
    for (const auto& cl : CONTRACT_CLAUSES()) (cl.bad ? bad_pool : good_pool).push_back(cl);
    const auto n_bad = static_cast<size_t>(r.randint(1, 2));
    const auto n_good = static_cast<size_t>(r.randint(0, 1));
    c.clauses = r.sample(bad_pool, n_bad);
    for (auto& cl : r.sample(good_pool, n_good)) c.clauses.push_back(std::move(cl));
    // These flags are read every week in place of a search of the clause list.
    c.has_360 = c.has_clause("360_deal");
    c.has_promo = c.has_clause("promo_support");
    c.has_global = c.has_clause("dist_global");
    return c;
}

double contract_player_share(const LabelContract& c, double stream_income) {
    const double share = stream_income * (1.0 - c.royalty_cut);
    if (!c.has_clause("exclusivity")) return share;
    // Exclusivity takes a further 5% of the gross, floored at zero: an income of 1000 at a 0.3 cut
    // gives 700, or 650 with exclusivity.
    return std::max(0.0, share - stream_income * 0.05);
}

ContractTickResult label_contract_tick_week(LabelContract& c, Player& player, double stream_income) {
    ContractTickResult res;
    // The week is counted first, so the deadline and expiry checks below include this week.
    c.weeks_active += 1;

    res.label_cut = stream_income * c.royalty_cut;
    res.player_share = stream_income * (1.0 - c.royalty_cut);

    // Only the label's cut pays the advance back. The recoup event appears once, in the week
    // is_recouped turns true.
    if (!c.is_recouped()) {
        c.advance_recouped += res.label_cut;
        if (c.is_recouped())
            res.events.emplace_back(t("label_advance_recouped", {{"label", c.label_name}}), "good");
    }

    // These values are returned for the caller to apply; the tick itself changes no gig or stream
    // income.
    res.gig_cut = c.has_360 ? 0.15 : 0.0;
    res.press_bonus = c.has_promo ? 0.4 : 0.0;
    res.stream_mult = c.has_global ? 1.5 : 1.0;

    // A clause only bites when the contract actually holds it.
    if (c.has_clause("social_clause")) {
        // A social value below 3 in the active week plan, or no value at all, costs 2 reputation.
        const double social = rec::num(player.active_week_plan(), "social", 0.0);
        if (social < 3) {
            player.reputation = std::max(0.0, player.reputation - 2);
            res.events.emplace_back(t("label_social_clause_fail", {{"label", c.label_name}}), "bad");
        }
    }
    // Replaces the plain share set above with the one that counts exclusivity.
    res.player_share = contract_player_share(c, stream_income);
    if (c.has_clause("tour_clause") && !player._gig_played_this_week) {
        player.reputation = std::max(0.0, player.reputation - 1);
        res.events.emplace_back(t("label_tour_clause_fail", {{"label", c.label_name}}), "bad");
    }

    if (c.album_deadline && !c.album_delivered) {
        // Because the deadline was set to signed_week + album_weeks, this equals album_weeks -
        // weeks_active. With 52 album weeks the warning comes in week 44 and the penalty in week
        // 52.
        const long long weeks_left = static_cast<long long>(*c.album_deadline) - c.signed_week - c.weeks_active;
        if (weeks_left == 8) {
            res.events.emplace_back(t("label_album_deadline_soon", {{"label", c.label_name}}), "bad");
        } else if (weeks_left <= 0) {
            // The penalty is 30% of the advance, 3000 of a 10,000 advance, and may push money
            // below zero. Setting album_delivered stops it from repeating.
            const double penalty = c.advance * 0.3;
            player.money -= penalty;
            player.reputation = std::max(0.0, player.reputation - 10);
            res.events.emplace_back(
                t("label_album_deadline_missed", {{"amount", fmt_money_whole(penalty)}}),
                "bad");
            c.album_delivered = true;  // charged once
        }
    }

    // Expiry clears active once the counted weeks reach the drawn duration.
    if (c.weeks_active >= c.duration_weeks) {
        c.active = false;
        res.events.emplace_back(t("label_contract_expired", {{"label", c.label_name}}), "neutral");
    }
    return res;
}

}  // namespace tv
