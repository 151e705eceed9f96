// Merch and career goals: two shops of lasting assets, each item bought
// once and then shown as owned.

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/career/growth_page_parts.hpp"
#include "app/career/growth_pages.hpp"
#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/game/merch.hpp"
#include "core/growth/endgame.hpp"
#include "core/growth/skilltree.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// An item's card: its texts on the left, what the player can do on the right.
QHBoxLayout* item_row(QFrame* f) {
    // Every item card gets the same margins and spacing. Callers add the left column with stretch
    // 1, so the right-hand widget keeps its natural width.
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    return row;
}

// A merch item counts as owned when its id is in p.merch_items. An owned item gets a GREEN accent
// card and an owned label. Any other item gets a buy button, enabled only when merch_affordable
// allows it.
QWidget* merch_card(Player& p, PageContext& app, const MerchItem& m) {
    const ThemePalette& c = pal();
    const bool owned = p.merch_items.count(m.id) > 0;
    QFrame* f = owned ? accent_card(q("merch_" + m.id), "GREEN") : card(q("merch_" + m.id));
    QHBoxLayout* row = item_row(f);
    auto* left = new QVBoxLayout;
    left->addWidget(make_label(tq(m.name_key), owned ? c.GREEN : c.WHITE, 13, true));
    left->addWidget(make_label(tq("merch_cost_info", {{"cost", fmt_money(static_cast<double>(m.cost))},
                                                     {"weekly", fmt_money(static_cast<double>(m.weekly))},
                                                     {"fans", fmt_fans(m.fans)}}),
                               c.GRAY3, 11));
    row->addLayout(left, 1);
    if (owned) {
        row->addWidget(make_label(tq("merch_owned"), c.GREEN, 13, true, false));
    } else {
        // The click lambda holds its own copy of the id and a reference to p, not a reference to
        // the item m.
        const std::string id = m.id;
        QPushButton* buy = action_button(tq("merch_buy_btn"), app, "merch", [&p, id] { return buy_merch(p, id); });
        buy->setObjectName(q("buy_" + m.id));
        buy->setEnabled(merch_affordable(p, m));
        row->addWidget(buy);
    }
    return f;
}

// Builds one goal row into a LazyList, placing the card in the list before filling it. Achieved
// goals get a GREEN accent and a done label. Goals the player can afford now get an ORANGE accent
// and an invest button. The rest get a plain card naming what is still missing.
void goal_card(LazyList* list, Player& p, PageContext& app, const EndgameGoal& goal) {
    const ThemePalette& c = pal();
    const bool done = goal_achieved(p, goal.id);
    // Short-circuits on done, so goal_affordable is asked only about goals not yet achieved.
    const bool affordable = !done && goal_affordable(p, goal);
    QFrame* f = done ? accent_card(q("goal_" + goal.id), "GREEN")
                : affordable ? accent_card(q("goal_" + goal.id), "ORANGE")
                             : card(q("goal_" + goal.id));
    list->place(f);
    QHBoxLayout* row = item_row(f);
    auto* left = new QVBoxLayout;
    left->addWidget(make_label((done ? QString::fromUtf8("✓ ") : QString()) + q(goal.name()), done ? c.GREEN : c.WHITE,
                               13, true));
    left->addWidget(make_label(q(goal.desc()), c.GRAY3, 11));
    left->addWidget(make_label(tq("eg_reqs", {{"stage", goal.min_stage},
                                             {"fans", fmt_fans(goal.min_fans)},
                                             {"cost", fmt_money(static_cast<double>(goal.cost))}}),
                               c.GRAY, 11));
    row->addLayout(left, 1);
    if (done) {
        row->addWidget(make_label(tq("achievements_done"), c.GREEN, 13, true, false));
    } else if (affordable) {
        const std::string id = goal.id;
        QPushButton* go = action_button(tq("eg_invest_btn"), app, "endgame", [&p, id] { return achieve_goal(p, id); });
        go->setObjectName(q("invest_" + goal.id));
        row->addWidget(go);
    } else {
        QLabel* missing = make_label(QString::fromUtf8("🔒 ") + q(goal_missing(p, goal)), c.GRAY, 11, false, false);
        missing->setObjectName(q("missing_" + goal.id));
        row->addWidget(missing);
    }
}

}  // namespace

BgWidget* make_merch_tab(Player& p, GameState&, PageContext& app) {
    const ThemePalette& c = pal();
    auto [page, lay] = titled_page(app, "merch_tab", "merch_title", c.PURPLE);
    // The header shows total fans and the weekly income from owned merch.
    QLabel* head = make_label(tq("fans_merch_weekly", {{"fans", fmt_fans(p.total_fans())},
                                                      {"income", fmt_money(static_cast<double>(owned_merch_income(p)))}}),
                              c.GRAY3);
    head->setObjectName("merch_income");
    lay->addWidget(head);
    lay->addWidget(make_sep());
    auto* list = new ScrollWidget;
    // Every merch item's card is built at once here, unlike the goal rows below, which are built
    // through a LazyList.
    for (const MerchItem& m : MERCH_ITEMS()) list->add(merch_card(p, app, m));
    lay->addWidget(list, 1);
    return page;
}

BgWidget* make_endgame_tab(Player& p, GameState&, PageContext& app) {
    const ThemePalette& c = pal();
    auto [page, lay] = titled_page(app, "endgame_tab", "endgame_title", c.YELLOW);
    lay->addWidget(make_label("Stage " + QString::number(p.stage) + "  |  " + q(fmt_fans(p.total_fans())) +
                                  " Fans  |  " + q(fmt_money(p.money)),
                              c.GRAY3));
    lay->addWidget(make_sep());
    auto* list = new LazyList;
    // The row builder keeps a pointer to the context and a reference to the player. set_rows may
    // call it after this function returns, so both must outlive the list.
    PageContext* ctx = &app;
    list->set_rows(ENDGAME_GOALS().size(), [list, &p, ctx](size_t i) { goal_card(list, p, *ctx, ENDGAME_GOALS()[i]); },
                   6);
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
