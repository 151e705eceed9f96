/*
 * Renders the three recipe tracks as interleaved 16-bit stereo audio and wraps them as WAV files.
 * synthesise mixes into two double buffers, one beat at a time: a kick, an off-beat hat, bass and
 * a chord pad once per bar, all added through put. It then fades both ends and converts the result
 * to int16. wav_bytes only adds a 44-byte PCM header. Noise is created inside each synthesise
 * call, so every call replays the same noise sequence.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstring>

namespace tools {

namespace {

constexpr int kRate = 44100;

// Equal-tempered pitch with MIDI note 69 at 440 Hz, so note 81 gives 880 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A fixed linear congruential noise source.
struct Noise {
    uint32_t state = 0x1234567u;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Takes the top 24 bits of the state and maps them to [-1, 1).
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
};

// At pan 0 both channels get v; at pan 0.25 left gets 0.75v and right 1.25v. Writes past the end
// are dropped, which cuts off tails that would run beyond the last beat.
void put(std::vector<double>& l, std::vector<double>& r, size_t i, double v, double pan) {
    if (i >= l.size()) return;
    l[i] += v * (1.0 - pan);
    r[i] += v * (1.0 + pan);
}

}  // namespace

const std::vector<TrackRecipe>& track_recipes() {
    static const std::vector<TrackRecipe> recipes = {
        {"tonvelar_werkhof_nights.mp3", "Werkhof Nights", "Techno", 126, 16, 33, {0, 0, 3, -2}, 0.10, 0.16},
        {"tonvelar_bedroom_to_main_stage.mp3", "Bedroom to Main Stage", "Deep House", 120, 16, 36, {0, 5, 3, 7}, 0.16, 0.10},
        {"tonvelar_sunrise_set.mp3", "Sunrise Set", "Progressive House", 124, 16, 38, {0, -4, 3, -2}, 0.14, 0.12},
    };
    return recipes;
}

std::vector<int16_t> synthesise(const TrackRecipe& t) {
    const double beat = 60.0 / t.bpm;
    const double total_s = beat * 4 * t.bars;
    // For 126 bpm and 16 bars: 64 beats of 60/126 s each is about 30.48 s, or 1,344,000 frames.
    const size_t n = static_cast<size_t>(total_s * kRate);
    std::vector<double> left(n, 0.0), right(n, 0.0);
    Noise noise;
    const int beats = t.bars * 4;
    for (int b = 0; b < beats; ++b) {
        const size_t start = static_cast<size_t>(b * beat * kRate);
        const int bar = b / 4;
        // The progression repeats by bar, so with four entries bar 5 uses entry 1.
        const int chord = t.progression[static_cast<size_t>(bar) % t.progression.size()];
        // During the first two bars the kick plays on every other beat and the bass is silent.
        const bool intro = bar < 2;
        // Kick: a falling sine with a short click.
        if (!intro || b % 2 == 0) {
            for (size_t i = 0; i < static_cast<size_t>(0.35 * kRate); ++i) {
                const double s = static_cast<double>(i) / kRate;
                // The phase is the integral of a frequency of 48 + 110·e^(−28s) Hz, so the pitch
                // falls from 158 Hz toward 48 Hz.
                const double v = std::sin(2 * std::numbers::pi * (48 * s + 110 * (1 - std::exp(-s * 28)) / 28)) * std::exp(-s * 7.5);
                put(left, right, start + i, 0.55 * v, 0.0);
            }
        }
        // Off-beat hat: filtered noise.
        const size_t off = start + static_cast<size_t>(beat / 2 * kRate);
        double prev = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.06 * kRate); ++i) {
            const double s = static_cast<double>(i) / kRate;
            const double w = noise.next();
            // Taking the difference of successive noise values acts as a crude high-pass; prev
            // starts again at zero on each beat.
            const double hp = w - prev;
            prev = w;
            put(left, right, off + i, t.hat_level * hp * std::exp(-s * 60), 0.25);
        }
        // Bass on the off-beat: a soft saw.
        if (!intro) {
            const double hz = midi_hz(t.root + chord);
            for (size_t i = 0; i < static_cast<size_t>(beat / 2 * kRate * 0.9); ++i) {
                const double s = static_cast<double>(i) / kRate;
                double v = 0;
                // Six harmonics at 1/h amplitude approximate a sawtooth.
                for (int h = 1; h <= 6; ++h) v += std::sin(2 * std::numbers::pi * hz * h * s) / h;
                // The min term gives a 5 ms attack, which avoids a click at the note start.
                put(left, right, off + i, 0.16 * v * std::min(1.0, s * 200) * std::exp(-s * 4), 0.0);
            }
        }
        // Chords once a bar: three sines with a slow swell.
        if (b % 4 == 0) {
            const double base = t.root + 24 + chord;
            // A minor-seventh chord two octaves above the bass root.
            const double notes[] = {base, base + 3, base + 7, base + 10};
            const size_t len = static_cast<size_t>(beat * 4 * kRate);
            for (size_t i = 0; i < len; ++i) {
                const double s = static_cast<double>(i) / kRate;
                // A half-sine envelope over the bar, zero at both ends.
                const double env = std::sin(std::numbers::pi * static_cast<double>(i) / static_cast<double>(len));
                for (int k = 0; k < 4; ++k) {
                    const double v = std::sin(2 * std::numbers::pi * midi_hz(notes[k]) * s + k);
                    // The voices alternate ±0.4 pan, and each starts k radians out of phase.
                    put(left, right, start + i, t.pad_level * 0.25 * v * env, k % 2 ? -0.4 : 0.4);
                }
            }
        }
    }
    // Fade in and out, then to 16 bits.
    std::vector<int16_t> out(2 * n);
    const double fade = 1.5 * kRate;
    for (size_t i = 0; i < n; ++i) {
        // The gain ramps over 1.5 s (66,150 frames) at each end.
        const double g = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(n - i) / fade});
        // Values are clamped before scaling to 30000, so the result stays within int16.
        out[2 * i] = static_cast<int16_t>(std::clamp(left[i] * g, -1.0, 1.0) * 30000);
        out[2 * i + 1] = static_cast<int16_t>(std::clamp(right[i] * g, -1.0, 1.0) * 30000);
    }
    return out;
}

std::string wav_bytes(const std::vector<int16_t>& samples) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::string w = "RIFF";
    // The RIFF size is the file length minus 8: a 36-byte rest of the header plus the data.
    u32(w, 36 + data);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 2);
    u32(w, kRate);
    // Byte rate is 44100 frames × 2 channels × 2 bytes = 176,400, with a block align of 4.
    u32(w, kRate * 4);
    u16(w, 4);
    u16(w, 16);
    w += "data";
    u32(w, data);
    const size_t head = w.size();
    w.resize(head + data);
    std::memcpy(w.data() + head, samples.data(), data);  // little-endian host
    return w;
}

}  // namespace tools
