/*
 * Registers the five week-planning pages with the tab factory, each with its id, label and tooltip
 * keys, the `spielen` navigation group, a shortcut character or 0, an optional badge rule and a
 * builder. The `build` template turns each page's make function into a factory builder that
 * returns a plain `QWidget*`. Only the booking page carries a badge: it counts offers not yet
 * seen, and opening the page marks them seen through `mark_offers_seen`.
 */
#include "app/week/planning_pages.hpp"

#include "app/frame/bg_widget.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_table.hpp"
#include "core/game/booking_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Offers the player has not looked at yet; opening the page marks them seen.
BadgeRule unseen_offers_badge() {
    return {[](const Player& p) {
                long long unseen = 0;
                for (const BookingOffer& offer : p.booking_offers)
                    if (!offer.seen) ++unseen;
                // A dot and the count, e.g. "● 3" for three unseen offers; with none unseen the
                // text is an empty QString.
                return unseen >= 1 ? QString::fromUtf8("● ") + QString::number(unseen) : QString();
            },
            [](Player& p) { mark_offers_seen(p); }};
}

template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

}  // namespace

QWidget* page_home(PageContext& app) { return app.page_home(); }

void register_planning_pages() {
    static bool registered = false;
    // A function-local flag, so a second call returns before any page is registered again.
    if (registered) return;
    registered = true;
    using G = NavGroupId;
    register_page({"dashboard", "tab_lbl_dashboard", "tab_tooltip_dashboard", G::spielen, 'D', {},
                   build<make_dashboard_tab>});
    register_page({"plan", "tab_lbl_weekplan", "tab_tooltip_weekplan", G::spielen, 'W', {}, build<make_plan_tab>});
    register_page({"booking", "tab_lbl_booking", "tab_tooltip_booking", G::spielen, 'B', unseen_offers_badge(),
                   build<make_booking_tab>});
    // The set and events pages pass 0 where the other pages pass a shortcut letter.
    register_page({"set", "tab_lbl_set", "tab_tooltip_set", G::spielen, 0, {}, build<make_set_tab>});
    register_page({"events", "tab_lbl_events", "tab_tooltip_events", G::spielen, 0, {}, build<make_events_tab>});
}

}  // namespace tv::ui
