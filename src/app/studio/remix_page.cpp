/*
 * Builds the remix page: a header with the count of finished remixes, a fixed-width left column of
 * open commission cards plus the latest deliveries, and a right column for the one active
 * commission. For that commission, four rows of checkable choice buttons write into decisions_,
 * which the WaveCutPanel is also built from. The submit button is enabled only after the panel
 * reports a finished run and check_deliver_remix raises nothing against delivering. Delivery books
 * the result through deliver_remix, shows a modal verdict dialog, then stops the panel and has the
 * frame switch to the "remix" tab again. Every handler that can throw is wrapped in guarded under
 * its own name.
 */
#include "app/studio/remix_page.hpp"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/studio/wave_canvas.hpp"
#include "core/base/format.hpp"
#include "core/game/game_state.hpp"
#include "core/game/highscore_submission.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Only the grades S, A, B, C and D pass through as style variants. Anything else, including the
// empty grade of a row without one, becomes "other": "A" stays "A", while "A+" gives "other".
QString remix_grade_variant(const std::string& grade) {
    static const char* known[] = {"S", "A", "B", "C", "D"};
    for (const char* g : known)
        if (grade == g) return g;
    return "other";
}

// Whole beats only, with no decimals, so 127.6 shows as "128".
QString remix_tempo_text(double bpm) { return QString::number(bpm, 'f', 0); }

QString remix_money(double v) { return q(fmt_money(v)); }

// The delivery's verdict, shown once; its effects are already booked, so
// closing it any way (Escape too) changes nothing more.
class RemixResultDialog : public QDialog {
public:
    // Frameless and fixed at 460 × 260. The grade picks both the accent colour and the style
    // variant of the title and the button.
    RemixResultDialog(const RemixResult& res, const RemixOffer& offer, QWidget* parent)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
        setObjectName("remix_result");
        set_kind(this, "remix_result", remix_grade_variant(res.grade));
        setFixedSize(460, 260);
        const QString colour = grade_colour(res.grade);
        const ThemePalette& c = pal();
        auto* col = new QVBoxLayout(this);
        col->setContentsMargins(18, 14, 18, 14);
        col->setSpacing(8);
        auto* title = make_label(tq("remix_submitted", {{"grade", res.grade}}), colour, 16, true);
        title->setObjectName("remix_result_title");
        col->addWidget(title);
        col->addWidget(make_sep(colour));
        col->addWidget(make_label(q(res.feedback), c.WHITE, 12));
        col->addWidget(make_sep());
        auto* row = new QHBoxLayout;
        row->addWidget(make_label(remix_money(res.earned), c.YELLOW, 13, true, false));
        row->addWidget(make_label(tq("remix_rep_gain", {{"n", res.rep_gain}}), c.GREEN, 13, false, false));
        row->addStretch();
        // A result without a quality shows "Q: 0/100".
        row->addWidget(make_label("Q: " + QString::number(res.quality.value_or(0)) + "/100", colour, 13, false, false));
        col->addLayout(row);
        col->addWidget(make_label(tq("remix_streaming_info", {{"pct", offer.streaming_pct}}), c.CYAN, 11));
        col->addStretch();
        auto* ok = new VariantButton(btn_text(tq("btn_great")));
        ok->setObjectName("btn_great");
        ok->setCursor(Qt::PointingHandCursor);
        set_kind(ok, "grade_fill", remix_grade_variant(res.grade));
        // The only button just accepts. Every way of closing ends exec() the same way.
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addStretch();
        col->addLayout(buttons);
        // Without a parent the dialog keeps the window system's placement. With one, the dialog's
        // centre is put on the centre of the parent's top-level window.
        if (parent) {
            const QPoint centre = parent->window()->geometry().center();
            move(centre - rect().center());
        }
    }
};

}  // namespace

// init_remix_system runs first, ahead of every read below of the player's offers, completed
// remixes and active remix.
RemixTab::RemixTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("remix_tab");
    init_remix_system(p_);
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this);
    lay->setContentsMargins(14, 12, 14, 12);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label(tq("remix_title"), c.ORANGE, 17, true, false));
    head->addStretch();
    // The count is passed as long long, the integer type the tq arguments take here.
    auto* done = make_label(tq("remix_done_count", {{"n", static_cast<long long>(p_.completed_remixes.size())}}),
                            c.GRAY3, 12, false, false);
    done->setObjectName("remix_done_count");
    head->addWidget(done);
    lay->addLayout(head);
    lay->addWidget(make_sep(c.ORANGE));

    // Each part is placed before it is filled: a filled part moved into the
    // page would have everything inside styled a second time.
    auto* panels = new QHBoxLayout;
    panels->setSpacing(12);
    lay->addLayout(panels, 1);
    auto* left = new QWidget;
    left->setObjectName("remix_offers");
    // The offers column keeps 280 pixels. The active panel takes all the remaining width through
    // its stretch of 1.
    left->setFixedWidth(280);
    panels->addWidget(left);
    fill_offers(left);
    auto* right = new QWidget;
    right->setObjectName("remix_active");
    panels->addWidget(right, 1);
    fill_active(right);
}

void RemixTab::fill_offers(QWidget* left) {
    const ThemePalette& c = pal();
    auto* col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    col->addWidget(make_label(tq("open_requests"), c.ORANGE, 13, true));

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    set_kind(scroll, "page_scroll");
    col->addWidget(scroll, 1);
    auto* inner = new QWidget;
    auto* list = new QVBoxLayout(inner);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    scroll->setWidget(inner);
    // The scroll area fills what it holds; the page's picture shows through.
    inner->setAutoFillBackground(false);
    bool any = false;
    // Only offers whose status is "open" get a card. The flag puts in the named "no offers" label
    // when none qualify.
    for (const RemixOffer& o : p_.remix_offers) {
        if (o.status != "open") continue;
        add_offer_card(list, o);
        any = true;
    }
    if (!any) {
        auto* none = make_label(tq("booking_no_offers_long"), c.GRAY3, 12);
        none->setObjectName("remix_no_offers");
        list->addWidget(none);
    }
    // The trailing stretch keeps the cards at the top of the scroll area instead of spreading them
    // out.
    list->addStretch();

    if (!p_.completed_remixes.empty()) {
        col->addWidget(make_sep());
        col->addWidget(make_label(tq("completed"), c.GRAY2, 11, true));
        const size_t n = p_.completed_remixes.size();
        // At most the last four deliveries are shown, oldest first, under the scroll area rather
        // than inside it. Starting at n - min(n, 4) keeps the unsigned index from wrapping: n = 2
        // starts at 0, n = 10 starts at 6.
        for (size_t i = n - std::min<size_t>(n, 4); i < n; ++i) add_delivered_row(col, p_.completed_remixes[i]);
    }
}

void RemixTab::add_offer_card(QVBoxLayout* list, const RemixOffer& o) {
    const ThemePalette& c = pal();
    // Weeks left until the deadline. Two or fewer counts as urgent, which includes zero and the
    // negative values of a passed deadline. For example, deadline 12 in week 10 leaves 2, so the
    // card is urgent and its due label is red and bold.
    const int left = o.deadline - gs_.current_week;
    const bool urgent = left <= 2;
    QFrame* f = card("remix_offer_" + q(o.id), "stripe", urgent ? "remix_urgent" : "remix_offer");
    // The flag is also kept as a widget property, so style rules and lookups can read it without
    // the card kind.
    f->setProperty("urgent", urgent);
    list->addWidget(f);
    auto* col = new QVBoxLayout(f);
    col->setContentsMargins(10, 6, 8, 6);
    col->setSpacing(3);
    col->addWidget(make_label(q(o.artist), c.WHITE, 13, true));
    col->addWidget(make_label(keep_last_word("\"" + q(o.track_name) + "\"  " + q(o.style) + "  " + remix_tempo_text(o.orig_bpm) + " BPM"),
                              c.CYAN, 10));
    auto* facts = new QHBoxLayout;
    col->addLayout(facts);
    facts->addWidget(make_label(remix_money(o.fee), c.YELLOW, 12, true, false));
    facts->addWidget(make_label("+" + QString::number(o.streaming_pct) + "%", c.GREEN, 10, false, false));
    facts->addStretch();
    auto* due = make_label("W" + QString::number(o.deadline) + "(" + QString::number(left) + "W)",
                           urgent ? c.RED : c.ORANGE, 10, urgent, false);
    due->setObjectName("remix_due_" + q(o.id));
    facts->addWidget(due);

    // o refers into p_.remix_offers, so the handlers below capture a copied id and plain pointers
    // instead of the reference.
    const std::string id = o.id;
    Player* p = &p_;
    auto* buttons = new QHBoxLayout;
    col->addLayout(buttons);
    // The kit's answer behind a green outline of its own kind.
    auto* accept = new QPushButton(btn_text(tq("btn_accept")));
    accept->setObjectName("remix_accept_" + q(o.id));
    accept->setCursor(Qt::PointingHandCursor);
    set_kind(accept, "accept_toggle");
    PageContext* ctx = &app_;
    // The accept result goes to answer under the "remix" page name, and decline's goes through
    // action_button with the same name.
    connect(accept, &QPushButton::clicked, this, guarded("RemixTab.accept", [ctx, p, id] {
                answer(*ctx, "remix", accept_remix_offer(*p, id));
            }));
    // Accepting is refused while any remix is active, so this page never starts a second one.
    accept->setEnabled(!get_active_remix(p_));
    buttons->addWidget(accept);
    QPushButton* decline =
        action_button(tq("btn_decline"), app_, "remix", [p, id] { return decline_remix(*p, id); }, false);
    decline->setObjectName("remix_decline_" + q(o.id));
    buttons->addWidget(decline);
}

void RemixTab::add_delivered_row(QVBoxLayout* list, const RemixOffer& o) {
    const ThemePalette& c = pal();
    // A delivered row without a grade uses the empty grade, which gets the "grade_other" variant.
    const std::string grade = o.grade.value_or("");
    const QString colour = grade_colour(grade);
    QFrame* f = card("remix_done_" + q(o.id), "stripe", "grade_" + remix_grade_variant(grade));
    list->addWidget(f);
    auto* row = new QHBoxLayout(f);
    row->setContentsMargins(8, 2, 4, 2);
    row->addWidget(make_label(q(o.artist), c.WHITE, 11, false, false), 1);
    row->addWidget(make_label(q(grade), colour, 11, true, false));
    // The stream count only appears above 500, in short form followed by ▶.
    if (o.streams_earned > 500) {
        auto* streams = make_label(q(fans_short(static_cast<double>(o.streams_earned))) + "▶", c.CYAN, 9, false, false);
        streams->setObjectName("remix_streams_" + q(o.id));
        row->addWidget(streams);
    }
}

void RemixTab::fill_active(QWidget* right) {
    const ThemePalette& c = pal();
    auto* col = new QVBoxLayout(right);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    // With no active remix the column shows a placeholder and returns. panel_ and submit_ then
    // stay nullptr, and choose and deliver check for that.
    const RemixOffer* active = get_active_remix(p_);
    if (!active) {
        auto* none = make_label(tq("remix_active_none"), c.GRAY3, 14, true);
        none->setObjectName("remix_active_none");
        col->addWidget(none);
        col->addWidget(make_label(tq("plan_no_gig"), c.GRAY3, 12));
        col->addStretch();
        return;
    }
    const RemixOffer& o = *active;
    // The active offer is copied into decisions_ before the panel is built from o and decisions_.
    decisions_.offer = o;
    auto* header = make_label(tq("remix_active_header", {{"artist", o.artist}, {"track", o.track_name}}), c.ORANGE, 14, true);
    header->setObjectName("remix_active_header");
    col->addWidget(header);
    const int left = o.deadline - gs_.current_week;
    col->addWidget(make_label(q(o.style) + "  ·  " + remix_tempo_text(o.orig_bpm) + " BPM  ·  " + remix_money(o.fee) + "  ·  +" +
                                  QString::number(o.streaming_pct) + "% Stream  ·  Deadline W" +
                                  QString::number(o.deadline) + " (" + QString::number(left) + "W)",
                              c.GRAY3, 11));
    col->addWidget(make_sep(c.ORANGE));

    auto* line1 = new QHBoxLayout;
    col->addLayout(line1);
    // The first string of each pair is the value stored in the field that choice_field maps the
    // key to. The second is the button text, and the kept tempo shows the original BPM.
    add_choice_row(line1, "struktur", tq("remix_struktur"),
                   {{"original", tq("remix_original")}, {"kreativ", tq("remix_kreativ")}});
    add_choice_row(line1, "bpm", tq("library_bpm"),
                   {{"behalten", "ORIG(" + remix_tempo_text(o.orig_bpm) + ")"}, {"anpassen", "CLUB-BPM"}});
    auto* line2 = new QHBoxLayout;
    col->addLayout(line2);
    add_choice_row(line2, "element", tq("remix_element"),
                   {{"vocals", "VOCALS"}, {"synths", "SYNTHS"}, {"drums", "DRUMS"}, {"bass", "BASS"}});
    add_choice_row(line2, "zeit", tq("remix_aufwand"),
                   {{"schnell", tq("remix_schnell")}, {"normal", tq("remix_normal")}, {"viel", tq("remix_viel")}});
    col->addWidget(make_sep());

    panel_ = new WaveCutPanel(o, decisions_, right);
    col->addWidget(panel_);
    // submit_ is created only below, but these handlers read it only when the panel signals. A run
    // in progress disables delivery and the effort buttons. A finished run unlocks effort and lets
    // check_deliver_remix decide on delivery again.
    connect(panel_, &WaveCutPanel::run_started, this, guarded("RemixTab.run_started", [this] {
                submit_->setEnabled(false);
                lock_effort(true);
            }));
    connect(panel_, &WaveCutPanel::run_finished, this, guarded("RemixTab.run_finished", [this] {
                lock_effort(false);
                submit_->setEnabled(!check_deliver_remix(p_, decisions_));
            }));

    submit_ = orange_btn(tq("remix_submit"), [this] { deliver(); }, "8px 20px");
    submit_->setObjectName("remix_submit");
    // Delivery starts disabled until a run has finished or the effort change at choose is
    // accepted.
    submit_->setEnabled(false);
    col->addWidget(submit_);
    col->addStretch();
}

void RemixTab::add_choice_row(QHBoxLayout* line, const char* key, const QString& label,
                              const std::vector<std::pair<std::string, QString>>& values) {
    const ThemePalette& c = pal();
    line->addWidget(make_label(label, c.CYAN, 10, true, false));
    for (const auto& [value, text] : values) {
        auto* b = new QPushButton(btn_text(text));
        // The "choice" and "value" properties are how choose and lock_effort find a group's
        // buttons among all of the tab's children.
        b->setObjectName(QString("choice_%1_%2").arg(key, q(value)));
        b->setProperty("choice", key);
        b->setProperty("value", q(value));
        b->setCheckable(true);
        b->setFixedHeight(24);
        b->setCursor(Qt::PointingHandCursor);
        set_kind(b, "choice");
        // The initial check mark follows whatever the field in decisions_ already holds.
        b->setChecked(value == choice_field(key));
        const std::string v = value;
        // key is captured as a pointer, which relies on every caller passing a string literal.
        connect(b, &QPushButton::clicked, this, guarded("RemixTab.choose", [this, key, v] { choose(key, v); }));
        line->addWidget(b);
    }
    line->addSpacing(12);
}

// Any key other than the first three falls through to the effort field.
std::string& RemixTab::choice_field(const std::string& key) {
    if (key == "struktur") return decisions_.struktur;
    if (key == "bpm") return decisions_.bpm;
    if (key == "element") return decisions_.element;
    return decisions_.zeit;
}

// Effort changes go through choose_remix_effort with the canvas's current run, and delivery is
// re-evaluated only when that accepts. The other fields are written directly. Clicking a checkable
// button has already toggled it, so the loop at the end re-checks the whole group from the stored
// value. This also puts a refused effort change or a click on the checked button back to the
// stored choice.
void RemixTab::choose(const char* key, const std::string& value) {
    if (std::string(key) == "zeit") {
        // Locked while a run is under way; after a run a new effort wants a
        // new run before the delivery.
        if (panel_ && choose_remix_effort(decisions_, panel_->canvas()->run(), value) && submit_)
            submit_->setEnabled(!check_deliver_remix(p_, decisions_));
    } else {
        choice_field(key) = value;
    }
    const QString now = q(choice_field(key));
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("choice").toString() == key) b->setChecked(b->property("value").toString() == now);
}

// Only the effort buttons are locked. The other choices stay open during a run.
void RemixTab::lock_effort(bool locked) {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("choice").toString() == "zeit") b->setEnabled(!locked);
}

// The offer is copied before delivery, so the dialog reads its streaming share from this copy
// whatever delivery does to the player's offers. With no active remix, a default offer stands in.
// A failed outcome is shown, and nothing else happens.
void RemixTab::deliver() {
    const RemixOffer* active = get_active_remix(p_);
    const RemixOffer offer = active ? *active : RemixOffer{};
    RemixResult res;
    const Outcome out = deliver_remix(p_, decisions_, gs_.current_week, &res);
    if (!out) {
        show_outcome(app_, out);
        return;
    }
    // exec() runs a nested event loop, during which the tab itself may be deleted. The dialog
    // lives in its own scope so it is gone before self is checked, and nothing touches members
    // once self is null.
    QPointer<RemixTab> self(this);
    {
        RemixResultDialog dialog(res, offer, app_.dialog_parent());
        dialog.exec();
    }
    if (!self) return;
    if (panel_) panel_->stop();
    app_.update_topbar();
    app_.switch_tab("remix");
}

// The tab is parented to the frame's page home.
BgWidget* make_remix_tab(Player& p, GameState& gs, PageContext& app) {
    return new RemixTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
