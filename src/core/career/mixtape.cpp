/*
 * Scores mixtape tracklists against a club's sound profile, estimates the chance that a residency
 * application draws an invitation, and picks which residency clubs a player sees.
 * calc_mixtape_quality fills in missing tempo and energy from per-style fallbacks, then blends six
 * sub-scores into a 0..100 score and a letter grade. The club list joins the built-in rows with
 * custom clubs from the world data. get_available_resident_clubs filters that list by stage,
 * reputation and gig count, then shuffles it with a seed built from the player name and the
 * four-week cycle. It caches the result on the player, so calls in the same cycle return the same
 * list minus clubs the player is already tied to, and refresh_resident_cache drops the cache once
 * the cycle moves on.
 */
#include "core/career/mixtape.hpp"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/base/numbers.hpp"
#include "core/player/player.hpp"
#include "core/base/random.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/world_venues.hpp"

namespace tv {

namespace {

// Sound profiles keyed by club id and searched linearly by get_club_profile. The `_default` row
// must stay last, because an unknown id falls back to profiles.back().
const std::vector<std::pair<std::string, ClubProfile>>& club_profiles() {
    static const std::vector<std::pair<std::string, ClubProfile>> profiles = {
        {"kiezkeller", {{"Techno", "House", "Minimal"}, 118, 138, 0.4}},
        {"rote_sonne", {{"Techno", "Minimal", "House"}, 120, 138, 0.45}},
        {"club_bahnhof", {{"Techno", "House", "Minimal"}, 120, 140, 0.45}},
        {"berghain", {{"Industrial", "Dark Techno", "Techno"}, 135, 150, 0.75}},
        {"tresor", {{"Techno", "Detroit Techno", "Acid"}, 130, 148, 0.65}},
        {"watergate", {{"Melodic Techno", "Tech House", "Minimal"}, 122, 138, 0.5}},
        {"sisyphos", {{"Techno", "House", "Melodic Techno"}, 120, 140, 0.5}},
        {"about_blank", {{"Techno", "EBM", "Industrial"}, 128, 145, 0.6}},
        {"ohm", {{"Techno", "Minimal", "Detroit Techno"}, 125, 140, 0.55}},
        {"kitkat", {{"Techno", "EBM", "Industrial"}, 128, 145, 0.6}},
        {"kater_blau", {{"Melodic Techno", "House", "Minimal"}, 118, 135, 0.45}},
        {"uebel", {{"Techno", "Industrial"}, 130, 148, 0.65}},
        {"hafenklang", {{"Techno", "House", "Minimal"}, 120, 138, 0.5}},
        {"bootshaus", {{"Techno", "Tech House"}, 128, 145, 0.65}},
        {"odonien", {{"Techno", "Melodic Techno"}, 122, 140, 0.55}},
        {"blitz", {{"Techno", "Minimal", "Detroit Techno"}, 125, 142, 0.55}},
        {"harry_klein", {{"Techno", "Minimal", "Acid"}, 125, 140, 0.55}},
        {"_default", {{"Techno"}, 120, 150, 0.5}},
    };
    return profiles;
}

// Key of a residency row: `id`, else `club_id`.
std::string club_key(const Json& club) {
    // Built-in rows carry only club_id, while mapped custom rows carry both keys, so this reads
    // either form. A row with neither key gives an empty key.
    std::string id = rec::text(club, "id", "");
    return id.empty() ? rec::text(club, "club_id", "") : id;
}

// Tempo and energy a track without its own values stands in with.
std::pair<double, double> fallback_bpm_range(const std::string& style) {
    // A style not listed here, such as "EBM" or "Detroit Techno", draws from 128..145.
    // calc_mixtape_quality draws uniformly inside the range and rounds to one decimal.
    static const std::map<std::string, std::pair<double, double>> ranges = {
        {"Techno", {135, 145}},       {"Industrial", {145, 155}},    {"Acid", {130, 140}},
        {"Minimal", {128, 132}},      {"Melodic Techno", {125, 132}}, {"Dark Techno", {138, 148}},
        {"House", {122, 126}},        {"Deep House", {120, 124}},    {"Tech House", {125, 130}},
    };
    auto it = ranges.find(style);
    return it != ranges.end() ? it->second : std::pair<double, double>{128, 145};
}

// calc_mixtape_quality adds 0.1 × hype to this base: a Minimal track with hype 0.5 gets 0.45 +
// 0.05 = 0.50. Unlisted styles start from 0.65.
double fallback_energy_base(const std::string& style) {
    static const std::map<std::string, double> bases = {
        {"Techno", 0.7},  {"Industrial", 0.85}, {"Acid", 0.75},         {"Minimal", 0.45},
        {"Melodic Techno", 0.55}, {"Dark Techno", 0.8}, {"House", 0.6},
    };
    auto it = bases.find(style);
    return it != bases.end() ? it->second : 0.65;
}

// Mean over the half-open range [from, to). An empty range gives 0 instead of dividing by zero.
double mean(const std::vector<double>& v, size_t from, size_t to) {
    if (to <= from) return 0.0;
    double s = 0.0;
    for (size_t i = from; i < to; ++i) s += v[i];
    return s / static_cast<double>(to - from);
}

// Builds a built-in residency row. It sets club_id but never id, which is why club_key falls back
// to club_id.
Json make_club(const char* id, const char* name, int min_stage, int min_rep, int base_fee, int max_fee,
               const char* personality, int prestige) {
    Json c = Json::object();
    c["club_id"] = id;
    c["club_name"] = name;
    c["min_stage"] = min_stage;
    c["min_rep"] = min_rep;
    c["base_fee"] = base_fee;
    c["max_fee"] = max_fee;
    c["personality"] = personality;
    c["prestige"] = prestige;
    return c;
}

// First non-empty text of the keys, in order.
std::string first_text(const Json& d, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        std::string v = rec::text(d, k, "");
        if (!v.empty()) return v;
    }
    // When every key is missing or empty the result is empty, and map_custom_club then stores an
    // empty club name.
    return "";
}

// Converts a user-defined club from the world data into the residency row form. The id is written
// to both id and club_id, so club_key and the club_id lookups agree. Missing fields get defaults:
// min_rep 5, min_stage 0, base fee 100, prestige 1, "fair", Techno only, and 125..145 BPM. The
// `_custom` flag makes get_available_resident_clubs show the club ahead of the shuffled built-ins.
Json map_custom_club(const Json& club, const std::string& city) {
    Json m = Json::object();
    const std::string id = rec::text(club, "id", "");
    const std::string name = first_text(club, {"club_name", "name_de", "name"});
    m["id"] = id;
    m["club_id"] = id;
    m["club_name"] = name;
    m["club_name_de"] = rec::text(club, "name_de", name);
    m["club_name_en"] = rec::text(club, "name_en", name);
    m["city"] = city;
    m["min_rep"] = club.contains("min_rep") ? club["min_rep"] : Json(5);
    m["min_stage"] = club.contains("min_stage") ? club["min_stage"] : Json(0);
    // base_fee wins over fee_base. Either is copied as stored, so a non-numeric value passes
    // through unchanged.
    Json base = club.contains("base_fee") ? club["base_fee"]
                : club.contains("fee_base") ? club["fee_base"]
                                            : Json(100);
    m["base_fee"] = base;
    // A missing max_fee becomes 1.5 × base: a base of 120 gives 180.0. A non-numeric base counts
    // as 100, which gives 150.
    m["max_fee"] = club.contains("max_fee") ? club["max_fee"]
                                            : Json(1.5 * (base.is_number() ? base.get<double>() : 100.0));
    m["prestige"] = club.contains("prestige") ? club["prestige"] : Json(1);
    m["personality"] = club.contains("personality") ? club["personality"] : Json("fair");
    m["styles"] = club.contains("styles") ? club["styles"] : Json::array({"Techno"});
    m["bpm_range"] = club.contains("bpm_range") ? club["bpm_range"] : Json::array({125, 145});
    m["_custom"] = true;
    return m;
}

}  // namespace

// Any id without its own row, the empty id included, gets the `_default` profile. That profile
// prefers Techno only, at 120..150 BPM.
const ClubProfile& get_club_profile(const std::string& club_id) {
    const auto& profiles = club_profiles();
    for (const auto& [id, profile] : profiles)
        if (id == club_id) return profile;
    return profiles.back().second;
}

const std::vector<Json>& RESIDENT_CLUBS() {
    // Rows rise in stage, reputation and prestige demands. _get_all_resident_clubs copies this
    // vector before appending custom clubs, so the static list itself never grows.
    static const std::vector<Json> clubs = {
        make_club("kiezkeller", "Kiezkeller Berlin", 0, 0, 40, 100, "generous", 1),
        make_club("rote_sonne", "Rote Sonne München", 0, 0, 50, 120, "fair", 1),
        make_club("hafenklang", "Hafenklang Hamburg", 0, 5, 80, 200, "fair", 1),
        make_club("club_bahnhof", "Club Bahnhof Ehrenfeld", 0, 5, 70, 160, "generous", 1),
        make_club("about_blank", "About Blank Berlin", 0, 15, 120, 280, "generous", 2),
        make_club("kater_blau", "Kater Blau Berlin", 1, 25, 150, 320, "fair", 2),
        make_club("ohm", "OHM Berlin", 1, 30, 180, 380, "tough", 3),
        make_club("watergate", "Flusstor Berlin", 2, 45, 280, 600, "fair", 3),
        make_club("tresor", "Reaktor Berlin", 2, 55, 350, 800, "tough", 4),
        make_club("berghain", "Bergwerk Berlin", 3, 75, 600, 2000, "very_tough", 5),
    };
    return clubs;
}

TV_SAVED_RECORD_DEFINE(MixtapeQuality)

MixtapeQuality calc_mixtape_quality(const std::vector<Json>& tracklist,
                                    const std::optional<std::string>& club_id) {
    MixtapeQuality res;
    const size_t n = tracklist.size();
    // Fewer than four tracks gives score 0, grade F and an error, with the details and averages
    // left empty. The record's fields() then saves the error in place of the averages.
    if (n < 4) {
        res.score = 0;
        res.grade = "F";
        res.error = "Zu wenige Tracks";
        return res;
    }
    const ClubProfile& profile = get_club_profile(club_id.value_or("_default"));

    std::vector<std::string> styles;
    std::vector<double> bpms, energies, hypes;
    Random& r = rng();
    for (const Json& tr : tracklist) {
        // A non-object entry is read as an empty object, so it counts as a hype-0.5 Techno track
        // with a drawn tempo.
        const Json& t = tr.is_object() ? tr : Json::object();
        std::string style = rec::text(t, "style", "Techno");
        const double hype = rec::num(t, "hype", 0.5);
        double bpm = rec::num(t, "bpm", 0.0);
        // A missing, zero or negative tempo is drawn from the style's range (a NaN tempo too,
        // since the test is negated). Because of this draw, the same tracklist can score
        // differently between calls.
        if (!(bpm > 0)) {
            const auto [lo, hi] = fallback_bpm_range(style);
            bpm = round_half_even(r.uniform(lo, hi), 1);
        }
        double energy = rec::num(t, "energy", 0.0);
        if (!(energy > 0)) energy = round_half_even(fallback_energy_base(style) + 0.1 * hype, 2);
        styles.push_back(std::move(style));
        bpms.push_back(bpm);
        energies.push_back(energy);
        hypes.push_back(hype);
    }
    const double dn = static_cast<double>(n);

    double diff_sum = 0.0;
    for (size_t i = 1; i < n; ++i) diff_sum += std::abs(bpms[i] - bpms[i - 1]);
    // Costs 8 points per BPM of average jump between neighbouring tracks. For tempos 130, 132,
    // 136, 136 the jumps are 2, 4 and 0, the mean is 2, and the sub-score is 84. A mean jump of
    // 12.5 BPM or more gives 0.
    const double bpm_coherence = std::max(0.0, 100.0 - 8.0 * (diff_sum / static_cast<double>(n - 1)));

    const auto preferred_count = std::count_if(styles.begin(), styles.end(), [&](const std::string& s) {
        return std::find(profile.preferred.begin(), profile.preferred.end(), s) != profile.preferred.end();
    });
    // The share of tracks whose style exactly equals one of the profile's preferred styles, so
    // "Techno" does not match "Dark Techno".
    const double genre_match = 100.0 * static_cast<double>(preferred_count) / dn;

    // Below six tracks the curve is a flat 60. Otherwise the list is cut into thirds at n/3 and
    // 2n/3 (n=8 gives 0..2, 2..5 and 5..8). The mean energy of each third is taken: a middle that
    // rises above the opening and holds at least 90% of the closing level scores 100.
    double energy_curve = 60.0;
    if (n >= 6) {
        const size_t k = n / 3, m = (2 * n) / 3;
        const double first = mean(energies, 0, k), middle = mean(energies, k, m),
                     last = mean(energies, m, n);
        if (middle > first && middle >= 0.9 * last)
            energy_curve = 100;
        else if (middle > first)
            energy_curve = 75;
        else if (middle > last)
            energy_curve = 60;
        else
            energy_curve = 35;
    }

    const auto in_range = std::count_if(bpms.begin(), bpms.end(), [&](double b) {
        return b >= profile.bpm_min && b <= profile.bpm_max;
    });
    // The percentage of tempos inside the profile's range, both ends included.
    const double club_bpm = 100.0 * static_cast<double>(in_range) / dn;

    // A mean hype of 0.5 gives 60. From a mean of about 0.834 upward the sub-score stays capped at
    // 100.
    const double rarity = std::min(100.0, 120.0 * mean(hypes, 0, n));

    // Four tracks get 40, since shorter lists returned earlier. Five to seven tracks get 70, eight
    // to fifteen get 100, and more than fifteen get 85.
    double length = 40;
    if (n >= 8 && n <= 15)
        length = 100;
    else if (n >= 5 && n <= 7)
        length = 70;
    else if (n > 15)
        length = 85;

    // The weights sum to 1.0, so sub-scores of 80 each give a score of 80 and grade A. The clamp
    // below keeps the result in 0..100.
    const double score = 0.2 * bpm_coherence + 0.3 * genre_match + 0.2 * energy_curve +
                         0.15 * club_bpm + 0.1 * rarity + 0.05 * length;
    // Rounds half to even, so both 79.5 and 80.5 become 80, while 78.5 becomes 78 and falls to
    // grade C... rather, to grade B.
    res.score = static_cast<int>(round_half_even_int(clamp(score, 0.0, 100.0)));
    const int s = res.score;
    res.grade = s >= 90 ? "S" : s >= 80 ? "A" : s >= 70 ? "B" : s >= 60 ? "C" : s >= 50 ? "D" : "F";
    // The sub-scores in display order. These German labels become the saved keys through the
    // ScoreDetails codec.
    res.details = {
        {"BPM-Kohärenz", static_cast<int>(round_half_even_int(bpm_coherence))},
        {"Genre-Match", static_cast<int>(round_half_even_int(genre_match))},
        {"Energie-Kurve", static_cast<int>(round_half_even_int(energy_curve))},
        {"Club-BPM-Match", static_cast<int>(round_half_even_int(club_bpm))},
        {"Seltenheit", static_cast<int>(round_half_even_int(rarity))},
        {"Länge", static_cast<int>(round_half_even_int(length))},
    };
    res.avg_bpm = round_half_even(mean(bpms, 0, n), 1);
    res.avg_energy = round_half_even(mean(energies, 0, n), 2);

    // Ties go to the style that came first in the tracklist.
    std::vector<std::pair<std::string, int>> counts;
    for (const auto& st : styles) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == st; });
        if (it == counts.end())
            counts.emplace_back(st, 1);
        else
            ++it->second;
    }
    // The strict > keeps the first style that reaches the top count. Since at least four tracks
    // got this far, a dominant style is always set.
    int best = 0;
    for (const auto& [st, c] : counts)
        if (c > best) {
            best = c;
            res.dominant_style = st;
        }
    return res;
}

// Weighs 35% mixtape score, 30% city reputation, 20% overall reputation, and 15% past gigs at this
// club (15 points per gig, capped at 100 from seven gigs on). Example: score 70, city rep 40,
// reputation 30 and two gigs give 24.5 + 12 + 6 + 4.5 = 47. The result is clamped to 5..95.
int calc_resident_chance(const Player& player, const Json& club, const Json& mixtape_result) {
    // A club without a city is judged by the player's Berlin reputation.
    const std::string city = [&] {
        std::string c = rec::text(club, "city", "");
        return c.empty() ? std::string("berlin") : c;
    }();
    const double q = mixtape_result.is_object() ? rec::num(mixtape_result, "score", 0.0) : 0.0;
    const double c = player.city_rep ? player.city_rep->get(city) : 0.0;
    const double r = player.reputation;
    // Gigs are matched by club_id, falling back to id for rows that lack club_id.
    const std::string club_id = rec::text(club, "club_id", club_key(club));
    const auto gigs = std::count_if(player.gig_history.begin(), player.gig_history.end(),
                                    [&](const GigHistoryEntry& g) { return g.venue_id == club_id; });
    const double chance = 0.35 * q + 0.3 * c + 0.2 * r +
                          0.15 * std::min(100.0, 15.0 * static_cast<double>(gigs));
    return static_cast<int>(round_half_even_int(clamp(chance, 5.0, 95.0)));
}

// Wraps the score in a record so both overloads share one formula. Only the score is used.
int calc_resident_chance(const Player& player, const Json& club, const MixtapeQuality& mixtape) {
    Json m = Json::object();
    m["score"] = mixtape.score;
    return calc_resident_chance(player, club, m);
}

void init_resident_system(Player&) {}

// Custom clubs are the entries flagged `_custom` in the world data, which is grouped by city key.
// Non-array cities and non-object entries are skipped. A custom club whose id is empty, or already
// used by a built-in or an earlier custom club, is dropped, so the built-ins win any id clash.
std::vector<Json> _get_all_resident_clubs() {
    std::vector<Json> clubs = RESIDENT_CLUBS();
    try {
        const Json world = get_world_clubs();
        for (auto city = world.begin(); city != world.end(); ++city) {
            if (!city.value().is_array()) continue;
            for (const Json& club : city.value()) {
                if (!club.is_object() || !rec::flag(club, "_custom", false)) continue;
                Json mapped = map_custom_club(club, city.key());
                const std::string id = rec::text(mapped, "id", "");
                const bool taken = std::any_of(clubs.begin(), clubs.end(),
                                               [&](const Json& c) { return club_key(c) == id; });
                if (!id.empty() && !taken) clubs.push_back(std::move(mapped));
            }
        }
    } catch (const std::exception&) {
        // A broken user file leaves the clubs mapped so far.
    }
    return clubs;
}

// An empty name becomes "?", so the seed still changes with the cycle (for example "?_3"). The
// 24-bit mask keeps the seed below 16777216.
unsigned rotation_seed(const std::string& player_name, int cycle) {
    const std::string text = (player_name.empty() ? std::string("?") : player_name) + "_" +
                             std::to_string(cycle);
    uint32_t h = 2166136261u;  // FNV-1a: the same text gives the same clubs on every run
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 16777619u;
    }
    return h & 0xFFFFFFu;
}

void refresh_resident_cache(Player& player) {
    // Compares the cached cycle with weeks_played floor-divided by 4: weeks 0..3 are cycle 0 and
    // weeks 4..7 are cycle 1.
    if (player._resident_club_cycle() != floor_div(player.weeks_played, 4)) player._resident_club_cache.reset();
}

std::vector<Json> get_available_resident_clubs(Player& player) {
    // Counts gigs at every venue, not only at residency clubs.
    const long long gigs = static_cast<long long>(player.gig_history.size());
    const int berlin_rep = player.city_rep ? player.city_rep->get("berlin") : 0;
    const int cycle = static_cast<int>(floor_div(player.weeks_played, 4));

    // Collects the ids the player is tied to: clubs under contract, plus clubs of applications in
    // a live status, plus an application's own id when it has one. These ids are hidden from the
    // result.
    std::vector<std::string> active;
    for (const auto& c : player.resident_contracts) active.push_back(c.club_id);
    static const std::vector<std::string> live = {"open", "pending", "probeset", "invited", "accepted"};
    for (const ResidentApplication& app : player.resident_applications) {
        if (std::find(live.begin(), live.end(), app.status) == live.end()) continue;
        active.push_back(app.club_id);
        if (app.id) active.push_back(*app.id);
    }
    auto is_active = [&](const std::string& id) {
        return std::find(active.begin(), active.end(), id) != active.end();
    };

    // Within the same cycle, the stored rotation is reused and only filtered against clubs that
    // became active since. Applying to a club therefore removes it without reshuffling or
    // re-rolling the urgent pick. A cache from an older cycle falls through and is overwritten
    // below.
    if (player._resident_club_cache && player._resident_club_cache->cycle == cycle) {
        std::vector<Json> out;
        for (const Json& c : player._resident_club_cache->clubs)
            if (!is_active(club_key(c))) out.push_back(c);
        return out;
    }

    std::vector<Json> qualified;
    for (const Json& c : _get_all_resident_clubs()) {
        const double prestige = rec::num(c, "prestige", 1);
        // Gates that stack: stage and reputation minimums first. Prestige 4 and up needs 20 gigs
        // and Berlin rep 40, prestige 3 needs 10 gigs, and prestige 2 needs 5. So a prestige-5
        // club is skipped for a player with 25 gigs but Berlin rep 30.
        if (rec::num(c, "min_stage", 0) > player.stage) continue;
        if (rec::num(c, "min_rep", 0) > player.reputation) continue;
        if (prestige >= 4 && (gigs < 20 || berlin_rep < 40)) continue;
        if (prestige >= 3 && gigs < 10) continue;
        if (prestige >= 2 && gigs < 5) continue;
        qualified.push_back(c);
    }
    std::vector<Json> custom, builtin;
    for (const Json& c : qualified) {
        if (is_active(club_key(c))) continue;
        (rec::flag(c, "_custom", false) ? custom : builtin).push_back(c);
    }
    // Returns without caching, so the next call recomputes the list.
    if (custom.empty() && builtin.empty()) return {};

    // The slot limit by stage is 2, 3, 4, then 10 from stage 3 up. Custom clubs take slots first
    // and are all shown even past the limit, leaving zero slots for built-ins. Example: at stage 1
    // with one custom club, two built-ins are shown.
    const int limit = player.stage <= 0 ? 2 : player.stage == 1 ? 3 : player.stage == 2 ? 4 : 10;
    const size_t slots = static_cast<size_t>(std::max(0, limit - static_cast<int>(custom.size())));

    // Seeded from the name and the cycle, so the shuffle and the urgent roll repeat exactly for
    // the same player in the same cycle, even after the cache is lost.
    SystemRandom gen(rotation_seed(player.name, cycle));
    gen.shuffle(builtin);
    std::vector<Json> visible = custom;
    for (size_t i = 0; i < builtin.size() && i < slots; ++i) visible.push_back(builtin[i]);
    // A 35% chance turns one visible club, custom or built-in, urgent. Its fees rise 25% and 20%
    // and are cut toward zero: base 80 becomes 100, max 200 becomes 240.
    if (!visible.empty() && gen.random() < 0.35) {
        Json& club = visible[static_cast<size_t>(gen.randbelow(static_cast<long long>(visible.size())))];
        Json urgent = club;
        urgent["urgent"] = true;
        urgent["base_fee"] = trunc_toward_zero(1.25 * rec::num(club, "base_fee", 0));
        urgent["max_fee"] = trunc_toward_zero(1.2 * rec::num(club, "max_fee", 0));
        urgent["urgent_text"] = "URGENT";
        club = std::move(urgent);
    }

    // The cache keeps the whole visible rotation, urgent pick included. Later calls in the cycle
    // filter it against the active ids.
    player._resident_club_cache = ResidentClubRotation{cycle, visible};
    std::vector<Json> out;
    for (const Json& c : visible)
        if (!is_active(rec::text(c, "club_id", ""))) out.push_back(c);
    return out;
}

}  // namespace tv
