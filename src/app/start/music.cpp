/*
 * Plays the window's background music. _start_music lists the shipped MP3s and makes a player
 * through a backend factory; when that fails but an audio output exists, it starts a separate
 * music process instead. Each next track is chosen by chance from the catalogue's scan folder or,
 * from a shuffled bag, among the shipped files. The player's status and stop signals lead to the
 * next track, and failures are counted until every known file has failed. Fades, a second "round"
 * player, the now-playing card and the exit hooks that stop the player and the music process share
 * this state.
 */
#include "app/start/music.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>

#include "app/frame/crash_guard.hpp"
#include "app/start/now_playing.hpp"
#include "core/base/console.hpp"
#include "core/base/paths.hpp"
#include "core/base/random.hpp"
#include "core/base/utf8.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "media/player/player_port.hpp"
#include "media/scan/cover_thumb.hpp"
#include "media/scan/music_scanner.hpp"
#include "media/scan/tag_reader.hpp"

// The process's environment, handed to posix_spawn for the music process.
extern char** environ;

namespace tv::ui {

namespace fs = std::filesystem;

// Artist shown on the now-playing card for a shipped track whose tags carry none.
const char* const kShippedArtist = "TONVELARWERKHOF Soundsystem";

namespace {

// Turns a captured exception into a console line: what() for a std::exception, a fixed German
// phrase for anything else.
std::string error_text(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unbekannter Fehler";
    }
}

// The module's player under the music's own interface.
class QtBackend final : public MusicBackend {
public:
    // Starts at volume 0.35 and turns the media player's callbacks into the backend's Qt signals:
    // each status as its mapped int, only the stopped state, and errors as text.
    explicit QtBackend(std::unique_ptr<media::MediaPlayer> player) : player_(std::move(player)) {
        player_->set_volume(0.35);
        player_->on_status = [this](media::PlayStatus s) { Q_EMIT media_status_changed(static_cast<int>(map(s))); };
        player_->on_state = [this](media::PlayState s) {
            if (s == media::PlayState::stopped) Q_EMIT playback_stopped();
        };
        player_->on_error = [this](const QString& text) { Q_EMIT player_error(text); };
    }
    // Stops before the source changes so the old track does not go on while the new one loads.
    void play_file(const QString& path) override {
        player_->stop();
        player_->set_source(path);
        player_->play();
    }
    void play() override { player_->play(); }
    void pause() override { player_->pause(); }
    void stop() override { player_->stop(); }
    void set_volume(double v) override { player_->set_volume(v); }
    double volume() const override { return player_->volume(); }
    void set_position(long long ms) override { player_->set_position(ms); }
    MediaStatus status() const override { return map(player_->status()); }
    long long duration() const override { return player_->duration(); }
    // Not part of MusicBackend: make_qt_backend checks it right after construction.
    bool available() const { return player_->available(); }

private:
    // Only the three statuses the music acts on are told apart; any other becomes other.
    static MediaStatus map(media::PlayStatus s) {
        switch (s) {
            case media::PlayStatus::loaded:
                return MediaStatus::loaded;
            case media::PlayStatus::end_of_media:
                return MediaStatus::end_of_media;
            case media::PlayStatus::invalid_media:
                return MediaStatus::invalid_media;
            default:
                return MediaStatus::other;
        }
    }
    std::unique_ptr<media::MediaPlayer> player_;
};

// False both when no multimedia module exists and when it has no audio output.
bool has_audio_output() {
    media::MediaPort* port = media::media_port();
    return port && port->has_audio_output();
}

// The music windows still alive, for the hook that runs when the process ends.
std::vector<QPointer<BackgroundMusic>>& exit_list() {
    // Weak pointers: the entry of a destroyed music object reads null instead of dangling.
    static std::vector<QPointer<BackgroundMusic>> list;
    return list;
}

// Run by std::atexit; stops each music object still alive and skips entries that have become null.
void stop_all_at_exit() {
    for (auto& m : exit_list())
        if (m) m->_stop_music();
}

// Extensions are compared in ASCII lower case, so TRACK.MP3 counts as well as track.mp3.
bool library_extension(const fs::path& p) {
    const std::string ext = utf8::ascii_lower(p.extension().string());
    return ext == ".mp3" || ext == ".flac" || ext == ".wav" || ext == ".m4a" || ext == ".aiff";
}

}  // namespace

// The default backend factory: each failure is thrown with its reason, which _start_music and
// play_round_track log or return; only a backend whose player is available comes back.
std::unique_ptr<MusicBackend> make_qt_backend() {
    // Checked first: without a device Qt 6.4 gives no usable player, and
    // one of its back ends crashes trying.
    media::MediaPort* port = media::media_port();
    if (!port) throw std::runtime_error("kein Multimedia-Modul");
    if (!port->has_audio_output()) throw std::runtime_error("kein Audioausgang vorhanden");
    auto backend = std::make_unique<QtBackend>(port->make_player(nullptr));
    if (!backend->available()) throw std::runtime_error("kein Multimedia-Backend verfügbar");
    return backend;
}

// Parented to the window, so Qt deletes it with the window; draws come from a generator of its
// own, shipped tracks from the assets' music folder.
BackgroundMusic::BackgroundMusic(QWidget* window)
    : QObject(window), window_(window), backend_factory_(make_qt_backend),
      generator_(std::make_shared<SystemRandom>()), music_dir_(assets_dir() / "music") {}

// Stops the player and any music process, then removes its own entry and entries already null from
// the exit list.
BackgroundMusic::~BackgroundMusic() {
    _stop_music();
    std::erase_if(exit_list(), [this](const QPointer<BackgroundMusic>& m) { return m.isNull() || m == this; });
}

// Only .mp3 files directly in the folder count; a listing error stops the loop with what was found
// so far.
void BackgroundMusic::_start_music() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(music_dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (utf8::ascii_lower(p.extension().string()) == ".mp3" && it->is_regular_file(ec)) files.push_back(p);
    }
    if (files.empty()) {
        console_line("[Musik] Keine MP3s gefunden in: " + music_dir_.string());
        return;
    }
    // Sorted before the shuffle so the shuffle starts from the same order whatever order the
    // directory lists.
    std::sort(files.begin(), files.end());
    generator_->shuffle(files);
    _music_files = files;

    // The factory may throw or return null; either way the player is discarded and the error
    // logged.
    try {
        player_ = backend_factory_();
        if (!player_) throw std::runtime_error("kein Player");
    } catch (...) {
        player_.reset();
        console_line("[Musik] QMediaPlayer Fehler: " + error_text(std::current_exception()));
        // Without any audio device a second player would stay as silent.
        if (has_audio_output()) {
            try {
                // Errors of the process start are swallowed: the game goes on without music.
                _start_music_subprocess();
            } catch (...) {
            }
        }
        return;
    }
    // A muted start stays silent; otherwise the stored volume replaces the backend's own starting
    // 0.35.
    player_->set_volume(_music_muted ? 0.0 : _music_volume);
    connect(player_.get(), &MusicBackend::media_status_changed, this,
            guarded("Musik.status", [this](int s) { _on_music_status(s); }));
    connect(player_.get(), &MusicBackend::playback_stopped, this,
            guarded("Musik.state", [this] { _on_playback_stopped(); }));
    connect(player_.get(), &MusicBackend::player_error, this,
            guarded("Musik.error", [this](const QString& text) { _on_music_error(text); }));
    // _play_next_track may drop the player on an error, hence the check before the log line.
    _play_next_track();
    if (player_) console_line("[Musik] QMediaPlayer gestartet (" + std::to_string(_music_files.size()) + " Tracks)");
}

// Statuses while start_file swaps tracks are ignored. End of media counts as a finished track,
// invalid media as a failed one, and a loaded file resets the failure count.
void BackgroundMusic::_on_music_status(int status) {
    if (starting_) return;
    try {
        const auto s = static_cast<MediaStatus>(status);
        if (s == MediaStatus::end_of_media || s == MediaStatus::invalid_media)
            track_finished(s == MediaStatus::invalid_media);
        else if (s == MediaStatus::loaded)
            failures_in_row_ = 0;
    } catch (...) {
        console_line("[Musik] Status-Fehler: " + error_text(std::current_exception()));
    }
}

// A stop counts as an end only when the player reports end of media; a stop for another reason,
// such as a fade's pause or _stop_music, starts nothing.
void BackgroundMusic::_on_playback_stopped() {
    if (starting_) return;
    try {
        if (player_ && player_->status() == MediaStatus::end_of_media) track_finished(false);
    } catch (...) {
    }
}

// The status and the stopped signal can both report one end; ended_serial_ lets only the first
// through per started file. Failures give up once they reach the count of all known files: with 5
// shipped and 3 library tracks, the eighth failure in a row drops the player.
void BackgroundMusic::track_finished(bool failed) {
    if (!player_ || ended_serial_ == serial_) return;
    ended_serial_ = serial_;
    if (failed) {
        ++failures_in_row_;
        if (failures_in_row_ >= _music_files.size() + _library_tracks.size()) {
            console_line("[Musik] Kein Track abspielbar – Musik deaktiviert");
            drop_player();
            return;
        }
    } else {
        failures_in_row_ = 0;
    }
    // The next track starts in a later turn of the event loop, not inside the player's own signal.
    QTimer::singleShot(0, this, guarded("TonvelarApp._play_next_track", [this] { _play_next_track(); }));
}

// Any error the player reports turns the music off by dropping the player.
void BackgroundMusic::_on_music_error(const QString& text) {
    console_line("[Musik] Player-Fehler: " + text.toStdString() + " \u2013 Musik deaktiviert");
    drop_player();
}

// Stops the player, ignoring errors, and leaves player_ null, which the other methods check before
// using it.
void BackgroundMusic::drop_player() {
    if (!player_) return;
    try {
        player_->stop();
    } catch (...) {
    }
    // Its signals may still be on their way up the stack.
    player_.release()->deleteLater();
}

// When library tracks exist and the generator's draw is below 0.5, picks a library track other
// than the last one played; otherwise takes the next shipped track from the bag.
void BackgroundMusic::_play_next_track() {
    if (!player_) return;
    try {
        fs::path path;
        NowPlayingMeta meta;
        if (!_library_tracks.empty() && generator_->random() < 0.5) {
            std::vector<size_t> candidates;
            for (size_t i = 0; i < _library_tracks.size(); ++i)
                if (_library_tracks[i].first != _last_library_path) candidates.push_back(i);
            // With a single library track every candidate is excluded, so it becomes the only
            // choice and may repeat.
            if (candidates.empty())
                for (size_t i = 0; i < _library_tracks.size(); ++i) candidates.push_back(i);
            auto& entry = _library_tracks[generator_->choice(candidates)];
            // A library file's tags are read once and kept with its entry for later plays and for
            // track_name.
            if (!entry.second) entry.second = _read_track_meta(entry.first, "library");
            path = entry.first;
            meta = *entry.second;
            _last_library_path = path;
        } else {
            // The bag is refilled and reshuffled when empty, so each shipped track plays once per
            // round; a new round that would open with the track just played moves it to the end.
            // Example: c just played, shuffled to [c,a,b], becomes [a,b,c].
            if (_asset_bag.empty()) {
                _asset_bag = _music_files;
                generator_->shuffle(_asset_bag);
                if (_asset_bag.size() > 1 && _asset_bag.front() == _last_asset_path)
                    std::rotate(_asset_bag.begin(), _asset_bag.begin() + 1, _asset_bag.end());
            }
            path = _asset_bag.front();
            _asset_bag.erase(_asset_bag.begin());
            _last_asset_path = path;
            meta = _read_track_meta(path, "asset");
            if (meta.artist.empty()) meta.artist = kShippedArtist;
        }
        start_file(path);
        console_line("[Musik] \u25B6 " + path.filename().string());
        // A file the backend rejects at once counts as a failure, which schedules the next track.
        if (player_->status() == MediaStatus::invalid_media) track_finished(true);
        try {
            // A failure of the card is only logged; the music goes on.
            _show_now_playing(meta);
        } catch (...) {
            console_line("[Musik] Now-Playing Fehler: " + error_text(std::current_exception()));
        }
    } catch (...) {
        // Any other error in choosing or starting a track drops the player.
        console_line("[Musik] _play_next_track: " + error_text(std::current_exception()));
        drop_player();
    }
}

// Starts with the file's stem as title; readable tags replace it when non-empty and set artist and
// genre. The cover thumbnail is kept in base64, raw when the catalogue's encoding gives nothing. A
// read error keeps what was set so far.
NowPlayingMeta BackgroundMusic::_read_track_meta(const fs::path& path, const std::string& source) {
    NowPlayingMeta meta;
    meta.title = utf8::repair(path.stem().string());
    meta.source = source;
    try {
        if (auto tags = media::read_raw_tags(path)) {
            if (!tags->title.empty()) meta.title = tags->title;
            meta.artist = tags->artist;
            meta.genre = tags->genre;
        }
        if (auto thumb = media::extract_cover_thumb(path)) {
            std::string b64 = media::catalogue_cover_b64(*thumb);
            if (b64.empty()) b64 = QByteArray::fromStdString(*thumb).toBase64().toStdString();
            meta.cover_b64 = std::move(b64);
        }
    } catch (...) {
        console_line("[Musik] Tag-Lesen fehlgeschlagen für " + path.filename().string() + ": " +
                     error_text(std::current_exception()));
    }
    return meta;
}

// Reads scan_dir from the catalogue index and lists its audio files with the accepted extensions,
// tags not yet read; any missing piece leaves the list empty, and an error clears it.
void BackgroundMusic::_load_library_tracks() {
    try {
        _library_tracks.clear();
        const auto index = catalog_index();
        if (!index || !index->top().is_object()) return;
        const Json& doc = index->top();
        const auto it = doc.find("scan_dir");
        if (it == doc.end() || !it->is_string()) return;
        const fs::path folder = it->get<std::string>();
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) return;
        for (const fs::path& f : media::collect_audio_files(folder))
            if (library_extension(f)) _library_tracks.emplace_back(f, std::nullopt);
        if (!_library_tracks.empty())
            console_line("[Musik] Library: " + std::to_string(_library_tracks.size()) + " Tracks aus " +
                         folder.string() + " gefunden");
    } catch (...) {
        _library_tracks.clear();
        console_line("[Musik] _load_library_tracks Fehler: " + error_text(std::current_exception()));
    }
}

void BackgroundMusic::set_music_volume(double volume) {
    // While muted the stored volume is kept for unmuting, yet the player still gets the value
    // passed, which is how toggle_music silences it.
    if (!_music_muted) _music_volume = std::clamp(volume, 0.0, 1.0);
    if (player_) player_->set_volume(volume);
}

// starting_ covers only the synchronous call; the new serial then marks a new file and opens
// track_finished for it again.
void BackgroundMusic::start_file(const fs::path& file) {
    // What the old track reports while it is replaced is not an end.
    starting_ = true;
    try {
        player_->play_file(QString::fromStdString(file.string()));
    } catch (...) {
        // Reset before rethrowing so status signals are not ignored for good after a failed start.
        starting_ = false;
        throw;
    }
    starting_ = false;
    ++serial_;
}

// Ten volume steps 40 ms apart, the first at once: from 0.8 to 0 they are 0.72, 0.64 and so on to
// 0 after 360 ms. Each step checks the serial, so a later fade or play_track cancels the rest;
// last runs after the tenth step.
void BackgroundMusic::fade_steps(double from, double to, std::function<void()> last) {
    // A new fade takes over from one still running.
    const unsigned long long serial = ++fade_serial_;
    for (int k = 1; k <= 10; ++k) {
        auto step = [this, serial, from, to, k, last] {
            if (serial != fade_serial_ || !player_) return;
            player_->set_volume(from + (to - from) * k / 10.0);
            if (k == 10 && last) last();
        };
        if (k == 1)
            step();
        else
            QTimer::singleShot(40 * (k - 1), this, guarded("Musik.fade", step));
    }
}

// Remembers the volume it starts from for fade_in, and pauses when the fade ends.
void BackgroundMusic::fade_out() {
    if (!player_) return;
    faded_from_ = player_->volume();
    fade_steps(faded_from_, 0.0, [this] {
        if (player_) player_->pause();
    });
}

// Resumes first, then fades up from 0 to the volume fade_out remembered.
void BackgroundMusic::fade_in() {
    if (!player_) return;
    player_->play();
    fade_steps(0.0, faded_from_, nullptr);
}

// Bumping fade_serial_ cancels a running fade so it cannot overwrite the volume set here; a
// position of 0 or less plays from the start.
void BackgroundMusic::play_track(const fs::path& file, double volume, long long position_ms) {
    if (!player_) return;
    ++fade_serial_;
    start_file(file);
    player_->set_volume(std::clamp(volume, 0.0, 1.0));
    if (position_ms > 0) player_->set_position(position_ms);
}

std::vector<fs::path> BackgroundMusic::library_tracks() const {
    std::vector<fs::path> files;
    for (const auto& [file, meta] : _library_tracks) files.push_back(file);
    return files;
}

// A player of its own beside the background one; the earlier round track is stopped first. Returns
// the error text on failure and nothing on success.
std::optional<std::string> BackgroundMusic::play_round_track(const fs::path& file, double volume) {
    stop_round_track();
    try {
        round_player_ = backend_factory_();
        if (!round_player_) throw std::runtime_error("kein Player");
        round_player_->set_volume(std::clamp(volume, 0.0, 1.0));
        round_player_->play_file(QString::fromStdString(file.string()));
    } catch (...) {
        round_player_.reset();
        return error_text(std::current_exception());
    }
    return std::nullopt;
}

// 0 while there is no round player.
long long BackgroundMusic::round_track_duration() const { return round_player_ ? round_player_->duration() : 0; }

void BackgroundMusic::seek_round_track(long long position_ms) {
    try {
        if (round_player_) round_player_->set_position(position_ms);
    } catch (...) {
    }
}

void BackgroundMusic::stop_round_track() {
    try {
        if (round_player_) round_player_->stop();
    } catch (...) {
    }
}

std::string BackgroundMusic::track_name(const fs::path& file) const {
    // The title the music read when it played the file; a shipped track, or
    // a file not played yet, by its title tag: a file name is no title.
    for (const auto& [path, meta] : _library_tracks)
        if (path == file && meta) return meta->title;
    try {
        if (auto tags = media::read_raw_tags(file)) return tags->title;
    } catch (...) {
        console_line("[Musik] Tag-Lesen fehlgeschlagen für " + file.filename().string() + ": " +
                     error_text(std::current_exception()));
    }
    return {};
}

// Muting saves the current volume; unmuting restores it, or 0.35 when nothing above 0 was saved.
void BackgroundMusic::toggle_music() {
    if (_music_muted) {
        _music_muted = false;
        const double restore = _music_volume_before_mute > 0 ? _music_volume_before_mute : 0.35;
        _music_volume = restore;
        set_music_volume(restore);
    } else {
        _music_volume_before_mute = _music_volume;
        _music_muted = true;
        set_music_volume(0);
    }
}

// The atexit hook is installed once per process however many music objects register; each object
// adds itself to the exit list and stops at aboutToQuit.
void BackgroundMusic::_register_exit_hooks() {
    static bool at_exit = false;
    if (!at_exit) {
        at_exit = true;
        std::atexit(stop_all_at_exit);
    }
    exit_list().emplace_back(this);
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, guarded("Musik.aboutToQuit", [this] { _stop_music(); }));
}

void BackgroundMusic::_stop_music() {
    try {
        if (player_) player_->stop();
    } catch (...) {
    }
    // The pid is cleared before signalling, so a second call sends nothing.
    if (_music_proc > 0) {
        const pid_t pid = _music_proc;
        _music_proc = 0;
        // The process leads a session of its own: the whole group goes.
        if (::kill(-pid, SIGTERM) != 0) ::kill(pid, SIGTERM);
        // After SIGTERM waits up to two seconds, polling every 20 ms; if the process is still
        // there, kills group and process and waits without limit.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool gone = false;
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) {
                gone = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!gone) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

// Only when run from the project and with a tonvelar_music file beside this executable; its output
// goes to /dev/null and it starts a new session, so _stop_music can signal its whole group.
void BackgroundMusic::_start_music_subprocess() {
    if (!run_from_project()) return;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec).parent_path() / "tonvelar_music";
    if (ec || !fs::is_regular_file(exe, ec)) return;
    try {
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attr;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
        const std::string path = exe.string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        const int rc = ::posix_spawn(&pid, path.c_str(), &actions, &attr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        // A spawn error is logged and _music_proc stays 0, so _stop_music has nothing to end.
        if (rc != 0) throw std::runtime_error(std::strerror(rc));
        _music_proc = pid;
        console_line("[Musik] Subprocess gestartet (PID " + std::to_string(pid) + ")");
    } catch (...) {
        console_line("[Musik] Subprocess-Fehler: " + error_text(std::current_exception()));
    }
}

// Nothing is shown for a track with no title, artist, genre or cover. An earlier card is removed
// first; the new card's skip, close and end of fade each remove it, skip also playing the next
// track.
void BackgroundMusic::_show_now_playing(const NowPlayingMeta& meta) {
    if (meta.title.empty() && meta.artist.empty() && meta.genre.empty() && !meta.cover_b64) return;
    _hide_now_playing();
    if (!window_) return;
    auto* card = new NowPlayingCard(meta, window_);
    _now_playing_widget = card;
    connect(card, &NowPlayingCard::sig_skip, this, guarded("NowPlaying.skip", [this] {
                _hide_now_playing();
                _play_next_track();
            }));
    connect(card, &NowPlayingCard::sig_close, this, guarded("NowPlaying.close", [this] { _hide_now_playing(); }));
    connect(card, &NowPlayingCard::sig_faded, this, guarded("NowPlaying.faded", [this] { _hide_now_playing(); }));
    // Placed by hand, not by a layout: it takes the height its texts need.
    card->adjustSize();
    _position_now_playing();
    card->raise();
    card->show();
    card->start_fade();
}

// The pointer is cleared before the card is stopped and hidden, so a signal on the way finds no
// card; deletion waits for the event loop.
void BackgroundMusic::_hide_now_playing() {
    if (!_now_playing_widget) return;
    NowPlayingCard* card = _now_playing_widget;
    _now_playing_widget = nullptr;
    card->stop();
    card->hide();
    card->deleteLater();
}

// Bottom right of the window: 16 pixels from the right edge, 12 above the footer's height, never
// higher than y 40.
void BackgroundMusic::_position_now_playing() {
    NowPlayingCard* card = _now_playing_widget;
    if (!card || !window_) return;
    try {
        // The footer's fixed height counts also while it is hidden.
        constexpr int kFooter = 50;
        const int x = window_->width() - card->width() - 16;
        const int y = std::max(40, window_->height() - kFooter - card->sizeHint().height() - 12);
        card->move(x, y);
    } catch (...) {
        // Fallback position when the sizing throws.
        card->move(window_->width() - 336, window_->height() - 130);
    }
}

}  // namespace tv::ui
