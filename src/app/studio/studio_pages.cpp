/*
 * Registers the shop, remix and production pages with the page table: each with its label and
 * tooltip keys, navigation group, letter key, badge and builder. The remix page is then placed
 * within production, where the studio page shows it as an inner tab. A one-time static initializer
 * makes repeated calls do nothing. Production's badge shows while any track is unreleased, and
 * remix's badge shows for open requests that arrived since the last recorded visit.
 */
#include "app/studio/studio_pages.hpp"

#include "app/frame/bg_widget.hpp"
#include "app/frame/page_table.hpp"
#include "app/studio/remix_page.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_page.hpp"
#include "core/player/player.hpp"

#include <algorithm>

namespace tv::ui {

namespace {

// Adapts a maker that returns a `BgWidget*` to the page table's builder, which returns a
// `QWidget*`.
template <BgWidget* (*make)(Player&, GameState&, PageContext&)>
QWidget* build(Player& p, GameState& gs, PageContext& app) {
    return make(p, gs, app);
}

// A dot appears while any track is unreleased. The second member is `nullptr`, so the rule records
// nothing when the page is visited.
BadgeRule unreleased_track_badge() {
    return {[](const Player& p) {
                for (const Track& track : p.tracks)
                    if (!track.released) return QString::fromUtf8("●");
                return QString();
            },
            nullptr};
}

BadgeRule new_remix_request_badge() {
    // Only requests that came after the last visit count: an old request that
    // expired must not hide a new open one.
    return {[](const Player& p) {
                // Scans from the seen count, clamped at 0. With a seen count of 3 and 5 requests,
                // only indices 3 and 4 are checked; a seen count at or beyond the size checks
                // nothing.
                for (size_t i = static_cast<size_t>(std::max(0, p._remix_seen)); i < p.pending_remixes.size(); ++i)
                    if (p.pending_remixes[i].status == "open") return QString::fromUtf8("●");
                return QString();
            },
            [](Player& p) { p._remix_seen = static_cast<int>(p.pending_remixes.size()); }};
}

}  // namespace

void register_studio_pages() {
    // A function-local static runs its initializer once, so a second call registers nothing.
    static const bool registered = [] {
        using G = NavGroupId;
        register_page({"shop", "tab_lbl_shop", "tab_tooltip_shop", G::karriere, 'S', {}, build<make_shop_tab>});
        // Empty label and tooltip keys and no navigation group: remix is reached through the
        // studio, not the main navigation.
        register_page({"remix", "", "", G::none, 'R', new_remix_request_badge(),
                       [](Player& p, GameState& gs, PageContext& app) -> QWidget* { return make_remix_tab(p, gs, app); }});
        place_within("remix", "produktion");  // one of the studio's inner pages
        register_page({"produktion", "tab_lbl_studio", "tab_tooltip_produktion", G::karriere, 'P',
                       unreleased_track_badge(), build<make_studio_tab>});
        return true;
    }();
    (void)registered;
}

}  // namespace tv::ui
