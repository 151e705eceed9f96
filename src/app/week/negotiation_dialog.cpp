/*
 * Builds and runs the modal residency negotiation with one club. A Negotiation made from the
 * club's JSON holds the offer, the demand, the mood and the state; the widgets only show its
 * values and pass the player's moves into it. The slider sets the demand, each argument button can
 * count once, and the counteroffer button asks the Negotiation for a reply whose kind decides how
 * the lines and buttons change. Signing goes through sign_residency, and after that the accept
 * button only closes the dialog.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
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
#include "core/base/utf8.hpp"
#include "core/content/venues.hpp"
#include "core/week/negotiation.hpp"

namespace tv::ui {

namespace {

// One of the three bottom buttons: `key` is the translation key of its text, `name` its object
// name, `colour` its accent; the caller turns off auto-default.
QPushButton* deal_button(const std::string& key, const char* name, const std::string& colour) {
    auto* b = new QPushButton(btn_text(q(t(key))));
    b->setObjectName(name);
    set_kind(b, "deal_button");
    set_accent(b, colour);
    return b;
}

}  // namespace

// `n` lives on this stack frame and the handlers capture it by reference; `d` is declared after
// it, so the dialog and its connections are destroyed before `n` when the function returns.
void show_negotiation(WindowContext& app, const Json& club, Player& player) {
    Negotiation n(club);
    QWidget* body = nullptr;
    // `body` is filled in by framed_week_dialog and is the widget that takes the content layout.
    std::unique_ptr<QDialog> d(framed_week_dialog(app.dialog_parent(), 540, 480, "negotiation", "GREEN", &body));
    d->setObjectName("negotiation");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(22, 18, 22, 18);
    lay->setSpacing(10);
    // A club without a name shows "?" in the title and in the success line.
    const std::string club_name = n.club_name().empty() ? std::string("?") : name_now(n.club_name());
    lay->addWidget(make_label(q("💰 " + t("negotiation_title", {{"club", club_name}})), fixed_palette().GREEN, 15, true));
    // The personality is shown upper-cased with underscores as spaces, e.g. "ab_cd" becomes "AB
    // CD".
    std::string pers = utf8::to_upper(n.personality());
    std::replace(pers.begin(), pers.end(), '_', ' ');
    lay->addWidget(make_label(q(club_name + " · " + pers), fixed_palette().GRAY3, 11));
    lay->addWidget(make_sep(fixed_palette().GREEN));
    auto* op = make_label(q(t("offer_coming", {{"amount", fmt_money(n.offer())}})), fixed_palette().WHITE, 12);
    op->setObjectName("operator_line");
    lay->addWidget(op);
    lay->addWidget(make_label(q(t("operator_mood")), fixed_palette().GRAY3, 11));
    auto* mood = new QProgressBar;
    mood->setObjectName("mood");
    mood->setRange(0, 100);
    mood->setValue(n.mood());
    mood->setTextVisible(false);
    mood->setFixedHeight(12);
    set_kind(mood, "mood");
    lay->addWidget(mood);
    lay->addWidget(make_sep(fixed_palette().BORDER));
    lay->addWidget(make_label(q(t("your_demand")), fixed_palette().GRAY3, 12));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("demand");
    // The upper end is never below demand_min: with demand_min 500 and max_fee 400 the range is
    // 500..500, a slider with one value.
    slider->setRange(n.demand_min(), std::max(n.demand_min(), n.max_fee()));
    slider->setValue(n.demand());
    set_kind(slider, "demand");
    lay->addWidget(slider);
    auto* demand = make_label("", fixed_palette().GREEN, 14, true);
    demand->setObjectName("demand_label");
    lay->addWidget(demand);
    // Shared by the slider, the counter reply and the first fill, so the label always shows the
    // value it was last given.
    auto show_demand = [demand](int v) { demand->setText(q(t("negotiation_demand_per_night", {{"amount", fmt_money_whole(v)}}))); };
    show_demand(slider->value());
    // Every user move of the slider becomes the Negotiation's demand; programmatic moves are
    // blocked where they must not reach it (the countered case).
    QObject::connect(slider, &QSlider::valueChanged, slider, guarded("Negotiation.slide", [&n, show_demand](int v) {
                         n.set_demand(v);
                         show_demand(v);
                     }));

    auto* args = new QHBoxLayout;
    // Each entry is id, button text and mood gain. Fans are shown in whole thousands by integer
    // division: 12,345 fans gives 12.
    const std::vector<std::tuple<std::string, std::string, int>> arguments = {
        {"rep", t("negotiation_arg_rep", {{"n", trunc_toward_zero(player.reputation)}}), 8},
        {"fans", t("negotiation_arg_fans", {{"thousands", player.fans_social / 1000}}), 6},
        {"history", t("negotiation_arg_history"), 10}};
    for (const auto& [id, text, gain] : arguments) {
        auto* b = new QPushButton(btn_text(q(text)));
        b->setObjectName(q("arg_" + id));
        set_kind(b, "argument");
        b->setAutoDefault(false);  // every move here is the player's choice, none Return's
        QObject::connect(b, &QPushButton::clicked, b,
                         guarded("Negotiation.argument", [&n, b, op, mood, id = id, text = text, gain = gain] {
                             // A refused argument changes nothing and its button stays enabled; an
                             // accepted one is disabled, so each can count only once.
                             if (!n.use_argument(id, gain)) return;
                             b->setEnabled(false);
                             mood->setValue(n.mood());
                             op->setText(q(t("negotiation_good_point", {{"name", text}})));
                         }));
        args->addWidget(b);
    }
    lay->addLayout(args);
    auto* result = make_label("", fixed_palette().ORANGE, 12, true);
    result->setObjectName("result_line");
    lay->addWidget(result);

    auto* row = new QHBoxLayout;
    QPushButton* cancel = deal_button("btn_cancel", "btn_cancel", "RED");
    QPushButton* accept = deal_button("btn_accept_short", "btn_accept", "GREEN");
    QPushButton* counter = deal_button("counteroffer", "btn_counter", "CYAN");
    for (QPushButton* b : {cancel, accept, counter}) b->setAutoDefault(false);
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(counter);
    lay->addLayout(row);

    QDialog* dp = d.get();
    // The week is read once when the dialog opens and used for every signing attempt.
    const int week = app.game().current_week;
    auto colour_line = [](QLabel* l, const QString& c, int size) { restyle_label(l, c, size, true, true); };
    // When sign_residency fails, nothing on screen changes and the negotiation stays open. On
    // success only accept stays usable, relabelled as the close button, and the main window gets
    // the outcome's message.
    auto sign = [&n, &player, &app, week, result, op, counter, cancel, accept, colour_line, club_name] {
        const Outcome out = sign_residency(n, player, week);
        if (!out) return;
        const std::string fee = fmt_money(n.offer());
        result->setText(q("✓ " + t("negotiation_success", {{"club", club_name}, {"fee", fee}})));
        colour_line(result, fixed_palette().GREEN, 13);
        op->setText(q(t("negotiation_welcome")));
        colour_line(op, fixed_palette().GREEN, 12);
        counter->setEnabled(false);
        cancel->setEnabled(false);
        accept->setEnabled(true);
        accept->setText(btn_text(q(t("negotiation_close_accepted"))));
        restyle_kind(accept, "deal_button", "accepted");
        app.set_msg(q(out.text()), week_colour(out.colour));
    };
    QObject::connect(cancel, &QPushButton::clicked, dp, guarded("Negotiation.cancel", [dp] { dp->reject(); }));
    // While the state is open this tries to sign; in any other state it just closes the dialog as
    // accepted.
    QObject::connect(accept, &QPushButton::clicked, dp, guarded("Negotiation.accept", [&n, dp, sign] {
                         if (n.state() == Negotiation::State::open) sign();
                         else dp->accept();
                     }));
    QObject::connect(counter, &QPushButton::clicked, dp,
                     guarded("Negotiation.counter", [&n, sign, op, result, counter, accept, cancel, slider, mood,
                                                     show_demand, colour_line] {
                         // The mood bar is refreshed for every reply, including the abort.
                         const Negotiation::Reply r = n.counter();
                         mood->setValue(n.mood());
                         switch (r) {
                         // After an abort only cancel stays active, relabelled as the close
                         // button.
                         case Negotiation::Reply::aborted:
                             result->setText(q(t("negotiation_abort")));
                             op->setText(q(t("negotiation_abort_detail")));
                             colour_line(op, fixed_palette().RED, 12);
                             counter->setEnabled(false);
                             accept->setEnabled(false);
                             cancel->setText(btn_text(q(t("negotiation_close_rejected"))));
                             restyle_kind(cancel, "deal_button", "refused");
                             break;
                         // An agreed reply signs at once through the same path as the accept
                         // button.
                         case Negotiation::Reply::agreed:
                             op->setText(q(t("negotiation_ok_fair", {{"amount", fmt_money_whole(n.offer())}})));
                             colour_line(op, fixed_palette().GREEN, 12);
                             sign();
                             break;
                         // On the final offer counter is switched off, so accept and cancel are
                         // the only choices left; the label shows the offer while the slider keeps
                         // its old position.
                         case Negotiation::Reply::final_offer:
                             op->setText(q(t("negotiation_final", {{"amount", fmt_money_whole(n.offer())}})));
                             colour_line(op, fixed_palette().ORANGE, 12);
                             accept->setEnabled(true);
                             counter->setEnabled(false);
                             show_demand(n.offer());
                             break;
                         case Negotiation::Reply::countered: {
                             op->setText(q(t("negotiation_too_much", {{"amount", fmt_money_whole(n.offer())}})));
                             colour_line(op, fixed_palette().YELLOW, 12);
                             // The blocker keeps the new minimum and value from reaching
                             // set_demand; the label is then updated by hand. Raising the minimum
                             // to the offer stops a demand below it: with an offer of 800 the
                             // slider becomes 800..max.
                             const QSignalBlocker block(slider);
                             slider->setMinimum(n.offer());
                             slider->setValue(n.offer());
                             show_demand(n.offer());
                             break;
                         }
                         }
                     }));
    centre_on(*d, app.dialog_parent());
    // Blocks until a button closes the dialog; every handler runs inside this call.
    d->exec();
}

}  // namespace tv::ui
