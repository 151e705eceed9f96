// The background music with a scripted generator and a player of the
// test's own: the shipped bag, the coin between shipped and own files, one
// next track per end, the round of failures, volume and mute, the user's
// files from the catalogue, the now-playing card and the silent fallbacks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/start/music.hpp"
#include "app/start/now_playing.hpp"
#include "core/base/paths.hpp"
#include "core/base/json_io.hpp"
#include "core/base/random.hpp"
#include "core/music/music_catalog.hpp"
#include "start_support.hpp"
#include "support/scripted_random.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::ui;
using namespace tvtest;
namespace fs = std::filesystem;

namespace {

// Stands in for the audio backend: each play_file logs the bare file name into the fixture's
// shared list and marks the track loaded, set_volume clamps to 0 to 1, and duration is always
// 200000 ms, which the round-track test reads back.
class FakePlayer : public MusicBackend {
public:
    // Points at the fixture's list, so the background player and any later round-track player made
    // by the same factory all log into one place.
    std::vector<std::string>* played;
    // The round-track test checks that the background player still reports this starting value
    // after a round track has set its own volume.
    double vol = 0.35;
    MediaStatus st = MediaStatus::other;
    explicit FakePlayer(std::vector<std::string>* log) : played(log) {}
    void play_file(const QString& path) override {
        played->push_back(fs::path(path.toStdString()).filename().string());
        st = MediaStatus::loaded;
    }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void set_volume(double v) override { vol = std::clamp(v, 0.0, 1.0); }
    double volume() const override { return vol; }
    // Only records the position, which the round-track test compares after seek_round_track.
    void set_position(long long ms) override { position = ms; }
    MediaStatus status() const override { return st; }
    long long duration() const override { return 200000; }
    long long position = 0;
    // The two reports Qt gives for one track that ended.
    void end_track() {
        // The status is set before the signals go out, so a handler that asks status() already
        // sees the track as ended.
        st = MediaStatus::end_of_media;
        Q_EMIT media_status_changed(static_cast<int>(MediaStatus::end_of_media));
        // The second report of the same end; OneEndStartsExactlyOneNextTrack relies on the pair
        // starting only one next track.
        Q_EMIT playback_stopped();
    }
    // A failure sends only the status change and no stop, and it counts toward the round of
    // failures.
    void fail_track() {
        st = MediaStatus::invalid_media;
        Q_EMIT media_status_changed(static_cast<int>(MediaStatus::invalid_media));
    }
};

// Each test gets a fresh temp folder as its music folder and a 1280 by 800 window, the size the
// card placement is checked against.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        tvstart::fresh_start();
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        music = new BackgroundMusic(window.get());
        music->set_music_dir(dir.path() / "music");
        // Each call of the factory replaces player with the newest one, so a test that needs the
        // background player after a round track must keep its own pointer.
        music->set_backend_factory([this] {
            auto p = std::make_unique<FakePlayer>(&played);
            player = p.get();
            return p;
        });
        // The game's generator must not be drawn from at all.
        game_rng = std::make_shared<ScriptedRandom>(Script{});
        // The empty script is installed for the whole test, so any music draw must come from the
        // generator that script() sets; TearDown checks that the game's generator finished.
        scope = std::make_unique<ScopedRng>(game_rng);
    }
    void TearDown() override {
        // The scope is dropped first, so the game's generator is no longer installed when
        // finished() is checked.
        scope.reset();
        EXPECT_TRUE(game_rng->finished());
    }
    void tracks(std::initializer_list<const char*> names) {
        // The contents are never decoded, because FakePlayer only logs the file name.
        for (const char* n : names) tvstart::write_bytes(dir.path() / "music" / n, "not really audio");
    }
    void script(Script s) {
        gen = std::make_shared<ScriptedRandom>(std::move(s));
        // Every call installs a new generator, and gen->finished() then shows that the music drew
        // exactly the scripted values.
        music->set_generator(gen);
    }
    // Lets the queued next-track start run.
    void settle() {
        // Posted events are sent first so the queued start of the next track runs, and
        // processEvents then handles what that start queued.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    TempDir dir;
    std::unique_ptr<QWidget> window;
    BackgroundMusic* music = nullptr;
    FakePlayer* player = nullptr;
    std::vector<std::string> played;
    std::shared_ptr<ScriptedRandom> gen, game_rng;
    std::unique_ptr<ScopedRng> scope;
};

}  // namespace

TEST_F(Music, TwoShippedTracksAlternateAcrossRefillsWithoutACoin) {
    // c.txt is left out, which is why the start message counts 2 tracks.
    tracks({"a.mp3", "b.mp3", "c.txt"});
    // Start shuffle, then one shuffle per refill of the bag; a refill that
    // would repeat the last track moves it to the end.
    script({B(1), B(1), B(1), B(0)});
    // Capture starts before _start_music, which logs the start line and plays the first track
    // right away.
    testing::internal::CaptureStdout();
    music->_start_music();
    // Five ends after the first play give six plays, so the bag is refilled more than once.
    for (int i = 0; i < 5; ++i) {
        player->end_track();
        settle();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(played, (std::vector<std::string>{"a.mp3", "b.mp3", "a.mp3", "b.mp3", "a.mp3", "b.mp3"}));
    EXPECT_TRUE(gen->finished()) << "no coin is drawn without the user's files";
    EXPECT_NE(out.find("[Musik] QMediaPlayer gestartet (2 Tracks)\n"), std::string::npos);
    EXPECT_NE(out.find("[Musik] \u25B6 a.mp3\n"), std::string::npos);
}

TEST_F(Music, OneShippedTrackPlaysAgainAfterItself) {
    // With one track in the bag, moving the last-played track to the end changes nothing, so it
    // plays again.
    tracks({"only.mp3"});
    script({});
    music->_start_music();
    player->end_track();
    settle();
    EXPECT_EQ(played, (std::vector<std::string>{"only.mp3", "only.mp3"}));
}

TEST_F(Music, OneEndStartsExactlyOneNextTrack) {
    tracks({"a.mp3", "b.mp3"});
    script({B(1), B(1), B(1)});
    music->_start_music();
    player->end_track();
    // Both end reports arrive before settle runs, yet only one next track is started.
    player->end_track();  // the same end reported again
    settle();
    EXPECT_EQ(played.size(), 2u);
    // A stop of the ended track while the next one is put in is no end.
    player->end_track();
    // Once the next track is in, a later end is a real end and starts a third play.
    settle();
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(Music, ARoundOfFailuresInARowSwitchesMusicOff) {
    tracks({"a.mp3", "b.mp3"});
    script({B(1), B(1), B(1)});
    music->_start_music();
    // One failure moves on to b, which makes 2 plays, and the player stays.
    player->fail_track();
    settle();
    EXPECT_EQ(played.size(), 2u);
    EXPECT_NE(music->player(), nullptr) << "one failure is not a round";
    // Because b ended normally, the two failures that follow are the first ones in a row again.
    player->end_track();  // b played fine: the count starts again
    settle();
    player->fail_track();
    settle();
    ASSERT_NE(music->player(), nullptr);
    testing::internal::CaptureStdout();
    // The second failure in a row covers both tracks of the bag, so music switches off and
    // player() becomes null.
    player->fail_track();
    settle();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(music->player(), nullptr);
    EXPECT_EQ(out, "[Musik] Kein Track abspielbar \u2013 Musik deaktiviert\n");
    const size_t n = played.size();
    // Once music is off, asking for the next track starts nothing.
    music->_play_next_track();
    EXPECT_EQ(played.size(), n) << "music stays off";
}

TEST_F(Music, PlayerErrorSwitchesMusicOffWithOneLine) {
    tracks({"a.mp3"});
    script({});
    music->_start_music();
    testing::internal::CaptureStdout();
    // The error switches music off at once, and no settle is needed before the output is checked.
    Q_EMIT player->player_error("decoder gone");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Musik] Player-Fehler: decoder gone \u2013 Musik deaktiviert\n");
    EXPECT_EQ(music->player(), nullptr);
}

TEST_F(Music, VolumeAndMute) {
    tracks({"a.mp3"});
    script({});
    music->_start_music();
    struct Step {
        const char* op;
        double arg;
        double volume;
        bool muted;
        double output;
    };
    // Each row is one call followed by the expected stored volume, mute flag and player output.
    // For example, the second toggle after setting 0.0 unmutes to 0.35, and setting 1.7 is clamped
    // to 1.0.
    const Step steps[] = {
        {"set", 0.0, 0.0, false, 0.0},  {"toggle", 0, 0.0, true, 0.0},   {"toggle", 0, 0.35, false, 0.35},
        {"set", 0.6, 0.6, false, 0.6},  {"toggle", 0, 0.6, true, 0.0},   {"set", 0.8, 0.6, true, 0.8},
        {"toggle", 0, 0.6, false, 0.6}, {"set", 1.7, 1.0, false, 1.0},   {"set", -1, 0.0, false, 0.0},
    };
    for (const Step& s : steps) {
        if (std::string(s.op) == "set")
            music->set_music_volume(s.arg);
        else
            music->toggle_music();
        EXPECT_DOUBLE_EQ(music->_music_volume, s.volume) << s.op << " " << s.arg;
        EXPECT_EQ(music->_music_muted, s.muted);
        EXPECT_DOUBLE_EQ(player->volume(), s.output);
    }
}

TEST_F(Music, UsersFilesComeFromTheCatalogueFolder) {
    const fs::path lib = dir.path() / "lib";
    // Seven files are written: the mp3, FLAC, m4a, wav and aiff files count, including those in
    // sub, with case ignored, while ogg and txt do not.
    for (const char* f : {"one.mp3", "two.FLAC", "sub/three.m4a", "sub/four.wav", "five.aiff", "six.ogg", "notes.txt"})
        tvstart::write_bytes(lib / f, "x");
    MusicCatalog cat;
    cat.scan_dir = lib.string();
    save_catalog(cat);
    testing::internal::CaptureStdout();
    music->_load_library_tracks();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(music->_library_tracks.size(), 5u) << "the five extensions, case ignored";
    EXPECT_EQ(out, "[Musik] Library: 5 Tracks aus " + lib.string() + " gefunden\n");

    // When the scanned folder no longer exists, the list comes back empty and nothing is printed.
    cat.scan_dir = (dir.path() / "gone").string();
    save_catalog(cat);
    testing::internal::CaptureStdout();
    music->_load_library_tracks();
    EXPECT_TRUE(music->_library_tracks.empty());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a folder that is gone is no error";
    // The catalogue file is overwritten with a bare JSON list, which gives an empty list and no
    // failure.
    tvstart::write_bytes(catalog_path(), R"([{"title": "bare list"}])");
    music->_load_library_tracks();
    EXPECT_TRUE(music->_library_tracks.empty());
}

TEST_F(Music, CoinBetweenShippedAndOwnFilesAndNoOwnFileTwiceInARow) {
    tracks({"a.mp3"});
    const fs::path lib = dir.path() / "lib";
    tvstart::write_bytes(lib / "x.mp3", "x");
    tvstart::write_bytes(lib / "y.mp3", "y");
    MusicCatalog cat;
    cat.scan_dir = lib.string();
    save_catalog(cat);
    music->_load_library_tracks();
    ASSERT_EQ(music->_library_tracks.size(), 2u);
    const std::string first = music->_library_tracks[0].first.filename().string();
    const std::string second = music->_library_tracks[1].first.filename().string();
    // Coin below 0.5: own file; the candidates leave out the last one.
    script({R(0.1), B(0), R(0.2), B(0), R(0.7), R(0.3), B(0)});
    // Trace: 0.1 is below 0.5, so B(0) picks first; 0.2 with first left out gives second; 0.7
    // gives shipped a.mp3; 0.3 leaves out the last own file, second, so first plays.
    music->_start_music();
    for (int i = 0; i < 3; ++i) {
        player->end_track();
        settle();
    }
    EXPECT_EQ(played, (std::vector<std::string>{first, second, "a.mp3", first}));
    EXPECT_TRUE(gen->finished());
    EXPECT_TRUE(music->_library_tracks[0].second.has_value()) << "the record is kept once read";

    // A single own file may follow itself.
    music->_library_tracks.resize(1);
    // With only one own file and that file marked as last, leaving it out would leave no
    // candidate, so it may follow itself.
    music->_last_library_path = music->_library_tracks[0].first;
    script({R(0.1), B(0)});
    music->_play_next_track();
    EXPECT_EQ(played.back(), first);
}

// A minigame round names its track by the title the music keeps for a
// library file once it played it, else by the file's title tag (the
// shipped tracks have one: a player never reads their file names); a file
// without either is left to its file name.
TEST_F(Music, ARoundTrackIsNamedByItsLibraryTitle) {
    NowPlayingMeta titled;
    titled.title = "Nachtzug";
    titled.artist = "Ellen K";
    NowPlayingMeta untitled;
    music->_library_tracks = {{"/m/played.mp3", titled}, {"/m/fresh.mp3", std::nullopt}, {"/m/bare.mp3", untitled}};
    // played.mp3 has a record with a title and so gets that title; fresh.mp3 has no record yet,
    // bare.mp3 has a record with an empty title, and elsewhere.mp3 is not in the list, so all
    // three give an empty name.
    EXPECT_EQ(music->track_name("/m/played.mp3"), "Nachtzug");
    EXPECT_EQ(music->track_name("/m/fresh.mp3"), "");
    EXPECT_EQ(music->track_name("/m/bare.mp3"), "");
    EXPECT_EQ(music->track_name("/m/elsewhere.mp3"), "");
    const fs::path shipped = assets_dir() / "music" / "tonvelar_sunrise_set.mp3";
    ASSERT_TRUE(fs::exists(shipped)) << "the build makes the shipped tracks";
    EXPECT_EQ(music->track_name(shipped), "Sunrise Set");
    tracks({"untagged.mp3"});
    // The file written here holds only text and has no title tag, so its name stays empty.
    EXPECT_EQ(music->track_name(dir.path() / "music" / "untagged.mp3"), "");
}

TEST_F(Music, NowPlayingCardOnePerTrackCutTextsAndPlace) {
    tracks({"a.mp3", "b.mp3"});
    script({B(1), B(1), B(1), B(1)});
    music->_start_music();
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(music->_now_playing_widget, nullptr);
        // Each click skips to a new track and replaces the card, so four clicks give five plays.
        QTest::mouseClick(music->_now_playing_widget->skip_btn, Qt::LeftButton);
    }
    // Deferred deletions of the replaced cards must run before the children are counted.
    tvstart::flush_deletes();
    EXPECT_EQ(played.size(), 5u);
    EXPECT_EQ(window->findChildren<NowPlayingCard*>().size(), 1) << "skipping replaces the card";
    NowPlayingCard* card = music->_now_playing_widget;
    // 1280 - 360 - 16 gives x = 904.
    EXPECT_EQ(card->pos().x(), 1280 - 360 - 16);
    // The top is 800 - 50 - card height - 12, but never less than 40.
    EXPECT_EQ(card->pos().y(), std::max(40, 800 - 50 - card->sizeHint().height() - 12));
    EXPECT_EQ(card->cover_lbl->text().toStdString(), "\U0001F50A") << "shipped track without a cover";
    ASSERT_NE(card->artist_lbl, nullptr);
    EXPECT_EQ(card->artist_lbl->text().toStdString(), kShippedArtist);
    QTest::mouseClick(card->close_btn, Qt::LeftButton);
    tvstart::flush_deletes();
    EXPECT_EQ(window->findChildren<NowPlayingCard*>().size(), 0);

    NowPlayingMeta meta;
    // The accented letters take several UTF-8 bytes each, so the title is 36 code points but more
    // bytes.
    meta.title = std::string(30, 'x') + "\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8";  // 36 code points
    meta.artist = std::string(40, 'y');
    meta.genre = "";
    NowPlayingCard long_card(meta, window.get());
    // The length is counted in UTF-32 code points, so the cut to 34 is checked independently of
    // the byte length.
    EXPECT_EQ(long_card.title_lbl->text().toStdU32String().size(), 34u);
    EXPECT_EQ(long_card.artist_lbl->text().size(), 32);
    // An empty genre gives no genre label.
    EXPECT_EQ(long_card.genre_lbl, nullptr);
    EXPECT_EQ(long_card.cover_lbl->text().toStdString(), "\U0001F3B5");
    meta.title.clear();
    NowPlayingCard empty_title(meta, window.get());
    EXPECT_EQ(empty_title.title_lbl->text().toStdString(), "\u2014");
}

TEST_F(Music, CardFadesAndGoes) {
    tracks({"a.mp3"});
    script({});
    music->_start_music();
    ASSERT_NE(music->_now_playing_widget, nullptr);
    // The card is expected to fade and clear its pointer by itself within 7000 ms.
    EXPECT_TRUE(tvstart::wait_for([&] { return music->_now_playing_widget == nullptr; }, 7000));
}

TEST_F(Music, NoShippedTracksMeansNoMusicAndNoCard) {
    script({});
    testing::internal::CaptureStdout();
    music->_start_music();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Musik] Keine MP3s gefunden in: " + (dir.path() / "music").string() + "\n");
    // With no track found, no player is made and no card is shown.
    EXPECT_EQ(music->player(), nullptr);
    EXPECT_EQ(music->_now_playing_widget, nullptr);
    EXPECT_TRUE(played.empty());
}

TEST_F(Music, APlayerThatCannotBeMadeGivesOneLineAndSilence) {
    tracks({"a.mp3"});
    script({});
    music->set_backend_factory([]() -> std::unique_ptr<MusicBackend> { throw std::runtime_error("kein Audioausgang vorhanden"); });
    testing::internal::CaptureStdout();
    music->_start_music();
    // The exception text from the factory is printed as the reason.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Musik] QMediaPlayer Fehler: kein Audioausgang vorhanden\n");
    EXPECT_EQ(music->player(), nullptr);
    // With no player, each of these calls must return quietly, and no card appears.
    music->set_music_volume(0.5);
    music->toggle_music();
    music->_play_next_track();
    music->_stop_music();
    EXPECT_EQ(music->_now_playing_widget, nullptr);
}

// A tap round's track gets a player of its own: the background player keeps
// its file and volume; without a player the reason comes back.
TEST_F(Music, ARoundTrackPlaysOnAPlayerOfItsOwn) {
    tracks({"a.mp3"});
    music->_start_music();
    // The background player is kept here, because the round track's factory call overwrites
    // player.
    FakePlayer* background = player;
    ASSERT_NE(background, nullptr);
    // A nullopt result means the round track started; the error case is below.
    EXPECT_EQ(music->play_round_track(dir.path() / "round.mp3", 0.72), std::nullopt);
    ASSERT_NE(player, background);
    EXPECT_EQ(played.back(), "round.mp3");
    EXPECT_DOUBLE_EQ(player->volume(), 0.72);
    EXPECT_EQ(music->round_track_duration(), 200000);
    music->seek_round_track(100000);
    EXPECT_EQ(player->position, 100000);
    // The round track's 0.72 went to its own player, and the background volume is unchanged.
    EXPECT_DOUBLE_EQ(background->volume(), 0.35);
    music->stop_round_track();

    music->set_backend_factory([]() -> std::unique_ptr<MusicBackend> { throw std::runtime_error("kein Audioausgang"); });
    // When the factory throws, its message comes back as the result, and there is no round player,
    // so the duration is 0.
    EXPECT_EQ(music->play_round_track(dir.path() / "round.mp3", 0.72), std::optional<std::string>("kein Audioausgang"));
    EXPECT_EQ(music->round_track_duration(), 0);
    music->seek_round_track(5);  // nothing to seek, nothing breaks
}
