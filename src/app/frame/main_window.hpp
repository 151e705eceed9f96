#pragma once
// The one main window: it owns the running game, frames the current page
// between the top bar and the navigation and footer bars, builds pages
// through the tab factory, shows footer messages, toasts and the tutorial,
// keeps the navigation badges and shows the start menu while no game runs.
// Every page builder receives it as `app`.
//
// The week's sequence and the new-game, load, save, statistics and
// highscore dialogs are virtual operations that do nothing here: the
// application's window derives from this one and supplies them.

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
#include "core/growth/tutorial.hpp"

class QStackedWidget;

namespace tv::ui {

class FooterBar;
class NavBar;
class TopBar;

class TonvelarApp : public QMainWindow {
    Q_OBJECT
public:
    explicit TonvelarApp(QWidget* parent = nullptr);
    ~TonvelarApp() override;

    // --- The service the pages use -------------------------------------
    // Shows the page of a tab id, always building it anew; `force` marks the
    // navigation again when the id is already the active one.
    void switch_tab(const std::string& tab_id, bool force = false,
                    std::optional<std::string> sub_tab = std::nullopt);
    // Rebuilds a page without touching `_active_tab` or the navigation. The
    // old pages are deleted later, so a page's own button may call it.
    void _render_tab(const std::string& tab_id);
    // Top bar and badges from the current player.
    void update_topbar();
    // The footer's message line; emptied 5 s after each call.
    void set_msg(const QString& text, const QString& color = "#3CDC64");
    // A toast at the bottom right, above the toasts still shown; gone after 3.5 s.
    void _show_toast(const QString& icon, const QString& text, const QString& color);
    void _show_tutorial(const std::optional<TutorialStep>& step);
    void _restart_tutorial();
    void _show_menu();
    // After a new game or a load: bars shown, the dashboard in the next pass.
    void _start_game();
    void _exit_to_menu();

    // --- Supplied by the application's window ---------------------------
    virtual void _end_week() {}
    virtual void _show_stats() {}
    virtual void _show_highscores() {}
    virtual void _new_game() {}
    virtual void _load_dialog() {}
    virtual void _save_dialog() {}
    // Return: ends the week unless a text field has the focus.
    virtual void _end_week_if_no_input();

    // --- State ------------------------------------------------------------
    std::unique_ptr<GameState> gs;
    std::unique_ptr<GameCalendar> calendar;
    TutorialSystem tutorial;
    std::optional<std::string> _active_tab;
    std::optional<std::string> _pending_sub_tab;
    std::map<std::string, QString> _active_badges;
    std::vector<QPointer<QLabel>> _active_toasts;
    // The last weekly turn's results per player name; emptied by every game start.
    std::map<std::string, Json> _last_week_results;
    std::optional<std::string> _last_label_section;

    TopBar* topbar;
    QStackedWidget* stack;
    NavBar* navbar;
    FooterBar* footer;

    // What ends the process when the agreement is declined (tests replace it).
    static void set_exit_hook(std::function<void(int)> hook);

    void _update_badges(Player& p);
    void _clear_badge(const std::string& tab_id, Player& p);

private:
    bool _maybe_show_eula_dialog();
    void _setup_shortcuts();
    bool playing() const;
};

}  // namespace tv::ui
