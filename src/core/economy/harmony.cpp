/*
 * Maps key tags to Camelot codes "1A".."12B" and scores how well keys mix. get_key_for_track reads
 * a track's tag through normalize_key; failing that, it takes a stable key from its genre's pool
 * by digest. camelot_score compares two codes, and the set functions average it over consecutive
 * tracks. apply_key_choice draws a random key for a new track by production choice and returns its
 * quality and hype effects.
 */
#include "core/economy/harmony.hpp"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "core/base/lang.hpp"
#include "core/economy/market.hpp"
#include "core/base/md5.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"
#include "core/player/track.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

// Numbers become their text and booleans "True"/"False"; missing, null and other values give an
// empty string.
std::string text_of(const Json& obj, const char* key) {
    if (!obj.is_object()) return "";
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    if (it->is_number_float()) return float_repr(it->get<double>());
    if (it->is_boolean()) return it->get<bool>() ? "True" : "False";
    return "";
}

// Splits a code into number and letter; false when it is not one of the 24.
bool split_code(const std::string& code, int& number, char& letter) {
    // Exact form only: "8A" and "12B" pass, while "08A", "8a" or "13A" fail, so callers upper-case
    // and trim first.
    if (code.size() < 2 || code.size() > 3) return false;
    letter = code.back();
    if (letter != 'A' && letter != 'B') return false;
    const std::string digits = code.substr(0, code.size() - 1);
    if (digits[0] == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    number = std::atoi(digits.c_str());
    return number >= 1 && number <= 12;
}

const std::string* key_name(const std::string& code) {
    // Linear search over the 24 codes; null for an unknown code.
    for (const auto& [c, name] : CAMELOT())
        if (c == code) return &name;
    return nullptr;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& CAMELOT() {
    static const std::vector<std::pair<std::string, std::string>> table{
        {"1A", "Ab min"}, {"2A", "Eb min"}, {"3A", "Bb min"},  {"4A", "F min"},
        {"5A", "C min"},  {"6A", "G min"},  {"7A", "D min"},   {"8A", "A min"},
        {"9A", "E min"},  {"10A", "B min"}, {"11A", "F# min"}, {"12A", "Db min"},
        {"1B", "B maj"},  {"2B", "F# maj"}, {"3B", "Db maj"},  {"4B", "Ab maj"},
        {"5B", "Eb maj"}, {"6B", "Bb maj"}, {"7B", "F maj"},   {"8B", "C maj"},
        {"9B", "G maj"},  {"10B", "D maj"}, {"11B", "A maj"},  {"12B", "E maj"},
    };
    return table;
}

const std::vector<std::pair<std::string, std::string>>& _TAG_ALIASES() {
    static const std::vector<std::pair<std::string, std::string>> table{
        {"abm", "1A"},  {"ab min", "1A"},  {"g#m", "1A"},
        {"ebm", "2A"},  {"eb min", "2A"},  {"d#m", "2A"},
        {"bbm", "3A"},  {"bb min", "3A"},  {"a#m", "3A"},
        {"fm", "4A"},   {"f min", "4A"},
        {"cm", "5A"},   {"c min", "5A"},
        {"gm", "6A"},   {"g min", "6A"},
        {"dm", "7A"},   {"d min", "7A"},
        {"am", "8A"},   {"a min", "8A"},
        {"em", "9A"},   {"e min", "9A"},
        {"bm", "10A"},  {"b min", "10A"},
        {"f#m", "11A"}, {"f# min", "11A"}, {"gbm", "11A"},
        {"dbm", "12A"}, {"db min", "12A"}, {"c#m", "12A"},
        {"b", "1B"},    {"b maj", "1B"},
        {"f#", "2B"},   {"f# maj", "2B"},  {"gb", "2B"},
        {"db", "3B"},   {"db maj", "3B"},  {"c#", "3B"},
        {"ab", "4B"},   {"ab maj", "4B"},  {"g#", "4B"},
        {"eb", "5B"},   {"eb maj", "5B"},  {"d#", "5B"},
        {"bb", "6B"},   {"bb maj", "6B"},  {"a#", "6B"},
        {"f", "7B"},    {"f maj", "7B"},
        {"c", "8B"},    {"c maj", "8B"},
        {"g", "9B"},    {"g maj", "9B"},
        {"d", "10B"},   {"d maj", "10B"},
        {"a", "11B"},   {"a maj", "11B"},
        {"e", "12B"},   {"e maj", "12B"},
    };
    return table;
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& GENRE_KEYS() {
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table{
        {"Techno", {"6A", "7A", "8A", "9A", "10A"}},
        {"Dark Techno", {"5A", "6A", "7A", "8A"}},
        {"Industrial", {"5A", "6A", "7A"}},
        {"Industrial Techno", {"5A", "6A", "7A"}},
        {"Acid", {"6A", "7A", "8A"}},
        {"Acid Techno", {"6A", "7A", "8A"}},
        {"Minimal", {"8A", "9A", "10A"}},
        {"Minimal Techno", {"8A", "9A", "10A"}},
        {"Detroit Techno", {"7A", "8A", "9A", "10A"}},
        {"House", {"8B", "9B", "10B", "11B"}},
        {"Deep House", {"7A", "8A", "9A", "7B", "8B"}},
        {"Tech House", {"8A", "9A", "8B", "9B"}},
        {"Melodic Techno", {"7A", "8A", "9A", "8B", "9B"}},
        {"Melodic House", {"8B", "9B", "10B", "8A"}},
        {"Trance", {"9B", "10B", "11B", "12B"}},
        {"Drum & Bass", {"6A", "7A", "8A", "9A"}},
        {"Jungle", {"6A", "7A", "8A"}},
        {"Hardcore", {"5A", "6A", "7A"}},
        {"EBM", {"5A", "6A", "7A", "8A"}},
        {"Electronic", {"7A", "8A", "9A", "8B"}},
    };
    return table;
}

const std::vector<std::string>& _DEFAULT_KEYS() {
    static const std::vector<std::string> pool{"7A", "8A", "9A", "8B", "9B"};
    return pool;
}

const std::vector<KeyChoiceEffect>& KEY_CHOICE_EFFECTS() {
    static const std::vector<KeyChoiceEffect> table{
        {"random", 0.0, 0.0, 0},
        {"genre_fit", 0.04, 0.02, 30},
        {"trend", 0.02, 0.05, 0},
        {"experimental", 0.0, 0.0, 60},
    };
    return table;
}

const std::vector<std::string>& key_pool_for(const std::string& genre) {
    for (const auto& [name, pool] : GENRE_KEYS())
        if (name == genre) return pool;
    // Genres missing from the table, including other spellings, use the default pool.
    return _DEFAULT_KEYS();
}

std::string normalize_key(const std::string& raw) {
    if (raw.empty()) return "";
    const std::string trimmed = utf8::strip(raw);
    const std::string upper = utf8::to_upper(trimmed);
    // Tried in order: a code in any case (" 8a " gives "8A"), a lower-case short tag ("am" gives
    // "8A"), then a full key name in any case; anything else gives empty.
    if (key_name(upper)) return upper;
    const std::string lower = utf8::to_lower(trimmed);
    for (const auto& [tag, code] : _TAG_ALIASES())
        if (tag == lower) return code;
    for (const auto& [code, name] : CAMELOT())
        if (utf8::to_lower(name) == lower) return code;
    return "";
}

std::string get_key_for_track(const Json& track) {
    std::string tag = text_of(track, "key");
    if (tag.empty()) tag = text_of(track, "musical_key");
    // An unreadable tag does not stop the lookup; the key then comes from the genre as if no tag
    // were set.
    if (!tag.empty()) {
        std::string code = normalize_key(tag);
        if (!code.empty()) return code;
    }
    std::string genre = text_of(track, "style");
    if (genre.empty()) genre = text_of(track, "genre");
    if (genre.empty()) genre = "Electronic";
    const auto& pool = key_pool_for(genre);
    // A digest rather than a random pick, so a track shows the same key on
    // every page and in every run.
    const std::string digest = md5_hex(text_of(track, "id") + text_of(track, "title"));
    // The first eight hex digits fit in 32 bits; their value modulo the pool size picks the key,
    // so a five-key pool uses remainders 0–4.
    const uint32_t number = static_cast<uint32_t>(std::stoul(digest.substr(0, 8), nullptr, 16));
    return pool[number % pool.size()];
}

namespace {

bool is_ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Reads a code the way the score reads it (trimmed, any case). The chart
// compares keys thousands of times a week, so plain ASCII is read in place
// and only other text gets the full Unicode treatment.
bool read_code(const std::string& key, int& number, char& letter) {
    // Must agree with split_code on trimmed, upper-cased text: the fast path accepts "8a" but
    // still rejects a leading zero and numbers outside 1..12.
    if (!is_ascii(key)) return split_code(utf8::to_upper(utf8::strip(key)), number, letter);
    // Blanks as a tag editor may leave them: the usual ones plus the ASCII
    // separators 0x1c..0x1f, which text trimming everywhere else drops too.
    auto blank = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isspace(u) || (u >= 0x1c && u <= 0x1f);
    };
    size_t b = 0, e = key.size();
    while (b < e && blank(key[b])) ++b;
    while (e > b && blank(key[e - 1])) --e;
    if (e - b < 2 || e - b > 3) return false;
    char last = key[e - 1];
    if (last >= 'a' && last <= 'z') last = static_cast<char>(last - 'a' + 'A');
    if (last != 'A' && last != 'B') return false;
    if (key[b] == '0') return false;
    int n = 0;
    for (size_t i = b; i + 1 < e; ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        n = n * 10 + (key[i] - '0');
    }
    if (n < 1 || n > 12) return false;
    number = n;
    letter = last;
    return true;
}

}  // namespace

double camelot_score(const std::string& key1, const std::string& key2) {
    if (key1.empty() || key2.empty()) return 0.5;
    int na = 0, nb = 0;
    char la = 0, lb = 0;
    if (!read_code(key1, na, la) || !read_code(key2, nb, lb)) return 0.5;
    // Same code 1.0, same number with the other letter 0.8, adjacent numbers 0.9 whatever the
    // letters, with 12 and 1 adjacent through a difference of 11 ("12A" against "1B" gives 0.9),
    // else 0.1. Empty or unreadable keys give a neutral 0.5.
    if (na == nb && la == lb) return 1.0;
    if (na == nb) return 0.8;
    const int diff = std::abs(na - nb);
    if (diff == 1 || diff == 11) return 0.9;
    return 0.1;
}

namespace {

std::vector<double> transition_scores(const std::vector<Json>& tracks) {
    std::vector<std::string> keys;
    keys.reserve(tracks.size());
    for (const auto& t : tracks) keys.push_back(get_key_for_track(t));
    std::vector<double> scores;
    // n tracks give n−1 scores, one per transition.
    for (size_t i = 0; i + 1 < keys.size(); ++i) scores.push_back(camelot_score(keys[i], keys[i + 1]));
    return scores;
}

double mean_rounded(const std::vector<double>& scores) {
    double sum = 0.0;
    for (double s : scores) sum += s;
    // Callers pass at least one score, as both return early below two tracks. Example: keys 8A,
    // 9A, 3B give 0.9 and 0.1, mean 0.5.
    return round_half_even(sum / static_cast<double>(scores.size()), 3);
}

}  // namespace

double set_harmony_score(const std::vector<Json>& tracks) {
    if (tracks.size() < 2) return 0.5;
    return mean_rounded(transition_scores(tracks));
}

std::vector<std::string> set_harmony_warnings(const std::vector<Json>& tracks) {
    std::vector<std::string> warnings;
    if (tracks.size() < 2) return warnings;
    const auto scores = transition_scores(tracks);
    long long clashes = 0;
    // A clash is a 0.1 transition, keys neither matching nor adjacent; the coherence note and a
    // clash note can both appear.
    for (double s : scores)
        if (s <= 0.1) ++clashes;
    const double score = mean_rounded(scores);
    if (score >= 0.85)
        warnings.push_back(t("harmony_coherent_set", {{"pct", round_half_even_int(score * 100)}}));
    if (clashes == 1)
        warnings.push_back(t("harmony_one_clash"));
    else if (clashes >= 2)
        warnings.push_back(t("harmony_n_clashes", {{"n", clashes}}));
    return warnings;
}

std::string key_label(const std::string& key, double skill) {
    const std::string code = utf8::to_upper(utf8::strip(key));
    int number = 0;
    char letter = 0;
    if (key.empty() || !split_code(code, number, letter)) return "?";
    // Minor 5–7 reads dark, 8–10 driving, else clear; major 8–10 warm, 11, 12 and 1 bright, else
    // lush.
    const char* mood = nullptr;
    if (letter == 'A') {
        if (number >= 5 && number <= 7)
            mood = "key_character_dark";
        else if (number >= 8 && number <= 10)
            mood = "key_character_driving";
        else
            mood = "key_character_clear";
    } else {
        if (number >= 8 && number <= 10)
            mood = "key_character_warm";
        else if (number >= 11 || number == 1)
            mood = "key_character_bright";
        else
            mood = "key_character_lush";
    }
    const std::string character = t(mood);
    const std::string& name = *key_name(code);
    // Skill sets the detail: below 30 only the mood, below 60 mood and key name, from 60 code,
    // name and mood.
    if (skill < 30) return character;
    if (skill < 60) return character + " (" + name + ")";
    return code + " – " + name + " (" + character + ")";
}

std::tuple<double, double, std::string> apply_key_choice(const std::string& choice,
                                                         const std::string& genre,
                                                         const MarketSystem* market) {
    // An unknown choice falls back to the first row, "random".
    const KeyChoiceEffect* row = &KEY_CHOICE_EFFECTS().front();
    for (const auto& r : KEY_CHOICE_EFFECTS())
        if (r.choice == choice) row = &r;
    double hype = row->hype;
    // Experimental ignores its table hype: a 40% chance of +0.10, otherwise −0.08.
    if (row->choice == "experimental") hype = rng().random() < 0.4 ? 0.10 : -0.08;
    std::string key;
    // Trend draws from the trending genre's pool; without a market it uses the track's genre like
    // the others. This is a random draw, not the stable digest of get_key_for_track.
    if (row->choice == "trend" && market) {
        const auto& pool = key_pool_for(market->get_trending_genre().first);
        key = rng().choice(pool);
    } else {
        key = rng().choice(key_pool_for(genre));
    }
    return {row->quality, hype, key};
}

std::pair<double, double> apply_key_choice_to_track(Track* track, const std::string& choice,
                                                    double /*skill*/, const MarketSystem* market) {
    // A null track is allowed: Techno is assumed and the key is drawn but not stored; skill is not
    // read.
    std::string genre = track && !track->genre.empty() ? track->genre : "Techno";
    auto [quality, hype, key] = apply_key_choice(choice, genre, market);
    if (track) track->key = key;
    return {quality, hype};
}

}  // namespace tv
