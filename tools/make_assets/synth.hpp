#pragma once
// The shipped background music, synthesised: short club loops of kick,
// hats, bass and chords. Every value comes from the recipe and a fixed
// noise generator, so the samples are the same on every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct TrackRecipe {
    std::string file;    // without folder, ".mp3"
    std::string title;
    std::string genre;
    double bpm;
    int bars;
    int root;            // MIDI note of the bass root
    std::vector<int> progression;  // semitone offsets, one per bar (cycled)
    double pad_level;
    double hat_level;
};

// The three tracks.
const std::vector<TrackRecipe>& track_recipes();

// 44.1 kHz stereo 16-bit samples, interleaved.
std::vector<int16_t> synthesise(const TrackRecipe& recipe);

// A WAV file around the samples.
std::string wav_bytes(const std::vector<int16_t>& samples);

}  // namespace tools
