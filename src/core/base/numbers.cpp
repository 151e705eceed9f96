#include "core/base/numbers.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tv {

double round_half_even(double x, int ndigits) {
    if (!std::isfinite(x)) return x;
    if (ndigits < 0) {
        const double p = std::pow(10.0, -ndigits);
        return std::nearbyint(x / p) * p;
    }
    if (ndigits > 300) return x;
    // Most values are nowhere near a tie: scaled by a power of ten that
    // doubles hold exactly, the product errs by half a unit in its last
    // place at most, so a product clearly off the half rounds as the exact
    // value would, and the quotient of two exact doubles is the double
    // nearest the decimal, as strtod reads it. Near a tie printf decides.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (ndigits <= 22) {
        const double p = kPow10[ndigits];
        const double y = x * p;
        const double ay = std::fabs(y);
        if (ay < 0x1p51) {
            const double off = std::fabs(ay - std::floor(ay) - 0.5);
            if (off > ay * 0x1p-50 + 0x1p-60) return std::nearbyint(y) / p;
        }
    }
    // printf converts the exact binary value and breaks exact ties to even,
    // which is what the rules were written against.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", ndigits, x);
    return std::strtod(buf, nullptr);
}

namespace {
// Converting a double beyond the range of long long is undefined; hold it at
// the ends instead (no game value comes near them).
long long to_whole(double x) {
    constexpr double lo = -9223372036854775808.0;  // -2^63, exact
    constexpr double hi = 9223372036854775808.0;   // 2^63, exact
    if (std::isnan(x)) return 0;
    if (x <= lo) return std::numeric_limits<long long>::min();
    if (x >= hi) return std::numeric_limits<long long>::max();
    return static_cast<long long>(x);
}
}  // namespace

long long round_half_even_int(double x) {
    // nearbyint follows the current rounding mode; the default is to-nearest-even.
    return to_whole(std::nearbyint(x));
}

long long trunc_toward_zero(double x) { return to_whole(std::trunc(x)); }

long long floor_div(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

long long floor_mod(long long a, long long b) {
    long long m = a % b;
    if (m != 0 && ((m < 0) != (b < 0))) m += b;
    return m;
}

long long add_count(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) sum = b > 0 ? kCountCeiling : -kCountCeiling;
    return std::clamp(sum, -kCountCeiling, kCountCeiling);
}

double clamp(double x, double lo, double hi) {
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
}

}  // namespace tv
