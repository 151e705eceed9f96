#pragma once
// The players built on Qt Multimedia: what the module hands out, and what
// tests and benchmarks set directly.

#include "media/player/player_port.hpp"

namespace tv::media {

MediaPort* qt_media_port();

}  // namespace tv::media
