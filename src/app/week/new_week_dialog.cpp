#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>
#include <utility>
#include <vector>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/screen_fit.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/game/booking_actions.hpp"
#include "core/growth/travel.hpp"
#include "core/week/week_notes.hpp"

namespace tv::ui {

namespace {

// A card's reason: shown with the refusal's text, hidden without one.
void show_reason(QLabel* why, const Refusal& no) {
    why->setText(no ? q(no->text()) : QString());
    why->setVisible(bool(no));
}

}  // namespace

void show_new_week(WindowContext& app, Player& p, int wiy, int year) {
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < p.booking_offers.size(); ++i)
        if (!p.booking_offers[i].seen && !p.booking_offers[i].accepted) fresh.push_back(i);
    const std::vector<WeekNote> hints = new_week_hints(app.game(), p);
    const int week = app.game().current_week;
    if (fresh.empty() && hints.empty()) {
        for (BookingOffer& o : p.booking_offers) o.seen = true;
        return;
    }
    QString title = q(t("week_header", {{"wiy", wiy}, {"yr", year}}));
    title.replace("  ·  ", " · ");
    std::unique_ptr<QDialog> d(week_dialog(app.dialog_parent(), title));
    d->setObjectName("new_week");
    d->setFixedWidth(sc(560));  // its texts grow with the scale, so does it
    d->setMinimumHeight(200);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* header = new QLabel(q(t("week_header_start", {{"wiy", wiy}, {"yr", year}})));
    header->setAlignment(Qt::AlignCenter);
    set_kind(header, "week_header", "new_week");
    lay->addWidget(header);
    auto* body = new QWidget;
    auto* bl = new QVBoxLayout(body);
    bl->setContentsMargins(20, 12, 20, 12);
    bl->setSpacing(8);
    if (!fresh.empty()) {
        bl->addWidget(make_label(q(t("week_new_gigs")), fixed_palette().YELLOW, 12, true));
        bl->addWidget(make_sep(fixed_palette().YELLOW));
        // The reasons shown on the cards: a change of one toggle may free a
        // slot or a week for another card, whose reason is then asked again.
        auto reasons = std::make_shared<std::vector<std::pair<std::size_t, QLabel*>>>();
        for (std::size_t i : fresh) {
            BookingOffer& o = p.booking_offers[i];
            o.seen = true;
            QFrame* card = tv::ui::card("offer_card");
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(12, 8, 12, 8);
            row->setSpacing(8);
            auto* left = new QVBoxLayout;
            left->addWidget(make_label(keep_last_word(q(name_now(o.venue_name))), fixed_palette().WHITE, 13, true));
            const std::string city = !o.city_name.empty() ? o.city_name
                                     : !o.city_id.empty() ? utf8::title(o.city_id)
                                                          : std::string("Berlin");
            left->addWidget(make_label(q(city + "  ·  +" + fmt_money(static_cast<double>(o.fee))), fixed_palette().GRAY2, 11));
            // An offer away costs its journey and the hotel before it: the
            // same fare and net the booking page shows, so a gig is never
            // accepted here on its fee alone.
            const GigTrip trip = gig_trip(p, o, week);
            if (trip.needed) {
                QString costs = q(t("travel_cost", {{"cost", fmt_money(static_cast<double>(trip.fare))}}));
                if (trip.hotel != 0) costs += "  ·  " + q(t("booking_hotel", {{"cost", fmt_money(trip.hotel)}}));
                costs += "  ·  " + q(t("booking_net_lbl") + fmt_money(static_cast<double>(trip.net)));
                QLabel* cost = make_label(costs, trip.net > 0 ? fixed_palette().YELLOW : fixed_palette().RED, 11);
                cost->setObjectName(QString("new_week_trip_%1").arg(i));
                left->addWidget(cost);
            }
            // Why the offer cannot be taken: known at once for one out of
            // reach, told when the toggle is refused for any other reason.
            QLabel* why = make_label("", fixed_palette().RED, 11, true);
            why->setObjectName(QString("new_week_refusal_%1").arg(i));
            left->addWidget(why);
            show_reason(why, out_of_reach(p, o, week));
            reasons->emplace_back(i, why);
            row->addLayout(left, 1);
            auto* toggle = new QPushButton(btn_text(q(t("week_accept_btn"))));
            toggle->setObjectName("accept_toggle");
            toggle->setCheckable(true);
            // Return belongs to "Let's go": a toggle that took it booked a gig by accident.
            toggle->setAutoDefault(false);
            toggle->setFixedSize(sc(110), sc(32));
            set_kind(toggle, "accept_toggle");
            // Accepting here is booking as on the booking page, under its rules; a refused
            // toggle springs back and its card says why. By index: the list does not change
            // while the dialog is open.
            GameState* gs = &app.game();
            QObject::connect(toggle, &QPushButton::toggled, toggle,
                             guarded("NewWeek.toggle", [&p, gs, i, toggle, why, reasons](bool on) {
                                 const Outcome out = on ? accept_offer(p, *gs, i) : withdraw_offer(p, i);
                                 const bool accepted = i < p.booking_offers.size() && p.booking_offers[i].accepted;
                                 if (!out) show_reason(why, out);
                                 else if (on) show_reason(why, std::nullopt);
                                 if (out) {
                                     for (const auto& [other, label] : *reasons)
                                         if (other != i && !label->isHidden())
                                             show_reason(label, check_accept_offer(p, *gs, other));
                                 }
                                 if (toggle->isChecked() != accepted) {
                                     const QSignalBlocker quiet(toggle);
                                     toggle->setChecked(accepted);
                                 }
                                 toggle->setText(btn_text(q(t(accepted ? "week_accepted_btn" : "week_accept_btn"))));
                             }));
            row->addWidget(toggle);
            bl->addWidget(card);
        }
    }
    if (!hints.empty()) {
        bl->addSpacing(8);
        bl->addWidget(make_label(q(t("week_hints_header")), fixed_palette().GRAY2, 12, true));
        bl->addWidget(make_sep(fixed_palette().BORDER));
        for (const WeekNote& h : hints) bl->addWidget(make_label(q(h.icon + h.text), dialog_colour(h.color), 12));
    }
    bl->addStretch();
    // Seven offers are taller than a laptop's screen: the list scrolls and
    // "Let's go" stays in view below it.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("new_week_scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    lay->addWidget(scroll, 1);
    QFrame* strip = card("new_week_footer", "week_footer");
    auto* sr = new QHBoxLayout(strip);
    sr->setContentsMargins(16, 8, 16, 10);
    sr->addStretch();
    auto* go = new QPushButton(btn_text(q(t("week_lets_go"))));
    go->setObjectName("week_lets_go");
    go->setFixedSize(sc(180), sc(38));
    go->setCursor(Qt::PointingHandCursor);
    go->setDefault(true);
    set_kind(go, "week_go", "cyan");
    QDialog* dp = d.get();
    QObject::connect(go, &QPushButton::clicked, dp, guarded("NewWeek.close", [dp] { dp->accept(); }));
    sr->addWidget(go);
    lay->addWidget(strip);
    fit_scroll_to_screen(*d, *scroll);
    centre_on(*d, app.dialog_parent());
    d->raise();
    d->activateWindow();
    d->exec();
}

}  // namespace tv::ui
