// The module the game loads for sound, video and picture scaling: built beside the program,
// it loads and hands out working players; where it is missing, the game is
// told once and goes on without them.
#include <QApplication>
#include <QMediaPlayer>
#include <QVideoWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "media/player/player_port.hpp"
#include "media/player/video_port.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace tv::media;

QApplication& app() {
    static int argc = 1;
    static char name[] = "test_media_player";
    static char* argv[] = {name, nullptr};
    static QApplication a(argc, argv);
    return a;
}

TEST(MediaModule, BuiltModuleLoadsAndGivesPlayers) {
    app();
    MediaPort* port = load_media_port(TONVELAR_MEDIA_MODULE_DIR);
    ASSERT_NE(port, nullptr);
    // A second load is the same module, not a second copy of it.
    EXPECT_EQ(load_media_port(TONVELAR_MEDIA_MODULE_DIR), port);

    std::unique_ptr<QWidget> video(port->make_video_widget(nullptr));
    ASSERT_TRUE(qobject_cast<QVideoWidget*>(video.get()));
    QObject owner;
    auto player = port->make_player(video.get(), &owner);
    ASSERT_TRUE(player);
    auto* qt = qobject_cast<QMediaPlayer*>(player->qt_player());
    ASSERT_TRUE(qt);
    EXPECT_EQ(qt->parent(), &owner);
    EXPECT_EQ(qt->videoOutput(), video.get());
    player->set_volume(0.25);
    EXPECT_NEAR(player->volume(), 0.25, 1e-6);
    player->set_volume(3.0);
    EXPECT_NEAR(player->volume(), 1.0, 1e-6);
    EXPECT_EQ(player->state(), PlayState::stopped);

    QImage red(8, 6, QImage::Format_RGB888);
    red.fill(Qt::red);
    const auto small = port->scale_lanczos(red, 4, 3);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(4, 3));
    EXPECT_EQ(small->pixelColor(2, 1), QColor(Qt::red));
    EXPECT_FALSE(port->scale_lanczos(red, 0, 3));
    // Its owner may go first; the player then lets go of what is gone.
    auto orphan = [&] {
        QObject early;
        return port->make_player(nullptr, &early);
    }();
    EXPECT_EQ(orphan->qt_player(), nullptr);
    orphan.reset();
}

TEST(MediaModule, MissingModuleIsNullAndSaidOnce) {
    app();
    tvtest::TempDir empty;
    EXPECT_EQ(load_media_port(empty.path()), nullptr);
    EXPECT_EQ(load_video_port(empty.path()), nullptr);
    // This program has no module beside it. Each missing module says once
    // what goes missing with it, and only that: without the video decoder
    // the sound still plays.
    struct Case {
        const char* module;
        std::function<bool()> missing;
        std::string line;
    };
    const Case cases[] = {
        {"media", [] { return media_port() == nullptr; },
         "[Medien] tonvelar_media.so nicht geladen, weiter ohne Ton, Cover, Tags, Tempoanalyse und Videovorschau "
         "im Editor: "},
        {"video", [] { return video_port() == nullptr; },
         "[Medien] tonvelar_video.so nicht geladen, weiter ohne Venue-Videos: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(c.missing());
        EXPECT_TRUE(c.missing());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind(c.line, 0), 0u) << out;
        EXPECT_EQ(out.find("[Medien]", 1), std::string::npos) << out;
    }
}

}  // namespace
