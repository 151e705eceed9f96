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
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/base/format.hpp"
#include "core/game/event_booking.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Index 0 of the combo is the "no support" entry, so combo index i maps to SUPPORT_ACTS()[i - 1]:
// index 2 picks the second act. An index out of range, or -1 for an empty combo, books with no
// act.
void book(Player& p, GameState& gs, PageContext& app, const EventFormat& f, QComboBox* acts) {
    std::optional<SupportAct> act;
    const int i = acts->currentIndex();
    if (i > 0 && i <= int(SUPPORT_ACTS().size())) act = SUPPORT_ACTS()[size_t(i - 1)];
    const Outcome out = book_event(p, f.id, act, gs.current_week);
    show_outcome(app, out);
    // A failed booking stops after its message; only success refreshes the top bar and goes back
    // to the events tab.
    if (!out) return;
    app.update_topbar();
    app.switch_tab("events");
}

// i is the position in p.planned_events, counting every event, not only planned ones; it names the
// widgets and is the index the cancel button acts on.
QFrame* planned_card(const PlannedEvent& e, size_t i, Player& p, GameState& gs, PageContext& app, QWidget* page) {
    const ThemePalette& c = pal();
    auto* f = accent_card(QString("planned_%1").arg(i), "CYAN");
    auto* row = new QHBoxLayout(f);
    auto* col = new QVBoxLayout;
    col->addWidget(make_label(q(e.name), c.WHITE, 13, true));
    // Weeks left never drop below zero: planned for week 12, at week 10 it shows 2, at week 14 it
    // shows 0.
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
    set_kind(cancel, "danger");
    // The click handler captures pointers, so the player and the context must outlive the button.
    Player* pp = &p;
    PageContext* ap = &app;
    // With page as the context, the connection ends when the page is destroyed; guarded wraps the
    // handler under the given name.
    QObject::connect(cancel, &QPushButton::clicked, page, guarded("EventsTab.cancel", [pp, ap, i] {
                         // When the check fails, the player is asked first, with the fee; once the
                         // check passes, the event is cancelled without a question. The event is
                         // read by index at click time.
                         if (!check_cancel_planned_event(*pp, i)) {
                             const PlannedEvent& e = pp->planned_events[i];
                             const Question question{
                                 tq("event_cancel_q_title", {{"name", e.name}}),
                                 tq("event_cancel_q_text", {{"fee", fmt_money(event_cancel_fee(e))}}),
                                 tq("event_cancel_btn")};
                             if (!ask_first(ap->dialog_parent(), question)) return;
                         }
                         const Outcome out = cancel_planned_event(*pp, i);
                         show_outcome(*ap, out);
                         if (!out) return;
                         ap->update_topbar();
                         ap->switch_tab("events");
                     }));
    row->addWidget(cancel);
    return f;
}

QFrame* result_card(const PlannedEvent& e, int n) {
    const ThemePalette& c = pal();
    // Zero profit is drawn red but still gets the "+" below, since that test is >= 0.
    const QString col = e.profit > 0 ? c.GREEN : c.RED;
    auto* f = card(QString("result_%1").arg(n));
    auto* row = new QHBoxLayout(f);
    row->addWidget(make_label(q(e.shown_name()), c.GRAY2, 12, true, false), 1);
    QString res = "?";
    if (e.result) {
        // Known result codes show their translated text, unknown codes their raw text, and a
        // missing result shows "?".
        static const std::vector<std::pair<std::string, std::string>> keys{
            {"GREAT", "event_result_great"}, {"OK", "event_result_ok"}, {"WEAK", "event_result_weak"},
            {"PROBLEM", "event_result_problem"}};
        res = q(*e.result);
        for (const auto& [k, key] : keys)
            if (k == *e.result) res = tq(key);
    }
    row->addWidget(make_label(res, col, 12, false, false));
    // Cutting through long long drops the fraction toward zero: 123.9 becomes 123 and -45.7
    // becomes -45.
    const double whole = static_cast<double>(static_cast<long long>(e.profit));
    auto* pr = make_label((e.profit >= 0 ? "+" : "") + q(fmt_money_whole(whole)), col, 12, true, false);
    pr->setObjectName(QString("result_profit_%1").arg(n));
    row->addWidget(pr);
    return f;
}

QFrame* format_card(const EventFormat& f, Player& p, GameState& gs, PageContext& app, QComboBox* acts) {
    const ThemePalette& c = pal();
    auto* fc = card(QString("format_%1").arg(q(f.id)));
    auto* row = new QHBoxLayout(fc);
    auto* col = new QVBoxLayout;
    col->addWidget(make_label(q(f.name()), c.WHITE, 13, true));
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
    Player* pp = &p;
    GameState* gp = &gs;
    PageContext* ap = &app;
    // The format is copied into the lambda, so the button does not depend on where f lives; acts
    // is shared, so each booking reads the selection at click time.
    const EventFormat fmt = f;
    auto* b = orange_btn(tq("event_book_btn"), [pp, gp, ap, fmt, acts] { book(*pp, *gp, *ap, fmt, acts); });
    b->setObjectName(QString("event_book_%1").arg(q(f.id)));
    // Booking is open only with enough money: 500 against a cost of 500 is enough.
    b->setEnabled(p.money >= f.cost);
    row->addWidget(b);
    return fc;
}

QComboBox* support_acts() {
    auto* acts = new QComboBox;
    acts->setObjectName("support_combo");
    // This first entry shifts every act one index up, which book undoes.
    acts->addItem(tq("event_no_support"));
    for (const auto& a : SUPPORT_ACTS())
        acts->addItem(tq("event_support_draw", {{"act", a.name}, {"cost", fmt_money(a.cost)}, {"draw", a.draw}}));
    return acts;
}

}  // namespace

BgWidget* make_events_tab(Player& p, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    auto* page = new BgWidget(page_home(app));
    page->setObjectName("events_tab");
    QVBoxLayout* lay = page_column(page);
    page_header(lay, tq("tour_events"), c.ORANGE);
    lay->addWidget(make_label(tq("capital_stage", {{"money", fmt_money(p.money)}, {"stage", p.stage}}), c.GRAY3, 12));

    // The header appears only when at least one event is still planned.
    const bool any_planned = std::any_of(p.planned_events.begin(), p.planned_events.end(),
                                         [](const PlannedEvent& e) { return e.status == "planned"; });
    if (any_planned) {
        section_header(lay, tq("plan_planned_events"), c.CYAN);
        // The loop runs over every index, so i stays the event's position in planned_events for
        // cancelling.
        for (size_t i = 0; i < p.planned_events.size(); ++i)
            if (p.planned_events[i].status == "planned")
                lay->addWidget(planned_card(p.planned_events[i], i, p, gs, app, page));
    }

    std::vector<const PlannedEvent*> played;
    for (const auto& e : p.planned_events)
        if (e.status == "played") played.push_back(&e);
    if (!played.empty()) {
        section_header(lay, tq("event_last_results"), c.GRAY2);
        int n = 0;
        // Walks the played events from the end of the list, at most three; n numbers the cards 0
        // to 2, with 0 the last in the list.
        for (auto it = played.rbegin(); it != played.rend() && n < 3; ++it, ++n) lay->addWidget(result_card(**it, n));
    }

    section_header(lay, tq("events_book"), c.YELLOW);
    lay->addWidget(make_label(tq("event_support_label"), c.GRAY3, 12));
    QComboBox* acts = support_acts();
    lay->addWidget(acts);
    lay->addWidget(make_sep());

    auto* list = new ScrollWidget;
    // Only formats whose min_stage the player has reached are listed.
    for (const EventFormat& f : EVENT_FORMATS())
        if (f.min_stage <= p.stage) list->add(format_card(f, p, gs, app, acts));
    lay->addWidget(list, 1);
    return page;
}

}  // namespace tv::ui
