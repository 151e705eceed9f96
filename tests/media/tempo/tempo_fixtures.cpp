/*
 * Builds synthetic dance-music audio at known tempos for the tempo tests. A static table maps each
 * style name to a tempo range, a set of step-pattern voices, swing, pad level, noise level and
 * intro length. tempo_fixture_table spreads fixtures over each style's range and gives each its
 * own seed. render_fixture turns one fixture into a mono AudioBlock by rendering each voice's hits
 * onto a beat grid, adding a chord pad and noise, and scaling the peak to 0.9. tempo_matches
 * checks a found tempo against the truth at any accepted ratio.
 */
#include "media/tempo/tempo_fixtures.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace tvtest {
namespace {

// One voice of a pattern: its hits over `beats` beats ('X' accent, 'x' hit, 'g' ghost, '.' rest).
struct Voice {
    std::string instrument;
    // Each character is one step, so a step lasts beats * beat length / steps.size(); 16 steps
    // over 4 beats are sixteenths, and 24 steps over 8 beats are thirds of a beat.
    std::string steps;
    double beats = 4.0;
    // Kick voices use this level as it stands; every other voice is scaled by a random factor in
    // [0.6, 1.4) per render.
    double level = 1.0;
};

// The table below fills this struct by position: low, high, voices, swing, pad, noise, intro_bars.
// For example, techno's trailing 0.0, 0.1, 0.05, 4 are no swing, pad 0.1, noise 0.05 and a
// four-bar intro.
struct Style {
    double low = 120, high = 130;  // tempo range the variants are drawn from
    std::vector<Voice> voices;
    double swing = 0.0;          // delay of every second 16th, as a share of a 16th
    double pad = 0.0;            // level of a sustained chord bed
    double noise = 0.02;         // level of steady background noise
    int intro_bars = 0;          // bars at the start where only the non-kick voices play
    // Hits take these frequencies in turn, counting separately for each voice; stab and log play
    // them two octaves up.
    std::vector<double> bass_notes{55.0, 55.0, 65.4, 49.0};
};

// The table is built once on first use. Because it is a std::map, iteration runs in alphabetical
// order of style name, which fixes the order of fixture_styles and tempo_fixture_table.
const std::map<std::string, Style>& styles() {
    static const std::map<std::string, Style> table = {
        {"house", {118, 128, {{"kick", "x...x...x...x..."}, {"ohat", "..x...x...x...x.", 4, 0.5},
                              {"clap", "....x.......x..."}, {"bass", "..x...x...x...x.", 4, 0.6}},
                   0.0, 0.15}},
        {"deep_house", {118, 124, {{"kick", "x...x...x...x..."}, {"hat", "gxgxgxgxgxgxgxgx", 4, 0.4},
                                   {"clap", "....x.......x..."}, {"bass", "x..x..x...x..x..", 4, 0.5}},
                        0.18, 0.35, 0.03}},
        {"tech_house", {122, 132, {{"kick", "x...x...x...x..."}, {"hat", "xgXgxgXgxgXgxgXg", 4, 0.4},
                                   {"perc", "...x..x....x.x..", 4, 0.4}, {"bass", ".xx..xx..xx..xx.", 4, 0.6}},
                        0.05, 0.1, 0.03}},
        {"techno", {128, 148, {{"kick", "X...X...X...X..."}, {"hat", "xxXxxxXxxxXxxxXx", 4, 0.35},
                               {"ohat", "..x...x...x...x.", 4, 0.4}, {"bass", ".xx..xx..xx..xx.", 4, 0.5}},
                    0.0, 0.1, 0.05, 4}},
        {"hard_techno", {140, 155, {{"kick", "X...X...X...X..."}, {"ohat", "..x...x...x...x.", 4, 0.5},
                                    {"perc", "x..x..x..x..x.x.", 4, 0.3}},
                         0.0, 0.05, 0.08}},
        {"minimal", {124, 130, {{"kick", "x...x...x...x..."}, {"perc", "...x.....x..x...", 4, 0.5},
                                {"hat", "..x...x...x...xg", 4, 0.3}},
                     0.08, 0.0, 0.04}},
        {"trance", {132, 140, {{"kick", "X...X...X...X..."}, {"bass", "..x...x...x...x.", 4, 0.8},
                               {"ohat", "..x...x...x...x.", 4, 0.4}, {"clap", "....x.......x..."}},
                    0.0, 0.5, 0.02, 8}},
        {"psytrance", {140, 148, {{"kick", "X...X...X...X..."}, {"bass", ".xxx.xxx.xxx.xxx", 4, 0.7},
                                  {"hat", "..x...x...x...x.", 4, 0.4}},
                       0.0, 0.2, 0.03}},
        {"dnb", {170, 176, {{"kick", "X.........x....."}, {"snare", "....X.......X..."},
                            {"hat", "x.x.x.x.x.x.x.x.", 4, 0.35}, {"bass", "x.......x.x.....", 4, 0.6}},
                 0.0, 0.25, 0.03, 2}},
        {"jungle", {160, 172, {{"kick", "X.x.......xx...."}, {"snare", "....X..g.g..X..g"},
                               {"hat", "xxxxxxxxxxxxxxxx", 4, 0.25}, {"bass", "x.........x.....", 4, 0.7}},
                    0.0, 0.2, 0.03}},
        {"dubstep", {138, 142, {{"kick", "X...............x.........x....."}, {"snare", "........X...............X......."},
                                {"hat", "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.", 8, 0.3}, {"wobble", "x...............x.......x.......", 8, 0.6}},
                     0.0, 0.1, 0.03}},
        {"downtempo", {85, 100, {{"kick", "X......x..x....."}, {"snare", "....X.......X..."},
                                 {"hat", "xgxgxgxgxgxgxgxg", 4, 0.4}, {"bass", "x......x..x.....", 4, 0.6}},
                       0.28, 0.3, 0.02}},
        {"hiphop", {86, 98, {{"kick", "X.....x.x.x....."}, {"snare", "....X.......X..."},
                             {"hat", "x.x.x.x.x.x.x.x.", 4, 0.4}},
                    0.2, 0.15, 0.04}},
        {"hardcore", {165, 195, {{"kick", "X...X...X...X..."}, {"ohat", "..x...x...x...x.", 4, 0.5},
                                 {"bass", "..x...x...x...x.", 4, 0.4}},
                      0.0, 0.1, 0.06}},
        {"breaks", {126, 136, {{"kick", "X.....x...x....."}, {"snare", "....X.......X..."},
                               {"hat", "x.x.x.x.x.x.x.x.", 4, 0.4}, {"bass", "x.....x...x.....", 4, 0.6}},
                    0.05, 0.15, 0.03}},
        {"electro", {118, 130, {{"kick", "X......x..x....."}, {"clap", "....X.......X..."},
                                {"hat", "xxxxxxxxxxxxxxxx", 4, 0.3}, {"bass", "x..x..x...x..x..", 4, 0.5}},
                     0.0, 0.1, 0.03}},
        {"ukg", {128, 134, {{"kick", "X.........x....."}, {"snare", "....X.......X..."},
                            {"hat", "..x...x...x...x.", 4, 0.4}, {"bass", "x..x......x..x..", 4, 0.6}},
                 0.3, 0.2, 0.03}},
        {"amapiano", {108, 116, {{"kick", "x...x...x...x...", 4, 0.6}, {"log", "...x..x...x..x..", 4, 0.9},
                                 {"shaker", "xgxgxgxgxgxgxgxg", 4, 0.3}},
                      0.12, 0.3, 0.02}},
        {"afro_house", {118, 124, {{"kick", "x...x...x...x..."}, {"shaker", "xggxggxggxggxggxggxggxgg", 8, 0.35},
                                   {"perc", "..x..x....x..x..", 4, 0.5}},
                        0.0, 0.25, 0.03}},
        {"dub_techno", {120, 128, {{"kick", "x...x...x...x...", 4, 0.8}, {"stab", "..x...x...x...x.", 4, 0.6},
                                   {"hat", "..x...x...x...x.", 4, 0.3}},
                        0.0, 0.5, 0.05}},
        {"dotted_techno", {130, 145, {{"kick", "X...X...X...X..."}, {"stab", "x..x..x..x..x..x..x..x..x..x..x.", 8, 0.9},
                                      {"hat", "..x...x...x...x.", 4, 0.3}},
                           0.0, 0.1, 0.03}},
    };
    return table;
}

// One hit of an instrument, rendered once per fixture and mixed in at every step.
std::vector<float> render_hit(const std::string& instrument, double freq, int rate, std::mt19937& gen) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto length = [&](double seconds) { return static_cast<std::size_t>(seconds * rate); };
    std::vector<float> out;
    if (instrument == "kick") {
        out.resize(length(0.35));
        double phase = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The pitch falls from 155 Hz towards 45 Hz with a 30 ms time constant. Phase is
            // accumulated rather than computed from t, so the sweep stays continuous; a 4 ms noise
            // burst adds the click.
            const double f = 45.0 + 110.0 * std::exp(-t / 0.03);
            phase += 2.0 * M_PI * f / rate;
            out[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.15) + 0.3 * u(gen) * std::exp(-t / 0.004));
        }
    } else if (instrument == "snare" || instrument == "clap") {
        out.resize(length(0.25));
        double lp = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // A one-pole low-pass of white noise softens the burst.
            lp += 0.5 * (u(gen) - lp);
            const double tone = instrument == "snare" ? 0.5 * std::sin(2.0 * M_PI * 190.0 * t) * std::exp(-t / 0.05) : 0.0;
            out[i] = static_cast<float>(0.7 * lp * std::exp(-t / 0.07) + tone);
        }
    } else if (instrument == "hat" || instrument == "ohat" || instrument == "shaker") {
        const double decay = instrument == "ohat" ? 0.1 : (instrument == "shaker" ? 0.03 : 0.018);
        // The hit lasts five decay constants, where the envelope has fallen to about 0.7%; an open
        // hat with 0.1 s decay gets 0.5 s of samples.
        out.resize(length(decay * 5));
        double prev = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double n = u(gen);
            out[i] = static_cast<float>(0.5 * (n - prev) * std::exp(-t / decay));  // high-passed noise
            prev = n;
        }
    } else if (instrument == "perc" || instrument == "log") {
        // Perc draws one random pitch between 600 and 1400 Hz per render, while log follows the
        // bass note.
        const double f = instrument == "log" ? freq : 600.0 + 400.0 * (u(gen) + 1.0);
        out.resize(length(instrument == "log" ? 0.3 : 0.12));
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            out[i] = static_cast<float>(0.6 * std::sin(2.0 * M_PI * f * t) * std::exp(-t / (instrument == "log" ? 0.09 : 0.03)));
        }
    } else if (instrument == "bass" || instrument == "stab" || instrument == "wobble") {
        const double seconds = instrument == "wobble" ? 0.8 : 0.18;
        out.resize(length(seconds));
        double lp = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            double saw = 0.0;
            // Three slightly detuned sawtooths are built with fmod. The sum is averaged and
            // one-pole low-passed; the wobble's cutoff swings between 0.02 and 0.17 at 6 Hz.
            for (double detune : {1.0, 1.007, 0.994}) saw += std::fmod(freq * detune * t, 1.0) * 2.0 - 1.0;
            const double cutoff = instrument == "wobble" ? 0.02 + 0.15 * (0.5 + 0.5 * std::sin(2.0 * M_PI * 6.0 * t)) : 0.12;
            lp += cutoff * (saw / 3.0 - lp);
            // A 4 ms linear ramp keeps the onset from starting on a jump.
            const double attack = std::min(1.0, t / 0.004);
            const double env = instrument == "stab" ? std::exp(-t / 0.08) : (instrument == "wobble" ? 1.0 - t / seconds : std::exp(-t / 0.12));
            out[i] = static_cast<float>(0.9 * lp * attack * env);
        }
    }
    return out;
}

}  // namespace

// The names come back in the table's alphabetical order.
std::vector<std::string> fixture_styles() {
    std::vector<std::string> names;
    for (const auto& [name, style] : styles()) names.push_back(name);
    return names;
}

// Seeds rise by one per fixture from 1, or from 1000 when harsh, so no two fixtures in a table
// share a seed.
std::vector<TempoFixture> tempo_fixture_table(int variants_per_style, bool harsh) {
    std::vector<TempoFixture> table;
    unsigned seed = harsh ? 1000 : 1;
    std::mt19937 gen(harsh ? 99 : 1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (const auto& [name, style] : styles()) {
        for (int v = 0; v < variants_per_style; ++v) {
            // Spread the variants over the style's range, away from the exact ends.
            double pos = variants_per_style == 1 ? 0.5 : (0.1 + 0.8 * v / (variants_per_style - 1));
            if (harsh) pos = u(gen);
            // Harsh tempos are random and rounded to 0.1 BPM; the others are rounded to 0.5 BPM.
            // The name carries only the integer part.
            const double bpm = harsh ? std::round((style.low + pos * (style.high - style.low)) * 10.0) / 10.0
                                     : std::round((style.low + pos * (style.high - style.low)) * 2.0) / 2.0;
            table.push_back({name + "_" + std::to_string(static_cast<int>(bpm)), bpm, name, seed++, harsh});
        }
    }
    return table;
}

tv::media::AudioBlock render_fixture(const TempoFixture& fixture, double seconds, int rate) {
    const Style& style = styles().at(fixture.style);
    // Every random choice below comes from this one generator in a fixed order. Adding or moving a
    // draw changes the audio of every fixture.
    std::mt19937 gen(fixture.seed * 7919u + 17u);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Each seed mixes the voices a little differently, so variants of a style are not copies.
    std::uniform_real_distribution<double> spread(0.6, 1.4);
    // spread falls in [0.6, 1.4), so the timing jitter's standard deviation lies between 2.0 and
    // 5.2 ms; harsh fixtures add another 4 ms.
    std::normal_distribution<double> jitter(0.0, 0.002 + 0.004 * spread(gen) - 0.0024 + (fixture.harsh ? 0.004 : 0.0));
    // The factor 1 + 2 * (spread - 0.6) ranges from 1 to 2.6, and harsh fixtures triple it.
    const double noise_level = style.noise * (1.0 + 2.0 * (spread(gen) - 0.6)) * (fixture.harsh ? 3.0 : 1.0);
    const double pad_level = style.pad + (fixture.harsh ? 0.3 : 0.0);
    const double drop = fixture.harsh ? 0.15 : 0.0;  // share of hits left out

    tv::media::AudioBlock block;
    block.sample_rate = rate;
    const std::size_t total = static_cast<std::size_t>(seconds * rate);
    std::vector<double> mix(total, 0.0);
    const double beat = 60.0 / fixture.bpm;
    // The first downbeat falls between 0.05 and 0.65 s.
    const double start = 0.05 + 0.3 * (u(gen) + 1.0);  // the first downbeat does not sit at zero

    for (std::size_t vi = 0; vi < style.voices.size(); ++vi) {
        const Voice& voice = style.voices[vi];
        double voice_level = voice.level * (voice.instrument == "kick" ? 1.0 : spread(gen));
        // A harsh kick keeps 0.78 to 1.02 of its level, so the beat stays prominent.
        if (fixture.harsh) voice_level *= voice.instrument == "kick" ? 0.6 + 0.3 * spread(gen) : spread(gen);
        // The key is the frequency times ten, truncated, so each distinct pitch is rendered only
        // once per voice.
        std::map<int, std::vector<float>> hits;  // per bass note
        const double step_len = voice.beats * beat / static_cast<double>(voice.steps.size());
        // Swing shifts only odd steps of a sixteenth grid; the 1e-9 margin absorbs rounding in
        // step_len.
        const bool sixteenths = std::abs(step_len - beat / 4.0) < 1e-9;
        std::size_t note = 0;
        // The loop ends at the first cycle starting past the end. Intro cycles are still counted
        // but carry no kick or bass; the intro length assumes four beats per bar.
        for (int cycle = 0;; ++cycle) {
            const double cycle_start = start + cycle * voice.beats * beat;
            if (cycle_start >= seconds) break;
            const bool intro = cycle_start < start + style.intro_bars * 4.0 * beat;
            if (intro && (voice.instrument == "kick" || voice.instrument == "bass")) continue;
            for (std::size_t s = 0; s < voice.steps.size(); ++s) {
                const char c = voice.steps[s];
                if (c == '.') continue;
                // Dropped hits are skipped before note++, so a drop does not advance the bass
                // line.
                if (drop > 0.0 && (u(gen) + 1.0) / 2.0 < drop) continue;
                double t = cycle_start + static_cast<double>(s) * step_len;
                if (sixteenths && s % 2 == 1) t += style.swing * step_len;
                t += jitter(gen);
                // Jitter can move the first hit before zero, and the last one past the end.
                if (t < 0.0 || t >= seconds) continue;
                // X plays at 1.0, x at 0.75 and g at 0.35, each times a random 0.9 to 1.0.
                const double velocity = (c == 'X' ? 1.0 : c == 'x' ? 0.75 : 0.35) * (0.9 + 0.1 * u(gen));
                const double freq = style.bass_notes[note++ % style.bass_notes.size()] *
                                    (voice.instrument == "stab" || voice.instrument == "log" ? 4.0 : 1.0);
                const int key = static_cast<int>(freq * 10);
                auto it = hits.find(key);
                if (it == hits.end()) it = hits.emplace(key, render_hit(voice.instrument, freq, rate, gen)).first;
                const auto at = static_cast<std::size_t>(t * rate);
                const std::vector<float>& hit = it->second;
                const double gain = velocity * voice_level;
                // Hits running past the end of the buffer are cut off.
                for (std::size_t i = 0; i < hit.size() && at + i < total; ++i) mix[at + i] += gain * hit[i];
            }
        }
    }
    if (pad_level > 0.0) {
        // Slowly changing chords: sustained tone with no sharp onsets.
        const double chords[4][3] = {{220.0, 261.6, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6}, {196.0, 233.1, 293.7}};
        for (std::size_t i = 0; i < total; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The chord changes every 8 s and cycles through four chords. A 0.2 Hz phase wobble
            // keeps the pad from sounding static without adding onsets.
            const int chord = static_cast<int>(t / 8.0) % 4;
            double v = 0.0;
            for (double f : chords[chord]) v += std::sin(2.0 * M_PI * f * t + 0.3 * std::sin(2.0 * M_PI * 0.2 * t));
            mix[i] += pad_level * 0.15 * v;
        }
    }
    // Starting above zero keeps the division below defined when the mix is silent or empty.
    double peak = 1e-9;
    for (std::size_t i = 0; i < total; ++i) {
        mix[i] += noise_level * u(gen);
        peak = std::max(peak, std::abs(mix[i]));
    }
    block.samples.resize(total);
    // Scales the loudest sample to 0.9.
    for (std::size_t i = 0; i < total; ++i) block.samples[i] = static_cast<float>(0.9 * mix[i] / peak);
    return block;
}

// The tolerance is relative to each candidate. With truth 128, ratio 2 and tolerance 0.02, any
// tempo within 256 ± 5.12 passes. An empty ratio list never matches.
bool tempo_matches(double found, double truth, double tolerance, const std::vector<double>& ratios) {
    for (double r : ratios) {
        if (std::abs(found - truth * r) <= tolerance * truth * r) return true;
    }
    return false;
}

}  // namespace tvtest
