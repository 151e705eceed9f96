/*
 * Decodes the start of an audio file with libsndfile into mono float samples. SndFile owns the
 * handle and closes it when it leaves scope, so every early return from sndfile_decode releases
 * the file.
 */
#include "media/player/sndfile_decode.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <sndfile.h>

namespace tv::media {
namespace {

class SndFile {
public:
    // sf_open fills info_ and leaves the handle null on failure, which get() exposes.
    explicit SndFile(const std::filesystem::path& file) { handle_ = sf_open(file.c_str(), SFM_READ, &info_); }
    ~SndFile() {
        if (handle_ != nullptr) sf_close(handle_);
    }
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;
    SNDFILE* get() const { return handle_; }
    const SF_INFO& info() const { return info_; }

private:
    SF_INFO info_{};
    SNDFILE* handle_ = nullptr;
};

}  // namespace

bool sndfile_decode(const std::filesystem::path& file, double max_seconds, const std::atomic<bool>* cancel,
                    std::vector<float>& samples, int& sample_rate) {
    SndFile snd(file);
    if (snd.get() == nullptr) return false;
    const SF_INFO& info = snd.info();
    // Rejects files with no channels, or with a rate outside 1..768000 Hz, before any buffer is
    // sized from them.
    if (info.channels <= 0 || info.samplerate <= 0 || info.samplerate > 768000) return false;

    const auto channels = static_cast<std::size_t>(info.channels);
    // Frame target: 30 s at 44100 Hz gives 1323000. A negative max_seconds gives 0, so the loop is
    // skipped and false returned.
    const auto wanted = static_cast<std::size_t>(std::max(0.0, max_seconds) * info.samplerate);
    sample_rate = info.samplerate;
    // The reservation is capped at ten minutes of audio, so a huge max_seconds reserves no more
    // than that.
    samples.reserve(std::min<std::size_t>(wanted, static_cast<std::size_t>(info.samplerate) * 600));

    constexpr std::size_t chunk_frames = 8192;
    std::vector<float> buffer(chunk_frames * channels);
    // Channels are averaged: a stereo frame of (0.5, 0.3) gives 0.4.
    const float scale = 1.0f / static_cast<float>(channels);
    while (samples.size() < wanted) {
        // Cancel is checked once per chunk of up to 8192 frames; samples keeps what was read
        // before it.
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
        const std::size_t want = std::min(chunk_frames, wanted - samples.size());
        const sf_count_t got = sf_readf_float(snd.get(), buffer.data(), static_cast<sf_count_t>(want));
        // Zero frames at the end of the file, or a negative count on a read error, stop reading;
        // what was gathered so far is kept.
        if (got <= 0) break;
        for (sf_count_t f = 0; f < got; ++f) {
            const float* frame = buffer.data() + static_cast<std::size_t>(f) * channels;
            float sum = 0.0f;
            for (std::size_t c = 0; c < channels; ++c) sum += frame[c];
            const float v = sum * scale;
            // Float files may hold values past full scale, and a broken one NaNs.
            samples.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
        }
    }
    return !samples.empty();
}

}  // namespace tv::media
