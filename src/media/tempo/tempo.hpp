#pragma once
// Tempo analysis for the music scan: decoding the start of an audio file to mono samples and
// estimating its tempo by beat tracking.

#include <atomic>
#include <filesystem>
#include <optional>
#include <vector>

namespace tv::media {

struct AudioBlock {
    std::vector<float> samples;  // mono, -1..1
    int sample_rate = 0;
};

// Decodes at most max_seconds of the file's first audio into one channel, choosing the decoder by the
// lower-case extension (libsndfile for WAV/FLAC/AIFF/OGG; an ffmpeg child process for MP3/M4A/AAC/MP4;
// ffmpeg again for anything else and when the chosen decoder fails).
// Nothing when every decoder fails. `cancel` (may be null) is polled; a set flag ends decoding early.
std::optional<AudioBlock> load_audio_samples(const std::filesystem::path& file, double max_seconds = 60.0,
                                             const std::atomic<bool>* cancel = nullptr);

// A tempo as the game keeps it, from a tag or from beat tracking: rounded to
// 0.1 BPM (ties to even) and within 50..250 after rounding; nothing otherwise
// (also for infinity and NaN).
std::optional<double> usable_tempo(double bpm);

// Tempo in BPM from beat tracking as usable_tempo keeps it, or nothing (no
// steady beat, or outside the range).
std::optional<double> track_tempo(const AudioBlock& audio);

// load + track for one file: what the scan calls for files without a valid tempo tag.
std::optional<double> analyze_file_tempo(const std::filesystem::path& file,
                                         const std::atomic<bool>* cancel = nullptr);

}  // namespace tv::media
