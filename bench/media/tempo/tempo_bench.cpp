#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "media/tempo/tempo.hpp"
#include "media/tempo/tempo_fixtures.hpp"

namespace {

void BM_track_tempo_60s(benchmark::State& state) {
    const tvtest::TempoFixture fixture{"techno", 132.0, "techno", 3};
    const tv::media::AudioBlock audio = tvtest::render_fixture(fixture, 60.0, 44100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tv::media::track_tempo(audio));
    }
}
BENCHMARK(BM_track_tempo_60s)->Unit(benchmark::kMillisecond);

// Per-fixture results on every style family, then the share right within 4 % and within octave
// and 3:2 errors.
int report_accuracy(int variants, double seconds, bool harsh) {
    int exact = 0, metrical = 0, total = 0;
    double cpu = 0.0;
    for (const auto& fixture : tvtest::tempo_fixture_table(variants, harsh)) {
        const tv::media::AudioBlock audio = tvtest::render_fixture(fixture, seconds);
        const auto t0 = std::chrono::steady_clock::now();
        const auto bpm = tv::media::track_tempo(audio);
        cpu += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double found = bpm.value_or(0.0);
        const bool ok = tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::exact_ratio());
        const bool near = tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::metrical_ratios());
        exact += ok;
        metrical += near;
        ++total;
        std::printf("%-22s truth %6.1f found %6.1f  %s\n", fixture.name.c_str(), fixture.bpm, found,
                    ok ? "ok" : (near ? "metrical" : "WRONG"));
    }
    std::printf("fixtures %d, within 4%%: %d (%.0f%%), within octave/3:2: %d (%.0f%%), mean analysis %.1f ms\n", total,
                exact, 100.0 * exact / total, metrical, 100.0 * metrical / total, 1000.0 * cpu / total);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_tempo --accuracy [variants per style] [seconds] [harsh]
    if (argc >= 2 && std::strcmp(argv[1], "--accuracy") == 0) {
        const int variants = argc >= 3 ? std::stoi(argv[2]) : 3;
        const double seconds = argc >= 4 ? std::stod(argv[3]) : 60.0;
        const bool harsh = argc >= 5 && std::strcmp(argv[4], "harsh") == 0;
        return report_accuracy(variants, seconds, harsh);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
