#pragma once
// The player's standing in each city of the world: it scales gig fees and
// lifts the crowd there.

#include <string>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"

namespace tv {

struct CityReputation {
    // City id -> reputation 0..100. A city not in the map counts as 0.
    // Kept in insertion order so the saved form reads as the cities were met.
    Json reps = Json::object();

    int get(const std::string& city_id) const;
    // Adds a signed delta, keeping the result within 0..100.
    void add(const std::string& city_id, int delta);
    double get_fee_multiplier(const std::string& city_id) const;
    double get_crowd_bonus(const std::string& city_id) const;

    Json to_dict() const;
    // Replaces the map by `d`, every value cut to its whole part; returns itself.
    CityReputation& from_dict(const Json& d);
};

}  // namespace tv

namespace tv::rec {

// The saved form is the city map itself, not a record of named fields, so
// it has its own kind. A value that is no number is left out rather than
// spoiling the rest; a saved form that is no object counts as wrong.
template <>
struct Codec<CityReputation> {
    static Json write(const CityReputation& v);
    static bool read(const Json& j, CityReputation& out);
};

}  // namespace tv::rec
