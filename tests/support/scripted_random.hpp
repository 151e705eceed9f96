#pragma once
// A generator that answers from a script, for checking that a rule draws
// exactly where and when it should. Each answer names the kind of draw it
// expects; a draw of another kind, or one past the end of the script, fails
// the test. `finished()` tells whether every answer was used.
//
//   auto r = std::make_shared<ScriptedRandom>(Script{R(0.2), I(3), B(0)});
//   tv::ScopedRng scope(r);
//   ... run the rule ...
//   EXPECT_TRUE(r->finished());

#include <memory>
#include <string>
#include <vector>

#include "core/base/random.hpp"

namespace tvtest {

struct Draw {
    enum Kind { Random, Uniform, Randint, Below } kind;
    double value;
};

inline Draw R(double v) { return {Draw::Random, v}; }      // random()
inline Draw U(double v) { return {Draw::Uniform, v}; }     // uniform(a, b) -> v
inline Draw I(long long v) { return {Draw::Randint, static_cast<double>(v)}; }  // randint(a, b) -> v
inline Draw B(long long v) { return {Draw::Below, static_cast<double>(v)}; }    // randbelow(n) -> v (choice, shuffle, sample)

using Script = std::vector<Draw>;

class ScriptedRandom : public tv::Random {
public:
    explicit ScriptedRandom(Script script) : script_(std::move(script)) {}

    double random() override;
    long long randbelow(long long n) override;
    double uniform(double a, double b) override;
    long long randint(long long a, long long b) override;

    bool finished() const { return pos_ == script_.size(); }
    size_t used() const { return pos_; }

private:
    const Draw& next(Draw::Kind kind, const char* what);
    Script script_;
    size_t pos_ = 0;
};

}  // namespace tvtest
