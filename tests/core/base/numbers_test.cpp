#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/numbers.hpp"

using namespace tv;

TEST(Numbers, RoundHalfToEvenOnTheExactValue) {
    struct Case { double x; int n; double want; } cases[] = {
        {2.5, 0, 2.0}, {3.5, 0, 4.0}, {-2.5, 0, -2.0}, {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {2.675, 2, 2.67},  // 2.675 is stored just below the tie
        {1.005, 2, 1.0}, {1234.5678, 1, 1234.6}, {-0.5, 0, -0.0}, {15.0, 0, 15.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(round_half_even(c.x, c.n), c.want) << c.x << " to " << c.n;
    EXPECT_EQ(round_half_even_int(0.5), 0);
    EXPECT_EQ(round_half_even_int(1.5), 2);
    EXPECT_EQ(round_half_even_int(-1.5), -2);
    EXPECT_EQ(round_half_even_int(2.4999), 2);
}

TEST(Numbers, TruncationAndFloorDivision) {
    EXPECT_EQ(trunc_toward_zero(2.9), 2);
    EXPECT_EQ(trunc_toward_zero(-2.9), -2);
    EXPECT_EQ(trunc_toward_zero(1e30), std::numeric_limits<long long>::max());
    EXPECT_EQ(trunc_toward_zero(-1e30), std::numeric_limits<long long>::min());
    EXPECT_EQ(round_half_even_int(std::nan("")), 0);
    EXPECT_EQ(floor_div(-7, 2), -4);
    EXPECT_EQ(floor_mod(-7, 2), 1);
    EXPECT_EQ(floor_div(7, 2), 3);
    EXPECT_EQ(floor_mod(7, -2), -1);
}

TEST(Numbers, CountsStopAtTheCeilingInsteadOfOverflowing) {
    constexpr long long top = kCountCeiling;
    constexpr long long max = std::numeric_limits<long long>::max();
    constexpr long long min = std::numeric_limits<long long>::min();
    struct Case { long long a, b, want; } cases[] = {
        {50, 25, 75},
        {-5, 3, -2},
        {top - 1, 1, top},
        {top, 1, top},
        {top, top, top},
        {max, max, top},      // would overflow
        {max, 1, top},
        {min, -1, -top},      // would overflow
        {min, max, -1},       // in range once added
        {-top, -top, -top},
    };
    for (const auto& c : cases) EXPECT_EQ(add_count(c.a, c.b), c.want) << c.a << " + " << c.b;
}
