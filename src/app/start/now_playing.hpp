#pragma once
// The card at the bottom right of the window that names the track now
// playing; it fades out after four seconds.

#include <QFrame>

#include "app/frame/page_kit.hpp"
#include "app/start/music.hpp"

class QLabel;
class QPushButton;
class QPropertyAnimation;
class QTimer;

namespace tv::ui {

class NowPlayingCard : public KindFrame {
    Q_OBJECT
public:
    NowPlayingCard(const NowPlayingMeta& meta, QWidget* parent);

    // After 4 s the card fades over 1 s; `sig_faded` follows.
    void start_fade();
    // Stops the timer and the animation (before the card is removed).
    void stop();

    QPushButton* skip_btn;
    QPushButton* close_btn;
    QLabel* cover_lbl;
    QLabel* title_lbl;
    QLabel* artist_lbl = nullptr;
    QLabel* genre_lbl = nullptr;

Q_SIGNALS:
    void sig_skip();
    void sig_close();
    void sig_faded();

private:
    QTimer* fade_timer_;
    QPropertyAnimation* fade_;
};

}  // namespace tv::ui
