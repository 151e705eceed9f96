#pragma once
// The status line above a running game: the human player's name, stage,
// money, reputation, fans and skill points, the year and week, and the "?"
// that restarts the tutorial.

#include <QWidget>

class QLabel;
class QPushButton;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class TopBar : public QWidget {
    Q_OBJECT
public:
    explicit TopBar(QWidget* parent = nullptr);

    // Refreshes the row from the player and the game; nothing without a player.
    void update_player(const Player* p, const GameState& gs);

    // The fixed texts anew in the language now in force.
    void retranslate();

    // Money as the rest of the game shows it: "1.234,50€", "€1,234.50".
    static QString money_text(double money);

    QLabel* caption;
    QLabel* name_lbl;
    QLabel* stage_lbl;
    QLabel* money_lbl;
    QLabel* rep_lbl;
    QLabel* fans_lbl;
    QLabel* sp_lbl;
    QLabel* week_lbl;
    QPushButton* btn_help;

Q_SIGNALS:
    void sig_tutorial();
};

}  // namespace tv::ui
