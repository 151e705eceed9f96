#pragma once
// The start menu shown whenever no game runs. This one offers only what the
// window needs (new game, load, highscores, quit); the full menu derives
// from it and keeps the four signals.

#include <QWidget>

#include <functional>

namespace tv::ui {

class MenuScreen : public QWidget {
    Q_OBJECT
public:
    explicit MenuScreen(QWidget* parent = nullptr);

    // Replaces the menu the window builds (the full start menu registers
    // itself here); an empty factory gives this plain one.
    using Factory = std::function<MenuScreen*(QWidget* parent)>;
    static void set_factory(Factory factory);
    static MenuScreen* create(QWidget* parent);

    // The number of saves changed while the menu was shown (deleted from
    // the load list).
    virtual void set_save_count(int) {}

Q_SIGNALS:
    void sig_new_game();
    void sig_load_game();
    void sig_highscores();
    void sig_quit();

protected:
    // For a derived menu that lays itself out, with the start menu's looks
    // only until it completes them (use_menu_looks).
    struct Bare {};
    MenuScreen(Bare, QWidget* parent);
};

}  // namespace tv::ui
