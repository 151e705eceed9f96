#pragma once
// The wave-cut minigame of a remix delivery: a synthetic waveform of the
// commissioned track scrolls under a fixed cut line, and the player cuts on
// the real drum hits and leaves the weaker fake ones alone. This is the
// rule side: the wave, the run, the grading of a cut and the score. The
// canvas only paints it and feeds it frames and clicks.

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

inline constexpr int WAVECUT_WINDOW = 400;      // samples across the canvas width
inline constexpr int WAVECUT_CUT_OFFSET = 200;  // the cut line, samples after the scroll position
inline constexpr int WAVECUT_RUN_OUT = 60;      // samples the run goes on after the last hit
inline constexpr int WAVECUT_COUNTDOWN = 3;

// The tempo the minigame plays: missing, non-finite or 0 and below count as
// 128, anything below 30 as 30.
double wavecut_tempo(double bpm);

// Real transients of an effort choice: 8 "schnell", 14 "normal", 20 "viel";
// anything else counts as "normal".
int wavecut_real_count(const std::string& zeit);

// The sizes a tempo and an effort give the wave.
struct WaveTiming {
    double speed = 0;        // samples a frame
    long long lead = 0;      // lead-in samples
    long long spacing = 0;   // samples between real transients
    int real_count = 0;
    long long span = 0;
    long long samples = 0;   // N
};
WaveTiming wave_timing(double bpm, const std::string& zeit);

// The seed of an offer's wave: the first 16 hex digits of the MD5 digest of
// track name + style, so the same offer gives the same wave in every run.
uint64_t wave_seed(const std::string& track_name, const std::string& style);

struct Wave {
    WaveTiming timing;
    std::vector<long long> reals;  // sample positions, ascending
    std::vector<long long> fakes;  // ascending
    std::vector<double> values;    // N samples, -1..1

    // The scroll position at which a run ends.
    double end_position() const;
};

// The wave of an offer for an effort choice, from its own generator.
Wave make_wave(const std::string& track_name, const std::string& style, double bpm, const std::string& zeit);

// Where sample t stands on a canvas `width` pixels wide at a scroll position.
long long wave_x(double t, double scroll, int width);

// "good", "near", "bad" or "fake" for a cut at the scroll position on a
// canvas `width` pixels wide; the tolerances are pixels.
std::string grade_cut(const Wave& wave, double scroll, int width);

// The whole part of (good × 100 + near × 55) / real count, less 18 a fake
// and 8 a wild cut, plus 10 when the good cuts equal the real count, kept
// within 0..100.
int wavecut_score(int good, int near, int bad, int fake, int real_count);

struct WaveCut {
    long long sample = 0;  // the sample under the cut line
    std::string grade;
};

// One run: countdown, running, done; the canvas calls it from its timers
// and its mouse handler.
class WaveCutRun {
public:
    enum class Phase { countdown, running, done };

    // The idle face: the wave for the effort choice, nothing started.
    WaveCutRun(std::string track_name, std::string style, double bpm, const std::string& zeit = "normal");

    // A new run for the effort in force now: new wave, cuts cleared, scroll
    // 0, countdown 3, score 0.
    void start(const std::string& zeit);
    // One countdown step; true when the run is now running.
    bool count_down();
    // One frame; true when this frame ended the run.
    bool tick();
    // A left click; the grade, or empty when the click is ignored.
    std::string cut(int width);

    Phase phase() const { return phase_; }
    bool started() const { return started_; }
    int countdown() const { return countdown_; }
    double scroll() const { return scroll_; }
    const Wave& wave() const { return wave_; }
    const std::vector<WaveCut>& cuts() const { return cuts_; }
    int count(const std::string& grade) const;
    int score() const { return score_; }
    // A good or near cut lies within 40 samples of the real transient.
    bool hit(long long real) const;
    // 0..1 of the way to the end.
    double progress() const;

private:
    std::string track_name_;
    std::string style_;
    double bpm_;
    Wave wave_;
    Phase phase_ = Phase::countdown;
    bool started_ = false;
    int countdown_ = WAVECUT_COUNTDOWN;
    double scroll_ = 0;
    std::vector<WaveCut> cuts_;
    int score_ = 0;
};

}  // namespace tv
