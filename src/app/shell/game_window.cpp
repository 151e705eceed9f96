/*
 * The game's main window, built on TonvelarApp. It connects the menu signals (new game, load,
 * highscores) and the footer signals (end week, save, statistics) to handlers, each wrapped by
 * guarded under a name. A new or loaded game is assembled into a separate GameState and
 * GameCalendar behind a progress popup. The pair goes to set_game and set_calendar only once it is
 * complete, so a failure leaves the running game as it was and is reported through the replaceable
 * error box. The window owns the background music and the week sequence, and it stops the music on
 * close and on destruction.
 */
#include "app/shell/game_window.hpp"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

#include "app/frame/crash_guard.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/theme.hpp"
#include "app/shell/pages.hpp"
#include "app/start/progress_popup.hpp"
#include "app/start/save_dialogs.hpp"
#include "app/start/setup_dialog.hpp"
#include "app/week/highscores_dialog.hpp"
#include "app/week/statistics_dialog.hpp"
#include "app/week/week_sequence.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/content/palette.hpp"
#include "core/save/savegame.hpp"

namespace tv::ui {

namespace {


// A function-local static, so a box installed by set_error_box is used by every later error
// report. The default shows QMessageBox::critical.
std::function<void(QWidget*, const QString&, const QString&)>& error_box() {
    static std::function<void(QWidget*, const QString&, const QString&)> box =
        [](QWidget* parent, const QString& title, const QString& text) { QMessageBox::critical(parent, title, text); };
    return box;
}

}  // namespace

// An empty function brings back the default, so error_box() never holds an empty callable.
void GameWindow::set_error_box(std::function<void(QWidget*, const QString&, const QString&)> box) {
    error_box() = box ? std::move(box) : [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text);
    };
}

GameWindow::GameWindow(QWidget* parent)
    // The rows stand before the frame reads them for its letter keys.
    : TonvelarApp((compose_pages(), parent)), music_(new BackgroundMusic(this)), week_(new WeekSequence(*this)) {
    set_music_service(music_);
    connect(this, &TonvelarApp::sig_new_game, this, guarded("TonvelarApp._new_game", [this] { _new_game(); }));
    connect(this, &TonvelarApp::sig_load_game, this, guarded("TonvelarApp._load_dialog", [this] { _load_dialog(); }));
    connect(this, &TonvelarApp::sig_highscores, this,
            guarded("TonvelarApp._show_highscores", [this] { _show_highscores(); }));
}

// The footer's buttons are connected here, on the footer passed in, instead of in the constructor.
void GameWindow::footer_built(FooterBar& footer) {
    connect(&footer, &FooterBar::sig_end_week, this, guarded("TonvelarApp._end_week", [this] { _end_week(); }));
    connect(&footer, &FooterBar::sig_save, this, guarded("TonvelarApp._save_dialog", [this] { _save_dialog(); }));
    connect(&footer, &FooterBar::sig_stats, this, guarded("TonvelarApp._show_stats", [this] { _show_stats(); }));
}

void GameWindow::_end_week() { week_->_end_week(); }

void GameWindow::_show_stats() {
    guard("TonvelarApp._show_stats", [this] { show_stats_dialog(*this); });
}

void GameWindow::_show_highscores() {
    guard("TonvelarApp._show_highscores", [this] { show_highscores_dialog(*this); });
}

// closeEvent also stops the music, so the stop can run twice for one window.
GameWindow::~GameWindow() { music_->_stop_music(); }

void GameWindow::closeEvent(QCloseEvent* event) {
    guard("TonvelarApp.closeEvent", [this] { music_->_stop_music(); });
    TonvelarApp::closeEvent(event);
}

void GameWindow::resizeEvent(QResizeEvent* event) {
    // The base class resizes first, so the now-playing display is placed with the new geometry.
    TonvelarApp::resizeEvent(event);
    guard("TonvelarApp.resize", [this] { music_->_position_now_playing(); });
}

void GameWindow::_new_game() {
    SetupDialog dlg(this);
    // On cancel, or with no result data, the current game stays unchanged.
    if (dlg.exec() != QDialog::Accepted || !dlg.result_data) return;
    const NewGameSetup setup = *dlg.result_data;

    // Built aside: the running game stays until the new one stands.
    auto fresh = std::make_unique<GameState>();
    fresh->win_condition = setup.win_condition;
    fresh->phase = "playing";
    std::unique_ptr<GameCalendar> fresh_calendar;
    {
        // The popup lives only inside this block, so it closes before the new game is installed.
        // On failure it is reset first, so the error box does not open under it.
        auto popup = std::make_unique<ProgressPopup>(q(t("loading_title")), q_colour(palette::ORANGE), QString(), this);
        try {
            fresh->setup_players({setup.name}, setup.num_ai, setup.difficulty,
                                 [&popup](int percent, const std::string& text) { popup->set_progress(percent, q(text)); });
            // The calendar starts at the year the new game reports.
            fresh_calendar = std::make_unique<GameCalendar>(fresh->current_year());
        } catch (const std::exception& e) {
            popup.reset();
            error_box()(this, q(t("error_title")), q(t("new_game_failed")) + "\n" + q(e.what()));
            return;
        }
        popup->set_progress(100, q(t("loading_done")));
    }
    set_game(std::move(fresh));
    set_calendar(std::move(fresh_calendar));
    // A new game starts the tutorial afresh, while a load switches it off.
    tutorial() = TutorialSystem{};
    _start_game();
}

void GameWindow::_load_dialog() {
    const auto rows = list_saves();
    if (rows.empty()) {
        QMessageBox::information(this, q(t("load_title")), q(t("no_saves")));
        return;
    }
    LoadDialog dlg(static_cast<int>(rows.size()),
                   [this](const QString& text, const QString& colour) { set_msg(text, colour); }, this);
    const bool chosen = dlg.exec() == QDialog::Accepted && !dlg.chosen_path.empty();
    // Deleting saves in the dialog changes its count. The menu's count is refreshed only when that
    // count changed and the menu screen is the visible page.
    if (dlg.save_count() != static_cast<int>(rows.size()))
        if (auto* menu = qobject_cast<MenuScreen*>(stack()->currentWidget())) menu->set_save_count(dlg.save_count());
    if (chosen) _do_load(dlg.chosen_path);
}

void GameWindow::_do_load(const std::filesystem::path& path) {
    // The file stem, cut to 40 characters, is shown as the popup's detail line.
    const std::string name = path.stem().string();
    std::unique_ptr<GameState> loaded;
    std::unique_ptr<GameCalendar> loaded_calendar;
    {
        auto popup = std::make_unique<ProgressPopup>(q(t("load_game")) + " ...", q_colour(palette::CYAN),
                                                     q(utf8::truncate(name, 40)), this);
        try {
            LoadedGame game = load_game(path, [&popup](int percent, const std::string& text) {
                popup->set_progress(percent, q(text));
            });
            loaded = std::make_unique<GameState>(std::move(game.game));
            loaded_calendar = std::make_unique<GameCalendar>(std::move(game.calendar));
        } catch (const std::exception& e) {
            popup.reset();
            error_box()(this, q(t("error_title")), q(t("load_failed")) + "\n" + q(e.what()));
            return;
        }
    }
    set_game(std::move(loaded));
    set_calendar(std::move(loaded_calendar));
    _start_game();
    // A load continues a game: no tutorial step now, nor in a later week.
    tutorial().active = false;
    set_week_button_enabled(true);
    set_msg(q(t("save_loaded")), q_colour(palette::GREEN));
    // The recap opens 600 ms later, after the loaded game is on screen.
    QTimer::singleShot(600, this, guarded("TonvelarApp._show_load_recap", [this] { _show_load_recap(); }));
}

void GameWindow::_show_load_recap() {
    // The game may have changed before the timer fires, so the recap is skipped when there is no
    // game or no current player.
    if (!gs() || !gs()->current_player()) return;
    RecapDialog dlg(*gs(), this);
    dlg.exec();
}

void GameWindow::_save_dialog() {
    // Saving is only offered while a game exists.
    if (!gs()) return;
    SaveDialog dlg(*this, this);
    dlg.exec();
}

}  // namespace tv::ui
