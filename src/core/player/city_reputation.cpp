/*
 * Keeps each city's standing in a JSON map and turns it into fee and crowd factors. Its saved form
 * is that map, whose values are cut to whole numbers on reading.
 */
#include "core/player/city_reputation.hpp"

#include <algorithm>
#include <utility>

#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"

namespace tv {

int CityReputation::get(const std::string& city_id) const {
    return rec::whole_int(reps, city_id.c_str(), 0);
}

void CityReputation::add(const std::string& city_id, int delta) {
    // The sum is taken in long long so a large delta cannot overflow before the clamp. For
    // example, 95 plus 10 gives 100.
    reps[city_id] = std::clamp<long long>(static_cast<long long>(get(city_id)) + delta, 0, 100);
}

double CityReputation::get_fee_multiplier(const std::string& city_id) const {
    const int r = get(city_id);
    // An unknown DJ takes a cut; a local hero commands a premium.
    if (r <= 0) return 0.65;
    // The bands are checked in rising order. For example, a standing of 45 passes the 20 and 40
    // checks and gets 1.0, and 80 or more gets 1.5.
    if (r < 20) return 0.75;
    if (r < 40) return 0.9;
    if (r < 60) return 1.0;
    if (r < 80) return 1.2;
    return 1.5;
}

double CityReputation::get_crowd_bonus(const std::string& city_id) const {
    // For example, 70 gives 0.1. The 0.15 cap only bites above 105, which a loaded map can hold
    // because reading does not clamp to 0..100.
    return std::min(0.15, get(city_id) / 700.0);
}

Json CityReputation::to_dict() const { return rec::Codec<CityReputation>::write(*this); }

CityReputation& CityReputation::from_dict(const Json& d) {
    // The map is emptied first because read leaves `out` untouched when the input is not an
    // object. Without this, old standings would survive a bad load.
    reps = Json::object();
    rec::Codec<CityReputation>::read(d, *this);
    return *this;
}

}  // namespace tv

namespace tv::rec {

Json Codec<CityReputation>::write(const CityReputation& v) { return v.reps; }

bool Codec<CityReputation>::read(const Json& j, CityReputation& out) {
    if (!j.is_object()) return false;
    // The map is built aside and moved in at the end, so dropped values never touch the current
    // one.
    Json reps = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A standing beyond what an int field takes is as wrong as a text.
        if (auto r = whole_within(it.value(), kIntFieldLimit)) reps[it.key()] = *r;
    }
    out.reps = std::move(reps);
    return true;
}

}  // namespace tv::rec
