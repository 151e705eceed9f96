#pragma once
// What a page or a dialog may use of the window: the running game and its
// player, the message line and toasts, navigation, and the music. The
// window supplies it; a page never sees the window's own state.

#include <QString>

#include "core/base/json_io.hpp"
#include "core/growth/tutorial.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tv {
struct Player;
class GameState;
struct GameCalendar;
}  // namespace tv

namespace tv::ui {

// The background music as the pages reach it. Volumes are 0..1; fades run
// on the event loop.
class MusicService {
public:
    virtual ~MusicService() = default;
    virtual void fade_out() = 0;
    virtual void fade_in() = 0;
    // Plays one file at a volume from a position (milliseconds); the next
    // track of the rotation follows when it ends.
    virtual void play_track(const std::filesystem::path& file, double volume, long long position_ms) = 0;
    virtual double volume() const = 0;
    virtual void set_volume(double volume) = 0;
    virtual bool muted() const = 0;
    virtual void toggle_mute() = 0;
    // The player's own files the music found in the catalogue's folder.
    virtual std::vector<std::filesystem::path> library_tracks() const = 0;
    // Silences the output (the stored volume stays) or lets it play at the
    // stored volume, without the mute button's memory.
    virtual void set_muted(bool muted) {
        if (muted != this->muted()) toggle_mute();
    }
    // Looks for the player's own files again, or plays the shipped tracks only.
    virtual void load_library_tracks() {}
    virtual void clear_library_tracks() {}

    // A track of its own beside the background music (a tap round's): a
    // player of its own plays the file from its start at a volume. The
    // answer is the reason when no player could be made (no output device):
    // the caller then goes on without sound.
    virtual std::optional<std::string> play_round_track(const std::filesystem::path&, double) {
        return std::string("keine Musik");
    }
    // Its length in milliseconds once known, else 0.
    virtual long long round_track_duration() const { return 0; }
    virtual void seek_round_track(long long) {}
    virtual void stop_round_track() {}
    // The `title` of a library file's information, once the music has read
    // it; empty for any other file (the caller then uses the file's name).
    virtual std::string track_name(const std::filesystem::path&) const { return {}; }
};

class PageContext {
public:
    virtual ~PageContext() = default;

    // The running game and its current player (a page is built only while both exist).
    virtual GameState& game() = 0;
    virtual Player& player() = 0;

    // The footer's message line in a palette colour; emptied 5 s later.
    virtual void set_msg(const QString& text, const QString& color = "#3CDC64") = 0;
    virtual void _show_toast(const QString& icon, const QString& text, const QString& color) = 0;

    virtual void switch_tab(const std::string& tab_id, bool force = false,
                            std::optional<std::string> sub_tab = std::nullopt) = 0;
    // Builds the page again in its place (the old one is deleted later, so a
    // page's own button may call it).
    virtual void _render_tab(const std::string& tab_id) = 0;
    // Top bar and navigation badges from the current player.
    virtual void update_topbar() = 0;
    // The section a switch asked the page to open, while it is being built.
    virtual std::optional<std::string> pending_sub_tab() const = 0;
    // The label page's section shown last: its actions open the page on it
    // again after they rebuild it.
    virtual std::optional<std::string> last_label_section() const { return std::nullopt; }
    virtual void set_last_label_section(const std::string&) {}
    // Where a new page is shown: building it there styles it once.
    virtual QWidget* page_home() = 0;
    // The window, as the parent of a page's dialogs.
    virtual QWidget* dialog_parent() = 0;

    // The music; nullptr in a window without it (the frame's tests).
    virtual MusicService* music() = 0;

    // The footer's and the navigation's texts again, after a change of language.
    virtual void retranslate() {}

    // The last weekly turn's results by player name, as recorded in this
    // run (none before the first end of week, none after a start or load).
    virtual const std::map<std::string, Json>& last_week_results() const {
        static const std::map<std::string, Json> none;
        return none;
    }
};

// What the week's end and the window's own dialogs use beyond a page's
// context: whether a game runs, the footer's week button, the window's place
// on screen, the week's results, the tutorial and the way out to the menu.
class WindowContext : public PageContext {
public:
    virtual bool has_game() const = 0;
    // The running game's calendar (null before a game starts).
    virtual GameCalendar* calendar() const = 0;
    virtual void set_week_button_enabled(bool enabled) = 0;
    // Raises the window above others and gives it the focus.
    virtual void bring_to_front() = 0;
    virtual void set_last_week_results(std::map<std::string, Json> results) = 0;
    virtual std::optional<std::string> active_tab() const = 0;
    // The tutorial's step due after `week` on the page shown, if it runs.
    virtual std::optional<TutorialStep> tutorial_step(int week) = 0;
    virtual void show_tutorial(const TutorialStep& step) = 0;
    // Back to the start menu (the game over's way out) / the window closed.
    virtual void exit_to_menu() = 0;
    virtual void close_window() = 0;
};

}  // namespace tv::ui
