#pragma once
// Mixtapes and residencies: the clubs' sound profiles, the residency clubs
// (built-in and the user's own), the mixtape score, the chance that a club
// answers an application with an invitation, and the clubs that look for a
// resident in the current four-week cycle.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/player/residency.hpp"

namespace tv {

struct Player;

struct ClubProfile {
    std::vector<std::string> preferred;  // matched exactly
    int bpm_min = 120;
    int bpm_max = 150;
    double energy_min = 0.5;  // shown only; the score ignores it
};

// The club's profile, or the `_default` one for any other id.
const ClubProfile& get_club_profile(const std::string& club_id);

// The ten built-in residency clubs as rows (club_id, club_name, min_stage,
// min_rep, base_fee, max_fee, personality, prestige). Rows are maps because
// the user's clubs join them with keys of their own.
const std::vector<Json>& RESIDENT_CLUBS();

// The named sub-scores of a mixtape, in display order.
using ScoreDetails = std::vector<std::pair<std::string, int>>;

}  // namespace tv

namespace tv::rec {

// Sub-scores are saved as the keys of one object, in display order; one
// that is not a whole number the field can hold is left out.
template <>
struct Codec<ScoreDetails> {
    static Json write(const ScoreDetails& rows) {
        Json o = Json::object();
        for (const auto& [label, value] : rows) o[label] = value;
        return o;
    }
    static bool read(const Json& j, ScoreDetails& out) {
        if (!j.is_object()) return false;
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            int value = 0;
            if (Codec<int>::read(it.value(), value)) out.emplace_back(it.key(), value);
        }
        return true;
    }
};

}  // namespace tv::rec

namespace tv {

struct MixtapeQuality {
    int score = 0;
    std::string grade = "F";
    ScoreDetails details;
    double avg_bpm = 0.0;
    double avg_energy = 0.0;
    std::string dominant_style;
    std::optional<std::string> error;  // set for too short a tracklist

    // The short form of a too short tracklist carries its error in place of
    // the averages; reading takes whatever the record holds.
    template <class S, class V>
    static void fields(S& s, V& v) {
        constexpr bool reading = !std::is_const_v<S>;
        v("score", rec::non_negative(s.score));
        v("grade", s.grade);
        v("details", s.details);  // an object of label -> sub-score, in display order
        if (reading || s.error) v("error", s.error);
        if (reading || !s.error) {
            v("avg_bpm", s.avg_bpm);
            v("avg_energy", s.avg_energy);
            v("dominant_style", s.dominant_style);
        }
    }
    TV_SAVED_RECORD(MixtapeQuality)
};

// Scores a tracklist of collection records for a club (the default profile
// without one). Missing tempos are drawn anew on every call.
MixtapeQuality calc_mixtape_quality(const std::vector<Json>& tracklist,
                                    const std::optional<std::string>& club_id = std::nullopt);

// The invitation chance in percent, 5..95, before the skill bonus.
int calc_resident_chance(const Player& player, const Json& club, const MixtapeQuality& mixtape);
// The same for a mixtape result kept as a record (a missing score counts 0).
int calc_resident_chance(const Player& player, const Json& club, const Json& mixtape_result);

// The three lists always exist on the player; kept as the callers' entry point.
void init_resident_system(Player& player);

// The built-in rows followed by the user's clubs mapped into the same form.
std::vector<Json> _get_all_resident_clubs();

// The clubs looking for a resident now. Within a four-week cycle the list is
// cached on the player, so applying removes a club without reshuffling.
std::vector<Json> get_available_resident_clubs(Player& player);

// Drops the rotation cache when the cycle has moved on.
void refresh_resident_cache(Player& player);

// The rotation's seed for a player name and cycle: a fixed hash, low 24 bits.
unsigned rotation_seed(const std::string& player_name, int cycle);

}  // namespace tv
