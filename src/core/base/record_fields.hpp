#pragma once
// Reading single fields of loose records (table rows, user files, plans)
// that have no field list of their own: a missing key, or one of the wrong
// kind, gives the caller's default, so an edited file still loads. Saved
// records read through their field list (field_list.hpp) by the same rules.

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

}  // namespace tv::rec
