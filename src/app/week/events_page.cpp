// The player's own events: those planned (with a cancel button), the last
// results, and the formats open at the player's stage with their break-even.

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/bg_widget.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/base/format.hpp"
#include "core/game/event_booking.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

QFrame* card(const QString& name, const QString& border) {
    auto* f = new QFrame;
    f->setObjectName(name);
    f->setStyleSheet(QString("QFrame#%1{background:%2;border:1px solid %3;border-radius:4px;}").arg(name, pal().PANEL, border));
    return f;
}

void book(Player& p, GameState& gs, TonvelarApp& app, const EventFormat& f, QComboBox* acts) {
    std::optional<SupportAct> act;
    const int i = acts->currentIndex();
    if (i > 0 && i <= int(SUPPORT_ACTS().size())) act = SUPPORT_ACTS()[size_t(i - 1)];
    const Outcome out = book_event(p, f.id, act, gs.current_week);
    show_outcome(app, out);
    if (!out) return;
    app.update_topbar();
    app.switch_tab("events");
}

}  // namespace

BgWidget* make_events_tab(Player& p, GameState& gs, TonvelarApp& app) {
    const ThemePalette& c = pal();
    auto* page = new BgWidget(page_home(app));
    page->setObjectName("events_tab");
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(8);
    lay->addWidget(make_label(tq("tour_events"), c.ORANGE, 15, true));
    lay->addWidget(make_sep(c.ORANGE));
    lay->addWidget(make_label(tq("capital_stage", {{"money", fmt_money(p.money)}, {"stage", p.stage}}), c.GRAY3, 12));

    Player* pp = &p;
    TonvelarApp* ap = &app;
    const bool any_planned = std::any_of(p.planned_events.begin(), p.planned_events.end(),
                                         [](const PlannedEvent& e) { return e.status == "planned"; });
    if (any_planned) {
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("plan_planned_events"), c.CYAN, 13, true));
        for (size_t i = 0; i < p.planned_events.size(); ++i) {
            const PlannedEvent& e = p.planned_events[i];
            if (e.status != "planned") continue;
            auto* f = card(QString("planned_%1").arg(i), c.CYAN);
            auto* row = new QHBoxLayout(f);
            auto* col = new QVBoxLayout;
            col->addWidget(make_label(q(e.name), c.WHITE, 13, true));
            auto* left = make_label(tq("event_weeks_left", {{"w", e.week_planned},
                                                             {"left", std::max(0, e.week_planned - gs.current_week)},
                                                             {"be", e.break_even_attendance()}}),
                                    c.CYAN, 11);
            left->setObjectName(QString("planned_info_%1").arg(i));
            col->addWidget(left);
            row->addLayout(col, 1);
            auto* cancel = new QPushButton(btn_text(tq("event_cancel_btn")));
            cancel->setObjectName(QString("event_cancel_%1").arg(i));
            cancel->setFixedWidth(90);
            cancel->setStyleSheet(btn_style("#3A1A1A", c.RED, "#4A2020", c.RED, true));
            QObject::connect(cancel, &QPushButton::clicked, page, guarded("EventsTab.cancel", [pp, ap, i] {
                                 const Outcome out = cancel_planned_event(*pp, i);
                                 show_outcome(*ap, out);
                                 if (!out) return;
                                 ap->update_topbar();
                                 ap->switch_tab("events");
                             }));
            row->addWidget(cancel);
            lay->addWidget(f);
        }
    }

    std::vector<const PlannedEvent*> played;
    for (const auto& e : p.planned_events)
        if (e.status == "played") played.push_back(&e);
    if (!played.empty()) {
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("event_last_results"), c.GRAY2, 13, true));
        int n = 0;
        for (auto it = played.rbegin(); it != played.rend() && n < 3; ++it, ++n) {
            const PlannedEvent& e = **it;
            const QString col = e.profit > 0 ? c.GREEN : c.RED;
            auto* f = card(QString("result_%1").arg(n), c.BORDER);
            auto* row = new QHBoxLayout(f);
            row->addWidget(make_label(q(e.name), c.GRAY2, 12, true, false), 1);
            QString res = "?";
            if (e.result) {
                static const std::vector<std::pair<std::string, std::string>> keys{
                    {"GREAT", "event_result_great"}, {"OK", "event_result_ok"}, {"WEAK", "event_result_weak"},
                    {"PROBLEM", "event_result_problem"}};
                res = q(*e.result);
                for (const auto& [k, key] : keys)
                    if (k == *e.result) res = tq(key);
            }
            row->addWidget(make_label(res, col, 12, false, false));
            const long long whole = static_cast<long long>(e.profit);
            auto* pr = make_label((e.profit >= 0 ? "+" : "") + QString::number(whole) + "€", col, 12, true, false);
            pr->setObjectName(QString("result_profit_%1").arg(n));
            row->addWidget(pr);
            lay->addWidget(f);
        }
    }

    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("events_book"), c.YELLOW, 13, true));
    lay->addWidget(make_label(tq("event_support_label"), c.GRAY3, 12));
    auto* acts = new QComboBox;
    acts->setObjectName("support_combo");
    acts->addItem(tq("event_no_support"));
    for (const auto& a : SUPPORT_ACTS())
        acts->addItem(q(a.name) + " — " + q(fmt_money(a.cost)) + QString(" (+%1 Draw)").arg(a.draw));
    lay->addWidget(acts);
    lay->addWidget(make_sep());

    auto* list = new ScrollWidget;
    for (const EventFormat& f : EVENT_FORMATS()) {
        if (f.min_stage > p.stage) continue;
        auto* fc = card(QString("format_%1").arg(q(f.id)), c.BORDER);
        auto* row = new QHBoxLayout(fc);
        auto* col = new QVBoxLayout;
        col->addWidget(make_label(q(f.name), c.WHITE, 13, true));
        col->addWidget(make_label(tq("events_cost_info", {{"cost", fmt_money(f.cost)},
                                                          {"capacity", f.capacity},
                                                          {"ticket", fmt_money(f.ticket)},
                                                          {"risk", static_cast<long long>(f.risk * 100 + 0.5)}}),
                                  c.GRAY3, 11));
        const FormatBreakEven be = format_break_even(f);
        auto* bl = make_label(tq("events_breakeven", {{"be", be.tickets}, {"profit", fmt_money(be.full_house_profit)}}),
                              c.CYAN, 10);
        bl->setObjectName(QString("breakeven_%1").arg(q(f.id)));
        col->addWidget(bl);
        row->addLayout(col, 1);
        GameState* gp = &gs;
        const EventFormat fmt = f;
        auto* b = orange_btn(tq("event_book_btn"), [pp, gp, ap, fmt, acts] { book(*pp, *gp, *ap, fmt, acts); });
        b->setObjectName(QString("event_book_%1").arg(q(f.id)));
        b->setEnabled(p.money >= f.cost);
        row->addWidget(b);
        list->add(fc);
    }
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
