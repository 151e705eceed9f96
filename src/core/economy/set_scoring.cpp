/*
 * Scores a DJ set against a venue and turns the result into a gig outcome. get_venue_profile finds
 * the wanted styles and BPM range, trying the given venue data, a fixed table, the venue list, the
 * world clubs and a default in that order. calc_set_score combines style fit, mean tempo, hype,
 * tempo steps and key harmony into a 0..1 score with a label and warnings. judge_set blends that
 * score with the crowd score for a booking. Sets are stored on the player per booking under the
 * string from booking_key.
 */
#include "core/economy/set_scoring.hpp"

#include <cmath>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <optional>

#include "core/economy/harmony.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/named_format.hpp"
#include "core/base/record_fields.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"

namespace tv {

// Keyed by normalized venue id. The `_default` row must stay last because get_venue_profile
// returns the table's last row as its fallback; its empty style list lets every track fit.
const std::vector<std::pair<std::string, VenueGenreProfile>>& VENUE_GENRE_PROFILES() {
    static const std::vector<std::pair<std::string, VenueGenreProfile>> table{
        {"berghain", {{"Industrial", "Dark Techno", "Industrial Techno"}, 135, 150}},
        {"tresor", {{"Techno", "Detroit Techno", "Acid Techno"}, 130, 148}},
        {"about_blank", {{"Techno", "EBM", "Industrial"}, 128, 145}},
        {"watergate", {{"Melodic Techno", "Tech House", "House"}, 122, 138}},
        {"kater_blau", {{"Melodic Techno", "Deep House", "House"}, 118, 135}},
        {"ohm_berlin", {{"Techno", "Minimal Techno", "Detroit Techno"}, 125, 140}},
        {"kiezkeller", {{"Techno", "House", "Minimal Techno"}, 118, 138}},
        {"rote_sonne", {{"Techno", "Minimal Techno", "House"}, 120, 138}},
        {"hafenklang", {{"Techno", "House", "Minimal Techno"}, 120, 138}},
        {"club_bahnhof", {{"Techno", "House", "Minimal Techno"}, 120, 140}},
        {"_default", {{}, 100, 180}},
    };
    return table;
}

namespace {

// Missing or non-array `styles` gives an empty list; non-string items are skipped.
std::vector<std::string> styles_of(const Json& row) {
    std::vector<std::string> styles;
    auto it = row.find("styles");
    if (it == row.end() || !it->is_array()) return styles;
    for (const auto& s : *it)
        if (s.is_string()) styles.push_back(s.get<std::string>());
    return styles;
}

// Stays at 125..145 unless the first two items are both numbers; the order of the two is not
// checked.
void read_bpm_range(const Json& row, VenueGenreProfile& profile) {
    profile.bpm_lo = 125;
    profile.bpm_hi = 145;
    auto it = row.find("bpm_range");
    if (it != row.end() && it->is_array() && it->size() >= 2 && (*it)[0].is_number() &&
        (*it)[1].is_number()) {
        profile.bpm_lo = (*it)[0].get<double>();
        profile.bpm_hi = (*it)[1].get<double>();
    }
}

// Example: "Kater Blau" and "kater-blau" both become "kater_blau".
std::string normalized_id(const std::string& venue_id) {
    std::string id = utf8::to_lower(venue_id);
    for (char& c : id)
        if (c == ' ' || c == '-') c = '_';
    return id;
}

// Accepts numbers and numeric strings after stripping, so " 128 " reads as 128. "128bpm" and an
// empty string read as nothing, because strtod must consume the whole text.
std::optional<double> number_field(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) {
        const std::string s = utf8::strip(it->get<std::string>());
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (end && *end == '\0') return v;
    }
    return std::nullopt;
}

// Words are split at any white space, so a tag written with a no-break
// space ("Acid\u00a0Jazz") still has "acid" as its first word.
std::string first_word(const std::string& s) {
    const std::u32string cps = utf8::decode(utf8::strip(s));
    size_t end = 0;
    while (end < cps.size() && !utf8::is_space(cps[end])) ++end;
    return utf8::encode(std::u32string_view(cps).substr(0, end));
}

// A style fits when it matches exactly, when either text contains the other, or when both share a
// first word. Examples: "dark techno" fits "Techno" by containment, and "acid house" fits "Acid
// Techno" by its first word. An empty text on either side is contained in the other, so it always
// fits.
bool style_fits(const std::string& style, const std::string& wanted) {
    const std::string a = utf8::to_lower(utf8::strip(style));
    const std::string b = utf8::to_lower(utf8::strip(wanted));
    if (a == b) return true;
    if (a.find(b) != std::string::npos || b.find(a) != std::string::npos) return true;
    const std::string fa = first_word(a);
    return !fa.empty() && fa == first_word(b);
}

// Whole numbers are passed as integers, so the warning shows 125 and not 125.0.
TValue whole_or_fraction(double x) {
    if (x == std::floor(x) && std::fabs(x) < 1e15) return TValue(static_cast<long long>(x));
    return TValue(x);
}

// Non-object entries are dropped, so every count and average below refers only to track records.
std::vector<Json> records_only(const std::vector<Json>& tracks) {
    std::vector<Json> records;
    records.reserve(tracks.size());
    for (const auto& t : tracks)
        if (t.is_object()) records.push_back(t);
    return records;
}

}  // namespace

// Venue data counts only when it lists styles, and then its own BPM range or the default is used.
// Venue-list rows always get 125..145, even when they hold a range. Exceptions from the list
// lookups are swallowed, and the search moves on to the next source.
VenueGenreProfile get_venue_profile(const std::string& venue_id, const Json* venue_data) {
    if (venue_data && venue_data->is_object()) {
        auto styles = styles_of(*venue_data);
        if (!styles.empty()) {
            VenueGenreProfile p;
            p.styles = std::move(styles);
            read_bpm_range(*venue_data, p);
            return p;
        }
    }
    // Only the table lookup uses the normalized id; the venue list and the world clubs compare the
    // raw id.
    const std::string key = normalized_id(venue_id);
    for (const auto& [id, profile] : VENUE_GENRE_PROFILES())
        if (id == key) return profile;

    try {
        for (const auto& v : get_venues()) {
            if (rec::text(v, "id") != venue_id) continue;
            auto styles = styles_of(v);
            if (styles.empty()) continue;
            VenueGenreProfile p;
            p.styles = std::move(styles);
            p.bpm_lo = 125;
            p.bpm_hi = 145;
            return p;
        }
    } catch (const std::exception&) {
    }
    try {
        const Json clubs = get_world_clubs();
        for (auto city = clubs.begin(); city != clubs.end(); ++city) {
            if (!city->is_array()) continue;
            for (const auto& club : *city) {
                if (!club.is_object() || rec::text(club, "id") != venue_id) continue;
                auto styles = styles_of(club);
                if (styles.empty()) continue;
                VenueGenreProfile p;
                p.styles = std::move(styles);
                read_bpm_range(club, p);
                return p;
            }
        }
    } catch (const std::exception&) {
    }
    return VENUE_GENRE_PROFILES().back().second;
}

bool track_fits_venue(const Json& track, const VenueGenreProfile& profile) {
    if (profile.styles.empty()) return true;
    // The track's `style` is used, then `genre`, then "Techno", so a track without either still
    // gets judged.
    std::string style = track.is_object() ? rec::text(track, "style") : std::string();
    if (style.empty() && track.is_object()) style = rec::text(track, "genre");
    if (style.empty()) style = "Techno";
    style = utf8::to_lower(style);
    for (const auto& wanted : profile.styles)
        if (style_fits(style, wanted)) return true;
    return false;
}

SetScore calc_set_score(const std::vector<Json>& tracks, const std::string& venue_id,
                        const Json* venue_data) {
    const std::vector<Json> records = records_only(tracks);
    // An empty set scores 0 and a set of fewer than 5 records a flat 0.15; neither looks at the
    // venue.
    if (records.empty()) return {0.0, t("set_lbl_no_set"), {t("set_warn_no_tracks")}};
    const long long n = static_cast<long long>(records.size());
    if (n < 5) return {0.15, t("set_lbl_zu_wenig"), {t("set_warn_min_tracks", {{"n", n}})}};

    const VenueGenreProfile profile = get_venue_profile(venue_id, venue_data);
    SetScore result;

    long long fitting = 0;
    for (const auto& r : records)
        if (track_fits_venue(r, profile)) ++fitting;
    const double genre_ratio =
        profile.styles.empty() ? 1.0 : static_cast<double>(fitting) / static_cast<double>(n);

    std::vector<double> tempos;
    for (const auto& r : records) {
        // Tracks without a readable BPM, or with BPM 0, leave the tempo and coherence parts but
        // still count in the style and hype parts.
        auto bpm = number_field(r, "bpm");
        if (bpm && *bpm != 0.0) tempos.push_back(*bpm);
    }
    double tempo_match = 0.5;
    double mean_tempo = 0.0;
    if (tempos.empty()) {
        result.warnings.push_back(t("set_warn_bpm_unknown"));
    } else {
        double sum = 0.0;
        for (double b : tempos) sum += b;
        mean_tempo = sum / static_cast<double>(tempos.size());
        // Example: range 128..145 with mean 150 gives a middle of 136.5, a distance of 13.5 and a
        // match of 1 − 0.675 = 0.325.
        if (mean_tempo >= profile.bpm_lo && mean_tempo <= profile.bpm_hi)
            tempo_match = 1.0;
        else
            // Measured from the middle of the range: a set just outside a
            // wide range is judged harder than one outside a narrow range.
            tempo_match = std::max(
                0.0, 1 - std::fabs(mean_tempo - (profile.bpm_lo + profile.bpm_hi) / 2) / 20);
    }

    double hype_sum = 0.0;
    // A record without a readable hype counts as 0.5.
    for (const auto& r : records) hype_sum += number_field(r, "hype").value_or(0.5);
    const double hype = hype_sum / static_cast<double>(n);

    double coherence = 0.5;
    // Uses the mean absolute step between consecutive known tempos; steps of 4 and 6 give a mean
    // of 5 and a coherence of 0.75. Tracks without a tempo are skipped, so a step can span them.
    if (tempos.size() >= 2) {
        double steps = 0.0;
        for (size_t i = 0; i + 1 < tempos.size(); ++i) steps += std::fabs(tempos[i + 1] - tempos[i]);
        coherence = std::max(0.0, 1 - steps / static_cast<double>(tempos.size() - 1) / 20);
    }

    const double harmony = set_harmony_score(records);
    const auto harmony_warnings = set_harmony_warnings(records);
    // At most two harmony warnings are kept.
    for (size_t i = 0; i < harmony_warnings.size() && i < 2; ++i)
        result.warnings.push_back(harmony_warnings[i]);

    // The weights add up to 1. Example: all parts at 1 except hype at 0.5 give 0.4 + 0.25 + 0.1 +
    // 0.05 + 0.1 = 0.9.
    result.score = round_half_even(
        0.4 * genre_ratio + 0.25 * tempo_match + 0.2 * hype + 0.05 * coherence + 0.1 * harmony, 3);

    // Names how many records miss the venue's styles, once under half of them fit.
    if (genre_ratio < 0.5)
        result.warnings.push_back(t("set_warn_off_sound", {{"n", n - fitting}}));
    if (!tempos.empty()) {
        if (mean_tempo < profile.bpm_lo)
            result.warnings.push_back(t("set_warn_bpm_low", {{"bpm", round_half_even_int(mean_tempo)},
                                                             {"lo", whole_or_fraction(profile.bpm_lo)}}));
        else if (mean_tempo > profile.bpm_hi)
            result.warnings.push_back(t("set_warn_bpm_high", {{"bpm", round_half_even_int(mean_tempo)},
                                                              {"hi", whole_or_fraction(profile.bpm_hi)}}));
    }

    // Labels come from the rounded score, so 0.8499 rounded to 0.85 counts as perfect.
    if (result.score >= 0.85)
        result.label = t("set_lbl_perfekt");
    else if (result.score >= 0.7)
        result.label = t("set_lbl_stark");
    else if (result.score >= 0.55)
        result.label = t("set_lbl_solide");
    else if (result.score >= 0.35)
        result.label = t("set_lbl_schwach");
    else
        result.label = t("set_lbl_unpassend");
    return result;
}

namespace {

// The set stored under `key` judged for the venue; `venue_name` only names
// the club in the praise.
std::pair<double, std::string> judge_set(const Player& player, const std::string& key,
                                         const std::string& venue_id, const std::string& venue_name_given,
                                         double base_crowd_score) {
    // b is the crowd score without the set. Without a stored set the gig gets 45% of it, never
    // less than 0.05.
    const double b = base_crowd_score;
    const std::vector<Json> set = records_only(get_set_for_booking(player, key));
    if (set.empty())
        return {std::max(0.05, 0.45 * b), t("set_gig_no_tracks")};

    // The gig is judged by the offer's venue id alone, as the set planner
    // showed it to the player.
    const SetScore verdict = calc_set_score(set, venue_id);
    const double s = verdict.score;
    // Fewer than 5 tracks ignores the set score: 65% of the crowd score, at least 0.1.
    if (set.size() < 5)
        return {std::max(0.1, 0.65 * b), t("set_gig_too_few", {{"n", set.size()}})};

    const std::string first_warning = verdict.warnings.empty() ? "" : verdict.warnings.front();
    // Four bands blend the crowd score b with set score s. Example with b = 0.6: s = 0.8 gives
    // 0.33 + 0.36 + 0.05 = 0.74; s = 0.6 gives 0.6; s = 0.4 gives 0.54; s = 0.2 gives 0.37.
    if (s >= 0.75) {
        const std::string venue_name = venue_name_given.empty() ? t("set_gig_the_club") : venue_name_given;
        return {round_half_even(std::min(1.0, 0.55 * b + 0.45 * s + 0.05), 3),
                t("set_gig_perfect", {{"venue", venue_name}, {"label", verdict.label}})};
    }
    if (s >= 0.5) return {round_half_even(0.6 * b + 0.4 * s, 3), t("set_gig_ok", {{"label", verdict.label}})};
    if (s >= 0.3)
        return {round_half_even(std::max(0.1, 0.7 * b + 0.3 * s), 3),
                t("set_gig_genre_off", {{"warning", first_warning}})};
    return {round_half_even(std::max(0.05, 0.55 * b + 0.2 * s), 3),
            t("set_gig_wrong_sound", {{"warning", first_warning}})};
}

}  // namespace

std::pair<double, std::string> apply_set_to_gig(Player& player, const Json& offer,
                                                double base_crowd_score, const Json* /*venue_data*/) {
    // The set is looked up under the offer's id in booking_key form, or under the venue id when
    // the offer has no id or a null one.
    const std::string venue_id = rec::text(offer, "venue_id");
    std::string key;
    if (offer.is_object() && offer.contains("id") && !offer["id"].is_null())
        key = booking_key(offer["id"]);
    else
        key = venue_id;
    return judge_set(player, key, venue_id, rec::text(offer, "venue_name"), base_crowd_score);
}

std::pair<double, std::string> apply_set_to_gig(Player& player, const BookingOffer& offer,
                                                double base_crowd_score, const Json* /*venue_data*/) {
    return judge_set(player, offer.set_key(), offer.venue_id, offer.venue_name, base_crowd_score);
}

// Strings stay as they are, integers become decimal text (7 gives "7"), floats go through
// float_repr, null becomes "None" and anything else is dumped as JSON text. Saving and loading
// must both build keys this way, or a saved set is not found again.
std::string booking_key(const Json& booking_id) {
    if (booking_id.is_string()) return booking_id.get<std::string>();
    if (booking_id.is_number_integer()) return std::to_string(booking_id.get<long long>());
    if (booking_id.is_number_float()) return float_repr(booking_id.get<double>());
    if (booking_id.is_null()) return "None";
    return dump_json(booking_id, -1);
}

void init_booking_sets(Player& /*player*/) {
    // Every player record carries its (possibly empty) set map from the start.
}

// Returns a copy; a booking without a set gives an empty list.
std::vector<Json> get_set_for_booking(const Player& player, const std::string& booking_id) {
    auto it = player.booking_sets.find(booking_id);
    if (it == player.booking_sets.end()) return {};
    return it->second;
}

// Saving an empty set deletes the entry, so an empty set and no set look the same to
// get_set_for_booking.
void save_set_for_booking(Player& player, const std::string& booking_id,
                          const std::vector<Json>& tracks) {
    if (tracks.empty())
        player.booking_sets.erase(booking_id);
    else
        player.booking_sets[booking_id] = tracks;
}

}  // namespace tv
