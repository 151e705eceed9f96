/*
 * Builds the rivals page: one card per non-human player in a scrolling column, or a single notice
 * when there are none. Each card is framed in the colour of its threat against the human player
 * and shows stage, fans, reputation, money and burnout. It also shows the rival's fan segments,
 * the human's lead or gap in fans and reputation, and lines describing the rival's last week.
 * Those lines come from the stored week results, looked up by the rival's name.
 */
#include "app/status/rivals_page.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/frame/bg_widget.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"
#include "core/game/week_result.hpp"
#include "core/player/player.hpp"
#include "core/rivals/rival_report.hpp"

namespace tv::ui {

namespace {

// The rival's recorded week; empty before the first end of week of the run.
AIActions recorded_actions(const PageContext& app, const std::string& name) {
    AIActions actions;
    const auto& results = app.last_week_results();
    auto it = results.find(name);
    // A name missing from the results, or an entry that is not an object, yields the empty
    // actions.
    if (it == results.end() || !it->second.is_object()) return actions;
    // The default is an empty object. The check below still guards against a stored value of
    // another type.
    const Json& items = it->second.value("ai_actions", Json::object());
    if (items.is_object())
        for (const auto& [key, value] : items.items()) actions.set(key, value);
    return actions;
}

QString burnout_colour(double risk) {
    const ThemePalette& c = pal();
    // Above 60 is red, above 30 up to 60 is yellow, and 30 or below is green. For example, 60 is
    // yellow and 30.5 is yellow.
    return risk > 60 ? c.RED : risk > 30 ? c.YELLOW : c.GREEN;
}

QVBoxLayout* stat_column(const QString& caption, const QString& value, const QString& colour) {
    auto* col = new QVBoxLayout;
    col->setSpacing(2);
    col->addWidget(make_label(caption, pal().WHITE, 13, false, false));
    col->addWidget(make_label(value, colour, 20, true, false));
    return col;
}

QHBoxLayout* stats_row(const Player& r) {
    const ThemePalette& c = pal();
    const Stage& stage = r.get_stage_data();
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addLayout(stat_column(tq("rivals_stage_lbl"), q(std::string(stage.name)),
                               q(std::string(stage.color))));
    row->addLayout(stat_column(tq("rivals_fans_lbl"), q(fmt_fans(r.total_fans())), c.CYAN));
    row->addLayout(stat_column(tq("rivals_rep_lbl"), QString::number(round_half_even_int(r.reputation)), c.ORANGE));
    // Money is cut toward zero before formatting. For example, -12.7 is shown as -12.
    row->addLayout(stat_column(tq("rivals_money_lbl"), q(fmt_money(double(trunc_toward_zero(r.money)))), c.YELLOW));
    row->addLayout(stat_column(tq("rivals_burnout_lbl"), QString::number(round_half_even_int(r.burnout_risk)) + "%",
                               burnout_colour(r.burnout_risk)));
    row->addStretch();
    return row;
}

QHBoxLayout* segments_row(const Player& r) {
    const ThemePalette& c = pal();
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(make_label(tq("fanbase_section_title") + ":", c.GRAY3, 10, false, false));
    for (const SegmentShare& s : segment_shares(r)) {
        // The meter takes a fraction, so 35 percent is passed as 0.35.
        QProgressBar* bar = meter(double(s.percent) / 100.0, s.colour, 6);
        bar->setFixedWidth(50);
        row->addWidget(bar);
        row->addWidget(make_label(QString::number(s.percent) + "%", colour_named(s.colour), 10, false, false));
    }
    row->addStretch();
    return row;
}

QHBoxLayout* comparison_row(const Player& human, const Player& r) {
    const ThemePalette& c = pal();
    // Equal fan counts give a gap of zero, which counts as ahead. The behind text is given the gap
    // made positive.
    const long long fan_gap = human.total_fans() - r.total_fans();
    const double rep_gap = human.reputation - r.reputation;
    auto* row = new QHBoxLayout;
    auto* fans = make_label(fan_gap >= 0 ? tq("rivals_ahead_fans", {{"n", fmt_fans(fan_gap)}})
                                         : tq("rivals_behind_fans", {{"n", fmt_fans(-fan_gap)}}),
                            fan_gap >= 0 ? c.GREEN : c.RED, 13, false, false);
    fans->setObjectName("fan_gap");
    row->addWidget(fans);
    // The reputation gap is made positive and then rounded half to even. For example, 40.5 against
    // 42 is a gap of -1.5, shown as 2 behind.
    const long long rep = round_half_even_int(rep_gap >= 0 ? rep_gap : -rep_gap);
    row->addWidget(make_label(rep_gap >= 0 ? tq("rivals_ahead_rep", {{"n", rep}}) : tq("rivals_behind_rep", {{"n", rep}}),
                              rep_gap >= 0 ? c.GREEN : c.RED, 13, false, false));
    row->addStretch();
    return row;
}

void add_rival_card(QVBoxLayout* col, const Player& human, const Player& r, const AIActions& actions, size_t index) {
    const ThemePalette& c = pal();
    const Threat threat = threat_of(human, r);
    // The index makes the card's name unique on the page. The threat level is stored as a property
    // that styles can match.
    QFrame* box = accent_card(QString("rival_%1").arg(index), threat.colour);
    box->setProperty("threat", q(threat.level));
    col->addWidget(box);
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(14, 10, 14, 10);
    lay->setSpacing(6);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label("◆  " + q(r.name), q(r.color), 17, true, false), 1);
    auto* threat_label = make_label(tq(threat.key), colour_named(threat.colour), 13, true, false);
    threat_label->setObjectName(QString("threat_%1").arg(index));
    head->addWidget(threat_label);
    lay->addLayout(head);
    QLabel* profile = make_label(tq(profile_key(r)), c.GRAY2, 12);
    set_italic(profile);
    lay->addWidget(profile);
    lay->addWidget(make_sep());
    lay->addLayout(stats_row(r));
    lay->addLayout(segments_row(r));
    lay->addLayout(comparison_row(human, r));
    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("rivals_this_week"), c.GRAY2, 12, true));
    int n = 0;
    // Lines depend on both the recorded actions and the current burnout risk. Each line is named
    // by card index and line position.
    for (const ReportLine& line : rival_action_lines(actions, r.burnout_risk)) {
        auto* l = make_label(q(line.text), colour_named(line.colour), 14);
        l->setObjectName(QString("rival_%1_line_%2").arg(index).arg(n++));
        lay->addWidget(l);
    }
}

}  // namespace

BgWidget* make_rivals_tab(Player& p, GameState& gs, PageContext& app) {
    auto* page = new BgWidget(app.page_home());
    page->setObjectName("rivals_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(page, 16, 12);
    lay->addWidget(make_label(tq("rivals_title"), c.RED, 18, true));
    lay->addWidget(make_sep(c.RED));

    std::vector<const Player*> rivals;
    // Rivals keep their order in gs.players. The pointers stay valid while the page is built,
    // because the vector is not changed here.
    for (const Player& pl : gs.players)
        if (!pl.is_human) rivals.push_back(&pl);
    if (rivals.empty()) {
        auto* none = make_label(tq("rivals_no_ai"), c.GRAY2);
        none->setObjectName("no_rivals");
        lay->addWidget(none);
        lay->addStretch();
        return page;
    }

    QVBoxLayout* col = nullptr;
    QScrollArea* scroll = scroll_area_column(col, 12);
    lay->addWidget(scroll, 1);
    for (size_t i = 0; i < rivals.size(); ++i)
        add_rival_card(col, p, *rivals[i], recorded_actions(app, rivals[i]->name), i);
    col->addStretch();
    return page;
}

}  // namespace tv::ui
