// The module's one way in; the game finds it by name.
#include "media/player/qt_media.hpp"

extern "C" __attribute__((visibility("default"))) tv::media::MediaPort* tonvelar_media_port() {
    return tv::media::qt_media_port();
}
