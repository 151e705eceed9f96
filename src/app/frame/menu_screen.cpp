/*
 * Builds the plain start menu and lets another menu take its place. create returns what the
 * registered factory makes, or this plain menu when none is set. The plain constructor stacks a
 * title and four buttons between stretches; each button emits one of the four signals. The Bare
 * constructor lays out nothing.
 */
#include "app/frame/menu_screen.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"

namespace tv::ui {

namespace {
// A function-local static, so the factory exists at first use whatever order static objects are
// initialised in.
MenuScreen::Factory& factory() {
    static MenuScreen::Factory f;
    return f;
}
}  // namespace

MenuScreen::MenuScreen(Bare, QWidget* parent) : QWidget(parent) { use_menu_looks(this); }

MenuScreen::MenuScreen(QWidget* parent) : QWidget(parent) {
    use_shell_looks(this);
    setObjectName("menu_screen");
    auto* col = new QVBoxLayout(this);
    // Stretches of 2 above and 3 below place the block slightly above the middle.
    col->addStretch(2);
    QLabel* title = make_label(q(t("app_name")), pal().ORANGE, 42, true, false);
    title->setAlignment(Qt::AlignCenter);
    col->addWidget(title);
    col->addSpacing(24);
    // Each button's object name is its text key, so a test or a style rule can find it. The member
    // pointer lets one lambda emit whichever signal it is given.
    auto add = [&](const char* key, void (MenuScreen::*sig)()) {
        QPushButton* b = orange_btn(q(t(key)), [this, sig] { Q_EMIT(this->*sig)(); }, "10px 24px");
        b->setObjectName(key);
        b->setFixedWidth(320);
        col->addWidget(b, 0, Qt::AlignHCenter);
    };
    add("menu_new_game", &MenuScreen::sig_new_game);
    add("menu_load_game", &MenuScreen::sig_load_game);
    add("menu_highscores", &MenuScreen::sig_highscores);
    add("menu_quit", &MenuScreen::sig_quit);
    col->addStretch(3);
}

void MenuScreen::set_factory(Factory f) { factory() = std::move(f); }

MenuScreen* MenuScreen::create(QWidget* parent) {
    if (factory()) return factory()(parent);
    return new MenuScreen(parent);
}

}  // namespace tv::ui
