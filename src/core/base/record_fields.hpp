#pragma once
// Reading single fields of loose records (table rows, user files, plans)
// that have no field list of their own: a missing key, or one of the wrong
// kind, gives the caller's default, so an edited file still loads. Saved
// records read through their field list (field_list.hpp) by the same rules.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"

namespace tv::rec {

// The whole numbers a field takes: an int field within +-1,000,000,000, a
// wider one within +-10^15 (kCountCeiling). Both lie far below where their
// types end, so the sums and products the rules make of a few fields cannot
// overflow, and no value the game makes comes near them. A value beyond
// them is as wrong as a text where a number belongs.
inline constexpr long long kIntFieldLimit = 1'000'000'000;
inline constexpr long long kWideFieldLimit = kCountCeiling;

// The whole part of a JSON number (a hand-edited 3.7 reads as 3) when it
// lies within -limit..limit; nothing for anything else.
inline std::optional<long long> whole_within(const Json& j, long long limit) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(limit)) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (j.is_number_integer()) {
        const auto w = j.get<long long>();
        if (w < -limit || w > limit) return std::nullopt;
        return w;
    }
    if (j.is_number_float()) {
        // NaN fails both comparisons; the limits are exact doubles.
        const double w = std::trunc(j.get<double>());
        if (!(w >= -static_cast<double>(limit) && w <= static_cast<double>(limit))) return std::nullopt;
        return static_cast<long long>(w);
    }
    return std::nullopt;
}

inline bool has_number(const Json& d, const char* key) {
    auto it = d.find(std::string_view(key));
    return it != d.end() && it->is_number();
}

// Whole numbers keep their whole part; one beyond +-10^15 gives the fallback.
inline long long whole(const Json& d, const char* key, long long fallback) {
    auto it = d.find(std::string_view(key));
    if (it == d.end()) return fallback;
    return whole_within(*it, kWideFieldLimit).value_or(fallback);
}

// The same for an int field: beyond +-1,000,000,000 gives the fallback.
inline int whole_int(const Json& d, const char* key, int fallback) {
    auto it = d.find(std::string_view(key));
    if (it == d.end()) return fallback;
    return static_cast<int>(whole_within(*it, kIntFieldLimit).value_or(fallback));
}

inline double num(const Json& d, const char* key, double fallback) {
    auto it = d.find(std::string_view(key));
    if (it == d.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

inline bool flag(const Json& d, const char* key, bool fallback) {
    auto it = d.find(std::string_view(key));
    if (it == d.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

inline std::string text(const Json& d, const char* key, const std::string& fallback = "") {
    auto it = d.find(std::string_view(key));
    if (it == d.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

inline std::optional<std::string> opt_text(const Json& d, const char* key) {
    auto it = d.find(std::string_view(key));
    if (it == d.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace tv::rec
