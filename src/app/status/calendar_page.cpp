/*
 * Builds the calendar page: a heading with the current week and city, then a tab widget with two
 * painted lists, the agenda and the tasks. KalenderTab fills one shared Lists value with the
 * agenda weeks, the task list and the year's scene events sorted by week. agenda_rows and
 * task_rows then turn these into flat Row values that point back into those vectors. row_list
 * gives each row vector to a CardList, which paints every row by its kind through paint_row and
 * shows a button on rows that name a page; the button switches to that tab.
 */
#include "app/status/calendar_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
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
#include "core/game/agenda.hpp"
#include "core/game/calendar.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/travel.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// One painted row of a list: a week's header, an entry, a note, the
// year's heading, a scene event of the year, a task section's header or a task.
struct Row {
    // Only the pointer that matches the kind is read by paint_row: week_of for week, item for
    // entry, task_of for task, event for year_event; section and note use text and colour. The
    // pointers aim into a Lists value, so they hold only while its vectors are not changed.
    enum Kind { week, entry, note, year_heading, year_event, section, task } kind;
    const AgendaWeek* week_of = nullptr;
    const AgendaItem* item = nullptr;
    const TaskEntry* task_of = nullptr;
    const AnnualEvent* event = nullptr;
    QString text = {};
    QString colour = {};
};

// Entries keep a colour value where they carry one, else a palette name.
QString entry_colour(const std::string& colour) {
    // For example "#ff8800" is used as it stands, while a name such as "GREEN" is looked up in the
    // palette.
    return colour.starts_with('#') ? q(colour) : colour_named(colour);
}

// The row vectors are filled after weeks, tasks and year, and they keep pointers to those
// elements; adding to weeks, tasks or year afterwards could move them and leave the rows pointing
// at freed memory.
struct Lists {
    std::vector<AgendaWeek> weeks;
    TaskList tasks;
    std::vector<AnnualEvent> year;
    std::vector<Row> agenda_rows, task_rows;
};

// The box is first shifted right by indent, so entries stand in from their week's header (12 for
// agenda entries, 8 for tasks). The symbol gets a column of sc(14) + 8, and the text starts 8
// further on. With a subtitle, the title sits bottom-aligned in the upper half and the subtitle
// top-aligned in the lower half. A warning turns both red.
void paint_entry(QPainter& painter, QRect box, const QString& colour, const QString& symbol, const QString& title,
                 const QString& sub, bool urgent, bool warning, int indent, const QString& ground) {
    const ThemePalette& c = pal();
    box.setLeft(box.left() + indent);
    paint_card(painter, box, ground, colour, 3, 0);
    const QRect in = box.adjusted(10, 4, -10, -4);
    paint_text(painter, QRect(in.left(), in.top(), sc(14) + 8, in.height()), symbol, colour, 14, false, Qt::AlignCenter);
    const int x = in.left() + sc(14) + 16;
    const QRect text(x, in.top(), in.right() - x, in.height());
    if (sub.isEmpty()) {
        paint_text(painter, text, title, warning ? c.RED : c.WHITE, 12, urgent);
        return;
    }
    paint_text(painter, QRect(text.left(), text.top(), text.width(), text.height() / 2), title,
               warning ? c.RED : c.WHITE, 12, urgent, Qt::AlignLeft | Qt::AlignBottom);
    paint_text(painter, QRect(text.left(), text.top() + text.height() / 2 + 1, text.width(), text.height() / 2), sub,
               warning ? c.RED : c.GRAY3, 10, false, Qt::AlignLeft | Qt::AlignTop);
}

// current_week only greys out the headers of weeks before it; the current week itself is marked by
// its own flag, with a highlighted ground, a "▶ " prefix and yellow text.
void paint_row(QPainter& painter, const QRect& box, const Row& r, int current_week) {
    const ThemePalette& c = pal();
    const FixedLooks& l = looks();
    switch (r.kind) {
        case Row::week: {
            const AgendaWeek& w = *r.week_of;
            paint_card(painter, box, w.current ? l.CAL_NOW_BG : c.PANEL2, {}, 0, 3);
            const QRect in = box.adjusted(10, 4, -10, -4);
            const QString label = (w.current ? QString("▶ ") : QString()) +
                                  tq("kal_week_label", {{"week", w.week}, {"month", w.month}, {"w", w.week_in_month}});
            paint_text(painter, in, label, w.current ? c.YELLOW : w.week < current_week ? c.GRAY3 : c.WHITE, 12,
                       w.current);
            paint_text(painter, in, q(w.city), c.GRAY3, 10, false, Qt::AlignRight | Qt::AlignVCenter);
            break;
        }
        case Row::entry: {
            const AgendaItem& it = *r.item;
            paint_entry(painter, box, entry_colour(it.colour), q(it.symbol), q(it.title), q(it.sub), it.urgent,
                        it.warning, 12, it.warning ? l.CAL_WARNING_BG : l.CAL_ENTRY_BG);
            break;
        }
        case Row::task: {
            const TaskEntry& e = *r.task_of;
            paint_entry(painter, box, entry_colour(e.colour), q(e.symbol), q(e.title), q(e.sub), true, false, 8, c.PANEL);
            break;
        }
        case Row::section:
            paint_card(painter, box, c.PANEL2, {}, 0, 3);
            paint_text(painter, box.adjusted(10, 5, -10, -5), r.text, r.colour, 12, true);
            break;
        case Row::note:
            // The "all done" note is the only note made green, and it is drawn a point larger than
            // the "no events" note.
            paint_text(painter, box, r.text, r.colour, r.colour == c.GREEN ? 13 : 12);
            break;
        case Row::year_heading:
            painter.fillRect(QRect(box.left(), box.top() + 2, box.width(), 1), QColor(c.BORDER));
            paint_text(painter, box.adjusted(0, 4, 0, 0), r.text, c.GRAY2, 11, true);
            break;
        case Row::year_event: {
            const QRect in = box.adjusted(6, 2, -6, -2);
            const QString colour = colour_named(scene_colour(std::string(r.event->type)));
            painter.setFont(painted_font(10));
            // The week column is as wide as "W00" in this font, and the number is padded to two
            // places, so week 5 shows as "W 5" and lines up with "W12".
            const int w_week = painter.fontMetrics().horizontalAdvance("W00") + 2;
            paint_text(painter, QRect(in.left(), in.top(), w_week, in.height()),
                       "W" + QString::number(r.event->week).rightJustified(2, ' '), c.GRAY3, 10);
            int x = in.left() + w_week + 8;
            paint_text(painter, QRect(x, in.top(), sc(11) + 8, in.height()), "🎉", colour, 11);
            x += sc(11) + 16;
            paint_text(painter, QRect(x, in.top(), in.right() - x, in.height()), tq(std::string(r.event->name_key)),
                       colour, 11);
            break;
        }
    }
}

// Each week's header comes before its entries. The "no events" note appears only when there are no
// weeks. The year's heading and its events always follow, so the agenda is never empty.
void agenda_rows(Lists& l) {
    const ThemePalette& c = pal();
    for (const AgendaWeek& w : l.weeks) {
        l.agenda_rows.push_back({.kind = Row::week, .week_of = &w});
        for (const AgendaItem& it : w.items) l.agenda_rows.push_back({.kind = Row::entry, .week_of = &w, .item = &it});
    }
    if (l.weeks.empty()) l.agenda_rows.push_back({.kind = Row::note, .text = tq("kal_no_events"), .colour = c.GRAY3});
    l.agenda_rows.push_back({.kind = Row::year_heading, .text = tq("tour_season_events")});
    for (const AnnualEvent& e : l.year) l.agenda_rows.push_back({.kind = Row::year_event, .event = &e});
}

// Sections come in the fixed order urgent, soon, ongoing, and a section without entries gets no
// header. The green "all done" note is added when the task list reports itself empty.
void task_rows(Lists& l) {
    const ThemePalette& c = pal();
    const std::pair<const std::vector<TaskEntry>*, std::pair<const char*, QString>> sections[] = {
        {&l.tasks.urgent, {"kal_section_urgent", c.RED}},
        {&l.tasks.soon, {"kal_section_soon", c.YELLOW}},
        {&l.tasks.ongoing, {"kal_section_ongoing", c.GREEN}},
    };
    for (const auto& [entries, title] : sections) {
        if (entries->empty()) continue;
        l.task_rows.push_back({.kind = Row::section, .text = tq(title.first), .colour = title.second});
        for (const TaskEntry& e : *entries) l.task_rows.push_back({.kind = Row::task, .task_of = &e});
    }
    if (l.tasks.empty()) l.task_rows.push_back({.kind = Row::note, .text = tq("kal_all_done"), .colour = c.GREEN});
}

// A list of the rows with the buttons of those that open a page.
CardList* row_list(const char* name, std::shared_ptr<Lists> lists, const std::vector<Row>& rows, int current_week,
                   PageContext& app) {
    auto* list = new CardList;
    list->setObjectName(name);
    // Room for a 12-point and a 10-point line plus margins, which is the two-line layout
    // paint_entry uses.
    const int height = sc(12) + sc(10) + 20;
    // rows is a member of *lists, so capturing lists keeps the referenced vector, and every
    // pointer in its rows, alive for as long as the painter exists.
    list->set_rows(rows.size(), height, 4, [lists, &rows, current_week](QPainter& painter, const QRect& box, size_t i) {
        paint_row(painter, box, rows[i], current_week);
    });
    // Only entry and task rows carry a page; every other kind gives an empty key and tab.
    auto target = [&rows](size_t i) -> std::pair<std::string, std::string> {
        const Row& r = rows[i];
        if (r.kind == Row::entry) return {r.item->button_key, r.item->tab_id};
        if (r.kind == Row::task) return {r.task_of->button_key, r.task_of->tab_id};
        return {};
    };
    list->set_button(
        sc(120), 24,
        [target, &rows](size_t i) {
            const auto [key, tab] = target(i);
            // Rows without a button key get a default RowButton.
            if (key.empty()) return RowButton{};
            const Row& r = rows[i];
            RowButton b;
            b.text = tq(key);
            b.outline = entry_colour(r.kind == Row::entry ? r.item->colour : r.task_of->colour);
            return b;
        },
        [target, &app, lists](size_t i) {
            const std::string tab = target(i).second;
            // A row without a tab does nothing when clicked.
            if (!tab.empty()) app.switch_tab(tab);
        });
    // What the list holds, for a look from outside: each row's page, in order.
    QStringList tabs;
    // One string per row, empty for rows that lead nowhere, so the property has exactly
    // rows.size() items.
    for (size_t i = 0; i < rows.size(); ++i) tabs << q(target(i).second);
    list->setProperty("targets", tabs);
    return list;
}

}  // namespace

BgWidget* KalenderTab(Player& p, GameState& gs, PageContext& app) {
    init_travel(p);
    const ThemePalette& c = pal();
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("kalender_tab");
    QVBoxLayout* col = page_column(page, 12, 8);
    col->setContentsMargins(12, 10, 12, 10);
    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("kalender_title"), c.CYAN, 17, true));
    head->addStretch();
    // A player without a current city is shown as being in "berlin".
    const std::string here = p.current_city.empty() ? std::string("berlin") : p.current_city;
    auto* where = make_label(tq("kal_week_location", {{"week", gs.current_week}, {"city", get_city_name(here)}}),
                             c.WHITE, 12, true, false);
    where->setObjectName("kal_location");
    head->addWidget(where);
    col->addLayout(head);
    col->addWidget(make_sep(c.CYAN));

    // The lists are made once, when the page is built; the painters read them.
    auto lists = std::make_shared<Lists>();
    lists->weeks = build_agenda(p, gs.current_week);
    lists->tasks = build_tasks(p, gs.current_week);
    lists->year.assign(ANNUAL_EVENTS().begin(), ANNUAL_EVENTS().end());
    // stable_sort keeps events of the same week in the order ANNUAL_EVENTS lists them.
    std::stable_sort(lists->year.begin(), lists->year.end(), [](const auto& a, const auto& b) { return a.week < b.week; });
    agenda_rows(*lists);
    task_rows(*lists);

    auto* tabs = new QTabWidget;
    tabs->setObjectName("kalender_tabs");
    set_kind(tabs, "calendar_tabs");
    // Both lists share the same Lists object; each list reads only its own row vector.
    const std::pair<const char*, QWidget*> inner[] = {
        {"kal_tab_agenda", row_list("agenda_list", lists, lists->agenda_rows, gs.current_week, app)},
        {"kal_tab_tasks", row_list("task_list", lists, lists->task_rows, gs.current_week, app)},
    };
    for (const auto& [key, list] : inner) {
        // Each list sits in a see-through holder that gives it a 12-pixel margin inside its tab.
        auto* holder = new QWidget;
        holder->setAttribute(Qt::WA_TranslucentBackground);
        auto* hcol = new QVBoxLayout(holder);
        hcol->setContentsMargins(12, 12, 12, 12);
        hcol->setSpacing(6);
        hcol->addWidget(list);
        tabs->addTab(holder, tq(key));
    }
    col->addWidget(tabs, 1);
    return page;
}

}  // namespace tv::ui
