#pragma once
// Small builders for the week's-news tests: a game with one human and one
// rival, event table rows and a generator that records the size of every
// pick.

#include <memory>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/content/random_events.hpp"
#include "core/game/game_state.hpp"

namespace newsfx {

// A human "Ana" and a rival "Rex", a fresh chart, week 12.
inline void two_players(tv::GameState& gs) {
    gs.players.clear();
    gs.players.emplace_back("Ana", "#00FF00", true);
    gs.players.emplace_back("Rex", "#FF00FF", false, "grinder");
    gs.current_week = 12;
    gs.chart_system.emplace();
    gs.random_events.clear();
}

// The built-in row of that id with another chance.
inline tv::Json builtin(const std::string& id, double prob = 1.0) {
    for (const tv::Json& row : tv::RANDOM_EVENTS())
        if (row["id"] == id) {
            tv::Json r = row;
            r["prob"] = prob;
            return r;
        }
    return tv::Json{{"id", id}, {"text_key", "ev_" + id}, {"type", "neutral"}, {"prob", prob}};
}

inline tv::Json custom(const std::string& text, tv::Json money, tv::Json fans, tv::Json rep,
                       double prob = 1.0) {
    return tv::Json{{"id", "c_" + text}, {"text", text},   {"type", "bad"},  {"prob", prob},
                    {"money", money},    {"fans", fans},   {"reputation", rep}};
}

// Answers every roll with `roll` and every pick with the first element,
// noting how many elements each pick chose from.
class PickRecorder : public tv::Random {
public:
    explicit PickRecorder(double roll = 0.0) : roll_(roll) {}
    double random() override { return roll_; }
    long long randbelow(long long n) override {
        sizes.push_back(n);
        return 0;
    }
    std::vector<long long> sizes;

private:
    double roll_;
};

}  // namespace newsfx
