// The market page: this week's trend genre and fee factor, and how popular
// every genre is.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/career/growth_page_parts.hpp"
#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"

namespace tv::ui {

namespace {

// "84%": whole percentages round half to even; the bars beside them cut.
QString percent(double share) { return QString::number(round_half_even_int(share * 100)) + "%"; }

void genre_row(LazyList* list, const std::string& genre, double pop, bool top, size_t i) {
    const ThemePalette& c = pal();
    auto* f = card(QString("genre_%1").arg(i), "genre_row");
    list->place(f);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(10, 5, 10, 5);
    const QString colour = top ? c.ORANGE : c.WHITE;
    row->addWidget(make_label((top ? QString::fromUtf8("★ ") : QString()) + q(genre), colour, 12, top, false), 1);
    QProgressBar* bar = meter(0, top ? "TREND" : "GENRE", 8);
    bar->setValue(static_cast<int>(trunc_toward_zero(pop * 100)));
    row->addWidget(bar, 3);
    QLabel* pct = make_label(percent(pop), colour, 11, top, false);
    pct->setObjectName(QString("genre_pct_%1").arg(i));
    row->addWidget(pct);
}

}  // namespace

BgWidget* make_markt_tab(Player&, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    auto [page, lay] = titled_page(app, "markt_tab", "markt_title", c.PURPLE);
    if (!gs.market) {
        lay->addWidget(make_label(tq("markt_no_system"), c.GRAY3));
        lay->addStretch();
        return page;
    }
    const MarketSystem& m = *gs.market;
    const auto [trend, trend_pop] = m.get_trending_genre();
    QFrame* info = card("trend_card", "trend_card");
    auto* info_col = new QVBoxLayout(info);
    info_col->setContentsMargins(12, 8, 12, 8);
    QLabel* genre = make_label(tq("markt_trend_genre") + q(trend), c.ORANGE, 14, true);
    genre->setObjectName("trend_genre");
    info_col->addWidget(genre);
    QLabel* fee = make_label(tq("popularity_fee_mod", {{"pop", percent(trend_pop).toStdString()},
                                                      {"mod", QString::number(m.get_fee_modifier(), 'f', 2).toStdString()}}),
                             c.GRAY3);
    fee->setObjectName("trend_fee");
    info_col->addWidget(fee);
    lay->addWidget(info);

    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("markt_genre_popularity"), c.GRAY2, 13, true));
    auto rows = std::make_shared<std::vector<std::pair<std::string, double>>>(m.genre_popularity);
    std::stable_sort(rows->begin(), rows->end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    auto* list = new LazyList;
    list->column()->setSpacing(3);
    list->set_rows(rows->size(), [list, rows](size_t i) { genre_row(list, (*rows)[i].first, (*rows)[i].second, i == 0, i); },
                   14);
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
