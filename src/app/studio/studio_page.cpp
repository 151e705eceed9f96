/*
 * Builds the studio page, with production as its first inner tab and the mixtape and remix pages
 * as the second and third. The production tab shows a strip with the player's software, hardware,
 * hours and the market trend, then the genre and style choosers and the start button, then a list
 * of unreleased and released tracks. That list builds its rows in batches through a row callback,
 * so a long track history does not build all at once. Every button handler runs through `guarded`
 * and hands its `Outcome` to the page context. The production content is filled only after it is
 * added to its tab, and the mixtape and remix pages are built the first time their tab is opened.
 */
#include "app/studio/studio_page.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/bg_widget.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/page_table.hpp"
#include "app/frame/theme.hpp"
#include "app/studio/production_session.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/genres.hpp"
#include "core/content/styles.hpp"
#include "core/economy/charts.hpp"
#include "core/economy/market.hpp"
#include "core/game/game_state.hpp"
#include "core/game/production.hpp"
#include "core/game/release.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Only the last eight released tracks, in the order of `p_.tracks`, get rows; the released header
// still counts all of them.
constexpr size_t kReleasedShown = 8;
// Track rows built at once, about a screenful; the others as they come into view.
constexpr size_t kRowsAtOnce = 10;
// The style box's entries. The player's saved style is matched against them without regard to
// case, and the first entry stays selected when nothing matches.
const char* const kStyles[] = {"Standard", "Experimental", "Commercial", "Underground"};

// Rounds half to even, so a share of 0.125 gives "12", 0.135 gives "14" and 0.356 gives "36".
QString percent(double share) { return QString::number(round_half_even_int(share * 100)); }

// The thresholds are strict, so exactly 0.7 is YELLOW and exactly 0.4 is RED.
const char* scale_accent(double v) { return v > 0.7 ? "GREEN" : v > 0.4 ? "YELLOW" : "RED"; }

// The player's chart entry of a track, if it has one.
const ChartEntry* own_entry(const GameState& gs, const Track& track) {
    // Without a chart system no track has an entry, so released tracks show the "not in charts"
    // text instead of a promo button.
    if (!gs.chart_system) return nullptr;
    // Returns the first human entry whose title matches. The pointer points into `entries` and is
    // used at once, while the cards are built.
    for (const ChartEntry& e : gs.chart_system->entries)
        if (e.belongs_to_human() && chart_title_matches(e, track.title)) return &e;
    return nullptr;
}

// A card's title or one of its figures: plain one-line labels whose looks
// come from the style sheet, so a long list of cards builds quickly.
QLabel* card_text(const QString& text, const char* kind, const char* accent = nullptr, bool bold = false) {
    auto* l = new QLabel(text);
    // Plain text, so a title containing markup is shown literally.
    l->setTextFormat(Qt::PlainText);
    // The bold flag travels as the kind's second value; it is empty when the text is not bold.
    set_kind(l, kind, bold ? QStringLiteral("bold") : QString());
    if (accent) set_accent(l, accent);
    return l;
}

// The "auto" genre has empty data, so it gets no hint. A genre with no range, or with a zero
// bound, also gets none; a range of 120 and 130 gives "BPM: 120–130".
QString tempo_hint(const QString& genre) {
    if (genre.isEmpty()) return {};
    const std::optional<BpmRange> range = STYLE_BPM().get(genre.toStdString());
    if (!range || range->lo == 0 || range->hi == 0) return {};
    return "BPM: " + QString::number(range->lo) + QString::fromUtf8("–") + QString::number(range->hi);
}

// On the studio page's ground, which shows through the tab: one painted
// background and one sheet over the page, not two.
class ProductionContent : public QWidget {
public:
    // Only stores the references. `fill()` must be called once the widget sits in its tab.
    ProductionContent(Player& p, GameState& gs, PageContext& app) : p_(p), gs_(gs), app_(app) {
        setObjectName("production_content");
        set_kind(this, "transparent");
    }

    // Filled once it is in its tab: widgets made inside their window are
    // styled once, not again when they are moved in.
    void fill() {
        QVBoxLayout* lay = page_column(this, 10, 8);
        lay->addWidget(studio_strip());
        add_choice(lay);

        // The track list scrolls with the page ground showing through, and it is the only child
        // that takes the column's spare height.
        auto* list = new LazyList;
        list->setObjectName("production_list");
        set_kind(list, "page_scroll");
        set_kind(list->widget(), "transparent");
        list->column()->setSpacing(4);
        lay->addWidget(list, 1);
        fill_list(list);
    }

private:
    QFrame* studio_strip() {
        const ThemePalette& c = pal();
        QFrame* strip = card("studio_strip", "stripe", "studio");
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(12, 8, 12, 8);
        // An unlicensed copy shows the pirated caption instead of the software's name.
        const ProductionSoftware sw = production_software(p_);
        QString hw = tq("prod_hw_none");
        if (!p_.prod_equipment.empty()) {
            QStringList ids;
            // Names at most the first two pieces of production hardware, with a check mark in
            // front.
            for (size_t i = 0; i < p_.prod_equipment.size() && i < 2; ++i) ids << q(gear_name(p_.prod_equipment[i]));
            hw = QString::fromUtf8("✓ ") + ids.join(", ");
        }
        // Skill is shown truncated, so 4.9 reads as 4.
        auto* gear = make_label(tq("prod_software_lbl", {{"sw", (sw.unlicensed ? tq("studio_pirated_daw_caps") : q(sw.name)).toStdString()},
                                                         {"hw", hw.toStdString()},
                                                         {"skill", trunc_toward_zero(p_.skill_production)}}),
                                c.GRAY3, 12);
        gear->setObjectName("strip_software");
        row->addWidget(gear, 1);
        const double hours = production_hours(p_);
        const double estimate = expected_production_quality(p_, gs_.market.get());
        const ThemePalette& pc = pal();
        // Hours are truncated, and quality and crash risk are shown as rounded percents. The
        // label's colour uses the same 0.7 and 0.4 thresholds as `scale_accent`.
        auto* time = make_label(tq("prod_hours_lbl", {{"h", trunc_toward_zero(hours)},
                                                      {"ok", std::string(hours >= PRODUCTION_MIN_HOURS ? "✓" : "✗")},
                                                      {"q", round_half_even_int(estimate * 100)},
                                                      {"crash", round_half_even_int(sw.crash_risk * 100)}}),
                                estimate > 0.7 ? pc.GREEN : estimate > 0.4 ? pc.YELLOW : pc.RED, 12);
        time->setObjectName("strip_hours");
        row->addWidget(time, 1);
        // The trend column is added only when a market exists.
        if (gs_.market) {
            const auto [genre, popularity] = gs_.market->get_trending_genre();
            auto* trend = make_label(QString::fromUtf8("📈 Trend:\n") + q(genre) + "\n(+" + percent(popularity) + " Hype)",
                                     c.ORANGE, 12);
            trend->setObjectName("strip_trend");
            row->addWidget(trend);
        }
        return strip;
    }

    void add_choice(QVBoxLayout* lay) {
        const ThemePalette& c = pal();
        lay->addWidget(make_label(tq("produktion_title"), c.PURPLE, 14, true));
        auto* row = new QHBoxLayout;
        row->addWidget(make_label(tq("shop_genre"), c.GRAY2, 12, false, false));
        auto* genre = new QComboBox;
        genre->setObjectName("genre_box");
        set_kind(genre, "chooser");
        // The box stretches over the row: measuring every genre for its
        // width would cost more than all the track cards.
        genre->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        genre->setMinimumContentsLength(16);
        // Index 0 is "auto" with empty data; the start handler turns it into no genre.
        genre->addItem(tq("studio_genre_auto"), QString());
        for (const std::string& g : get_all_genres()) genre->addItem(q(g), q(g));
        if (p_._prod_genre) {
            const int i = genre->findData(q(*p_._prod_genre));
            // A saved genre not in the list gives -1, so the box stays on "auto". Index 0 is
            // "auto" itself and is never a saved genre's match.
            if (i > 0) genre->setCurrentIndex(i);
        }
        row->addWidget(genre, 1);
        row->addWidget(make_label(tq("shop_style"), c.GRAY2, 12, false, false));
        auto* style = new QComboBox;
        style->setObjectName("style_box");
        set_kind(style, "chooser");
        for (const char* s : kStyles) {
            style->addItem(s);
            if (p_._prod_style && utf8::to_lower(s) == utf8::to_lower(*p_._prod_style))
                style->setCurrentIndex(style->count() - 1);
        }
        row->addWidget(style);
        lay->addLayout(row);
        // The hint starts from the genre preselected above.
        auto* bpm = make_label(tempo_hint(genre->currentData().toString()), c.GRAY3, 11);
        bpm->setObjectName("bpm_hint");
        lay->addWidget(bpm);
        // `bpm` is the connection's context, so the connection ends when the label is destroyed.
        connect(genre, &QComboBox::currentIndexChanged, bpm, guarded("StudioTab.genre", [bpm, genre] {
                    bpm->setText(tempo_hint(genre->currentData().toString()));
                }));

        auto* start = orange_btn(tq("prod_start_btn"));
        start->setObjectName("prod_start_btn");
        lay->addWidget(start);
        QLabel* hint = nullptr;
        const double hours = production_hours(p_);
        // "Already produced this week" is checked first. Only when that does not apply does a
        // shortage of hours disable the button, so at most one hint is shown.
        if (p_._prod_done_week == gs_.current_week) {
            start->setEnabled(false);
            start->setText(btn_text(tq("prod_done_btn")));
            hint = make_label(tq("prod_done_hint"), c.GRAY3, 11);
        } else if (hours < PRODUCTION_MIN_HOURS) {
            start->setEnabled(false);
            // The missing hours are truncated, so holding 7.5 of 10 shows "missing 2, current 7".
            hint = make_label(tq("prod_hours_missing", {{"missing", trunc_toward_zero(PRODUCTION_MIN_HOURS - hours)},
                                                        {"current", trunc_toward_zero(hours)}}),
                              c.YELLOW, 11);
        }
        if (hint) {
            hint->setObjectName("prod_start_hint");
            lay->addWidget(hint);
        }
        // Genre and style are read at click time, not when the page was built.
        connect(start, &QPushButton::clicked, this, guarded("StudioTab.start", [this, genre, style] {
                    const QString g = genre->currentData().toString();
                    const std::optional<std::string> chosen =
                        g.isEmpty() ? std::nullopt : std::optional<std::string>(g.toStdString());
                    const Outcome o = start_production(p_, gs_.current_week, chosen, style->currentText().toStdString());
                    // A refused start shows its outcome and does not open a session.
                    if (!o.done) return show_outcome(app_, o);
                    run_production_session(p_, gs_, app_);
                }));
    }

    // The unfinished tracks, then the last released ones, as rows of one
    // list: a player with many tracks sees the first screenful built and the
    // rest as it scrolls into view.
    void fill_list(LazyList* list) {
        const ThemePalette& c = pal();
        std::vector<size_t> open;
        std::vector<size_t> released;
        // Splits the track indices into open and released ones, each keeping the order of
        // `p_.tracks`.
        for (size_t i = 0; i < p_.tracks.size(); ++i) (p_.tracks[i].released ? released : open).push_back(i);
        // Drops the oldest released indices, keeping the last `kReleasedShown`.
        if (released.size() > kReleasedShown) released.erase(released.begin(), released.end() - kReleasedShown);
        const size_t released_total = std::count_if(p_.tracks.begin(), p_.tracks.end(), [](const Track& t) { return t.released; });
        // The header row exists only when released tracks are shown. With 3 open and 12 released
        // tracks, 8 are kept, giving 3 + 1 + 8 = 12 rows.
        const size_t rows = open.size() + (released.empty() ? 0 : 1 + released.size());
        // Either a distributor or an active label contract allows releasing.
        const bool can_release = p_.distributor || (p_.label_contract && p_.label_contract->active);
        list->set_rows(
            rows,
            [this, list, open, released, released_total, can_release](size_t row) {
                if (row < open.size()) return add_unreleased(list, open[row], can_release);
                if (row == open.size()) return add_released_header(list, released_total);
                add_released(list, released[row - open.size() - 1]);
            },
            kRowsAtOnce);
        // Above the rows, which the list builds in front of its blank.
        QVBoxLayout* col = list->column();
        // Index 0 puts the count of open tracks above every row the list places.
        col->insertWidget(0, make_label(tq("finished_tracks", {{"count", static_cast<long long>(open.size())}}), c.YELLOW,
                                        13, true));
        if (open.empty()) {
            auto* none = make_label(tq("prod_no_tracks"), c.GRAY3, 13);
            none->setObjectName("prod_no_tracks");
            // Index 1 puts the notice directly under the count.
            col->insertWidget(1, none);
        }
    }

    void add_unreleased(LazyList* list, size_t i, bool can_release) {
        const Track& t = p_.tracks[i];
        // The card's name carries the track's index in `p_.tracks`, and its accent follows
        // quality.
        QFrame* f = card(QString("track_%1").arg(i), "stripe", QString("q_") + scale_accent(t.quality));
        // The card is placed before its layout and labels are made, in the same way `fill()` runs
        // only once it is in its tab.
        list->place(f);
        auto* row = new QHBoxLayout(f);
        row->setContentsMargins(10, 5, 10, 5);
        row->addWidget(card_text(q(t.title), "track_title"), 1);
        row->addWidget(card_text(q(t.genre), "track_facts", "PURPLE"));
        row->addWidget(card_text("Q:" + percent(t.quality) + "%", "track_facts", scale_accent(t.quality), true));
        row->addWidget(card_text("Hype:" + percent(t.hype) + "%", "track_facts", scale_accent(t.hype)));
        // Without a way to release, the button says there is no distributor and stays disabled.
        auto* b = new QPushButton(btn_text(can_release ? tq("studio_release_btn") : tq("no_distributor")));
        b->setObjectName(QString("release_%1").arg(i));
        b->setCursor(Qt::PointingHandCursor);
        set_kind(b, "release");
        b->setEnabled(can_release);
        PageContext* app = &app_;
        // The index is fixed when the row is built. The outcome is answered on the "produktion"
        // page.
        connect(b, &QPushButton::clicked, this, guarded("StudioTab.release", [this, app, i] {
                    answer(*app, "produktion", release_own_track(gs_, p_, i));
                }));
        row->addWidget(b);
    }

    void add_released_header(LazyList* list, size_t total) {
        auto* head = new QWidget;
        set_kind(head, "transparent");
        list->place(head);
        auto* col = new QVBoxLayout(head);
        col->setContentsMargins(0, 0, 0, 0);
        // Matches the list's spacing so the separator and label line up with the cards.
        col->setSpacing(list->column()->spacing());
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("prod_released_header", {{"n", static_cast<long long>(total)}}), pal().GREEN, 13,
                                  true));
    }

    void add_released(LazyList* list, size_t i) {
        const Track& t = p_.tracks[i];
        QFrame* f = card(QString("released_%1").arg(i), "stripe", "q_GREEN");
        list->place(f);
        auto* row = new QHBoxLayout(f);
        row->setContentsMargins(10, 4, 10, 4);
        row->addWidget(card_text(q(t.title), "track_title"), 1);
        row->addWidget(card_text(q(t.genre), "track_facts", "PURPLE"));
        row->addWidget(card_text("Q:" + percent(t.quality) + "%", "track_facts", "GREEN"));
        // The stream count is shown only once a track has streams.
        if (t.streams > 0)
            row->addWidget(card_text(q(fmt_number(double(t.streams), 0)) + " Streams", "track_facts", "CYAN"));
        const ChartEntry* entry = own_entry(gs_, t);
        // A running promotion shows its remaining weeks in place of the button. A track with a
        // chart entry but no promotion gets the promo button, and a track with no entry gets a
        // note.
        if (entry && entry->_promo_weeks > 0) {
            auto* l = card_text(QString::fromUtf8("📢 PROMO (") + QString::number(entry->_promo_weeks) + "W)",
                                "track_facts", "ORANGE", true);
            l->setObjectName(QString("promo_running_%1").arg(i));
            row->addWidget(l);
        } else if (entry) {
            auto* b = new QPushButton(btn_text(tq("promo_btn", {{"cost", static_cast<long long>(PROMO_COST)}})));
            b->setObjectName(QString("promo_%1").arg(i));
            b->setCursor(Qt::PointingHandCursor);
            b->setFixedHeight(26);
            set_kind(b, "promo");
            PageContext* app = &app_;
            connect(b, &QPushButton::clicked, this, guarded("StudioTab.promote", [this, app, i] {
                        answer(*app, "produktion", promote_track(gs_, p_, i));
                    }));
            // The button stays connected but is disabled, with a tooltip, while money is below the
            // cost.
            if (p_.money < PROMO_COST) {
                b->setEnabled(false);
                b->setToolTip(tq("promo_no_money"));
            }
            row->addWidget(b);
        } else {
            row->addWidget(card_text(tq("promo_not_in_charts"), "track_facts", "GRAY"));
        }
    }

    Player& p_;
    GameState& gs_;
    PageContext& app_;
};

// An inner tab's page, or an empty page while its library has not
// registered it.
QWidget* inner_page(const char* id, Player& p, GameState& gs, PageContext& app) {
    // A registered row that has a builder gets its real page. Any other id gets an empty,
    // transparent widget named after it.
    if (const PageRow* row = page_row(id); row && row->builder) return make_tab(id, p, gs, app);
    auto* empty = new QWidget;
    empty->setObjectName(QString("inner_empty_%1").arg(id));
    set_kind(empty, "transparent");
    return empty;
}

}  // namespace

BgWidget* make_studio_tab(Player& p, GameState& gs, PageContext& app) {
    const ThemePalette& c = pal();
    // The page is parented to the context's page home.
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("studio_tab");
    QVBoxLayout* lay = page_column(page);
    lay->addWidget(make_label(tq("produktion_studio"), c.PURPLE, 16, true));
    lay->addWidget(make_sep(c.PURPLE));
    QTabWidget* tabs = inner_tabs("studio_tabs", "studio_tabs");
    lay->addWidget(tabs, 1);
    auto* production = new ProductionContent(p, gs, app);
    tabs->addTab(production, tq("tab_produktion_lbl"));
    // Filled only after `addTab`, as the production content's comment requires.
    production->fill();
    // The mixtape and remix pages are built when their tab is first opened:
    // the studio opens on production, and building all three at once made
    // every visit to it pay for pages it may not show.
    const std::pair<const char*, const char*> inner[] = {{"mixtape", "tab_mixtape_lbl"}, {"remix", "tab_remix_lbl"}};
    // Each holder starts with an empty, margin-free layout. An empty layout marks a tab whose page
    // is not built yet.
    for (const auto& [id, label] : inner) {
        auto* holder = new QWidget;
        holder->setObjectName(QString("inner_holder_%1").arg(id));
        set_kind(holder, "transparent");
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(holder, tq(label));
    }
    QObject::connect(tabs, &QTabWidget::currentChanged, page,
                     guarded("ProductionTab.inner_tab", [tabs, &p, &gs, &app](int index) {
                         QWidget* holder = tabs->widget(index);
                         // Index 0 is production and is already built. A holder whose layout
                         // already has a child was built on an earlier visit, so each inner page
                         // is built at most once.
                         if (index < 1 || !holder || !holder->layout() || holder->layout()->count() > 0) return;
                         // Index 1 is mixtape; any later index is remix.
                         const char* id = index == 1 ? "mixtape" : "remix";
                         holder->layout()->addWidget(inner_page(id, p, gs, app));
                     }));
    return page;
}

}  // namespace tv::ui
