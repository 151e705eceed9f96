#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

QString week_colour(const std::string& name) {
    const ThemePalette& p = pal();
    if (name == "RED") return p.RED;
    if (name == "GREEN") return p.GREEN;
    if (name == "CYAN") return p.CYAN;
    if (name == "ORANGE") return p.ORANGE;
    if (name == "GRAY") return p.GRAY;
    if (name == "GRAY2") return p.GRAY2;
    if (name == "GRAY3") return p.GRAY3;
    if (name == "WHITE") return p.WHITE;
    return p.YELLOW;
}

QDialog* week_dialog(QWidget* parent, const QString& title) {
    auto* d = new QDialog(parent);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(title);
    d->setWindowModality(Qt::ApplicationModal);
    d->setStyleSheet(QString("QDialog { background: %1; color: %2; font-family: \"%3\"; }")
                         .arg(pal().BG2, pal().WHITE, pal().FONT_FAMILY));
    return d;
}

QDialog* framed_week_dialog(QWidget* parent, int w, int h, const QString& bg, const QString& frame, int frame_px,
                            int radius, QWidget** body) {
    auto* d = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    d->setWindowModality(Qt::ApplicationModal);
    d->setAttribute(Qt::WA_TranslucentBackground);
    d->setFixedSize(w, h);
    auto* outer = new QVBoxLayout(d);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame;
    panel->setObjectName("week_panel");
    panel->setStyleSheet(QString("QFrame#week_panel { background: %1; border: %2px solid %3; border-radius: %4px; }")
                             .arg(bg)
                             .arg(frame_px)
                             .arg(frame)
                             .arg(radius));
    outer->addWidget(panel);
    *body = panel;
    return d;
}

void centre_on(QDialog& d, QWidget* over) {
    d.adjustSize();
    QRect area = over && over->isVisible() ? over->frameGeometry() : QRect();
    if (area.isEmpty())
        if (QScreen* s = d.screen()) area = s->availableGeometry();
    if (!area.isEmpty()) d.move(centred_in(area, d.size()));
}

QPushButton* week_button(const QString& text, const QString& colour, int height) {
    auto* b = new QPushButton(btn_text(text));
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(height);
    b->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 2px solid %2; border-radius: 4px;"
                             " font-size: %3px; font-weight: bold; padding: 4px 12px; }"
                             "QPushButton:hover { background: %2; color: #000000; }"
                             "QPushButton:disabled { color: %4; border-color: %4; }")
                         .arg(pal().PANEL, colour)
                         .arg(sc(12))
                         .arg(pal().GRAY));
    return b;
}

std::string preview_expense_text(double amount) {
    std::string s = fmt_money(std::abs(amount));
    for (std::size_t at; (at = s.find("€")) != std::string::npos;) s.erase(at, std::string("€").size());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return "-" + s;
}

namespace {

QWidget* item_row(const PreviewItem& item, const QString& colour) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(8, 0, 0, 0);
    auto* cat = make_label(q("[" + item.category + "]"), pal().GRAY, 10, false, false);
    cat->setFixedWidth(90);
    row->addWidget(cat);
    row->addWidget(make_label(q(utf8::substr(item.description, 0, 30)), pal().WHITE, 11, false, false), 1);
    const std::string amount = item.amount > 0 ? fmt_money(item.amount) : preview_expense_text(item.amount);
    auto* a = make_label(q(amount), colour, 12, true, false);
    a->setObjectName("preview_amount");
    row->addWidget(a);
    return w;
}

void section(QVBoxLayout* lay, const QString& title, const std::vector<PreviewItem>& items, const QString& colour) {
    lay->addWidget(make_label(title, colour, 13, true));
    if (items.empty()) lay->addWidget(make_label(q(t("week_none")), pal().GRAY, 11));
    for (const PreviewItem& i : items) lay->addWidget(item_row(i, colour));
}

QWidget* total_row(const QString& label, const QString& value, const QString& colour, const char* name) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(make_label(label, colour, 13, true, false), 1);
    auto* v = make_label(value, colour, 13, true, false);
    v->setObjectName(name);
    row->addWidget(v);
    return w;
}

}  // namespace

bool show_finance_preview(TonvelarApp& app, Player& p) {
    const GameState& gs = *app.gs;
    const FinancePreview fp = build_finance_preview(gs, p);
    std::unique_ptr<QDialog> d(week_dialog(&app, q(t("week_summary_title"))));
    d->setObjectName("finance_preview");
    d->setFixedWidth(560);
    d->setMinimumHeight(400);
    auto* lay = new QVBoxLayout(d.get());
    lay->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* c = new QVBoxLayout(body);
    c->setContentsMargins(20, 16, 20, 8);
    c->setSpacing(5);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(q("📊 " + t("week_result_title", {{"week", gs.current_week_in_year()},
                                                                   {"year", gs.current_year()}})),
                               pal().ORANGE, 15, true),
                    1);
    head->addWidget(make_label(q(t("year_label", {{"year", gs.current_year()}})), pal().GRAY3, 13, false, false));
    c->addLayout(head);
    c->addWidget(make_sep(pal().ORANGE));
    section(c, q(t("week_einnahmen")), fp.incomes, pal().GREEN);
    c->addWidget(make_sep(pal().GREEN));
    c->addWidget(total_row(q(t("total_income_label")), q("+" + fmt_money(fp.total_in)), pal().GREEN, "total_in"));
    c->addWidget(make_sep());
    section(c, q(t("week_ausgaben")), fp.expenses, pal().RED);
    c->addWidget(make_sep(pal().RED));
    c->addWidget(total_row(q(t("total_expenses_label")), q("-" + fmt_money(fp.total_out)), pal().RED, "total_out"));
    c->addWidget(make_sep());

    const double balance = fp.balance();
    const QString frame_colour = balance >= 0 ? pal().GREEN : pal().RED;
    auto* frame = new QFrame;
    frame->setObjectName("balance_frame");
    frame->setProperty("frame_colour", frame_colour);
    frame->setStyleSheet(QString("QFrame#balance_frame { background: %1; border: 1px solid %2; border-radius: 4px; }")
                             .arg(pal().PANEL, frame_colour));
    auto* fr = new QHBoxLayout(frame);
    fr->setContentsMargins(12, 8, 12, 8);
    fr->addWidget(make_label(q(t("week_kontostand", {{"amount", group_thousands(p.money, 2)}})), pal().GRAY3, 12), 1);
    auto* projected = make_label(q(std::string(balance != 0 ? "≈" : "") + " " + fmt_money(p.money + balance)),
                                 frame_colour, 14, true, false);
    projected->setObjectName("projected");
    fr->addWidget(projected);
    c->addWidget(frame);
    lay->addWidget(body);

    auto* strip = new QFrame;
    strip->setObjectName("preview_footer");
    strip->setStyleSheet(QString("QFrame#preview_footer { background: %1; border-top: 1px solid %2; }")
                             .arg(pal().BG2, pal().BORDER));
    auto* sr = new QHBoxLayout(strip);
    sr->setContentsMargins(16, 10, 16, 10);
    QDialog* dp = d.get();
    auto* back = dark_btn(q(t("btn_back_arrow")), [dp] { dp->reject(); });
    back->setObjectName("btn_back");
    auto* end = orange_btn(q(t("btn_end_week")), [dp] { dp->accept(); });
    end->setObjectName("btn_end_week");
    for (QPushButton* b : {back, end}) b->setCursor(Qt::PointingHandCursor);
    // Return ends the week wherever the focus is; Escape stays the way back.
    back->setAutoDefault(false);
    end->setDefault(true);
    sr->addWidget(back);
    sr->addStretch();
    sr->addWidget(end);
    lay->addWidget(strip);

    app.raise();
    app.activateWindow();
    centre_on(*d, &app);
    d->raise();
    d->activateWindow();
    return d->exec() == QDialog::Accepted;
}

}  // namespace tv::ui
