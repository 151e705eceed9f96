#pragma once
// Rounding the way the game's rules were tuned: half-to-even on the exact
// binary value, and truncation toward zero for "the whole part".

namespace tv {

// Rounds to `ndigits` decimals, ties to even (2.5 -> 2, 0.125 -> 0.12).
double round_half_even(double x, int ndigits);

// Rounds to a whole number, ties to even.
long long round_half_even_int(double x);

// The whole part, truncated toward zero (-2.7 -> -2).
long long trunc_toward_zero(double x);

// Floor division and modulo with the sign of the divisor (-7 // 2 == -4).
long long floor_div(long long a, long long b);
long long floor_mod(long long a, long long b);

double clamp(double x, double lo, double hi);

// The most the game counts of anything (fans, streams): far below where a
// long long ends, so a sum of a few counts is exact in a double and cannot
// overflow. A count that would grow past it stays at it.
inline constexpr long long kCountCeiling = 1'000'000'000'000'000;  // 10^15

// a + b held within -kCountCeiling..kCountCeiling, for any a and b.
long long add_count(long long a, long long b);

}  // namespace tv
