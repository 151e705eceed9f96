/*
 * Adapts Qt Multimedia to the module's player and port interfaces. qt_media_port() hands out one
 * static QtPort. That port builds QtPlayer objects and passes scaling, decoding, tempo and tag
 * reading on to the module's helper functions. Each QtPlayer wraps one QMediaPlayer with its audio
 * output and turns Qt's status and state enums into PlayStatus and PlayState, both when asked and
 * when Qt signals a change through the on_status, on_state and on_error callbacks. The player is a
 * child of the given owner, so either the owner or the QtPlayer destructor may delete it first.
 */
#include "media/player/qt_media.hpp"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

#include <algorithm>

#include "media/player/beat_tempo.hpp"
#include "media/player/taglib_tags.hpp"
#include "media/player/lanczos.hpp"
#include "media/player/sndfile_decode.hpp"

namespace tv::media {

namespace {

// Loaded and buffered media both count as loaded; any status not named here, such as stalled or no
// media, becomes other.
PlayStatus map_status(QMediaPlayer::MediaStatus s) {
    switch (s) {
        case QMediaPlayer::LoadingMedia:
            return PlayStatus::loading;
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferedMedia:
            return PlayStatus::loaded;
        case QMediaPlayer::EndOfMedia:
            return PlayStatus::end_of_media;
        case QMediaPlayer::InvalidMedia:
            return PlayStatus::invalid_media;
        default:
            return PlayStatus::other;
    }
}

// Anything except playing or paused, including QMediaPlayer's stopped state, reads as stopped.
PlayState map_state(QMediaPlayer::PlaybackState s) {
    switch (s) {
        case QMediaPlayer::PlayingState:
            return PlayState::playing;
        case QMediaPlayer::PausedState:
            return PlayState::paused;
        default:
            return PlayState::stopped;
    }
}

class QtPlayer final : public MediaPlayer {
public:
    // The player is a child of owner and the audio output a child of the player, so the output is
    // freed with the player. The video widget is attached only when video really is a
    // QVideoWidget; otherwise sound plays with no picture.
    QtPlayer(QWidget* video, QObject* owner) : player_(new QMediaPlayer(owner)), output_(new QAudioOutput(player_)) {
        player_->setAudioOutput(output_);
        if (auto* v = qobject_cast<QVideoWidget*>(video)) player_->setVideoOutput(v);
        // The callbacks are read when a signal comes, so they may be set
        // after the player is made.
        QObject::connect(player_.data(), &QMediaPlayer::mediaStatusChanged, player_.data(), [this](QMediaPlayer::MediaStatus s) {
            if (on_status) on_status(map_status(s));
        });
        QObject::connect(player_.data(), &QMediaPlayer::playbackStateChanged, player_.data(),
                         [this](QMediaPlayer::PlaybackState s) {
                             if (on_state) on_state(map_state(s));
                         });
        QObject::connect(player_.data(), &QMediaPlayer::errorOccurred, player_.data(),
                         [this](QMediaPlayer::Error e, const QString& text) {
                             // When Qt supplies no message, the error enum's numeric value is
                             // reported as text, so on_error never receives an empty string.
                             if (on_error) on_error(text.isEmpty() ? QString::number(static_cast<int>(e)) : text);
                         });
    }
    ~QtPlayer() override {
        // Gone already when its owner went first.
        if (!player_) return;
        // No callback into an owner that is going away.
        on_status = nullptr;
        on_state = nullptr;
        on_error = nullptr;
        // No stop() first: GStreamer waits for the pipeline to settle there,
        // seconds for a video still starting, and the player's own
        // destructor tears the pipeline down without that wait.
        delete player_.data();
    }
    void set_source(const QString& path) override { player_->setSource(QUrl::fromLocalFile(path)); }
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    void stop() override { player_->stop(); }
    void set_position(long long ms) override { player_->setPosition(ms); }
    long long position() const override { return player_->position(); }
    long long duration() const override { return player_->duration(); }
    // The volume is clamped to 0..1 before narrowing to float, so 1.5 becomes 1.0 and -0.2 becomes
    // 0.0.
    void set_volume(double v) override { output_->setVolume(static_cast<float>(std::clamp(v, 0.0, 1.0))); }
    double volume() const override { return output_->volume(); }
    void set_muted(bool muted) override { output_->setMuted(muted); }
    PlayStatus status() const override { return map_status(player_->mediaStatus()); }
    PlayState state() const override { return map_state(player_->playbackState()); }
    bool available() const override { return player_->isAvailable(); }
    // Returns null once the owner has deleted the player, because the QPointer clears itself.
    QObject* qt_player() override { return player_.data(); }

private:
    // A QPointer and not a raw pointer, because the owner may destroy the player before this
    // object; the destructor tests it before deleting.
    QPointer<QMediaPlayer> player_;
    QAudioOutput* output_;  // the player's child
};

class QtPort final : public MediaPort {
public:
    // True when the system reports at least one audio output device.
    bool has_audio_output() const override { return !QMediaDevices::audioOutputs().isEmpty(); }
    std::unique_ptr<MediaPlayer> make_player(QWidget* video, QObject* owner) override {
        return std::make_unique<QtPlayer>(video, owner);
    }
    QWidget* make_video_widget(QWidget* parent) override {
        auto* video = new QVideoWidget(parent);
        // Expanding fills the whole widget and crops the overflow instead of leaving bars around
        // the picture.
        video->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
        return video;
    }
    std::optional<QImage> scale_lanczos(const QImage& image, int width, int height) override {
        return lanczos_scale(image, width, height);
    }
    bool sndfile_decode(const std::filesystem::path& file, double max_seconds, const std::atomic<bool>* cancel,
                        std::vector<float>& samples, int& sample_rate) override {
        return media::sndfile_decode(file, max_seconds, cancel, samples, sample_rate);
    }
    std::optional<double> beat_bpm(const std::vector<float>& samples, int sample_rate) override {
        return media::beat_bpm(samples, sample_rate);
    }
    std::optional<TagFile> read_tags(const std::filesystem::path& file, bool tags, bool picture) override {
        return taglib_read(file, tags, picture);
    }
};

}  // namespace

// One function-local static, built on the first call and shared by every caller for the rest of
// the program.
MediaPort* qt_media_port() {
    static QtPort port;
    return &port;
}

}  // namespace tv::media
