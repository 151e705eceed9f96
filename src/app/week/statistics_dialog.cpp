/*
 * Draws the statistics dialog's charts into images and shows them in a modal dialog.
 * render_stats_chart takes a window of the latest weekly snapshots and builds one of four charts:
 * the player's fans, stacked weekly income, reputation, or up to five players' fans. axes lays out
 * the plot rectangle and grid and returns the Frame that maps data to pixels; lines, the bar loop
 * and legend then draw into that frame. StatsDialog keeps the chosen chart and range and redraws
 * through render whenever either changes or the chart label is resized, so the picture fits the
 * label's current size.
 */
#include "app/week/statistics_dialog.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/screen_fit.hpp"
#include "app/week/planning_pages.hpp"
#include "core/base/format.hpp"
#include "core/game/game_state.hpp"
#include "core/growth/loans.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// The chart colours are read once, when the file's statics are initialised, and every chart shares
// them.
const QColor CHART_BG(chart_looks().BG);
const QColor FRAME(chart_looks().FRAME);
const QColor TEXT(chart_looks().TEXT);
const QColor GRID(chart_looks().GRID);

// One line of a chart: legend label, colour, pen width in pixels and one y value per x position.
// lines() indexes y by the x list, so both must be the same length.
struct Series {
    QString label;
    QColor color;
    double width = 2.5;
    std::vector<double> y;
};

// Examples: 1,500,000 gives fmt_number(1.5, 1) followed by "M"; 25,400 rounds to "25k"; 9,999
// stays "9999", because the k form starts only at 10,000.
QString tick_text(double v) {
    if (std::abs(v) >= 1000000) return q(fmt_number(v / 1000000, 1)) + "M";
    if (std::abs(v) >= 10000) return QString::number(std::llround(v / 1000)) + "k";
    return QString::number(std::llround(v));
}

// A rounded step so that about five grid lines cover the range.
double nice_step(double span) {
    // A span of zero or less, as with a single point, falls back to a step of 1.
    if (span <= 0) return 1;
    const double raw = span / 5;
    // The power of ten at or below the raw step. Example: a span of 130 gives raw 26 and mag 10;
    // 26 is above 10, 20 and 25, so the step is 50. A span of 37 gives raw 7.4 and mag 1, so the
    // step is 10.
    const double mag = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * mag) return m * mag;
    return 10 * mag;
}

// Maps data coordinates onto the plot rectangle: x grows to the right and y grows upwards from the
// bottom edge.
struct Frame {
    QRectF plot;
    double x0, x1, y0, y1;
    // If the x range is a single value, every point lands in the middle of the plot. In py, an
    // empty y range puts every point on the bottom edge.
    double px(double x) const { return plot.left() + (x1 == x0 ? 0.5 : (x - x0) / (x1 - x0)) * plot.width(); }
    double py(double y) const { return plot.bottom() - (y1 == y0 ? 0 : (y - y0) / (y1 - y0)) * plot.height(); }
};

// Draws the title, the dashed grid with tick labels, the frame and both axis labels, and returns
// the Frame that the chart is then drawn in. It may widen the ranges it was given.
Frame axes(QPainter& g, QSize size, double x0, double x1, double y0, double y1, const QString& title,
           const QString& ylabel) {
    QFont f(fixed_palette().FONT_FAMILY);
    f.setPixelSize(11);
    g.setFont(f);
    // The margins leave room for the y tick labels on the left (70 px), the title above (30 px),
    // 20 px on the right, and 45 px below for the x ticks and the weeks label.
    Frame fr{QRectF(70, 30, size.width() - 90, size.height() - 75), x0, x1, y0, y1};
    // A single week (x0 equal to x1) becomes a range one week wide, centred on it, so the point
    // and its tick sit mid-plot.
    if (x1 - x0 < 1) { fr.x0 -= 0.5; fr.x1 += 0.5; }
    // An empty y range, such as all-zero fans, becomes one unit high so that py never divides by
    // zero.
    if (fr.y1 <= fr.y0) fr.y1 = fr.y0 + 1;
    g.setPen(TEXT);
    g.drawText(QRectF(0, 4, size.width(), 22), Qt::AlignCenter, title);
    f.setPixelSize(10);
    g.setFont(f);
    // Grid and ticks.
    QPen grid(GRID, 0.5, Qt::DashLine);
    // Whole steps: the figures are counts, money and reputation, and ticks
    // below one read as the same number twice.
    const double ys = std::max(1.0, nice_step(fr.y1 - fr.y0));
    // Starts at the first multiple of the step at or above y0. The 1e-9 slack keeps the top tick
    // when adding the step leaves a value a hair above y1.
    for (double y = std::ceil(fr.y0 / ys) * ys; y <= fr.y1 + 1e-9; y += ys) {
        g.setPen(grid);
        g.drawLine(QPointF(fr.plot.left(), fr.py(y)), QPointF(fr.plot.right(), fr.py(y)));
        g.setPen(TEXT);
        g.drawText(QRectF(0, fr.py(y) - 8, fr.plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, tick_text(y));
    }
    // Weeks are whole numbers, so the x step is rounded to at least one week.
    const double xs = std::max(1.0, std::round(nice_step(fr.x1 - fr.x0)));
    for (double x = std::ceil(fr.x0 / xs) * xs; x <= fr.x1 + 1e-9; x += xs) {
        g.setPen(grid);
        g.drawLine(QPointF(fr.px(x), fr.plot.top()), QPointF(fr.px(x), fr.plot.bottom()));
        g.setPen(TEXT);
        g.drawText(QRectF(fr.px(x) - 30, fr.plot.bottom() + 3, 60, 14), Qt::AlignCenter, tick_text(x));
    }
    g.setPen(FRAME);
    g.setBrush(Qt::NoBrush);
    g.drawRect(fr.plot);
    g.setPen(TEXT);
    g.drawText(QRectF(fr.plot.left(), size.height() - 22, fr.plot.width(), 16), Qt::AlignCenter, tq("stats_weeks_label"));
    // The y label is drawn rotated a quarter turn about a point left of the plot. The painter's
    // state is saved and restored so later drawing is not rotated.
    g.save();
    g.translate(14, fr.plot.center().y());
    g.rotate(-90);
    g.drawText(QRectF(-fr.plot.height() / 2, -8, fr.plot.height(), 16), Qt::AlignCenter, ylabel);
    g.restore();
    return fr;
}

// Draws a boxed key in the plot's top-left corner: a colour swatch and a label per item, with the
// font px pixels high. Nothing is drawn for an empty list.
void legend(QPainter& g, const Frame& fr, const std::vector<std::pair<QString, QColor>>& items, int px) {
    if (items.empty()) return;
    QFont f(fixed_palette().FONT_FAMILY);
    f.setPixelSize(px);
    g.setFont(f);
    const QFontMetrics m(f);
    int w = 0;
    for (const auto& it : items) w = std::max(w, m.horizontalAdvance(it.first));
    // Width: the widest label plus 34 px for the padding and the 16 px swatch. Height: one row of
    // px + 6 per item plus 8 px.
    const QRectF box(fr.plot.left() + 8, fr.plot.top() + 8, w + 34, items.size() * (px + 6) + 8);
    g.setPen(FRAME);
    g.setBrush(CHART_BG);
    g.drawRect(box);
    for (size_t i = 0; i < items.size(); ++i) {
        const double y = box.top() + 6 + i * (px + 6);
        g.fillRect(QRectF(box.left() + 6, y + 2, 16, px - 2), items[i].second);
        g.setPen(TEXT);
        g.drawText(QPointF(box.left() + 28, y + px - 1), items[i].first);
    }
}

// Draws each series as a polyline over xs, in list order, so later series lie on top. With fill,
// the area down to the frame's y0 is tinted at 18 % opacity.
void lines(QPainter& g, const Frame& fr, const std::vector<double>& xs, const std::vector<Series>& series, bool fill) {
    g.setRenderHint(QPainter::Antialiasing);
    for (const Series& s : series) {
        QPainterPath path;
        for (size_t i = 0; i < xs.size(); ++i) {
            const QPointF pt(fr.px(xs[i]), fr.py(s.y[i]));
            if (i == 0) path.moveTo(pt); else path.lineTo(pt);
        }
        if (fill) {
            QPainterPath area = path;
            // Closes the path along the baseline y0 from the last x back to the first, which turns
            // the line into a fillable area.
            area.lineTo(fr.px(xs.back()), fr.py(fr.y0));
            area.lineTo(fr.px(xs.front()), fr.py(fr.y0));
            area.closeSubpath();
            QColor c = s.color;
            c.setAlphaF(0.18);
            g.fillPath(area, c);
        }
        g.setPen(QPen(s.color, s.width));
        g.setBrush(Qt::NoBrush);
        g.drawPath(path);
    }
}

// The checked button of a group, as the chart tabs and the navigation show
// it: its own background and text colour over a 3 px line in that colour.
// The line carries the look where the colours match the plain button's, as
// the range buttons' do in the built-in theme.
}  // namespace

// Returns an empty image when there are fewer than two snapshots. The chart number selects the
// branch: 0 fans, 2 reputation, 1 income, and any other value the comparison.
QImage render_stats_chart(const GameState& gs, const Player& p, int chart, int range, QSize size) {
    const auto& hist = gs.stat_history;
    if (hist.size() < 2) return {};
    // Keeps the last n snapshots. Example: 40 snapshots with range 26 give n = 26 and first = 14;
    // range 9999 keeps all 40. A range of zero or less still keeps one.
    const size_t n = std::min(hist.size(), size_t(std::max(range, 1)));
    const size_t first = hist.size() - n;
    std::vector<double> xs;
    for (size_t i = first; i < hist.size(); ++i) xs.push_back(hist[i].week);
    // Finds a player's figures in snapshot i by name. A player absent from that snapshot gives
    // null, and callers then plot 0.
    auto figure = [&](size_t i, const std::string& name) -> const StatFigures* {
        for (const auto& [nm, fig] : hist[i].players)
            if (nm == name) return &fig;
        return nullptr;
    };
    const ThemePalette& c = fixed_palette();
    // The image is at least 600 x 300 whatever size is asked for. The dialog scales the result to
    // its label.
    QImage img(size.expandedTo(QSize(600, 300)), QImage::Format_ARGB32_Premultiplied);
    img.fill(CHART_BG);
    QPainter g(&img);
    // The player's own colour string is used when it parses as a colour; otherwise the palette's
    // orange.
    const QColor own = QColor(q(p.color)).isValid() ? QColor(q(p.color)) : QColor(c.ORANGE);

    if (chart == 0 || chart == 2) {
        Series s{{}, chart == 0 ? own : QColor(c.CYAN), 2.5, {}};
        for (size_t i = first; i < hist.size(); ++i) {
            const StatFigures* f = figure(i, p.name);
            s.y.push_back(f ? (chart == 0 ? double(f->fans) : f->rep) : 0.0);
        }
        // Reputation always uses a fixed top of 100. Fans use the highest value plus 5 % headroom;
        // if every value is 0, axes raises the top to 1.
        double hi = chart == 2 ? 100 : *std::max_element(s.y.begin(), s.y.end());
        const Frame fr = axes(g, img.size(), xs.front(), xs.back(), 0, hi * (chart == 2 ? 1 : 1.05),
                              tq(chart == 0 ? "stats_chart_title_fans" : "stats_chart_title_rep"),
                              tq(chart == 0 ? "stats_fans_label" : "stats_rep_label"));
        lines(g, fr, xs, {s}, true);
    } else if (chart == 1) {
        // Each income category is a pointer to a FinanceHistoryRow field, its bar colour and its
        // legend key.
        struct Cat { double FinanceHistoryRow::*field; QString color; const char* key; };
        const ChartLooks& cl = chart_looks();
        const Cat cats[] = {{&FinanceHistoryRow::gig_income, cl.GIGS, "stats_inc_gigs"},
                            {&FinanceHistoryRow::streaming, cl.STREAMING, "stats_inc_streaming"},
                            {&FinanceHistoryRow::resident, cl.RESIDENT, "stats_inc_resident"},
                            {&FinanceHistoryRow::merch, cl.MERCH, "stats_inc_merch"},
                            {&FinanceHistoryRow::track_income, cl.TRACKS, "stats_inc_tracks"},
                            {&FinanceHistoryRow::remix_income, cl.REMIX, "stats_inc_remix"}};
        std::vector<double> bx;
        std::vector<std::vector<std::pair<double, QColor>>> stacks;
        std::vector<std::pair<QString, QColor>> items;
        // The finance history gives the income split by source. Without it, the earnings
        // differences between snapshots are drawn as one green series.
        if (!p.finance_history.empty()) {
            const auto& fh = p.finance_history;
            const size_t m = std::min(fh.size(), size_t(std::max(range, 1)));
            std::vector<const Cat*> used;
            // A category appears in the bars and the legend only if some row in the range has a
            // positive value in it.
            for (const Cat& k : cats)
                if (std::any_of(fh.end() - long(m), fh.end(), [&](const FinanceHistoryRow& r) { return r.*k.field > 0; }))
                    used.push_back(&k);
            for (const Cat* k : used) items.emplace_back(tq(k->key), QColor(k->color));
            for (size_t i = fh.size() - m; i < fh.size(); ++i) {
                bx.push_back(fh[i].week);
                std::vector<std::pair<double, QColor>> st;
                // Negative amounts are stacked as zero, so a segment never reaches below its base.
                for (const Cat* k : used) st.emplace_back(std::max(0.0, fh[i].*k->field), QColor(k->color));
                stacks.push_back(st);
            }
        } else {
            // Each bar is earned[i] minus earned[i-1], floored at 0. The loop starts at 1 because
            // snapshot 0 has no week before it.
            for (size_t i = std::max<size_t>(first, 1); i < hist.size(); ++i) {
                const StatFigures* now = figure(i, p.name);
                const StatFigures* before = figure(i - 1, p.name);
                const double gain = std::max(0.0, (now ? now->earned : 0) - (before ? before->earned : 0));
                // The first snapshot in the range gets no bar, so m snapshots give m - 1 bars. Its
                // gain is still computed.
                if (i == first) continue;
                bx.push_back(hist[i].week);
                stacks.push_back({{gain, QColor(c.GREEN)}});
            }
        }
        // The y top is the tallest stack's total.
        double hi = 0;
        for (const auto& st : stacks) {
            double sum = 0;
            for (const auto& v : st) sum += v.first;
            hi = std::max(hi, sum);
        }
        // With no bars, the x range falls back to the snapshot weeks, so axes still gets a valid
        // span.
        const double lo_x = bx.empty() ? xs.front() : bx.front(), hi_x = bx.empty() ? xs.back() : bx.back();
        // Half a week of padding on each side keeps the first and last bars inside the frame.
        const Frame fr = axes(g, img.size(), lo_x - 0.5, hi_x + 0.5, 0, hi * 1.05, tq("stats_chart_title_inc"),
                              tq("stats_income_label"));
        // The bar width is 0.7 of a week converted to pixels, but at least 1 px.
        const double bw = std::max(1.0, fr.px(lo_x + 0.35) - fr.px(lo_x - 0.35));
        for (size_t i = 0; i < bx.size(); ++i) {
            double base = 0;
            for (const auto& [v, col] : stacks[i]) {
                // Bars never overlap, so 85 % over the background is mixed
                // once here rather than blended per pixel.
                const QColor cc = QColor::fromRgbF(col.redF() * 0.85 + CHART_BG.redF() * 0.15,
                                                   col.greenF() * 0.85 + CHART_BG.greenF() * 0.15,
                                                   col.blueF() * 0.85 + CHART_BG.blueF() * 0.15);
                // A segment runs from the running base up to base + v. py grows downwards, so the
                // height is py(base) minus py(base + v).
                const QRectF bar(fr.px(bx[i]) - bw / 2, fr.py(base + v), bw, fr.py(base) - fr.py(base + v));
                g.fillRect(bar.toAlignedRect(), cc);
                base += v;
            }
        }
        legend(g, fr, items, 10);
    } else {
        // Names are taken from the first snapshot in the range. A player who first appears later
        // is not drawn.
        std::vector<std::string> names;
        for (const auto& [nm, fig] : hist[first].players) names.push_back(nm);
        const auto me = std::find(names.begin(), names.end(), p.name);
        // Moves the player's own name to the front and keeps the others' order, so the cut to five
        // never drops the player.
        if (me != names.end()) std::rotate(names.begin(), me, me + 1);
        if (names.size() > 5) names.resize(5);
        std::vector<Series> series;
        double hi = 0;
        for (const auto& nm : names) {
            Series s;
            const bool self = nm == p.name;
            s.label = self ? tq("stats_you") : q(nm);
            s.width = self ? 2.5 : 1.8;
            s.color = QColor(c.GRAY2);
            // A player whose colour does not parse, or who is no longer in the game, is drawn in
            // grey.
            for (const Player& other : gs.players)
                if (other.name == nm && QColor(q(other.color)).isValid()) s.color = QColor(q(other.color));
            for (size_t i = first; i < hist.size(); ++i) {
                const StatFigures* f = figure(i, nm);
                s.y.push_back(f ? double(f->fans) : 0.0);
                // hi tracks the highest fan count across all series, for the shared y axis.
                hi = std::max(hi, s.y.back());
            }
            series.push_back(std::move(s));
        }
        const Frame fr = axes(g, img.size(), xs.front(), xs.back(), 0, hi * 1.05, tq("stats_chart_title_cmp"),
                              tq("stats_fans_label"));
        // The player's own line last, so it lies on top.
        std::vector<Series> order(series.rbegin(), series.rend());
        lines(g, fr, xs, order, false);
        std::vector<std::pair<QString, QColor>> items;
        // The legend keeps the unreversed order, so the player's own entry is listed first.
        for (const auto& s : series) items.emplace_back(s.label, s.color);
        legend(g, fr, items, 11);
    }
    return img;
}

// Builds, top to bottom: the title, a row of five figure tiles, the chart and range buttons, the
// chart label that takes the spare height, and a close button. The first chart is drawn by the
// resize filter, not here.
StatsDialog::StatsDialog(const GameState& gs, const Player& p, QWidget* parent) : QDialog(parent), gs_(gs), p_(p) {
    const ThemePalette& c = fixed_palette();
    setObjectName("stats_dialog");
    use_fixed_palette(this);
    setWindowTitle(tq("footer_stats"));
    // Its texts grow with the scale, so does it, within the screen's room.
    resize(sc(760), sc(620));
    setMinimumSize(600, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(8);
    lay->addWidget(make_label(tq("stats_title_label"), c.ORANGE, 16, true));
    lay->addWidget(make_sep(c.ORANGE));

    // Streams are summed over every track, released or not; the tracks tile counts only released
    // ones.
    long long streams = 0;
    int released = 0;
    for (const auto& t : p.tracks) {
        streams += t.streams;
        released += t.released ? 1 : 0;
    }
    const double debt = get_total_debt(p);
    auto* tiles = new QHBoxLayout;
    const std::vector<std::tuple<const char*, QString, QString>> rows{
        {"stats_total_earned", q(fmt_money(p.total_earned)), c.YELLOW},
        {"stats_gigs", QString::number(p.gigs_played), c.GREEN},
        {"stats_tracks", QString::number(released), c.PURPLE},
        {"stats_streams", q(fmt_number(double(streams), 0)), c.CYAN},
        {"stats_debt", q(fmt_money(debt)), debt > 0 ? c.RED : c.GRAY3}};
    // One card per row: the translated key in small grey text above the value in the row's colour.
    // Debt shows red only while it is above zero.
    for (const auto& [key, value, color] : rows) {
        QFrame* tile = card(QString("tile_%1").arg(key), "tile");
        auto* tl = new QVBoxLayout(tile);
        tl->addWidget(make_label(tq(key), c.GRAY3, 9));
        tl->addWidget(make_label(value, color, 13, true));
        tiles->addWidget(tile);
    }
    lay->addLayout(tiles);
    lay->addWidget(make_sep(fixed_palette().BORDER));

    auto* row = new QHBoxLayout;
    auto* charts = new QButtonGroup(this);
    const std::vector<std::pair<const char*, const char*>> tabs{{"stats_tab_fans", "ORANGE"},
                                                                {"stats_tab_income", "GREEN"},
                                                                {"stats_tab_rep", "CYAN"},
                                                                {"stats_tab_compare", "PURPLE"}};
    for (size_t i = 0; i < tabs.size(); ++i) {
        auto* b = new QPushButton(btn_text(tq(tabs[i].first)));
        b->setObjectName(QString("chart_%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);  // Return closes the dialog, it switches no chart
        b->setChecked(i == 0);
        b->setMinimumHeight(30);  // taller where the text needs it
        set_kind(b, "chart_tab");
        set_accent(b, tabs[i].second);
        // The button's group id is its chart number, and that number is what is passed to
        // choose_chart. The first button starts checked, matching chart_ = 0.
        charts->addButton(b, int(i));
        connect(b, &QPushButton::clicked, this, guarded("StatsDialog.chart", [this, i] { choose_chart(int(i)); }));
        row->addWidget(b);
    }
    row->addSpacing(16);
    auto* ranges = new QButtonGroup(this);
    // 9999 weeks stands for "all time": render_stats_chart clamps it to the snapshots that exist.
    const std::vector<std::pair<QString, int>> rs{{"12W", 12}, {"26W", 26}, {"52W", 52}, {tq("stats_all_time"), 9999}};
    for (const auto& [text, weeks] : rs) {
        auto* b = new QPushButton(btn_text(text));
        b->setObjectName(QString("range_%1").arg(weeks));
        b->setCheckable(true);
        b->setAutoDefault(false);
        // 26 weeks starts checked, matching the initial range_.
        b->setChecked(weeks == 26);
        b->setMinimumHeight(28);
        set_kind(b, "range_tab");
        ranges->addButton(b);
        const int w = weeks;
        connect(b, &QPushButton::clicked, this, guarded("StatsDialog.range", [this, w] { choose_range(w); }));
        row->addWidget(b);
    }
    lay->addLayout(row);

    area_ = new QLabel;
    area_->setObjectName("chart_area");
    area_->setAlignment(Qt::AlignCenter);
    area_->setMinimumSize(10, 10);
    // Ignored size policies stop the label's pixmap hint from driving the layout. Without this,
    // each render at a larger size could grow the dialog further.
    area_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    set_kind(area_, "chart_area");
    lay->addWidget(area_, 1);
    auto* close = new QPushButton(btn_text(tq("stats_close")));
    close->setObjectName("stats_close");
    set_kind(close, "plain");
    // Close is the default button; the chart and range buttons turn auto-default off, so Return
    // reaches Close.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(close, 0, Qt::AlignRight);
    // Drawn whenever the area takes a size: the first frame shown (or grabbed
    // off screen) already holds the chart, and a resized dialog redraws it
    // sharp instead of scaling an old picture.
    area_->installEventFilter(this);
}

// Every non-empty resize of the chart label redraws at the new size. The event is still passed on
// to QDialog.
bool StatsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize && !area_->size().isEmpty())
        guard("StatsDialog.render", [this] { render(); });
    return QDialog::eventFilter(watched, event);
}

void StatsDialog::choose_chart(int chart) {
    chart_ = chart;
    render();
}

void StatsDialog::choose_range(int weeks) {
    range_ = weeks;
    render();
}

// With fewer than two snapshots, the label shows a text instead of a chart. Any exception thrown
// while drawing is turned into an error text in the label.
void StatsDialog::render() {
    try {
        if (gs_.stat_history.size() < 2) {
            area_->setPixmap({});
            area_->setText(tq("stats_no_data"));
            return;
        }
        const QImage img = render_stats_chart(gs_, p_, chart_, range_, area_->size());
        area_->setText({});
        // The at-least-600x300 image is scaled to the label, keeping its proportions.
        // expandedTo(1, 1) keeps the target size from being zero.
        area_->setPixmap(QPixmap::fromImage(img).scaled(area_->size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                                        Qt::SmoothTransformation));
    } catch (const std::exception& e) {
        area_->setPixmap({});
        area_->setText(tq("stats_chart_error") + QString::fromStdString(e.what()));
    }
}

}  // namespace tv::ui

#include "app/frame/page_context.hpp"

namespace tv::ui {

// Without a running game or a current player it returns quietly. Otherwise the dialog lives on the
// stack and exec() blocks until it is closed.
void show_stats_dialog(WindowContext& app) {
    if (!app.has_game()) return;
    const Player* p = app.game().current_player();
    if (!p) return;
    StatsDialog d(app.game(), *p, app.dialog_parent());
    keep_on_screen(d);
    d.exec();
}

}  // namespace tv::ui
