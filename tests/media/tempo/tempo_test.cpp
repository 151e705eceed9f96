// Tempo analysis on synthesised dance-music fixtures at known tempi.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "media/tempo/tempo.hpp"
#include "media/tempo/tempo_fixtures.hpp"

using tv::media::AudioBlock;
using tv::media::track_tempo;
using tv::media::usable_tempo;

// Tags and beat tracking share one rule: a tenth of a BPM, 50..250 after rounding.
TEST(TempoRule, RoundsToATenthAndKeepsTheRangeAfterRounding) {
    const std::vector<std::pair<double, std::optional<double>>> cases = {
        {128.0, 128.0},       {128.25, 128.2},      {128.35, 128.3},  // ties to even, on the binary value
        {127.96, 128.0},      {50.0, 50.0},         {49.96, 50.0},          {49.94, std::nullopt},
        {250.04, 250.0},      {250.06, std::nullopt}, {0.0, std::nullopt},  {-120.0, std::nullopt},
        {HUGE_VAL, std::nullopt}, {-HUGE_VAL, std::nullopt}, {NAN, std::nullopt},
    };
    for (const auto& [bpm, expected] : cases) {
        SCOPED_TRACE(bpm);
        EXPECT_EQ(usable_tempo(bpm), expected);
    }
}

// One fixture per style family, plain and rough: every one must land on the tempo or a metrical
// relative of it, and nearly all on the tempo itself (drum & bass, jungle, dubstep and hardcore must
// not come out at half speed, nor house at double).
TEST(TempoTracking, StyleFixturesLandOnTheirTempo) {
    struct Set {
        bool harsh;
        int allowed_misses;
    };
    for (const Set set : {Set{false, 1}, Set{true, 3}}) {
        int exact = 0, total = 0;
        std::string misses;
        for (const auto& fixture : tvtest::tempo_fixture_table(1, set.harsh)) {
            const AudioBlock audio = tvtest::render_fixture(fixture, 45.0);
            const double found = track_tempo(audio).value_or(0.0);
            const bool ok = tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::exact_ratio());
            EXPECT_TRUE(tvtest::tempo_matches(found, fixture.bpm, 0.04, tvtest::metrical_ratios()))
                << fixture.name << (set.harsh ? " (harsh)" : "") << " gave " << found;
            if (!ok) misses += " " + fixture.name + "=" + std::to_string(found);
            exact += ok;
            ++total;
        }
        EXPECT_GE(exact, total - set.allowed_misses) << (set.harsh ? "harsh" : "plain") << " missed:" << misses;
    }
}

// Steady dance music must come out to a tenth of a BPM or so, not to the nearest envelope frame.
TEST(TempoTracking, SteadyTempoIsPrecise) {
    const std::vector<tvtest::TempoFixture> cases = {
        {"house", 124.0, "house", 11}, {"techno", 133.0, "techno", 12}, {"trance", 138.0, "trance", 13},
        {"dnb", 174.0, "dnb", 14},     {"dubstep", 140.0, "dubstep", 15}, {"hiphop", 90.0, "hiphop", 16},
    };
    for (const auto& c : cases) {
        const auto bpm = track_tempo(tvtest::render_fixture(c, 60.0));
        ASSERT_TRUE(bpm.has_value()) << c.name;
        EXPECT_NEAR(*bpm, c.bpm, 0.35) << c.name;
        EXPECT_DOUBLE_EQ(*bpm, std::round(*bpm * 10.0) / 10.0) << c.name;  // one decimal
    }
}

// The analysis works on any sample rate the decoders hand over.
TEST(TempoTracking, SampleRateDoesNotChangeTheTempo) {
    const tvtest::TempoFixture fixture{"tech_house", 127.0, "tech_house", 21};
    for (int rate : {8000, 16000, 22050, 32000, 44100, 48000, 96000}) {
        const auto bpm = track_tempo(tvtest::render_fixture(fixture, 30.0, rate));
        ASSERT_TRUE(bpm.has_value()) << rate;
        EXPECT_NEAR(*bpm, 127.0, 0.5) << rate;
    }
}

TEST(TempoTracking, NoBeatsGiveNothing) {
    const auto make = [](int rate, std::size_t n, auto value) {
        AudioBlock b;
        b.sample_rate = rate;
        b.samples.resize(n);
        for (std::size_t i = 0; i < n; ++i) b.samples[i] = value(i);
        return b;
    };
    EXPECT_FALSE(track_tempo(AudioBlock{}).has_value());
    EXPECT_FALSE(track_tempo(make(0, 44100, [](std::size_t) { return 0.1f; })).has_value());
    EXPECT_FALSE(track_tempo(make(44100, 44100 * 30, [](std::size_t) { return 0.0f; })).has_value());
    // Two seconds of a groove are too little to call a tempo.
    AudioBlock short_clip = tvtest::render_fixture({"house", 124.0, "house", 3}, 2.0);
    EXPECT_FALSE(track_tempo(short_clip).has_value());
}

// The scan analyses many files at once: results must not depend on what runs beside them.
TEST(TempoTracking, ParallelCallsGiveTheSameResults) {
    std::vector<AudioBlock> clips;
    std::vector<std::optional<double>> alone;
    for (const auto& fixture : tvtest::tempo_fixture_table(1)) {
        if (clips.size() == 8) break;
        clips.push_back(tvtest::render_fixture(fixture, 20.0));
        alone.push_back(track_tempo(clips.back()));
    }
    std::vector<std::optional<double>> together(clips.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 2; ++round) together[i] = track_tempo(clips[i]);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(together, alone);
}

// A whole minute of CD-rate audio, the most the scan ever hands over. What it costs is measured by
// bench_tempo, where a busy machine cannot turn it into a failure.
TEST(TempoTracking, MinuteOfAudioGivesATempo) {
    const AudioBlock audio = tvtest::render_fixture({"techno", 132.0, "techno", 9}, 60.0);
    ASSERT_TRUE(track_tempo(audio).has_value());
}
