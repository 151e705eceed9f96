/*
 * Builds the now-playing card from a NowPlayingMeta: a top row with a caption and skip and close
 * buttons, and a lower row with a cover (a decoded image or a glyph) beside the shortened title,
 * artist and genre. Clicks on the two buttons are passed on as sig_skip and sig_close. The card
 * carries its own opacity effect; start_fade arms a single-shot four-second timer whose timeout
 * runs a one-second animation from opacity 1 to 0, and the animation's end emits sig_faded. stop
 * halts both, so a card being removed fires neither.
 */
#include "app/start/now_playing.hpp"

#include <QByteArray>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"

namespace tv::ui {

namespace {

// Shortens the text with utf8::truncate to the limit n before turning it into a QString; used for
// the artist (32) and the genre (24).
QString cut(const std::string& text, size_t n) { return q(utf8::truncate(text, n)); }

QLabel* text_label(const QString& text, const char* variant) {
    auto* l = new QLabel(text);
    set_kind(l, "now_playing_text", variant);
    return l;
}

QPushButton* flat_button(const QString& text, const QString& tip, int w, int h, const char* variant) {
    auto* b = new QPushButton(text);
    b->setFixedSize(w, h);
    b->setToolTip(tip);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    set_kind(b, "now_playing_button", variant);
    return b;
}

}  // namespace

NowPlayingCard::NowPlayingCard(const NowPlayingMeta& meta, QWidget* parent) : KindFrame(parent) {
    setObjectName("now_playing");
    setFixedWidth(360);
    set_kind(this, "now_playing");
    use_shell_looks(this);
    // The effect is a child of the card, so the card owns it, and it starts fully opaque; the fade
    // animation below drives its opacity.
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(10, 6, 8, 0);
    top->setSpacing(4);
    top->addWidget(text_label(q(t("now_playing_label")), "label"));
    top->addStretch();
    skip_btn = flat_button(QString::fromUtf8("⏭"), q(t("music_next_track")), 24, 20, "skip");
    close_btn = flat_button(QString::fromUtf8("✕"), q(t("music_close_card")), 20, 20, "close");
    top->addWidget(skip_btn);
    top->addWidget(close_btn);
    col->addLayout(top);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 6, 10, 10);
    row->setSpacing(12);
    cover_lbl = new QLabel;
    cover_lbl->setAlignment(Qt::AlignCenter);
    // With a cover, the label is 80 × 80 and the picture is scaled to cover it, keeping its shape:
    // a 160 × 100 image scales by max(80/160, 80/100) = 0.8 to 128 × 80, centred in the label.
    if (meta.cover_b64) {
        cover_lbl->setFixedSize(80, 80);
        QPixmap pic;
        if (pic.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(*meta.cover_b64)))) {
            cover_lbl->setPixmap(pic.scaled(80, 80, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            set_kind(cover_lbl, "now_playing_cover");
        } else {
            cover_lbl->setText(QString::fromUtf8("🎵"));
            set_kind(cover_lbl, "now_playing_cover", "glyph");
        }
    } else {
        // Without any cover the label shrinks to 40 × 40 and shows a speaker for shipped asset
        // tracks, a note for every other source.
        cover_lbl->setFixedSize(40, 40);
        cover_lbl->setText(QString::fromUtf8(meta.source == "asset" ? "🔊" : "🎵"));
        set_kind(cover_lbl, "now_playing_cover", "glyph_small");
    }
    row->addWidget(cover_lbl, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The title is shortened to 34 before the empty check, and an empty title shows a dash, so the
    // title label is never blank.
    const std::string title = utf8::truncate(meta.title, 34);
    title_lbl = text_label(title.empty() ? QString::fromUtf8("—") : q(title), "title");
    title_lbl->setWordWrap(true);
    texts->addWidget(title_lbl);
    // With an empty artist or genre that label is never made and its pointer stays null, so code
    // reaching artist_lbl or genre_lbl has to check for null.
    if (!meta.artist.empty()) {
        artist_lbl = text_label(cut(meta.artist, 32), "artist");
        texts->addWidget(artist_lbl);
    }
    if (!meta.genre.empty()) {
        genre_lbl = text_label(cut(meta.genre, 24), "genre");
        texts->addWidget(genre_lbl);
    }
    texts->addStretch();
    row->addLayout(texts, 1);
    col->addLayout(row);

    connect(skip_btn, &QPushButton::clicked, this, guarded("NowPlaying.skip", [this] { Q_EMIT sig_skip(); }));
    connect(close_btn, &QPushButton::clicked, this, guarded("NowPlaying.close", [this] { Q_EMIT sig_close(); }));

    // The timer and the animation are children of the card and are deleted with it.
    fade_timer_ = new QTimer(this);
    fade_timer_->setSingleShot(true);
    fade_timer_->setInterval(4000);
    fade_ = new QPropertyAnimation(effect, "opacity", this);
    fade_->setDuration(1000);
    fade_->setStartValue(1.0);
    fade_->setEndValue(0.0);
    fade_->setEasingCurve(QEasingCurve::InQuad);
    // The chain runs timer, then animation, then sig_faded; stopping the timer before it fires
    // keeps the card fully visible.
    connect(fade_timer_, &QTimer::timeout, this, guarded("NowPlaying.fade", [this] { fade_->start(); }));
    connect(fade_, &QPropertyAnimation::finished, this, guarded("NowPlaying.faded", [this] { Q_EMIT sig_faded(); }));
}

void NowPlayingCard::start_fade() { fade_timer_->start(); }

void NowPlayingCard::stop() {
    fade_timer_->stop();
    fade_->stop();
}

}  // namespace tv::ui
