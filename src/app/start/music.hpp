#pragma once
// The background music: the shipped tracks of assets/music and, once the
// catalogue names an existing music folder, the user's own files, played
// through Qt Multimedia on the GUI thread. Each new track is announced by
// the now-playing card. Every failure prints one "[Musik]" line; music then
// stays off, the game goes on.

#include <QObject>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "app/frame/page_context.hpp"

namespace tv {
class Random;
}

namespace tv::ui {

class NowPlayingCard;

// What the now-playing card shows of a track.
struct NowPlayingMeta {
    std::string title;
    std::string artist;
    std::string genre;
    std::optional<std::string> cover_b64;  // an 80 × 80 PNG
    std::string source = "library";        // "asset" or "library"
};

// The media statuses the music reacts to; all others are `other`.
enum class MediaStatus { other = 0, loaded = 1, end_of_media = 2, invalid_media = 3 };

// The player under the music: Qt's media player with its audio output in
// the game, a scripted one in the tests.
class MusicBackend : public QObject {
    Q_OBJECT
public:
    // Stops the current track, takes the file as the source and plays it.
    virtual void play_file(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void set_volume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void set_position(long long ms) = 0;
    virtual MediaStatus status() const = 0;
    // The track's length in milliseconds, 0 while unknown.
    virtual long long duration() const { return 0; }

Q_SIGNALS:
    void media_status_changed(int status);  // a MediaStatus
    void playback_stopped();
    void player_error(const QString& text);
};

// Qt's player; throws when it cannot be created, which includes a machine
// without any audio output (Qt 6.4's back ends crash or fail there).
std::unique_ptr<MusicBackend> make_qt_backend();

class BackgroundMusic : public QObject, public MusicService {
    Q_OBJECT
public:
    // The card is shown inside `window`, above its footer.
    explicit BackgroundMusic(QWidget* window);
    ~BackgroundMusic() override;

    using BackendFactory = std::function<std::unique_ptr<MusicBackend>()>;
    void set_backend_factory(BackendFactory factory) { backend_factory_ = std::move(factory); }
    // The music's own generator: its draws never disturb the game's.
    void set_generator(std::shared_ptr<Random> generator) { generator_ = std::move(generator); }
    // The folder of the shipped tracks (assets/music by default).
    void set_music_dir(std::filesystem::path dir) { music_dir_ = std::move(dir); }

    void _start_music();
    void _play_next_track();
    void _load_library_tracks();
    void set_music_volume(double volume);
    void toggle_music();
    void _register_exit_hooks();
    // Stops the player and ends the music process; harmless to call again.
    void _stop_music();

    // The record a track shows: tags and cover only, never a tempo analysis.
    static NowPlayingMeta _read_track_meta(const std::filesystem::path& path, const std::string& source);

    void _show_now_playing(const NowPlayingMeta& meta);
    void _hide_now_playing();
    void _position_now_playing();

    // --- The service the pages reach -------------------------------------
    // Ten steps 40 ms apart, the first at once: out to silence from the
    // volume now (noted), then paused; in, playing again, back up to the
    // noted volume. Without a player nothing fades.
    void fade_out() override;
    void fade_in() override;
    void play_track(const std::filesystem::path& file, double volume, long long position_ms) override;
    double volume() const override { return _music_volume; }
    void set_volume(double volume) override { set_music_volume(volume); }
    bool muted() const override { return _music_muted; }
    void toggle_mute() override { toggle_music(); }
    std::vector<std::filesystem::path> library_tracks() const override;
    void set_muted(bool muted) override { _music_muted = muted; }
    void load_library_tracks() override { _load_library_tracks(); }
    void clear_library_tracks() override { _library_tracks.clear(); }
    std::optional<std::string> play_round_track(const std::filesystem::path& file, double volume) override;
    long long round_track_duration() const override;
    void seek_round_track(long long position_ms) override;
    void stop_round_track() override;
    std::string track_name(const std::filesystem::path& file) const override;

    // The player, or nothing while music is off (the gig minigame fades it).
    MusicBackend* player() const { return player_.get(); }

    std::vector<std::filesystem::path> _music_files;
    std::vector<std::filesystem::path> _asset_bag;
    std::filesystem::path _last_asset_path;
    std::vector<std::pair<std::filesystem::path, std::optional<NowPlayingMeta>>> _library_tracks;
    std::filesystem::path _last_library_path;
    double _music_volume = 0.35;
    bool _music_muted = false;
    double _music_volume_before_mute = 0.35;
    QPointer<NowPlayingCard> _now_playing_widget;
    pid_t _music_proc = 0;

private:
    void _on_music_status(int status);
    void _on_playback_stopped();
    void _on_music_error(const QString& text);
    // Starts the next track once for the track now playing, from the event
    // loop: Qt reports one end through two signals.
    void track_finished(bool failed);
    void drop_player();
    void _start_music_subprocess();
    // Plays a file in place of the current track, counting it as a new one.
    void start_file(const std::filesystem::path& file);
    // Sets the player's volume in ten steps 40 ms apart, the first at once,
    // from `from` to `to`; `last` runs after the tenth.
    void fade_steps(double from, double to, std::function<void()> last);

    QWidget* window_;
    BackendFactory backend_factory_;
    std::shared_ptr<Random> generator_;
    std::filesystem::path music_dir_;
    std::unique_ptr<MusicBackend> player_;
    // The tap round's own player, made by the same factory.
    std::unique_ptr<MusicBackend> round_player_;
    // Counts tracks started; an end is taken once per track.
    unsigned long long serial_ = 0;
    unsigned long long ended_serial_ = 0;
    bool starting_ = false;
    double faded_from_ = 0.0;
    unsigned long long fade_serial_ = 0;
    std::size_t failures_in_row_ = 0;
};

// The caption shown for shipped tracks that carry no artist tag.
extern const char* const kShippedArtist;

}  // namespace tv::ui
