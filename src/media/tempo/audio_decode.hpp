#pragma once
// The decoders behind load_audio_samples, reachable one by one for the tests.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "media/tempo/tempo.hpp"

namespace tv::media {

// libsndfile at the file's own rate, channels averaged.
std::optional<AudioBlock> decode_with_sndfile(const std::filesystem::path& file, double max_seconds,
                                              const std::atomic<bool>* cancel);

struct FfmpegOptions {
    std::string program = "ffmpeg";  // looked up on PATH
    double timeout_seconds = 20.0;   // the child is killed after this long
    int sample_rate = 22050;
};

// An ffmpeg child process writing raw mono 16-bit PCM at options.sample_rate into a pipe.
std::optional<AudioBlock> decode_with_ffmpeg(const std::filesystem::path& file, double max_seconds,
                                             const std::atomic<bool>* cancel,
                                             const FfmpegOptions& options = {});

}  // namespace tv::media
