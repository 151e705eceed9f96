/*
 * Defines the skill tree and the endgame goals as static tables, and holds the rules for earning,
 * checking and spending skill points. Skills are built once into a vector, which is then indexed
 * by id through pointers into it; find_skill is the lookup that the other functions here use.
 * Points are earned weekly through process_weekly_skill_points, which logs each award. They are
 * spent by unlock_skill, which first runs check_unlock_skill, then records the id and cost and
 * applies the one-off part of the skill's effect object. The player's skill_tree_unlocked list
 * holds the unlock state, and available points are earned minus spent.
 */
#include "core/growth/skilltree.hpp"

#include <algorithm>

#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"

namespace tv {

namespace {

// Fills a SkillDef field by field. legendary, special and requires_also are optional, so most rows
// need only the first ten arguments. special names a condition tested by check_special_condition,
// and an empty string means none.
SkillDef make(const char* id, const char* ast, int cost, int row, int col, const char* name_key,
              std::vector<std::string> required, std::vector<std::string> conflicts, const char* desc_key,
              Json effect, bool legendary = false, const char* special = "",
              std::vector<std::string> requires_also = {}) {
    SkillDef s;
    s.id = id;
    s.ast = ast;
    s.cost = cost;
    s.row = row;
    s.col = col;
    s.name_key = name_key;
    s.required = std::move(required);
    s.requires_also = std::move(requires_also);
    s.conflicts = std::move(conflicts);
    s.desc_key = desc_key;
    s.effect = std::move(effect);
    s.legendary = legendary;
    s.special = special;
    return s;
}

// Builds a JSON object from key/value pairs; a key given twice keeps its last value.
Json fx(std::initializer_list<std::pair<const char*, Json>> items) {
    Json o = Json::object();
    for (const auto& [k, v] : items) o[k] = v;
    return o;
}

// Lists six branches by their ast value, which matches the keys of AST_COLORS and AST_NAMES; row
// and col are stored as given. required lists skills that must all be unlocked first, and
// conflicts lists unlocked skills that block this one. The effect objects feed
// apply_unlock_effects, while the lasting bonuses of the same skills are set separately in
// get_skill_bonuses.
std::vector<SkillDef> build_skills() {
    std::vector<SkillDef> s;
    // mixing
    s.push_back(make("grundrhythmus", "mixing", 1, 0, 2, "sn_grundrhythmus", {}, {},
                     "skill_crowd_reading_desc", fx({{"crowd_score", 0.05}})));
    s.push_back(make("beat_matching", "mixing", 2, 1, 1, "sn_beat_matching", {"grundrhythmus"}, {},
                     "skill_clean_mix_desc", fx({{"gig_fail_chance", -0.2}})));
    s.push_back(make("harmonic_mix", "mixing", 2, 1, 3, "sn_harmonic_mix", {"grundrhythmus"}, {},
                     "skill_key_compat_desc", fx({{"crowd_score", 0.08}})));
    s.push_back(make("crowd_reading", "mixing", 3, 2, 2, "skill_crowd_reading",
                     {"beat_matching", "harmonic_mix"}, {}, "skill_timing_desc",
                     fx({{"gig_fee_bonus", 0.1}})));
    s.push_back(make("eq_mastery", "mixing", 2, 2, 0, "sn_eq_mastery", {"beat_matching"}, {},
                     "skill_precision_desc", fx({{"venue_rep_bonus", 2}})));
    s.push_back(make("long_mix", "mixing", 3, 3, 0, "sn_long_mix", {"eq_mastery"}, {},
                     "skill_long_mix_desc", fx({{"burnout_risk", -10}})));
    s.push_back(make("peak_hour", "mixing", 4, 3, 2, "sn_peak_hour", {"crowd_reading"}, {},
                     "skill_afterhour_desc", fx({{"crowd_score", 0.15}, {"night_bonus", true}})));
    s.push_back(make("b2b_skill", "mixing", 3, 3, 4, "sn_b2b_kunst", {"crowd_reading"}, {},
                     "skill_b2b_desc",
                     fx({{"network_weekly", 1}})));
    s.push_back(make("legendary_set", "mixing", 8, 4, 2, "sn_legendary_set", {"peak_hour", "long_mix"},
                     {}, "skill_legend_desc", fx({{"rep_bonus", 10}, {"gig_fee_bonus", 0.5}}), true));
    // vinyl_purist and digital_dj name each other as conflicts, so whichever is unlocked first
    // shuts out the other. check_unlock_skill reads only the candidate's own list, hence the entry
    // on both sides.
    s.push_back(make("vinyl_purist", "mixing", 3, 2, 4, "sn_vinyl_purist", {"harmonic_mix"},
                     {"digital_dj"}, "skill_vinyl_only_desc",
                     fx({{"underground_cred", 20}, {"booking_offers", -0.2}})));
    s.push_back(make("digital_dj", "mixing", 2, 2, 4, "sn_digital_dj", {"harmonic_mix"},
                     {"vinyl_purist"}, "skill_laptop_decks_desc", fx({{"booking_offers", 0.15}})));
    // produktion
    s.push_back(make("daw_basics", "produktion", 1, 0, 7, "sn_daw_basics", {}, {},
                     "skill_daw_intro_desc", fx({{"track_quality", 0.05}})));
    s.push_back(make("drum_programming", "produktion", 2, 1, 6, "sn_drum_programming", {"daw_basics"},
                     {}, "skill_precision_desc", fx({{"track_quality", 0.08}})));
    s.push_back(make("synth_design", "produktion", 2, 1, 8, "sn_synth_design", {"daw_basics"}, {},
                     "skill_sound_design_desc", fx({{"release_hype", 0.1}})));
    s.push_back(make("arrangement", "produktion", 3, 2, 7, "sn_arrangement",
                     {"drum_programming", "synth_design"}, {}, "skill_struktur_desc",
                     fx({{"streaming_bonus", 0.15}})));
    s.push_back(make("sound_design", "produktion", 3, 2, 5, "sn_sound_design", {"drum_programming"},
                     {}, "skill_signature_sound_desc", fx({{"demo_success", 0.2}})));
    s.push_back(make("sample_kunst", "produktion", 2, 2, 9, "sn_sample_kunst", {"synth_design"}, {},
                     "skill_sampling_desc", fx({{"track_quality", 0.04}})));
    s.push_back(make("signature_sound", "produktion", 4, 3, 5, "sn_signature_sound",
                     {"sound_design", "arrangement"}, {}, "skill_scene_known_desc",
                     fx({{"fan_growth", 0.2}})));
    // remix_koenig is the one entry with a cross-branch prerequisite: besides its own branch it
    // needs b2b_skill from mixing, and a missing b2b_skill is refused under a separate message
    // key.
    s.push_back(make("remix_koenig", "produktion", 4, 3, 9, "skill_remix_king",
                     {"sample_kunst", "arrangement"}, {},
                     "skill_remix_king_desc",
                     fx({{"weekly_income", 50}}), false, "", {"b2b_skill"}));
    s.push_back(make("chart_hit", "produktion", 8, 4, 7, "sn_chart_hit", {"signature_sound"}, {},
                     "skill_label_deal_desc", fx({{"fan_multiplier", 2.0}, {"rep_bonus", 15}}), true));
    // business
    s.push_back(make("self_booking", "business", 1, 5, 2, "skill_self_booking", {}, {},
                     "skill_self_booking_desc", fx({{"booking_offers", 0.1}})));
    s.push_back(make("verhandlung", "business", 2, 6, 1, "sn_verhandlung", {"self_booking"}, {},
                     "skill_negotiation_desc", fx({{"gig_fee_bonus", 0.15}})));
    s.push_back(make("rider_demands", "business", 2, 6, 3, "sn_rider_demands", {"self_booking"}, {},
                     "skill_min_fee_desc", fx({{"min_fee", 50}})));
    s.push_back(make("tourmanagement", "business", 3, 7, 2, "skill_tour_mgmt",
                     {"verhandlung", "rider_demands"}, {}, "skill_tour_mgmt_desc",
                     fx({{"travel_cost", -0.2}})));
    s.push_back(make("headliner_status", "business", 4, 7, 0, "sn_headliner_status", {"verhandlung"},
                     {}, "skill_headliner_desc", fx({{"gig_fee_bonus", 0.3}})));
    s.push_back(make("intl_booking", "business", 4, 8, 2, "skill_intl_booking", {"tourmanagement"}, {},
                     "skill_intl_booking_desc", fx({{"unlock_international", true}})));
    s.push_back(make("world_tour", "business", 10, 9, 2, "sn_world_tour",
                     {"intl_booking", "legendary_set"}, {}, "skill_world_tour_desc",
                     fx({{"rep_bonus", 20}, {"gig_fee_bonus", 0.2}, {"fan_growth", 0.5}}), true));
    // netzwerk
    s.push_back(make("afterhour_gaenger", "netzwerk", 1, 5, 7, "skill_afterhour", {}, {},
                     "skill_afterhour_goer_desc", fx({{"network_weekly", 5}})));
    s.push_back(make("scene_insider", "netzwerk", 2, 6, 6, "sn_scene_insider", {"afterhour_gaenger"},
                     {}, "skill_scene_known_desc", fx({{"booking_offers", 0.15}})));
    s.push_back(make("label_connections", "netzwerk", 3, 6, 8, "skill_label_contacts",
                     {"afterhour_gaenger"}, {}, "skill_label_contacts_desc",
                     fx({{"demo_success", 0.25}})));
    s.push_back(make("kollab_netzwerk", "netzwerk", 3, 7, 7, "sn_kollab_netzwerk",
                     {"scene_insider", "label_connections"}, {},
                     "skill_collab_network_desc",
                     fx({{"booking_offers", 0.25}, {"network_weekly", 3}})));
    s.push_back(make("resident_status", "netzwerk", 3, 7, 5, "skill_resident", {"scene_insider"}, {},
                     "skill_resident_desc", fx({{"weekly_income", 80}})));
    s.push_back(make("mentoring", "netzwerk", 4, 8, 7, "sn_mentoring", {"kollab_netzwerk"}, {},
                     "skill_mentoring_desc", fx({{"rep_weekly", 1}})));
    s.push_back(make("club_partner", "netzwerk", 4, 8, 5, "skill_club_partner", {"resident_status"},
                     {}, "skill_club_partner_desc",
                     fx({{"resident_chance", 0.2}, {"gig_fee_bonus", 0.1}})));
    s.push_back(make("scene_legende", "netzwerk", 8, 9, 7, "sn_scene_legende",
                     {"mentoring", "club_partner"}, {}, "skill_scene_known_desc",
                     fx({{"all_city_rep", 10}, {"rep_bonus", 20}}), true));
    // social
    s.push_back(make("content_creator", "social", 1, 0, 12, "sn_content_creator", {}, {},
                     "skill_social_regular_desc", fx({{"social_fan_bonus", 0.1}})));
    s.push_back(make("viral_instinkt", "social", 2, 1, 11, "sn_viral_instinkt", {"content_creator"},
                     {}, "skill_viral_know_desc", fx({{"viral_chance", 2.0}})));
    s.push_back(make("platform_master", "social", 2, 1, 13, "sn_platform_master",
                     {"content_creator"}, {},
                     "skill_platform_master_desc",
                     fx({{"streaming_bonus", 0.2}})));
    s.push_back(make("press_coverage", "social", 3, 2, 12, "sn_press_coverage",
                     {"viral_instinkt", "platform_master"}, {}, "skill_interview_desc",
                     fx({{"rep_bonus", 5}, {"fan_growth", 0.1}})));
    // brand_deal and underground_authentizitaet exclude each other in the same two-sided way as
    // the vinyl and digital pair.
    s.push_back(make("brand_deal", "social", 3, 2, 10, "sn_brand_deal", {"viral_instinkt"},
                     {"underground_authentizitaet"},
                     "skill_brand_deal_desc", fx({{"weekly_income", 200}})));
    s.push_back(make("underground_authentizitaet", "social", 2, 2, 10, "skill_underground",
                     {"viral_instinkt"}, {"brand_deal"}, "skill_underground_desc",
                     fx({{"underground_cred", 30}, {"scene_booking", 0.25}})));
    s.push_back(make("magazine_feature", "social", 3, 3, 14, "sn_magazine_feature",
                     {"press_coverage"}, {}, "skill_interview_desc",
                     fx({{"rep_bonus", 8}, {"fan_gain", 500}})));
    s.push_back(make("influencer", "social", 4, 3, 12, "sn_influencer", {"press_coverage"}, {},
                     "skill_over50k_desc", fx({{"booking_offers", 0.2}, {"intl_boost", true}})));
    s.push_back(make("merchandise", "social", 3, 3, 10, "sn_merchandise", {"brand_deal"}, {},
                     "skill_merchandise_desc", fx({{"weekly_income", 100}})));
    s.push_back(make("superstar_dj", "social", 10, 4, 12, "sn_superstar_dj",
                     {"influencer", "headliner_status"}, {}, "skill_global_brand",
                     fx({{"all_income_mult", 1.5}}), true));
    // special
    s.push_back(make("berghain_resident", "special", 7, 5, 12, "sn_berghain_res", {"resident_status"},
                     {}, "skill_bergwerk_legend", fx({{"city_rep_berlin", 50}, {"rep_bonus", 15}}),
                     true, "berghain_3x_great"));
    // Like berghain_resident above, this skill carries a special condition, here that one of the
    // player's tracks went viral.
    s.push_back(make("viral_moment_skill", "special", 5, 5, 10, "sn_viral_moment", {"viral_instinkt"},
                     {}, "skill_track_viral", fx({{"fan_multiplier", 1.5}, {"viral_chance", 1.5}}),
                     true, "track_went_viral"));
    // Needs stage 3 and 50 played gigs on top of headliner_status and world_tour.
    s.push_back(make("festival_headliner", "special", 7, 9, 12, "sn_festival_hl",
                     {"headliner_status", "world_tour"}, {}, "skill_stage3_headliner",
                     fx({{"rep_bonus", 25}, {"gig_fee_bonus", 0.75}}), true, "stage3_50gigs"));
    return s;
}

// Stores the stage and fan thresholds, the cost and the reward object as given; no checks are made
// here.
EndgameGoal goal(const char* id, const char* name_key, const char* desc_key, int min_stage, long long min_fans,
                 long long cost, Json reward) {
    EndgameGoal g;
    g.id = id;
    g.name_key = name_key;
    g.desc_key = desc_key;
    g.min_stage = min_stage;
    g.min_fans = min_fans;
    g.cost = cost;
    g.reward = std::move(reward);
    return g;
}

// Fourteen goals in table order. Several cost 0, and the reward keys reuse the effect vocabulary
// of the skills, such as rep_bonus and fan_gain.
std::vector<EndgameGoal> build_goals() {
    std::vector<EndgameGoal> g;
    g.push_back(goal("eigenes_label", "eg_eigenes_label", "skill_own_label_desc", 2, 10000, 25000,
                     fx({{"rep_bonus", 10}, {"weekly_income", 200}})));
    g.push_back(goal("mastering_studio", "eg_mastering_studio", "skill_studio_berlin_desc", 1, 2000,
                     8000, fx({{"track_quality_bonus", 0.15}})));
    g.push_back(goal("vinyl_pressung", "eg_vinyl_pressung", "skill_vinyl_release_desc", 1, 1000,
                     3500, fx({{"rep_bonus", 20}, {"underground_cred", 30}})));
    g.push_back(goal("club_buyout", "eg_club_buyout", "feature_own_night", 1, 500, 5000,
                     fx({{"weekly_income", 300}, {"rep_bonus", 5}})));
    g.push_back(goal("festival_stage", "eg_festival_stage", "skill_festival_brand_desc", 3, 25000,
                     80000, fx({{"rep_bonus", 25}, {"fan_gain", 5000}})));
    g.push_back(goal("berghain_slot", "eg_berghain_slot", "skill_bergwerk_door_desc", 2, 8000, 0,
                     fx({{"rep_bonus", 30}, {"city_rep_berlin", 40}})));
    g.push_back(goal("ibiza_residency", "eg_ibiza_residency", "skill_ibiza_desc", 2, 5000, 15000,
                     fx({{"rep_bonus", 15}, {"weekly_income", 500}})));
    g.push_back(goal("world_tour_invest", "eg_world_tour", "eg_world_tour_desc", 3, 20000, 40000,
                     fx({{"rep_bonus", 20}, {"fan_gain", 10000}})));
    g.push_back(goal("japan_tour", "eg_japan_tour", "skill_japan_desc", 2, 8000, 12000,
                     fx({{"rep_bonus", 12}, {"fan_gain", 3000}})));
    g.push_back(goal("ra_feature", "eg_ra_feature", "skill_tonvelar_wire_desc", 2, 5000, 0,
                     fx({{"rep_bonus", 15}, {"fan_gain", 2000}})));
    g.push_back(goal("boiler_room", "eg_boiler_room", "eg_boiler_room_desc", 2, 10000, 2000,
                     fx({{"rep_bonus", 20}, {"fan_gain", 8000}})));
    g.push_back(goal("dj_mag_top100", "eg_dj_chart", "skill_dj_chart_desc", 3, 40000, 0,
                     fx({{"rep_bonus", 30}, {"gig_fee_bonus", 0.5}})));
    g.push_back(goal("eigene_merch_linie", "eg_merch_line", "skill_merch_brand_desc", 1, 3000,
                     6000, fx({{"weekly_income", 250}})));
    g.push_back(goal("dj_legende", "eg_dj_legend", "skill_legend_desc", 4, 50000, 100000,
                     fx({{"rep_bonus", 50}, {"all_income_mult", 0.25}, {"fan_gain", 20000}})));
    return g;
}

// Linear search over the player's unlocked ids, which is where unlock_skill records each unlock.
bool is_unlocked(const Player& player, const std::string& id) {
    const auto& u = player.skill_tree_unlocked;
    return std::find(u.begin(), u.end(), id) != u.end();
}

// Falls back to the raw id when no skill has it, so refusal messages still name something.
std::string skill_name_or_id(const std::string& id) {
    const SkillDef* s = find_skill(id);
    return s ? s->name() : id;
}

// Applies the one-off part of a skill's effect object at unlock time. Only numeric values are
// read, so flags such as night_bonus are skipped, and of the keys only the eight tested below
// change the player. Skill values are scaled by 20 into skill points: crowd_score 0.15 from
// peak_hour raises skill_djing by 3, capped at 100.
void apply_unlock_effects(Player& p, const SkillDef& skill) {
    for (auto it = skill.effect.begin(); it != skill.effect.end(); ++it) {
        const std::string& key = it.key();
        if (!it.value().is_number()) continue;
        const double v = it.value().get<double>();
        if (key == "crowd_score") {
            p.skill_djing = std::min(100.0, p.skill_djing + v * 20);
        } else if (key == "track_quality") {
            p.skill_production = std::min(100.0, p.skill_production + v * 20);
        } else if (key == "rep_bonus") {
            p.reputation = std::min(100.0, p.reputation + v);
        } else if (key == "weekly_income") {
            p.weekly_income_bonus += v;
        } else if (key == "burnout_risk") {
            // long_mix lowers burnout by 10 once here, floored at 0; its weekly relief in
            // apply_weekly_skill_effects comes on top of this.
            p.burnout_risk = std::max(0.0, p.burnout_risk + v);
        } else if (key == "fan_gain") {
            // fan_gain is cut to a whole count before it is added.
            p.fans_social = add_count(p.fans_social, trunc_toward_zero(v));
        } else if (key == "all_city_rep") {
            // Without a city reputation record this effect is skipped, and the loop moves on to
            // the next key.
            if (!p.city_rep) continue;
            // City keys are copied out first so that add is never called while reps is being
            // walked. Only cities already present in reps gain the bonus, cut to int.
            std::vector<std::string> cities;
            for (auto c = p.city_rep->reps.begin(); c != p.city_rep->reps.end(); ++c)
                cities.push_back(c.key());
            for (const auto& city : cities) p.city_rep->add(city, static_cast<int>(v));
        } else if (key == "city_rep_berlin") {
            if (p.city_rep) p.city_rep->add("berlin", static_cast<int>(v));
        }
        // Every other effect only describes the skill; its lasting part
        // comes from get_skill_bonuses.
    }
}

}  // namespace

// Built once on first use and const afterwards, which keeps the pointers held by SKILL_BY_ID valid
// for the whole run.
const std::vector<SkillDef>& SKILLS() {
    static const std::vector<SkillDef> table = build_skills();
    return table;
}

const std::unordered_map<std::string, const SkillDef*>& SKILL_BY_ID() {
    // Maps each id to its entry in SKILLS; emplace keeps the first entry if two skills ever share
    // an id.
    static const std::unordered_map<std::string, const SkillDef*> index = [] {
        std::unordered_map<std::string, const SkillDef*> m;
        for (const auto& s : SKILLS()) m.emplace(s.id, &s);
        return m;
    }();
    return index;
}

// Returns null for an unknown id; check_unlock_skill and skill_name_or_id test for that.
const SkillDef* find_skill(const std::string& id) {
    const auto& index = SKILL_BY_ID();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Branch colours keyed like the ast values; they are fixed, so they are built once.
const Json& AST_COLORS() {
    static const Json colors = {{"mixing", "#FA4C29"},   {"produktion", "#00DCC8"},
                                {"business", "#FFDC3C"}, {"netzwerk", "#3CDC64"},
                                {"social", "#DC50A0"},   {"special", "#A050DC"}};
    return colors;
}

// Built on every call rather than cached, so the branch names follow the current language.
Json AST_NAMES() {
    return Json{{"mixing", t("st_ast_mixing")},     {"produktion", t("st_ast_produktion")},
                {"business", t("st_ast_business")}, {"netzwerk", t("st_ast_netzwerk")},
                {"social", t("st_ast_social")},     {"special", t("st_ast_special")}};
}

// Names and descriptions are translated from their keys at call time, never stored.
std::string SkillDef::name() const { return t(name_key); }
std::string SkillDef::desc() const { return t(desc_key); }
std::string EndgameGoal::name() const { return t(name_key); }
std::string EndgameGoal::desc() const { return t(desc_key); }

const std::vector<EndgameGoal>& ENDGAME_GOALS() {
    static const std::vector<EndgameGoal> table = build_goals();
    return table;
}

// Has an empty body; it takes the player but reads and changes nothing.
void init_skill_tree(Player&) {}

// Available points are earned minus spent, floored at 0: earned 5 and spent 7 give 0, not -2.
int calc_skill_points(const Player& player) {
    return std::max(0, player.skill_points_earned - player.skill_points_spent);
}

// The amount is added whatever the reason; only a non-empty reason is logged, as "+3 (reason)".
// The log keeps the newest 20 lines, so adding a 21st erases the oldest.
void earn_skill_points(Player& player, int amount, const std::string& reason) {
    player.skill_points_earned += amount;
    if (reason.empty()) return;
    auto& log = player.skill_point_log;
    log.push_back("+" + std::to_string(amount) + " (" + reason + ")");
    if (log.size() > 20) log.erase(log.begin(), log.end() - 20);
}

// Splits a logged line at the first " (" and requires a final ")"; lines in any other form come
// back unchanged. For "+2 (abc)" the reason is "abc". It is passed through retranslated together
// with the reason keys that process_weekly_skill_points awards under, and the line is rebuilt
// around the result.
std::string skill_log_line_now(const std::string& line) {
    static const std::vector<std::string> reasons = {"gig_great",        "gig_ok",           "skill_track_done",
                                                     "skill_remix_done", "skill_label_deal", "skill_resident_won",
                                                     "skill_gigs_milestone", "skill_gigs_big_milestone"};
    const auto open = line.find(" (");
    if (open == std::string::npos || line.empty() || line.back() != ')') return line;
    const std::string reason = line.substr(open + 2, line.size() - open - 3);
    return line.substr(0, open + 2) + retranslated(reason, reasons) + ")";
}

// Awards the week's skill points and returns their sum; each award also goes through
// earn_skill_points, so it is logged with a translated reason. The one-week flags for remix, label
// deal and residency are cleared once paid, while the track award compares _prod_done_week with
// current_week.
int process_weekly_skill_points(Player& p, int current_week,
                                const std::optional<std::string>& gig_result) {
    int total = 0;
    auto award = [&](int amount, const std::string& reason) {
        earn_skill_points(p, amount, reason);
        total += amount;
    };

    // An empty gig_result never equals a string, so a week without a gig earns nothing here, and
    // any result other than GREAT or OK earns nothing either.
    if (gig_result == "GREAT") {
        award(3, t("gig_great"));
    } else if (gig_result == "OK") {
        award(1, t("gig_ok"));
    }
    if (p._prod_done_week == current_week) award(2, t("skill_track_done"));
    if (p._remix_done_this_week) {
        award(2, t("skill_remix_done"));
        p._remix_done_this_week = false;
    }
    if (p._label_deal_this_week) {
        award(2, t("skill_label_deal"));
        p._label_deal_this_week = false;
    }

    // Each milestone pays once, however many weeks the count stays on it.
    // Without a marker (a loaded career) the count as it stands is taken as
    // already paid, so old milestones are not paid a second time.
    const int reached = p.gigs_played > 0 ? (p.gigs_played / 5) * 5 : 0;
    // For example, an unset marker and 27 gigs give reached 25, which is stored as the marker, so
    // no milestone is paid now.
    if (!p._skill_milestone_gigs) p._skill_milestone_gigs = reached;
    // Each step of 5 above the marker pays 1, and each multiple of 25 pays another 3: marker 10
    // and 27 gigs pay for 15, 20 and 25, that is 1 + 1 + 1 + 3 = 6.
    for (int m = *p._skill_milestone_gigs + 5; m <= reached; m += 5) {
        award(1, t("skill_gigs_milestone", {{"n", m}}));
        if (m % 25 == 0) award(3, t("skill_gigs_big_milestone", {{"n", m}}));
    }
    // max keeps the marker from falling if gigs_played ever drops, so milestones already paid stay
    // paid.
    p._skill_milestone_gigs = std::max(*p._skill_milestone_gigs, reached);

    if (p._resident_won_this_week) {
        award(3, t("skill_resident_won"));
        p._resident_won_this_week = false;
    }
    return total;
}

// Unknown condition names give false. berghain_3x_great counts GREAT results at the venue id
// berghain over the whole gig history.
bool check_special_condition(const Player& player, const std::string& condition) {
    if (condition == "berghain_3x_great") {
        int great = 0;
        for (const auto& g : player.gig_history)
            if (g.venue_id == "berghain" && g.result == "GREAT") ++great;
        return great >= 3;
    }
    if (condition == "track_went_viral") {
        return std::any_of(player.tracks.begin(), player.tracks.end(),
                           [](const Track& tr) { return tr.went_viral; });
    }
    if (condition == "stage3_50gigs") return player.stage >= 3 && player.gigs_played >= 50;
    return false;
}

// Returns no value when the unlock is allowed, otherwise a refusal. The checks run in a fixed
// order and the first failure wins: unknown id, already unlocked, too few points, a missing
// prerequisite, a missing cross prerequisite, an unlocked conflict, then an unmet special
// condition. For example, crowd_reading costs 3, so with 2 points free the refusal carries cost 3
// and avail 2.
Refusal check_unlock_skill(const Player& player, const std::string& skill_id) {
    const SkillDef* skill = find_skill(skill_id);
    if (!skill) return Outcome::refused("skill_not_found");
    if (is_unlocked(player, skill_id)) return Outcome::refused("skill_already_unlocked");
    const int avail = calc_skill_points(player);
    if (avail < skill->cost) return Outcome::refused("st_not_enough_pts", {{"cost", skill->cost}, {"avail", avail}});
    // Only the first missing prerequisite is named, even when several are missing.
    for (const auto& req : skill->required)
        if (!is_unlocked(player, req)) return Outcome::refused("skill_requires_name", {{"name", skill_name_or_id(req)}});
    for (const auto& req : skill->requires_also)
        if (!is_unlocked(player, req))
            return Outcome::refused("skill_requires_cross", {{"name", skill_name_or_id(req)}});
    for (const auto& other : skill->conflicts)
        if (is_unlocked(player, other)) return Outcome::refused("skill_conflict", {{"name", skill_name_or_id(other)}});
    if (!skill->special.empty() && !check_special_condition(player, skill->special)) {
        const std::string& c = skill->special;
        // Each known condition has its own message; an unknown one falls back to a general key.
        const char* key = c == "berghain_3x_great"  ? "skill_3great_bergwerk"
                          : c == "track_went_viral" ? "skill_track_viral"
                          : c == "stage3_50gigs"    ? "skill_stage3_gigs"
                                                    : "skill_condition_not_met";
        return Outcome::refused(key);
    }
    return std::nullopt;
}

// Runs the same checks as check_unlock_skill, so find_skill returns a skill below. The id is
// recorded, the cost is added to the spent points and the one-off effects are applied; on a
// refusal none of these happen.
Outcome unlock_skill(Player& player, const std::string& skill_id) {
    if (auto no = check_unlock_skill(player, skill_id)) return *no;
    const SkillDef& skill = *find_skill(skill_id);
    player.skill_tree_unlocked.push_back(skill_id);
    player.skill_points_spent += skill.cost;
    apply_unlock_effects(player, skill);
    return Outcome::ok("skill_unlocked", {{"name", skill.name()}});
}

}  // namespace tv
