/*
 * Decodes one frame ahead on a worker thread started by the constructor: run() opens the decoder
 * through the module's port, then waits until take() has emptied ready_, decodes outside the lock
 * and stores the frame. The destructor sets stop_ and joins; any failure ends the thread with
 * error_ set.
 */
#include "media/player/video_port.hpp"

namespace tv::media {

// thread_ is declared last, so the thread starts only after every other member it uses has been
// built.
VideoLoop::VideoLoop(std::filesystem::path file, QSize size)
    : file_(std::move(file)), size_(size), thread_([this] { run(); }) {}

VideoLoop::~VideoLoop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::optional<VideoFrame> VideoLoop::take() {
    std::optional<VideoFrame> frame;
    {
        std::lock_guard lock(mutex_);
        frame.swap(ready_);
    }
    if (frame) wake_.notify_all();
    return frame;
}

std::string VideoLoop::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

long VideoLoop::decoded() const {
    std::lock_guard lock(mutex_);
    return decoded_;
}

void VideoLoop::run() {
    auto fail = [this](std::string why) {
        std::lock_guard lock(mutex_);
        // An empty reason becomes "?", so error() is never empty once a failure has ended the
        // thread.
        error_ = why.empty() ? std::string("?") : std::move(why);
    };
    VideoPort* port = video_port();
    if (!port) return fail("kein Videomodul");
    std::string why;
    std::unique_ptr<VideoDecoder> decoder = port->open(file_, size_, why);
    if (!decoder) return fail(why);
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !ready_; });
            if (stop_) return;
        }
        VideoFrame frame = decoder->next(why);
        if (frame.image.isNull()) return fail(why);
        std::lock_guard lock(mutex_);
        ready_ = std::move(frame);
        ++decoded_;
    }
}

}  // namespace tv::media
