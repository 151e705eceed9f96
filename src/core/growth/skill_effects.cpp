/*
 * Derives the lasting bonuses of unlocked skills and applies the effects that act each week.
 * get_skill_bonuses starts from a record whose factors are 1.0 and whose bonuses are 0, then adds
 * a fixed contribution for each known skill id found in the list; one skill can feed several
 * fields. apply_weekly_skill_effects changes the player directly and reads its fan factor from
 * get_skill_bonuses, so both follow the same skill list.
 */
#include "core/growth/skill_effects.hpp"

#include <algorithm>
#include <cmath>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// Linear search of the unlocked list; an id listed twice still counts once, because each id is
// tested by a single lookup below.
bool has(const std::vector<std::string>& unlocked, const char* id) {
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
}

}  // namespace

SkillBonuses get_skill_bonuses(const std::vector<std::string>& u) {
    SkillBonuses b;
    // Contributions are added key by key in a fixed order so that sums of
    // fractions come out the same whatever order the skills were bought in.
    if (has(u, "grundrhythmus")) b.crowd_score_bonus += 0.05;
    if (has(u, "harmonic_mix")) b.crowd_score_bonus += 0.08;
    if (has(u, "peak_hour")) b.crowd_score_bonus += 0.15;

    // Fee contributions add onto the base 1.0: crowd_reading and verhandlung together give 1.0 +
    // 0.1 + 0.15 = 1.25.
    if (has(u, "crowd_reading")) b.gig_fee_mult += 0.1;
    if (has(u, "legendary_set")) b.gig_fee_mult += 0.5;
    if (has(u, "verhandlung")) b.gig_fee_mult += 0.15;
    if (has(u, "headliner_status")) b.gig_fee_mult += 0.3;
    if (has(u, "world_tour")) b.gig_fee_mult += 0.2;
    if (has(u, "club_partner")) b.gig_fee_mult += 0.1;
    if (has(u, "festival_headliner")) b.gig_fee_mult += 0.75;

    if (has(u, "beat_matching")) b.gig_fail_reduction += 0.2;
    if (has(u, "peak_hour")) b.night_bonus = true;
    if (has(u, "long_mix")) b.burnout_reduction += 10;

    // Within the offer group vinyl_purist is the one contribution that lowers the factor, from 1.0
    // to 0.8 when it stands alone.
    if (has(u, "vinyl_purist")) b.booking_offers_mult -= 0.2;
    if (has(u, "digital_dj")) b.booking_offers_mult += 0.15;
    if (has(u, "self_booking")) b.booking_offers_mult += 0.1;
    if (has(u, "intl_booking")) b.booking_offers_mult += 0.1;
    if (has(u, "scene_insider")) b.booking_offers_mult += 0.15;
    if (has(u, "kollab_netzwerk")) b.booking_offers_mult += 0.25;
    if (has(u, "underground_authentizitaet")) b.booking_offers_mult += 0.25;
    if (has(u, "influencer")) b.booking_offers_mult += 0.2;
    if (has(u, "scene_legende")) b.booking_offers_mult += 0.2;

    if (has(u, "rider_demands")) b.min_fee_bonus += 50;
    if (has(u, "tourmanagement")) b.travel_cost_mult -= 0.2;

    if (has(u, "daw_basics")) b.track_quality_bonus += 0.05;
    if (has(u, "drum_programming")) b.track_quality_bonus += 0.08;
    if (has(u, "sample_kunst")) b.track_quality_bonus += 0.04;
    if (has(u, "synth_design")) b.release_hype_bonus += 0.1;

    if (has(u, "arrangement")) b.streaming_bonus += 0.15;
    if (has(u, "platform_master")) b.streaming_bonus += 0.2;

    if (has(u, "sound_design")) b.demo_success_bonus += 0.2;
    if (has(u, "label_connections")) b.demo_success_bonus += 0.25;

    if (has(u, "content_creator")) b.social_fan_bonus += 0.1;
    if (has(u, "press_coverage")) b.social_fan_bonus += 0.05;
    if (has(u, "influencer")) b.social_fan_bonus += 0.1;

    // Each viral skill adds a whole 1.0, so both together raise the factor from 1.0 to 3.0.
    if (has(u, "viral_instinkt")) b.viral_mult += 1.0;
    if (has(u, "viral_moment_skill")) b.viral_mult += 1.0;

    if (has(u, "b2b_skill")) b.network_weekly += 1;
    if (has(u, "afterhour_gaenger")) b.network_weekly += 5;
    if (has(u, "kollab_netzwerk")) b.network_weekly += 3;
    if (has(u, "mentoring")) b.network_weekly += 3;

    if (has(u, "scene_insider")) b.resident_chance_bonus += 0.1;
    if (has(u, "resident_status")) b.resident_chance_bonus += 0.15;
    if (has(u, "club_partner")) b.resident_chance_bonus += 0.2;
    if (has(u, "underground_authentizitaet")) b.resident_chance_bonus += 0.1;
    if (has(u, "berghain_resident")) b.resident_chance_bonus += 0.25;
    if (has(u, "scene_legende")) b.resident_chance_bonus += 0.15;

    if (has(u, "superstar_dj")) b.all_income_mult += 0.5;

    if (has(u, "signature_sound")) b.fan_growth_mult += 0.2;
    if (has(u, "chart_hit")) b.fan_growth_mult += 0.3;
    if (has(u, "world_tour")) b.fan_growth_mult += 0.5;
    if (has(u, "press_coverage")) b.fan_growth_mult += 0.1;
    if (has(u, "magazine_feature")) b.fan_growth_mult += 0.1;

    if (has(u, "eq_mastery")) b.venue_rep_bonus += 2;
    return b;
}

// Reads the player's own list, so both overloads give the same record for the same ids.
SkillBonuses get_skill_bonuses(const Player& player) {
    return get_skill_bonuses(player.skill_tree_unlocked);
}

std::vector<WeekEvent> apply_weekly_skill_effects(Player& p) {
    std::vector<WeekEvent> events;
    const auto& u = p.skill_tree_unlocked;

    // The weekly relief of 10 is floored at 0: a risk of 4 drops to 0, not -6, and a risk already
    // at 0 is left alone.
    if (has(u, "long_mix") && p.burnout_risk > 0) p.burnout_risk = std::max(0.0, p.burnout_risk - 10);

    if (has(u, "mentoring")) {
        // Reputation is capped at 100, yet the event is reported even when the cap leaves the
        // value unchanged.
        p.reputation = std::min(100.0, p.reputation + 1);
        events.emplace_back(t("ev_mentoring"), "good");
    }

    const double m = get_skill_bonuses(p).fan_growth_mult;
    // Only a factor above 1.0 gives extra fans. For example, signature_sound plus world_tour give
    // 1.7, so 2,000 social fans earn 2,000 x 0.7 x 0.05 = 70.
    if (m > 1.0) {
        // Rounded before the cut: 1,000 fans at a factor of 1.2 must give
        // 10, not the 9 that the binary fraction 0.19999... would leave.
        const long long extra =
            trunc_toward_zero(round_half_even(static_cast<double>(p.fans_social) * (m - 1.0) * 0.05, 9));
        // Nothing is added when the cut leaves 0; for example, 10 fans at a factor of 1.2 give
        // 0.1, which cuts to 0.
        if (extra > 0) p.fans_social = add_count(p.fans_social, extra);
    }

    // 1.0 stands for "no superstar income"; the weekly turn pays the part
    // above 1.0 to the human.
    if (!has(u, "superstar_dj")) {
        p._superstar_income_mult = 1.0;
    } else if (p._superstar_income_mult <= 1.0) {
        // A marker already above 1.0 is kept as it is; only one at or below 1.0 is set to 1.5.
        p._superstar_income_mult = 1.5;
    }
    return events;
}

}  // namespace tv
