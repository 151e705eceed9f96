/*
 * Builds the page where the player splits next week's hours over six activities, one slider card
 * each, plus a row of template buttons. The static rows() table fixes the order, and that order is
 * the index into sliders_ and values_. Each slider move writes hours to the player's plan through
 * set_plan_hours. A template rewrites the whole plan and then resyncs every slider with its
 * signals blocked. Both paths end in _refresh, which recomputes the total and the rest and burnout
 * line from the slider values.
 */
#include "app/week/week_plan_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/game/game_state.hpp"
#include "core/game/plan_actions.hpp"
#include "core/growth/plan_templates.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// One activity row: the plan key, translation keys for the name, hint and abbreviation, and a
// palette name that colours both label and slider.
struct Row {
    const char* key;
    const char* label;
    const char* color;  // a palette name
    const char* hint;
    const char* short_label;
};

// The order here is the slider index everywhere in the page; _refresh reads index 5 as the rest
// hours, so "rest" must stay last.
const std::array<Row, 6>& rows() {
    static const std::array<Row, 6> r{{
        {"djing", "plan_field_djing", "CYAN", "mix_quality_title", "plan_abbr_djing"},
        {"production", "plan_field_prod", "PURPLE", "plan_hint_prod", "plan_abbr_prod"},
        {"networking", "plan_field_net", "YELLOW", "plan_hint_net", "plan_abbr_net"},
        {"social", "plan_field_social", "PINK", "plan_hint_social", "plan_abbr_social"},
        {"business", "plan_field_biz", "GREEN", "plan_hint_biz", "plan_abbr_biz"},
        {"rest", "plan_field_rest", "GRAY3", "plan_hint_rest", "plan_abbr_rest"},
    }};
    return r;
}

}  // namespace

const std::array<const char*, 6>& PlanTab::activity_keys() { return PLAN_ACTIVITIES(); }

bool PlanTab::burned_out() const { return plan_locked_by_burnout(p_); }

// The hint names next week (current_week + 1) and, when a locked plan exists, lists only its
// activities with more than zero hours.
QFrame* PlanTab::next_week_hint(const GameState& gs) {
    const ThemePalette& c = pal();
    QFrame* hint = card("plan_hint", "stripe", "hint");
    auto* hl = new QVBoxLayout(hint);
    hl->addWidget(make_label(tq("plan_next_week", {{"week", gs.current_week + 1}}), c.YELLOW, 11, true));
    // The list is only shown when the locked plan is a non-empty JSON object.
    if (p_._locked_week_plan && p_._locked_week_plan->is_object() && !p_._locked_week_plan->empty()) {
        QStringList parts;
        for (const Row& r : rows()) {
            const int h = plan_activity_hours(*p_._locked_week_plan, r.key);
            // For a locked plan {djing: 20, rest: 10}, this yields "abbr: 20H" and "abbr: 10H",
            // joined by a middle dot.
            if (h > 0) parts << QString("%1: %2H").arg(tq(r.short_label)).arg(h);
        }
        hl->addWidget(make_label(tq("plan_current_running") + parts.join("  ·  "), c.GRAY3, 10));
    }
    return hint;
}

// Builds card i and stores its slider and value label at index i, which _on_move, apply_template
// and _refresh depend on.
QFrame* PlanTab::activity_card(size_t i, bool locked) {
    const ThemePalette& c = pal();
    const Row& r = rows()[i];
    const QString color = colour_named(r.color);
    QFrame* card = tv::ui::card(QString("plan_card_%1").arg(r.key), "glass_card");
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(10, 6, 10, 6);
    auto* row = new QHBoxLayout;
    auto* name = make_label(tq(r.label), color, 13, true, false);
    name->setMinimumWidth(140);
    row->addWidget(name);
    row->addWidget(make_label(tq(r.hint), c.GRAY, 11), 1);
    // The starting hours come from the player's editable week_plan, not from the locked plan shown
    // in the hint.
    const int h = plan_activity_hours(p_.week_plan, r.key);
    auto* val = make_label(QString("%1H").arg(h), color, 13, true, false);
    val->setFixedWidth(40);
    val->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(val);
    cl->addLayout(row);
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(QString("slider_%1").arg(r.key));
    s->setRange(0, HOURS_PER_WEEK);
    // The value is set before the connect below, so building the card never calls _on_move or
    // writes to the plan.
    s->setValue(h);
    s->setEnabled(!locked);
    set_kind(s, "hours");
    set_accent(s, r.color);
    // The index is copied into the lambda, so each slider reports its own row; guarded wraps the
    // handler under the given name.
    connect(s, &QSlider::valueChanged, this, guarded("PlanTab._on_move", [this, i](int v) { _on_move(int(i), v); }));
    cl->addWidget(s);
    sliders_[i] = s;
    values_[i] = val;
    return card;
}

QHBoxLayout* PlanTab::template_row(bool locked) {
    auto* trow = new QHBoxLayout;
    trow->addWidget(make_label(tq("plan_templates_label"), pal().GRAY2, 13, true, false));
    for (const auto& [id, tpl] : get_plan_templates()) {
        // The id is copied into the lambda so each button keeps its own string after the loop; a
        // template with an empty name shows its id instead.
        auto* b = dark_btn(q(tpl.name.empty() ? id : tpl.name), [this, id = id] { apply_template(id); });
        b->setObjectName(QString("template_%1").arg(q(id)));
        b->setEnabled(!locked);
        trow->addWidget(b);
    }
    trow->addStretch();
    return trow;
}

// The GameState is used only for the next-week hint; the page context is not used.
PlanTab::PlanTab(Player& p, GameState& gs, PageContext& /*app*/, QWidget* parent) : BgWidget(parent), p_(p) {
    setObjectName("plan_tab");
    const ThemePalette& c = pal();
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("plan_title"), c.ORANGE, 16, true, false));
    head->addStretch();
    // total_ and burnout_ must exist before _refresh runs at the end of the constructor.
    total_ = make_label("", c.GREEN, 13, true, false);
    total_->setObjectName("plan_total");
    head->addWidget(total_);
    lay->addLayout(head);
    lay->addWidget(make_sep(c.ORANGE));
    lay->addWidget(next_week_hint(gs));

    burnout_ = make_label("", c.GREEN, 12);
    burnout_->setObjectName("plan_burnout");
    lay->addWidget(burnout_);
    // The vacation tip appears only at a burnout risk above 60 with fewer than 40 rest hours, the
    // same 40 at which _refresh reports a vacation.
    if (p.burnout_risk > 60 && plan_activity_hours(p.week_plan, "rest") < 40) {
        QFrame* tip = card("vacation_tip", "stripe", "tip");
        auto* tl = new QVBoxLayout(tip);
        tl->addWidget(make_label(tq("plan_vacation_tip"), c.ORANGE, 11));
        lay->addWidget(tip);
    }

    // The lock is checked once here; sliders and template buttons stay disabled for the life of
    // the page.
    const bool locked = burned_out();
    for (size_t i = 0; i < rows().size(); ++i) lay->addWidget(activity_card(i, locked));
    lay->addWidget(make_sep());
    lay->addLayout(template_row(locked));
    lay->addStretch();
    // All six sliders exist by now, so the total and the burnout line can be filled.
    _refresh();
}

void PlanTab::_on_move(int i, int v) {
    const char* key = rows()[size_t(i)].key;
    // When the core refuses the value, nothing here changes and the labels keep their old state.
    if (!set_plan_hours(p_, key, v)) return;
    const int kept = plan_activity_hours(p_.week_plan, key);
    // The core may keep a different number than requested; for example, asking 20 and keeping 15
    // moves the slider back to 15, with its signal blocked so this handler is not re-entered.
    if (kept != v) {
        const QSignalBlocker block(sliders_[size_t(i)]);
        sliders_[size_t(i)]->setValue(kept);
    }
    values_[size_t(i)]->setText(QString("%1H").arg(kept));
    _refresh();
}

bool PlanTab::apply_template(const std::string& id) {
    // A refused template (unknown id or burnout lock) leaves sliders and plan as they are.
    if (!apply_plan_template(p_, id)) return false;
    {
        // Every slider stays blocked until the closing brace; otherwise each setValue would call
        // _on_move and write the plan again, one activity at a time.
        std::vector<std::unique_ptr<QSignalBlocker>> blocks;
        for (QSlider* s : sliders_) blocks.push_back(std::make_unique<QSignalBlocker>(s));
        for (size_t i = 0; i < rows().size(); ++i) {
            const int h = plan_activity_hours(p_.week_plan, rows()[i].key);
            sliders_[i]->setValue(h);
            values_[i]->setText(QString("%1H").arg(h));
        }
    }
    _refresh();
    return true;
}

void PlanTab::_refresh() {
    const ThemePalette& c = pal();
    int total = 0;
    // The total is summed from the sliders, which _on_move and apply_template keep equal to the
    // plan.
    for (QSlider* s : sliders_) total += s->value();
    // Exactly the budget is green, under it yellow, over it red; an over-budget total keeps the
    // plain "xH / 60H" text.
    const QString color = total == HOURS_PER_WEEK ? c.GREEN : total < HOURS_PER_WEEK ? c.YELLOW : c.RED;
    QString text = QString("%1H / 60H").arg(total);
    // For example, a total of 45 is at least 10 and under the budget, so it shows the unassigned
    // text with h = 45 and u = HOURS_PER_WEEK − 45.
    if (total < 10)
        text = tq("plan_empty_warn", {{"h", total}});
    else if (total < HOURS_PER_WEEK)
        text = tq("plan_unassigned", {{"h", total}, {"u", HOURS_PER_WEEK - total}});
    total_->setText(text);
    total_->setProperty("color", color);
    restyle_label(total_, color, 13, true);

    // Index 5 is the rest row in rows().
    const int r = sliders_[5]->value();
    const long long risk = static_cast<long long>(p_.burnout_risk);
    QString line, lc;
    bool bold = true;
    // Rest hours decide the branch: 40 or more counts as a vacation, under 10 as too little,
    // anything between as normal rest.
    if (r >= 40) {
        line = tq("plan_vacation_active", {{"risk", risk}});
        lc = c.CYAN;
    } else if (r < 10) {
        line = tq("plan_rest_low", {{"h", r}, {"risk", risk}});
        lc = c.RED;
    } else {
        line = tq("plan_rest_ok", {{"warn", p_.burnout_risk > 30 ? "⚠" : "✓"}, {"h", r}, {"risk", risk}});
        // In the normal branch, risk above 60 is red, above 30 yellow, otherwise green, matching
        // the warning mark chosen just above.
        lc = p_.burnout_risk > 60 ? c.RED : p_.burnout_risk > 30 ? c.YELLOW : c.GREEN;
        bold = false;
    }
    burnout_->setText(line);
    burnout_->setProperty("color", lc);
    restyle_label(burnout_, lc, 12, bold);
}

// The page is parented to the app's page_home widget.
BgWidget* make_plan_tab(Player& p, GameState& gs, PageContext& app) {
    return new PlanTab(p, gs, app, page_home(app));
}

}  // namespace tv::ui
