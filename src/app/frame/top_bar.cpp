/*
 * Builds the status row above a running game and refreshes it. The constructor lays out
 * placeholder texts, update_player rewrites each value from the player and the game, and
 * retranslate resets the caption and the help tooltip. Every label is styled through paint_label,
 * so the row keeps one small fixed font whatever the theme's scale. Colours come from the palette
 * snapshot, the player's own colour and the stage's colour; skill points and negative money use
 * the content palette.
 */
#include "app/frame/top_bar.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "core/content/palette.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {
// Every label of the row: fixed family and size, whatever the theme and scale.
void paint_label(QLabel* l, const QString& color, bool bold) {
    // A sheet set on the label itself wins over the application sheet, which is what keeps this
    // family and size fixed.
    l->setStyleSheet(QString("color: %1; font-family: \"Courier New\"; font-size: 11px; font-weight: %2;"
                             " background: transparent; padding: 0 6px;")
                         .arg(color, bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

QLabel* label(const QString& text, const QString& color, bool bold) {
    auto* l = new QLabel(text);
    paint_label(l, color, bold);
    return l;
}

QFrame* vline() {
    auto* f = new KindFrame;
    // The 1-pixel width turns the frame into a vertical line; its colour comes from the rules for
    // its kind.
    f->setFixedWidth(1);
    set_kind(f, "bar_divider");
    return f;
}

// Whatever the theme: the content palette's violet and red.
const QString kSkillPoints = q_colour(palette::PURPLE);
const QString kNegative = q_colour(palette::RED);
}  // namespace

QString TopBar::money_text(double money) { return q(fmt_money(money)); }

TopBar::TopBar(QWidget* parent) : QWidget(parent) {
    const ThemePalette& c = pal();
    setObjectName("topbar");
    // A plain QWidget subclass paints the background its style sheet gives only with this
    // attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(38);
    set_kind(this, "top_bar");
    // Registers the bar so that a later load_theme puts the new shell sheet on it.
    use_shell_looks(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    caption = label(q(t("topbar_player_caption")), c.ORANGE, true);
    // These texts stand until the first update_player call.
    name_lbl = label(QString::fromUtf8("–"), c.WHITE, true);
    stage_lbl = label(QString::fromUtf8("–"), c.GRAY2, false);
    money_lbl = label(QString::fromUtf8("600€"), c.YELLOW, true);
    rep_lbl = label("REP: 5", c.CYAN, false);
    fans_lbl = label("FANS: 50", c.ORANGE, false);
    sp_lbl = label("SP: 0", kSkillPoints, false);
    week_lbl = label(q(t("topbar_week", {{"year", 1}, {"week", 1}})), c.GRAY2, false);

    row->addWidget(caption);
    row->addWidget(name_lbl);
    row->addWidget(vline());
    row->addWidget(stage_lbl);
    row->addWidget(vline());
    row->addWidget(money_lbl);
    row->addWidget(vline());
    row->addWidget(rep_lbl);
    row->addWidget(fans_lbl);
    row->addWidget(sp_lbl);
    row->addStretch();
    row->addWidget(week_lbl);

    btn_help = new QPushButton("?");
    btn_help->setFixedSize(22, 22);
    btn_help->setCursor(Qt::PointingHandCursor);
    btn_help->setToolTip(q(t("topbar_tutorial_tooltip")));
    set_kind(btn_help, "help_button");
    row->addWidget(btn_help);
    // The bar does nothing with the click but emit sig_tutorial; whoever holds it starts the
    // tutorial.
    connect(btn_help, &QPushButton::clicked, this, guarded("TopBar.help", [this](bool) { Q_EMIT sig_tutorial(); }));
}

void TopBar::retranslate() {
    caption->setText(q(t("topbar_player_caption")));
    btn_help->setToolTip(q(t("topbar_tutorial_tooltip")));
}

void TopBar::update_player(const Player* p, const GameState& gs) {
    // A null player leaves the previous texts in place.
    if (!p) return;
    const ThemePalette& c = pal();
    name_lbl->setText(q(p->name));
    // paint_label replaces the label's whole sheet, so the bold weight is passed again along with
    // the player's colour.
    paint_label(name_lbl, q(p->color), true);
    const Stage& stage = p->get_stage_data();
    stage_lbl->setText(q(std::string(stage.name)));
    paint_label(stage_lbl, q(std::string(stage.color)), false);
    money_lbl->setText(money_text(p->money));
    // Only money below zero turns red: -0.01 is red, 0 stays yellow.
    paint_label(money_lbl, p->money < 0 ? kNegative : c.YELLOW, true);
    // Reputation rounds half to even: 12.5 reads "REP: 12", 13.5 reads "REP: 14".
    rep_lbl->setText("REP: " + QString::number(round_half_even_int(p->reputation)));
    fans_lbl->setText("FANS: " + q(fmt_fans(p->total_fans())));
    // Shows the points still to spend: 10 earned and 4 spent read "SP: 6".
    sp_lbl->setText("SP: " + QString::number(p->skill_points_earned - p->skill_points_spent));
    week_lbl->setText(q(t("topbar_week", {{"year", gs.current_year()}, {"week", gs.current_week_in_year()}})));
}

}  // namespace tv::ui
