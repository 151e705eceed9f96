// Linked into programs that carry the players themselves (tests and
// benchmarks): they use them without looking for the module.
#include "media/player/qt_media.hpp"

namespace {
const bool g_set = [] {
    tv::media::set_media_port(tv::media::qt_media_port());
    return true;
}();
}  // namespace
