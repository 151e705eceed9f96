#pragma once
// The game's window: the frame's window composed with the page libraries,
// the week's end, the new-game, load, save, statistics and highscore
// dialogs and the background music. The footer's and the start menu's
// signals lead straight to those operations.

#include <filesystem>

#include "app/frame/main_window.hpp"
#include "app/start/music.hpp"

class QMessageBox;

namespace tv::ui {

class WeekSequence;

class GameWindow : public TonvelarApp {
    Q_OBJECT
public:
    explicit GameWindow(QWidget* parent = nullptr);
    ~GameWindow() override;

    void _new_game();
    void _load_dialog();
    void _save_dialog();
    // The end of the week: the sequence of app/week.
    void _end_week();
    void _show_stats();
    void _show_highscores();
    WeekSequence& week_sequence() { return *week_; }
    void _do_load(const std::filesystem::path& path);
    void _show_load_recap();

    // The music, reached as the window's own operations (the pages call them on the window).
    BackgroundMusic& background_music() { return *music_; }
    void _start_music() { music_->_start_music(); }
    void _register_exit_hooks() { music_->_register_exit_hooks(); }
    void _load_library_tracks() { music_->_load_library_tracks(); }
    void _play_next_track() { music_->_play_next_track(); }
    void set_music_volume(double v) { music_->set_music_volume(v); }
    void toggle_music() { music_->toggle_music(); }
    void _stop_music() { music_->_stop_music(); }

    // Shows a failure of a load or a set-up; tests replace the box.
    static void set_error_box(std::function<void(QWidget*, const QString& title, const QString& text)> box);

protected:
    void closeEvent(QCloseEvent* event) override;
    void footer_built(FooterBar& footer) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    BackgroundMusic* music_;
    WeekSequence* week_;
};

}  // namespace tv::ui
