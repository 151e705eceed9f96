// The modules the game loads for sound, video, picture scaling, tags and
// HTTPS: built beside the program, they load and hand out working players,
// tag readers and transfers; where one is missing, the game is told once
// and goes on without it.
#include <QApplication>
#include <QTest>
#include <QMediaPlayer>
#include <QVideoWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "media/player/net_port.hpp"
#include "media/player/player_port.hpp"
#include "media/player/video_port.hpp"
#include "support/local_https.hpp"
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

// A tenth of a second of silence as 16-bit mono WAV with a RIFF INFO title.
void write_titled_wav(const std::filesystem::path& file, const std::string& title) {
    auto u32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [](std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    std::string name = title + '\0';
    if (name.size() % 2) name += '\0';
    std::string body = "WAVEfmt ";
    u32(body, 16);
    u16(body, 1);
    u16(body, 1);
    u32(body, 8000);
    u32(body, 16000);
    u16(body, 2);
    u16(body, 16);
    body += "data";
    u32(body, 1600);
    body += std::string(1600, '\0');
    body += "LIST";
    u32(body, static_cast<std::uint32_t>(4 + 8 + name.size()));
    body += "INFOINAM";
    u32(body, static_cast<std::uint32_t>(title.size() + 1));
    body += name;
    std::string file_bytes = "RIFF";
    u32(file_bytes, static_cast<std::uint32_t>(body.size()));
    std::ofstream(file, std::ios::binary) << file_bytes << body;
}

TEST(MediaModule, BuiltModuleReadsTags) {
    app();
    MediaPort* port = load_media_port(TONVELAR_MEDIA_MODULE_DIR);
    ASSERT_NE(port, nullptr);
    tvtest::TempDir dir;
    const auto wav = dir.path() / "loop.wav";
    write_titled_wav(wav, "Nachtbus");
    const auto tags = port->read_tags(wav, true, true);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->fields.at("TITLE"), "Nachtbus");
    EXPECT_TRUE(tags->audio);
    EXPECT_FALSE(tags->picture);
    const auto text = dir.path() / "notes.mp3";
    std::ofstream(text) << "no audio here";
    EXPECT_FALSE(port->read_tags(text, true, true));
    EXPECT_FALSE(port->read_tags(dir.path() / "missing.flac", true, false));
}

class NetModule : public tvtest::HttpsTest {
protected:
    void SetUp() override {
        app();  // before the TLS backend, which hooks into the application
        skip_without_https();
    }
    HttpsRequest request(const tvtest::LocalHttps& server, const std::string& path) {
        HttpsRequest r;
        r.url = QUrl(QString::fromStdString(server.base() + path));
        r.ca_file = pki_->ca_file();
        r.timeout_ms = 20000;
        return r;
    }
};

TEST_F(NetModule, BuiltModuleFetchesAndItsSessionsEndWithThem) {
    if (IsSkipped()) return;
    NetPort* port = load_net_port(TONVELAR_MEDIA_MODULE_DIR);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(load_net_port(TONVELAR_MEDIA_MODULE_DIR), port);
    tvtest::LocalHttps server(*pki_);
    ASSERT_TRUE(server.isListening());
    server.route("/list", 200, "[1,2]");
    server.route("/moved", 302, "", "Location: /list\r\n");
    server.route("/silent", 200, "", "", -1);

    // Waiting on this thread: the answer, and a redirect left to the caller.
    const HttpsReply got = port->fetch(request(server, "/list"));
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.error, HttpsError::none);
    EXPECT_EQ(got.body, "[1,2]");
    const HttpsReply moved = port->fetch(request(server, "/moved"));
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(moved.redirect, QUrl("/list"));
    HttpsRequest small = request(server, "/list");
    small.max_body_bytes = 2;
    EXPECT_TRUE(port->fetch(small).too_large);

    // In a session: a post answered later on this thread, and a transfer
    // that never ends dropped with its session, its callback never run.
    QObject owner;
    auto session = port->make_session(&owner);
    HttpsRequest post = request(server, "/list");
    post.post = true;
    post.body = "{}";
    std::optional<HttpsReply> answered;
    EXPECT_NE(session->start(post, [&](const HttpsReply& r) { answered = r; }), 0);
    bool silent_answered = false;
    session->start(request(server, "/silent"), [&](const HttpsReply&) { silent_answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.has_value(); }, 20000));
    EXPECT_EQ(answered->body, "[1,2]");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 5; }, 20000));
    const auto seen = server.requests();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const tvtest::Seen& r) { return r.method == "POST" && r.body == "{}"; }), 1);
    EXPECT_FALSE(owner.children().isEmpty());
    session.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(silent_answered);
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST(MediaModule, MissingModuleIsNullAndSaidOnce) {
    app();
    tvtest::TempDir empty;
    EXPECT_EQ(load_media_port(empty.path()), nullptr);
    EXPECT_EQ(load_video_port(empty.path()), nullptr);
    EXPECT_EQ(load_net_port(empty.path()), nullptr);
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
        {"net", [] { return net_port() == nullptr; },
         "[Medien] tonvelar_net.so nicht geladen, weiter ohne Online-Highscores und Cover-Downloads: "},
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
