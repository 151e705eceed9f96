/*
 * Lets the player set an advance and a royalty share for a demo tape's artist and sign the
 * contract. The dialog reads the tape once when it is built and keeps only its index. sign hands
 * the two slider values to sign_tape and then either answers the outcome in place or shows it.
 * open_artist_negotiation checks the tape first, then opens the dialog without blocking and has it
 * deleted once it closes.
 */
#include "app/label/artist_negotiation_dialog.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/theme.hpp"
#include "app/label/label_kit.hpp"
#include "core/base/format.hpp"
#include "core/game/game_state.hpp"
#include "core/game/label_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// The advance slider's value in whole euros.
QString euros(int amount) { return q(fmt_money_whole(amount)); }

}  // namespace

ArtistNegotiationDialog::ArtistNegotiationDialog(Player& p, GameState& gs, PageContext& app, std::size_t tape_index,
                                                 QWidget* parent)
    : QDialog(parent), p_(p), gs_(gs), app_(app), tape_(tape_index) {
    setObjectName("artist_negotiation");
    set_kind(this, "studio_session");
    const ThemePalette& c = pal();
    // own_label must be set and tape_index must lie within demo_tapes; the constructor reads both
    // without checking.
    const DemoTape& tape = p.own_label->demo_tapes[tape_index];
    const QString title = tq("own_label_negotiate_title", {{"name", tape.artist_name}});
    setWindowTitle(title);
    setModal(true);
    resize(400, 320);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 16);
    lay->setSpacing(10);
    lay->addWidget(label_kit::plain(make_label(title, c.ORANGE, 14, true)));
    // The artist's ask is shown as its complement, 1 minus royalty_ask: an ask of 0.4 is passed on
    // as the 0.6 share.
    lay->addWidget(make_label(tq("own_label_artist_asks",
                                 {{"advance", fmt_number(tape.advance_offer, 0)},
                                  {"pct", whole_percent(1.0 - tape.royalty_ask)}}),
                              c.WHITE, 12));
    lay->addWidget(make_sep());
    lay->addWidget(make_label(tq("own_label_negotiate_hint"), c.GRAY3, 11));

    // Fills the slider and value-label pointers passed by reference: caption above, then a
    // stretching slider with its value at least 80 pixels wide beside it.
    auto slider_row = [&](const QString& caption, QSlider*& slider, QLabel*& text, const char* accent,
                          const QString& colour) {
        lay->addWidget(make_label(caption, c.GRAY2, 12));
        auto* row = new QHBoxLayout;
        slider = new QSlider(Qt::Horizontal);
        set_kind(slider, "hours");
        set_accent(slider, accent);
        row->addWidget(slider, 1);
        text = make_label("", colour, 13, true, false);
        text->setMinimumWidth(80);
        row->addWidget(text);
        lay->addLayout(row);
    };
    // The share text is kept only by the lambda that updates it, not as a member.
    QLabel* share_text = nullptr;
    slider_row(tq("own_label_advance_label"), advance_, advance_text_, "ORANGE", c.YELLOW);
    advance_->setObjectName("negotiation_advance");
    advance_->setRange(TAPE_ADVANCE_MIN, TAPE_ADVANCE_MAX);
    // Single and page step are equal, so the arrow keys and a click beside the handle move the
    // advance by the same amount.
    advance_->setSingleStep(TAPE_ADVANCE_STEP);
    advance_->setPageStep(TAPE_ADVANCE_STEP);
    // QSlider clamps the value to the range: an offer above TAPE_ADVANCE_MAX starts the slider at
    // the maximum.
    advance_->setValue(tape.advance_offer);
    slider_row(tq("own_label_royalty_label"), share_, share_text, "CYAN", c.CYAN);
    share_->setObjectName("negotiation_share");
    share_->setRange(TAPE_SHARE_MIN, TAPE_SHARE_MAX);
    // The share starts at 50 whatever the artist asked.
    share_->setValue(50);
    // The texts show the sliders' values from the start, so an ask outside
    // the range never reads as what signing would cost.
    auto show_advance = [this](int v) { advance_text_->setText(euros(v)); };
    auto show_share = [share_text](int v) { share_text->setText(QString::number(v) + "%"); };
    connect(advance_, &QSlider::valueChanged, this, show_advance);
    connect(share_, &QSlider::valueChanged, this, show_share);
    // Both values were set before the connections existed, so their texts are filled once here by
    // hand.
    show_advance(advance_->value());
    show_share(share_->value());
    advance_text_->setObjectName("negotiation_advance_text");

    lay->addStretch();
    auto* sign_btn = orange_btn(tq("own_label_sign_confirm"), [this] { sign(); });
    sign_btn->setObjectName("negotiation_sign");
    sign_btn->setFixedHeight(40);
    lay->addWidget(sign_btn);
    fit_to_content(*this);
}

void ArtistNegotiationDialog::sign() {
    // The share slider is a whole percent: 65 is passed as 0.65.
    const Outcome out = sign_tape(p_, gs_.current_week, tape_, advance_->value(), share_->value() / 100.0);
    // With WA_DeleteOnClose the deletion is deferred, so the members used below remain valid after
    // close.
    close();
    if (out.done)
        label_kit::answer_here(app_, out);
    else
        show_outcome(app_, out);
}

void open_artist_negotiation(Player& p, GameState& gs, PageContext& app, std::size_t tape_index) {
    // A tape check_reject_tape reports gets no dialog.
    if (check_reject_tape(p, tape_index)) return;  // the tape is gone
    auto* d = new ArtistNegotiationDialog(p, gs, app, tape_index, app.dialog_parent());
    d->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the modal dialog and returns at once; signing happens later in sign.
    d->open();
}

}  // namespace tv::ui
