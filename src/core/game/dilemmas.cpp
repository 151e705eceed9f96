/*
 * Builds the weekly dilemma table, draws one dilemma for the player and applies the option the
 * player chooses. Each call to get_weekly_decisions translates every text again and keeps the
 * translation key beside each option label. get_random_dilemma reads and updates the player's list
 * of recent dilemma ids, which keeps draws from repeating. answer_dilemma checks the option index
 * and hands the option's effect to apply_dilemma_effect, which changes money, reputation, fans,
 * burnout, networking, stream cut and booking lock.
 */
#include "core/game/dilemmas.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// How many recent dilemma ids the player keeps; one among them is not drawn while other dilemmas
// fit.
constexpr std::size_t kRecentKept = 5;

DilemmaOption opt(const char* label_key, Json effect = Json::object()) {
    // The key is kept so a booked transaction can name the key instead of the translated text.
    return DilemmaOption{t(label_key), std::move(effect), label_key};
}

WeeklyDecision row(const char* id, const char* text_key, const char* context, int min_stage,
                   std::vector<DilemmaOption> options, double min_burnout = 0) {
    return WeeklyDecision{id, t(text_key), context, min_stage, min_burnout, std::move(options)};
}

// A missing key and a value that is not a number both read as absent, so a mistyped effect is
// skipped.
std::optional<double> number(const Json& effect, const char* key) {
    auto it = effect.find(key);
    if (it == effect.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

}  // namespace

std::vector<WeeklyDecision> get_weekly_decisions() {
    // Rows with min_stage 1 to 3 need at least that player stage; burnout_warning also needs a
    // burnout risk of 40 or more.
    return {
        row("afterhour_invite", "dilemma_afterhour", "networking", 0,
            {opt("choice_afterhour_yes", {{"networking", 15}, {"burnout", 5}}),
             opt("choice_no_sleep", {{"rest_bonus", 5}})}),
        row("studio_or_gig", "dilemma_spontan_gig", "production", 0,
            {opt("choice_gig_play", {{"money", 120}, {"rep_delta", 1}, {"skip_track", true}}),
             opt("choice_stay_studio", {{"prod_quality_bonus", 0.1}})}),
        row("journalist_interview", "dilemma_journalist", "social", 0,
            {opt("choice_interview", {{"rep_delta", 4}, {"fans_social", 200}}), opt("btn_decline")}),
        row("equipment_deal", "dilemma_equipment", "business", 0,
            {opt("choice_buy_equip", {{"money", -150}, {"prod_quality", 0.05}}), opt("btn_decline")}),
        row("free_gig", "dilemma_free_gig", "social", 0,
            {opt("choice_do_free_gig", {{"rep_delta", 3}, {"fans_social", 150}}), opt("btn_decline")}),
        row("health_party", "dilemma_health_party", "burnout", 0,
            {opt("choice_take_break", {{"burnout", -20}, {"rest_bonus", 10}}),
             opt("choice_push_through", {{"burnout", 15}, {"money", 80}})}),
        row("studio_partner", "dilemma_studio_partner", "production", 0,
            {opt("choice_studio_deal", {{"prod_quality_bonus", 0.15}, {"rep_delta", -1}}),
             opt("choice_solo_track")}),
        row("remix_deadline", "dilemma_remix_deadline", "production", 0,
            {opt("choice_submit_now", {{"money", 200}, {"prod_quality_bonus", -0.1}}),
             opt("choice_more_time", {{"burnout", 8}})}),
        row("promoter_callback", "dilemma_booker", "business", 1,
            {opt("choice_book_now", {{"money", -30}, {"booking_bonus", true}}),
             opt("choice_negotiate", {{"money", 80}, {"booking_risk", 0.3}}),
             opt("btn_decline", {{"rep_delta", -1}})}),
        row("collab_request", "dilemma_collab", "networking", 1,
            {opt("choice_collab_yes", {{"collab_started", true}, {"rep_delta", 2}}),
             opt("choice_maybe_later")}),
        row("rival_beef", "dilemma_rival_beef", "social", 1,
            {opt("choice_respond_public", {{"rep_delta", 2}, {"fans_social", 300}}),
             opt("choice_ignore", {{"rep_delta", -1}})}),
        row("press_article", "dilemma_press_article", "social", 1,
            {opt("choice_do_interview", {{"rep_delta", 5}, {"fans_social", 400}}),
             opt("choice_decline_interview")}),
        row("burnout_warning", "dilemma_burnout_warning", "burnout", 1,
            {opt("choice_take_break", {{"burnout", -30}, {"rest_bonus", 20}}),
             opt("choice_push_through", {{"burnout", 10}})},
            40),
        row("social_viral", "dilemma_social_viral", "social", 1,
            {opt("choice_ride_viral", {{"fans_social", 800}, {"burnout", 5}}),
             opt("choice_ignore", {{"fans_social", 200}})}),
        row("label_advance", "dilemma_label_advance", "business", 2,
            {opt("choice_accept_advance",
                 {{"money", 800}, {"label_exclusive", 6}, {"stream_cut", Json::array({0.3, 4})}}),
             opt("choice_stay_independent")}),
        row("festival_lastmin", "dilemma_festival_lastmin", "booking", 2,
            {opt("choice_accept_festival", {{"rep_delta", 5}, {"fans_social", 500}, {"burnout", 12}}),
             opt("btn_decline")}),
        row("scene_beef_public", "dilemma_scene_beef_public", "social", 2,
            {opt("choice_respond_public", {{"rep_delta", 3}, {"fans_social", 600}}),
             opt("choice_ignore", {{"rep_delta", -2}})}),
        row("resident_conflict", "dilemma_resident_conflict", "booking", 2,
            {opt("choice_fix_conflict", {{"money", -100}, {"rep_delta", 2}}),
             opt("btn_decline", {{"rep_delta", -3}, {"booking_lock", 2}})}),
        row("manager_offer", "dilemma_manager_offer", "business", 3,
            {opt("choice_accept_manager", {{"has_agent", true}, {"agent_cut", 0.2}}),
             opt("choice_stay_independent")}),
        row("tour_offer", "dilemma_tour_offer", "booking", 3,
            {opt("choice_accept_tour", {{"money", 3000}, {"burnout", 25}, {"rep_delta", 8}}),
             opt("choice_decline_tour")}),
    };
}

std::optional<WeeklyDecision> get_random_dilemma(Player& player, const GameState&) {
    // Draws from the shared game generator: any value above 0.2 gives no dilemma, so roughly one
    // week in five has one.
    if (rng().random() > 0.2) return std::nullopt;

    std::vector<WeeklyDecision> table = get_weekly_decisions();
    const auto& recent = player._recent_dilemmas;
    auto stage_fits = [&](const WeeklyDecision& d) { return d.min_stage <= player.stage; };

    std::vector<WeeklyDecision> candidates;
    // A candidate must fit the stage and the burnout risk and must not be among the recent ids.
    for (const auto& d : table)
        if (stage_fits(d) && d.min_burnout <= player.burnout_risk &&
            std::find(recent.begin(), recent.end(), d.id) == recent.end())
            candidates.push_back(d);
    // Rather a repeat than no dilemma at all.
    if (candidates.empty())
        for (const auto& d : table)
            if (stage_fits(d)) candidates.push_back(d);
    // The fallback above ignores both burnout and recency, so burnout_warning can return below its
    // burnout bar; this return is reached only when no row fits the stage.
    if (candidates.empty()) return std::nullopt;

    WeeklyDecision pick = rng().choice(candidates);
    // The pick joins the recent list even when it came from the fallback.
    player._recent_dilemmas.push_back(pick.id);
    // Trims from the front and keeps the newest five: with six ids, only the oldest is erased.
    if (player._recent_dilemmas.size() > kRecentKept)
        player._recent_dilemmas.erase(player._recent_dilemmas.begin(),
                                      player._recent_dilemmas.end() - kRecentKept);
    return pick;
}

void apply_dilemma_effect(Player& player, const Json& effect, const std::string& label,
                          const std::string& label_key) {
    if (!effect.is_object()) return;
    // A zero amount books nothing; otherwise the transaction names label_key when it is set, else
    // the translated label.
    if (auto v = number(effect, "money")) {
        player.money += *v;
        if (*v != 0 && !label_key.empty()) log_transaction(player, *v, kDilemmaCategory, TxText{label_key});
        else if (*v != 0) log_transaction(player, *v, kDilemmaCategory, label);
    }
    if (auto v = number(effect, "rep_delta"))
        player.reputation = clamp(player.reputation + *v, 0.0, 100.0);
    if (auto v = number(effect, "fans_social"))
        player.fans_social = std::max(0LL, add_count(player.fans_social, trunc_toward_zero(*v)));
    if (auto v = number(effect, "burnout"))
        player.burnout_risk = clamp(player.burnout_risk + *v, 0.0, 100.0);
    if (auto v = number(effect, "networking"))
        player.skill_networking = std::min(100.0, player.skill_networking + *v * 0.1);

    if (auto it = effect.find("stream_cut"); it != effect.end()) {
        // A bare number sets the share for four weeks.
        if (it->is_number()) {
            player.stream_cut = it->get<double>();
            player.stream_cut_weeks = 4;
        } else if (it->is_array() && it->size() >= 2 && (*it)[0].is_number()) {
            // The weeks must be a whole number within the field limit, otherwise neither value
            // changes; label_advance's [0.3, 4] sets a share of 0.3 for 4 weeks.
            if (auto weeks = rec::whole_within((*it)[1], rec::kIntFieldLimit)) {
                player.stream_cut = (*it)[0].get<double>();
                player.stream_cut_weeks = static_cast<int>(*weeks);
            }
        }
    }
    if (auto it = effect.find("booking_lock"); it != effect.end()) {
        const auto weeks = rec::whole_within(*it, rec::kIntFieldLimit);
        // Any value under this key turns the lock on; only a whole, positive week count replaces
        // the default of two weeks.
        player.booking_lock = true;
        player.booking_lock_weeks = weeks && *weeks > 0 ? static_cast<int>(*weeks) : 2;
    }
}

Refusal check_answer_dilemma(const WeeklyDecision& decision, std::size_t option) {
    if (option >= decision.options.size()) return Outcome::refused("dilemma_unknown_option");
    return std::nullopt;
}

Outcome answer_dilemma(Player& player, const WeeklyDecision& decision, std::size_t option) {
    if (auto no = check_answer_dilemma(decision, option)) return *no;
    const DilemmaOption& o = decision.options[option];
    apply_dilemma_effect(player, o.effect, o.label, o.label_key);
    // An empty label shows as "?" in the message.
    return Outcome::ok("decided", {{"label", o.label.empty() ? std::string("?") : o.label}}, "YELLOW");
}

}  // namespace tv
