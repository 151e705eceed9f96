/*
 * Builds two read-only pages whose rows are painted by hand rather than built from widgets.
 * make_score_tab ranks the game's players by total fans. It gives a CardList a row count, a row
 * height and a callback that paints each row through paint_player. make_achievements_tab counts
 * the player's unlocked achievements into a label and a bar, and names the first locked one in
 * catalogue order as a hint. It then lists every achievement, unlocked ones first, painted through
 * paint_achievement. The row vectors are held in shared_ptrs captured by the callbacks, so they
 * outlive the building functions. Each list also records its row order in an "order" property.
 */
#include "app/status/score_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/game/achievements.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Paints texts one after the other from the left of a box, each followed by
// a gap; returns where the next one starts.
int paint_run(QPainter& painter, int x, const QRect& box, const QString& text, const QString& colour, int size,
              bool bold, int gap) {
    // The width is measured with the font the text is then painted in, and the box gets two pixels
    // of slack beyond it.
    painter.setFont(painted_font(size, bold));
    const int w = text_width(painter.font(), text);
    paint_text(painter, QRect(x, box.top(), w + 2, box.height()), text, colour, size, bold);
    // For example, x = 62, a width of 80 and a gap of 12 give 154 as the next start.
    return x + w + gap;
}

// Text runs from the left (rank, name, stage) and from the right end inward (figures). A human
// player's card gets its own background and a border in the player's colour.
void paint_player(QPainter& painter, const QRect& box, const Player& pl, int rank) {
    const ThemePalette& c = pal();
    paint_card(painter, box, pl.is_human ? looks().SCORE_HUMAN_BG : c.PANEL, pl.is_human ? q(pl.color) : c.BORDER, 4,
               3);
    // The box is inset 14 px on both sides at full height, and every text is placed inside this
    // inner box.
    const QRect in = box.adjusted(14, 0, -14, 0);
    paint_text(painter, QRect(in.left(), in.top(), 36, in.height()), "#" + QString::number(rank),
               rank == 1 ? c.YELLOW : c.GRAY3, 16, true);
    // The rank column is 36 px wide with a 12 px gap, so the name starts 48 px into the inner box.
    int x = in.left() + 36 + 12;
    x = paint_run(painter, x, in, q(pl.name), q(pl.color), 14, true, 12);
    const Stage& stage = pl.get_stage_data();
    // The returned position is dropped because nothing follows the stage on the left.
    paint_run(painter, x, in, q(std::string(stage.name)), q(std::string(stage.color)), 12, false, 12);
    // The figures stand at the right end.
    QStringList texts = {"👥 " + q(fmt_fans(pl.total_fans())), "⭐ " + QString::number(round_half_even_int(pl.reputation)),
                         "💶 " + q(fmt_money(pl.money))};
    const QStringList colours = {c.ORANGE, c.CYAN, c.YELLOW};
    int right = in.right();
    // The human's label takes the far right first, so the figures start to its left.
    if (pl.is_human) {
        painter.setFont(painted_font(11, true));
        const int w = text_width(painter.font(), tq("score_you"));
        paint_text(painter, QRect(right - w, in.top(), w, in.height()), tq("score_you"), c.GREEN, 11, true);
        right -= w + 12;
    }
    // Walking backwards puts money rightmost, reputation before it and fans first, so the figures
    // still read left to right. For example, with right = 900 and money 70 px wide, money fills
    // 830..900 and the next figure ends at 818.
    for (int i = int(texts.size()) - 1; i >= 0; --i) {
        painter.setFont(painted_font(12, true));
        const int w = text_width(painter.font(), texts[i]) + 2;
        paint_text(painter, QRect(right - w, in.top(), w, in.height()), texts[i], colours[i], 12, true);
        right -= w + 12;
    }
}

void paint_achievement(QPainter& painter, const QRect& box, const Achievement& a, bool unlocked) {
    const ThemePalette& c = pal();
    paint_card(painter, box, unlocked ? looks().ACHIEVED_BG : c.PANEL, unlocked ? c.YELLOW : c.GRAY, 4, 3);
    // The 6 px top and bottom inset splits the remaining height between the name above and the
    // description below.
    const QRect in = box.adjusted(14, 6, -14, -6);
    paint_text(painter, QRect(in.left(), in.top(), 30, in.height()), unlocked ? q(a.icon) : "?",
               unlocked ? c.WHITE : c.GRAY, 20, false, Qt::AlignCenter);
    const int x = in.left() + 30 + 10;
    // 30 px stay free on the right for the tick. With in.left = 14 and in.right = 600, x = 54 and
    // w = 516.
    const int w = in.right() - x - 30;
    paint_text(painter, QRect(x, in.top(), w, in.height() / 2), q(a.name), unlocked ? c.YELLOW : c.GRAY, 13, true);
    paint_text(painter, QRect(x, in.top() + in.height() / 2, w, in.height() / 2), q(a.desc),
               unlocked ? c.GRAY3 : c.GRAY, 11);
    // The 30 px are reserved whether or not the tick is drawn, so the text width does not change
    // with the unlocked state.
    if (unlocked)
        paint_text(painter, QRect(in.right() - 24, in.top(), 24, in.height()), "✓", c.GREEN, 16, true, Qt::AlignCenter);
}

}  // namespace

// Every player in the game is ranked, so the Player argument goes unused.
BgWidget* make_score_tab(Player&, GameState& gs, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("score_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(page, 16, 10);
    lay->addWidget(make_label(tq("score_title"), c.YELLOW, 18, true));
    lay->addWidget(make_sep(c.YELLOW));
    // Shared ownership lets the row callback keep the ranking after this function returns.
    auto ranked = std::make_shared<std::vector<const Player*>>();
    for (const Player& pl : gs.players) ranked->push_back(&pl);
    // Sorting is descending by fans. The stable sort keeps players with equal fans in gs.players
    // order, and they still get different ranks, such as #1 and #2.
    std::stable_sort(ranked->begin(), ranked->end(),
                     [](const Player* a, const Player* b) { return a->total_fans() > b->total_fans(); });
    auto* list = new CardList;
    list->setObjectName("score_list");
    // The lambda runs at once, so its reference capture of ranked is only used during this call.
    list->setProperty("order", [&] {
        QStringList names;
        for (const Player* pl : *ranked) names << q(pl->name);
        return names;
    }());
    // Row 0 is painted as rank 1; rows are sc(16) + 24 px high with 10 px between them.
    list->set_rows(ranked->size(), sc(16) + 24, 10, [ranked](QPainter& painter, const QRect& box, size_t row) {
        paint_player(painter, box, *(*ranked)[row], int(row) + 1);
    });
    lay->addWidget(list, 1);
    return page;
}

BgWidget* make_achievements_tab(Player& p, GameState&, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("achievements_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(page, 16, 8);
    lay->addWidget(make_label(tq("achievements_title"), c.YELLOW, 18, true));
    lay->addWidget(make_sep(c.YELLOW));

    // The catalogue is copied into a shared vector so the sorted list and the painter own their
    // data.
    auto all = std::make_shared<std::vector<Achievement>>(get_achievements());
    auto unlocked = [&p](const Achievement& a) { return p.achievements.count(a.id) > 0; };
    // With 7 of 20 unlocked, the label gets n = 7 and total = 20, and the bar shows 7 of 20.
    const long long n = std::count_if(all->begin(), all->end(), unlocked);
    const long long total = (long long)all->size();
    auto* progress = new QHBoxLayout;
    auto* count = make_label(tq("ach_unlocked", {{"n", n}, {"total", total}}), c.GRAY3, 13, false, false);
    count->setObjectName("ach_count");
    progress->addWidget(count, 1);
    QProgressBar* bar = meter(0.0, "YELLOW", 12);
    // Counted in achievements, not in rounded percent: one short of all
    // never reads full. An empty catalogue keeps a range of one, as a bar
    // of 0..0 would turn into a busy indicator.
    bar->setRange(0, int(std::max(1LL, total)));
    bar->setValue(int(n));
    bar->setObjectName("ach_bar");
    bar->setFixedWidth(200);
    progress->addWidget(bar);
    lay->addLayout(progress);

    // The hint is the first locked achievement in catalogue order, not in the sorted order shown
    // below it.
    auto next = std::find_if(all->begin(), all->end(), [&](const Achievement& a) { return !unlocked(a); });
    if (next != all->end()) {
        QFrame* hint = card("ach_hint", "hint_box");
        auto* hl = new QHBoxLayout(hint);
        hl->setContentsMargins(10, 6, 10, 6);
        hl->addWidget(make_label(tq("ach_next_hint"), c.GRAY2, 11, false, false));
        auto* name = make_label(q(next->icon) + " " + q(next->name), c.YELLOW, 12, true, false);
        name->setObjectName("ach_next_name");
        hl->addWidget(name);
        hl->addWidget(make_label("— " + q(next->desc), c.GRAY3, 11), 1);
        lay->addWidget(hint);
    } else {
        auto* done = make_label(tq("ach_all_done"), c.YELLOW, 13, true);
        done->setObjectName("ach_all_done");
        lay->addWidget(done);
    }
    lay->addWidget(make_sep());

    // Unlocked first, each group by name in code-point order.
    auto shown = std::make_shared<std::vector<std::pair<Achievement, bool>>>();
    // Each unlocked flag is computed once here, and both the sort and the painter read the stored
    // flag.
    for (const Achievement& a : *all) shown->emplace_back(a, unlocked(a));
    std::stable_sort(shown->begin(), shown->end(), [](const auto& a, const auto& b) {
        // When exactly one of the pair is unlocked, returning a.second puts the unlocked one
        // first.
        if (a.second != b.second) return a.second;
        return a.first.name < b.first.name;
    });
    auto* list = new CardList;
    list->setObjectName("achievement_list");
    QStringList order;
    for (const auto& [a, on] : *shown) order << q(a.id);
    list->setProperty("order", order);
    // The row height holds two text lines, sc(13) and sc(11), plus 22 px for the 6 px insets and
    // spacing.
    list->set_rows(shown->size(), sc(13) + sc(11) + 22, 6, [shown](QPainter& painter, const QRect& box, size_t row) {
        paint_achievement(painter, box, (*shown)[row].first, (*shown)[row].second);
    });
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
