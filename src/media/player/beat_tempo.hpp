#pragma once
// Beat tracking with qm-dsp, inside the media module.

#include <optional>
#include <vector>

namespace tv::media {

// The tempo in BPM of a steady beat in mono samples, as the tracker finds
// it (not yet rounded or range-checked); nothing without a steady beat.
std::optional<double> beat_bpm(const std::vector<float>& samples, int sample_rate);

}  // namespace tv::media
