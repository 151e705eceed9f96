/*
 * Previews the money of the current week before it ends, and supplies the helpers the week dialogs
 * share: colours by name, a plain and a frameless framed dialog, placement on screen, styled
 * buttons and the text of an expense. show_finance_preview takes the items from
 * build_finance_preview and lays out incomes, expenses, their totals, what is booked already and a
 * projected balance in a scrolling body. Its footer of back and end-week buttons stays outside the
 * scroll. week_colour follows the current palette, while the dialogs use fixed_palette throughout.
 */
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/screen_fit.hpp"
#include "app/frame/theme.hpp"
#include "app/week/week_dialogs.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

namespace {

// Looks the name up among eight known colours; any other name, "YELLOW" or "PURPLE" included,
// falls through to YELLOW.
QString colour_of(const ThemePalette& p, const std::string& name) {
    const std::pair<const char*, const QString*> known[] = {{"RED", &p.RED},     {"GREEN", &p.GREEN}, {"CYAN", &p.CYAN},
                                                            {"ORANGE", &p.ORANGE}, {"GRAY", &p.GRAY},   {"GRAY2", &p.GRAY2},
                                                            {"GRAY3", &p.GRAY3}, {"WHITE", &p.WHITE}};
    for (const auto& [n, c] : known)
        if (name == n) return *c;
    return p.YELLOW;
}

// The colour names a week button, a panel's frame or a dilemma's card
// knows; others read YELLOW, as week_colour does.
std::string accent_name(const std::string& name) {
    // Unlike colour_of, this keeps PURPLE, PINK and BORDER but turns GRAY and GRAY2 into "YELLOW".
    for (const char* known : {"RED", "GREEN", "CYAN", "ORANGE", "GRAY3", "WHITE", "PURPLE", "PINK", "BORDER"})
        if (name == known) return name;
    return "YELLOW";
}

}  // namespace

QString week_colour(const std::string& name) { return colour_of(pal(), name); }
QString dialog_colour(const std::string& name) { return colour_of(fixed_palette(), name); }

QDialog* week_dialog(QWidget* parent, const QString& title) {
    auto* d = new QDialog(parent);
    // Not deleted on close, so the caller owns it and can read the result after exec;
    // show_finance_preview holds it in a unique_ptr.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(title);
    d->setWindowModality(Qt::ApplicationModal);
    use_fixed_palette(d);
    set_kind(d, "week_dialog");
    return d;
}

// The translucent, frameless dialog shows only the accent card; *body receives that panel, so body
// must not be null and the caller fills the panel's layout.
QDialog* framed_week_dialog(QWidget* parent, int w, int h, const char* variant, const std::string& frame,
                            QWidget** body) {
    auto* d = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    d->setWindowModality(Qt::ApplicationModal);
    d->setAttribute(Qt::WA_TranslucentBackground);
    use_fixed_palette(d);
    d->setMinimumSize(w, h);
    auto* outer = new QVBoxLayout(d);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* panel = card("week_panel", "week_panel", variant);
    set_accent(panel, accent_name(frame));
    outer->addWidget(panel);
    *body = panel;
    return d;
}

void centre_on(QDialog& d, QWidget* over) {
    // Sized first, so the centring and the clamping below use the final size.
    fit_to_content(d);
    // The area to centre in is the visible parent's frame, else the dialog's screen's free area;
    // with neither, the dialog stays where it is.
    QRect area = over && over->isVisible() ? over->frameGeometry() : QRect();
    if (area.isEmpty())
        if (QScreen* s = d.screen()) area = s->availableGeometry();
    if (area.isEmpty()) return;
    // On the screen's free area, title bar included, even where the window is smaller.
    const QRect room = room_for(d, available_area(over));
    QPoint at = centred_in(area, d.size());
    // right() is left + width - 1, hence the +1: with a room 1920 wide at x 0 and a dialog 600
    // wide, a centred x of 1500 is clamped to 1320.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - d.width())));
    at.setY(std::max(room.top(), std::min(at.y(), room.bottom() + 1 - d.height())));
    d.move(at);
}

QPushButton* week_button(const QString& text, const std::string& colour, int height) {
    auto* b = new QPushButton(btn_text(text));
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedHeight(height);
    set_kind(b, "week_button");
    set_accent(b, accent_name(colour));
    return b;
}

QPushButton* dialog_btn(QPushButton* kit_button, bool primary) {
    // Restyles the kit button in place and returns the same pointer, so calls can be chained.
    restyle_kind(kit_button, primary ? "primary" : "secondary");
    return kit_button;
}

// Formats the absolute value, strips every euro sign and the spaces at both ends, and puts a minus
// in front: a text such as "250 €" becomes "-250". A zero amount also gets the minus.
std::string preview_expense_text(double amount) {
    std::string s = fmt_money(std::abs(amount));
    for (std::size_t at; (at = s.find("€")) != std::string::npos;) s.erase(at, std::string("€").size());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return "-" + s;
}

namespace {

// The tag's object name is how section finds it again; positive amounts go through fmt_money, zero
// and negative ones through preview_expense_text.
QWidget* item_row(const PreviewItem& item, const QString& colour) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(8, 0, 0, 0);
    auto* cat = make_label(q("[" + category_label(item.category) + "]"), fixed_palette().GRAY, 10, false, false);
    cat->setObjectName("preview_category");
    row->addWidget(cat);
    // Whole, over two lines where it must: cut to 30 characters a loan's
    // name lost its last letter.
    row->addWidget(make_label(q(item.description), fixed_palette().WHITE, 11, false, true), 1);
    const std::string amount = item.amount > 0 ? fmt_money(item.amount) : preview_expense_text(item.amount);
    auto* a = make_label(q(amount), colour, 12, true, false);
    a->setObjectName("preview_amount");
    row->addWidget(a);
    return w;
}

void section(QVBoxLayout* lay, const QString& title, const std::vector<PreviewItem>& items, const QString& colour) {
    lay->addWidget(make_label(title, colour, 13, true));
    // An empty list shows a single "none" line and leaves no tags to size.
    if (items.empty()) lay->addWidget(make_label(q(t("week_none")), fixed_palette().GRAY, 11));
    // One column for the tags, as wide as the longest ("[Kredit-Rate]" lost its end in 90 px).
    std::vector<QLabel*> tags;
    for (const PreviewItem& i : items) {
        QWidget* row = item_row(i, colour);
        tags.push_back(row->findChild<QLabel*>("preview_category"));
        lay->addWidget(row);
    }
    // Tags start at a scaled 90 px and widen to the widest one; ensurePolished applies the style
    // first, so sizeHint measures the styled font.
    int width = sc(90);
    for (QLabel* tag : tags) {
        tag->ensurePolished();
        width = std::max(width, tag->sizeHint().width());
    }
    for (QLabel* tag : tags) tag->setFixedWidth(width);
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

bool show_finance_preview(WindowContext& app, Player& p) {
    const GameState& gs = app.game();
    const FinancePreview fp = build_finance_preview(gs, p);
    // The unique_ptr deletes the dialog when this function returns, whichever button closed it.
    std::unique_ptr<QDialog> d(week_dialog(app.dialog_parent(), q(t("week_summary_title"))));
    d->setObjectName("finance_preview");
    d->setFixedWidth(sc(560));  // its texts grow with the scale, so does it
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
                               fixed_palette().ORANGE, 15, true),
                    1);
    head->addWidget(make_label(q(t("year_label", {{"year", gs.current_year()}})), fixed_palette().GRAY3, 13, false, false));
    c->addLayout(head);
    c->addWidget(make_sep(fixed_palette().ORANGE));
    section(c, q(t("week_einnahmen")), fp.incomes, fixed_palette().GREEN);
    c->addWidget(make_sep(fixed_palette().GREEN));
    c->addWidget(total_row(q(t("total_income_label")), q("+" + fmt_money(fp.total_in)), fixed_palette().GREEN, "total_in"));
    c->addWidget(make_sep(fixed_palette().BORDER));
    section(c, q(t("week_ausgaben")), fp.expenses, fixed_palette().RED);
    c->addWidget(make_sep(fixed_palette().RED));
    // Expenses are shown negated, and incomes with a "+" in front.
    c->addWidget(total_row(q(t("total_expenses_label")), q(fmt_money(-fp.total_out)), fixed_palette().RED, "total_out"));
    c->addWidget(make_sep(fixed_palette().BORDER));
    // What the week has booked already is in the money: shown, not counted again.
    if (fp.booked_count > 0) {
        auto* booked = make_label(q(t("preview_booked", {{"amount", (fp.booked >= 0 ? "+" : "") + fmt_money(fp.booked)}})),
                                  fixed_palette().GRAY3, 11);
        booked->setObjectName("booked_so_far");
        c->addWidget(booked);
    }

    // The frame and the projection are green at zero or above, red below.
    const double balance = fp.balance();
    const QString frame_colour = balance >= 0 ? fixed_palette().GREEN : fixed_palette().RED;
    auto* frame = new KindFrame;
    frame->setObjectName("balance_frame");
    frame->setProperty("frame_colour", frame_colour);
    set_kind(frame, "card");
    set_accent(frame, balance >= 0 ? "GREEN" : "RED");
    auto* fr = new QHBoxLayout(frame);
    fr->setContentsMargins(12, 8, 12, 8);
    fr->addWidget(make_label(q(t("week_kontostand", {{"amount", fmt_money(p.money)}})), fixed_palette().GRAY3, 12), 1);
    // "≈" marks a projected figure only when the balance moves the money: with money 1000 and a
    // balance of -250 it reads "≈ 750" in red.
    auto* projected = make_label(q(std::string(balance != 0 ? "≈" : "") + " " + fmt_money(p.money + balance)),
                                 frame_colour, 14, true, false);
    projected->setObjectName("projected");
    fr->addWidget(projected);
    c->addWidget(frame);
    // A week of many items is taller than a laptop's screen: they scroll,
    // the buttons stay in view.
    auto* scroll = new QScrollArea;
    scroll->setObjectName("preview_scroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(body);
    lay->addWidget(scroll, 1);

    QFrame* strip = card("preview_footer", "week_footer");
    auto* sr = new QHBoxLayout(strip);
    sr->setContentsMargins(16, 10, 16, 10);
    // The buttons capture the raw pointer; they live inside the dialog and go with it.
    QDialog* dp = d.get();
    auto* back = dialog_btn(dark_btn(q(t("btn_back_arrow")), [dp] { dp->reject(); }), false);
    back->setObjectName("btn_back");
    auto* end = dialog_btn(orange_btn(q(t("btn_end_week")), [dp] { dp->accept(); }), true);
    end->setObjectName("btn_end_week");
    for (QPushButton* b : {back, end}) b->setCursor(Qt::PointingHandCursor);
    // Return ends the week wherever the focus is; Escape stays the way back.
    back->setAutoDefault(false);
    end->setDefault(true);
    sr->addWidget(back);
    sr->addStretch();
    sr->addWidget(end);
    lay->addWidget(strip);

    app.bring_to_front();
    // The scroll is fitted to the screen before centring, so the footer stays on screen.
    fit_scroll_to_screen(*d, *scroll);
    centre_on(*d, app.dialog_parent());
    d->raise();
    d->activateWindow();
    // Blocks until closed; only the end button or Return accepts, so back, Escape or closing the
    // window all return false.
    return d->exec() == QDialog::Accepted;
}

}  // namespace tv::ui
