#pragma once
// What a player's action may touch, written out as one JSON value: a refused
// action must leave it equal to the snapshot taken before.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/field_list.hpp"
#include "core/base/json_io.hpp"
#include "core/player/player.hpp"

namespace tvtest {

namespace detail {

template <class R>
tv::Json records(const std::vector<R>& rows) {
    tv::Json out = tv::Json::array();
    for (const R& r : rows) {
        if constexpr (std::is_same_v<R, tv::Json> || std::is_same_v<R, std::string>) out.push_back(r);
        else out.push_back(tv::rec::write_fields(r));
    }
    return out;
}

}  // namespace detail

inline tv::Json player_snapshot(const tv::Player& p) {
    tv::Json sets = tv::Json::object();
    for (const auto& [id, tracks] : p.booking_sets) sets[id] = detail::records(tracks);
    return tv::Json{
        {"money", p.money},
        {"reputation", p.reputation},
        {"fans_social", p.fans_social},
        {"burnout_risk", p.burnout_risk},
        {"booking_lock", p.booking_lock},
        {"current_city", p.current_city},
        {"home_city", p.home_city},
        {"booking_offers", detail::records(p.booking_offers)},
        {"travel_plan", detail::records(p.travel_plan)},
        {"week_plan", p.week_plan},
        {"planned_events", detail::records(p.planned_events)},
        {"booking_sets", sets},
        {"resident_contracts", detail::records(p.resident_contracts)},
        {"resident_applications", detail::records(p.resident_applications)},
        {"skill_tree_unlocked", detail::records(p.skill_tree_unlocked)},
        {"skill_points_spent", p.skill_points_spent},
        {"loans", detail::records(p.loans)},
        {"second_homes", detail::records(p.second_homes)},
        {"remix_offers", detail::records(p.remix_offers)},
        {"active_remix", p.active_remix ? tv::rec::write_fields(*p.active_remix) : tv::Json()},
        {"dj_equipment", p.dj_equipment},
        {"prod_equipment", detail::records(p.prod_equipment)},
        {"has_technics", p.has_technics},
        {"all_transactions", detail::records(p._all_transactions)},
        {"merch_items", p.merch_items},
        {"merch_income_weekly", p.merch_income_weekly},
        {"endgame_achieved", p.endgame_achieved},
        {"weekly_income_bonus", p.weekly_income_bonus},
        {"network", p.network ? tv::rec::write_fields(*p.network) : tv::Json()},
        {"network_done", p._network_done_this_week},
        {"tracks", detail::records(p.tracks)},
        {"distributor", p.distributor ? tv::Json(*p.distributor) : tv::Json()},
        {"label_demos", detail::records(p.label_demos)},
        {"label_contract", p.label_contract ? tv::rec::write_fields(*p.label_contract) : tv::Json()},
        {"own_label", p.own_label ? tv::rec::write_fields(*p.own_label) : tv::Json()},
        {"label_deal", p._label_deal_this_week},
    };
}

// A refused action: the check and the action give the same reason in the
// same colour, and the player is as before.
template <class Check, class Act>
void expect_refused(const tv::Player& p, Check check, Act act, const std::string& key,
                    const std::string& colour = "RED") {
    const tv::Json before = player_snapshot(p);
    const tv::Refusal why = check();
    ASSERT_TRUE(why) << key;
    EXPECT_EQ(why->key, key);
    EXPECT_EQ(why->colour, colour);
    const tv::Outcome out = act();
    EXPECT_FALSE(out.done) << key;
    EXPECT_EQ(out.key, key);
    EXPECT_EQ(out.colour, colour);
    EXPECT_EQ(tv::dump_json(player_snapshot(p)), tv::dump_json(before)) << key;
}

// An action that goes ahead: the check finds no reason, the action is done
// with its message in its colour. Returns the outcome for its values.
template <class Check, class Act>
tv::Outcome expect_done(Check check, Act act, const std::string& key, const std::string& colour) {
    const tv::Refusal why = check();
    EXPECT_FALSE(why) << (why ? why->key : std::string());
    tv::Outcome out = act();
    EXPECT_TRUE(out.done) << key;
    EXPECT_EQ(out.key, key);
    EXPECT_EQ(out.colour, colour);
    return out;
}

}  // namespace tvtest
