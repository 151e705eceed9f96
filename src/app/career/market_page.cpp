// The market page: this week's trend genre and fee factor, and how popular
// every genre is.

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/career/growth_page_parts.hpp"
#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/numbers.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"

namespace tv::ui {

namespace {

// "84%": whole percentages round half to even; the bars beside them cut.
QString percent(double share) { return QString::number(round_half_even_int(share * 100)) + "%"; }
// The bar truncates toward zero and is clamped to 0..100, while the text beside it rounds. A share
// of 0.849 gives a bar of 84 but reads "85%". A negative share gives an empty bar.
int bar_value(double share) { return static_cast<int>(std::clamp<long long>(trunc_toward_zero(share * 100), 0, 100)); }

using GenreRows = std::vector<std::pair<std::string, double>>;

// One genre: its name (starred and orange for the trend), its bar and its
// share, on the row's ground.
void paint_genre(QPainter& painter, const QRect& box, const std::string& genre, double pop, bool top) {
    // Everything in the row is painted straight into `box`, with no child widgets. The trend row
    // is picked by the caller's `top` flag: it gets orange bold text and the trend bar colour.
    const ThemePalette& c = pal();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(c.PANEL));
    painter.drawRoundedRect(box, 3, 3);
    const QString colour = top ? c.ORANGE : c.WHITE;
    const QRect inner = box.adjusted(10, 5, -10, -5);
    const QString pct = percent(pop);
    painter.setFont(painted_font(11, top));
    // The percent column is measured on the widest possible text, "100%", so its width is the same
    // in every row whatever that row's own value is.
    const int pct_w = painter.fontMetrics().horizontalAdvance("100%") + 6;
    // Name and bar share what is left one to three, as the row's stretches did.
    const int rest = inner.width() - pct_w - 12;
    const int name_w = rest / 4;
    paint_text(painter, QRect(inner.left(), inner.top(), name_w, inner.height()),
               (top ? QString::fromUtf8("★ ") : QString()) + q(genre), colour, 12, top);
    const QRect groove(inner.left() + name_w + 6, inner.center().y() - 4, rest - name_w, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(c.PANEL2));
    painter.drawRoundedRect(groove, 2, 2);
    // Integer arithmetic: a 261-pixel groove at bar value 84 fills 219 pixels. A bar of 0 paints
    // only the empty groove.
    const int filled = groove.width() * bar_value(pop) / 100;
    if (filled > 0) {
        painter.setBrush(QColor(top ? career_looks().TREND_BAR : career_looks().GENRE_BAR));
        painter.drawRoundedRect(QRect(groove.left(), groove.top(), filled, groove.height()), 2, 2);
    }
    paint_text(painter, QRect(inner.right() - pct_w, inner.top(), pct_w, inner.height()), pct, colour, 11, top,
               Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

// Without a market system the page shows only a note. Otherwise it shows a trend card with the
// trending genre, its popularity and the fee modifier to two places, then a painted list of every
// genre.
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
                                                      {"mod", fmt_number(m.get_fee_modifier(), 2)}}),
                             c.GRAY3);
    fee->setObjectName("trend_fee");
    info_col->addWidget(fee);
    lay->addWidget(info);

    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("markt_genre_popularity"), c.GRAY2, 13, true));
    // The sorted rows sit in a shared pointer captured by the paint callback. The list repaints
    // long after this function returns, so the data must outlive it.
    auto rows = std::make_shared<GenreRows>(m.genre_popularity);
    // Most popular first. A stable sort keeps equally popular genres in their stored order. Row 0
    // of the result is the one painted as the highlighted top row.
    std::stable_sort(rows->begin(), rows->end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Painted: a row of widgets per genre made the page slow to open.
    auto* list = new CardList;
    list->setObjectName("genre_list");
    QStringList order, shares;
    QVariantList bars;
    for (const auto& [name, pop] : *rows) {
        order << q(name);
        shares << percent(pop);
        bars << bar_value(pop);
    }
    // The same names, percent texts and bar values the painter shows are also set as plain
    // properties on the list. They are built from the same sorted rows, so they follow the painted
    // order.
    list->setProperty("order", order);
    list->setProperty("percent", shares);
    list->setProperty("bars", bars);
    // Each row is the scaled 12-point height plus 14 pixels, with 3 between rows. Only the row
    // index reaches the callback, which looks the genre up in the captured rows.
    list->set_rows(rows->size(), sc(12) + 14, 3, [rows](QPainter& painter, const QRect& box, size_t i) {
        paint_genre(painter, box, (*rows)[i].first, (*rows)[i].second, i == 0);
    });
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
