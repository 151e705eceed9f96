/*
 * Exercises the wave-cut minigame: its timing from tempo and effort, the grading of a cut by pixel
 * distance from the cut line, the score, the wave built for an offer and a whole run. make_wave is
 * checked to give the same wave for the same inputs without drawing from the game generator. A
 * WaveCutRun is shown going from idle, through start and a three-step count_down, to running under
 * tick and then done. Cuts outside the running phase return an empty grade.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "core/base/random.hpp"
#include "core/career/wavecut.hpp"
#include "support/scripted_random.hpp"

using namespace tv;

TEST(WaveCut, TimingFromTempoAndEffort) {
    // Spacing times tempo is 7680 in every case here: 60 BPM gives 128, 128 gives 60, 320 gives
    // 24.
    const WaveTiming w60 = wave_timing(60, "normal");
    EXPECT_DOUBLE_EQ(w60.speed, 2.2);
    EXPECT_EQ(w60.lead, 264);
    EXPECT_EQ(w60.spacing, 128);
    EXPECT_EQ(w60.samples, 2736);

    const WaveTiming w128 = wave_timing(128, "normal");
    EXPECT_DOUBLE_EQ(w128.speed, 4.0);
    EXPECT_EQ(w128.spacing, 60);
    EXPECT_EQ(w128.lead, 480);
    EXPECT_EQ(w128.real_count, 14);
    EXPECT_NEAR(wave_timing(40, "normal").speed, 1.4667, 1e-4);
    EXPECT_EQ(wave_timing(320, "viel").spacing, 24);
    // Effort sets the number of real hits: 8 for schnell, 14 for normal, 20 for viel.
    EXPECT_EQ(wave_timing(128, "schnell").real_count, 8);
    EXPECT_EQ(wave_timing(128, "viel").real_count, 20);

    // Tempos the minigame cannot play.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Zero, negative and non-finite tempos fall back to 128, while a tempo that is too slow is
    // raised to 30.
    for (double bad : {0.0, -5.0, nan, inf, -inf}) EXPECT_EQ(wavecut_tempo(bad), 128.0) << bad;
    EXPECT_EQ(wavecut_tempo(12), 30.0);
    const WaveTiming w30 = wave_timing(12, "normal");
    EXPECT_DOUBLE_EQ(w30.speed, 1.2);
    // The timing uses the raised tempo: 7680 / 30 = 256.
    EXPECT_EQ(w30.spacing, 256);
}

TEST(WaveCut, GradesInPixelsAtTheCutLine) {
    // 600 pixels at scroll 1000: the cut line stands on sample 1200.
    Wave w;
    w.reals = {1212, 1500};
    // At 600 px one sample is 1.5 px, so 1212 is 12 samples and 18 px from the line.
    EXPECT_EQ(grade_cut(w, 1000, 600), "good");  // 18 px
    w.reals = {1228};
    EXPECT_EQ(grade_cut(w, 1000, 600), "near");  // 42 px
    w.reals = {1229};
    w.fakes = {1215};
    EXPECT_EQ(grade_cut(w, 1000, 600), "fake");  // 22 px beside 43 px
    w.fakes = {1221};
    EXPECT_EQ(grade_cut(w, 1000, 600), "near");  // a fake 31 px away is too far to count
    w.reals = {1260};
    w.fakes.clear();
    EXPECT_EQ(grade_cut(w, 1000, 600), "bad");
    EXPECT_EQ(grade_cut(Wave{}, 1000, 600), "bad");  // nothing at all
    // The same distance in samples is fewer pixels on a narrower canvas.
    w.reals = {1225};
    EXPECT_EQ(grade_cut(w, 1000, 600), "near");
    // 25 samples are 37.5 px at 600 px but half that at 300 px, close enough to count as good.
    EXPECT_EQ(grade_cut(w, 1000, 300), "good");
}

TEST(WaveCut, Score) {
    // Results stay within 0 to 100: a perfect 14 of 14 is held at 100, and misses and fakes alone
    // give 0.
    EXPECT_EQ(wavecut_score(12, 1, 2, 1, 14), 55);
    EXPECT_EQ(wavecut_score(14, 0, 0, 0, 14), 100);  // 110 kept at 100
    EXPECT_EQ(wavecut_score(28, 0, 0, 0, 14), 100);  // twice each: no bonus, still 100
    EXPECT_EQ(wavecut_score(13, 0, 0, 0, 14), 92);
    EXPECT_EQ(wavecut_score(0, 0, 3, 2, 14), 0);
    EXPECT_EQ(wavecut_score(0, 0, 0, 0, 0), 10);  // nothing real, nothing good
}

TEST(WaveCut, WaveRepeatsPerOfferAndLeavesTheGameGeneratorAlone) {
    // An empty script: any draw from the game generator would show in used().
    auto game = std::make_shared<tvtest::ScriptedRandom>(tvtest::Script{});
    ScopedRng scope(game);
    const Wave a = make_wave("Nachtflug", "Techno", 60, "normal");
    const Wave b = make_wave("Nachtflug", "Techno", 60, "normal");
    EXPECT_EQ(game->used(), 0u);
    EXPECT_EQ(a.reals, b.reals);
    EXPECT_EQ(a.fakes, b.fakes);
    EXPECT_EQ(a.values, b.values);
    EXPECT_EQ(wave_seed("", ""), 0xd41d8cd98f00b204ull);  // md5 of nothing
    EXPECT_NE(make_wave("Nachtflug", "House", 60, "normal").values, a.values);

    ASSERT_EQ(a.values.size(), 2736u);
    ASSERT_EQ(a.reals.size(), 14u);
    for (size_t i = 0; i < a.reals.size(); ++i) {
        // Each real hit lies within 4 samples of lead + 5 + i × spacing, here 264 + 5 + i × 128.
        const long long at = 264 + 5 + static_cast<long long>(i) * 128;
        EXPECT_LE(std::llabs(a.reals[i] - at), 4);
    }
    EXPECT_LE(a.fakes.size(), 13u);
    const std::set<long long> reals(a.reals.begin(), a.reals.end());
    // A fake never sits on the sample of a real hit.
    for (long long f : a.fakes) EXPECT_EQ(reals.count(f), 0u);
    for (double v : a.values) EXPECT_TRUE(v >= -1.0 && v <= 1.0);
    // A real hit stands out of the noise.
    EXPECT_GT(a.values[static_cast<size_t>(a.reals[3])], 0.4);
}

TEST(WaveCut, PerfectRunScoresAHundred) {
    WaveCutRun run("Nachtflug", "Techno", 128);
    EXPECT_EQ(run.cut(600), "");  // idle face
    run.start("schnell");
    EXPECT_EQ(run.wave().reals.size(), 8u);
    // The countdown takes three calls; only the third reports that the run has begun.
    EXPECT_FALSE(run.count_down());
    EXPECT_EQ(run.cut(600), "");  // countdown
    EXPECT_FALSE(run.count_down());
    EXPECT_TRUE(run.count_down());
    ASSERT_EQ(run.phase(), WaveCutRun::Phase::running);

    std::set<long long> cut;
    int frames = 0;
    // Each real is cut once while within 6 px of the centre at 300; the frame cap ends the loop
    // should the run never finish.
    while (run.phase() == WaveCutRun::Phase::running && frames < 10000) {
        for (long long r : run.wave().reals) {
            const long long d = wave_x(static_cast<double>(r), run.scroll(), 600) - 300;
            if (d >= -6 && d <= 6 && cut.insert(r).second) {
                EXPECT_EQ(run.cut(600), "good");
            }
        }
        run.tick();
        ++frames;
    }
    EXPECT_EQ(run.phase(), WaveCutRun::Phase::done);
    EXPECT_EQ(run.count("good"), 8);
    EXPECT_EQ(run.score(), 100);
    for (long long r : run.wave().reals) EXPECT_TRUE(run.hit(r));
    EXPECT_DOUBLE_EQ(run.progress(), 1.0);
    EXPECT_EQ(run.cut(600), "");  // after the end

    // A new run starts from 0 with the effort in force then.
    run.start("viel");
    EXPECT_EQ(run.score(), 0);
    EXPECT_TRUE(run.cuts().empty());
    EXPECT_EQ(run.wave().reals.size(), 20u);
}
