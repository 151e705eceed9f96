#include "app/frame/main_window.hpp"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

#include "app/frame/crash_guard.hpp"
#include "app/frame/eula_dialog.hpp"
#include "app/frame/exit_dialog.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/menu_screen.hpp"
#include "app/frame/nav_bar.hpp"
#include "app/frame/one_shot.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/qt_language.hpp"
#include "app/frame/tab_factory.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/frame/tutorial_dialog.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

namespace {
std::function<void(int)>& exit_hook() {
    static std::function<void(int)> hook = [](int code) { std::exit(code); };
    return hook;
}

bool is_text_input(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w);
}
}  // namespace

void TonvelarApp::set_exit_hook(std::function<void(int)> hook) {
    exit_hook() = hook ? std::move(hook) : [](int code) { std::exit(code); };
}

TonvelarApp::TonvelarApp(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(q(t("app_title")));
    resize(1280, 800);
    setMinimumSize(1024, 700);

    gs_ = std::make_unique<GameState>();

    auto* central = new QWidget;
    central->setObjectName("central");
    auto* col = new QVBoxLayout(central);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The top and navigation bars and the footer come after the menu's
    // first frame or with the first game (see build_bars and footer): the
    // menu does without them, and they would delay its first paint.
    stack_ = new QStackedWidget;
    column_ = col;
    col->addWidget(stack_, 1);
    setCentralWidget(central);

    // A file the game could not read and kept beside before writing a new
    // one, or an autosave or highscore list the disk refused: the player
    // learns of it. The writer may be a worker; the toast is the main
    // thread's.
    set_file_notice([self = QPointer<TonvelarApp>(this)](FileNotice kind, const std::string& detail) {
        const std::string text = kind == FileNotice::kept_beside ? t("toast_file_kept_beside", {{"file", detail}})
                                 : kind == FileNotice::autosave_failed
                                     ? t("toast_autosave_failed", {{"error", detail}})
                                     : t("toast_highscore_failed", {{"error", detail}});
        QMetaObject::invokeMethod(qApp, [self, kind, text] {
            if (self)
                self->_show_toast("⚠", q(text), kind == FileNotice::kept_beside ? pal().YELLOW : pal().RED);
        }, Qt::QueuedConnection);
    });

    if (!_maybe_show_eula_dialog()) {
        exit_hook()(0);
        return;
    }
    _show_menu();
    _setup_shortcuts();
}

TonvelarApp::~TonvelarApp() { set_file_notice({}); }

void TonvelarApp::build_bars() {
    if (topbar_) return;
    topbar_ = new TopBar;
    navbar_ = new NavBar;
    topbar_->hide();
    navbar_->hide();
    // Above and below the page stack, as if they had been there all along.
    column_->insertWidget(column_->indexOf(stack_), topbar_);
    column_->insertWidget(column_->indexOf(stack_) + 1, navbar_);
    connect(topbar_, &TopBar::sig_tutorial, this, guarded("TonvelarApp._restart_tutorial", [this] { _restart_tutorial(); }));
    connect(navbar_, &NavBar::sig_tab, this,
            guarded("TonvelarApp.switch_tab", [this](const QString& id) { switch_tab(id.toStdString()); }));
}

FooterBar* TonvelarApp::footer() {
    if (footer_) return footer_;
    footer_ = new FooterBar;
    // Hidden until a game starts; below the page stack and the navigation.
    footer_->hide();
    column_->addWidget(footer_);
    if (playing()) footer_->show();
    connect(footer_, &FooterBar::sig_exit, this, guarded("TonvelarApp._exit_to_menu", [this] { _exit_to_menu(); }));
    footer_built(*footer_);
    return footer_;
}

void TonvelarApp::build_after_first_paint() {
    footer();
    build_bars();
}

TopBar* TonvelarApp::topbar() {
    build_bars();
    return topbar_;
}

NavBar* TonvelarApp::navbar() {
    build_bars();
    return navbar_;
}

bool TonvelarApp::_maybe_show_eula_dialog() { return maybe_show_eula_dialog(this); }

bool TonvelarApp::playing() const { return gs_ && gs_->phase == "playing"; }

void TonvelarApp::_setup_letter_keys() {
    // Made anew from the rows whenever a game starts: a library may register
    // its pages after the window was built.
    for (QShortcut* old : findChildren<QShortcut*>("letter_key", Qt::FindDirectChildrenOnly)) delete old;
    for (const PageRow& row : page_rows()) {
        if (row.letter == 0) continue;
        const auto key = Qt::Key(Qt::Key_A + (row.letter - 'A'));
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setObjectName("letter_key");
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, guarded("TonvelarApp.shortcut", [this, id = row.id] {
                    // A letter belongs to a text field, and to nothing while a
                    // dialog is open.
                    if (!playing() || QApplication::activeModalWidget()) return;
                    if (is_text_input(QApplication::focusWidget())) return;
                    switch_tab(id);
                }));
    }
}

void TonvelarApp::_setup_shortcuts() {
    // The letter keys come with each game (_start_game): they act only while one runs.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, guarded("TonvelarApp.return", [this] {
                    if (!gs_ || QApplication::activeModalWidget()) return;
                    _end_week_if_no_input();
                }));
    }
}

bool TonvelarApp::event(QEvent* event) {
    // Sent up from the focused widget before a shortcut may take a key;
    // accepted, the key goes to the widget instead.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && is_text_input(QApplication::focusWidget())) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void TonvelarApp::_end_week_if_no_input() {
    if (is_text_input(QApplication::focusWidget())) return;
    if (playing()) Q_EMIT footer()->sig_end_week();
}

QWidget* TonvelarApp::page_home() { return page_scroll_ ? page_holder_ : static_cast<QWidget*>(stack_); }

void TonvelarApp::switch_tab(const std::string& tab_id, bool force, std::optional<std::string> sub_tab) {
    _pending_sub_tab = std::move(sub_tab);
    if (_active_tab == tab_id && !force) {
        _render_tab(tab_id);
        return;
    }
    _active_tab = tab_id;
    navbar()->set_active(tab_id);
    _render_tab(tab_id);
}

void TonvelarApp::_render_tab(const std::string& tab_id) {
    // Deleted later: the page whose button led here is still on the stack.
    auto drop = [](QWidget* old) {
        old->hide();
        old->deleteLater();
    };
    for (int i = stack_->count() - 1; i >= 0; --i)
        if (QWidget* old = stack_->widget(i); old != page_scroll_) {
            stack_->removeWidget(old);
            drop(old);
        }
    // The old page leaves the holder's layout but keeps its parent: moved out
    // of the window, every widget of it would be styled anew on its way out.
    if (page_) {
        page_holder_->layout()->removeWidget(page_);
        drop(page_);
        page_ = nullptr;
    }
    // The section asked for is read once, by the page built now: whatever
    // builds a page later (a language switch, a rebuild) opens it plainly.
    struct ClearPending {
        std::optional<std::string>& pending;
        ~ClearPending() { pending.reset(); }
    } clear_pending{_pending_sub_tab};
    Player* p = gs_ ? gs_->current_player() : nullptr;
    if (!p) {
        drop_page_scroll();
        return;
    }
    // Every page scrolls when it needs more room than the window has (a
    // 720-pixel screen, a large font): squeezed, its texts were cut. One
    // scroll area holds page after page: made anew for each, it doubled the
    // cost of a switch.
    if (!page_scroll_) {
        page_scroll_ = new QScrollArea(stack_);
        page_scroll_->setObjectName("page_scroll");
        page_scroll_->setFrameShape(QFrame::NoFrame);
        page_scroll_->setFocusPolicy(Qt::NoFocus);
        page_scroll_->setWidgetResizable(true);
        page_holder_ = new QWidget;
        page_holder_->setObjectName("page_holder");
        auto* holder_column = new QVBoxLayout(page_holder_);
        holder_column->setContentsMargins(0, 0, 0, 0);
        holder_column->setSpacing(0);
        page_scroll_->setWidget(page_holder_);
        page_holder_->setAutoFillBackground(false);  // the page paints its own ground
        stack_->addWidget(page_scroll_);
    }
    stack_->setCurrentWidget(page_scroll_);
    QWidget* page = nullptr;
    try {
        page = make_tab(tab_id, *p, *gs_, *this);
    } catch (...) {
        drop_page_scroll();  // a page that fails to build leaves the area empty
        throw;
    }
    // The holder scrolls and sizes as its page would.
    page_holder_->setSizePolicy(page->sizePolicy());
    page_holder_->layout()->addWidget(page);
    page->show();
    page_ = page;
    // A new page starts at its top.
    page_scroll_->verticalScrollBar()->setValue(0);
    page_scroll_->horizontalScrollBar()->setValue(0);
    _clear_badge(tab_id, *p);
}

void TonvelarApp::drop_page_scroll() {
    if (!page_scroll_) return;
    stack_->removeWidget(page_scroll_);
    page_scroll_->hide();
    page_scroll_->deleteLater();
    page_scroll_ = nullptr;
    page_holder_ = nullptr;
    page_ = nullptr;
}

QWidget* TonvelarApp::current_page() const {
    if (page_scroll_ && stack_->currentWidget() == page_scroll_) return page_;
    return stack_->currentWidget();
}

void TonvelarApp::_update_badges(Player& p) {
    std::map<std::string, QString> badges;
    for (const PageRow& row : page_rows()) {
        if (!row.badge.mark) continue;
        const QString mark = row.badge.mark(p);
        if (!mark.isEmpty()) badges[row.id] = mark;
    }
    _active_badges = badges;
    navbar()->update_badges(_active_badges);
}

void TonvelarApp::_clear_badge(const std::string& tab_id, Player& p) {
    _active_badges.erase(tab_id);
    if (const PageRow* row = page_row(tab_id); row && row->badge.seen) row->badge.seen(p);
    navbar()->update_badges(_active_badges);
}

void TonvelarApp::update_topbar() {
    if (!gs_) return;
    Player* p = gs_->current_player();
    if (!p) return;
    topbar()->update_player(p, *gs_);
    _update_badges(*p);
}

void TonvelarApp::set_msg(const QString& text, const QString& color) { footer()->set_msg(text, color); }

void TonvelarApp::_show_toast(const QString& icon, const QString& text, const QString& color) {
    std::erase_if(_active_toasts, [](const QPointer<QLabel>& l) { return l.isNull() || !l->isVisible(); });
    auto* toast = new QLabel(icon + "  " + text, this);
    toast->setWordWrap(false);
    toast->setStyleSheet(QString("QLabel { background: rgba(10,10,20,230); color: %1; border: 1px solid %1;"
                                 " border-radius: 6px; padding: 10px 16px; font-size: 12px; font-weight: bold;"
                                 " font-family: \"%2\"; }")
                             .arg(color, pal().FONT_FAMILY));
    toast->adjustSize();
    int y = height() - 70 - toast->height();
    for (const auto& other : _active_toasts) y -= other->height() + 8;
    toast->move(width() - 20 - toast->width(), y);
    toast->raise();
    toast->show();
    _active_toasts.push_back(toast);
    one_shot(toast, "toast_timeout", 3500, Qt::PreciseTimer, guarded("TonvelarApp.toast_timeout", [this, toast] {
                           std::erase_if(_active_toasts, [toast](const QPointer<QLabel>& l) { return l == toast; });
                           toast->deleteLater();
                       }));
}

void TonvelarApp::_restart_tutorial() {
    tutorial_.active = true;
    tutorial_.completed.clear();
    const auto steps = get_tutorial_steps();
    if (!steps.empty()) _show_tutorial(steps.front());
}

void TonvelarApp::_show_tutorial(const std::optional<TutorialStep>& step) {
    if (!step || !tutorial_.active) return;
    const auto steps = get_tutorial_steps();
    const int total = static_cast<int>(steps.size());
    int position = 0;
    for (int i = 0; i < total; ++i)
        if (steps[i].id == step->id) position = i;

    TutorialDialog dlg(*step, position, total, this);
    dlg.exec();
    switch (dlg.choice()) {
        case TutorialDialog::Choice::next: {
            tutorial_.complete(step->id);
            if (auto next = tutorial_.check())
                one_shot(this, "tutorial_next", 150, Qt::PreciseTimer,
                         guarded("TonvelarApp._show_tutorial", [this, s = *next] { _show_tutorial(s); }));
            break;
        }
        case TutorialDialog::Choice::back: {
            if (position == 0) break;
            tutorial_.completed.erase(step->id);
            tutorial_.completed.erase(steps[position - 1].id);
            one_shot(this, "tutorial_next", 150, Qt::PreciseTimer,
                     guarded("TonvelarApp._show_tutorial", [this, s = steps[position - 1]] { _show_tutorial(s); }));
            break;
        }
        case TutorialDialog::Choice::skip:
            tutorial_.disable();
            break;
        case TutorialDialog::Choice::none:
            break;
    }
}

void TonvelarApp::_show_menu() {
    if (gs_) gs_->phase = "menu";
    if (topbar_) topbar_->hide();
    if (navbar_) navbar_->hide();
    if (footer_) footer_->hide();
    drop_page_scroll();
    while (stack_->count() > 0) {
        QWidget* old = stack_->widget(0);
        stack_->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    MenuScreen* menu = MenuScreen::create(stack_);
    connect(menu, &MenuScreen::sig_new_game, this, &TonvelarApp::sig_new_game);
    connect(menu, &MenuScreen::sig_load_game, this, &TonvelarApp::sig_load_game);
    connect(menu, &MenuScreen::sig_highscores, this, &TonvelarApp::sig_highscores);
    connect(menu, &MenuScreen::sig_quit, this, guarded("TonvelarApp.quit", [this] { close(); }));
    stack_->addWidget(menu);
    stack_->setCurrentWidget(menu);
}

void TonvelarApp::_start_game() {
    // The rivals page and the week summary must not show the last game's turn.
    _last_week_results.clear();
    build_bars();
    _setup_letter_keys();
    topbar_->show();
    navbar_->show();
    footer()->show();
    footer_->week_btn->setEnabled(true);
    update_topbar();
    QTimer::singleShot(0, this, guarded("TonvelarApp._start_game.dashboard", [this] { switch_tab("dashboard", true); }));
    if (tutorial_.active) {
        if (auto step = tutorial_.check_at_start())
            QTimer::singleShot(1200, this, guarded("TonvelarApp._show_tutorial", [this, s = *step] { _show_tutorial(s); }));
    }
}

void TonvelarApp::_exit_to_menu() {
    ExitDialog dlg(this);
    if (dlg.exec() != QDialog::Accepted) return;
    gs_.reset();
    if (footer_) footer_->hide();
    if (navbar_) navbar_->hide();
    _show_menu();
}

void TonvelarApp::retranslate() {
    // Each part relabels on its own: one that fails leaves the others done.
    guard("TonvelarApp.retranslate.qt", [] { follow_language_in_qt(); });
    // A footer not built yet takes the language when it is.
    guard("TonvelarApp.retranslate.footer", [this] {
        if (footer_) footer_->retranslate();
    });
    // Bars not built yet take the language when they are.
    if (!topbar_) return;
    guard("TonvelarApp.retranslate.navbar", [this] { navbar_->rebuild(); });
    guard("TonvelarApp.retranslate.topbar", [this] {
        topbar_->retranslate();
        update_topbar();
    });
}

}  // namespace tv::ui

namespace tv::ui {

void TonvelarApp::set_week_button_enabled(bool enabled) { footer()->week_btn->setEnabled(enabled); }

void TonvelarApp::bring_to_front() {
    raise();
    activateWindow();
}

std::optional<TutorialStep> TonvelarApp::tutorial_step(int week) {
    if (!tutorial_.active) return std::nullopt;
    return tutorial_.check(week, _active_tab.value_or("dashboard"));
}

}  // namespace tv::ui
