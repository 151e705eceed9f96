/*
 * Times two base helpers: tv::round_half_even on a double to two places, and tv::format_named
 * filling braced placeholders, some with format specs, from name-value pairs.
 */
#include <benchmark/benchmark.h>

#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/named_format.hpp"

static void BM_PyRound(benchmark::State& state) {
    double x = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::round_half_even(x, 2));
        // Nudging x each round gives the rounding a new input, so the call cannot be folded into
        // one constant result.
        x += 0.001;
    }
}
BENCHMARK(BM_PyRound);

static void BM_FillPlaceholders(benchmark::State& state) {
    const std::string text = "{name} spielt vor {fans:,} Fans für {fee:.2f}";
    for (auto _ : state)
        benchmark::DoNotOptimize(tv::format_named(text, {{"name", "DJ"}, {"fans", 12345}, {"fee", 800.5}}));
}
BENCHMARK(BM_FillPlaceholders);

BENCHMARK_MAIN();
