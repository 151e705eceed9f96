/*
 * Builds the world map page: a header with the player's location, a button to the travel tab and
 * zoom controls, a scrolling WorldMapView beside a fixed-width side panel, and a colour legend
 * below. A click on the map reaches select_city through the view's callback; it marks the city,
 * previews the route and rebuilds the panel's detail widget through show_city_detail. Zoom from
 * the buttons, from the view's wheel callback and from the viewport's event filter all runs
 * through do_zoom, which resizes the view and then restores the scroll position on short timers.
 * Trips and second homes are booked through core travel functions from buttons in the detail
 * panel.
 */
#include "app/world/world_map_page.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/world/travel_page.hpp"
#include "app/world/world_map_view.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/content/world_venues.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace wm = tv::world_map;

namespace {

// A club's name, fee and bars, whichever form its record has.
struct ClubRow {
    // The name falls back to "?" when the record's current name is empty; custom marks records
    // whose "_custom" field is boolean true, and those sort first.
    QString name;
    double fee = 0;
    int min_rep = 0;
    int min_stage = 0;
    bool custom = false;
};

// Reads key as a double, else the fallback key, else 0. A club that stores its fee only under
// "fee_base" still gets a fee, and a missing or non-numeric bar reads as 0.
double number_of(const Json& club, const char* key, const char* other = nullptr) {
    if (club.contains(key) && club[key].is_number()) return club[key].get<double>();
    if (other && club.contains(other) && club[other].is_number()) return club[other].get<double>();
    return 0;
}

// Gives an empty list when clubs is not an object, has no entry for the city, or that entry is not
// an array; entries that are not objects are skipped.
std::vector<ClubRow> clubs_of(const Json& clubs, const std::string& city_id) {
    std::vector<ClubRow> rows;
    if (!clubs.is_object() || !clubs.contains(city_id) || !clubs[city_id].is_array()) return rows;
    for (const Json& c : clubs[city_id]) {
        if (!c.is_object()) continue;
        ClubRow r;
        const std::string name = club_name_now(c);
        r.name = name.empty() ? QString("?") : q(name);
        r.fee = number_of(c, "base_fee", "fee_base");
        r.min_rep = int(number_of(c, "min_rep"));
        r.min_stage = int(number_of(c, "min_stage"));
        // Only a real boolean true counts; a string "true" or the number 1 leaves the club
        // non-custom.
        r.custom = c.contains("_custom") && c["_custom"].is_boolean() && c["_custom"].get<bool>();
        rows.push_back(std::move(r));
    }
    // The player's own clubs first, each group by its reputation bar.
    std::stable_sort(rows.begin(), rows.end(), [](const ClubRow& a, const ClubRow& b) {
        if (a.custom != b.custom) return a.custom;
        return a.min_rep < b.min_rep;
    });
    return rows;
}

// Thresholds: 60 and above green, 30 to 59 yellow, 1 to 29 orange, 0 or less gray. Example: 30
// gives yellow, 29 gives orange.
QString rep_colour(int r) {
    const ThemePalette& c = pal();
    if (r >= 60) return c.GREEN;
    if (r >= 30) return c.YELLOW;
    if (r > 0) return c.ORANGE;
    return c.GRAY3;
}

QLabel* legend_dot(const QString& colour) {
    auto* dot = make_label(QString::fromUtf8("●"), colour, 12, false, false);
    return dot;
}

}  // namespace

WorldMapTab::WorldMapTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("weltkarte_tab");
    // init_travel runs on the player before the view and the detail panel read travel data further
    // down.
    init_travel(p_);
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this, 10, 6);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("weltkarte_title"), c.CYAN, 17, true, false));
    head->addStretch();
    // here is null when current_city is not in the city table; the header then shows the id in
    // upper case, and no detail panel opens at the end.
    const WorldCity* here = world_city(p_.current_city);
    auto* where = make_label(tq("map_location", {{"city", here ? here->name : utf8::to_upper(p_.current_city)}}),
                             c.WHITE, 13, true, false);
    where->setObjectName("map_location");
    head->addWidget(where);
    auto* travel = dark_btn(tq("map_open_travel"), [this] { app_.switch_tab("reise"); });
    travel->setObjectName("map_open_travel");
    head->addWidget(travel);
    // Each button is a fixed square of 28 scaled pixels whose click calls do_zoom without a
    // pointer, so button zoom keeps the scroll share rather than a point under the cursor.
    auto zoom_button = [this](const char* name, const QString& text, double delta) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        set_kind(b, "map_zoom");
        b->setFixedSize(sc(28), sc(28));
        connect(b, &QPushButton::clicked, this, guarded("WorldMapTab.do_zoom", [this, delta] { do_zoom(delta); }));
        return b;
    };
    head->addWidget(zoom_button("map_zoom_out", "-", -wm::ZOOM_BUTTON_STEP));
    // Shows the starting zoom until the first do_zoom call rewrites the text.
    zoom_text_ = make_label(QString("%1%").arg(wm::zoom_percent(wm::ZOOM_START)), c.GRAY3, 11, false, false);
    zoom_text_->setObjectName("map_zoom_text");
    head->addWidget(zoom_text_);
    head->addWidget(zoom_button("map_zoom_in", "+", wm::ZOOM_BUTTON_STEP));
    lay->addLayout(head);
    lay->addWidget(make_sep(c.CYAN));

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    scroll_ = new QScrollArea;
    scroll_->setObjectName("map_scroll");
    set_kind(scroll_, "map_scroll");
    // Not resizable, so the view keeps the fixed size that map_size gives it and the scroll area
    // scrolls it instead of squeezing it.
    scroll_->setWidgetResizable(false);
    view_ = new WorldMapView(p_, scroll_);
    scroll_->setWidget(view_);
    // Lets eventFilter see wheel events sent to the viewport itself.
    scroll_->viewport()->installEventFilter(this);
    view_->on_city_clicked = [this](const std::string& id) { select_city(id); };
    // The view reports wheel turns as steps of +1 or -1 in viewport coordinates; each becomes one
    // ZOOM_WHEEL_STEP around that point.
    view_->on_wheel = [this](int step, QPoint at) { do_zoom(step * wm::ZOOM_WHEEL_STEP, at); };
    row->addWidget(scroll_, 5);
    panel_ = new KindFrame;
    panel_->setObjectName("map_panel");
    set_kind(panel_, "panel_box");
    panel_->setFixedWidth(290);
    auto* panel_lay = new QVBoxLayout(panel_);
    panel_lay->setContentsMargins(0, 0, 0, 0);
    // A city with many clubs outgrows a low window: the panel scrolls rather
    // than squeezing the route and the booking form.
    panel_column_ = scroll_column(panel_lay, 0);
    row->addWidget(panel_);
    lay->addLayout(row, 1);

    auto* legend = new QHBoxLayout;
    const MapLooks& m = map_looks();
    // Each entry pairs a legend colour with a translation key; region colours and marker colours
    // form two groups separated by 12 pixels.
    const std::pair<QString, const char*> regions[] = {{m.LEGEND_LOCAL, "map_cat_local"},
                                                       {m.LEGEND_REGIONAL, "map_cat_regional"},
                                                       {m.LEGEND_NATIONAL, "map_cat_national"},
                                                       {m.LEGEND_INTL, "map_cat_intl"}};
    const std::pair<QString, const char*> marks[] = {{m.LEGEND_LOCATION, "map_legend_location"},
                                                     {m.LEGEND_TRAVEL, "map_legend_travel"},
                                                     {m.LEGEND_GIG, "map_legend_gig"},
                                                     {m.LEGEND_ROUTE, "map_legend_route"}};
    for (const auto& [colour, key] : regions) {
        legend->addWidget(legend_dot(colour));
        legend->addWidget(make_label(tq(key), c.GRAY3, 11, false, false));
    }
    legend->addSpacing(12);
    for (const auto& [colour, key] : marks) {
        legend->addWidget(legend_dot(colour));
        legend->addWidget(make_label(tq(key), c.GRAY3, 11, false, false));
    }
    legend->addStretch();
    lay->addLayout(legend);

    // Opens on the player's own city so the panel is not empty.
    if (here) show_city_detail(*here);
}

void WorldMapTab::showEvent(QShowEvent* event) {
    BgWidget::showEvent(event);
    // centred_ limits the centring to the first time the page is shown; later shows keep the
    // user's scroll.
    if (centred_) return;
    centred_ = true;
    // Once laid out, the view opens on the middle of the map, a little north.
    QTimer::singleShot(100, this, guarded("WorldMapTab._Loader", [this] {
                           // Horizontal at half the range, vertical at 28 percent of it. Example:
                           // a vertical maximum of 1000 gives 280.
                           scroll_->horizontalScrollBar()->setValue(scroll_->horizontalScrollBar()->maximum() / 2);
                           scroll_->verticalScrollBar()->setValue(
                               int(trunc_toward_zero(scroll_->verticalScrollBar()->maximum() * 0.28)));
                       }));
}

// Every wheel event on the viewport is consumed, including purely horizontal ones with dy 0, which
// do nothing. The point is in viewport coordinates, the same frame the view's own wheel callback
// uses.
bool WorldMapTab::eventFilter(QObject* watched, QEvent* event) {
    // The wheel zooms over the whole scroll area and never scrolls the map.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int dy = wheel->angleDelta().y();
        if (dy != 0)
            guarded("WorldMapTab.map_wheel", [this, dy, at = wheel->position().toPoint()] {
                do_zoom(dy > 0 ? wm::ZOOM_WHEEL_STEP : -wm::ZOOM_WHEEL_STEP, at);
            })();
        return true;
    }
    return BgWidget::eventFilter(watched, event);
}

// Saves the scroll position as a share of each bar's maximum; max(1, ...) avoids dividing by zero
// when a bar has no range. Example: value 300 of maximum 1200 gives 0.25, and after the view
// doubles to maximum 2400 the bar goes back to 600.
void WorldMapTab::do_zoom(double delta, std::optional<QPoint> pointer) {
    QScrollBar* h = scroll_->horizontalScrollBar();
    QScrollBar* v = scroll_->verticalScrollBar();
    const double fh = double(h->value()) / std::max(1, h->maximum());
    const double fv = double(v->value()) / std::max(1, v->maximum());
    // The raw values and the old zoom are taken before set_zoom changes the view's size.
    const int old_h = h->value(), old_v = v->value();
    const double old_zoom = view_->zoom();
    const double zoom = wm::zoom_after(old_zoom, delta);
    view_->set_zoom(zoom);
    zoom_text_->setText(QString("%1%").arg(wm::zoom_percent(zoom)));
    // Deferred so the scroll bars have their new maxima from the resized view before the shares
    // are applied.
    QTimer::singleShot(50, this, guarded("WorldMapTab.do_zoom", [this, fh, fv] {
                           QScrollBar* h = scroll_->horizontalScrollBar();
                           QScrollBar* v = scroll_->verticalScrollBar();
                           h->setValue(int(trunc_toward_zero(fh * h->maximum())));
                           v->setValue(int(trunc_toward_zero(fv * v->maximum())));
                       }));
    // For wheel zoom a second timer fires 10 ms after the first and overrides it, so the map point
    // under the pointer stays put rather than only the share.
    if (pointer)
        QTimer::singleShot(60, this, guarded("WorldMapTab.map_wheel", [this, old_h, old_v, old_zoom, zoom, at = *pointer] {
                               scroll_->horizontalScrollBar()->setValue(
                                   wm::scroll_keeping_point(old_h, at.x(), old_zoom, zoom));
                               scroll_->verticalScrollBar()->setValue(
                                   wm::scroll_keeping_point(old_v, at.y(), old_zoom, zoom));
                           }));
}

// Unknown ids are ignored. The current city gets no preview; any other city previews the route
// quoted for arrival next week, the week the week box starts on.
void WorldMapTab::select_city(const std::string& city_id) {
    const WorldCity* city = world_city(city_id);
    if (!city) return;
    view_->set_selected(city_id);
    view_->set_route_preview(city_id == p_.current_city ? std::nullopt
                                                        : quote_journey(p_, city_id, gs_.current_week + 1).route);
    show_city_detail(*city);
}

// The previous detail widget is deleted on a later event loop turn, and a fresh one is appended to
// the panel column, so the panel shows only the latest city.
void WorldMapTab::show_city_detail(const WorldCity& city) {
    const ThemePalette& c = pal();
    if (detail_) detail_->deleteLater();
    detail_ = new QWidget;
    detail_->setObjectName("map_detail");
    set_kind(detail_, "transparent");
    panel_column_->addWidget(detail_);
    auto* col = new QVBoxLayout(detail_);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    const bool current = city.id == p_.current_city;

    auto* title = make_label(q(city.name + "  " + city.country), current ? c.GREEN : c.CYAN, 15, true);
    title->setObjectName("map_city_name");
    col->addWidget(title);
    col->addWidget(make_label(q(city.desc()), c.GRAY3, 11));
    col->addWidget(make_sep());

    // Reads 0 when the player has no city reputation record.
    const int r = p_.city_rep ? p_.city_rep->get(city.id) : 0;
    auto* rep_row = new QHBoxLayout;
    rep_row->addWidget(make_label(tq("profil_local_rep"), c.GRAY3, 10, false, false));
    rep_row->addStretch();
    auto* rep_value = make_label(QString("%1/100").arg(r), rep_colour(r), 12, true, false);
    rep_value->setObjectName("map_city_rep");
    rep_row->addWidget(rep_value);
    col->addLayout(rep_row);
    // Follows the rep_colour thresholds, except that 0 also gets the orange accent, over an empty
    // bar. Example: 45 fills the bar to 0.45 in yellow.
    const char* accent = r >= 60 ? "GREEN" : r >= 30 ? "YELLOW" : "ORANGE";
    auto* bar = meter(r > 0 ? r / 100.0 : 0.0, accent, 6);
    bar->setFixedWidth(240);
    col->addWidget(bar);
    // The fee multiplier shows only with some reputation, green from 1.0 up. The crowd bonus shows
    // as a whole percent rounded half to even, so 0.125 shows 12.
    if (r > 0) {
        const double mult = p_.city_rep->get_fee_multiplier(city.id);
        col->addWidget(make_label(tq("map_fee_mult", {{"mult", mult}}), mult >= 1.0 ? c.GREEN : c.YELLOW, 11));
        const double bonus = p_.city_rep->get_crowd_bonus(city.id);
        if (bonus > 0)
            col->addWidget(make_label(tq("map_crowd_bonus", {{"pct", round_half_even_int(bonus * 100)}}), c.CYAN, 11));
    } else {
        col->addWidget(make_label(tq("map_no_rep"), c.GRAY3, 9));
    }

    // Checked in order: the city the player is in, then a city above the player's stage, then a
    // journey quoted for next week; when that quote has no route only the no-route message shows.
    if (current) {
        col->addWidget(make_label(tq("map_current_city"), c.GREEN, 12, true));
    } else if (city.stage_min > p_.stage) {
        auto* locked = make_label(tq("map_locked_stage", {{"stage", city.stage_min}}), c.RED, 12);
        locked->setObjectName("map_locked");
        col->addWidget(locked);
    } else if (const JourneyQuote first = quote_journey(p_, city.id, gs_.current_week + 1); first.route) {
        // The journey leaves from where the player is by the week before its
        // arrival, at the fare the arrival charges: route, hours and fare
        // follow the week chosen.
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("reise_route"), c.ORANGE, 12, true));
        auto* route_text = make_label(QString(), c.WHITE, 11);
        route_text->setObjectName("map_route");
        col->addWidget(route_text);
        auto* totals = new QHBoxLayout;
        auto* hours = make_label(QString(), c.YELLOW, 11, false, false);
        totals->addWidget(hours);
        totals->addStretch();
        auto* fare = make_label(QString(), c.RED, 11, true, false);
        fare->setObjectName("map_fare");
        totals->addWidget(fare);
        col->addLayout(totals);
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("plan_arrival_in_week"), c.GRAY3, 11));
        QSpinBox* week = journey_week_box(gs_.current_week);
        week->setObjectName("map_week");
        set_kind(week, "map_week");
        col->addWidget(week);
        // Requotes for the week box's value and refreshes the route text, hours, fare and the
        // map's route preview. It runs once now and again on every week change; the labels it
        // captures belong to detail_ and go away with it.
        auto show_quote = [this, id = city.id, route_text, hours, fare, week] {
            const JourneyQuote j = quote_journey(p_, id, week->value());
            route_text->setText(j.route ? q(route_description(j.route)) : tq("reise_no_route_alt"));
            hours->setText(tq("map_travel_hours", {{"h", j.hours}}));
            fare->setText(qmoney(j.fare));
            view_->set_route_preview(j.route);
        };
        show_quote();
        connect(week, &QSpinBox::valueChanged, this, guarded("WorldMapTab.week", show_quote));
        // The week is read from the box at click time, not when the button is built.
        auto* go = orange_btn(tq("map_travel_btn"), [this, id = city.id, week] { book_trip(id, week->value()); });
        go->setObjectName("map_travel_btn");
        col->addWidget(go);
    } else {
        col->addWidget(make_label(tq("reise_no_route_alt"), c.RED, 11));
    }

    rent_offer(col, city);

    col->addWidget(make_sep());
    // The city's clubs come from the shared club data, sorted as clubs_of sorts them.
    const auto clubs = clubs_of(*shared_world_clubs(), city.id);
    if (!clubs.empty()) {
        col->addWidget(make_label(tq("resident_clubs") + QString::number(clubs.size()) + "):", c.GRAY2, 11, true));
        for (std::size_t i = 0; i < clubs.size(); ++i) {
            const ClubRow& club = clubs[i];
            // A club counts as open only when both the player's reputation and stage meet its
            // bars. Card names use the index after sorting, so map_club_0 is the first shown.
            const bool open = p_.reputation >= club.min_rep && p_.stage >= club.min_stage;
            auto* row = card(QString("map_club_%1").arg(i), "stripe", open ? "club_open" : "club_closed");
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 4, 8, 4);
            line->addWidget(make_label(club.name, open ? c.GREEN : c.GRAY, 11, false, false));
            line->addStretch();
            line->addWidget(make_label(qmoney(club.fee), c.YELLOW, 11, true, false));
            col->addWidget(row);
        }
    }
    col->addStretch();
}

void WorldMapTab::rent_offer(QVBoxLayout* col, const WorldCity& city) {
    // A second home: from stage 1, in any open city but home, once.
    if (p_.stage < 1 || city.id == p_.home_city || city.stage_min > p_.stage) return;
    // A city where the player already holds a second home gets no offer.
    for (const SecondHome& h : p_.second_homes)
        if (h.city_id == city.id) return;
    const ThemePalette& c = pal();
    const SecondHomePrice price = get_second_home_price(city.id);
    col->addWidget(make_sep());
    col->addWidget(make_label(tq("map_rent_head", {{"city", city.name}}), c.CYAN, 11, true));
    col->addWidget(make_label(tq("map_rent_terms", {{"rent", price.weekly_rent},
                                                    {"deposit", price.deposit},
                                                    {"hotel", hotel_cost_of(city.id)}}),
                              c.GRAY3, 10));
    // The action rents in the current week, read when the button is clicked.
    auto* rent = action_button(tq("map_rent_btn", {{"total", price.buy_price}}), app_, "weltkarte",
                               [this, id = city.id] { return rent_second_home(p_, id, gs_.current_week); });
    rent->setObjectName("map_rent_btn");
    // The button stays visible but disabled while the player's money is below the buy price.
    rent->setEnabled(p_.money >= price.buy_price);
    col->addWidget(rent);
}

// Books the journey from the current week and shows the outcome either way. Only on success does
// it refresh the top bar and switch to the map's own tab.
void WorldMapTab::book_trip(const std::string& city_id, int week) {
    const Outcome out = book_journey(p_, city_id, week, gs_.current_week);
    show_outcome(app_, out);
    if (!out) return;  // nothing changed; the selection and zoom stay
    app_.update_topbar();
    app_.switch_tab("weltkarte");
}

// The page is parented to the context's page home.
BgWidget* make_world_map_tab(Player& p, GameState& gs, PageContext& app) {
    return new WorldMapTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
