#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/week/negotiation.hpp"

namespace tv::ui {

namespace {

QString button_style(const QString& c) {
    return QString("QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 4px; padding: 8px 14px;"
                   " font-size: %3px; } QPushButton:hover { background: %2; color: %4; }"
                   " QPushButton:disabled { color: %5; border-color: %5; }")
        .arg(pal().PANEL, c)
        .arg(sc(11))
        .arg(pal().BG, pal().GRAY);
}

QString filled_style(const QString& c, const QString& text, const QString& hover) {
    return QString("QPushButton { background: %1; color: %2; border: 1px solid %1; border-radius: 4px; padding: 8px 14px;"
                   " font-size: %3px; font-weight: bold; } QPushButton:hover { background: %4; }")
        .arg(c, text)
        .arg(sc(11))
        .arg(hover);
}

}  // namespace

void show_negotiation(TonvelarApp& app, const Json& club, Player& player) {
    Negotiation n(club);
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(&app, 540, 480, "#0A0A18", pal().GREEN, 2, 8, &body));
    d->setObjectName("negotiation");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(22, 18, 22, 18);
    lay->setSpacing(10);
    const std::string club_name = n.club_name().empty() ? std::string("?") : n.club_name();
    lay->addWidget(make_label(q("💰 " + t("negotiation_title", {{"club", club_name}})), pal().GREEN, 15, true));
    std::string pers = utf8::to_upper(n.personality());
    std::replace(pers.begin(), pers.end(), '_', ' ');
    lay->addWidget(make_label(q(club_name + " · " + pers), pal().GRAY3, 11));
    lay->addWidget(make_sep(pal().GREEN));
    auto* op = make_label(q(t("offer_coming", {{"amount", fmt_money(n.offer())}})), pal().WHITE, 12);
    op->setObjectName("operator_line");
    lay->addWidget(op);
    lay->addWidget(make_label(q(t("operator_mood")), pal().GRAY3, 11));
    auto* mood = new QProgressBar;
    mood->setObjectName("mood");
    mood->setRange(0, 100);
    mood->setValue(n.mood());
    mood->setTextVisible(false);
    mood->setFixedHeight(12);
    mood->setStyleSheet(QString("QProgressBar { background: %1; border-radius: 6px; } QProgressBar::chunk { background: %2;"
                                " border-radius: 6px; }")
                            .arg(pal().PANEL2, pal().GREEN));
    lay->addWidget(mood);
    lay->addWidget(make_sep());
    lay->addWidget(make_label(q(t("your_demand")), pal().GRAY3, 12));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName("demand");
    slider->setRange(n.demand_min(), std::max(n.demand_min(), n.max_fee()));
    slider->setValue(n.demand());
    slider->setStyleSheet(QString("QSlider::groove:horizontal { background: %1; height: 8px; border-radius: 4px; }"
                                  " QSlider::handle:horizontal { background: %2; width: 18px; height: 18px; margin: -5px 0;"
                                  " border-radius: 9px; } QSlider::sub-page:horizontal { background: %2; border-radius: 4px; }")
                              .arg(pal().PANEL2, pal().GREEN));
    lay->addWidget(slider);
    auto* demand = make_label("", pal().GREEN, 14, true);
    demand->setObjectName("demand_label");
    lay->addWidget(demand);
    auto show_demand = [demand](int v) { demand->setText(q(t("{n} EUR / Abend", {{"n", v}}))); };
    show_demand(slider->value());
    QObject::connect(slider, &QSlider::valueChanged, slider, guarded("Negotiation.slide", [&n, show_demand](int v) {
                         n.set_demand(v);
                         show_demand(v);
                     }));

    auto* args = new QHBoxLayout;
    const std::vector<std::tuple<std::string, std::string, int>> arguments = {
        {"rep", t("Ruf {n}", {{"n", trunc_toward_zero(player.reputation)}}), 8},
        {"fans", std::to_string(player.fans_social / 1000) + "k Fans", 6},
        {"history", t("Gig-Historie"), 10}};
    const QString arg_style = QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 4px;"
                                      " padding: 5px 10px; font-size: %4px; } QPushButton:hover { background: %5; color: %6; }"
                                      " QPushButton:disabled { color: %7; border-color: %8; }")
                                  .arg(pal().PANEL, pal().WHITE, pal().BORDER)
                                  .arg(sc(11))
                                  .arg(pal().CYAN, pal().BG, pal().GRAY, pal().PANEL2);
    for (const auto& [id, text, gain] : arguments) {
        auto* b = new QPushButton(btn_text(q(text)));
        b->setObjectName(q("arg_" + id));
        b->setStyleSheet(arg_style);
        QObject::connect(b, &QPushButton::clicked, b,
                         guarded("Negotiation.argument", [&n, b, op, mood, id = id, text = text, gain = gain] {
                             if (!n.use_argument(id, gain)) return;
                             b->setEnabled(false);
                             mood->setValue(n.mood());
                             op->setText(q(t("negotiation_good_point", {{"name", text}})));
                         }));
        args->addWidget(b);
    }
    lay->addLayout(args);
    auto* result = make_label("", pal().ORANGE, 12, true);
    result->setObjectName("result_line");
    lay->addWidget(result);

    auto* row = new QHBoxLayout;
    auto* cancel = new QPushButton(btn_text(q(t("btn_cancel"))));
    cancel->setObjectName("btn_cancel");
    cancel->setStyleSheet(button_style(pal().RED));
    auto* accept = new QPushButton(btn_text(q(t("btn_accept_short"))));
    accept->setObjectName("btn_accept");
    accept->setStyleSheet(button_style(pal().GREEN));
    auto* counter = new QPushButton(btn_text(q(t("counteroffer"))));
    counter->setObjectName("btn_counter");
    counter->setStyleSheet(button_style(pal().CYAN));
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(counter);
    lay->addLayout(row);

    QDialog* dp = d.get();
    const int week = app.gs->current_week;
    auto colour_line = [](QLabel* l, const QString& c, int size) {
        l->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: bold; font-family: \"Courier New\";"
                                 " background: transparent;")
                             .arg(c)
                             .arg(sc(size)));
    };
    auto sign = [&n, &player, &app, week, result, op, counter, cancel, accept, colour_line, club_name] {
        const Outcome out = sign_residency(n, player, week);
        if (!out) return;
        const std::string fee = fmt_money(n.offer());
        result->setText(q("✓ " + t("negotiation_success", {{"club", club_name}, {"fee", fee}})));
        colour_line(result, pal().GREEN, 13);
        op->setText(q(t("negotiation_welcome")));
        colour_line(op, pal().GREEN, 12);
        counter->setEnabled(false);
        cancel->setEnabled(false);
        accept->setEnabled(true);
        accept->setText(btn_text(q(t("negotiation_close_accepted"))));
        accept->setStyleSheet(filled_style(pal().GREEN, pal().BG, "#00CC44"));
        app.set_msg(q(out.text()), week_colour(out.colour));
    };
    QObject::connect(cancel, &QPushButton::clicked, dp, guarded("Negotiation.cancel", [dp] { dp->reject(); }));
    QObject::connect(accept, &QPushButton::clicked, dp, guarded("Negotiation.accept", [&n, dp, sign] {
                         if (n.state() == Negotiation::State::open) sign();
                         else dp->accept();
                     }));
    QObject::connect(counter, &QPushButton::clicked, dp,
                     guarded("Negotiation.counter", [&n, sign, op, result, counter, accept, cancel, slider, mood,
                                                     show_demand, colour_line] {
                         const Negotiation::Reply r = n.counter();
                         mood->setValue(n.mood());
                         switch (r) {
                         case Negotiation::Reply::aborted:
                             result->setText(q(t("negotiation_abort")));
                             op->setText(q(t("negotiation_abort_detail")));
                             colour_line(op, pal().RED, 12);
                             counter->setEnabled(false);
                             accept->setEnabled(false);
                             cancel->setText(btn_text(q(t("negotiation_close_rejected"))));
                             cancel->setStyleSheet(filled_style(pal().RED, pal().WHITE, "#CC2222"));
                             break;
                         case Negotiation::Reply::agreed:
                             op->setText(q(t("negotiation_ok_fair", {{"amount", n.offer()}})));
                             colour_line(op, pal().GREEN, 12);
                             sign();
                             break;
                         case Negotiation::Reply::final_offer:
                             op->setText(q(t("negotiation_final", {{"amount", n.offer()}})));
                             colour_line(op, pal().ORANGE, 12);
                             accept->setEnabled(true);
                             counter->setEnabled(false);
                             show_demand(n.offer());
                             break;
                         case Negotiation::Reply::countered: {
                             op->setText(q(t("negotiation_too_much", {{"amount", n.offer()}})));
                             colour_line(op, pal().YELLOW, 12);
                             const QSignalBlocker block(slider);
                             slider->setMinimum(n.offer());
                             slider->setValue(n.offer());
                             show_demand(n.offer());
                             break;
                         }
                         }
                     }));
    centre_on(*d, &app);
    d->exec();
}

}  // namespace tv::ui
