/*
 * Defines the seven kinds of social post and carries out one post for a player. check_post_social
 * applies its refusals in a fixed order, and post_social repeats it before touching anything. It
 * then charges a paid post and draws either a backfire or the normal gains, with a chance of going
 * viral. The week's posts live in _social_posts_week, valid only while _social_posts_done_week
 * matches the current week. Kinds are rebuilt on every call, so a pointer from find_type lives
 * only as long as its vector.
 */
#include "core/game/social_posts.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/game/game_state.hpp"
#include "core/game/production.hpp"
#include "core/player/transaction_entry.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

SocialBadEvent bad(const char* key, int rep, int fans, double money = 0) { return {key, t(key), rep, fans, money}; }

const SocialPostType* find_type(const std::vector<SocialPostType>& types, const std::string& id) {
    for (const SocialPostType& type : types)
        if (type.id == id) return &type;
    return nullptr;
}

double clamp_rep(double rep) { return std::clamp(rep, 0.0, 100.0); }

}  // namespace

std::vector<SocialPostType> get_social_post_types() {
    using P = std::pair<int, int>;
    using O = std::optional<std::string>;
    // Fields follow SocialPostType's order: id, name, icon, description, cost, local fan range,
    // social fan range, viral chance, reputation change, best_after, requirement, backfire chance,
    // backfires; so paid_promo costs 200, draws 500 to 2000 social fans and backfires one time in
    // ten.
    return {
        {"dj_set_video", t("post_dj_set_video"), "🎧", t("post_dj_set_desc"), 0, P{20, 80}, P{100, 400}, 0.08, 1,
         O("gig"), O(), 0.05, {bad("bad_mix_quality", -3, -50), bad("bad_track_id", -1, 20)}},
        {"studio_clip", t("post_studio_clip"), "🎹", t("post_studio_desc"), 0, P{5, 20}, P{50, 200}, 0.05, 2,
         O("track"), O(), 0.04, {bad("press_fake_equip", -4, -30), bad("event_pirated_daw", -5, -80)}},
        {"travel_story", t("post_travel_story"), "✈️", t("post_travel_desc"), 0, P{10, 40}, P{150, 500}, 0.10, 0,
         O("tour"), O(), 0.06,
         {bad("bad_lifestyle", -3, -20), bad("press_eco_criticism", -2, -10), bad("press_hotel_flex", -4, 30)}},
        {"label_announce", t("post_label_announce"), "📻", t("post_label_desc"), 0, P{30, 100}, P{200, 800}, 0.15, 3,
         O("label"), O("label_contract"), 0.05,
         {bad("bad_label_sellout", -5, -40), bad("press_fans_disappointed", -2, -60)}},
        {"track_preview", t("post_track_preview"), "🎵", t("post_track_desc"), 0, P{15, 60}, P{100, 600}, 0.12, 1,
         O("track"), O("has_track"), 0.06,
         {bad("bad_sample_klau", -4, -20), bad("bad_generic", -2, -30), bad("bad_early_leak", -1, -50)}},
        {"paid_promo", t("post_paid_promo"), "💰", t("post_paid_desc"), 200, P{50, 150}, P{500, 2000}, 0.05, -1, O(),
         O(), 0.10,
         {bad("bad_fake_hype", -6, -100), bad("bad_wrong_target", 0, -200, -100), bad("bad_algo_ban", -1, 0, 200)}},
        {"collab_post", t("post_collab"), "🤝", t("post_collab_desc"), 0, P{40, 120}, P{300, 1000}, 0.20, 2,
         O("collab"), O("has_network"), 0.07,
         {bad("bad_collab_drama", -5, -80), bad("bad_collab_fake", -2, -30), bad("bad_collab_overshadow", 0, -50)}},
    };
}

int social_posts_allowed(const Player& p) { return 2 + (p.stage >= 2 ? 1 : 0); }

double social_hours(const Player& p) { return rec::num(p.active_week_plan(), "social", 0.0); }

std::vector<SocialPostEntry> social_posts_this_week(const Player& p, int week) {
    // A stale list is not cleared here; post_social clears it on the week's first post.
    if (p._social_posts_done_week != week) return {};
    return p._social_posts_week;
}

std::optional<std::string> social_requirement_missing(const Player& p, const SocialPostType& type) {
    if (!type.requires_) return std::nullopt;
    const std::string& need = *type.requires_;
    // A label post needs an active contract, a track preview at least one unreleased track, and a
    // collab a network with at least one unlocked NPC.
    if (need == "label_contract" && !(p.label_contract && p.label_contract->active))
        return std::string("social_requires_label");
    if (need == "has_track" &&
        std::none_of(p.tracks.begin(), p.tracks.end(), [](const Track& tr) { return !tr.released; }))
        return std::string("social_requires_track");
    if (need == "has_network" &&
        !(p.network && std::any_of(p.network->npcs.begin(), p.network->npcs.end(),
                                   [](const NPC& n) { return n.unlocked; })))
        return std::string("social_requires_network");
    return std::nullopt;
}

bool social_already_posted(const Player& p, int week, const std::string& id) {
    const auto posts = social_posts_this_week(p, week);
    return std::any_of(posts.begin(), posts.end(), [&](const SocialPostEntry& e) { return e.id == id; });
}

Refusal check_post_social(const Player& p, const GameState& gs, const std::string& id) {
    const auto types = get_social_post_types();
    const SocialPostType* type = find_type(types, id);
    // The order decides which message shows when several rules fail: the kind, a repeat this week,
    // the requirement, the weekly count, at least 3 planned hours, then money for a cost above 0.
    if (!type) return Outcome::refused("social_unknown_post");
    if (social_already_posted(p, gs.current_week, id)) return Outcome::refused("social_already_posted");
    if (auto missing = social_requirement_missing(p, *type)) return Outcome::refused(*missing);
    if (int(social_posts_this_week(p, gs.current_week).size()) >= social_posts_allowed(p))
        return Outcome::refused("social_limit_reached");
    if (social_hours(p) < 3) return Outcome::refused("social_min_hours");
    if (type->cost > 0 && p.money < type->cost) return Outcome::refused("shop_no_money");
    return std::nullopt;
}

std::vector<SocialBadEvent> social_backfires(const Player& p, const SocialPostType& type) {
    std::vector<SocialBadEvent> out = type.bad_events;
    if (!production_software(p).unlicensed)
        std::erase_if(out, [](const SocialBadEvent& e) { return e.key == "event_pirated_daw"; });
    return out;
}

SocialPostResult post_social(Player& p, GameState& gs, const std::string& id) {
    if (auto no = check_post_social(p, gs, id)) return {*no, std::nullopt};
    const auto types = get_social_post_types();
    const SocialPostType& type = *find_type(types, id);
    // A new week's list starts with the week's first post.
    if (p._social_posts_done_week != gs.current_week) {
        p._social_posts_week.clear();
        p._social_posts_done_week = gs.current_week;
    }
    // The cost is booked before the backfire roll, so a paid post that backfires still costs its
    // price.
    if (type.cost > 0) {
        book_money(p, -type.cost, "Social", type.name);
    }
    // Reordering these draws changes every result for a given seed.
    Random& r = rng();
    const std::vector<SocialBadEvent> backfires = social_backfires(p, type);
    if (type.bad_chance > 0 && r.random() < type.bad_chance && !backfires.empty()) {
        const SocialBadEvent& ev = r.choice(backfires);
        // Reputation stays within 0 to 100; lost fans never take social fans below 0.
        if (ev.rep != 0) p.reputation = clamp_rep(p.reputation + ev.rep);
        if (ev.fans < 0) p.fans_social = std::max(0LL, p.fans_social + ev.fans);
        else if (ev.fans > 0) p.fans_social += ev.fans;
        // The backfire's own money goes to book_money as well: -100 or 200 for two paid-promo
        // backfires, 0 for all the rest.
        book_money(p, ev.money, "Social", ev.text);
        // The entry is flagged as a backfire, and this path skips the follower gains, the post
        // flag, the remembered kind and the burnout rise below.
        p._social_posts_week.push_back({type.id, ev.fans, true});
        // The post happened, badly: done, in red.
        return {Outcome::ok("social_post_result", {{"text", "📉 " + ev.text}}, "RED"), std::nullopt};
    }
    // Example: a DJ-set video right after a "gig" earns 1.5 times the drawn followers; the stage
    // factor adds 0.2 per stage, 1.4 at stage 2.
    const double bonus = p._last_event_type && type.best_after && *p._last_event_type == *type.best_after ? 1.5 : 1.0;
    const SkillBonuses skills = get_skill_bonuses(p);
    const long long drawn = r.randint(type.fans_social.first, type.fans_social.second);
    // Left to right, then the whole part: 110 x 1.5 x 1.4 is 230, not 231.
    long long followers =
        trunc_toward_zero(double(drawn) * bonus * (1 + 0.2 * p.stage) * (1 + skills.social_fan_bonus));
    p.fans_social += followers;
    p._post_done_this_week = true;
    p.fans_local += r.randint(type.fans_local.first, type.fans_local.second);
    // Streaming fans gain 5 to 15 percent of the new social followers, truncated.
    p.fans_streaming += trunc_toward_zero(double(followers) * r.uniform(0.05, 0.15));
    if (type.rep_delta != 0) p.reputation = clamp_rep(p.reputation + type.rep_delta);
    p._last_event_type = type.id;
    p.burnout_risk = std::min(100.0, p.burnout_risk + 1);

    std::optional<long long> extra;
    // Skill multipliers can raise the viral chance but never above 0.8.
    const double viral = std::min(0.8, type.viral_chance * skills.viral_mult);
    if (r.random() < viral) {
        // Example: 300 followers and a multiplier of 3.2 add 960, of which 192 also go to
        // streaming; the news, the stored entry and the message then report 1260.
        const long long e = trunc_toward_zero(double(followers) * r.uniform(2, 5));
        p.fans_social += e;
        p.fans_streaming += trunc_toward_zero(double(e) * 0.2);
        followers += e;
        extra = e;
        gs.add_news(t("social_viral_news", {{"name", type.name}, {"fans", followers}}), &p, "good");
    }
    p._social_posts_week.push_back({type.id, followers, false});
    std::string text = t("social_posted", {{"icon", type.icon}, {"n", followers}});
    if (bonus > 1) text += t("social_context_bonus");
    if (extra) text += t("social_viral_mark");
    return {Outcome::ok("social_post_result", {{"text", text}}), extra};
}

}  // namespace tv
