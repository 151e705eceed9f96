#pragma once
// Sound, video, picture scaling, audio decoding, beat tracking and tag
// reading as the game reaches them. Qt Multimedia, swscale, libsndfile,
// qm-dsp and TagLib (and the
// audio, video, acceleration, codec and maths stacks under them) are heavy
// to load and the menu needs none of them for its first frame, so they
// live in a module of their own that is loaded on first use; the game itself
// links none of it. Plain interfaces
// only (no signals): the module and the game each carry their own code, and
// virtual calls and callbacks are all that cross between them.

#include <QImage>
#include <QString>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QWidget;

namespace tv::media {

enum class PlayStatus { other = 0, loading, loaded, end_of_media, invalid_media };
enum class PlayState { stopped = 0, playing, paused };

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;
    virtual void set_source(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void set_position(long long ms) = 0;
    virtual long long position() const = 0;
    // The track's length in milliseconds, 0 while unknown.
    virtual long long duration() const = 0;
    // 0..1
    virtual void set_volume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void set_muted(bool muted) = 0;
    virtual PlayStatus status() const = 0;
    virtual PlayState state() const = 0;
    // Whether a back end stands behind the player.
    virtual bool available() const = 0;
    // Qt's player underneath, for tests that watch it.
    virtual QObject* qt_player() = 0;

    // Set before playing; called on the GUI thread.
    std::function<void(PlayStatus)> on_status;
    std::function<void(PlayState)> on_state;
    std::function<void(const QString&)> on_error;
};

// What TagLib read from one audio file, not yet cleaned: the first value
// of each tag field by its property name (TITLE, ARTIST, BPM ...) as UTF-8,
// the tag's own year number (0 when none), whether an audio stream was
// found (a sample rate and channels), and the embedded picture marked as
// front cover, else the first one.
struct TagFile {
    std::map<std::string, std::string> fields;
    unsigned year = 0;
    bool audio = false;
    std::optional<std::string> picture;
};

class MediaPort {
public:
    virtual ~MediaPort() = default;
    virtual bool has_audio_output() const = 0;
    // A player with its own audio output; `video` (from make_video_widget,
    // may be null) shows its picture. Qt's player is a child of `owner` (may
    // be null), so it goes with it at the latest.
    virtual std::unique_ptr<MediaPlayer> make_player(QWidget* video, QObject* owner = nullptr) = 0;
    // A video surface that fills its size, cutting off what does not fit.
    virtual QWidget* make_video_widget(QWidget* parent) = 0;
    // Lanczos scaling of an RGB picture; nothing when it cannot be scaled.
    virtual std::optional<QImage> scale_lanczos(const QImage& image, int width, int height) = 0;
    // Up to `max_seconds` of a file's audio mixed to mono through libsndfile;
    // false when it cannot read the file or `cancel` (may be null) is set.
    virtual bool sndfile_decode(const std::filesystem::path& file, double max_seconds,
                                const std::atomic<bool>* cancel, std::vector<float>& samples, int& sample_rate) = 0;
    // The tempo of a steady beat in mono samples, not yet rounded or
    // range-checked; nothing without one.
    virtual std::optional<double> beat_bpm(const std::vector<float>& samples, int sample_rate) = 0;
    // The tags (`tags`: fields, year, audio) and the picture (`picture`) of
    // a file, opening it once; nothing when TagLib does not recognise the
    // file or cannot read it.
    virtual std::optional<TagFile> read_tags(const std::filesystem::path& file, bool tags, bool picture) = 0;
};

// The players, loaded beside the program on the first call; nullptr (and
// one "[Medien]" line naming what is missing) when the module is missing or
// broken, and play goes on without what it carries.
MediaPort* media_port();
// Loads the module from `dir`, for the check that the built module loads;
// nullptr when it cannot be loaded. Does not make it the one in use.
MediaPort* load_media_port(const std::filesystem::path& dir);
// Programs that link the players directly (tests, benchmarks) set them here.
void set_media_port(MediaPort* port);

// The file name of the module, the same in the build and installed.
inline constexpr const char* kMediaModuleName = "tonvelar_media.so";
// The name of its one exported function: `MediaPort* tonvelar_media_port()`.
inline constexpr const char* kMediaModuleEntry = "tonvelar_media_port";
// What the game goes on without when it is missing: every sound, the
// covers (all of them are scaled through it), the tags of the scan and the
// music, the scan's tempo analysis and the editor's video preview. The venue videos have a module of their
// own.
inline constexpr const char* kMediaModuleCarries = "Ton, Cover, Tags, Tempoanalyse und Videovorschau im Editor";

}  // namespace tv::media
