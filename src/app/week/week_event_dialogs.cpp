#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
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
#include "core/base/record_fields.hpp"

namespace tv::ui {

namespace {

// An option frame: a press anywhere on it chooses.
class OptionFrame : public QFrame {
public:
    explicit OptionFrame(std::function<void()> chosen) : chosen_(std::move(chosen)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { guard("Dilemma.choose", chosen_); }

private:
    std::function<void()> chosen_;
};

QString effect_line(const Json& effect) {
    QStringList parts;
    const double money = rec::num(effect, "money", 0.0);
    if (money != 0) parts << q((money > 0 ? "+" : "") + fmt_money(money));
    const double rep = rec::num(effect, "rep_delta", 0.0);
    if (rep != 0) parts << q((rep > 0 ? "+" : "") + t("{n} Ruf", {{"n", as_stored(rep)}}));
    return parts.join("  |  ");
}

QString stage_name(int i) {
    static const char* names[] = {"BEDROOM DJ", "LOCAL SCENE", "REGIONAL ACT", "NATIONAL ACT", "INTERNATIONAL"};
    return names[std::clamp(i, 0, 4)];
}

}  // namespace

void show_dilemma(TonvelarApp& app, const WeeklyDecision& decision, Player& player) {
    std::unique_ptr<QDialog> d(week_dialog(&app, q(t("ENTSCHEIDUNG GEFRAGT!"))));
    d->setObjectName("dilemma");
    d->setFixedSize(520, 400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(10);
    auto* head = new QLabel(q("⚡  DILEMMA"));
    head->setStyleSheet(QString("color: %1; font-size: 16px; font-weight: bold;").arg(pal().YELLOW));
    lay->addWidget(head);
    lay->addWidget(make_sep(pal().YELLOW));
    auto* text = new QLabel(q(decision.text));
    text->setWordWrap(true);
    text->setStyleSheet(QString("color: %1; font-size: 12px;").arg(pal().GRAY3));
    lay->addWidget(text);
    lay->addWidget(make_sep());
    const QString colours[] = {pal().ORANGE, pal().CYAN, pal().RED};
    std::optional<std::size_t> chosen;
    QDialog* dp = d.get();
    for (std::size_t i = 0; i < decision.options.size(); ++i) {
        const DilemmaOption& o = decision.options[i];
        const QString c = colours[i % 3];
        auto* f = new OptionFrame([dp, &chosen, i] {
            chosen = i;
            dp->accept();
        });
        f->setObjectName(QString("option_%1").arg(i));
        f->setStyleSheet(QString("QFrame#option_%1 { background: %2; border: 1px solid %3; border-radius: 4px; }"
                                 " QFrame#option_%1:hover { background: #1A1A2E; }")
                             .arg(i)
                             .arg(pal().PANEL, c));
        auto* fl = new QVBoxLayout(f);
        fl->setContentsMargins(14, 10, 14, 10);
        auto* label = new QLabel(o.label.empty() ? QString("Option %1").arg(i + 1) : q(o.label));
        label->setStyleSheet(QString("color: %1; font-size: 13px; font-weight: bold; background: transparent;").arg(c));
        fl->addWidget(label);
        const QString effect = effect_line(o.effect);
        if (!effect.isEmpty()) {
            auto* el = new QLabel(effect);
            el->setObjectName("effect_line");
            el->setStyleSheet(QString("color: %1; font-size: 11px; background: transparent;").arg(pal().GRAY3));
            fl->addWidget(el);
        }
        lay->addWidget(f);
    }
    lay->addStretch();
    centre_on(*d, &app);
    d->exec();
    if (!chosen) return;
    const Outcome out = answer_dilemma(player, decision, *chosen);
    if (!out.key.empty()) app.set_msg(q(out.text()), week_colour(out.colour));
}

void show_stage_up(TonvelarApp& app, const StageUp& s, Player&) {
    const QString c = s.color.empty() ? pal().ORANGE : q(s.color);
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(&app, 580, 400, "#070714", c, 4, 12, &body));
    d->setObjectName("stage_up");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(36, 30, 36, 30);
    lay->setSpacing(14);
    auto centred = [&](QLabel* l) {
        l->setAlignment(Qt::AlignCenter);
        lay->addWidget(l);
        return l;
    };
    centred(make_label("⭐", pal().YELLOW, 52, false, false));
    centred(make_label(q(t("stage_up")), c, 26, true, false));
    lay->addWidget(make_sep(c));
    centred(make_label(q(s.name), pal().WHITE, 20, true, false));
    centred(make_label(stage_name(s.old_stage) + "   →   " + stage_name(s.new_stage), c, 13, true, false))
        ->setObjectName("stage_arrow");
    centred(make_label(q(t("+5 Ruf-Bonus  ·  Neue Venues  ·  Bessere Bookings")), pal().GRAY2, 12, false, false));
    lay->addStretch();
    auto* b = new QPushButton(btn_text(q("🎉  " + t("btn_main_stage"))));
    b->setObjectName("btn_main_stage");
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString("QPushButton { background: transparent; color: %1; border: 2px solid %1; border-radius: 6px;"
                             " padding: 12px 32px; font-size: %2px; font-weight: bold; }"
                             " QPushButton:hover { background: rgba(250,76,41,40); }")
                         .arg(c)
                         .arg(sc(15)));
    QDialog* dp = d.get();
    QObject::connect(b, &QPushButton::clicked, dp, guarded("StageUp.close", [dp] { dp->accept(); }));
    lay->addWidget(b, 0, Qt::AlignCenter);
    QTimer::singleShot(10000, dp, guarded("StageUp.timeout", [dp] { dp->accept(); }));
    centre_on(*d, &app);
    d->exec();
    app.update_topbar();
}

std::optional<std::string> show_crisis(TonvelarApp& app, Player& p) {
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(&app, 480, 300, "#0A0808", pal().YELLOW, 2, 8, &body));
    d->setObjectName("crisis");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(10);
    lay->addWidget(make_label(q(t("💸 FINANZKRISE!")), pal().YELLOW, 18, true));
    lay->addWidget(make_label(q(t("Kontostand: ") + fmt_money(p.money) + "\n\n" + t("debt_warning") + "\n" +
                                t("Möglichkeiten: Kredit aufnehmen · Gigs annehmen · Equipment verkaufen · "
                                  "Resident-Position suchen.")),
                              pal().GRAY3, 12));
    lay->addWidget(make_sep(pal().YELLOW));
    auto* row = new QHBoxLayout;
    std::optional<std::string> page;
    QDialog* dp = d.get();
    const QString yellow_style = QString("QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 4px;"
                                         " padding: 8px 16px; font-size: %3px; } QPushButton:hover { background: #1A1508; }")
                                     .arg(pal().PANEL, pal().YELLOW)
                                     .arg(sc(12));
    auto add = [&](const std::string& text, const QString& style, std::optional<std::string> target, const char* name) {
        auto* b = new QPushButton(btn_text(q(text)));
        b->setObjectName(name);
        b->setStyleSheet(style);
        QObject::connect(b, &QPushButton::clicked, dp, guarded("Crisis.choose", [dp, &page, target] {
                             page = target;
                             dp->accept();
                         }));
        row->addWidget(b);
    };
    add(t("💳 Kredit aufnehmen"), yellow_style, "finanzen", "crisis_loan");
    add(t("🎤 Gigs buchen"), yellow_style, "booking", "crisis_gigs");
    row->addStretch();
    add(t("btn_understood"),
        QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 4px; padding: 8px 16px; }")
            .arg(pal().PANEL, pal().GRAY3, pal().BORDER),
        std::nullopt, "crisis_ok");
    lay->addLayout(row);
    QTimer::singleShot(10000, dp, guarded("Crisis.timeout", [dp] { dp->accept(); }));
    centre_on(*d, &app);
    d->exec();
    return page;
}

void show_burnout(TonvelarApp& app, Player& p) {
    QWidget* body = nullptr;
    std::unique_ptr<QDialog> d(framed_week_dialog(&app, 460, 260, "#0A0408", pal().RED, 2, 8, &body));
    d->setObjectName("burnout");
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(10);
    auto* skull = make_label("💀", pal().RED, 40, false, false);
    skull->setAlignment(Qt::AlignCenter);
    lay->addWidget(skull);
    lay->addWidget(make_label(q(t("burnout_title")), pal().RED, 18, true));
    const int weeks = p.burnout_weeks_left > 0 ? p.burnout_weeks_left : 3;
    lay->addWidget(make_label(q(t("Du hast dich völlig überarbeitet.") + "\n" + t("Zwangspause für ") +
                                std::to_string(weeks) + t(" Wochen - alle Aktivitäten reduziert.") + "\n" +
                                t("Mehr Erholung einplanen (mind. 10H/Woche)!")),
                              pal().GRAY3, 13));
    auto* b = new QPushButton(btn_text(q(t("btn_understood"))));
    b->setObjectName("burnout_ok");
    b->setStyleSheet(QString("QPushButton { background: #3A0808; color: %1; border: 1px solid %1; border-radius: 4px;"
                             " padding: 10px 24px; font-size: %2px; font-weight: bold; }"
                             " QPushButton:hover { background: #5A0A0A; }")
                         .arg(pal().RED)
                         .arg(sc(14)));
    QDialog* dp = d.get();
    QObject::connect(b, &QPushButton::clicked, dp, guarded("Burnout.close", [dp] { dp->accept(); }));
    lay->addWidget(b, 0, Qt::AlignCenter);
    QTimer::singleShot(8000, dp, guarded("Burnout.timeout", [dp] { dp->accept(); }));
    centre_on(*d, &app);
    d->exec();
}

void show_game_over(TonvelarApp& app) {
    std::unique_ptr<QDialog> d(week_dialog(&app, q(t("Spiel beendet"))));
    d->setObjectName("game_over");
    d->setFixedSize(440, 400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(8);
    const GameState& gs = *app.gs;
    if (gs._bankrupt_player) {
        lay->addWidget(make_label(q(t("💸 BANKROTT!")), pal().RED, 24, true));
        lay->addWidget(make_label(q(t("bankrupt_player", {{"name", *gs._bankrupt_player}})), pal().GRAY2, 13));
        lay->addWidget(make_label(q(t("bankrupt_text")), pal().GRAY3, 13));
    } else if (const Player* w = gs.winner_player()) {
        lay->addWidget(make_label(q(t("🏆 SPIEL GEWONNEN!")), pal().ORANGE, 20, true));
        lay->addWidget(make_sep(pal().ORANGE));
        const Stage& st = w->get_stage_data();
        lay->addWidget(make_label(q(w->name), q(w->color), 13, true));
        lay->addWidget(make_label(q(std::string(st.name)), q(std::string(st.color)), 13, true));
        lay->addWidget(make_label(q("Fans: " + group_thousands(static_cast<double>(w->total_fans()), 0)), pal().ORANGE, 13, true));
        lay->addWidget(make_label(q(t("Ruf:  {n}/100", {{"n", trunc_toward_zero(w->reputation)}})), pal().CYAN, 13, true));
        lay->addWidget(make_label(q(t("fin_col_netto") + ": " + fmt_money(w->money)), pal().YELLOW, 13, true));
    } else {
        lay->addWidget(make_label(q(t("game_over")), pal().GRAY2, 20, true));
    }
    lay->addStretch();
    auto* row = new QHBoxLayout;
    QDialog* dp = d.get();
    auto* again = orange_btn(q(t("menu_new_game")), [dp, &app] {
        dp->accept();
        app._show_menu();
    });
    again->setObjectName("menu_new_game");
    auto* quit = dark_btn(q(t("btn_quit")), [dp, &app] {
        dp->accept();
        app.close();
    });
    quit->setObjectName("btn_quit");
    row->addWidget(again);
    row->addStretch();
    row->addWidget(quit);
    lay->addLayout(row);
    centre_on(*d, &app);
    d->exec();
}

}  // namespace tv::ui
