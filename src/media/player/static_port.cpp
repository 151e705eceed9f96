// Linked into programs that carry the players and the HTTPS transfers
// themselves (tests and benchmarks): they use them without looking for the modules. The video
// decoder stays a module, loaded from the build folder when a video first
// plays, as the game loads it from beside itself: its libraries are not in
// such a program's memory before a video needs them.
#include "media/player/qt_media.hpp"
#include "media/player/qt_net.hpp"
#include "media/player/video_port.hpp"

namespace {

class BuiltVideoPort final : public tv::media::VideoPort {
public:
    std::unique_ptr<tv::media::VideoDecoder> open(const std::filesystem::path& file, QSize size,
                                                  std::string& error) override {
        static tv::media::VideoPort* const built = tv::media::load_video_port(TONVELAR_VIDEO_MODULE_DIR);
        if (!built) {
            error = "kein Videomodul";
            return nullptr;
        }
        return built->open(file, size, error);
    }
};

const bool g_set = [] {
    static BuiltVideoPort video;
    tv::media::set_media_port(tv::media::qt_media_port());
    tv::media::set_video_port(&video);
    tv::media::set_net_port(tv::media::qt_net_port());
    return true;
}();

}  // namespace
