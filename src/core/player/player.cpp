/*
 * A player's saved state and its weekly rules: fans, skills, gear quality and purchases, and
 * burnout. Player::fields is one template walked for reading (non-const S) and writing (const S),
 * so each key's order and fallback serve both directions. Fans live in four channels summed by
 * total_fans. The hardcore, regular and casual segments are derived from that total until a setter
 * stores them, and rescale_fan_segments then refits stored segments to the total. Weekly rules
 * read active_week_plan, which prefers the locked plan.
 */
#include "core/player/player.hpp"

#include <algorithm>

#include "core/content/catalogs.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/custom_content.hpp"
#include "core/player/player_forms.hpp"

namespace tv {

namespace {

// Hours a plan gives an activity; a missing or broken entry is no hours.
double plan_hours(const WeekPlan& plan, const char* key) { return rec::num(plan, key, 0.0); }

// A plan without `networking` may name those hours `network`.
double networking_hours(const WeekPlan& plan) {
    // A plan object holding networking uses it even at zero hours; only otherwise do network hours
    // count.
    if (plan.is_object() && plan.contains("networking")) return plan_hours(plan, "networking");
    return plan_hours(plan, "network");
}

bool owns(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Weekly practice: the closer a skill is to the top, the less an hour adds.
double trained(double current, double hours) {
    if (hours <= 0) return current;
    // The factor falls as the skill rises and never drops below 0.1, which it reaches from 108 on.
    // Example: at 60 the factor is 0.5, so 10 hours add 10 × 0.4 × 0.5 = 2, scaled by 0.8 to 1.2,
    // and the result is capped at 100.
    const double factor = std::max(0.1, 1.0 - current / 120.0);
    const double gain = hours * 0.4 * factor * rng().uniform(0.8, 1.2);
    return std::min(100.0, current + gain);
}

// The smallest total the derived split adds up to: 10 hardcore + 30 regular.
constexpr long long kSegmentFloor = 40;

// Truncates toward zero and clamps into 0 to kCountCeiling, so a negative product stores 0.
long long stored_count(double v) { return std::clamp(trunc_toward_zero(v), 0LL, kCountCeiling); }

}  // namespace

TV_SAVED_RECORD_DEFINE(PressMention)
TV_SAVED_RECORD_DEFINE(SkillTreeChoice)

template <class S, class V>
void Player::fields(S& s, V& v) {
    namespace pf = rec::player_form;
    constexpr bool reading = !std::is_const_v<S>;
    // Only the writer asks; the reader has not read the flag yet.
    const bool rival = !s.is_human;

    // Who the player is: without these the record is no player.
    v.required("name", s.name);
    v.required("color", s.color);
    v.required("is_human", s.is_human);
    v("ai_profile", s.ai_profile);
    v("money", s.money);
    v("monthly_costs", s.monthly_costs);
    v("total_earned", s.total_earned);
    v("skill_djing", s.skill_djing);
    v("skill_production", s.skill_production);
    v("skill_networking", s.skill_networking);
    v("skill_social", s.skill_social);
    v("skill_business", s.skill_business);
    v("reputation", s.reputation);
    // The four channels are read before the segments below, whose fallbacks sum them through
    // total_fans.
    v("fans_local", rec::non_negative(s.fans_local));
    v("fans_social", rec::non_negative(s.fans_social));
    v("fans_streaming", rec::non_negative(s.fans_streaming));
    v("fans_festival", rec::non_negative(s.fans_festival));
    // Segments an older save lacks come from the fans it has.
    if constexpr (reading) {
        // The defaults follow the derived split: 1000 fans give 50 hardcore and 300 regular. A
        // stored key replaces its default, and casual then defaults to what the total leaves after
        // both. So 1000 fans with a stored 100 hardcore give 600 casual.
        long long hardcore = std::max(10LL, trunc_toward_zero(static_cast<double>(s.total_fans()) * 0.05));
        long long regular = std::max(30LL, trunc_toward_zero(static_cast<double>(s.total_fans()) * 0.3));
        v("fans_hardcore", rec::non_negative(hardcore));
        v("fans_regular", rec::non_negative(regular));
        long long casual = std::max(0LL, s.total_fans() - hardcore - regular);
        v("fans_casual", rec::non_negative(casual));
        // Storing all three means each loaded player carries explicit segments, and later churn
        // and gains work on these stored counts.
        s.set_fans_hardcore(static_cast<double>(hardcore));
        s.set_fans_regular(static_cast<double>(regular));
        s.set_fans_casual(static_cast<double>(casual));
    } else {
        // A segment never stored is written as its derived value, so the save holds all three
        // keys.
        v("fans_hardcore", s.fans_hardcore());
        v("fans_regular", s.fans_regular());
        v("fans_casual", s.fans_casual());
    }
    v("dj_equipment", s.dj_equipment);
    v("prod_equipment", pf::as<pf::IdList>(s.prod_equipment));
    v("software", pf::as<pf::IdList>(s.software));
    v("has_technics", s.has_technics);
    v("stage", rec::non_negative(s.stage));
    v("gigs_played", rec::non_negative(s.gigs_played));
    v("gigs_this_month", rec::non_negative(s.gigs_this_month));
    v("best_venue", s.best_venue);
    v("music_library", pf::as<pf::Entries>(s.music_library, rival, true));
    v("has_agent", s.has_agent);
    v("agent_cut", s.agent_cut);
    v("pr_budget", s.pr_budget);
    v("burnout_risk", s.burnout_risk);
    v("is_burned_out", s.is_burned_out);
    v("burnout_weeks_left", rec::non_negative(s.burnout_weeks_left));
    v("weeks_played", rec::non_negative(s.weeks_played));
    v("week_plan", pf::as<pf::PlanObject>(s.week_plan));
    v("press_mentions", pf::newest<10, 20>(s.press_mentions));
    v("booking_offers", s.booking_offers);
    v("current_set", pf::as<pf::Objects>(s.current_set));
    // `active_loans` names the same list; an old save may hold only that name.
    if constexpr (reading) {
        // Both names are read. loans wins when it holds anything; otherwise the list found under
        // active_loans is kept.
        std::vector<ActiveLoan> active_loans;
        v("active_loans", active_loans);
        v("loans", s.loans);
        if (s.loans.empty()) s.loans = std::move(active_loans);
    } else {
        v("active_loans", s.loans);
        v("loans", s.loans);
    }
    v("pending_remixes", s.pending_remixes);
    v("achievements", s.achievements);
    v("gig_history", pf::newest<30, 50>(s.gig_history));
    v("career_path", s.career_path);
    // A network without contacts is drawn afresh when first needed.
    v("network", pf::as<pf::EmptyAsObject>(s.network));
    {
        // The path and the unlocked list travel as one nested skill_tree record.
        SkillTreeChoice tree{s.skill_path, s.skill_tree_unlocked};
        v("skill_tree", tree);
        if constexpr (reading) {
            // An empty path string loads as no path at all.
            s.skill_path = tree.skill_path && !tree.skill_path->empty() ? tree.skill_path : std::nullopt;
            s.skill_tree_unlocked = std::move(tree.skill_tree_unlocked);
        }
    }
    v("skill_points_earned", rec::non_negative(s.skill_points_earned));
    v("skill_points_spent", rec::non_negative(s.skill_points_spent));
    v("skill_point_log", pf::newest<pf::kAll, 20>(s.skill_point_log));
    v("_prod_done_week", s._prod_done_week);
    v("city_rep", pf::as<pf::EmptyAsObject>(s.city_rep));
    v("finance_history", pf::newest<pf::kAll, 260>(s.finance_history));
    v("planned_events", pf::as<pf::AllOrNothing>(s.planned_events));
    v("_locked_week_plan", pf::as<pf::Filled>(s._locked_week_plan));
    v("mixtapes", pf::as<pf::Mixtapes>(s.mixtapes, rival));
    v("resident_applications", pf::as<pf::Applications>(s.resident_applications, rival));
    v("resident_contracts", s.resident_contracts);
    v("distributor", s.distributor);
    v("merch_unlocked", s.merch_unlocked);
    v("merch_income_weekly", s.merch_income_weekly);
    v("merch_items", s.merch_items);
    v("home_city", s.home_city);
    v("second_homes", s.second_homes);
    v("label_demos", s.label_demos);
    v("remix_offers", s.remix_offers);
    v("active_remix", s.active_remix);
    v("completed_remixes", s.completed_remixes);
    v("travel_plan", s.travel_plan);
    v("current_city", s.current_city);
    v("label_contract", pf::as<pf::Filled>(s.label_contract));
    v("own_label", pf::as<pf::OwnLabelForm>(s.own_label));
    v("tracks", pf::as<pf::OwnTracks>(s.tracks));

    // What later versions of the game keep beyond the first format; appended,
    // so the older keys stay where they were.
    v("stream_cut", s.stream_cut);
    v("stream_cut_weeks", rec::non_negative(s.stream_cut_weeks));
    v("booking_lock", s.booking_lock);
    v("booking_lock_weeks", rec::non_negative(s.booking_lock_weeks));
    v("blacklisted_venues", s.blacklisted_venues);
    v("venue_blacklist", s.venue_blacklist);
    v("equipment_wear", s.equipment_wear);
    v("fan_plateau_weeks_left", rec::non_negative(s.fan_plateau_weeks_left));
    v("burnout_survived", s.burnout_survived);
    // One flag per merch threshold already announced; the loader gathers
    // them back from the keys that carry the threshold.
    if constexpr (!reading)
        for (int threshold : s._merch_notified) v((std::string(kMerchNotifiedPrefix) + std::to_string(threshold)).c_str(), true);
    v("endgame_achieved", s.endgame_achieved);
    v("endgame_gig_fee_bonus", s.endgame_gig_fee_bonus);
    v("endgame_track_quality", s.endgame_track_quality);
    v("weekly_income_bonus", s.weekly_income_bonus);
    v("booking_sets", pf::as<pf::SetLists>(s.booking_sets, rival));
    v("active_tour", s.active_tour);
    // The human's money log, written only once it holds something: a save
    // without it (an older one, or a game before its first booking) loads
    // with empty lists, as it always did.
    if constexpr (reading) {
        v("_week_transactions", s._week_transactions);
        v("_all_transactions", pf::newest<pf::kAll, 200>(s._all_transactions));
    } else if (!rival) {
        if (!s._week_transactions.empty()) v("_week_transactions", s._week_transactions);
        if (!s._all_transactions.empty()) v("_all_transactions", s._all_transactions);
    }
}

TV_SAVED_RECORD_DEFINE(Player)

Player::Player(std::string name_, std::string color_, bool is_human_,
               std::optional<std::string> ai_profile_)
    : name(std::move(name_)),
      color(std::move(color_)),
      is_human(is_human_),
      ai_profile(std::move(ai_profile_)),
      week_plan(DEFAULT_WEEK_PLAN()) {}

long long Player::total_fans() const {
    return add_count(add_count(fans_local, fans_social), add_count(fans_streaming, fans_festival));
}

// A stored count wins. Otherwise it is 5% of all fans, truncated, but at least 10: 100 fans give
// 10, and 1000 give 50.
long long Player::fans_hardcore() const {
    if (fans_hardcore_) return *fans_hardcore_;
    return std::max(10LL, trunc_toward_zero(static_cast<double>(total_fans()) * 0.05));
}

// Stored, or 30% of all fans with a floor of 30: 1000 fans give 300.
long long Player::fans_regular() const {
    if (fans_regular_) return *fans_regular_;
    return std::max(30LL, trunc_toward_zero(static_cast<double>(total_fans()) * 0.3));
}

// Stored, or what the total leaves after the other two, which may themselves be stored. 1000 fans
// derive to 650 casual. 20 fans derive to 0, because the two floors alone come to 40.
long long Player::fans_casual() const {
    if (fans_casual_) return *fans_casual_;
    return std::max(0LL, total_fans() - fans_hardcore() - fans_regular());
}

void Player::set_fans_hardcore(double v) { fans_hardcore_ = stored_count(v); }
void Player::set_fans_regular(double v) { fans_regular_ = stored_count(v); }
void Player::set_fans_casual(double v) { fans_casual_ = stored_count(v); }

void Player::rescale_fan_segments() {
    // With nothing stored, the derived split already follows the total, so there is nothing to
    // refit.
    if (!fans_hardcore_ && !fans_regular_ && !fans_casual_) return;
    const long long total = total_fans();
    // Below 40 fans the segments' own minimums (10 hardcore, 30 regular)
    // cannot fit the total anyway: a tiny fan base keeps them as they are.
    if (total < kSegmentFloor) return;
    const long long hardcore = fans_hardcore(), regular = fans_regular(), casual = fans_casual();
    const long long sum = add_count(add_count(hardcore, regular), casual);
    if (sum == total) return;
    if (sum <= 0) {
        // Nothing to take proportions from: back to the derived split.
        fans_hardcore_.reset();
        fans_regular_.reset();
        fans_casual_.reset();
        return;
    }
    // Stored segments are scaled to the new total, and rounding losses fall to casual. Example: a
    // total of 1000 with 100, 300 and 100 stored gives scale 2, so 200 hardcore, 600 regular and
    // 200 casual.
    const double scale = static_cast<double>(total) / static_cast<double>(sum);
    const long long h = trunc_toward_zero(static_cast<double>(hardcore) * scale);
    const long long r = std::min(total - h, trunc_toward_zero(static_cast<double>(regular) * scale));
    fans_hardcore_ = h;
    fans_regular_ = r;
    fans_casual_ = std::max(0LL, total - h - r);
}

double Player::dj_quality() const {
    double gear = 0.3;
    const auto catalog = shared_equipment_catalog();
    for (const Json& item : *catalog) {
        if (rec::text(item, "id") == dj_equipment) {
            gear = rec::num(item, "quality", 0.3);
            break;
        }
    }
    // Gear and DJ skill weigh half each. Example: gear 0.6 and skill 50 give 0.55; has_technics
    // adds 0.1 for 0.65 and serato adds 0.015 for 0.665; the sum is capped at 1.
    double q = gear * 0.5 + skill_djing / 100.0 * 0.5;
    if (has_technics) q += 0.1;
    // The DJ software's 0.15, weighted down: it helps, it does not make the DJ.
    if (owns(software, "serato")) q += 0.015;
    return std::min(1.0, q);
}

double Player::prod_quality() const {
    // Only the built-in software counts here: the user's own entries are for
    // show in the shop and the studio.
    double s = 0.0;
    bool any = false;
    for (const Json& item : SOFTWARE_CATALOG()) {
        const std::string id = rec::text(item, "id");
        // Only the best single piece of owned software counts, not a sum.
        if (id == "pirated_daw" || !owns(software, id)) continue;
        const double q = rec::num(item, "prod_quality", 0.0);
        s = any ? std::max(s, q) : q;
        any = true;
    }
    if (!any) s = 0.0;
    // pirated_daw sets -0.15 only where the owned software left the score at exactly 0.
    if (owns(software, "pirated_daw") && s == 0.0) s = -0.15;
    s = clamp(s, -0.15, 1.0);
    if (owns(software, "splice")) s = std::min(1.0, s + 0.1);

    double gear = 0.0;
    // Each listed id adds its amount, so an id listed twice adds twice; unknown ids add nothing.
    for (const std::string& id : prod_equipment) {
        if (id == "monitors") gear += 0.1;
        else if (id == "synth") gear += 0.08;
        else if (id == "sampler") gear += 0.06;
        else if (id == "studio_full") gear += 0.2;
        else if (id == "interface") gear += 0.04;
    }
    // Software sets the base, at least 0.05, which production skill scales from half to full
    // strength; gear is then added. Example: software 0.6 at skill 40 gives 0.6 × 0.7 = 0.42, and
    // monitors raise it to 0.52.
    const double base = std::max(0.05, s) * (0.5 + skill_production / 100.0 * 0.5);
    return clamp(base + gear, 0.0, 1.0);
}

const Stage& Player::get_stage_data() const {
    const long long fans = total_fans();
    // Walks STAGES from the last entry back and returns the first entry whose fan and reputation
    // minimums are both met; when none is met, it returns the first entry.
    for (auto it = STAGES.rbegin(); it != STAGES.rend(); ++it) {
        if (fans >= it->min_fans && reputation >= it->min_rep) return *it;
    }
    return STAGES.front();
}

void Player::update_stage() { stage = get_stage_data().id; }

const WeekPlan& Player::active_week_plan() const {
    return _locked_week_plan ? *_locked_week_plan : week_plan;
}

namespace {

// The catalogue row of an item; nothing for an unknown id.
std::optional<Json> equipment_row(const std::string& eq_id) {
    for (const Json& row : get_equipment_catalog())
        if (rec::text(row, "id") == eq_id) return row;
    return std::nullopt;
}

}  // namespace

Refusal Player::check_buy_equipment(const std::string& eq_id) const {
    const std::optional<Json> item = equipment_row(eq_id);
    // A row without a usable price cannot be sold.
    const std::optional<double> listed = item ? catalog_price(*item, "price") : std::nullopt;
    // An unknown id, a row without a usable price and too little money all give the same refusal.
    if (!listed || money < *listed) return Outcome::refused("shop_no_money_short");
    return std::nullopt;
}

Outcome Player::buy_equipment(const std::string& eq_id) {
    // The check runs first, and its success is what makes both dereferences below valid.
    if (auto no = check_buy_equipment(eq_id)) return *no;
    const Json item = *equipment_row(eq_id);
    const double price = *catalog_price(item, "price");
    money -= price;
    // An item of any other category is paid for but changes no gear field.
    const std::string cat = rec::text(item, "cat");
    if (cat == "dj") {
        // The turntable stands beside the controller; any other DJ item
        // replaces the controller outright.
        if (eq_id == "technics") has_technics = true;
        else dj_equipment = eq_id;
    } else if (cat == "prod") {
        // Production gear is kept once per id, so buying a piece again only costs money.
        if (!owns(prod_equipment, eq_id)) prod_equipment.push_back(eq_id);
    }
    return Outcome::ok("msg_gear_bought", {{"name", row_text(item)}});
}

void Player::fan_churn() {
    // A month without gigs lets the scene and the feed forget the DJ.
    if (gigs_this_month == 0) {
        // Example: in a month without gigs, 1000 social fans fall to 930 and 1000 local fans to
        // 970.
        fans_social = std::max(0LL, trunc_toward_zero(static_cast<double>(fans_social) * 0.93));
        fans_local = std::max(0LL, trunc_toward_zero(static_cast<double>(fans_local) * 0.97));
    }
    // Festival fans lose 15% on every call, gigs or not: 200 become 170.
    fans_festival = std::max(0LL, trunc_toward_zero(static_cast<double>(fans_festival) * 0.85));

    // In this order: a casual count never stored is derived from the churned
    // channels and the hardcore and regular counts stored just before it.
    set_fans_hardcore(static_cast<double>(fans_hardcore()) * 0.98);
    set_fans_regular(static_cast<double>(fans_regular()) * (is_burned_out ? 0.85 : 0.95));
    // Five or more social hours in the active plan keep 93% of casual fans instead of 88%.
    const double casual_keep = plan_hours(active_week_plan(), "social") >= 5 ? 0.93 : 0.88;
    set_fans_casual(static_cast<double>(fans_casual()) * casual_keep);
}

long long Player::gain_fans_from_gig(const Json& venue, double crowd_score) {
    const double capacity = rec::num(venue, "capacity", 100);
    // Example: capacity 200, crowd score 0.8 and a draw of 0.2 give 32 new fans. A venue without a
    // capacity counts as 100.
    const long long gain = trunc_toward_zero(capacity * crowd_score * rng().uniform(0.1, 0.25));
    const long long tier = rec::whole(venue, "min_stage", 0);
    // Venues with a min_stage of 1 or more split the gain; an odd gain loses one fan to the
    // floored half, so 33 gives 16 and 16.
    const long long half = floor_div(gain, 2);
    if (tier >= 3) {
        fans_festival = add_count(fans_festival, half);
        fans_social = add_count(fans_social, half);
    } else if (tier >= 1) {
        fans_local = add_count(fans_local, half);
        fans_social = add_count(fans_social, half);
    } else {
        fans_local = add_count(fans_local, gain);
    }

    long long hardcore_gain = 0;
    if (crowd_score >= 0.8) {
        // A great gig wins at least one hardcore fan: 32 new fans give 1, and 100 give 5.
        hardcore_gain = std::max(1LL, trunc_toward_zero(static_cast<double>(gain) * 0.05));
        set_fans_hardcore(static_cast<double>(add_count(fans_hardcore(), hardcore_gain)));
    }
    // From a score of 0.55, regulars grow by 15% of the gain, at least 1. Below 0.35 they lose 10%
    // of it, floored at 0. In between they stay as they are.
    if (crowd_score >= 0.55) {
        set_fans_regular(static_cast<double>(
            add_count(fans_regular(), std::max(1LL, trunc_toward_zero(static_cast<double>(gain) * 0.15)))));
    } else if (crowd_score < 0.35) {
        set_fans_regular(static_cast<double>(
            std::max(0LL, add_count(fans_regular(), -trunc_toward_zero(static_cast<double>(gain) * 0.1)))));
    }
    // Only the hardcore gain is returned; channel gains are not.
    return hardcore_gain;
}

long long Player::apply_skill_training() {
    // A burned-out player neither trains nor gains anything.
    if (is_burned_out) return 0;
    const WeekPlan plan = active_week_plan();

    // Every skill trains on its planned hours, whether or not anything happened this week.
    skill_djing = trained(skill_djing, plan_hours(plan, "djing"));
    skill_production = trained(skill_production, plan_hours(plan, "production"));
    const double network_h = networking_hours(plan);
    skill_networking = trained(skill_networking, network_h);
    const double social_h = plan_hours(plan, "social");
    skill_social = trained(skill_social, social_h);
    skill_business = trained(skill_business, plan_hours(plan, "business"));

    // Planned hours only pay off in fans and standing when the DJ actually
    // did something this week.
    const bool active = _gig_played_this_week || _post_done_this_week || _prod_done_this_week ||
                        _remix_done_this_week || _network_done_this_week;
    if (!active) return 0;

    long long social_fans = 0;
    if (social_h > 0) {
        const double mult = 1.0 + skill_social * 0.02;
        // Example: 5 social hours at skill 50 give 5 × 15 × 2 = 150, times 0.7 to 1.3, so 105 to
        // 195 fans. Casual fans grow by 40% of the drawn gain.
        const long long fan_gain = trunc_toward_zero(social_h * 15.0 * mult * rng().uniform(0.7, 1.3));
        const long long before = fans_social;
        fans_social = std::max(0LL, add_count(fans_social, fan_gain));
        // The return is the change actually made to fans_social, after the clamp at 0.
        social_fans = fans_social - before;
        set_fans_casual(static_cast<double>(
            add_count(fans_casual(), std::max(0LL, trunc_toward_zero(static_cast<double>(fan_gain) * 0.4)))));
    }
    if (network_h > 0) {
        // Example: 10 network hours add 0.2 reputation, scaled by 0.5 to 1.5 and capped at 100.
        reputation = std::min(100.0, reputation + network_h * 0.02 * rng().uniform(0.5, 1.5));
    }
    return social_fans;
}

bool Player::calculate_burnout(int gigs_this_week) {
    const WeekPlan& plan = active_week_plan();
    const double rest = plan_hours(plan, "rest");
    // Forty or more rest hours count as a vacation: risk drops by 25, and gigs and work add
    // nothing.
    if (rest >= 40) {
        burnout_risk = std::max(0.0, burnout_risk - 25);
        _on_vacation = true;
        return false;
    }
    _on_vacation = false;

    const double work = plan_hours(plan, "djing") + plan_hours(plan, "production");
    // Any DJing or production hours add 3, and each gig adds 2.
    burnout_risk = std::min(100.0, burnout_risk + (work > 0 ? 3 : 0) + 2.0 * gigs_this_week);
    // Little rest adds at least 5: rest 4 adds 18, and rest 9 adds 5. Twenty or more rest hours
    // remove 8, and ten to nineteen remove 5.
    if (rest < 10) {
        burnout_risk = std::min(100.0, burnout_risk + std::max(5.0, (10 - rest) * 3));
    } else if (rest >= 20) {
        burnout_risk = std::max(0.0, burnout_risk - 8);
    } else {
        burnout_risk = std::max(0.0, burnout_risk - 5);
    }

    // Only the week the risk first reaches 100 starts burnout and returns true; a player already
    // burned out returns false.
    if (burnout_risk >= 100 && !is_burned_out) {
        is_burned_out = true;
        burnout_weeks_left = static_cast<int>(rng().randint(2, 5));
        // A plan that is not an object is replaced first, so that each entry can be zeroed and
        // rest set to a full week's hours.
        if (!week_plan.is_object()) week_plan = Json::object();
        for (auto& hours : week_plan) hours = 0;
        week_plan["rest"] = HOURS_PER_WEEK;
        return true;
    }
    return false;
}

void Player::tick_burnout() {
    if (!is_burned_out) return;
    // A count already at 0 ends the burnout on this call.
    if (burnout_weeks_left > 0) --burnout_weeks_left;
    if (burnout_weeks_left <= 0) {
        is_burned_out = false;
        burnout_risk = 20;
        burnout_survived = true;
        week_plan = DEFAULT_WEEK_PLAN();
    }
}

void Player::add_press_mention(const std::string& outlet_id, const std::string& text,
                               bool positive, int week) {
    // Keeps the 20 newest mentions by dropping the oldest, at the front.
    press_mentions.push_back(PressMention{outlet_id, text, positive, week});
    if (press_mentions.size() > 20) press_mentions.erase(press_mentions.begin());
}

}  // namespace tv
