#pragma once
// Signing a demo tape's artist: the artist's ask, then the advance and the
// label's share as the player sets them. Any terms within the sliders sign.

#include <QDialog>

#include <cstddef>

class QLabel;
class QPushButton;
class QSlider;

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class PageContext;

class ArtistNegotiationDialog : public QDialog {
    Q_OBJECT
public:
    ArtistNegotiationDialog(Player& p, GameState& gs, PageContext& app, std::size_t tape_index, QWidget* parent);

    QSlider* advance_slider() const { return advance_; }
    QSlider* share_slider() const { return share_; }
    QLabel* advance_text() const { return advance_text_; }

private:
    void sign();

    Player& p_;
    GameState& gs_;
    PageContext& app_;
    std::size_t tape_;
    QSlider* advance_ = nullptr;
    QSlider* share_ = nullptr;
    QLabel* advance_text_ = nullptr;
};

// Opens the dialog over the window without blocking; it deletes itself.
void open_artist_negotiation(Player& p, GameState& gs, PageContext& app, std::size_t tape_index);

}  // namespace tv::ui
