#include "core/career/label.hpp"

#include <algorithm>
#include <stdexcept>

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

const std::vector<ContractClause>& CONTRACT_CLAUSES() {
    // Built on first use, after the language is loaded; the texts then stay.
    static const std::vector<ContractClause> clauses = {
        {"exclusivity", t("label_clause_exclusive"), "stream_cut +5%", true},
        {"tour_clause", t("label_clause_tour"), t("label_clause_min_gigs"), true},
        {"social_clause", "Social-Media-Pflicht: 2 Posts/Woche", "social_penalty bei Nichterfüllung", true},
        {"360_deal", "360°-Deal: Label bekommt 15% Gig-Einnahmen", "gig_cut 15%", true},
        {"promo_support", t("label_clause_pr"), "+40% Presse-Bonus", false},
        {"dist_global", "Globaler Vertrieb inklusive", "+50% Streaming-Reichweite", false},
        {"merch_deal", "Merch-Deal: 20% Merch-Einnahmen", t("label_clause_merch"), false},
    };
    return clauses;
}

Json ContractClause::to_dict() const {
    Json d = Json::object();
    d["id"] = id;
    d["text"] = text;
    d["effect"] = effect;
    d["bad"] = bad;
    return d;
}

ContractClause ContractClause::from_dict(const Json& d) {
    ContractClause c;
    if (!d.is_object()) return c;
    // A clause of the wrong shape must not cost the player the whole contract.
    c.id = rec::text(d, "id");
    c.text = rec::text(d, "text");
    c.effect = rec::text(d, "effect");
    c.bad = rec::flag(d, "bad", false);
    return c;
}

LabelContract::LabelContract(const std::string& label_id_, const std::string& player_name_,
                             int current_week) {
    const LabelRosterEntry* row = find_label(label_id_);
    if (!row) row = &LABEL_ROSTER().front();
    label_id = label_id_;
    label_name = row->name;
    tier = row->tier;
    royalty_cut = row->royalty_cut;
    album_weeks = row->album_weeks;
    player_name = player_name_;
    signed_week = current_week;

    Random& r = rng();
    duration_weeks = static_cast<int>(r.randint(26, 78));
    end_week = current_week + duration_weeks;
    advance = static_cast<int>(r.randint(row->advance_min, row->advance_max));
    if (album_weeks > 0) album_deadline = current_week + album_weeks;

    album_delivered = false;
    tracks_released = 0;
    advance_recouped = 0.0;
    active = true;
    weeks_active = 0;

    std::vector<ContractClause> bad_pool, good_pool;
    for (const auto& c : CONTRACT_CLAUSES()) (c.bad ? bad_pool : good_pool).push_back(c);
    const auto n_bad = static_cast<size_t>(r.randint(1, 2));
    const auto n_good = static_cast<size_t>(r.randint(0, 1));
    clauses = r.sample(bad_pool, n_bad);
    for (auto& c : r.sample(good_pool, n_good)) clauses.push_back(std::move(c));
    has_360 = has_clause("360_deal");
    has_promo = has_clause("promo_support");
    has_global = has_clause("dist_global");
}

int LabelContract::weeks_remaining() const {
    return std::max(0, end_week - (signed_week + weeks_active));
}

bool LabelContract::has_clause(const std::string& clause_id) const {
    return std::any_of(clauses.begin(), clauses.end(),
                       [&](const ContractClause& c) { return c.id == clause_id; });
}

ContractTickResult LabelContract::tick_week(Player& player, double stream_income) {
    ContractTickResult res;
    weeks_active += 1;

    res.label_cut = stream_income * royalty_cut;
    res.player_share = stream_income * (1.0 - royalty_cut);

    if (!is_recouped()) {
        advance_recouped += res.label_cut;
        if (is_recouped())
            res.events.emplace_back(t("label_advance_recouped", {{"label", label_name}}), "good");
    }

    res.gig_cut = has_360 ? 0.15 : 0.0;
    res.press_bonus = has_promo ? 0.4 : 0.0;
    res.stream_mult = has_global ? 1.5 : 1.0;

    // A clause only bites when the contract actually holds it.
    if (has_clause("social_clause")) {
        const double social = rec::num(player.active_week_plan(), "social", 0.0);
        if (social < 3) {
            player.reputation = std::max(0.0, player.reputation - 2);
            res.events.emplace_back(t("label_social_clause_fail", {{"label", label_name}}), "bad");
        }
    }
    if (has_clause("exclusivity"))
        res.player_share = std::max(0.0, res.player_share - stream_income * 0.05);
    if (has_clause("tour_clause") && !player._gig_played_this_week) {
        player.reputation = std::max(0.0, player.reputation - 1);
        res.events.emplace_back(t("label_tour_clause_fail", {{"label", label_name}}), "bad");
    }

    if (album_deadline && !album_delivered) {
        const int weeks_left = *album_deadline - (signed_week + weeks_active);
        if (weeks_left == 8) {
            res.events.emplace_back("ALBUM-DEADLINE in 8 Wochen! (" + label_name + ")", "bad");
        } else if (weeks_left <= 0) {
            const double penalty = advance * 0.3;
            player.money -= penalty;
            player.reputation = std::max(0.0, player.reputation - 10);
            res.events.emplace_back(
                "ALBUM-DEADLINE VERPASST! Strafe: -" + std::to_string(round_half_even_int(penalty)) + "€",
                "bad");
            album_delivered = true;  // charged once
        }
    }

    if (weeks_active >= duration_weeks) {
        active = false;
        res.events.emplace_back(t("label_contract_expired", {{"label", label_name}}), "neutral");
    }
    return res;
}

Json LabelContract::to_dict() const {
    Json d = Json::object();
    d["label_id"] = label_id;
    d["label_name"] = label_name;
    d["tier"] = tier;
    d["player_name"] = player_name;
    d["signed_week"] = signed_week;
    d["duration_weeks"] = duration_weeks;
    d["end_week"] = end_week;
    d["advance"] = advance;
    d["royalty_cut"] = royalty_cut;
    d["album_weeks"] = album_weeks;
    d["album_deadline"] = album_deadline ? Json(*album_deadline) : Json(nullptr);
    d["album_delivered"] = album_delivered;
    d["tracks_released"] = tracks_released;
    d["advance_recouped"] = advance_recouped;
    d["active"] = active;
    d["weeks_active"] = weeks_active;
    Json cl = Json::array();
    for (const auto& c : clauses) cl.push_back(c.to_dict());
    d["clauses"] = std::move(cl);
    d["has_360"] = has_360;
    d["has_promo"] = has_promo;
    d["has_global"] = has_global;
    return d;
}


LabelContract LabelContract::from_dict(const Json& d) {
    if (!d.is_object()) throw std::invalid_argument("label contract record is not an object");
    LabelContract c;
    c.label_id = rec::text(d, "label_id", c.label_id);
    c.label_name = rec::text(d, "label_name", c.label_name);
    c.tier = rec::whole_int(d, "tier", c.tier);
    c.player_name = rec::text(d, "player_name", c.player_name);
    c.signed_week = rec::whole_int(d, "signed_week", c.signed_week);
    c.duration_weeks = rec::whole_int(d, "duration_weeks", c.duration_weeks);
    c.end_week = rec::whole_int(d, "end_week", c.signed_week + c.duration_weeks);
    c.advance = rec::whole_int(d, "advance", c.advance);
    c.royalty_cut = rec::num(d, "royalty_cut", c.royalty_cut);
    c.album_weeks = rec::whole_int(d, "album_weeks", c.album_weeks);
    c.album_deadline = rec::opt_int(d, "album_deadline");
    c.album_delivered = rec::flag(d, "album_delivered", c.album_delivered);
    c.tracks_released = rec::whole_int(d, "tracks_released", c.tracks_released);
    c.advance_recouped = rec::num(d, "advance_recouped", c.advance_recouped);
    c.active = rec::flag(d, "active", c.active);
    c.weeks_active = rec::whole_int(d, "weeks_active", c.weeks_active);
    if (auto it = d.find("clauses"); it != d.end() && it->is_array())
        for (const auto& cd : *it) c.clauses.push_back(ContractClause::from_dict(cd));
    c.has_360 = rec::flag(d, "has_360", c.has_clause("360_deal"));
    c.has_promo = rec::flag(d, "has_promo", c.has_clause("promo_support"));
    c.has_global = rec::flag(d, "has_global", c.has_clause("dist_global"));
    return c;
}

}  // namespace tv
