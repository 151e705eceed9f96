/*
 * Builds the finance page as a tab widget with an overview tab built at once and three history
 * tabs (weeks, months, years) built only when first opened. The overview stacks the balance box,
 * the cost row, the recent movements list, the running loans with their repay buttons and the loan
 * offers with their take buttons. Taking a loan reports its outcome and then switches back to the
 * finance tab a moment later, which shows fresh figures. Each history tab turns the player's
 * finance history into period rows and shows them as a BarChart, a table and a line of sums.
 * RecentList paints its own rows and keeps their heights for the last width asked, dropping them
 * when the font or style changes.
 */
#include "app/status/finance_page.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "app/frame/bg_widget.hpp"
#include "app/frame/card_list.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/growth/loans.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// fmt_money is used where cents may matter. The euros helper goes through fmt_money_whole instead.
QString money(double v) { return q(fmt_money(v)); }
QString euros(double v) { return q(fmt_money_whole(v)); }
// Zero and positive values get a leading "+". Negative values keep whatever sign the formatter
// writes.
QString signed_euros(double v) { return (v >= 0 ? "+" : "") + euros(v); }

// Hands back the same label, so a label can be named inside an addWidget call.
QLabel* named(QLabel* l, const char* name) {
    l->setObjectName(name);
    return l;
}

QWidget* balance_box(const Player& p) {
    const ThemePalette& c = pal();
    QFrame* box = card("balance_box", "stripe", "balance");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 10, 14, 10);
    auto* left = new QVBoxLayout;
    left->addWidget(make_label(tq("finanzen_balance"), c.GRAY3, 13, true));
    // The balance is green at zero or above and red below zero. Total earned is always green.
    left->addWidget(named(make_label(money(p.money), p.money >= 0 ? c.GREEN : c.RED, 20, true), "balance"));
    row->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(make_label(tq("finanzen_total_earned"), c.GRAY3, 12, true));
    right->addWidget(make_label(money(p.total_earned), c.GREEN, 14, true));
    row->addLayout(right);
    return box;
}

// Lays out three caption/value pairs side by side. The loan line is red only when the weekly sum
// is above zero. The monthly total is red above 80 and yellow at 80 or below.
QHBoxLayout* cost_row(const Player& p) {
    const ThemePalette& c = pal();
    const double weekly = loan_weekly_sum(p);
    const double total = monthly_total(p);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // The lambda captures row and the palette by reference. It is only called within this
    // function, while both still exist.
    auto pair = [&](const char* key, const QString& value, const QString& colour, const char* name) {
        auto* l = new QHBoxLayout;
        l->addWidget(make_label(tq(key), c.GRAY3, 12, false, false));
        l->addWidget(named(make_label(value, colour, 13, true, false), name));
        row->addLayout(l);
    };
    pair("finance_monthly_costs", money(p.monthly_costs), c.ORANGE, "monthly_costs");
    pair("finance_loan_weekly", money(weekly), weekly > 0 ? c.RED : c.GRAY3, "loan_weekly");
    pair("finance_total_monthly", money(total), total > 80 ? c.RED : c.YELLOW, "monthly_total");
    row->addStretch();
    return row;
}

void add_recent(QVBoxLayout* col, const Player& p) {
    const ThemePalette& c = pal();
    // Category and text in the language the page is built in: a switch
    // rebuilds the page and relabels them.
    std::vector<RecentLine> recent = recent_lines(p);
    // With no movements the section is left out entirely: no heading, no list, no separator.
    if (recent.empty()) return;
    col->addWidget(make_label(tq("finanzen_last_transactions"), c.GRAY2, 13, true));
    auto* list = new RecentList(std::move(recent));
    list->setObjectName("recent_list");
    col->addWidget(list);
    col->addWidget(make_sep());
}

void add_loans(QVBoxLayout* col, Player& p, PageContext& app) {
    const ThemePalette& c = pal();
    // The heading appends the loan count and a fixed "/3", the same cap that add_offers checks.
    // For example, two loans give "…2/3):".
    col->addWidget(make_label(tq("finanzen_active_loans") + QString::number(p.loans.size()) + "/3):", c.GRAY2, 13, true));
    // The placeholder only appears for an empty list, in which case the loop below adds nothing.
    if (p.loans.empty()) col->addWidget(named(make_label(tq("finanzen_no_loans"), c.GRAY3, 12), "no_loans"));
    for (const ActiveLoan& loan : p.loans) {
        QFrame* box = card("loan_" + q(loan.id), "stripe", "loan");
        col->addWidget(box);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 8, 12, 8);
        auto* facts = new QVBoxLayout;
        // The local string hides the named() helper for the rest of the loop body.
        const std::string named = loan_name(loan);
        // The title falls back in order: the loan's name, then its id, then a translated "unnamed"
        // text.
        const QString name = !named.empty() ? q(named) : !loan.id.empty() ? q(loan.id) : tq("loan_unnamed");
        facts->addWidget(make_label(name, c.WHITE, 13, true));
        facts->addWidget(make_label(tq("remaining") + money(loan.remaining), c.RED, 12));
        facts->addWidget(make_label(tq("finance_loan_per_week", {{"amount", fmt_money(loan.weekly_payment)}}),
                                    c.ORANGE, 12));
        facts->addWidget(make_label(tq("finance_loan_remaining", {{"weeks", loan.weeks_left}}), c.GRAY3, 11));
        row->addLayout(facts, 1);
        Player* pl = &p;
        // The id is copied because the lambda outlives the loop's reference to the loan. Repaying
        // looks the loan up again by this id.
        const std::string id = loan.id;
        QPushButton* repay = action_button(tq("finance_repay_full"), app, "finanzen",
                                           [pl, id] { return repay_loan(*pl, id); }, false);
        repay->setObjectName("repay_" + q(loan.id));
        row->addWidget(repay, 0, Qt::AlignVCenter);
    }
}

QPushButton* take_button(QWidget* page, Player& p, PageContext& app, const std::string& id) {
    PageContext* ctx = &app;
    Player* pl = &p;
    // A QPointer goes null once the page is destroyed. This lets the delayed callback tell whether
    // the page still exists.
    QPointer<QWidget> home(page);
    auto* b = orange_btn(tq("finance_take_loan"), [ctx, pl, id, home] {
        const Outcome out = take_loan(*pl, id);
        show_outcome(*ctx, out);
        // The outcome is shown whether the loan was granted or refused. The top bar is refreshed
        // only when the outcome converts to true.
        if (out) ctx->update_topbar();
        // The page is built again a moment later, refusal or not; a page the
        // player has left by then takes its timer with it.
        QTimer::singleShot(50, home.data(), [ctx, home] {
            // The switch happens only if the page still exists and is visible. A page that was
            // hidden by then triggers nothing.
            if (home && home->isVisible()) ctx->switch_tab("finanzen", true);
        });
    });
    b->setObjectName("take_" + q(id));
    return b;
}

void add_offers(QVBoxLayout* col, QWidget* page, Player& p, PageContext& app) {
    const ThemePalette& c = pal();
    col->addWidget(make_label(tq("finanzen_loan_title"), c.GRAY2, 13, true));
    // At three or more loans, only the limit notice is shown and no offers are listed.
    if (p.loans.size() >= 3) {
        col->addWidget(named(make_label(tq("finanzen_max_loans"), c.RED, 12), "max_loans"));
        return;
    }
    for (const OfferView& o : loan_offers(p)) {
        // One flag decides four things: the card's kind property, the title colour, the colour of
        // the requirement line, and whether a take button or a closed label fills the right side.
        const bool open = o.available();
        QFrame* box = card("offer_" + q(o.option.id), "offer_card", open ? "open" : "closed");
        col->addWidget(box);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 8, 12, 8);
        auto* facts = new QVBoxLayout;
        facts->addWidget(make_label(q(o.option.name), open ? c.WHITE : c.GRAY3, 13, true));
        // The rate is shown as a whole percent, rounded half to even. For example, 0.125 becomes
        // 12.5 and then 12.
        facts->addWidget(make_label(tq("finance_loan_info", {{"amount", fmt_money(o.option.amount)},
                                                             {"rate", round_half_even_int(o.option.rate * 100)},
                                                             {"weeks", o.option.weeks},
                                                             {"weekly", fmt_money(o.weekly)}}),
                                    c.GRAY3, 11));
        QStringList needs;
        // A requirement is listed only when its minimum is above zero. Listed requirements are
        // joined with " · ".
        if (o.option.min_stage > 0) needs << tq("fin_needs_stage", {{"n", o.option.min_stage}});
        if (o.option.min_rep > 0) needs << tq("fin_needs_rep", {{"n", round_half_even_int(o.option.min_rep)}});
        if (!needs.isEmpty())
            facts->addWidget(make_label(tq("finance_req_prefix") + needs.join(" · "), open ? c.GRAY3 : c.RED, 10));
        if (o.active) facts->addWidget(make_label(tq("finance_already_active"), c.YELLOW, 10));
        row->addLayout(facts, 1);
        if (open) {
            row->addWidget(take_button(page, p, app, o.option.id), 0, Qt::AlignVCenter);
        } else {
            // A closed offer shows "locked" when locked is set. Otherwise it is closed because a
            // loan of that kind is already running.
            auto* l = make_label(tq(o.locked ? "finance_locked" : "finance_active_loan"), c.GRAY3, 10, false, false);
            l->setObjectName("closed_" + q(o.option.id));
            row->addWidget(l, 0, Qt::AlignVCenter);
        }
    }
}

// scroll_area_column sets col through its first argument, so col can be used only after that call.
// The order of the adds below is the top-to-bottom order on screen.
QWidget* overview_tab(QWidget* page, Player& p, PageContext& app) {
    const ThemePalette& c = pal();
    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = scroll_area_column(col, 8, 16, 14);
    col->addWidget(make_label(tq("finanzen_title"), c.YELLOW, 18, true));
    col->addWidget(make_sep(c.YELLOW));
    col->addWidget(balance_box(p));
    col->addLayout(cost_row(p));
    col->addWidget(make_sep());
    add_recent(col, p);
    add_loans(col, p, app);
    col->addWidget(make_sep());
    // The outer page, not the scroll area, is passed down. The take buttons watch the page and
    // time their switch against it.
    add_offers(col, page, p, app);
    col->addStretch();
    return scroll;
}

// The table has eight columns, matching the eight cells built per row. Cells are read-only and
// clicks select whole rows. The period column fits its content and the other columns share the
// remaining width.
QTableWidget* period_table(const std::vector<PeriodRow>& rows) {
    const ThemePalette& c = pal();
    auto* table = new QTableWidget(int(rows.size()), 8);
    table->setObjectName("period_table");
    set_kind(table, "finance_table");
    table->setHorizontalHeaderLabels({tq("fin_col_zeitraum"), tq("fin_col_einnahmen"), tq("fin_col_ausgaben"),
                                      tq("fin_col_netto"), tq("fin_col_gigs"), tq("fin_col_remix"), tq("fin_col_streaming"),
                                      tq("fin_col_resident")});
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int i = 0; i < int(rows.size()); ++i) {
        const PeriodRow& r = rows[size_t(i)];
        // Streaming keeps cents through money(). Every other figure is whole euros, and net
        // carries an explicit sign.
        const QStringList cells = {q(r.label),          euros(r.total_in),     euros(r.total_out),
                                   signed_euros(r.net), euros(r.gig_income),   euros(r.remix_income),
                                   money(r.streaming), euros(r.resident)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Only column 3, the net, is coloured: green at zero or above, red below.
            if (col == 3) item->setForeground(QColor(r.net >= 0 ? c.GREEN : c.RED));
            table->setItem(i, col, item);
        }
    }
    return table;
}

QWidget* history_tab(const char* name, const std::vector<PeriodRow>& rows, const char* title_key) {
    const ThemePalette& c = pal();
    auto* tab = new QWidget;
    tab->setObjectName(name);
    set_kind(tab, "transparent");
    auto* col = new QVBoxLayout(tab);
    col->setContentsMargins(12, 12, 12, 12);
    col->setSpacing(8);
    // With no periods, the tab shows only a notice. No chart, table or sums are built.
    if (rows.empty()) {
        col->addWidget(named(make_label(tq("finance_no_data"), c.GRAY3, 12), "no_data"));
        col->addStretch();
        return tab;
    }
    col->addWidget(make_label(tq(title_key), c.YELLOW, 13, true));
    col->addWidget(make_sep(c.YELLOW));
    col->addWidget(new BarChart(rows));
    col->addWidget(make_sep());
    col->addWidget(period_table(rows), 1);
    double in = 0, out = 0;
    // The comma operator adds both totals in one loop statement.
    for (const PeriodRow& r : rows) in += r.total_in, out += r.total_out;
    auto* sums = new QHBoxLayout;
    sums->setSpacing(16);
    sums->addWidget(make_label(tq("total_income_var", {{"amount", fmt_money_whole(in)}}), c.GREEN, 11, true, false));
    sums->addWidget(make_label(tq("total_expenses", {{"amount", fmt_money_whole(out)}}), c.RED, 11, true, false));
    // For example, 1200 in and 1500 out gives a net of -300, drawn in red. A net of exactly zero
    // is drawn green, with a "+".
    sums->addWidget(named(make_label(tq("fin_net_line", {{"amount", signed_euros(in - out).toStdString()}}), in - out >= 0 ? c.GREEN : c.RED, 12, true,
                                     false),
                          "period_net"));
    sums->addStretch();
    col->addLayout(sums);
    return tab;
}

}  // namespace

BarChart::BarChart(std::vector<PeriodRow> rows, QWidget* parent) : QWidget(parent), rows_(std::move(rows)) {
    setObjectName("bar_chart");
    // The height is held between 180 and 200 pixels, so the chart cannot crowd out the table below
    // it.
    setMinimumHeight(180);
    setMaximumHeight(200);
}

void BarChart::paintEvent(QPaintEvent*) {
    if (rows_.empty()) return;
    const ThemePalette& c = pal();
    const int w = width();
    const int h = height();
    // Every coordinate comes from bar_layout for the current size. The chart therefore redraws
    // correctly after a resize.
    const BarLayout g = bar_layout(rows_, w, h);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(c.BG));
    painter.setPen(QColor(c.BORDER));
    // The zero line runs from x 50 to 10 pixels short of the right edge, leaving the left margin
    // for the scale labels.
    painter.drawLine(50, g.zero_y, w - 10, g.zero_y);
    QFont small("Courier New");
    small.setPointSize(7);
    painter.setFont(small);
    painter.setPen(QColor(c.GRAY3));
    // The same scale value is shown twice: signed above the line and negated below it. For
    // example, 500 gives "+500…" on top and the euros text of -500 underneath.
    painter.drawText(2, g.upper_label_y, signed_euros(double(g.scale_label)));
    painter.drawText(2, g.lower_label_y, euros(-double(g.scale_label)));
    for (size_t i = 0; i < g.groups.size(); ++i) {
        const BarGroup& b = g.groups[i];
        // Either bar may be absent for a period. The net dot is drawn only when the layout gives
        // it a y position.
        if (b.in_bar) painter.fillRect(b.in_bar->x, b.in_bar->y, b.in_bar->w, b.in_bar->h, QColor(c.GREEN));
        if (b.out_bar) painter.fillRect(b.out_bar->x, b.out_bar->y, b.out_bar->w, b.out_bar->h, QColor(c.RED));
        if (b.dot_y) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(b.net_positive ? c.CYAN : c.ORANGE));
            painter.drawEllipse(QPoint(*b.dot_x, *b.dot_y), 3, 3);
        }
        painter.setPen(QColor(c.GRAY3));
        // Group i takes its label from rows_[i], so the layout's groups must line up one to one
        // with the rows.
        painter.drawText(b.label_x, h - 5, q(rows_[i].label));
    }
    QFont legend("Courier New");
    legend.setPointSize(8);
    painter.setFont(legend);
    struct Key {
        int y;
        QString colour;
        const char* text;
    };
    // The legend sits 110 pixels in from the right edge. Income and expense squares are at y 5 and
    // 20, and the cyan net dot is drawn below them at y 32.
    for (const Key& k : {Key{5, c.GREEN, "fin_col_einnahmen"}, Key{20, c.RED, "fin_col_ausgaben"}}) {
        painter.fillRect(w - 110, k.y, 10, 10, QColor(k.colour));
        painter.setPen(QColor(k.colour));
        painter.drawText(w - 97, k.y + 9, tq(k.text));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(c.CYAN));
    painter.drawEllipse(w - 115, 32, 6, 6);
    painter.setPen(QColor(c.CYAN));
    painter.drawText(w - 97, 42, tq("fin_col_netto"));
}

// Painted rows: fifteen rows of three labels each cost more than the rest
// of the page.
RecentList::RecentList(std::vector<RecentLine> lines, QWidget* parent) : QWidget(parent), lines_(std::move(lines)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width makes layouts ask heightForWidth, so the list grows as its wrapped text
    // needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString RecentList::amount_text(size_t row) const {
    const double amount = lines_[row].amount;
    return (amount >= 0 ? "+" : "") + money(amount);
}

// The category column is the widest category plus a pad on each side. The amount column is the
// widest amount. The text gets the rest after four pads. For example, width 600, pad 7, widest
// category 80 and widest amount 70 give category 94 and text max(84, 600-28-94-70) = 408.
RecentList::Columns RecentList::columns(int width) const {
    const QFontMetrics text(painted_font(11)), amount(painted_font(12, true));
    Columns cols;
    cols.pad = text.averageCharWidth();
    for (size_t i = 0; i < lines_.size(); ++i) {
        cols.category = std::max(cols.category, text.horizontalAdvance(q(lines_[i].category)));
        cols.amount = std::max(cols.amount, amount.horizontalAdvance(amount_text(i)));
    }
    cols.category += 2 * cols.pad;
    // The text keeps room for a dozen characters however narrow the list.
    cols.text = std::max(12 * cols.pad, width - 4 * cols.pad - cols.category - cols.amount);
    return cols;
}

// The cache is used only when the width matches. For example, a line height of 16 and text
// wrapping to 48 pixels gives a row of 48 + 8 + 1 = 57.
const std::vector<int>& RecentList::row_heights(int width) const {
    if (width == heights_width_) return heights_;
    const QFontMetrics text(painted_font(11)), amount(painted_font(12, true));
    const Columns cols = columns(width);
    const int line = std::max(text.height(), amount.height());
    heights_.clear();
    for (const RecentLine& l : lines_) {
        // The 100000 height only stands in for "unbounded", so the bounding rect reports the full
        // wrapped height.
        const QRect need = text.boundingRect(QRect(0, 0, cols.text, 100000), Qt::TextWordWrap, q(l.text));
        heights_.push_back(std::max(line, need.height()) + line / 2 + 1);
    }
    heights_width_ = width;
    return heights_;
}

int RecentList::heightForWidth(int width) const {
    int total = 0;
    for (int h : row_heights(width)) total += h;
    return total;
}

// The hint width is the minimum width, and the hint height is what the rows need at that width.
QSize RecentList::sizeHint() const {
    const QSize least = minimumSizeHint();
    return {least.width(), heightForWidth(least.width())};
}

QSize RecentList::minimumSizeHint() const {
    // At width 0 the leftover is negative, so the text column falls to its twelve-pad floor. The
    // minimum width is then 16 pads plus the category and amount columns.
    const Columns cols = columns(0);
    const int width = 4 * cols.pad + cols.category + cols.text + cols.amount;
    return {width, heightForWidth(width)};
}

void RecentList::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // A font or style change changes the metrics. Resetting the cache width to -1, which no
        // real width can equal, forces new heights. updateGeometry makes the layouts ask again.
        heights_width_ = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void RecentList::paintEvent(QPaintEvent*) {
    const ThemePalette& c = pal();
    QPainter painter(this);
    const Columns cols = columns(width());
    // Painting reads the same cached heights that the layout reserved, so rows fill exactly the
    // space given.
    const std::vector<int>& heights = row_heights(width());
    const int line = QFontMetrics(painted_font(11)).height();
    int top = 0;
    for (size_t row = 0; row < lines_.size(); ++row) {
        const RecentLine& e = lines_[row];
        const QRect box(0, top, width(), heights[row]);
        top += heights[row];
        painter.fillRect(box, QColor(c.PANEL));
        painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), QColor(c.BORDER));
        // The quarter-line insets at the top and bottom, plus the 1-pixel border, use up the half
        // line plus 1 that row_heights added to each row.
        const QRect in = box.adjusted(cols.pad, line / 4, -cols.pad, -1 - line / 4);
        painter.setFont(painted_font(11));
        painter.setPen(QColor(c.GRAY3));
        painter.drawText(QRect(in.left(), in.top(), cols.category, in.height()), Qt::AlignLeft | Qt::AlignTop,
                         q(e.category));
        painter.drawText(QRect(in.left() + cols.category, in.top(), cols.text, in.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, q(e.text));
        painter.setFont(painted_font(12, true));
        painter.setPen(QColor(e.amount >= 0 ? c.GREEN : c.RED));
        // The amount box ends at the inner right edge, so amounts are right-aligned in one column.
        painter.drawText(QRect(in.right() + 1 - cols.amount, in.top(), cols.amount, in.height()),
                         Qt::AlignRight | Qt::AlignTop, amount_text(row));
    }
}

BgWidget* make_finance_tab(Player& p, GameState&, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("finance_tab");
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget;
    tabs->setObjectName("finance_tabs");
    tabs->setDocumentMode(true);
    tabs->tabBar()->setExpanding(true);
    set_kind(tabs, "finance_tabs");
    lay->addWidget(tabs);
    tabs->addTab(overview_tab(page, p, app), tq("finance_tab_overview"));
    // The history views are built when first opened: the overview is what
    // a visit shows, and the three tables with their charts would double
    // the time the page takes to come up.
    struct View {
        const char* name;
        std::vector<PeriodRow> (*periods)(const std::vector<FinanceHistoryRow>&);
        const char* title;
        const char* tab;
    };
    // Static storage keeps the table alive after this function returns. The tab-change handler
    // reads views[index - 1] long afterwards, without capturing it.
    static const View views[] = {{"weeks_tab", week_periods, "finance_period_12w", "finance_tab_weeks"},
                                 {"months_tab", month_periods, "finance_period_12m", "finance_tab_months"},
                                 {"years_tab", year_periods, "finance_period_years", "finance_tab_years"}};
    for (const View& v : views) {
        // Each history tab starts as an empty holder with a margin-free layout. Its content is
        // added on first opening.
        auto* holder = new QWidget;
        holder->setObjectName(QString(v.name) + "_holder");
        set_kind(holder, "transparent");
        auto* hl = new QVBoxLayout(holder);
        hl->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, tq(v.tab));
    }
    Player* pl = &p;
    // Using the page as the connection context ends the connection when the page is destroyed.
    QObject::connect(tabs, &QTabWidget::currentChanged, page, guarded("FinanceTab.view", [tabs, pl](int index) {
                         // Index 0 is the overview, which is already built. Indices 1 to 3 map to
                         // views[0] to views[2].
                         if (index < 1 || index > 3) return;
                         QWidget* holder = tabs->widget(index);
                         if (!holder || holder->property("built").toBool()) return;
                         // The property is set before building, so revisiting the tab never builds
                         // a second copy.
                         holder->setProperty("built", true);
                         const View& v = views[index - 1];
                         holder->layout()->addWidget(history_tab(v.name, v.periods(pl->finance_history), v.title));
                     }));
    return page;
}

}  // namespace tv::ui
