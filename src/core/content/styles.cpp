/*
 * Maps free-form genre tags to the game's style names and keeps the tempo table each style draws
 * from. normalize_genre tries GENRE_MAP exactly, then by substring, then the part before a slash
 * or comma, then the user's names and aliases from _get_custom_genre_map, and finally a
 * title-cased tag. STYLE_BPM is one mutex-guarded StyleBpmTable seeded from the built-in rows;
 * user styles are added to it by set, and estimate_bpm reads from it. estimate_energy combines a
 * per-style base with tempo and random jitter.
 */
#include "core/content/styles.hpp"

#include <algorithm>

#include "core/base/file_cache.hpp"
#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"

namespace tv {

// Keys are lower case with "and" in place of "&", matching the key normalize_genre builds. Row
// order matters for the substring pass: the first key found inside the tag wins, so "acid house"
// hits "acid" before "house" and gives Acid Techno.
const std::array<std::pair<std::string_view, std::string_view>, 92> GENRE_MAP{{
    {"techno", "Techno"},
    {"techno (peak time / driving)", "Techno (Peak Time)"},
    {"techno (peak time/driving)", "Techno (Peak Time)"},
    {"peak time techno", "Techno (Peak Time)"},
    {"driving techno", "Techno (Peak Time)"},
    {"techno (raw / deep / hypnotic)", "Techno (Raw / Deep)"},
    {"techno (raw/deep/hypnotic)", "Techno (Raw / Deep)"},
    {"raw techno", "Techno (Raw / Deep)"},
    {"deep techno", "Techno (Raw / Deep)"},
    {"hypnotic techno", "Techno (Raw / Deep)"},
    {"dark techno", "Dark Techno"},
    {"industrial techno", "Industrial Techno"},
    {"industrial", "Industrial Techno"},
    {"ebm", "EBM"},
    {"industrial ebm", "EBM"},
    {"ebm / industrial", "EBM"},
    {"dark electro", "EBM"},
    {"hard techno", "Hard Techno"},
    {"hardcore / hard techno", "Hard Techno"},
    {"hardcore", "Hardcore"},
    {"gabber", "Gabber"},
    {"rave", "Hardcore"},
    {"old school rave", "Hardcore"},
    {"acid techno", "Acid Techno"},
    {"acid", "Acid Techno"},
    {"detroit techno", "Detroit Techno"},
    {"detroit", "Detroit Techno"},
    {"minimal techno", "Minimal Techno"},
    {"minimal", "Minimal Techno"},
    {"minimal / deep tech", "Minimal Techno"},
    {"dub techno", "Dub Techno"},
    {"ambient techno", "Ambient Techno"},
    {"melodic techno", "Melodic Techno"},
    {"melodic house and techno", "Melodic Techno"},
    {"melodic", "Melodic Techno"},
    {"house", "House"},
    {"deep house", "Deep House"},
    {"tech house", "Tech House"},
    {"progressive house", "Progressive House"},
    {"jackin house", "Jackin House"},
    {"jackin' house", "Jackin House"},
    {"afro house", "Afro House"},
    {"afrohouse", "Afro House"},
    {"afro", "Afro House"},
    {"amapiano", "Amapiano"},
    {"tribal house", "Afro House"},
    {"soulful house", "Deep House"},
    {"funky house", "House"},
    {"chicago house", "House"},
    {"uk house", "House"},
    {"trance", "Trance"},
    {"trance (main floor)", "Trance"},
    {"trance (raw / deep / hypnotic)", "Trance (Dark)"},
    {"psy-trance", "Psy-Trance"},
    {"psytrance", "Psy-Trance"},
    {"psychedelic trance", "Psy-Trance"},
    {"progressive trance", "Progressive Trance"},
    {"uplifting trance", "Trance"},
    {"hard trance", "Trance (Dark)"},
    {"dark psy", "Psy-Trance"},
    {"drum and bass", "Drum & Bass"},
    {"dnb", "Drum & Bass"},
    {"d&b", "Drum & Bass"},
    {"neurofunk", "Drum & Bass"},
    {"jungle", "Jungle"},
    {"ragga jungle", "Jungle"},
    {"breaks", "Breaks"},
    {"breakbeat", "Breaks"},
    {"break beat", "Breaks"},
    {"uk bass", "UK Bass"},
    {"bass", "Bass / Club"},
    {"bass / club", "Bass / Club"},
    {"club", "Bass / Club"},
    {"140", "140 / Dubstep"},
    {"dubstep", "140 / Dubstep"},
    {"deep dubstep", "140 / Dubstep"},
    {"grime", "140 / Dubstep"},
    {"electro", "Electro"},
    {"electro (classic / detroit)", "Electro"},
    {"elektro", "Electro"},
    {"electroclash", "Electro"},
    {"ambient", "Ambient"},
    {"experimental", "Experimental"},
    {"electronica", "Experimental"},
    {"ambient / experimental", "Experimental"},
    {"drone", "Ambient"},
    {"noise", "Experimental"},
    {"electronic", "Electronic"},
    {"dance", "Electronic"},
    {"edm", "Electronic"},
    {"club music", "Electronic"},
    {"dj mix", "Electronic"},
}};

namespace {

// The rows are returned fresh on each call, so the constructor and reset both start from the same
// rows.
std::vector<std::pair<std::string, BpmRange>> builtin_bpm_rows() {
    return {
        {"Techno", {130, 150}},
        {"Dark Techno", {135, 155}},
        {"Detroit Techno", {130, 148}},
        {"Hard Techno", {140, 160}},
        {"Ambient Techno", {120, 140}},
        {"Dub Techno", {125, 140}},
        {"Melodic Techno", {130, 145}},
        {"EBM", {130, 150}},
        {"Gabber", {160, 200}},
        {"Drum & Bass", {160, 180}},
        {"Progressive House", {126, 134}},
        {"Industrial", {140, 160}},
        {"Industrial Techno", {138, 158}},
        {"Acid Techno", {125, 145}},
        {"Minimal Techno", {125, 135}},
        {"Electro", {110, 130}},
        {"Hardcore", {155, 185}},
        {"House", {118, 128}},
        {"Deep House", {118, 125}},
        {"Tech House", {122, 132}},
        {"Trance", {128, 145}},
        {"Ambient", {70, 110}},
        {"Jungle", {155, 175}},
        {"Breaks", {120, 140}},
        {"Techno (Peak Time)", {135, 155}},
        {"Techno (Raw / Deep)", {128, 145}},
        {"Jackin House", {124, 132}},
        {"Afro House", {118, 128}},
        {"Amapiano", {100, 116}},
        {"Progressive Trance", {130, 140}},
        {"Trance (Dark)", {140, 155}},
        {"Psy-Trance", {140, 160}},
        {"UK Bass", {130, 145}},
        {"Bass / Club", {125, 145}},
        {"140 / Dubstep", {138, 145}},
        {"Electronic", {120, 140}},
        {"Experimental", {80, 160}},
    };
}

// Looked up by exact style name; any other style, user styles included, gets kDefaultBaseEnergy.
constexpr std::pair<std::string_view, double> kBaseEnergy[] = {
    {"Industrial", 0.9},      {"Hard Techno", 0.92}, {"Hardcore", 0.95},
    {"Gabber", 0.98},         {"Techno", 0.78},      {"Minimal Techno", 0.62},
    {"House", 0.65},          {"Deep House", 0.55},  {"Ambient", 0.25},
    {"Melodic Techno", 0.7},  {"Dub Techno", 0.6},
};
constexpr double kDefaultBaseEnergy = 0.72;

BpmRange ordered(BpmRange r) {
    if (r.lo > r.hi) std::swap(r.lo, r.hi);
    return r;
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
    // The next search starts at pos + to.size(), which skips the inserted text. So "drum & bass"
    // becomes "drum and bass" in one pass, without rescanning the replacement.
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

bool only_digits(std::string_view s) {
    if (s.empty()) return false;
    // Digits are judged per decoded code point, so full-width and other Unicode digits count too.
    // An empty text is not all digits.
    for (char32_t c : utf8::decode(s))
        if (!utf8::is_digit(c)) return false;
    return true;
}

bool has_space(std::string_view s) {
    for (char32_t c : utf8::decode(s))
        if (utf8::is_space(c)) return true;
    return false;
}

// Inserts or overwrites a key; an overwritten key keeps its first place.
void put(std::vector<std::pair<std::string, std::string>>& map, const std::string& key,
         const std::string& value) {
    // A duplicate key keeps its first position but takes the newest value, so when two user styles
    // claim the same alias, the later one in the file wins.
    for (auto& [k, v] : map) {
        if (k == key) {
            v = value;
            return;
        }
    }
    map.emplace_back(key, value);
}

}  // namespace

StyleBpmTable::StyleBpmTable() : rows_(builtin_bpm_rows()) {}

// The match is exact and case-sensitive on the full name; the first row with that name answers.
std::optional<BpmRange> StyleBpmTable::get(std::string_view style) const {
    std::lock_guard lock(mutex_);
    for (const auto& [name, range] : rows_)
        if (name == style) return range;
    return std::nullopt;
}

void StyleBpmTable::set(const std::string& style, BpmRange range) {
    // The range is ordered before the lock is taken, so 150..130 is stored as 130..150. An
    // existing name is overwritten in place; a new one is appended at the end.
    range = ordered(range);
    std::lock_guard lock(mutex_);
    for (auto& [name, r] : rows_) {
        if (name == style) {
            r = range;
            return;
        }
    }
    rows_.emplace_back(style, range);
}

std::vector<std::pair<std::string, BpmRange>> StyleBpmTable::rows() const {
    std::lock_guard lock(mutex_);
    // A copy is made under the lock, so callers can iterate while other threads call set.
    return rows_;
}

size_t StyleBpmTable::size() const {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

void StyleBpmTable::reset() {
    // The fresh rows are built before locking, so the lock only covers the swap. Ranges entered by
    // set are lost.
    auto fresh = builtin_bpm_rows();
    std::lock_guard lock(mutex_);
    rows_ = std::move(fresh);
}

StyleBpmTable& STYLE_BPM() {
    // One table serves the whole program, created on first use.
    static StyleBpmTable table;
    return table;
}

double style_base_energy(std::string_view style) {
    for (const auto& [name, energy] : kBaseEnergy)
        if (name == style) return energy;
    return kDefaultBaseEnergy;
}

std::string normalize_genre(const std::string& raw) {
    const std::string trimmed = utf8::strip(raw);
    // A blank tag counts as no tag: it would otherwise be found inside every
    // user alias further down.
    if (trimmed.empty() || only_digits(trimmed)) return "Techno";

    std::string key = utf8::to_lower(trimmed);
    replace_all(key, " & ", " and ");

    for (const auto& [k, style] : GENRE_MAP)
        if (k == key) return std::string(style);
    for (const auto& [k, style] : GENRE_MAP)
        if (key.find(k) != std::string::npos) return std::string(style);

    // This splits the raw tag, not the lowered key, and keeps only the part before the first slash
    // or comma. The recursion strips that part again, so "Footwork / Juke" is retried as
    // "Footwork".
    if (size_t slash = raw.find('/'); slash != std::string::npos)
        return normalize_genre(raw.substr(0, slash));
    if (size_t comma = raw.find(','); comma != std::string::npos)
        return normalize_genre(raw.substr(0, comma));

    // User styles are consulted only after every built-in match fails, so a tag containing a
    // built-in key such as "techno" never reaches them.
    const auto custom = _get_custom_genre_map();
    for (const auto& [k, style] : custom)
        if (k == key) return style;
    for (const auto& [k, style] : custom)
        if (key.find(k) != std::string::npos || k.find(key) != std::string::npos) return style;

    std::string titled = utf8::title(trimmed);
    // A one-character result such as "x" is not kept as a style.
    if (utf8::length(titled) < 2) return "Techno";
    return titled;
}

double estimate_bpm(const std::string& style) {
    // Unknown styles take 128..145, and the draw is rounded to one decimal, half to even. Techno
    // gives a value between 130 and 150.
    const BpmRange range = ordered(STYLE_BPM().get(style).value_or(BpmRange{128, 145}));
    return round_half_even(rng().uniform(range.lo, range.hi), 1);
}

double estimate_energy(const std::string& style, double bpm) {
    double energy = style_base_energy(style);
    // Above 100 BPM, each 10 BPM adds 0.02: Techno at 140 gives 0.78 + 0.08 = 0.86, then ±0.05
    // jitter and a cap at 1.0. Below 100 BPM nothing is added, so Ambient at 80 stays at 0.25
    // before jitter.
    if (bpm > 100) energy += (bpm - 100) / 100 * 0.2;
    energy += rng().uniform(-0.05, 0.05);
    return round_half_even(std::min(1.0, energy), 2);
}

std::vector<std::string> split_style_aliases(const std::string& aliases) {
    std::vector<std::string> out;
    size_t start = 0;
    // Looping while start <= size lets the text after the last comma, or an empty text, form one
    // final piece. Blank pieces are dropped, so "a, ,b," gives ["a", "b"] and "" gives none.
    while (start <= aliases.size()) {
        size_t comma = aliases.find(',', start);
        if (comma == std::string::npos) comma = aliases.size();
        std::string alias = utf8::strip(aliases.substr(start, comma - start));
        if (!alias.empty()) out.push_back(std::move(alias));
        start = comma + 1;
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> _get_custom_genre_map() {
    std::vector<std::pair<std::string, std::string>> map;
    try {
        const std::shared_ptr<const Json> data =
            read_json_file_cached(userdata_path("custom_styles.json"), kMaxCustomContentBytes);
        // Any failure reading the file gives an empty map, and normalize_genre then finds no user
        // matches.
        if (!data->is_array()) return {};
        for (const Json& item : *data) {
            std::string name;
            std::string aliases;
            if (item.is_string()) {
                name = utf8::strip(item.get<std::string>());
            } else if (item.is_object()) {
                // value throws for a name or aliases field that holds no text; the outer catch
                // then empties the whole map, unlike _load_custom_genres, which keeps the style.
                name = utf8::strip(item.value("name", std::string()));
                aliases = item.value("aliases", std::string());
            } else {
                continue;
            }
            if (name.empty()) continue;

            const std::string lower = utf8::to_lower(name);
            put(map, lower, name);
            for (const std::string& alias : split_style_aliases(aliases)) put(map, utf8::to_lower(alias), name);
            // A one-word style also answers to common suffixed forms: "Schranz" adds "schranz
            // trance", "schranz techno", "schranz house" and "schranz music".
            if (!has_space(lower)) {
                for (const char* suffix : {" trance", " techno", " house", " music"})
                    put(map, lower + suffix, name);
            }
        }
    } catch (...) {
        return {};
    }
    return map;
}

}  // namespace tv
