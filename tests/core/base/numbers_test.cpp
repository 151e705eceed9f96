/*
 * Checks the number helpers. Half-to-even rounding to a number of decimals and to whole numbers is
 * tested on hand-picked cases, then against snprintf on tens of thousands of values, with the sign
 * of zero compared too. Truncation is checked to saturate at the long long limits and to map NaN
 * to zero. Floor division and modulo are checked on mixed signs, and count addition is checked to
 * clamp at kCountCeiling instead of wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "core/base/numbers.hpp"

using namespace tv;

TEST(Numbers, RoundHalfToEvenOnTheExactValue) {
    // Each case rounds the double as stored, not as written. The literal 1.005 sits just below the
    // tie, like 2.675, so it gives 1.0. EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign
    // of the -0.5 case is only checked by the snprintf test below.
    struct Case { double x; int n; double want; } cases[] = {
        {2.5, 0, 2.0}, {3.5, 0, 4.0}, {-2.5, 0, -2.0}, {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {2.675, 2, 2.67},  // 2.675 is stored just below the tie
        {1.005, 2, 1.0}, {1234.5678, 1, 1234.6}, {-0.5, 0, -0.0}, {15.0, 0, 15.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(round_half_even(c.x, c.n), c.want) << c.x << " to " << c.n;
    // A tie goes to the even neighbour: 0.5 gives 0, 1.5 gives 2, and -1.5 gives -2, not -1.
    EXPECT_EQ(round_half_even_int(0.5), 0);
    EXPECT_EQ(round_half_even_int(1.5), 2);
    EXPECT_EQ(round_half_even_int(-1.5), -2);
    EXPECT_EQ(round_half_even_int(2.4999), 2);
}

// The rule is printf's: the exact binary value, ties to even. Any faster
// way to the same result must give the same double, sign of zero included,
// on values near and far from a tie.
TEST(Numbers, RoundingGivesPrintfsDoubleNearAndFarFromTies) {
    // snprintf's %.*f rounds the exact binary value, and strtod turns that text back into the
    // nearest double. The pair is the reference each result must match. 512 bytes holds the widest
    // output the values and precisions below can produce.
    const auto by_printf = [](double x, int n) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", n, x);
        return std::strtod(buf, nullptr);
    };
    // A fixed seed makes a failing value come back on every run.
    std::mt19937_64 gen(7);
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, -2.5, 0.125, 2.675, 1.005, 0.0005, -0.0005, 4.35,
                                  1e-300, 5e-324, 123456789.125, 4503599627370495.5, 1e17, 0.045, 2.5e-7};
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    // Magnitudes run from 10^-12 to 10^12 on either sign.
    for (int i = 0; i < 20000; ++i) values.push_back(unit(gen) * std::pow(10.0, exponent(gen)));
    // Decimal ties and their neighbours, which the scaled product lands on or beside.
    for (int k = -3000; k <= 3000; ++k)
        for (int n = 1; n <= 4; ++n) {
            // The quotient is itself rounded, so the double called tie may lie just off the
            // decimal tie. Its neighbours on both sides are added, for example around 0.25 when k
            // is 2 and n is 1.
            const double tie = (k + 0.5) / std::pow(10.0, n);
            values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9)});
        }
    for (double x : values)
        for (int n : {0, 1, 2, 3, 4, 6, 10, 22, 23}) {
            const double got = round_half_even(x, n);
            const double want = by_printf(x, n);
            // == alone takes 0.0 and -0.0 as equal, so signbit is compared as well. ASSERT stops
            // at the first mismatch instead of printing thousands, and hexfloat shows the exact
            // input.
            ASSERT_TRUE(got == want && std::signbit(got) == std::signbit(want))
                << std::hexfloat << x << " to " << n << ": " << got << " instead of " << want;
        }
}

TEST(Numbers, TruncationAndFloorDivision) {
    EXPECT_EQ(trunc_toward_zero(2.9), 2);
    EXPECT_EQ(trunc_toward_zero(-2.9), -2);
    // Values beyond the long long range clamp to its ends instead of being undefined.
    EXPECT_EQ(trunc_toward_zero(1e30), std::numeric_limits<long long>::max());
    EXPECT_EQ(trunc_toward_zero(-1e30), std::numeric_limits<long long>::min());
    EXPECT_EQ(round_half_even_int(std::nan("")), 0);
    // The quotient rounds toward minus infinity: -7 / 2 = -3.5 gives -4. The remainder takes the
    // divisor's sign: -7 - 2 × (-4) = 1, and 7 - (-2) × (-4) = -1.
    EXPECT_EQ(floor_div(-7, 2), -4);
    EXPECT_EQ(floor_mod(-7, 2), 1);
    EXPECT_EQ(floor_div(7, 2), 3);
    EXPECT_EQ(floor_mod(7, -2), -1);
}

TEST(Numbers, CountsStopAtTheCeilingInsteadOfOverflowing) {
    constexpr long long top = kCountCeiling;
    constexpr long long max = std::numeric_limits<long long>::max();
    constexpr long long min = std::numeric_limits<long long>::min();
    // Sums are clamped to the range from -kCountCeiling to kCountCeiling, even when the true sum
    // would overflow long long. min + max is -1, which is inside the range and kept as it is.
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
