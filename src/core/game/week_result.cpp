/*
 * Implements the record of a rival's week and the JSON forms of the week's money and stage rise.
 * AIActions keeps one Json object that track merges into and set overwrites. Its readers count,
 * amount and text give 0 or none for a missing key or one of the wrong type. WeekFinance and
 * StageUp each build a fresh object on every call.
 */
#include "core/game/week_result.hpp"

#include "core/base/numbers.hpp"

namespace tv {

// A first write stores the value as given, whatever its type.
void AIActions::track(const std::string& key, const Json& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_[key] = value;
        return;
    }
    // old refers into the stored object, so assigning to it changes the entry in place.
    Json& old = *it;
    // Two integers sum as long long: tracking 2 then 3 leaves 5, while adding 1.5 to a stored 5
    // leaves 6.5.
    if (value.is_number() && old.is_number()) {
        // Counts stay whole; a sum with a fraction in it becomes a float.
        if (value.is_number_integer() && old.is_number_integer())
            old = old.get<long long>() + value.get<long long>();
        else
            old = old.get<double>() + value.get<double>();
        return;
    }
    // Any mix other than number with number is replaced, so text over a number, or a number over
    // text, overwrites.
    old = value;
}

void AIActions::set(const std::string& key, const Json& value) { values_[key] = value; }

bool AIActions::has(const std::string& key) const { return values_.contains(key); }

// A stored 6.5 reads 6 and -2.7 reads -2; text reads 0.
long long AIActions::count(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return 0;
    if (it->is_number_integer()) return it->get<long long>();
    return trunc_toward_zero(it->get<double>());
}

double AIActions::amount(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_number()) return 0.0;
    return it->get<double>();
}

// Only a string counts; a number under the key gives none.
std::optional<std::string> AIActions::text(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

Json WeekFinance::to_dict() const {
    Json d = Json::object();
    d["gig_income"] = gig_income;
    d["track_income"] = track_income;
    d["merch_income"] = merch_income;
    d["resident_income"] = resident_income;
    d["rent"] = rent;
    d["sw_costs"] = sw_costs;
    d["loan_costs"] = loan_costs;
    d["total_in"] = total_in;
    d["total_out"] = total_out;
    // An optional field becomes a key only when it holds a value, so a held 0.0 is written but an
    // empty one leaves no key.
    auto optional = [&d](const char* key, const std::optional<double>& v) {
        if (v) d[key] = *v;
    };
    optional("remix_income", remix_income);
    optional("label_income", label_income);
    optional("label_costs", label_costs);
    optional("event_income", event_income);
    optional("streaming_earned", streaming_earned);
    optional("travel_cost", travel_cost);
    optional("hotel_cost", hotel_cost);
    optional("second_home_rent", second_home_rent);
    return d;
}

Json StageUp::to_dict() const {
    Json d = Json::object();
    d["old"] = old_stage;
    d["new"] = new_stage;
    d["name"] = name;
    d["desc"] = desc;
    d["color"] = color;
    return d;
}

}  // namespace tv
