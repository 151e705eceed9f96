/*
 * Builds the style lists the game offers and reads the user's style file for them. BUILTIN_GENRES
 * joins GENRE_MAP's target styles with a fixed extra list, once. get_all_genres adds catalogue
 * styles and _load_custom_genres' names on each call. _load_custom_genres registers each user
 * style's range in STYLE_BPM while it reads, turning the file's tempos into ints through
 * custom_style_tempo, which check_custom_styles also uses on the same values.
 */
#include "core/content/genres.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <stdexcept>

#include "core/base/file_cache.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"
#include "core/base/numbers.hpp"
#include "core/base/paths.hpp"
#include "core/content/styles.hpp"
#include "core/base/utf8.hpp"

namespace tv {

namespace {

constexpr const char* kExtraGenres[] = {
    "140 / Dubstep", "Acid Techno", "Afro House", "Amapiano", "Ambient", "Ambient Techno",
    "Bass / Club", "Breaks", "Dark Techno", "Deep House", "Detroit Techno", "Drum & Bass",
    "Dub Techno", "EBM", "Electro", "Electronic", "Experimental", "Gabber", "Garage",
    "Hard Techno", "Hardcore", "House", "Industrial Techno", "Jackin House", "Jungle",
    "Melodic Techno", "Minimal Techno", "Progressive House", "Progressive Trance", "Psy-Trance",
    "Tech House", "Techno", "Techno (Peak Time)", "Techno (Raw / Deep)", "Trance",
    "Trance (Dark)", "UK Bass",
};

// A linear search keeps the first occurrence of each name; the order is fixed later by sort.
void add_unique(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

}  // namespace

// A bound beyond what the table holds is kept at the nearest one it can
// hold rather than wrapped round into some other tempo.
int custom_style_tempo(const Json& v) {
    constexpr std::int64_t kLo = std::numeric_limits<int>::min();
    constexpr std::int64_t kHi = std::numeric_limits<int>::max();
    // Unsigned and signed integers are clamped to the int range. A float is clamped, then
    // truncated, so 128.9 gives 128 and -1e20 gives INT_MIN. NaN, infinity, booleans, null and
    // objects reach the throw.
    if (v.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), kHi));
    if (v.is_number_integer()) return static_cast<int>(std::clamp(v.get<std::int64_t>(), kLo, kHi));
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d))
            return static_cast<int>(trunc_toward_zero(std::clamp(d, static_cast<double>(kLo), static_cast<double>(kHi))));
    }
    if (v.is_string()) {
        std::string s = utf8::strip(v.get<std::string>());
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        std::int64_t out = 0;
        // The text is parsed as int64 after stripping and dropping one '+', so "  +150 " gives
        // 150. "150.5" or "1e3" leave characters unread and throw. A text even int64 cannot hold
        // is out of range, and its sign picks the bound: "-99999999999999999999" gives INT_MIN.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (!s.empty() && end == s.data() + s.size()) {
            if (ec == std::errc()) return static_cast<int>(std::clamp(out, kLo, kHi));
            if (ec == std::errc::result_out_of_range) return s[0] == '-' ? static_cast<int>(kLo) : static_cast<int>(kHi);
        }
    }
    throw std::invalid_argument("tempo is not a whole number");
}

const std::vector<std::string>& BUILTIN_GENRES() {
    // The list is built once, on the first call; C++ guarantees a function-local static is
    // initialised once even across threads.
    static const std::vector<std::string> genres = [] {
        std::vector<std::string> list;
        for (const auto& [key, style] : GENRE_MAP) add_unique(list, std::string(style));
        for (const char* name : kExtraGenres) add_unique(list, name);
        std::sort(list.begin(), list.end());
        return list;
    }();
    return genres;
}

std::vector<std::string> _load_custom_genres() {
    std::vector<std::string> names;
    try {
        const std::shared_ptr<const Json> data =
            read_json_file_cached(userdata_path("custom_styles.json"), kMaxCustomContentBytes);
        // The read is cached. Any exception from it, or from a name that holds no text, lands in
        // the outer catch and gives no names at all.
        if (!data->is_array()) return {};
        for (const Json& item : *data) {
            // Bare names are listed, but no range is entered for them, so STYLE_BPM keeps whatever
            // it already held for that name.
            if (item.is_string()) {
                std::string name = utf8::strip(item.get<std::string>());
                if (!name.empty()) names.push_back(std::move(name));
                continue;
            }
            if (!item.is_object()) continue;
            std::string name = utf8::strip(item.value("name", std::string()));
            if (name.empty()) continue;
            // Missing bounds default to 125 and 145. A bound that custom_style_tempo rejects
            // throws out to the outer catch, which drops every name, including those already
            // collected.
            const BpmRange range{custom_style_tempo(item.value("bpm_lo", Json(125))),
                                 custom_style_tempo(item.value("bpm_hi", Json(145)))};
            try {
                STYLE_BPM().set(name, range);
                // item.value throws when aliases holds no text; the inner catch then keeps the
                // style's name and its range.
                for (const std::string& alias : split_style_aliases(item.value("aliases", std::string())))
                    STYLE_BPM().set(alias, range);
            } catch (...) {
                // a bad alias list costs the aliases, not the style
            }
            names.push_back(std::move(name));
        }
    } catch (...) {
        return {};
    }
    return names;
}

std::vector<std::string> get_all_genres() {
    std::vector<std::string> list = BUILTIN_GENRES();
    try {
        for (const std::string& style : get_catalog_genres()) add_unique(list, style);
    } catch (...) {
        // an unreadable catalogue adds no styles
    }
    // This runs on every call, so each call re-enters the ranges from the file as it now is.
    for (const std::string& name : _load_custom_genres()) add_unique(list, name);
    std::sort(list.begin(), list.end());
    return list;
}

}  // namespace tv
