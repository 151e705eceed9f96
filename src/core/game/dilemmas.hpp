#pragma once
// The weekly dilemmas: small decisions put to the human before the weekly
// turn. The table is built at every call, so its texts follow a language
// switch at once.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/action.hpp"
#include "core/base/json_io.hpp"

namespace tv {

class GameState;
struct Player;

struct DilemmaOption {
    std::string label;              // translated
    Json effect = Json::object();   // effect key -> value; empty: no effect
    std::string label_key;          // the key it was translated from

    DilemmaOption(std::string label_ = "", Json effect_ = Json::object(), std::string label_key_ = "")
        : label(std::move(label_)), effect(std::move(effect_)), label_key(std::move(label_key_)) {}
};

struct WeeklyDecision {
    std::string id;
    std::string text;     // translated
    std::string context;  // a category no rule reads
    int min_stage = 0;
    double min_burnout = 0;
    std::vector<DilemmaOption> options;
};

// The twenty dilemmas in table order.
std::vector<WeeklyDecision> get_weekly_decisions();

// One dilemma for this week, or none (four weeks in five): fitting the
// player's stage and burnout risk and not among the last five drawn, which
// it joins. Draw it once a week, before the weekly turn.
std::optional<WeeklyDecision> get_random_dilemma(Player& player, const GameState& gs);

// Applies a chosen option's effect: money, rep_delta, fans_social, burnout,
// networking, stream_cut (a pair of share and weeks, or a bare share for
// four weeks) and booking_lock (weeks, two when 0 or empty). The other keys
// only colour the option's text. A value of the wrong kind is skipped. Money
// is booked as a transaction of its own category, described by `label`, so
// the week's books show it (under `label_key` when given, so it follows a
// language switch).
void apply_dilemma_effect(Player& player, const Json& effect, const std::string& label = "",
                          const std::string& label_key = "");

// The transaction category of a dilemma's money.
inline constexpr const char* kDilemmaCategory = "Dilemma";

// The player's answer: the chosen option's effect, "decided" with its label
// in yellow. Refused for an option the dilemma does not have.
Refusal check_answer_dilemma(const WeeklyDecision& decision, std::size_t option);
Outcome answer_dilemma(Player& player, const WeeklyDecision& decision, std::size_t option);

}  // namespace tv
