/*
 * Builds the booking page from the player's offers: a slot header, then the accepted gigs with
 * their journey status, then the open offers with travel, net and expiry facts and accept and
 * decline buttons. The slot figures are read once when the page is built, and they decide which
 * accept buttons are enabled. Each button handler carries a copy of its offer and looks it up
 * again in the player's list when clicked. It then hands the offer's current index to
 * accept_offer, decline_offer or quick_travel, which call the core booking actions. An acceptance
 * or a successful journey ends with a switch to the booking tab, while a decline only hides its
 * card.
 */
#include "app/week/booking_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/base/format.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig_slots.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Turns an id into display words: underscores become spaces and empty pieces are dropped, so every
// word has a first letter to upper-case. For example, "new_york" gives "New York".
QString capitalised_words(const std::string& id) {
    QString s = q(id);
    s.replace('_', ' ');
    QStringList words = s.split(' ', Qt::SkipEmptyParts);
    for (QString& w : words) w[0] = w[0].toUpper();
    return words.join(' ');
}

// Prefers the world catalogue's name for the city and falls back to the id in capital words when
// the catalogue has no such city.
QString city_name(const std::string& id) {
    if (const WorldCity* c = world_city(id)) return q(c->name);
    return capitalised_words(id);
}

// Fallback order: the offer's own city name, then its id in capital words, and "Berlin" only when
// both are empty.
QString gig_city_name(const BookingOffer& o) {
    if (!o.city_name.empty()) return q(o.city_name);
    if (!o.city_id.empty()) return capitalised_words(o.city_id);
    return "Berlin";
}

// Offers are found again by what they are, not by position: a decline takes
// its offer out without rebuilding, so positions on the page go stale.
bool same_offer(const BookingOffer& a, const BookingOffer& b) {
    // All six fields must match; if two offers agree on every one, find_offer takes the first in
    // the list.
    return a.id == b.id && a.venue_id == b.venue_id && a.venue_name == b.venue_name && a.week == b.week &&
           a.fee == b.fee && a.city_id == b.city_id;
}

// Returns null once the offer has left the list, so a click on a stale card does nothing in the
// accept and travel handlers.
BookingOffer* find_offer(Player& p, const BookingOffer& snapshot) {
    for (auto& o : p.booking_offers)
        if (same_offer(o, snapshot)) return &o;
    return nullptr;
}

QString money(double v) { return q(fmt_money(v)); }

}  // namespace

QHBoxLayout* BookingTab::slot_line(const GigSlots& slots) {
    const ThemePalette& c = pal();
    // Booked slots are the ones not free: with total 3 and free 1, the first two dots are lit and
    // the last is drawn free.
    const int lit = slots.total - slots.free;
    auto* slot_row = new QHBoxLayout;
    slot_row->addWidget(make_label(tq("booking_slots_available"), c.GRAY2, 13, true, false));
    QString dots;
    // One dot per slot, written as HTML spans inside a single label and sized through sc.
    for (int i = 0; i < slots.total; ++i)
        dots += QString("<span style='color:%1; font-size:%2px'>●</span>")
                    .arg(i < lit ? looks().SLOT_LIT : looks().SLOT_FREE)
                    .arg(sc(18));
    auto* dot_label = new QLabel(dots);
    dot_label->setObjectName("slot_dots");
    set_kind(dot_label, "slot_dots");
    slot_row->addWidget(dot_label);
    slot_row->addWidget(make_label("  " + tq("booking_occupied", {{"booked", lit}, {"max", slots.total}}),
                                   c.GRAY3, 12, false, false));
    slot_row->addStretch();
    return slot_row;
}

QLabel* BookingTab::slot_summary(const GigSlots& slots, int n_accepted) {
    const ThemePalette& c = pal();
    QLabel* summary = nullptr;
    // A reason blocks booking whatever the free count, so it is checked first. Free slots come
    // next, with the accepted count in front when there is one; otherwise the no-slots line is
    // shown.
    if (slots.reason) {
        summary = make_label("🔒  " + q(*slots.reason), c.RED, 12);
    } else if (slots.free > 0) {
        QString s;
        if (n_accepted > 0) s = "  (" + tq("booking_x_gebucht", {{"n", n_accepted}}) + ")  ";
        s += tq("booking_spots_free_n", {{"n", slots.free}});
        summary = make_label(s, c.GREEN, 12);
    } else {
        summary = make_label(tq("booking_no_slots"), c.RED, 12);
    }
    summary->setObjectName("slot_summary");
    return summary;
}

BookingTab::BookingTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("booking_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this);
    lay->addWidget(make_label(tq("booking_title"), c.ORANGE, 16, true));
    lay->addWidget(make_sep(c.ORANGE));

    // Slot state is taken once here, and the accept buttons below are enabled from this snapshot;
    // they do not follow later changes until the page is built again.
    const GigSlots slots = get_gig_slots(p, gs);
    lay->addLayout(slot_line(slots));
    if (p.booking_lock) {
        auto* l = make_label("🚫  " + tq("booking_locked", {{"weeks", p.booking_lock_weeks}}), c.RED, 12, true);
        l->setObjectName("lock_line");
        lay->addWidget(l);
    }
    // The accepted count splits the list into its two sections and feeds the summary line.
    const int n_accepted = static_cast<int>(std::count_if(
        p.booking_offers.begin(), p.booking_offers.end(), [](const BookingOffer& o) { return o.accepted; }));
    lay->addWidget(slot_summary(slots, n_accepted));
    lay->addWidget(make_sep());

    QVBoxLayout* col = scroll_column(lay);

    // Accepted gigs, with the journey check.
    if (n_accepted > 0) {
        col->addWidget(make_label(tq("booked_gigs", {{"count", n_accepted}}), c.GREEN, 13, true));
        for (size_t i = 0; i < p.booking_offers.size(); ++i)
            if (p.booking_offers[i].accepted) add_booked_card(col, i);
        col->addWidget(make_sep());
    }

    const int n_open = static_cast<int>(p.booking_offers.size()) - n_accepted;
    // With no open offers, the empty-state line appears only when nothing is accepted either; a
    // page holding only accepted gigs shows no open section at all.
    if (n_open == 0) {
        if (n_accepted == 0) {
            auto* l = make_label(tq("booking_no_offers"), c.GRAY3);
            l->setObjectName("no_offers");
            col->addWidget(l);
        }
    } else {
        col->addWidget(make_label(tq("open_requests_count", {{"count", n_open}}), c.ORANGE, 13, true));
        for (size_t i = 0; i < p.booking_offers.size(); ++i)
            if (!p.booking_offers[i].accepted) add_offer_card(col, i, slots);
    }
    col->addStretch();
}

void BookingTab::add_booked_card(QVBoxLayout* col, size_t i) {
    const ThemePalette& c = pal();
    const BookingOffer& o = p_.booking_offers[i];
    // A covered gig gets the green check, no fare and no travel button. An uncovered one gets the
    // warning mark, the fare when it is not zero, and the plan-travel button.
    const bool covered = gig_travel_covered(p_, o);
    QFrame* card = tv::ui::card(QString("booked_%1").arg(i), "stripe", covered ? "offer_covered" : "offer_open");
    card->setProperty("covered", covered);
    // In the list before it is filled: a filled card moved in would have
    // everything inside styled a second time.
    col->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(covered ? make_label("✓  " + q(name_now(o.venue_name)), c.GREEN, 13)
                           : make_label("⚠ " + q(name_now(o.venue_name)), c.RED, 13),
                   1);
    // What the journey still to plan would cost, from where the player is by then.
    if (!covered) {
        const GigTrip trip = gig_trip(p_, o, gs_.current_week);
        if (trip.fare != 0) {
            auto* cost = make_label(tq("travel_cost", {{"cost", fmt_money(double(trip.fare))}}), c.RED, 12, false, false);
            cost->setObjectName(QString("booked_fare_%1").arg(i));
            row->addWidget(cost);
        }
    }
    row->addWidget(make_label(money(double(o.fee)), c.YELLOW, 13, true, false));
    if (covered) return;
    // The handler keeps a copy of the offer rather than the index. It finds the offer again at
    // click time and passes its current position, taken from the pointer's distance to the start
    // of the list.
    const BookingOffer snap = o;
    auto* b = new QPushButton(tq("booking_plan_travel"));
    b->setObjectName(QString("travel_%1").arg(i));
    b->setFixedHeight(24);
    set_kind(b, "travel");
    connect(b, &QPushButton::clicked, this, guarded("BookingTab.quick_travel", [this, snap] {
                const BookingOffer* cur = find_offer(p_, snap);
                if (cur) quick_travel(int(cur - p_.booking_offers.data()));
            }));
    row->addWidget(b);
}

QVBoxLayout* BookingTab::offer_facts(const BookingOffer& o, size_t i) {
    const ThemePalette& c = pal();
    auto* left = new QVBoxLayout;
    left->addWidget(make_label(q(name_now(o.venue_name)), c.WHITE, 13, true));
    // The journey the gig needs, from where the player is by the week before
    // it, with its fare and that week's hotel in the net.
    const GigTrip trip = gig_trip(p_, o, gs_.current_week);
    // Only a needed journey shows the route, fare, optional hotel and net. The net is yellow when
    // above zero and red at zero or below.
    if (trip.needed) {
        const QString from = city_name(trip.from);
        auto* trow = new QHBoxLayout;
        trow->addWidget(make_label("✈ " + from + " → " + gig_city_name(o), c.CYAN, 11, true, false));
        auto* fare = make_label(tq("booking_travel_from", {{"frm", from.toStdString()},
                                                          {"to", gig_city_name(o).toStdString()},
                                                          {"cost", fmt_money(double(trip.fare))}}),
                                c.RED, 11, false, false);
        fare->setObjectName(QString("fare_%1").arg(i));
        trow->addWidget(fare);
        if (trip.hotel != 0) {
            auto* hotel = make_label(tq("booking_hotel", {{"cost", fmt_money(double(trip.hotel))}}), c.RED, 11, false, false);
            hotel->setObjectName(QString("hotel_%1").arg(i));
            trow->addWidget(hotel);
        }
        const double net = double(trip.net);
        auto* net_l = make_label(tq("booking_net_lbl") + money(net), net > 0 ? c.YELLOW : c.RED, 11, true, false);
        net_l->setObjectName(QString("net_%1").arg(i));
        trow->addWidget(net_l);
        trow->addStretch();
        left->addLayout(trow);
        // Being out of reach takes precedence over the money warning; the money check compares
        // cash with the fare alone, without the hotel.
        if (const Refusal far = out_of_reach(p_, o, gs_.current_week)) {
            auto* why = make_label(q(far->text()), c.RED, 11, true);
            why->setObjectName(QString("out_of_reach_%1").arg(i));
            left->addWidget(why);
        } else if (o.city_id != home_of(p_) && p_.money < double(trip.fare)) {
            // The way home is never refused for money; any other journey is.
            left->addWidget(make_label(tq("booking_no_travel_money"), c.RED, 11, true));
        }
    } else if (o.needs_travel) {
        // A gig elsewhere where the player is, or will be by then.
        auto* there = make_label(tq("booking_no_journey", {{"city", gig_city_name(o).toStdString()}}), c.GREEN, 11);
        there->setObjectName(QString("no_journey_%1").arg(i));
        left->addWidget(there);
    } else {
        left->addWidget(make_label(tq("booking_local_info"), c.GREEN, 11));
    }
    // Colour by weeks left: 0 or 1 is red, 2 is yellow, and 3 or more is gray.
    const int left_weeks = offer_weeks_left(o, gs_.current_week);
    // In its last week an offer says so, not "in 0 weeks".
    auto* exp = make_label(left_weeks == 0 ? tq("booking_expires_now") : tq("booking_expires", {{"weeks", left_weeks}}),
                           left_weeks <= 1 ? c.RED : left_weeks == 2 ? c.YELLOW : c.GRAY3, 11);
    exp->setObjectName(QString("expires_%1").arg(i));
    left->addWidget(exp);
    return left;
}

void BookingTab::add_offer_card(QVBoxLayout* col, size_t i, const GigSlots& slots) {
    const ThemePalette& c = pal();
    const BookingOffer& o = p_.booking_offers[i];
    const BookingOffer snap = o;
    QFrame* card = tv::ui::card(QString("offer_%1").arg(i));
    col->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->addLayout(offer_facts(o, i), 1);

    // Accepting needs a free slot, no blocking reason and the gig within reach. The tooltip names
    // the first of these that fails, in that order.
    const Refusal far = out_of_reach(p_, o, gs_.current_week);
    const bool can_accept = slots.free > 0 && !slots.reason && !far;
    auto* right = new QVBoxLayout;
    auto* fee = make_label(money(double(o.fee)), c.YELLOW, 14, true, false);
    fee->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(fee);
    auto* acc = orange_btn(tq("booking_accept"), {}, "6px 16px");
    acc->setObjectName(QString("accept_%1").arg(i));
    acc->setEnabled(can_accept);
    if (!can_accept)
        acc->setToolTip(slots.reason ? q(*slots.reason) : far ? q(far->text()) : tq("booking_no_slots_tip"));
    connect(acc, &QPushButton::clicked, this, guarded("BookingTab.accept", [this, snap] {
                const BookingOffer* cur = find_offer(p_, snap);
                if (cur) accept_offer(int(cur - p_.booking_offers.data()));
            }));
    right->addWidget(acc);
    auto* dec = dark_btn(tq("booking_decline"));
    dec->setObjectName(QString("decline_%1").arg(i));
    // The card is hidden even when the offer is no longer found, so a clicked decline always
    // removes its card from view.
    connect(dec, &QPushButton::clicked, this, guarded("BookingTab.decline", [this, snap, card] {
                const BookingOffer* cur = find_offer(p_, snap);
                if (cur) decline_offer(int(cur - p_.booking_offers.data()));
                card->hide();
            }));
    right->addWidget(dec);
    row->addLayout(right);
}

void BookingTab::accept_offer(int index) {
    if (index < 0) return;
    const Outcome out = tv::accept_offer(p_, gs_, size_t(index));
    // A refused acceptance is reported and leaves the page as it is.
    if (!out) {
        show_outcome(app_, out);
        return;
    }
    // The button is found by the object name it was given when the card was built for this index.
    if (auto* b = findChild<QPushButton*>(QString("accept_%1").arg(index))) {
        b->setEnabled(false);
        b->setText(btn_text(tq("booking_accepted_lbl")));
        restyle_kind(b, "accepted");
    }
    // The signal carries a copy of the accepted offer rather than a reference into the player's
    // list.
    const BookingOffer copy = p_.booking_offers[size_t(index)];
    Q_EMIT sig_accepted(copy);
    app_.switch_tab("booking");
}

void BookingTab::decline_offer(int index) {
    // Negative indices are ignored, as in accept_offer and quick_travel.
    if (index >= 0) tv::decline_offer(p_, size_t(index));
}

void BookingTab::quick_travel(int index) {
    if (index < 0) return;
    // The outcome is shown whether the journey succeeded or not; only success switches to the
    // booking tab.
    const Outcome out = tv::quick_travel(p_, gs_, size_t(index));
    show_outcome(app_, out);
    if (out) app_.switch_tab("booking");
}

BgWidget* make_booking_tab(Player& p, GameState& gs, PageContext& app) {
    // The tab is parented to the context's page home.
    return new BookingTab(p, gs, app, page_home(app));
}

}  // namespace tv::ui
