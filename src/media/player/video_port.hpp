#pragma once
// Silent videos (the dashboard's venue loops) as pictures a widget paints,
// with no video surface and no media pipeline: a decoder in a module of its
// own, tonvelar_video beside the program, and a loop that runs it on a
// thread of its own one frame ahead of the picture shown. The decoding
// libraries weigh about 18 MB and a tenth of a second to load, so only a
// video that plays loads them, on that thread.

#include <QImage>
#include <QSize>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tv::media {

struct VideoFrame {
    QImage image;          // Format_RGB32, the size asked for
    int duration_ms = 0;   // how long it stays before the next one
};

// One video file, frame after frame, from the start again after the last.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // The next frame scaled to cover the size asked for, centred and cut to
    // it; a null image with `error` set when there is none to be had.
    virtual VideoFrame next(std::string& error) = 0;
};

class VideoPort {
public:
    virtual ~VideoPort() = default;
    // Null with `error` set when the file holds no video it can decode.
    virtual std::unique_ptr<VideoDecoder> open(const std::filesystem::path& file, QSize size, std::string& error) = 0;
};

// The decoder, loaded from beside the program on the first call; nullptr
// (and one "[Medien]" line) when the module is missing or broken.
VideoPort* video_port();
// Loads the module from `dir` without making it the one in use; nullptr
// when it cannot be loaded.
VideoPort* load_video_port(const std::filesystem::path& dir);
// Programs that link the decoder directly (tests, benchmarks) set it here.
void set_video_port(VideoPort* port);

inline constexpr const char* kVideoModuleName = "tonvelar_video.so";
// Its one exported function: `VideoPort* tonvelar_video_port()`.
inline constexpr const char* kVideoModuleEntry = "tonvelar_video_port";
// Only the venue videos go missing with it: the sound is the other module's.
inline constexpr const char* kVideoModuleCarries = "Venue-Videos";

// A video decoded on a thread of its own, never more than one frame ahead
// of the one taken: while nobody takes frames (the page is hidden), nothing
// is decoded. The thread loads the module, opens the file and decodes.
class VideoLoop {
public:
    VideoLoop(std::filesystem::path file, QSize size);
    ~VideoLoop();
    VideoLoop(const VideoLoop&) = delete;
    VideoLoop& operator=(const VideoLoop&) = delete;

    // The frame decoded ahead, when it is ready; taking it has the next one
    // decoded.
    std::optional<VideoFrame> take();
    // Why the video cannot be played; empty while it can. Once set, the
    // thread has ended.
    std::string error() const;
    // Frames decoded so far.
    long decoded() const;

private:
    void run();

    const std::filesystem::path file_;
    const QSize size_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<VideoFrame> ready_;
    std::string error_;
    long decoded_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace tv::media
