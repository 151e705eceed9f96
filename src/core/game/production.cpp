/*
 * Runs a studio production from the week's start check to the named track. open_studio_session
 * gathers software, gear and genre and rolls the start crash; the three minigame phases each add
 * to the session quality, with incidents rolled between them; confirm_production books the
 * decisions and key, and finish_production turns the session into a Track plus a collection entry.
 * finish_figures is the single formula behind the expected quality, the preview and the final
 * result. The StudioSession carries all state between these calls, which must follow the phases in
 * order because every draw comes from the game's shared generator.
 */
#include "core/game/production.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/genres.hpp"
#include "core/content/names.hpp"
#include "core/economy/harmony.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/skill_effects.hpp"
#include "core/player/player.hpp"

namespace tv {

// Walks the catalogue in its own order and stops at the first row the player owns with a positive
// prod_quality, so catalogue order, not the player's list, decides between two owned programs. A
// matching row without crash_risk gets 0.15; no match keeps the unlicensed defaults.
ProductionSoftware production_software(const Player& p) {
    ProductionSoftware sw;
    for (const Json& row : get_software_catalog()) {
        const std::string id = rec::text(row, "id");
        if (std::find(p.software.begin(), p.software.end(), id) == p.software.end()) continue;
        if (!(rec::num(row, "prod_quality", 0.0) > 0)) continue;
        sw.unlicensed = false;
        sw.name = row_text(row);
        sw.quality = rec::num(row, "prod_quality", 0.3);
        sw.crash_risk = rec::num(row, "crash_risk", 0.15);
        break;
    }
    return sw;
}

// Each id is tested against all four words with no cap, so one id can score twice: "audio_monitor"
// gives 0.08 + 0.06 = 0.14, and two synth ids give 0.24.
double production_gear_bonus(const Player& p) {
    double bonus = 0;
    for (const std::string& id : p.prod_equipment) {
        if (id.find("synth") != std::string::npos) bonus += 0.12;
        if (id.find("drum") != std::string::npos) bonus += 0.10;
        if (id.find("monitor") != std::string::npos) bonus += 0.08;
        if (id.find("audio") != std::string::npos) bonus += 0.06;
    }
    return bonus;
}

double production_hours(const Player& p) { return rec::num(p.active_week_plan(), "production", 0.0); }

// Plays the three phase formulas with perfect scores (ratio 1.0 each). With gear 0.2 and software
// 0.3: beat 0.25 × 1.2 = 0.3, melody 0.3 × 1.2 = 0.36, mix min(1, 0.15 + 0.04 + 0.3) × 0.35 =
// 0.1715, together 0.8315.
double clean_session_quality(const Player& p) {
    const double gear = production_gear_bonus(p);
    const double software = production_software(p).quality;
    const double beat = 1.0 * 0.25 * (1 + gear);
    const double melody = 1.0 * 0.3 * (1 + gear);
    const double mix = std::min(1.0, software * 0.5 + gear * 0.2 + 1.0 * 0.3) * 0.35;
    return beat + melody + mix;
}

double expected_production_quality(const Player& p, const MarketSystem* market) {
    // The default choice is original sample, minimal structure and self mastering: quality 0.08 +
    // 0.05 − 0.03 = 0.10, hype −0.05. The key effects stay 0 and the genre stays empty, so the
    // trend bonus in finish_figures can never match here.
    const ProductionChoice preselected;
    FinishInputs in;
    in.session_quality = clean_session_quality(p);
    if (p._prod_style) in.style = utf8::to_lower(*p._prod_style);
    in.decision_quality = choice_quality(preselected);
    in.decision_hype = choice_hype(preselected);
    return finish_figures(p, in, market).quality;
}

Refusal check_start_production(const Player& p, int current_week) {
    if (production_hours(p) < PRODUCTION_MIN_HOURS) return Outcome::refused("produktion_min_hours");
    if (p._prod_done_week == current_week) return Outcome::refused("produktion_already_done", {}, "YELLOW");
    return std::nullopt;
}

Outcome start_production(Player& p, int current_week, const std::optional<std::string>& genre,
                         const std::string& style) {
    // The genre and style are stored before the check, so a refused start still leaves them for
    // the next open_studio_session.
    p._prod_genre = genre;
    p._prod_style = utf8::to_lower(style);
    if (Refusal no = check_start_production(p, current_week)) return *no;
    return Outcome::ok("");
}

const std::vector<StudioIncident>& STUDIO_INCIDENTS() {
    static const std::vector<StudioIncident> table{
        {"crash", "studio_incident_crash", "studio_dilemma_crash", "RED", -0.15},
        {"hdd", "studio_dilemma_title_hdd", "hdd_full_msg", "YELLOW", -0.08},
        {"flow", "studio_incident_flow", "event_inspiration", "GREEN", 0.20},
        {"gear", "studio_incident_equip", "studio_dilemma_equip", "YELLOW", -0.05},
        {"label", "studio_incident_label", "studio_dilemma_label", "GRAY3", -0.03},
    };
    return table;
}

StudioSession open_studio_session(const Player& p, const GameState& gs) {
    StudioSession s;
    s.software = production_software(p);
    s.gear_bonus = production_gear_bonus(p);
    s.gear_items = static_cast<int>(p.prod_equipment.size());
    // An empty genre string counts as none and falls through to the market trend, then to a random
    // genre from the list, then to Techno when the list is empty.
    if (p._prod_genre && !p._prod_genre->empty()) {
        s.genre = *p._prod_genre;
    } else {
        if (gs.market) s.genre = gs.market->get_trending_genre().first;
        if (s.genre.empty()) {
            const std::vector<std::string> genres = get_all_genres();
            s.genre = genres.empty() ? std::string("Techno") : rng().choice(genres);
        }
    }
    s.style = p._prod_style;
    // The start-crash roll is drawn only for an unlicensed session, since the && stops before
    // rng() when a licensed program was found.
    s.crashed = s.software.unlicensed && rng().random() < START_CRASH_CHANCE;
    return s;
}

void spend_crashed_session(Player& p, int current_week) { p._prod_done_week = current_week; }

// Bounds are inclusive: 35 and 65 give 1.0, 30 or 80 give 0.6, 19 or 90 give 0.2.
double beat_points(int bar_value) {
    if (bar_value >= 35 && bar_value <= 65) return 1.0;
    if (bar_value >= 20 && bar_value <= 80) return 0.6;
    return 0.2;
}

void finish_beat(StudioSession& s, const std::vector<double>& points) {
    double sum = 0;
    for (double v : points) sum += v;
    // No clicks give an average of 0 rather than a division by zero. Example: points 1.0, 0.6 and
    // 0.2 average 0.6; with gear 0.1 this adds 0.6 × 0.25 × 1.1 = 0.165.
    const double average = points.empty() ? 0.0 : sum / static_cast<double>(points.size());
    s.quality += average * 0.25 * (1 + s.gear_bonus);
}

const std::vector<std::string>& MELODY_NOTES() {
    static const std::vector<std::string> notes{"C", "D", "E", "G", "A"};
    return notes;
}

void draw_melody(StudioSession& s, double skill_production) {
    // Skill is truncated, floor-divided by 20 and kept within 0..3: skill 45 gives 2 extra notes
    // (6 in all), skill 100 gives 5, clamped to 3 (7 notes), and a negative skill gives none.
    const long long extra = std::clamp<long long>(floor_div(trunc_toward_zero(skill_production), 20), 0, 3);
    s.sequence.clear();
    for (long long i = 0; i < 4 + extra; ++i) s.sequence.push_back(rng().choice(MELODY_NOTES()));
}

int finish_melody(StudioSession& s, const std::vector<std::string>& input) {
    int correct = 0;
    // Notes are compared position by position up to the shorter list, so extra input is ignored
    // and missing input counts as wrong; the ratio is taken over the melody's length.
    for (size_t i = 0; i < s.sequence.size() && i < input.size(); ++i)
        if (input[i] == s.sequence[i]) ++correct;
    const double ratio = s.sequence.empty() ? 0.0 : double(correct) / double(s.sequence.size());
    s.quality += ratio * 0.3 * (1 + s.gear_bonus);
    return correct;
}

void draw_mix_bands(StudioSession& s) {
    s.bands.clear();
    for (int i = 0; i < 5; ++i) {
        MixBand b;
        b.start = static_cast<int>(rng().randint(5, 95));
        b.target = static_cast<int>(rng().randint(38, 62));
        s.bands.push_back(b);
    }
}

// The zone is the target ±8 inclusive: target 50 accepts 42..58.
bool band_in_zone(const MixBand& band, int value) { return std::abs(value - band.target) <= 8; }

double finish_mix(StudioSession& s, const std::vector<int>& values) {
    int in_zone = 0;
    for (size_t i = 0; i < s.bands.size() && i < values.size(); ++i)
        if (band_in_zone(s.bands[i], values[i])) ++in_zone;
    // Only pairs up to the shorter list are checked, but the ratio always divides by 5. Example: 3
    // bands in zone give 0.6; with software 0.3 and gear 0.2 the mix is min(1, 0.15 + 0.04 + 0.18)
    // = 0.37 and the session gains 0.1295.
    const double ratio = in_zone / 5.0;
    const double mix = std::min(1.0, s.software.quality * 0.5 + s.gear_bonus * 0.2 + ratio * 0.3);
    s.quality += mix * 0.35;
    return mix;
}

std::optional<StudioIncident> roll_studio_incident(const StudioSession& s) {
    const auto& table = STUDIO_INCIDENTS();
    std::vector<const StudioIncident*> came_up;
    // Entries are taken by position, so STUDIO_INCIDENTS must keep the order crash, hdd, flow,
    // gear, label. The crash roll is drawn only for unlicensed software; the other four are always
    // drawn, each independent of the others.
    if (s.software.unlicensed && rng().random() < s.software.crash_risk) came_up.push_back(&table[0]);
    if (rng().random() < 0.06) came_up.push_back(&table[1]);
    if (rng().random() < 0.04) came_up.push_back(&table[2]);
    // The roll is drawn before the gear count is checked, so a session without gear still uses up
    // this draw.
    if (rng().random() < 0.05 && s.gear_items > 0) came_up.push_back(&table[3]);
    if (rng().random() < 0.03) came_up.push_back(&table[4]);
    if (came_up.empty()) return std::nullopt;
    // When several came up, one is picked with equal weight and the rest are dropped.
    return *rng().choice(came_up);
}

void apply_studio_incident(StudioSession& s, const StudioIncident& incident) {
    // The clamp also cuts a phase total above 1.0: 1.1 plus flow's 0.20 ends at 1.0, and a crash
    // on 0.1 ends at 0.
    s.quality = clamp(s.quality + incident.effect, 0.0, 1.0);
}

// ---- Phase 4 ----------------------------------------------------------------

const std::vector<ProductionOption>& PRODUCTION_OPTIONS() {
    // Each row is group, id, quality, hype and money; a negative money is a cost, so studio
    // mastering costs 50 and online mastering 20.
    static const std::vector<ProductionOption> table{
        {"prod_sample_label", "prod_sample_original", 0.08, 0, 0},
        {"prod_sample_label", "prod_sample_bought", -0.05, 0.05, 0},
        {"prod_sample_label", "prod_sample_classic", 0, 0.03, 0},
        {"prod_structure_label", "prod_structure_minimal", 0.05, -0.05, 0},
        {"prod_structure_label", "prod_structure_peak", -0.03, 0.10, 0},
        {"prod_structure_label", "prod_structure_journey", 0.07, 0.02, 0},
        {"prod_master_label", "prod_master_self", -0.03, 0, 0},
        {"prod_master_label", "prod_master_studio", 0.10, 0.05, -50},
        {"prod_master_label", "prod_master_online", 0.03, 0.02, -20},
    };
    return table;
}

// Keeps the offer order of KEY_CHOICE_EFFECTS and lists each choice whose min_skill the player's
// production skill reaches or equals.
std::vector<std::string> key_choices_for(const Player& p) {
    std::vector<std::string> out;
    for (const KeyChoiceEffect& k : KEY_CHOICE_EFFECTS())
        if (p.skill_production >= k.min_skill) out.push_back(k.choice);
    return out;
}

namespace {

// The selected options; an id that names no option counts for nothing.
std::vector<const ProductionOption*> selected(const ProductionChoice& c) {
    std::vector<const ProductionOption*> out;
    for (const ProductionOption& o : PRODUCTION_OPTIONS())
        if (o.id == c.sample || o.id == c.structure || o.id == c.master) out.push_back(&o);
    return out;
}

template <class Field>
double sum_of(const ProductionChoice& c, Field field) {
    double sum = 0;
    // field is a pointer to a ProductionOption member, which lets one loop sum quality, hype or
    // money.
    for (const ProductionOption* o : selected(c)) sum += o->*field;
    return sum;
}

}  // namespace

double choice_quality(const ProductionChoice& c) { return sum_of(c, &ProductionOption::quality); }
double choice_hype(const ProductionChoice& c) { return sum_of(c, &ProductionOption::hype); }
double choice_cost(const ProductionChoice& c) { return sum_of(c, &ProductionOption::money); }

ProductionResult preview_result(const Player& p, const StudioSession& s, const ProductionChoice& c,
                                const MarketSystem* market) {
    FinishInputs in;
    in.session_quality = s.quality;
    in.style = s.style;
    in.decision_quality = choice_quality(c);
    in.decision_hype = choice_hype(c);
    // If several entries share the chosen key, the last match sets the values; no match leaves
    // both at 0. The style factor keeps its default 1.1 because nothing draws it here.
    for (const KeyChoiceEffect& k : KEY_CHOICE_EFFECTS())
        if (k.choice == c.key) {
            in.key_quality = k.quality;
            // The experimental key's hype is drawn at the confirmation.
            in.key_hype = k.choice == "experimental" ? 0.0 : k.hype;
        }
    in.genre = s.genre;
    return finish_figures(p, in, market);
}

Refusal check_confirm_production(const Player& p, const ProductionChoice& c) {
    const double cost = choice_cost(c);
    // Only a net cost is checked: with studio mastering (−50) and money 40 the check refuses, with
    // money 50 it passes.
    if (cost < 0 && p.money < -cost) return Outcome::refused("shop_no_money");
    return std::nullopt;
}

ProductionResult finish_figures(const Player& p, const FinishInputs& in, const MarketSystem* market) {
    const SkillBonuses bonus = get_skill_bonuses(p);
    // Example: prod quality 0.5 and session 0.8 give 0.2 + 0.48 = 0.68; the commercial style makes
    // it 0.748; with no skill bonus and the default decisions (+0.10) it ends at 0.848.
    double q = p.prod_quality() * 0.4 + in.session_quality * 0.6;
    if (in.style == "experimental") q *= in.style_factor;
    else if (in.style == "commercial") q = std::min(1.0, q * 1.1);
    // Each step is held within 0.05..1.0, so the skill bonus is clamped before the decisions and
    // key are added.
    q = std::max(0.05, std::min(1.0, q + bonus.track_quality_bonus));
    q = std::max(0.05, std::min(1.0, q + in.decision_quality + in.key_quality));

    // Continuing the example: hype 0.848 × 0.8 = 0.6784, plus the default decisions' −0.05 gives
    // 0.6284, and a trending genre match at popularity 0.4 adds 0.1 for 0.7284.
    double h = q * 0.8;
    h = std::min(1.0, h + bonus.release_hype_bonus + in.decision_hype + in.key_hype);
    if (market) {
        const auto [trend, popularity] = market->get_trending_genre();
        // An empty trend never matches, even when the genre is empty too.
        if (!trend.empty() && trend == in.genre) h = std::min(1.0, h + popularity * 0.25);
    }
    // A weak track with bad choices ends at no hype, never below.
    return {q, std::max(0.0, h)};
}

ProductionResult production_result(const Player& p, const StudioSession& s, const MarketSystem* market) {
    FinishInputs in;
    in.session_quality = s.quality;
    in.style = s.style;
    // Drawn only for an experimental production, as always.
    if (s.style == "experimental") in.style_factor = rng().uniform(0.8, 1.4);
    in.decision_quality = s.decision_quality;
    in.decision_hype = s.decision_hype;
    in.key_quality = s.key_quality;
    in.key_hype = s.key_hype;
    in.genre = s.genre;
    return finish_figures(p, in, market);
}

std::pair<int, int> production_entry_tempo(const std::string& genre) {
    static const std::vector<std::pair<std::string, std::pair<int, int>>> table{
        {"Techno", {130, 150}},     {"Industrial", {140, 160}},     {"House", {118, 128}},
        {"Tech House", {122, 132}}, {"Minimal", {125, 135}},        {"Melodic Techno", {120, 135}},
        {"Dark Techno", {135, 150}}, {"Deep House", {118, 125}},    {"Acid", {125, 145}},
    };
    // Unknown or custom genres fall back to 120..150 BPM.
    for (const auto& [name, range] : table)
        if (name == genre) return range;
    return {120, 150};
}

namespace {

void finish_production(Player& p, StudioSession& s, GameState& gs) {
    // After the experimental factor inside production_result, the draws here follow in this order:
    // title word, number, skill gain, entry tempo.
    s.phase = 5;
    const ProductionResult r = production_result(p, s, gs.market.get());
    const std::string word = rng().choice(TRACK_TITLES());
    char number[8];
    // The number is zero-padded to three digits (7 gives "007"), which fits the 8-byte buffer.
    std::snprintf(number, sizeof number, "%03lld", rng().randint(1, 999));
    s.default_title = word + " " + number;

    const int week = gs.current_week;
    Track track(s.default_title, s.genre, r.quality, p.name, week);
    track.hype = r.hype;
    if (s.style) track.style = *s.style;
    track.key = s.key;
    p.tracks.push_back(std::move(track));
    // The index is recorded right after push_back so that name_production can find this track
    // again.
    s.track_index = p.tracks.size() - 1;

    // Both the week marker that check_start_production compares and the this-week flag are set.
    p._prod_done_week = week;
    p._prod_done_this_week = true;
    // Burnout rises by 3 and skill by 0.3..1.2, each capped at 100.
    p.burnout_risk = std::min(100.0, p.burnout_risk + 3);
    p.skill_production = std::min(100.0, p.skill_production + rng().uniform(0.3, 1.2));

    const auto [lo, hi] = production_entry_tempo(s.genre);
    Json entry = Json::object();
    entry["title"] = s.default_title;
    entry["artist"] = p.name;
    entry["genre"] = s.genre;
    // The clubs match collection entries by genre; a production style such
    // as "standard" would match none.
    entry["style"] = s.genre;
    entry["quality"] = r.quality;
    entry["hype"] = r.hype;
    // The tempo is drawn within the genre's range and rounded to one decimal.
    entry["bpm"] = round_half_even(rng().uniform(lo, hi), 1);
    // Energy follows hype: hype 0.5 gives 0.55, and hype 1.0 is capped at 1.0.
    entry["energy"] = std::min(1.0, r.hype * 0.9 + 0.1);
    entry["key"] = s.key;
    entry["label"] = "";
    entry["year"] = std::to_string(gs.current_year());
    entry["cover_b64"] = "";
    entry["price"] = 0.0;
    entry["week_bought"] = week;
    entry["track_type"] = "own_production";
    p.music_library.push_back(std::move(entry));
}

}  // namespace

Outcome confirm_production(Player& p, StudioSession& s, const ProductionChoice& c, GameState& gs) {
    // The money check comes first, so a refusal leaves the session untouched; after it the key
    // draw happens before the cost is booked and the track is finished.
    if (Refusal no = check_confirm_production(p, c)) return *no;
    s.phase = 4;
    s.decision_quality = choice_quality(c);
    s.decision_hype = choice_hype(c);
    auto [key_quality, key_hype, key] = apply_key_choice(c.key, s.genre, gs.market.get());
    s.key_quality = key_quality;
    s.key_hype = key_hype;
    s.key = key;
    book_money(p, choice_cost(c), "Studio", tx_text("tx_studio_choices"));
    finish_production(p, s, gs);
    return Outcome::ok("session_done");
}

Outcome name_production(Player& p, const StudioSession& s, const std::string& input) {
    // A session without a finished track, or with an index past the end of the player's tracks, is
    // refused with an empty message key.
    if (!s.track_index || *s.track_index >= p.tracks.size()) return Outcome::refused("");
    Track& track = p.tracks[*s.track_index];
    const std::string trimmed = utf8::strip(input);
    // Input that strips to nothing keeps the default title; longer input is cut to 60 by
    // utf8::truncate.
    const std::string title = trimmed.empty() ? s.default_title : utf8::truncate(trimmed, 60);
    if (!p.music_library.empty()) {
        // The collection entry is renamed only while it is still the last entry, is an own
        // production and carries the track's old title; the title is compared before the track
        // itself is renamed below.
        Json& last = p.music_library.back();
        if (rec::text(last, "track_type") == "own_production" && rec::text(last, "title") == track.title)
            last["title"] = title;
    }
    track.title = title;
    return Outcome::ok("msg_track_produced",
                       {{"title", title}, {"quality", round_half_even_int(track.quality * 100)}});
}

}  // namespace tv
