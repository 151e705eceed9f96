#pragma once
// Decoding with libsndfile, inside the media module.

#include <atomic>
#include <filesystem>
#include <vector>

namespace tv::media {

// Up to `max_seconds` of the file's audio mixed to mono (-1..1) into
// `samples`; false when libsndfile cannot read it or `cancel` is set.
bool sndfile_decode(const std::filesystem::path& file, double max_seconds, const std::atomic<bool>* cancel,
                    std::vector<float>& samples, int& sample_rate);

}  // namespace tv::media
