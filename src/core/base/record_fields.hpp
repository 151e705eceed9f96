#pragma once
// Reading fields of saved or hand-made records: a missing key, or one of the
// wrong kind, gives the caller's default, so an old or edited save still loads.

#include <cmath>
#include <optional>
#include <string>

#include "core/base/json_io.hpp"
#include "core/base/numbers.hpp"

namespace tv::rec {

inline bool has_number(const Json& d, const char* key) {
    auto it = d.find(key);
    return it != d.end() && it->is_number();
}

// Whole numbers keep their whole part (a hand-edited 3.7 reads as 3).
inline long long whole(const Json& d, const char* key, long long fallback) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return fallback;
    if (it->is_number_integer()) return it->get<long long>();
    return trunc_toward_zero(it->get<double>());
}

inline int whole_int(const Json& d, const char* key, int fallback) {
    return static_cast<int>(whole(d, key, fallback));
}

inline std::optional<int> opt_int(const Json& d, const char* key) {
    if (!has_number(d, key)) return std::nullopt;
    return whole_int(d, key, 0);
}

inline double num(const Json& d, const char* key, double fallback) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

inline bool flag(const Json& d, const char* key, bool fallback) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_boolean()) return fallback;
    return it->get<bool>();
}

inline std::string text(const Json& d, const char* key, const std::string& fallback = "") {
    auto it = d.find(key);
    if (it == d.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

inline std::optional<std::string> opt_text(const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A number for a saved record: a whole value is written as a whole number,
// so a tempo of 128 or a price of 15 reads back the way it was given.
inline Json number(double x) {
    if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
        return Json(static_cast<long long>(x));
    return Json(x);
}

}  // namespace tv::rec
