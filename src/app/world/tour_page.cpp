/*
 * Builds the tour tab. It shows one of two views, chosen when the tab is built: the running tour
 * with a progress bar, a stop-by-stop list and an abort button, or the tour templates with a
 * booking button for each one the player's stage unlocks. The buttons go through the shared action
 * helpers with the "tour" tab name. Their callbacks hold the Player and GameState by reference, so
 * both must outlive the page.
 */
#include "app/world/tour_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/utf8.hpp"
#include "core/game/game_state.hpp"
#include "core/game/gig.hpp"
#include "core/growth/tour.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

void running_tour(QVBoxLayout* lay, const Tour& tour, PageContext& app, Player& p) {
    const ThemePalette& c = pal();
    lay->addWidget(make_label(q(tour_name(tour)), c.GREEN, 16, true));
    // Played stops are counted from each stop's flag, and the count feeds both the stats line and
    // the progress bar.
    const auto played = std::count_if(tour.stops.begin(), tour.stops.end(), [](const TourStop& s) { return s.played; });
    auto* stats = make_label(tq("tour_active_stats", {{"done", played},
                                                      {"total", tour.stops.size()},
                                                      {"earned", fmt_money(tour.total_earned)},
                                                      {"costs", fmt_money(tour.total_costs)},
                                                      {"end", tour.end_week}}),
                             c.GRAY3, 11);
    stats->setObjectName("tour_stats");
    lay->addWidget(stats);
    auto* bar = new QProgressBar;
    bar->setObjectName("tour_progress");
    // The range is kept at least 1, so a tour with no stops still gets a bar of 0 out of 1.
    bar->setRange(0, std::max<int>(1, int(tour.stops.size())));
    bar->setValue(int(played));
    bar->setTextVisible(false);
    bar->setFixedHeight(12);
    set_kind(bar, "meter");
    set_accent(bar, "GREEN");
    lay->addWidget(bar);
    lay->addWidget(make_sep());

    QVBoxLayout* list = scroll_column(lay, 4);
    for (std::size_t i = 0; i < tour.stops.size(); ++i) {
        const TourStop& s = tour.stops[i];
        QLabel* line = nullptr;
        if (s.played) {
            const std::string result = s.result ? grade_text(*s.result) : std::string("?");
            // A stop with no result compares unequal to both grades, so it is drawn red and its
            // grade reads "?".
            const QString colour = s.result == "great" ? c.GREEN : s.result == "ok" ? c.YELLOW : c.RED;
            line = make_label(tq("tour_stop_done", {{"city", s.city},
                                                    {"result", result},
                                                    {"fee", fmt_money(double(s.fee))},
                                                    {"fans", s.fans_gain},
                                                    {"travel", fmt_money(s.travel_cost)}}),
                              colour, 11);
        } else {
            line = make_label(tq("tour_stop_pending", {{"city", s.city}, {"week", s.week}, {"fee", fmt_money(double(s.fee))}}),
                              c.GRAY3, 11);
        }
        // Object names use the stop's index in the tour, so they stay stable across rebuilds of
        // the same tour.
        line->setObjectName(QString("tour_stop_%1").arg(i));
        list->addWidget(line);
    }
    list->addStretch();
    lay->addWidget(make_sep());
    auto* abort = asking_action_button(
        tq("tour_abort_btn"), app, "tour", [&p] { return check_abort_tour(p); },
        [name = tour.name, left = tour.stops_remaining()] {
            return Question{tq("tour_abort_q_title", {{"name", name}}), tq("tour_abort_q_text", {{"n", left}}),
                            tq("tour_abort_btn")};
        },
        [&p] { return abort_tour(p); });
    abort->setObjectName("tour_abort");
    lay->addWidget(abort, 0, Qt::AlignLeft);
}

// Every template is listed, whether open or not. Open ones get a booking button, and locked ones
// get dimmed colours and the stage they need.
void tour_offers(QVBoxLayout* lay, Player& p, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    const MapLooks& m = map_looks();
    lay->addWidget(make_label(tq("tour_no_active"), c.GRAY3, 12));
    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("tour_book"), c.ORANGE, 14, true));
    QVBoxLayout* list = scroll_column(lay, 8);
    for (const TourTemplate& t : TOUR_TEMPLATES()) {
        // A template opens once the player's stage reaches its minimum.
        const bool open = p.stage >= t.min_stage;
        QFrame* card_frame = card(q("tour_card_" + t.id), "stripe", open ? "tour_open" : "tour_locked");
        auto* col = new QVBoxLayout(card_frame);
        col->setContentsMargins(14, 10, 14, 10);
        col->setSpacing(4);
        auto* head = new QHBoxLayout;
        head->addWidget(make_label(tq(t.name_key), open ? c.WHITE : m.TOUR_LOCKED_NAME, 15, true, false));
        head->addStretch();
        head->addWidget(make_label(tq("tour_stage_min", {{"stage", t.min_stage}}), open ? c.CYAN : m.TOUR_LOCKED_STAGE,
                                   11, false, false));
        col->addLayout(head);
        col->addWidget(make_label(
            tq("tour_slots_weeks", {{"slots", t.slots}, {"weeks", tour_span_weeks(t)}, {"bonus", t.fan_bonus}}),
            open ? c.GRAY3 : m.TOUR_LOCKED_TEXT, 11));
        if (open) {
            // The template id is copied, but the current week is read from the game state at click
            // time.
            auto* book = action_button(tq("tour_book_btn"), app, "tour", [&p, &gs, id = t.id] {
                return book_tour(p, id, gs.current_week);
            });
            book->setObjectName(q("tour_book_" + t.id));
            col->addWidget(book, 0, Qt::AlignLeft);
        } else {
            col->addWidget(make_label(tq("tour_locked_stage", {{"stage", t.min_stage}}), m.TOUR_LOCKED_HINT, 11));
        }
        list->addWidget(card_frame);
    }
    list->addStretch();
}

class TourTab : public BgWidget {
public:
    TourTab(Player& p, GameState& gs, PageContext& app, QWidget* parent) : BgWidget(parent) {
        setObjectName("tour_tab");
        const ThemePalette& c = pal();
        QVBoxLayout* lay = page_column(this, 16, 10);
        lay->setContentsMargins(16, 14, 16, 14);
        lay->addWidget(make_label(tq("tour_title"), c.CYAN, 18, true));
        lay->addWidget(make_sep(c.CYAN));
        // The running view needs a tour that is both present and flagged active; anything else
        // shows the offers.
        if (p.active_tour && p.active_tour->active)
            running_tour(lay, *p.active_tour, app, p);
        else
            tour_offers(lay, p, gs, app);
    }
};

}  // namespace

BgWidget* make_tour_tab(Player& p, GameState& gs, PageContext& app) {
    return new TourTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
