// The module's one way in; the game finds it by name.
#include "media/player/qt_net.hpp"

extern "C" __attribute__((visibility("default"))) tv::media::NetPort* tonvelar_net_port() {
    return tv::media::qt_net_port();
}
