#pragma once
// Musical keys in Camelot notation: reading key tags, a stable fallback key
// from the genre, how well two keys or a whole set fit together, the key
// badge text and the studio's key choice.

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/json_io.hpp"

namespace tv {

struct Track;
class MarketSystem;

// The 24 codes with their key names, 1A..12A then 1B..12B.
const std::vector<std::pair<std::string, std::string>>& CAMELOT();
// Lower-case tag spellings and the code each stands for.
const std::vector<std::pair<std::string, std::string>>& _TAG_ALIASES();
// Key pool per genre, in the order the derived key indexes them.
const std::vector<std::pair<std::string, std::vector<std::string>>>& GENRE_KEYS();
const std::vector<std::string>& _DEFAULT_KEYS();

struct KeyChoiceEffect {
    std::string choice;
    double quality = 0.0;
    double hype = 0.0;  // ignored for `experimental`, whose hype is drawn
    int min_skill = 0;
};
// The studio's choices in the order it offers them.
const std::vector<KeyChoiceEffect>& KEY_CHOICE_EFFECTS();

// The pool of a genre, the default pool when it has none.
const std::vector<std::string>& key_pool_for(const std::string& genre);

// A key tag as a code, "" when empty or not understood.
std::string normalize_key(const std::string& raw);

// The code of a track record (`key`, else `musical_key`, else derived from
// style/genre and a digest of id + title). Never empty.
std::string get_key_for_track(const Json& track);

// 1.0 same key, 0.9 wheel neighbours, 0.8 relative major/minor, 0.1 clash,
// 0.5 when either code is unusable.
double camelot_score(const std::string& key1, const std::string& key2);

// Mean fit of consecutive tracks, 3 decimals; 0.5 below two tracks.
double set_harmony_score(const std::vector<Json>& tracks);
// At most two texts for the set planner.
std::vector<std::string> set_harmony_warnings(const std::vector<Json>& tracks);

// The key badge text in the current language; more detail with more skill.
std::string key_label(const std::string& key, double skill = 0);

// (quality change, hype change, code) of a key choice.
std::tuple<double, double, std::string> apply_key_choice(const std::string& choice,
                                                         const std::string& genre,
                                                         const MarketSystem* market = nullptr);
// Applies a key choice to a production (stores the key on it) and returns
// (quality change, hype change).
std::pair<double, double> apply_key_choice_to_track(Track* track, const std::string& choice,
                                                    double skill = 0,
                                                    const MarketSystem* market = nullptr);

}  // namespace tv
