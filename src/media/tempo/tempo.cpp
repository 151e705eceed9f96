#include "media/tempo/tempo.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/numbers.hpp"
#include "media/player/player_port.hpp"

namespace tv::media {
namespace {

constexpr double kMinBpm = 50.0;
constexpr double kMaxBpm = 250.0;

}  // namespace

std::optional<double> usable_tempo(double bpm) {
    const double rounded = round_half_even(bpm, 1);
    if (!(rounded >= kMinBpm && rounded <= kMaxBpm)) return std::nullopt;  // NaN fails too
    return rounded;
}

std::optional<double> track_tempo(const AudioBlock& audio) {
    if (audio.sample_rate < 4000 || audio.samples.empty()) return std::nullopt;
    // The tracker (qm-dsp and the maths libraries under it) lives in the
    // media module: the game's start-up does not pay for loading it.
    MediaPort* port = media_port();
    if (!port) return std::nullopt;
    const auto bpm = port->beat_bpm(audio.samples, audio.sample_rate);
    if (!bpm) return std::nullopt;
    return usable_tempo(*bpm);
}

std::optional<double> analyze_file_tempo(const std::filesystem::path& file, const std::atomic<bool>* cancel) {
    auto audio = load_audio_samples(file, 60.0, cancel);
    if (!audio || (cancel != nullptr && cancel->load())) return std::nullopt;
    return track_tempo(*audio);
}

}  // namespace tv::media
