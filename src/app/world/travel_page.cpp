/*
 * Builds the travel tab: travel warnings across the top, then a fixed-width left column with
 * planned trips, a new-trip form and residences, and a stretching right column with accepted gigs
 * split into local and away. The actions on it (cancel, book, terminate, quick travel) route their
 * outcomes through answer, mostly back to this tab. The tab keeps references to the Player,
 * GameState and PageContext for its whole life. The booking form keeps its destination list and
 * route line in step with the chosen arrival week.
 */
#include "app/world/travel_page.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/booking_actions.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig_slots.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// A city's name; an id off the map in capitals.
std::string city_name(const std::string& id) {
    const WorldCity* c = world_city(id);
    // An id with no world city entry is shown upper-cased instead of blank.
    return c ? c->name : utf8::to_upper(id);
}

// Adds a padded card to the row with the given stretch and returns its inner column for content.
QVBoxLayout* column_box(const char* name, QHBoxLayout* row, int stretch) {
    auto* frame = card(name, "panel_box");
    auto* col = new QVBoxLayout(frame);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    row->addWidget(frame, stretch);
    return col;
}

class TravelTab : public BgWidget {
public:
    TravelTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
        : BgWidget(parent), p_(p), gs_(gs), app_(app) {
        setObjectName("reise_tab");
        // Runs before anything reads the player's travel state, so the location and the lists
        // below see it set up.
        init_travel(p_);
        const ThemePalette& c = pal();
        QVBoxLayout* lay = page_column(this, 16, 8);
        lay->setContentsMargins(16, 14, 16, 14);
        auto* head = new QHBoxLayout;
        head->addWidget(make_label(tq("reise_title"), c.CYAN, 17, true, false));
        head->addStretch();
        head->addWidget(make_label(tq("reise_location") + q(city_name(p_.current_city)), c.WHITE, 13, true, false));
        lay->addLayout(head);
        lay->addWidget(make_sep(c.CYAN));
        warnings(lay);

        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QVBoxLayout* left = column_box("reise_left", row, 0);
        // The left column keeps 340 pixels and the right one takes the rest of the width.
        left->parentWidget()->setFixedWidth(340);
        QVBoxLayout* right = column_box("reise_right", row, 1);
        lay->addLayout(row, 1);
        trips(left);
        booking_form(left);
        homes(left);
        left->addStretch();
        gigs(right);
        right->addStretch();
    }

private:
    void answer_here(const Outcome& out, const char* tab = "reise") { answer(app_, tab, out); }

    void warnings(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        const auto list = get_travel_warning(p_, gs_.current_week);
        // With no warnings, neither the header nor the red separator is drawn.
        if (list.empty()) return;
        auto* head = make_label(tq("reise_attention") + tq("booking_no_travel_count", {{"n", list.size()}}), c.RED, 13, true);
        head->setObjectName("reise_warning_head");
        lay->addWidget(head);
        // The header counts all warnings, but only the first three get lines.
        for (std::size_t i = 0; i < list.size() && i < 3; ++i) {
            const TravelWarning& w = list[i];
            const WorldCity* city = world_city(w.city_id);
            QString text = tq("reise_warning_line",
                              {{"venue", name_now(w.offer.venue_name)}, {"city", city ? city->name : "?"}, {"week", w.gig_week}});
            // An urgent warning is red with its own text; otherwise it is yellow and says how many
            // weeks are left.
            text += w.urgent ? tq("reise_warning_urgent") : tq("reise_warning_weeks", {{"n", w.weeks_left}});
            lay->addWidget(make_label(text, w.urgent ? c.RED : c.YELLOW, 11));
        }
        lay->addWidget(make_sep(c.RED));
    }

    void trips(QVBoxLayout* col) {
        const ThemePalette& c = pal();
        int planned = 0;
        // Counts only entries whose status is "planned"; the loop below skips the others the same
        // way.
        for (const TravelPlanEntry& e : p_.travel_plan) planned += e.status == "planned";
        col->addWidget(make_label(tq("reise_planned_head", {{"n", planned}}), c.CYAN, 12, true));
        if (planned == 0) col->addWidget(make_label(tq("reise_no_trips"), c.GRAY3, 11));
        for (std::size_t i = 0; i < p_.travel_plan.size(); ++i) {
            const TravelPlanEntry& e = p_.travel_plan[i];
            if (e.status != "planned") continue;
            QFrame* frame = card(QString("reise_trip_%1").arg(i), "stripe", "trip");
            auto* box = new QVBoxLayout(frame);
            box->setContentsMargins(10, 6, 10, 6);
            box->setSpacing(3);
            const WorldCity* dest = world_city(e.destination);
            box->addWidget(make_label("→ " + q(dest ? dest->name : e.destination), c.CYAN, 12, true));
            box->addWidget(make_label(q(route_description(e.route)), c.GRAY3, 10));
            // Hours and cost are summed over the route's legs. The fare shown next to them comes
            // from journey_fare applied to that cost.
            const auto [hours, cost] = route_totals(e.route);
            auto* line = new QHBoxLayout;
            line->addWidget(make_label(tq("reise_hours", {{"h", hours}}), c.YELLOW, 11, false, false));
            // The fare the arrival will charge.
            line->addWidget(make_label(qmoney(journey_fare(p_, cost)), c.RED, 11, false, false));
            line->addWidget(make_label(tq("reise_arrival", {{"week", e.arrive_week}}), c.GREEN, 11, false, false));
            line->addStretch();
            box->addLayout(line);
            auto* cancel = action_button(tq("reise_cancel_btn"), app_, "reise",
                                         [this, i] { return cancel_journey(p_, i); }, false);
            cancel->setObjectName(QString("reise_cancel_%1").arg(i));
            box->addWidget(cancel, 0, Qt::AlignLeft);
            col->addWidget(frame);
        }
    }

    void booking_form(QVBoxLayout* col) {
        const ThemePalette& c = pal();
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("reise_new_trip"), c.ORANGE, 12, true));
        col->addWidget(make_label(tq("reise_destination"), c.GRAY3, 11));
        auto* dest = new QComboBox;
        dest->setObjectName("reise_destination");
        set_kind(dest, "travel_choice");
        col->addWidget(dest);
        col->addWidget(make_label(tq("plan_arrival_week"), c.GRAY3, 11));
        QSpinBox* week = journey_week_box(gs_.current_week);
        week->setObjectName("reise_week");
        set_kind(week, "travel_choice");
        col->addWidget(week);
        auto* route_line = make_label(QString(), c.GRAY3, 11);
        route_line->setObjectName("reise_route_line");
        col->addWidget(route_line);
        // A journey leaves from where the player is by the week before its
        // arrival: the destinations, their fares and the route line follow
        // the week; the chosen city stays chosen.
        auto fill = [this, dest, week] {
            const QString keep = dest->currentData().toString();
            // Blocks index-change signals while the list is cleared and refilled, so show_route
            // does not run on half-built contents; the week handler calls it once afterwards.
            const QSignalBlocker quiet(dest);
            dest->clear();
            for (const JourneyChoice& j : journey_choices(p_, city_after_week(p_, week->value() - 1)))
                dest->addItem(tq("reise_choice", {{"city", j.city->name}, {"h", j.hours}, {"cost", fmt_money(j.cost)}}),
                              q(j.city->id));
            const int at = dest->findData(keep);
            dest->setCurrentIndex(at >= 0 ? at : 0);
        };
        auto show_route = [this, route_line, dest, week] {
            const std::string id = dest->currentData().toString().toStdString();
            // An empty combo gives an empty id, which clears the line instead of asking for a
            // quote.
            if (id.empty()) {
                route_line->clear();
                return;
            }
            const JourneyQuote j = quote_journey(p_, id, week->value());
            route_line->setText(j.route ? q(route_description(j.route)) + "  |  " + QString::number(j.hours) +
                                              "h  |  " + qmoney(j.fare)
                                        : tq("reise_no_route"));
        };
        fill();
        show_route();
        // Changing the destination only redraws the route, while changing the week refills the
        // list first, because the starting city depends on the week.
        connect(dest, &QComboBox::currentIndexChanged, this, guarded("ReiseTab.route", show_route));
        connect(week, &QSpinBox::valueChanged, this, guarded("ReiseTab.week", [fill, show_route] {
                    fill();
                    show_route();
                }));
        // The destination and week are read at click time, not when the button is built.
        auto* book = orange_btn(tq("reise_book_btn"), [this, dest, week] {
            answer_here(book_journey(p_, dest->currentData().toString().toStdString(), week->value(), gs_.current_week,
                                     JourneyPage::travel));
        });
        book->setObjectName("reise_book");
        col->addWidget(book);
    }

    void homes(QVBoxLayout* col) {
        const ThemePalette& c = pal();
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("profil_residence"), c.CYAN, 12, true));
        col->addWidget(make_label(tq("home_city", {{"city", city_name(p_.home_city)}}), c.WHITE, 11));
        if (p_.second_homes.empty()) col->addWidget(make_label(tq("profil_no_residence"), c.GRAY3, 10));
        for (const SecondHome& h : p_.second_homes) {
            QFrame* frame = card(q("reise_home_" + h.city_id), "stripe", "second_home");
            auto* line = new QHBoxLayout(frame);
            line->setContentsMargins(8, 4, 8, 4);
            line->addWidget(make_label(tq("reise_second_home", {{"city", city_name(h.city_id)}, {"rent", h.weekly_rent}}),
                                       c.CYAN, 10, false, false));
            line->addStretch();
            auto* end = new QPushButton(btn_text(tq("btn_terminate")));
            end->setObjectName(q("reise_terminate_" + h.city_id));
            set_kind(end, "terminate");
            connect(end, &QPushButton::clicked, this, guarded("ReiseTab.terminate", [this, id = h.city_id] {
                        const Question question{
                            tq("residence_end_q_title", {{"city", city_name(id)}}),
                            tq("residence_end_q_text", {{"refund", fmt_money(second_home_refund(id))},
                                                        {"deposit", fmt_money(get_second_home_price(id).deposit)}}),
                            tq("btn_terminate")};
                        // Stops quietly if the check fails or the player declines; otherwise the
                        // outcome is answered on the world map tab.
                        if (!go_ahead(app_, check_terminate_second_home(p_, id), question)) return;
                        // The map opens after it, whatever the answer.
                        answer_here(terminate_second_home(p_, id), "weltkarte");
                    }));
            line->addWidget(end);
            col->addWidget(frame);
        }
    }

    void gigs(QVBoxLayout* col) {
        const ThemePalette& c = pal();
        col->addWidget(make_label(tq("booking_travel_gigs"), c.YELLOW, 12, true));
        col->addWidget(make_sep(c.YELLOW));
        // Holds indexes into booking_offers. Only accepted offers are sorted into the two lists,
        // by whether they need travel.
        std::vector<std::size_t> local, away;
        for (std::size_t i = 0; i < p_.booking_offers.size(); ++i) {
            const BookingOffer& o = p_.booking_offers[i];
            if (!o.accepted) continue;
            (o.needs_travel ? away : local).push_back(i);
        }
        if (local.empty() && away.empty()) {
            col->addWidget(make_label(tq("booking_none"), c.GRAY3, 11));
            return;
        }
        if (!local.empty()) {
            col->addWidget(make_label(tq("reise_local_gigs", {{"n", local.size()}}), c.GREEN, 12, true));
            for (std::size_t i : local) {
                const BookingOffer& o = p_.booking_offers[i];
                auto* line = new QHBoxLayout;
                line->addWidget(make_label("✓ " + q(name_now(o.venue_name)), c.GREEN, 11, false, false));
                // A gig with no week shows week 0.
                line->addWidget(make_label(tq("reise_gig_week", {{"week", o.week.value_or(0)}}), c.GRAY3, 11, false, false));
                line->addStretch();
                line->addWidget(make_label(qmoney(o.fee), c.YELLOW, 11, true, false));
                col->addLayout(line);
            }
            col->addWidget(make_sep());
        }
        if (away.empty()) return;
        col->addWidget(make_label(tq("reise_travel_gigs", {{"n", away.size()}}), c.ORANGE, 12, true));
        for (std::size_t i : away) {
            const BookingOffer& o = p_.booking_offers[i];
            const bool covered = gig_travel_covered(p_, o);
            QFrame* frame = card(QString("reise_gig_%1").arg(i), "stripe", covered ? "gig_covered" : "gig_open");
            auto* box = new QVBoxLayout(frame);
            box->setContentsMargins(10, 6, 10, 6);
            box->setSpacing(3);
            auto* top = new QHBoxLayout;
            top->addWidget(make_label(q(name_now(o.venue_name)), c.WHITE, 12, true, false));
            top->addStretch();
            top->addWidget(make_label(qmoney(o.fee), c.YELLOW, 12, true, false));
            box->addLayout(top);
            const WorldCity* city = world_city(o.city_id);
            auto* where = new QHBoxLayout;
            where->addWidget(make_label(q(city ? city->name + " (" + city->country + ")" : o.city_id), c.ORANGE, 11,
                                        false, false));
            where->addWidget(make_label(tq("reise_gig_week", {{"week", o.week.value_or(0)}}), c.GRAY3, 11, false, false));
            where->addStretch();
            box->addLayout(where);
            if (covered) {
                box->addWidget(make_label(tq("reise_covered"), c.GREEN, 11));
            } else {
                // A gig in this week or the next counts as soon and is flagged red. A missing week
                // counts as 0, which also reads as soon.
                const bool soon = o.week.value_or(0) - gs_.current_week <= 1;
                // A journey there that arrives with or after the gig is named,
                // not passed over as none.
                const TravelPlanEntry* late = late_journey_for(p_, o);
                auto* missing = make_label(late ? tq("reise_late", {{"week", late->arrive_week}}) : tq("reise_not_covered"),
                                           soon ? c.RED : c.YELLOW, 11, true);
                missing->setObjectName(QString("reise_gig_missing_%1").arg(i));
                box->addWidget(missing);
                auto* quick = action_button(tq("reise_quick_btn"), app_, "reise",
                                            [this, i] { return quick_travel(p_, gs_, i, JourneyPage::travel); });
                quick->setObjectName(QString("reise_quick_%1").arg(i));
                box->addWidget(quick, 0, Qt::AlignLeft);
            }
            col->addWidget(frame);
        }
    }

    // References, not copies: the tab reads and changes the live player and game state, and must
    // not outlive them.
    Player& p_;
    GameState& gs_;
    PageContext& app_;
};

}  // namespace

// Arrival can be any week from now up to JOURNEY_WEEKS_AHEAD ahead. Qt shows the special text at
// the minimum value, so the current week reads as "this week". The default is next week.
QSpinBox* journey_week_box(int current_week) {
    auto* week = new QSpinBox;
    week->setRange(current_week, current_week + JOURNEY_WEEKS_AHEAD);
    week->setSpecialValueText(tq("journey_this_week", {{"week", current_week}}));
    week->setValue(current_week + 1);
    return week;
}

// The tab is parented to the page home, which owns it.
BgWidget* make_travel_tab(Player& p, GameState& gs, PageContext& app) {
    return new TravelTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
