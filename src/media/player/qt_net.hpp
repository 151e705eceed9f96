#pragma once
// The transfers built on Qt Network: what the module hands out, and what
// tests and benchmarks set directly.

#include "media/player/net_port.hpp"

namespace tv::media {

NetPort* qt_net_port();

}  // namespace tv::media
