#pragma once
// The one main window: it owns the running game, frames the current page
// between the top bar and the navigation and footer bars, builds pages
// through the tab factory, shows footer messages, toasts and the tutorial,
// keeps the navigation badges and shows the start menu while no game runs.
// Every page builder receives it as its page context.
//
// The week's end, saving, loading, the statistics and the highscores are
// not the frame's: the footer's and the menu's signals lead to them, and the
// shell connects them.

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"
#include "core/game/calendar.hpp"
#include "core/game/game_state.hpp"
#include "app/frame/page_context.hpp"
#include "core/growth/tutorial.hpp"

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tv::ui {

class FooterBar;
class NavBar;
class TopBar;

class TonvelarApp : public QMainWindow, public WindowContext {
    Q_OBJECT
public:
    explicit TonvelarApp(QWidget* parent = nullptr);
    ~TonvelarApp() override;

    // --- The service the pages use -------------------------------------
    // Shows the page of a tab id, always building it anew; `force` marks the
    // navigation again when the id is already the active one.
    void switch_tab(const std::string& tab_id, bool force = false,
                    std::optional<std::string> sub_tab = std::nullopt) override;
    // Rebuilds a page without touching `_active_tab` or the navigation. The
    // old pages are deleted later, so a page's own button may call it.
    void _render_tab(const std::string& tab_id) override;
    // Top bar and badges from the current player.
    void update_topbar() override;
    // The footer's message line; emptied 5 s after each call.
    void set_msg(const QString& text, const QString& color = "#3CDC64") override;
    // A toast at the bottom right, above the toasts still shown; gone after 3.5 s.
    void _show_toast(const QString& icon, const QString& text, const QString& color) override;
    void _show_tutorial(const std::optional<TutorialStep>& step);
    void _restart_tutorial();
    void _show_menu();
    // After a new game or a load: bars shown, the dashboard in the next pass.
    void _start_game();
    void _exit_to_menu();

    GameState& game() override { return *gs_; }
    Player& player() override { return *gs_->current_player(); }
    std::optional<std::string> pending_sub_tab() const override { return _pending_sub_tab; }
    std::optional<std::string> last_label_section() const override { return _last_label_section; }
    void set_last_label_section(const std::string& section) override { _last_label_section = section; }
    QWidget* page_home() override;
    QWidget* dialog_parent() override { return this; }
    MusicService* music() override { return music_service_; }
    const std::map<std::string, Json>& last_week_results() const override { return _last_week_results; }
    void retranslate() override;
    // The music the pages reach; the shell's window sets it.
    void set_music_service(MusicService* music) { music_service_ = music; }

    // Return: ends the week, as the footer's button does, unless a text
    // field has the focus.
    void _end_week_if_no_input();

    // --- What the shell and the week's end reach ---------------------------
    bool has_game() const override { return gs_ != nullptr; }
    GameState* gs() const { return gs_.get(); }
    // A new or loaded game (null: none); the calendar goes with it.
    void set_game(std::unique_ptr<GameState> game) { gs_ = std::move(game); }
    GameCalendar* calendar() const override { return calendar_.get(); }
    void set_calendar(std::unique_ptr<GameCalendar> calendar) { calendar_ = std::move(calendar); }
    TutorialSystem& tutorial() { return tutorial_; }
    std::optional<std::string> active_tab() const override { return _active_tab; }
    const std::map<std::string, QString>& active_badges() const { return _active_badges; }
    const std::vector<QPointer<QLabel>>& active_toasts() const { return _active_toasts; }
    void set_last_week_results(std::map<std::string, Json> results) override {
        _last_week_results = std::move(results);
    }
    void set_week_button_enabled(bool enabled) override;
    void bring_to_front() override;
    std::optional<TutorialStep> tutorial_step(int week) override;
    void show_tutorial(const TutorialStep& step) override { _show_tutorial(step); }
    void exit_to_menu() override { _show_menu(); }
    void close_window() override { close(); }

    // The bars are built on first use (the menu has none), or once the
    // menu's first frame is on screen (build_after_first_paint).
    TopBar* topbar();
    QStackedWidget* stack() const { return stack_; }
    // The page shown (inside the scroll area that holds it), or the menu.
    QWidget* current_page() const;
    NavBar* navbar();
    FooterBar* footer();
    // What the menu does without, built once its first frame is painted so
    // that a game's start need not: the footer and the top and navigation
    // bars, all hidden.
    void build_after_first_paint();

    // What ends the process when the agreement is declined (tests replace it).
    static void set_exit_hook(std::function<void(int)> hook);

    void _update_badges(Player& p);
    void _clear_badge(const std::string& tab_id, Player& p);

Q_SIGNALS:
    // The start menu's choices, for the shell.
    void sig_new_game();
    void sig_load_game();
    void sig_highscores();

protected:
    // The footer has just been built (on first use): the place to connect to
    // its signals.
    virtual void footer_built(FooterBar&) {}

    // A text box keeps its own Return (a search, an add): the window's
    // Return shortcut does not take the key from it.
    bool event(QEvent* event) override;

private:
    std::unique_ptr<GameState> gs_;
    std::unique_ptr<GameCalendar> calendar_;
    TutorialSystem tutorial_;
    std::optional<std::string> _active_tab;
    std::optional<std::string> _pending_sub_tab;
    std::map<std::string, QString> _active_badges;
    std::vector<QPointer<QLabel>> _active_toasts;
    // The last weekly turn's results per player name; emptied by every game start.
    std::map<std::string, Json> _last_week_results;
    std::optional<std::string> _last_label_section;

    TopBar* topbar_ = nullptr;
    QStackedWidget* stack_;
    QPointer<QScrollArea> page_scroll_;  // the one holding the current page
    QWidget* page_holder_ = nullptr;     // its widget, the parent of every page
    QPointer<QWidget> page_;             // the current page
    void drop_page_scroll();
    NavBar* navbar_ = nullptr;
    FooterBar* footer_ = nullptr;
    QVBoxLayout* column_;

    MusicService* music_service_ = nullptr;
    void build_bars();
    bool _maybe_show_eula_dialog();
    void _setup_shortcuts();
    void _setup_letter_keys();
    bool playing() const;
};

}  // namespace tv::ui
