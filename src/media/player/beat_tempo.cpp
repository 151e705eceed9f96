#include "media/player/beat_tempo.hpp"

#include <algorithm>
#include <cmath>

#include "dsp/onsets/DetectionFunction.h"
#include "dsp/tempotracking/TempoTrackV2.h"

namespace tv::media {
namespace {

struct Mono {
    const std::vector<float>& samples;
    int sample_rate;
};

constexpr double kAnalysisRate = 11025.0;  // onsets need nothing above ~5 kHz
constexpr double kFrameRate = 44100.0 / 512.0;  // the beat tracker's comb filters are tuned to this
constexpr double kMaxBpm = 250.0;

struct Downsampled {
    std::vector<double> samples;
    double rate = 0.0;
};

// Low-pass and keep every factor-th sample; only the kept outputs are computed.
template <typename Sample>
Downsampled decimate(const std::vector<Sample>& x, double rate, int factor) {
    Downsampled out;
    out.rate = rate / factor;
    if (factor <= 1) {
        out.samples.assign(x.begin(), x.end());
        return out;
    }
    const int half = 8 * factor;
    const double cutoff = 0.45 / factor;  // cycles per input sample
    std::vector<double> taps(2 * half + 1);
    double sum = 0.0;
    for (int k = -half; k <= half; ++k) {
        const double t = static_cast<double>(k);
        const double sinc = k == 0 ? 2.0 * cutoff : std::sin(2.0 * M_PI * cutoff * t) / (M_PI * t);
        const double w = 0.42 + 0.5 * std::cos(M_PI * t / (half + 1)) + 0.08 * std::cos(2.0 * M_PI * t / (half + 1));
        taps[k + half] = sinc * w;
        sum += taps[k + half];
    }
    for (double& tap : taps) tap /= sum;
    const std::size_t n = x.size() / static_cast<std::size_t>(factor);
    out.samples.resize(n);
    const auto size = static_cast<long long>(x.size());
    for (std::size_t m = 0; m < n; ++m) {
        const long long centre = static_cast<long long>(m) * factor;
        const long long first = centre - half;
        double acc = 0.0;
        if (first >= 0 && centre + half < size) {
            const Sample* p = x.data() + first;
            for (int k = 0; k <= 2 * half; ++k) acc += taps[k] * p[k];
        } else {
            for (int k = 0; k <= 2 * half; ++k) {
                const long long i = first + k;
                if (i >= 0 && i < size) acc += taps[k] * x[static_cast<std::size_t>(i)];
            }
        }
        out.samples[m] = acc;
    }
    return out;
}

Downsampled downsample(const Mono& audio) {
    const int factor = std::max(1, static_cast<int>(std::lround(audio.sample_rate / kAnalysisRate)));
    return decimate(audio.samples, audio.sample_rate, factor);
}

struct OnsetEnvelope {
    std::vector<double> values;
    double frame_rate = 0.0;
};

OnsetEnvelope onsets(const Downsampled& audio, unsigned step, int type) {
    OnsetEnvelope env;
    const unsigned frame = 2 * step;
    env.frame_rate = audio.rate / step;
    DFConfig config{};
    config.stepSize = step;
    config.frameLength = frame;
    config.DFType = type;
    config.dbRise = 3.0;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1;
    config.whiteningFloor = -1;
    DetectionFunction df(config);
    std::vector<double> buffer(frame, 0.0);
    const std::size_t n = audio.samples.size();
    for (std::size_t start = 0; start + step <= n; start += step) {
        const std::size_t take = std::min<std::size_t>(frame, n - start);
        std::copy_n(audio.samples.begin() + static_cast<long>(start), take, buffer.begin());
        std::fill(buffer.begin() + static_cast<long>(take), buffer.end(), 0.0);
        env.values.push_back(df.processTimeDomain(buffer.data()));
    }
    return env;
}

double median(std::vector<double> v) {
    const std::size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
    double m = v[mid];
    if (v.size() % 2 == 0) {
        m = (m + *std::max_element(v.begin(), v.begin() + static_cast<long>(mid))) / 2.0;
    }
    return m;
}

// Beat positions in envelope frames from the Queen Mary tracker.
std::vector<double> track_beats(const OnsetEnvelope& env) {
    std::vector<double> df(env.values.begin() + std::min<std::size_t>(2, env.values.size()), env.values.end());
    while (!df.empty() && df.back() <= 0.0) df.pop_back();
    if (df.size() < 600) return {};
    std::vector<double> periods(df.size(), 0.0);
    std::vector<double> tempi;
    std::vector<double> beats;
    TempoTrackV2 tracker(static_cast<float>(env.frame_rate * 512.0), 512);
    tracker.calculateBeatPeriod(df, periods, tempi);
    tracker.calculateBeats(df, periods, beats);
    return beats;
}

// The tracker's beats sit on whole envelope frames, so the median interval is only good to a frame
// (2.5 % at 128 BPM, 3.4 % at 174), and its beats lean towards its own whole-frame period. Steady dance
// music deserves better: the beats are cut into runs where each interval agrees with the median
// (a skipped beat or a re-lock starts a new run), and one straight line per run with a slope shared by
// all runs gives the period to a small part of a frame.
std::optional<double> steady_period(const std::vector<double>& beats) {
    if (beats.size() < 5) return std::nullopt;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < beats.size(); ++i) intervals.push_back(beats[i] - beats[i - 1]);
    const double typical = median(intervals);
    if (!(typical > 0.0)) return std::nullopt;

    double sxy = 0.0, sxx = 0.0;
    int used = 0;
    std::size_t run_start = 0;
    auto close_run = [&](std::size_t end) {  // beats [run_start, end)
        const std::size_t n = end - run_start;
        if (n < 3) return;
        const double mean_x = (static_cast<double>(n) - 1.0) / 2.0;
        double mean_y = 0.0;
        for (std::size_t i = run_start; i < end; ++i) mean_y += beats[i];
        mean_y /= static_cast<double>(n);
        for (std::size_t i = run_start; i < end; ++i) {
            const double x = static_cast<double>(i - run_start) - mean_x;
            sxy += x * (beats[i] - mean_y);
            sxx += x * x;
        }
        used += static_cast<int>(n) - 1;
    };
    for (std::size_t i = 1; i < beats.size(); ++i) {
        if (std::abs(intervals[i - 1] - typical) > 0.15 * typical + 1.0) {
            close_run(i);
            run_start = i;
        }
    }
    close_run(beats.size());
    if (used < 4 || !(sxx > 0.0)) return std::nullopt;
    return sxy / sxx;
}

// How clearly the envelope pulses with the given period: the mean of the strongest frame near each
// pulse, for the best of all phases.
double pulse_salience(const std::vector<double>& env, double period) {
    if (!(period >= 2.0) || env.size() < 3 * static_cast<std::size_t>(period)) return 0.0;
    std::vector<double> peak(env.size());
    for (std::size_t i = 0; i < env.size(); ++i) {
        peak[i] = env[i];
        if (i > 0) peak[i] = std::max(peak[i], env[i - 1]);
        if (i + 1 < env.size()) peak[i] = std::max(peak[i], env[i + 1]);
    }
    double best = 0.0;
    for (double phase = 0.0; phase < period; phase += 1.0) {
        double sum = 0.0;
        int count = 0;
        for (double pos = phase; pos < static_cast<double>(env.size()); pos += period) {
            sum += peak[static_cast<std::size_t>(pos)];
            ++count;
        }
        if (count > 0) best = std::max(best, sum / count);
    }
    return best;
}

// The tracker hears most dance music right but, with its preference for tempi near 120, often counts
// drum & bass, jungle, dubstep and hardcore at half speed (the snare of a two-step beat falls between
// its beats) and, more rarely, a kick-hat-kick-hat groove at double speed. Between 100 and 185 BPM its
// count stands; below, where downtempo meets half-speed drum & bass and dubstep, and above, where
// hardcore meets doubled house, the count is checked against how strongly the envelope pulses at the
// beat, at twice and four times its rate, and at every second beat. Returns the factor for the period.
double metre_correction(const std::vector<double>& env, double period, double frame_rate) {
    const double bpm = 60.0 * frame_rate / period;
    if (bpm >= 100.0 && bpm <= 185.0) return 1.0;
    const double floor_level = median(env);
    auto salience = [&](double p) { return std::max(0.0, pulse_salience(env, p) - floor_level); };
    const double beat = salience(period);
    if (!(beat > 0.0)) return 1.0;

    if (bpm < 100.0) {
        if (bpm * 2.0 > kMaxBpm) return 1.0;
        // `half`: how much of the beat's pulse survives on a grid twice as fast (1 when the points
        // between the beats are as strong as the beats); `quarter`: the same one level further down.
        // Real half-speed counting shows both: the backbeat snare between the beats and a busy
        // sixteenth pattern of the true tempo, where downtempo has hats on a slower grid.
        const double eighth_grid = salience(period / 2.0);
        const double half = eighth_grid / beat;
        const double quarter = eighth_grid > 0.0 ? salience(period / 4.0) / eighth_grid : 0.0;
        bool twice = false;
        if (bpm < 78.0) {
            twice = half >= 0.56;  // too slow for dance music unless the off-beats are empty
        } else if (bpm < 92.0) {
            twice = half >= 0.85 || half + quarter >= 1.26;
        } else {
            twice = half >= 0.9;  // only hardcore at 185-200 counted at half speed
        }
        return twice ? 0.5 : 1.0;
    }
    // Above 185: counted at double speed if every second beat is clearly weaker (kick, hat, kick, hat).
    const double pair = salience(2.0 * period);
    const double balance = pair > 0.0 ? std::clamp((2.0 * beat - pair) / pair, 0.0, 1.0) : 1.0;
    const bool halve = bpm > 230.0 || (bpm > 205.0 && balance < 0.85) || balance < 0.6;
    return halve ? 2.0 : 1.0;
}

}  // namespace

std::optional<double> beat_bpm(const std::vector<float>& samples, int sample_rate) {
    const Mono audio{samples, sample_rate};
    try {
        if (audio.sample_rate < 4000 || audio.samples.empty()) return std::nullopt;
        Downsampled low = downsample(audio);
        for (double& v : low.samples) {
            if (!std::isfinite(v)) v = 0.0;  // one bad sample would poison every spectrum after it
        }
        const auto step = static_cast<unsigned>(std::max(16L, std::lround(low.rate / kFrameRate)));
        const OnsetEnvelope env = onsets(low, step, DF_COMPLEXSD);
        const std::vector<double> beats = track_beats(env);
        const auto steady = steady_period(beats);
        if (!steady) return std::nullopt;
        double period = *steady;
        period *= metre_correction(env.values, period, env.frame_rate);
        return 60.0 * env.frame_rate / period;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tv::media
