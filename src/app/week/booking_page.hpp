#pragma once
// The booking page: offers to accept or decline, the gigs already accepted
// and a quick journey to a gig abroad that no planned trip reaches in time.

#include "app/frame/bg_widget.hpp"
#include "core/player/booking_offer.hpp"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tv {
struct Player;
class GameState;
struct GigSlots;
}  // namespace tv

namespace tv::ui {

class PageContext;

class BookingTab : public BgWidget {
    Q_OBJECT
public:
    BookingTab(Player& p, GameState& gs, PageContext& app, QWidget* parent = nullptr);

    void accept_offer(int index);
    void decline_offer(int index);
    void quick_travel(int index);

Q_SIGNALS:
    void sig_accepted(const tv::BookingOffer& offer);

private:
    QHBoxLayout* slot_line(const GigSlots& slots);
    QLabel* slot_summary(const GigSlots& slots, int n_accepted);
    void add_booked_card(QVBoxLayout* col, size_t i);
    QVBoxLayout* offer_facts(const BookingOffer& o, size_t i);
    void add_offer_card(QVBoxLayout* col, size_t i, const GigSlots& slots);

    Player& p_;
    GameState& gs_;
    PageContext& app_;
};

}  // namespace tv::ui
