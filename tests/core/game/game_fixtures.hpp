#pragma once
// Small builders shared by the game tests: draw scripts for the weekly
// offers and record sets for a gig.

#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "support/scripted_random.hpp"

namespace gamefx {

inline void append(tvtest::Script& s, const tvtest::Script& more) { s.insert(s.end(), more.begin(), more.end()); }

// One local offer: venue choice, fee draw, id suffix, ttl, week ahead.
inline tvtest::Script local_offer(long long venue = 0, double fee = 1.0, long long id = 1000, long long ttl = 2,
                                  long long ahead = 1) {
    return {tvtest::B(venue), tvtest::U(fee), tvtest::I(id), tvtest::I(ttl), tvtest::I(ahead)};
}

// A shuffle of n cities that leaves them in table order.
inline tvtest::Script keep_order(size_t n) {
    tvtest::Script s;
    for (size_t i = n; i-- > 1;) s.push_back(tvtest::B(static_cast<long long>(i)));
    return s;
}

// One world offer: club choice, fee draw, gig week ahead, id suffix.
inline tvtest::Script world_offer(long long club = 0, double fee = 1.0, long long ahead = 2, long long id = 1000) {
    return {tvtest::B(club), tvtest::U(fee), tvtest::I(ahead), tvtest::I(id)};
}

// n records of one style and tempo, with a key, so scoring draws nothing.
inline std::vector<tv::Json> set_of(int n, const std::string& style, double bpm, double hype = 0.5) {
    std::vector<tv::Json> set;
    for (int i = 0; i < n; ++i)
        set.push_back(tv::Json{{"title", "T" + std::to_string(i)},
                               {"style", style},
                               {"genre", "Electronic"},
                               {"bpm", bpm},
                               {"hype", hype},
                               {"key", "8A"}});
    return set;
}

}  // namespace gamefx
