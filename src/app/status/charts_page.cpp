/*
 * Builds the charts page: a heading, then either a message explaining why there is no chart, or
 * the player's position and a painted list of up to kListed entries. make_charts_tab asks the
 * game's chart system for its top entries once and keeps them in a shared vector, which the
 * CardList painter captures and hands row by row to paint_entry. An empty chart with a chart
 * system also shows how many tracks the music catalogue holds, through add_catalogue_line and
 * catalogue_count.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/status/rivals_page.hpp"
#include "core/base/numbers.hpp"
#include "core/economy/charts.hpp"
#include "core/game/game_state.hpp"
#include "core/music/catalog_index.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// How many top entries are requested; the position box's total is the number actually returned,
// which can be fewer.
constexpr size_t kListed = 100;

// Entries that are neither the human player's nor the "library" owner's count as a rival's.
bool is_rival_entry(const ChartEntry& e) { return !e.belongs_to_human() && e.owner != "library"; }

// The number of tracks a catalogue holds: its `entries` list, else its
// `tracks` list, else none. Any other value the file may hold (a number, a
// text) is no catalogue at all.
std::optional<size_t> catalogue_count(const CatalogIndex& catalogue) {
    // A top level that is not an object yields nullopt; an object with neither list yields 0. When
    // the index has its own list, that size wins, then "entries" is tried before "tracks".
    const Json& top = catalogue.top();
    if (!top.is_object()) return std::nullopt;
    if (catalogue.has_list()) return catalogue.size();
    for (const char* key : {"entries", "tracks"}) {
        const auto it = top.find(key);
        if (it != top.end() && it->is_array()) return it->size();
    }
    return 0;
}

// The catalogue's size when the chart is empty: a hint that a new game
// would fill it. A file that reads as no catalogue is as good as none, and
// the player is told what makes one.
void add_catalogue_line(QVBoxLayout* lay) {
    const ThemePalette& c = pal();
    std::optional<size_t> n;
    // Any exception while loading or reading the catalogue leaves out the catalogue line
    // altogether. A null index leaves n empty, which is shown as "missing".
    try {
        if (const std::shared_ptr<const CatalogIndex> catalogue = catalog_index()) n = catalogue_count(*catalogue);
    } catch (...) {
        return;
    }
    QLabel* line = n ? make_label(tq("charts_catalog_found", {{"n", *n}}), c.YELLOW, 11)
                     : make_label(tq("charts_catalog_missing"), c.GRAY3, 11);
    line->setObjectName("catalogue_line");
    lay->addWidget(line);
    // A catalogue that was found, even with 0 tracks, gets no hint; only a missing one is told
    // what makes a catalogue.
    if (n) return;
    QLabel* hint = make_label(tq("charts_catalog_missing_hint"), c.GRAY3, 11);
    hint->setObjectName("catalogue_hint");
    lay->addWidget(hint);
}

QWidget* position_box(const ChartSystem& charts, const Player& p, size_t listed) {
    const ThemePalette& c = pal();
    const std::optional<int> pos = charts.get_player_position(&p);
    QFrame* box = nullptr;
    auto* row = new QHBoxLayout;
    if (pos) {
        const int n = *pos;
        // Accent tiers: 1 is orange, 2 to 10 green, 11 to 50 yellow, the rest grey; position 37,
        // for example, gets yellow and the 📍 icon.
        const std::string accent = n == 1 ? "ORANGE" : n <= 10 ? "GREEN" : n <= 50 ? "YELLOW" : "GRAY2";
        box = card("chart_position", "position_box");
        set_accent(box, accent);
        const char* icon = n == 1 ? "🏆" : n == 2 ? "🥈" : n == 3 ? "🥉" : "📍";
        auto* text = make_label(tq("chart_player_position", {{"icon", icon}, {"pos", n}, {"total", (long long)listed}}),
                                colour_named(accent), 15, true, false);
        text->setObjectName("position_text");
        row->addWidget(text, 1);
        row->addWidget(make_label(tq("chart_reach_hint"), c.GRAY2, 11, false, false));
    } else {
        // Outside the charts, the card gets no accent and the text has no icon.
        box = card("chart_position");
        auto* text = make_label(tq("charts_not_in_charts"), c.GRAY2, 12);
        text->setObjectName("position_text");
        row->addWidget(text, 1);
    }
    row->setContentsMargins(12, 8, 12, 8);
    box->setLayout(row);
    return box;
}

// One chart row in the Part's columns: rank, movement, title, artist,
// style, owner badge, hype.
void paint_entry(QPainter& painter, const QRect& box, const ChartEntry& e, int rank) {
    const ThemePalette& c = pal();
    const FixedLooks& l = looks();
    const bool own = e.belongs_to_human();
    const bool rival = is_rival_entry(e);
    // Own entries take precedence over the top-ten look; other rows alternate their ground by
    // whether the rank is even.
    if (own) paint_card(painter, box, l.CHART_OWN_BG, c.GREEN, 3, 2);
    else if (rank <= 10) paint_card(painter, box, l.CHART_TOP_BG, c.ORANGE, 3, 2);
    else paint_card(painter, box, rank % 2 == 0 ? l.CHART_EVEN_BG : l.CHART_ODD_BG, l.CHART_EDGE, 3, 2);

    const QRect in = box.adjusted(8, 4, -8, -4);
    int x = in.left();
    auto take = [&](int w) {
        const QRect r(x, in.top(), w, in.height());
        x += w;
        return r;
    };
    paint_text(painter, take(32), QString::number(rank), rank <= 10 ? c.ORANGE : rank <= 50 ? c.YELLOW : c.GRAY3, 13,
               true, Qt::AlignRight | Qt::AlignVCenter);
    x += 8;
    QString mark = "–";
    QString mark_colour = c.GRAY3;
    // prev_rank 0 marks a new entry. Otherwise a smaller rank number than before means it climbed.
    if (e.prev_rank == 0) mark = "✦", mark_colour = c.CYAN;
    else if (rank < e.prev_rank) mark = "▲", mark_colour = c.GREEN;
    else if (rank > e.prev_rank) mark = "▼", mark_colour = c.RED;
    paint_text(painter, take(20), mark, mark_colour, 11, true, Qt::AlignCenter);
    x += 8;
    // Reserved width for the gaps, the 40-pixel badge and the 42-pixel hype column; what remains
    // is split 5:3:2 between title, artist and genre. With an inner width of 600, x is 68 here, so
    // free is 414 and the columns are 207, 124 and 82.
    const int fixed = 8 * 3 + 4 + 40 + 8 + 42;
    const int free = std::max(0, in.right() + 1 - x - fixed);
    paint_text(painter, take(free * 5 / 10), (own ? "◆ " : "") + q(e.title), own ? c.GREEN : rival ? c.RED : c.WHITE, 13,
               own);
    x += 8;
    paint_text(painter, take(free * 3 / 10), q(e.artist), c.GRAY2, 12);
    x += 8;
    paint_text(painter, take(free * 2 / 10), q(e.genre), c.GRAY3, 12);
    x += 4;
    const QRect badge = take(40);
    if (own) paint_text(painter, badge, tq("charts_tag_you"), c.GREEN, 11, true);
    else if (rival) paint_text(painter, badge, tq("charts_tag_rival"), c.RED, 11);
    x += 8;
    // Hype is a fraction shown as a percent, rounded half to even; above 0.6 it is green, above
    // 0.35 yellow.
    paint_text(painter, take(42), QString::number(round_half_even_int(e.hype * 100)) + "%",
               e.hype > 0.6 ? c.GREEN : e.hype > 0.35 ? c.YELLOW : c.GRAY3, 13, true, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

BgWidget* make_charts_tab(Player& p, GameState& gs, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("charts_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(page, 16, 8);
    lay->addWidget(make_label(tq("charts_heading"), c.ORANGE, 18, true));
    lay->addWidget(make_sep(c.ORANGE));

    auto top = std::make_shared<std::vector<ChartEntry>>();
    if (gs.chart_system) *top = gs.chart_system->get_top(kListed);
    // An empty chart without a chart system is an error in red. With a system, it means no data
    // yet, and the catalogue line is added.
    if (top->empty()) {
        if (!gs.chart_system) {
            auto* l = make_label(tq("charts_no_system"), c.RED, 13);
            l->setObjectName("no_chart_system");
            lay->addWidget(l);
        } else {
            auto* l = make_label(tq("chart_no_data"), c.GRAY2, 13);
            l->setObjectName("no_chart_data");
            lay->addWidget(l);
            lay->addWidget(make_label(tq("chart_no_data_hint"), c.GRAY3, 11));
            add_catalogue_line(lay);
        }
        // The stretch keeps the messages at the top of the page.
        lay->addStretch();
        return page;
    }

    lay->addWidget(position_box(*gs.chart_system, p, top->size()));
    auto* list = new CardList;
    list->setObjectName("chart_list");
    list->set_rows(top->size(), sc(13) + 16, 2, [top](QPainter& painter, const QRect& box, size_t row) {
        // Ranks start at 1 for the first row.
        paint_entry(painter, box, (*top)[row], int(row) + 1);
    });
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
