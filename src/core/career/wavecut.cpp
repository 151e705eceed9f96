/*
 * Builds the wave-cut minigame from a track's tempo and an effort choice, then runs it frame by
 * frame. wave_timing sizes the wave. make_wave seeds its own generator from the track name and
 * style, so an offer always gives the same wave. WaveCutRun holds the state of one run: construct
 * it, call start, call count_down until it returns true, then call tick each frame and cut on each
 * click. The score is fixed on the frame that ends the run.
 */
#include "core/career/wavecut.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/base/md5.hpp"
#include "core/base/numbers.hpp"
#include "core/base/random.hpp"

namespace tv {

double wavecut_tempo(double bpm) {
    // NaN, infinities and non-positive tempos fall back to 128; a tempo of 10 is raised to 30.
    if (!std::isfinite(bpm) || bpm <= 0) return 128.0;
    return std::max(30.0, bpm);
}

int wavecut_real_count(const std::string& zeit) {
    if (zeit == "schnell") return 8;
    if (zeit == "viel") return 20;
    // "normal" and any unknown choice give 14.
    return 14;
}

WaveTiming wave_timing(double bpm, const std::string& zeit) {
    const double b = wavecut_tempo(bpm);
    WaveTiming w;
    // At 128 BPM, speed is 128/60 × 2.2 ≈ 4.69, clamped to 4.0. That gives lead 480 and spacing
    // 60, and with 14 hits span 880 and samples 480+200+880+400+40 = 2000.
    w.speed = std::max(1.2, std::min(4.0, b / 60.0 * 2.2));
    w.lead = trunc_toward_zero((60 + 60) * w.speed);
    w.spacing = std::max(24LL, trunc_toward_zero(60.0 / (b / 128.0)));
    w.real_count = wavecut_real_count(zeit);
    w.span = w.real_count * w.spacing + 40;
    w.samples = w.lead + WAVECUT_CUT_OFFSET + w.span + WAVECUT_WINDOW + 40;
    return w;
}

uint64_t wave_seed(const std::string& track_name, const std::string& style) {
    // Sixteen hex digits are exactly 64 bits, so the parse cannot overflow.
    return std::strtoull(md5_hex(track_name + style).substr(0, 16).c_str(), nullptr, 16);
}

double Wave::end_position() const {
    const long long last = reals.empty() ? 0 : reals.back();
    // The run ends 60 samples after the last hit has crossed the cut line, which lies
    // WAVECUT_CUT_OFFSET samples past the scroll position.
    return static_cast<double>(last - WAVECUT_CUT_OFFSET + WAVECUT_RUN_OUT);
}

Wave make_wave(const std::string& track_name, const std::string& style, double bpm, const std::string& zeit) {
    SystemRandom gen(wave_seed(track_name, style));
    Wave w;
    w.timing = wave_timing(bpm, zeit);
    const WaveTiming& t = w.timing;

    // Every real hit is placed before the fakes, so a fake never lands on
    // a real hit that comes later.
    const long long first = t.lead + 5;
    // The jitter of ±4 is far below the minimum spacing of 24, so the hits stay ascending.
    for (int i = 0; i < t.real_count; ++i) w.reals.push_back(first + i * t.spacing + gen.randint(-4, 4));
    for (int i = 0; i + 1 < t.real_count; ++i) {
        // Roughly 55% of the gaps between neighbouring hits get a fake at half spacing ±5; a fake
        // that lands exactly on a hit is dropped.
        if (gen.random() >= 0.55) continue;
        const long long f = w.reals[static_cast<size_t>(i)] + t.spacing / 2 + gen.randint(-5, 5);
        if (std::find(w.reals.begin(), w.reals.end(), f) == w.reals.end()) w.fakes.push_back(f);
    }

    // The generator draws in a fixed order (hits, fakes, then per-sample noise), so reordering any
    // draw changes every wave for the same seed.
    w.values.resize(static_cast<size_t>(t.samples));
    // Only the hits within reach of a sample draw for it; both lists ascend.
    size_t real_lo = 0;
    size_t fake_lo = 0;
    for (long long i = 0; i < t.samples; ++i) {
        const double x = static_cast<double>(i);
        double v = gen.uniform(-0.1, 0.1) + 0.12 * std::sin(0.06 * x) * std::sin(0.17 * x);
        while (real_lo < w.reals.size() && i - w.reals[real_lo] > 21) ++real_lo;
        for (size_t k = real_lo; k < w.reals.size() && i - w.reals[k] >= -2; ++k) {
            const long long d = i - w.reals[k];
            // A hit swells from 2 samples before it and decays for 21 after it; before the hit, d
            // is clamped to 0, so that stretch gets the full peak.
            v += std::exp(-0.22 * static_cast<double>(std::max(0LL, d))) * gen.uniform(0.7, 1.0);
        }
        while (fake_lo < w.fakes.size() && i - w.fakes[fake_lo] > 13) ++fake_lo;
        for (size_t k = fake_lo; k < w.fakes.size() && i - w.fakes[k] >= 0; ++k) {
            const long long d = i - w.fakes[k];
            // Fakes are weaker and die faster, contributing only from their own sample to 13 after
            // it.
            v += std::exp(-0.32 * static_cast<double>(d)) * gen.uniform(0.28, 0.46);
        }
        w.values[static_cast<size_t>(i)] = clamp(v, -1.0, 1.0);
    }
    return w;
}

long long wave_x(double t, double scroll, int width) {
    // On an 800-pixel canvas, a sample 200 past the scroll maps to 200/400 × 800 = 400, the
    // middle, which is where the cut line sits.
    return trunc_toward_zero((t - scroll) / WAVECUT_WINDOW * width);
}

namespace {

long long nearest_distance(const std::vector<long long>& transients, double scroll, int width) {
    const long long middle = width / 2;
    // 9999 stands in for an empty list, so a wave without fakes never grades a cut "fake".
    long long best = 9999;
    for (long long t : transients)
        best = std::min(best, std::llabs(wave_x(static_cast<double>(t), scroll, width) - middle));
    return best;
}

}  // namespace

std::string grade_cut(const Wave& wave, double scroll, int width) {
    const long long real = nearest_distance(wave.reals, scroll, width);
    const long long fake = nearest_distance(wave.fakes, scroll, width);
    // A fake wins only when it is strictly nearer than every hit and within 30 pixels; a tie goes
    // to the real hit.
    if (fake < real && fake < 30) return "fake";
    if (real <= 20) return "good";
    if (real <= 44) return "near";
    return "bad";
}

int wavecut_score(int good, int near, int bad, int fake, int real_count) {
    // With 14 hits, 12 good, 2 near and 1 bad: (1200+110)/14 = 93, minus 8 gives 85. All 14 good
    // gives 100 + 10, clamped to 100.
    const long long base = (good * 100LL + near * 55LL) / std::max(1, real_count);
    const long long bonus = good == real_count ? 10 : 0;
    return static_cast<int>(std::clamp(base - (fake * 18LL + bad * 8LL) + bonus, 0LL, 100LL));
}

WaveCutRun::WaveCutRun(std::string track_name, std::string style, double bpm, const std::string& zeit)
    : track_name_(std::move(track_name)),
      style_(std::move(style)),
      bpm_(bpm),
      wave_(make_wave(track_name_, style_, bpm_, zeit)) {}

void WaveCutRun::start(const std::string& zeit) {
    // Rebuilt because the effort choice, and so the hit count, may differ from the one the
    // constructor used.
    wave_ = make_wave(track_name_, style_, bpm_, zeit);
    cuts_.clear();
    scroll_ = 0;
    phase_ = Phase::countdown;
    started_ = true;
    countdown_ = WAVECUT_COUNTDOWN;
    score_ = 0;
}

bool WaveCutRun::count_down() {
    if (!started_ || phase_ != Phase::countdown || countdown_ <= 0) return false;
    // True only on the step from 1 to 0; calls before start or after the countdown do nothing.
    if (--countdown_ > 0) return false;
    phase_ = Phase::running;
    return true;
}

bool WaveCutRun::tick() {
    if (phase_ != Phase::running) return false;
    scroll_ += wave_.timing.speed;
    if (scroll_ < wave_.end_position()) return false;
    phase_ = Phase::done;
    // Scored once, on the frame that crosses the end; later ticks return false since the phase is
    // no longer running.
    score_ = wavecut_score(count("good"), count("near"), count("bad"), count("fake"), wave_.timing.real_count);
    return true;
}

std::string WaveCutRun::cut(int width) {
    if (phase_ != Phase::running || width <= 0) return {};
    // Records the sample under the cut line, truncated to whole samples, with its grade.
    WaveCut c{trunc_toward_zero(scroll_ + WAVECUT_CUT_OFFSET), grade_cut(wave_, scroll_, width)};
    cuts_.push_back(c);
    return c.grade;
}

int WaveCutRun::count(const std::string& grade) const {
    return static_cast<int>(std::count_if(cuts_.begin(), cuts_.end(), [&](const WaveCut& c) { return c.grade == grade; }));
}

bool WaveCutRun::hit(long long real) const {
    return std::any_of(cuts_.begin(), cuts_.end(), [real](const WaveCut& c) {
        // Only good and near cuts count, and the tolerance is in samples, not pixels.
        return (c.grade == "good" || c.grade == "near") && std::llabs(c.sample - real) <= 40;
    });
}

double WaveCutRun::progress() const {
    // The divisor is kept at 1 or more, so a short or empty wave cannot divide by zero or flip the
    // sign.
    return clamp(scroll_ / std::max(1.0, wave_.end_position()), 0.0, 1.0);
}

}  // namespace tv
