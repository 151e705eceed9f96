#pragma once
// Synthetic dance-music fixtures at known tempi for the tempo analysis: drum patterns of the
// common electronic styles with bass, pads, swing, timing jitter and noise, rendered in memory.

#include <string>
#include <vector>

#include "media/tempo/tempo.hpp"

namespace tvtest {

struct TempoFixture {
    std::string name;
    double bpm = 0.0;  // the tempo a DJ would name
    std::string style;  // which pattern family renders it
    unsigned seed = 1;
    bool harsh = false;  // louder noise and pads, looser timing, dropped hits, random tempo in range
};

// Every style family at a few tempi inside its usual range; the harsh table uses other seeds and
// tempi and rougher rendering, as a check on tuning done against the plain one.
std::vector<TempoFixture> tempo_fixture_table(int variants_per_style, bool harsh = false);

// Renders `seconds` of mono audio at `rate` Hz.
tv::media::AudioBlock render_fixture(const TempoFixture& fixture, double seconds, int rate = 44100);

// The pattern families render_fixture knows.
std::vector<std::string> fixture_styles();

// True when `found` lies within `tolerance` (relative) of `truth` times one of the ratios.
bool tempo_matches(double found, double truth, double tolerance, const std::vector<double>& ratios);

inline const std::vector<double>& exact_ratio() {
    static const std::vector<double> r{1.0};
    return r;
}
// Octave and 3:2 errors (and thirds) counted as right.
inline const std::vector<double>& metrical_ratios() {
    static const std::vector<double> r{1.0, 2.0, 0.5, 1.5, 2.0 / 3.0, 3.0, 1.0 / 3.0};
    return r;
}

}  // namespace tvtest
