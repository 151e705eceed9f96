/*
 * Builds the week's event dialogs: a dilemma with one clickable card per option, the stage-up
 * notice, the money crisis, the burnout notice and the end-of-game screen. Each function creates
 * its dialog under a unique_ptr, fills the layout, centres it on the dialog parent and blocks in
 * exec(). Buttons and cards store their choice in a local variable, which their lambdas capture by
 * reference, and then accept the dialog; the function reads that local once exec() returns. The
 * stage-up, crisis and burnout dialogs also accept themselves after a fixed delay, which gives the
 * same result as their plain button.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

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
#include "core/base/record_fields.hpp"
#include "core/content/palette.hpp"

namespace tv::ui {

namespace {

// An option frame: a press anywhere on it chooses.
class OptionFrame : public KindFrame {
public:
    // The callback runs on any mouse press on the frame, wrapped in guard under the
    // "Dilemma.choose" name.
    explicit OptionFrame(std::function<void()> chosen) : chosen_(std::move(chosen)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { guard("Dilemma.choose", chosen_); }

private:
    std::function<void()> chosen_;
};

// Lists only the non-zero effects, money and then reputation, separated by "  |  ". Positive
// values get a leading "+". For example, money 200 and reputation 0 give a single entry. The
// result is empty when both are zero, and the card then has no effect line.
QString effect_line(const Json& effect) {
    QStringList parts;
    const double money = rec::num(effect, "money", 0.0);
    if (money != 0) parts << q((money > 0 ? "+" : "") + fmt_money(money));
    const double rep = rec::num(effect, "rep_delta", 0.0);
    if (rep != 0) parts << q((rep > 0 ? "+" : "") + t("rep_gain_n", {{"n", as_stored(rep)}}));
    return parts.join("  |  ");
}

// The fixed palette's name of a stage's colour; ORANGE when it has none.
std::string stage_colour_name(const std::string& colour) {
    // Looks up the stage's colour value among the palette entries. An empty colour never matches,
    // so it also falls through to ORANGE.
    for (const auto& [name, value] : palette::ALL)
        if (!colour.empty() && value == colour) return std::string(name);
    return "ORANGE";
}

// Stage numbers outside 0-4 are clamped to the nearest end, so an unexpected stage still gets a
// name.
QString stage_name(int i) {
    static const char* names[] = {"BEDROOM DJ", "LOCAL SCENE", "REGIONAL ACT", "NATIONAL ACT", "INTERNATIONAL"};
    return names[std::clamp(i, 0, 4)];
}

}  // namespace

// Applies the chosen option through answer_dilemma. Closing the dialog without a card, for example
// with Escape, leaves chosen empty and applies nothing.
void show_dilemma(WindowContext& app, const WeeklyDecision& decision, Player& player) {
    std::unique_ptr<QDialog> d(week_dialog(app.dialog_parent(), q(t("dilemma_title"))));
    d->setObjectName("dilemma");
    d->setMinimumSize(520, 400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);
    lay->addWidget(make_label(q("⚡  DILEMMA"), fixed_palette().YELLOW, 16, true));
    lay->addWidget(make_sep(fixed_palette().YELLOW));
    lay->addWidget(make_label(q(decision.text), fixed_palette().GRAY3, 12));
    lay->addWidget(make_sep(fixed_palette().BORDER));
    // The card accents cycle through three colours: options 0, 1 and 2 get orange, cyan and red,
    // and a fourth option is orange again.
    const char* const colours[] = {"ORANGE", "CYAN", "RED"};
    std::optional<std::size_t> chosen;
    QDialog* dp = d.get();
    for (std::size_t i = 0; i < decision.options.size(); ++i) {
        const DilemmaOption& o = decision.options[i];
        const char* c = colours[i % 3];
        // chosen is captured by reference. The dialog runs modally inside this function, so the
        // local outlives every click.
        auto* f = new OptionFrame([dp, &chosen, i] {
            chosen = i;
            dp->accept();
        });
        f->setObjectName(QString("option_%1").arg(i));
        set_kind(f, "option_card");
        set_accent(f, c);
        auto* fl = new QVBoxLayout(f);
        fl->setContentsMargins(14, 10, 14, 10);
        // An option without a label is shown as "Option n", counting from 1.
        fl->addWidget(make_label(o.label.empty() ? QString("Option %1").arg(i + 1) : q(o.label), fixed_colour_named(c), 13,
                                 true));
        const QString effect = effect_line(o.effect);
        if (!effect.isEmpty()) {
            QLabel* el = make_label(effect, fixed_palette().GRAY3, 11);
            el->setObjectName("effect_line");
            fl->addWidget(el);
        }
        lay->addWidget(f);
    }
    lay->addStretch();
    centre_on(*d, app.dialog_parent());
    d->exec();
    if (!chosen) return;
    const Outcome out = answer_dilemma(player, decision, *chosen);
    // The outcome is shown in the window's message line only when it carries a key.
    if (!out.key.empty()) app.set_msg(q(out.text()), week_colour(out.colour));
}

// The stage-up dialog takes its frame and button colour from the stage's colour, mapped to a
// palette name. After closing, it refreshes the top bar.
void show_stage_up(WindowContext& app, const StageUp& s, Player&) {
    const std::string colour = stage_colour_name(s.color);
    const QString c = fixed_colour_named(colour);
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(app.dialog_parent(), 580, 400, "stage_up", colour, &body));
    d->setObjectName("stage_up");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(36, 30, 36, 30);
    lay->setSpacing(14);
    auto centred = [&](QLabel* l) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
        return l;
    };
    centred(make_label("⭐", fixed_palette().YELLOW, 52, false, false));
    centred(make_label(q(t("stage_up")), c, 26, true, false));
    lay->addWidget(make_sep(c));
    centred(make_label(q(s.name), fixed_palette().WHITE, 20, true, false));
    centred(make_label(stage_name(s.old_stage) + "   →   " + stage_name(s.new_stage), c, 13, true, false))
        ->setObjectName("stage_arrow");
    centred(make_label(q(t("stage_up_perks")), fixed_palette().GRAY2, 12, false, false));
    lay->addStretch();
    auto* b = new QPushButton(btn_text(q("🎉  " + t("btn_main_stage"))));
    b->setObjectName("btn_main_stage");
    b->setCursor(Qt::PointingHandCursor);
    set_kind(b, "stage_go");
    set_accent(b, colour);
    QDialog* dp = d.get();
    QObject::connect(b, &QPushButton::clicked, dp, guarded("StageUp.close", [dp] { dp->accept(); }));
    lay->addWidget(b, 0, Qt::AlignCenter);
    // Closes itself after 10 seconds. The timer is tied to the dialog, so it does not fire after
    // the dialog is gone.
    QTimer::singleShot(10000, dp, guarded("StageUp.timeout", [dp] { dp->accept(); }));
    centre_on(*d, app.dialog_parent());
    d->exec();
    app.update_topbar();
}

// Returns the page to open: "finanzen" for a loan, "booking" for gigs. It returns nothing for
// "understood", for the 10-second timeout, or for closing the dialog.
std::optional<std::string> show_crisis(WindowContext& app, Player& p) {
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(app.dialog_parent(), 480, 300, "crisis", "YELLOW", &body));
    d->setObjectName("crisis");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(10);
    QLabel* title = make_label(q(t("crisis_title")), fixed_palette().YELLOW, 18, true);
    title->setObjectName("crisis_title");
    lay->addWidget(title);
    QLabel* text = make_label(q(t("crisis_balance_prefix") + fmt_money(p.money) + "\n\n" + t("debt_warning") + "\n" +
                                t("crisis_options")),
                              fixed_palette().GRAY3, 12);
    text->setObjectName("crisis_text");
    lay->addWidget(text);
    // The title and its text read together; the room the dialog has to
    // spare goes above the choices.
    lay->addStretch(1);
    lay->addWidget(make_sep(fixed_palette().YELLOW));
    auto* row = new QHBoxLayout;
    std::optional<std::string> page;
    QDialog* dp = d.get();
    auto add = [&](const std::string& text, const char* kind, std::optional<std::string> target, const char* name) {
        auto* b = new QPushButton(btn_text(q(text)));
        b->setObjectName(name);
        set_kind(b, kind);
        // Return is "understood"; a way out of the crisis is chosen, not defaulted to.
        if (target)
            b->setAutoDefault(false);
        else
            b->setDefault(true);
        // target is copied into each lambda. page is captured by reference and read after exec()
        // returns.
        QObject::connect(b, &QPushButton::clicked, dp, guarded("Crisis.choose", [dp, &page, target] {
                             page = target;
                             dp->accept();
                         }));
        row->addWidget(b);
    };
    add(t("crisis_take_loan"), "crisis_choice", "finanzen", "crisis_loan");
    add(t("crisis_book_gigs"), "crisis_choice", "booking", "crisis_gigs");
    row->addStretch();
    add(t("btn_understood"), "crisis_ok", std::nullopt, "crisis_ok");
    lay->addLayout(row);
    QTimer::singleShot(10000, dp, guarded("Crisis.timeout", [dp] { dp->accept(); }));
    centre_on(*d, app.dialog_parent());
    d->exec();
    return page;
}

// Shows the forced break. When burnout_weeks_left is 0 or less, the text says 3 weeks. The dialog
// closes itself after 8 seconds.
void show_burnout(WindowContext& app, Player& p) {
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(app.dialog_parent(), 460, 260, "burnout", "RED", &body));
    d->setObjectName("burnout");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(10);
    auto* skull = make_label("💀", fixed_palette().RED, 40, false, false);
    skull->setAlignment(Qt::AlignCenter);
    lay->addWidget(skull);
    lay->addWidget(make_label(q(t("burnout_title")), fixed_palette().RED, 18, true));
    const int weeks = p.burnout_weeks_left > 0 ? p.burnout_weeks_left : 3;
    lay->addWidget(make_label(q(t("burnout_overworked") + "\n" + t("burnout_forced_break_prefix") +
                                std::to_string(weeks) + t("burnout_weeks_tail") + "\n" +
                                t("burnout_plan_rest")),
                              fixed_palette().GRAY3, 13));
    auto* b = new QPushButton(btn_text(q(t("btn_understood"))));
    b->setObjectName("burnout_ok");
    set_kind(b, "burnout_ok");
    QDialog* dp = d.get();
    QObject::connect(b, &QPushButton::clicked, dp, guarded("Burnout.close", [dp] { dp->accept(); }));
    lay->addWidget(b, 0, Qt::AlignCenter);
    QTimer::singleShot(8000, dp, guarded("Burnout.timeout", [dp] { dp->accept(); }));
    centre_on(*d, app.dialog_parent());
    d->exec();
}

// Shows one of three endings. A recorded bankruptcy takes precedence over a winner; with neither,
// a plain game-over line is shown.
void show_game_over(WindowContext& app) {
    std::unique_ptr<QDialog> d(week_dialog(app.dialog_parent(), q(t("game_over_title"))));
    d->setObjectName("game_over");
    d->setMinimumSize(440, 400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(8);
    const GameState& gs = app.game();
    if (gs._bankrupt_player) {
        lay->addWidget(make_label(q(t("bankrupt_title")), fixed_palette().RED, 24, true));
        lay->addWidget(make_label(q(t("bankrupt_player", {{"name", *gs._bankrupt_player}})), fixed_palette().GRAY2, 13));
        lay->addWidget(make_label(q(t("bankrupt_text")), fixed_palette().GRAY3, 13));
    } else if (const Player* w = gs.winner_player()) {
        lay->addWidget(make_label(q(t("game_won_title")), fixed_palette().ORANGE, 20, true));
        lay->addWidget(make_sep(fixed_palette().ORANGE));
        // The winner's stage name and colour come from the stage data, and the reputation is cut
        // to a whole number toward zero.
        const Stage& st = w->get_stage_data();
        lay->addWidget(make_label(q(w->name), q(w->color), 13, true));
        lay->addWidget(make_label(q(std::string(st.name)), q(std::string(st.color)), 13, true));
        lay->addWidget(make_label(q("Fans: " + fmt_number(static_cast<double>(w->total_fans()), 0)), fixed_palette().ORANGE, 13, true));
        lay->addWidget(make_label(q(t("game_won_rep", {{"n", trunc_toward_zero(w->reputation)}})), fixed_palette().CYAN, 13, true));
        lay->addWidget(make_label(q(t("fin_col_netto") + ": " + fmt_money(w->money)), fixed_palette().YELLOW, 13, true));
    } else {
        lay->addWidget(make_label(q(t("game_over")), fixed_palette().GRAY2, 20, true));
    }
    lay->addStretch();
    auto* row = new QHBoxLayout;
    QDialog* dp = d.get();
    // Each end button accepts the dialog before going back to the menu or closing the window.
    auto* again = dialog_btn(orange_btn(q(t("menu_new_game")),
                                        [dp, &app] {
                                            dp->accept();
                                            app.exit_to_menu();
                                        }),
                             true);
    again->setObjectName("menu_new_game");
    auto* quit = dialog_btn(dark_btn(q(t("btn_quit")),
                                     [dp, &app] {
                                         dp->accept();
                                         app.close_window();
                                     }),
                            false);
    quit->setObjectName("btn_quit");
    row->addWidget(again);
    row->addStretch();
    row->addWidget(quit);
    lay->addLayout(row);
    centre_on(*d, app.dialog_parent());
    d->exec();
}

}  // namespace tv::ui
