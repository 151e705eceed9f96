/*
 * Builds and runs the modal end-of-week summary, whose sections are gigs, plan results, the books,
 * fan changes, events and rivals, all stacked in one scroll area. Each section function writes
 * into a shared Body, which appends to the dialog's scroll column, so the order of the calls in
 * show_week_summary is the order on screen. Some sections add nothing at all when they have no
 * data; gigs, fans, events and rivals write their header only once there is something to show. The
 * flavour lines use a random generator of their own, so opening the dialog draws nothing from the
 * game's random state.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <random>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/game/gig.hpp"
#include "core/base/record_fields.hpp"
#include "core/content/venues.hpp"
#include "core/week/week_notes.hpp"

namespace tv::ui {

namespace {

// The mood lines are decoration: their own generator, never the game's.
std::mt19937& mood_rng() {
    // Seeded once from random_device on first use and kept for the rest of the process, so the
    // mood lines differ between runs.
    static std::mt19937 gen(std::random_device{}());
    return gen;
}

std::string one_of(const std::string& stem) {
    // Draws 0 or 1 with equal odds and appends "_2" or "_1" to the stem, so each stem needs both
    // translation keys.
    return t(stem + (std::uniform_int_distribution<int>(0, 1)(mood_rng()) ? "_1" : "_2"));
}

// One decimal for a share of a point; a whole value reads whole ("10", not "10.0").
std::string number_text(double v) {
    // The magnitude check keeps the long long cast in range; larger or fractional values go
    // through fmt_number with one decimal, so 12.5 gives one decimal and 12.0 gives "12".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return fmt_number(v, 1);
}

// Thin writer over the dialog's scroll column; it holds no state beyond the layout, and every row
// it builds is parented through that layout.
class Body {
public:
    explicit Body(QVBoxLayout* lay) : lay_(lay) {}
    // A section opener made of spacing, a bold label, a little more spacing and a separator in the
    // same colour.
    void header(const QString& text, const QString& colour) {
        lay_->addSpacing(12);
        lay_->addWidget(make_label(text, colour, 12, true));
        lay_->addSpacing(2);
        lay_->addWidget(make_sep(colour));
    }
    void add(QWidget* w) { lay_->addWidget(w); }
    // The sign comes from the income flag and not from the amount, and the amount is printed as an
    // absolute value. A cost of -30 passed with income false therefore reads "−" followed by the
    // money text for 30, in red.
    void money_row(const std::string& label, double amount, bool income) {
        auto* w = new QWidget;
        set_kind(w, "week_body");
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(make_label(q(label), fixed_palette().GRAY2, 12), 1);
        auto* v = make_label(q(std::string(income ? "+" : "−") + fmt_money(std::abs(amount))),
                             income ? fixed_palette().GREEN : fixed_palette().RED, 12, true, false);
        v->setObjectName(income ? "income_row" : "cost_row");
        row->addWidget(v);
        lay_->addWidget(w);
    }
    // The label and hours columns have fixed scaled widths, so the hours and effect texts line up
    // across all the plan rows.
    void plan_row(const std::string& label, double hours, const std::string& effect, const QString& colour) {
        auto* w = new QWidget;
        set_kind(w, "week_body");
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        auto* l = make_label(q(label), fixed_palette().GRAY2, 13, false, false);
        l->setFixedWidth(sc(155));
        row->addWidget(l);
        // Hours are cut to whole numbers by the cast, so 7.9 shows "7h"; zero or negative hours
        // show a dash in grey.
        auto* h = make_label(hours > 0 ? QString("%1h").arg(static_cast<long long>(hours)) : QString("—"),
                             hours > 0 ? fixed_palette().WHITE : fixed_palette().GRAY2, 13, true, false);
        h->setFixedWidth(sc(36));
        h->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(h);
        row->addSpacing(10);
        auto* e = make_label(q(effect), colour, 12);
        e->setObjectName("plan_effect");
        row->addWidget(e, 1);
        lay_->addWidget(w);
    }

private:
    QVBoxLayout* lay_;
};

// When the game has fresh gig results they are used as they are. Otherwise this week's gig
// history, minus no-shows, is turned into the same Json shape. Those fallback records carry no
// capacity or hardcore_gain fields.
void gig_section(Body& b, Player& p, int week) {
    std::vector<Json> gigs;
    for (const GigResult& r : p._last_gig_results) gigs.push_back(r.to_dict());
    // The history is only a fallback: it is read only when the last results list is empty.
    if (gigs.empty())
        for (const auto& h : p.gig_history) {
            if (h.week != week || h.result == "NO_SHOW") continue;
            gigs.push_back(Json{{"venue", name_now(h.venue.value_or("?"))}, {"result", h.result}, {"crowd_score", h.crowd_score},
                                {"fee", h.fee}, {"fans_gain", h.fans_gain}});
        }
    // No gigs this week means no header and no section.
    if (gigs.empty()) return;
    b.header(q("🎧  " + t("wsum_gigs_header")), fixed_palette().YELLOW);
    for (const Json& g : gigs) {
        const std::string grade = rec::text(g, "result", "OK");
        // A missing result reads as "OK", which is cyan. Any grade other than GREAT, OK or BAD is
        // drawn in white.
        const char* colour = grade == "GREAT" ? "GREEN" : grade == "OK" ? "CYAN" : grade == "BAD" ? "RED" : "WHITE";
        const QString c = fixed_colour_named(colour);
        QFrame* card = tv::ui::card("gig_card", "edge_card");
        set_accent(card, colour);
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(10, 6, 10, 6);
        cl->setSpacing(3);
        auto* head = new QHBoxLayout;
        head->addWidget(make_label(q(name_now(rec::text(g, "venue", "?"))), fixed_palette().WHITE, 13, true), 1);
        auto* shown_grade = make_label(q(grade_text(grade)), c, 13, true, false);
        shown_grade->setObjectName("gig_grade");
        head->addWidget(shown_grade);
        cl->addLayout(head);
        auto* won = new QHBoxLayout;
        won->setSpacing(0);
        auto* fans = make_label(q("+" + fmt_number(rec::num(g, "fans_gain", 0.0), 0) + " Fans"),
                                fixed_palette().GREEN, 11, false, false);
        fans->setObjectName("gig_fans");
        won->addWidget(fans);
        auto* fee = make_label(q("  +" + fmt_money(rec::num(g, "fee", 0.0))), fixed_palette().YELLOW, 11, false, false);
        fee->setObjectName("gig_fee");
        won->addWidget(fee);
        won->addStretch();
        cl->addLayout(won);
        try {
            // Defaults apply when a field is missing. A fallback record with no capacity counts as
            // 200, which is "mid" because 200 is not below 200. A crowd score of 0.6 falls in the
            // "ok" band, between 0.45 and 0.75.
            const double cap = rec::num(g, "capacity", 200.0);
            const double s = rec::num(g, "crowd_score", 0.5);
            const std::string atmo = cap < 200 ? "gig_atmo_small" : cap < 600 ? "gig_atmo_mid" : "gig_atmo_large";
            const std::string crowd = s >= 0.75 ? "gig_crowd_great" : s >= 0.45 ? "gig_crowd_ok" : "gig_crowd_bad";
            auto* mood = make_label(q(one_of(atmo) + " " + one_of(crowd)), fixed_palette().GRAY2, 11);
            set_italic(mood);
            cl->addWidget(mood);
        } catch (const std::exception&) {
        }
        const double hc = rec::num(g, "hardcore_gain", 0.0);
        // The hardcore line appears only for a positive gain, and the gain is truncated, so 2.7
        // shows "+2".
        if (hc > 0)
            cl->addWidget(make_label(q("❤️  +" + fmt_number(std::trunc(hc), 0) + " " +
                                       t("fanbase_hardcore_label") + " " + t("wsum_hardcore_from_gig")),
                                     fixed_palette().RED, 11, true));
        b.add(card);
    }
}

// Every planned activity gets one row, even at zero hours. While the player is burned out, each
// activity row shows the red "no effect" text instead of its result. Rest is handled apart, by
// hour thresholds.
void plan_section(Body& b, Player& p, const WeekResult& r) {
    b.header(q("📅  " + t("wsum_plan_header")), fixed_palette().CYAN);
    const PlanEffects e = plan_effects(p, r);
    const bool out = p.is_burned_out;
    const std::string burnt = t("wsum_burnout_no_effect");
    std::string prod_low = t("wsum_prod_low");
    std::string dj_low = prod_low;
    // The DJ hint is derived from the production hint by swapping its first "10h" for "5h". If the
    // translation has no "10h", both hints read the same.
    if (auto at = dj_low.find("10h"); at != std::string::npos) dj_low.replace(at, 3, "5h");
    auto row = [&](const std::string& key, double hours, bool active, const std::string& effect, const std::string& low,
                   const QString& low_colour) {
        // Burnout wins over everything else, then an active result in green, then the activity's
        // own low-hours hint in its given colour.
        if (out) b.plan_row(t(key), hours, burnt, fixed_palette().RED);
        else if (active) b.plan_row(t(key), hours, effect, fixed_palette().GREEN);
        else b.plan_row(t(key), hours, low, low_colour);
    };
    row("wsum_djing", e.dj_hours, e.dj > 0, t("wsum_djing_effect", {{"v", number_text(e.dj)}}), dj_low, fixed_palette().GRAY2);
    row("wsum_production", e.production_hours, e.production > 0,
        t("wsum_prod_effect", {{"v", number_text(e.production)}}), prod_low, fixed_palette().YELLOW);
    // Networking counts as active from 4 planned hours, whatever the bonus turns out to be.
    row("wsum_networking", e.networking_hours, e.networking_hours >= 4,
        t("wsum_net_effect", {{"contacts", e.contacts}, {"bonus", e.network_bonus}}), t("wsum_net_low"), fixed_palette().GRAY2);
    // Planned hours in a week without a gig, post, production, remix or
    // contact bring no fans: said so, not shown as too few hours.
    const bool idle = e.social_hours >= 3;
    // The shown viral value is 1.5 per social hour, capped at 25. For example, 10 hours gives 15
    // and 20 hours gives 25 rather than 30. With at least 3 hours and no fans gained, the yellow
    // idle note replaces the grey low-hours hint.
    row("wsum_social", e.social_hours, e.fans > 0,
        t("wsum_social_effect", {{"fans", e.fans}, {"viral", number_text(std::min(25.0, e.social_hours * 1.5))}}),
        t(idle ? "wsum_social_idle" : "wsum_social_low"), idle ? fixed_palette().YELLOW : fixed_palette().GRAY2);
    row("wsum_business", e.business_hours, e.business > 0, t("wsum_biz_effect", {{"v", e.business}}), t("wsum_biz_low"),
        fixed_palette().GRAY2);
    // Risk is truncated toward zero before display, so 59.9 shows 59.
    const long long risk = trunc_toward_zero(p.burnout_risk);
    // The thresholds are 40 or more hours for a vacation, 10 or more for good rest, and anything
    // less for a red warning. At 12 hours the good text shows a delta of "6", which is half the
    // rest hours.
    if (e.rest_hours >= 40) b.plan_row(t("wsum_rest"), e.rest_hours, t("wsum_rest_vacation", {{"risk", risk}}), fixed_palette().GREEN);
    else if (e.rest_hours >= 10)
        b.plan_row(t("wsum_rest"), e.rest_hours,
                   t("wsum_rest_good", {{"delta", number_text(e.rest_hours * 0.5)}, {"risk", risk}}), fixed_palette().GREEN);
    else b.plan_row(t("wsum_rest"), e.rest_hours, t("wsum_rest_warn", {{"risk", risk}}), fixed_palette().RED);
}

void finance_section(Body& b, const WeekFinance& f) {
    b.header(q("💶  " + t("wsum_income_header")), fixed_palette().GREEN);
    // The week's books, a line per category and direction: the lines add up
    // to the net, and the net to the change in money.
    for (const BookLine& line : summary_lines(f)) b.money_row(category_label(line.category), line.amount, line.amount > 0);
    b.add(make_sep(fixed_palette().BORDER));
    const double net = summary_net(f);
    auto* w = new QWidget;
    set_kind(w, "week_body");
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(make_label(q(t("wsum_net_balance")), fixed_palette().WHITE, 13, true), 1);
    // A "+" is prefixed only for a zero or positive net; a negative net is not prefixed here and
    // is drawn in red.
    auto* v = make_label(q((net >= 0 ? "+" : "") + fmt_money(net)), net >= 0 ? fixed_palette().GREEN : fixed_palette().RED, 14, true, false);
    v->setObjectName("net");
    row->addWidget(v);
    b.add(w);
}

void fan_section(Body& b, Player& p) {
    // Without a snapshot from before the week there is nothing to compare against, so the section
    // is left out.
    if (!p._fans_snapshot) return;
    const FansSnapshot& before = *p._fans_snapshot;
    const std::vector<std::tuple<const char*, long long, long long, QString>> segs = {
        {"fanbase_hardcore_label", p.fans_hardcore(), before.hardcore, fixed_palette().RED},
        {"fanbase_regular_label", p.fans_regular(), before.regular, fixed_palette().YELLOW},
        {"fanbase_casual_label", p.fans_casual(), before.casual, fixed_palette().CYAN}};
    // Rows are built before the header so that the header can be skipped when no segment changed.
    std::vector<QWidget*> rows;
    for (const auto& [label, now, then, colour] : segs) {
        const long long diff = now - then;
        // An unchanged segment gets no row. For example, 120 hardcore fans now against 118 before
        // gives "+2 → 120".
        if (diff == 0) continue;
        auto* w = new QWidget;
        set_kind(w, "week_body");
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        auto* l = make_label(q(t(label)), colour, 12, false, false);
        l->setMinimumWidth(sc(150));
        row->addWidget(l, 1);
        row->addWidget(make_label(q((diff > 0 ? "+" : "") + fmt_number(static_cast<double>(diff), 0)),
                                  diff > 0 ? fixed_palette().GREEN : fixed_palette().RED, 12, true, false));
        auto* n = make_label(q("→ " + fmt_fans(now)), fixed_palette().GRAY3, 11, false, false);
        n->setMinimumWidth(sc(65));
        row->addWidget(n);
        rows.push_back(w);
    }
    if (rows.empty()) return;
    b.header(q("❤️  " + t("fanbase_section_title")), fixed_palette().ORANGE);
    for (QWidget* w : rows) b.add(w);
    // The churn hint goes under the rows only while burned out, and only if some segment changed.
    if (p.is_burned_out) b.add(make_label(q(t("fanbase_burnout_churn_hint")), fixed_palette().RED, 11));
}

void event_section(Body& b, const WeekResult& r, int wiy) {
    std::vector<const WeekEvent*> shown;
    for (const WeekEvent& e : r.events)
        if (!e.text.empty() && shown.size() < 10) shown.push_back(&e);
    if (shown.empty()) return;
    b.header(q("📣  " + t("week_ergebnis_title", {{"week", wiy}})), fixed_palette().GRAY2);
    for (const WeekEvent* e : shown)
        b.add(make_label(q("• " + e->text), e->type == "good" ? fixed_palette().GREEN : e->type == "bad" ? fixed_palette().RED : fixed_palette().GRAY3, 12));
}

// Each non-human player gets a card with stage, fans and money, then what it did last week
// according to the stored results under its name. `any` makes sure the header is written once, and
// only before the first card.
void rival_section(Body& b, WindowContext& app) {
    bool any = false;
    for (const Player& r : app.game().players) {
        if (r.is_human) continue;
        if (!any) b.header(q("⚡  " + t("week_rivals_title")), fixed_palette().RED);
        any = true;
        QFrame* card = tv::ui::card("rival_card", "edge_card");
        set_accent(card, "RED");
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(10, 6, 10, 6);
        cl->setSpacing(2);
        auto* head = new QHBoxLayout;
        // Stage, fans and money are three figures: kept clearly apart.
        head->setSpacing(sc(14));
        head->addWidget(make_label(q("◆ " + r.name), fixed_palette().RED, 12, true), 1);
        head->addWidget(make_label(q("Stage " + std::to_string(r.stage)), fixed_palette().GRAY3, 10, false, false));
        head->addWidget(make_label(q(t("summary_rival_fans", {{"n", fmt_number(static_cast<double>(r.total_fans()), 0)}})), fixed_palette().CYAN, 10,
                                   false, false));
        // Whole euros read as such: "64€", never "64,00€" for 64,78€.
        head->addWidget(make_label(q(fmt_money_whole(static_cast<double>(trunc_toward_zero(r.money)))), fixed_palette().YELLOW, 10,
                                   false, false));
        cl->addLayout(head);
        // A rival with no stored entry gets empty objects, so every figure below defaults to zero
        // and the card falls through to the idle line.
        const auto it = app.last_week_results().find(r.name);
        const Json ai = it != app.last_week_results().end() ? it->second.value("ai_actions", Json::object()) : Json::object();
        const Json fin = it != app.last_week_results().end() ? it->second.value("finance", Json::object()) : Json::object();
        // Counts the activity lines so that a rival with none still gets the idle line.
        int lines = 0;
        auto line = [&](const std::string& text, const QString& colour) {
            cl->addWidget(make_label(q(text), colour, 11));
            ++lines;
        };
        const double gigs = rec::num(ai, "gigs", 0.0);
        if (gigs > 0) {
            std::string s = "🎛  " + std::to_string(static_cast<long long>(gigs)) + "× " + t("week_rival_gig");
            const double inc = rec::num(ai, "gig_income", 0.0);
            // Gig income is added only when it is non-zero, truncated to whole euros.
            if (inc != 0) s += " · +" + fmt_money_whole(static_cast<double>(trunc_toward_zero(inc)));
            line(s, fixed_palette().YELLOW);
        }
        const double bought = rec::num(ai, "tracks_bought", 0.0);
        if (bought > 0) line("🛒  " + t("week_rival_bought", {{"n", static_cast<long long>(bought)}}), fixed_palette().CYAN);
        const double ti = rec::num(fin, "track_income", 0.0);
        if (ti > 0)
            line(t("week_rival_streaming", {{"amount", fmt_money_whole(static_cast<double>(trunc_toward_zero(ti)))}}), fixed_palette().GRAY3);
        // A resident value that is present but not a string still makes a line, showing "?".
        if (ai.contains("new_resident") && !ai["new_resident"].is_null())
            line("🏠  " + t("week_rival_resident") + ": " +
                     (ai["new_resident"].is_string() ? ai["new_resident"].get<std::string>() : std::string("?")),
                 fixed_palette().GREEN);
        // Any present, non-null value other than false counts as a stage-up. The shown stage is
        // the current one, after the rise.
        if (ai.contains("stage_up") && !ai["stage_up"].is_null() && ai["stage_up"] != false)
            line("⬆  " + t("week_rival_stage_up") + " → Stage " + std::to_string(r.stage), fixed_palette().ORANGE);
        // Burnout is flagged at a risk of 60 or more, truncated for display.
        if (r.burnout_risk >= 60)
            line(t("week_rival_burnout", {{"pct", trunc_toward_zero(r.burnout_risk)}}), fixed_palette().RED);
        if (lines == 0) line("  " + t("week_rival_idle"), fixed_palette().GRAY3);
        b.add(card);
    }
}

}  // namespace

void show_week_summary(WindowContext& app, Player& p, const WeekResult& r, int week, int wiy, int year) {
    // The unique_ptr owns the dialog and destroys it when exec returns, and with it the whole
    // widget tree built below.
    std::unique_ptr<QDialog> d(week_dialog(app.dialog_parent(), q(t("wsum_title", {{"week", wiy}}))));
    d->setObjectName("week_summary");
    d->setMinimumSize(520, 500);
    // The height is 88% of the parent, capped at 780. For example, an 800-pixel parent gives 704.
    d->resize(600, std::min(780, static_cast<int>(app.dialog_parent()->height() * 0.88)));
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* header = new QLabel(q(t("week_header", {{"wiy", wiy}, {"yr", year}})));
    header->setAlignment(Qt::AlignCenter);
    set_kind(header, "week_header", "summary");
    lay->addWidget(header);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    set_kind(scroll, "week_scroll");
    auto* content = new QWidget;
    set_kind(content, "week_body");
    auto* cl = new QVBoxLayout(content);
    cl->setContentsMargins(20, 14, 20, 14);
    cl->setSpacing(4);
    Body body(cl);
    // Section order here is the on-screen order, top to bottom.
    gig_section(body, p, week);
    plan_section(body, p, r);
    finance_section(body, r.finance);
    fan_section(body, p);
    event_section(body, r, wiy);
    rival_section(body, app);
    // The final stretch pushes short content to the top instead of spreading it through the scroll
    // area.
    cl->addStretch();
    scroll->setWidget(content);
    lay->addWidget(scroll, 1);
    QFrame* strip = card("summary_footer", "week_footer");
    auto* sr = new QHBoxLayout(strip);
    sr->setContentsMargins(16, 8, 16, 10);
    sr->addStretch();
    auto* go = new QPushButton(btn_text(q(t("week_continue"))));
    go->setObjectName("week_continue");
    go->setFixedSize(180, 38);
    go->setCursor(Qt::PointingHandCursor);
    set_kind(go, "week_go", "orange");
    QDialog* dp = d.get();
    // Continue accepts the dialog through the guarded wrapper, which ends the exec below.
    QObject::connect(go, &QPushButton::clicked, dp, guarded("WeekSummary.close", [dp] { dp->accept(); }));
    sr->addWidget(go);
    lay->addWidget(strip);
    centre_on(*d, app.dialog_parent());
    d->raise();
    d->activateWindow();
    // Blocks until the dialog is accepted or closed.
    d->exec();
}

}  // namespace tv::ui
