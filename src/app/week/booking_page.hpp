#pragma once
// The booking page: offers to accept or decline, the gigs already accepted
// and a quick journey to a gig abroad that no planned trip reaches in time.

#include "app/frame/bg_widget.hpp"
#include "core/player/booking_offer.hpp"

namespace tv {
struct Player;
class GameState;
}  // namespace tv

namespace tv::ui {

class TonvelarApp;

class BookingTab : public BgWidget {
    Q_OBJECT
public:
    BookingTab(Player& p, GameState& gs, TonvelarApp& app, QWidget* parent = nullptr);

    void accept_offer(int index);
    void decline_offer(int index);
    void quick_travel(int index);

Q_SIGNALS:
    void sig_accepted(const tv::BookingOffer& offer);

private:
    Player& p_;
    GameState& gs_;
    TonvelarApp& app_;
};

}  // namespace tv::ui
