/*
 * ScriptedRandom plays back a fixed list of draws, in order, to the code under test. Each method
 * asks next() for the following draw of its own kind. Running past the end or meeting a draw of
 * the wrong kind records a test failure and throws to stop the code at once. A draw that is out of
 * range is only flagged with EXPECT and is still returned.
 */
#include "support/scripted_random.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tvtest {

namespace {
const char* kind_name(Draw::Kind k) {
    switch (k) {
        case Draw::Random: return "random()";
        case Draw::Uniform: return "uniform()";
        case Draw::Randint: return "randint()";
        // One kind serves both randbelow and choice, so a script cannot tell them apart.
        case Draw::Below: return "randbelow()/choice()";
    }
    return "?";
}
}  // namespace

const Draw& ScriptedRandom::next(Draw::Kind kind, const char* what) {
    if (pos_ >= script_.size()) {
        ADD_FAILURE() << "unexpected draw #" << pos_ + 1 << ": " << what << " after the script ended";
        throw std::runtime_error("scripted random exhausted");
    }
    const Draw& d = script_[pos_];
    if (d.kind != kind) {
        ADD_FAILURE() << "draw #" << pos_ + 1 << ": script expects " << kind_name(d.kind) << " but the code called "
                      << what;
        throw std::runtime_error("scripted random: wrong kind of draw");
    }
    // The position moves on only after a matching draw, so the failure messages number draws from
    // 1.
    ++pos_;
    return d;
}

double ScriptedRandom::random() { return next(Draw::Random, "random()").value; }

long long ScriptedRandom::randbelow(long long n) {
    // The stored double is cut toward zero, e.g. 2.9 gives index 2.
    auto v = static_cast<long long>(next(Draw::Below, "randbelow()/choice()").value);
    EXPECT_TRUE(v >= 0 && v < n) << "scripted index " << v << " outside [0, " << n << ")";
    return v;
}

double ScriptedRandom::uniform(double a, double b) {
    double v = next(Draw::Uniform, "uniform()").value;
    // min and max make reversed bounds work too, so uniform(5, 1) accepts anything from 1 to 5.
    EXPECT_TRUE(v >= std::min(a, b) && v <= std::max(a, b)) << "scripted uniform " << v << " outside " << a << ".." << b;
    return v;
}

long long ScriptedRandom::randint(long long a, long long b) {
    auto v = static_cast<long long>(next(Draw::Randint, "randint()").value);
    EXPECT_TRUE(v >= a && v <= b) << "scripted randint " << v << " outside " << a << ".." << b;
    return v;
}

}  // namespace tvtest
