// The video module as the dashboard uses it: the shipped venue loop decoded
// frame by frame at the room's size, cut to cover a room of another shape,
// from the start again after its last frame; files that are no video
// refused with a reason; and the loop that runs a decoder on its own thread
// never more than one frame ahead of the frames taken.
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "media/player/video_port.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace tv::media;
namespace fs = std::filesystem;

VideoPort& module_port() {
    VideoPort* port = load_video_port(TONVELAR_MEDIA_MODULE_DIR);
    EXPECT_NE(port, nullptr);
    return *port;
}

const fs::path& shipped_loop() {
    static const fs::path file = tvtest::built_assets_dir() / "venue_0.mp4";
    return file;
}

TEST(VideoModule, ShippedLoopDecodesAtTheRoomsSizeAndLoops) {
    if (!fs::exists(shipped_loop())) GTEST_SKIP() << "no venue loop (assets made without ffmpeg)";
    std::string why;
    auto decoder = module_port().open(shipped_loop(), QSize(700, 230), why);
    ASSERT_TRUE(decoder) << why;
    std::vector<QImage> frames;
    for (int i = 0; i < 40; ++i) {
        VideoFrame f = decoder->next(why);
        ASSERT_FALSE(f.image.isNull()) << i << " " << why;
        EXPECT_EQ(f.image.size(), QSize(700, 230));
        EXPECT_EQ(f.image.format(), QImage::Format_RGB32);
        EXPECT_EQ(f.duration_ms, 83);  // 12 frames a second
        frames.push_back(f.image);
    }
    // The club moves, and after its 36 frames the loop starts again exactly.
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_EQ(frames[36], frames[0]);
    EXPECT_EQ(frames[39], frames[3]);

    // A flatter room gets the middle rows, unscaled; a narrower one the
    // middle columns of the picture scaled to the room's height.
    auto flat = module_port().open(shipped_loop(), QSize(700, 115), why);
    ASSERT_TRUE(flat) << why;
    const QImage middle = flat->next(why).image;
    ASSERT_EQ(middle.size(), QSize(700, 115));
    EXPECT_EQ(middle, frames[0].copy(0, 57, 700, 115));
    auto narrow = module_port().open(shipped_loop(), QSize(200, 230), why);
    ASSERT_TRUE(narrow) << why;
    const QImage centre = narrow->next(why).image;
    ASSERT_EQ(centre.size(), QSize(200, 230));
    EXPECT_EQ(centre, frames[0].copy(250, 0, 200, 230));
}

TEST(VideoModule, WhatIsNoVideoIsRefusedWithAReason) {
    tvtest::TempDir dir;
    std::ofstream(dir.path() / "not_a_video.mp4") << "not a video";
    std::ofstream(dir.path() / "empty.mp4");
    for (const fs::path& file : {dir.path() / "not_a_video.mp4", dir.path() / "empty.mp4", dir.path() / "missing.mp4"}) {
        std::string why;
        EXPECT_FALSE(module_port().open(file, QSize(700, 230), why)) << file;
        EXPECT_FALSE(why.empty()) << file;
    }
    if (!fs::exists(shipped_loop())) return;
    std::string why;
    EXPECT_FALSE(module_port().open(shipped_loop(), QSize(0, 230), why));
    EXPECT_FALSE(why.empty());
}

// Frames numbered by their pixel, counted as they are asked for; optionally
// failing at a given frame.
class CountingDecoder : public VideoDecoder {
public:
    CountingDecoder(std::atomic<int>& calls, int fail_at) : calls_(calls), fail_at_(fail_at) {}
    VideoFrame next(std::string& error) override {
        const int n = ++calls_;
        if (n == fail_at_) {
            error = "kaputt";
            return {};
        }
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(QColor(n, 0, 0));
        return {img, 40};
    }

private:
    std::atomic<int>& calls_;
    int fail_at_;
};

class CountingPort : public VideoPort {
public:
    std::atomic<int> calls{0};
    int fail_at = 0;
    bool refuse = false;
    std::unique_ptr<VideoDecoder> open(const fs::path&, QSize, std::string& error) override {
        if (refuse) {
            error = "kein Video";
            return nullptr;
        }
        return std::make_unique<CountingDecoder>(calls, fail_at);
    }
};

template <class F>
bool becomes(F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(VideoLoop, DecodesOneFrameAheadOfWhatIsTakenAndReportsFailures) {
    CountingPort port;
    set_video_port(&port);
    {
        VideoLoop loop("any.mp4", QSize(2, 2));
        ASSERT_TRUE(becomes([&] { return loop.decoded() == 1; }));
        // Nobody takes: the thread waits with its one frame.
        EXPECT_EQ(port.calls, 1);
        for (int taken = 1; taken <= 5; ++taken) {
            std::optional<VideoFrame> f;
            ASSERT_TRUE(becomes([&] { return (f = loop.take()).has_value(); }));
            EXPECT_EQ(qRed(f->image.pixel(0, 0)), taken);
            EXPECT_EQ(f->duration_ms, 40);
            ASSERT_TRUE(becomes([&] { return loop.decoded() == taken + 1; }));
            EXPECT_LE(port.calls, taken + 1);
        }
        EXPECT_TRUE(loop.error().empty());
    }  // the loop ends its thread while it waits

    port.calls = 0;
    port.fail_at = 3;
    {
        VideoLoop loop("any.mp4", QSize(2, 2));
        while (loop.error().empty()) {
            loop.take();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(loop.error(), "kaputt");
        EXPECT_EQ(loop.decoded(), 2);
    }
    port.refuse = true;
    {
        VideoLoop loop("any.mp4", QSize(2, 2));
        ASSERT_TRUE(becomes([&] { return !loop.error().empty(); }));
        EXPECT_EQ(loop.error(), "kein Video");
        EXPECT_FALSE(loop.take());
    }
    set_video_port(nullptr);
    {
        VideoLoop loop("any.mp4", QSize(2, 2));
        ASSERT_TRUE(becomes([&] { return !loop.error().empty(); }));
    }
}

}  // namespace
