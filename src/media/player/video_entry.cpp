// The video module's one way in; the game finds it by name.
#include "media/player/video_decoder.hpp"

extern "C" __attribute__((visibility("default"))) tv::media::VideoPort* tonvelar_video_port() {
    return tv::media::libav_video_port();
}
