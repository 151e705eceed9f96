#pragma once
// The video decoder built on FFmpeg's libraries: what the video module hands
// out, and what tests and benchmarks set directly.

#include "media/player/video_port.hpp"

namespace tv::media {

VideoPort* libav_video_port();

}  // namespace tv::media
