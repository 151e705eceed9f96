/*
 * Draws one line of text that slides left when it is wider than the widget. measure decides on
 * each resize and text change whether the timer runs. Each tick calls advance, which counts pause_
 * down or steps offset_. paintEvent draws the text shifted left by offset_. offset_, pause_ and
 * at_end_ are the state these methods share, and setText resets all of it before measuring again.
 */
#include "app/frame/marquee_label.hpp"

#include <QFontMetrics>
#include <QPainter>

#include "app/frame/crash_guard.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

namespace {
// Pauses count timer ticks, so with 30 ms ticks the start rest lasts 1.2 s and the end rest 1.8 s.
constexpr int kStartPause = 40;
constexpr int kEndPause = 60;
constexpr int kTickMs = 30;
}  // namespace

MarqueeLabel::MarqueeLabel(const QString& text, const QString& color, const QString& font_family, int font_size,
                           bool bold, QWidget* parent)
    : QWidget(parent), text_(text), color_(color.isEmpty() ? pal().WHITE : color) {
    font_.setFamily(font_family);
    font_.setPixelSize(font_size);
    font_.setBold(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(QFontMetrics(font_).height() + 2);
    setAttribute(Qt::WA_TranslucentBackground);
    timer_.setInterval(kTickMs);
    // Nothing starts the timer here; measure starts it once the first resize shows the text too
    // wide.
    connect(&timer_, &QTimer::timeout, this, guarded("MarqueeLabel.tick", [this] { advance(); }));
}

void MarqueeLabel::setText(const QString& text) {
    text_ = text;
    // The timer is stopped first so that measure finds it inactive and starts a fresh cycle from
    // the start pause; a running timer would carry on from the old text's offset.
    timer_.stop();
    offset_ = 0;
    at_end_ = false;
    measure();
    update();
}

QSize MarqueeLabel::sizeHint() const { return {text_width(), height()}; }

int MarqueeLabel::text_width() const { return QFontMetrics(font_).horizontalAdvance(text_); }

void MarqueeLabel::measure() {
    // Example: a 210 px text in a 200 px label overflows by 10 > 4, so it scrolls; at 204 px it
    // stays still and up to 4 px are clipped.
    if (text_width() - width() > 4) {
        // A running cycle goes on undisturbed.
        if (!timer_.isActive()) {
            offset_ = 0;
            pause_ = kStartPause;
            at_end_ = false;
            timer_.start();
        }
    } else {
        timer_.stop();
        offset_ = 0;
        at_end_ = false;
    }
}

void MarqueeLabel::advance() {
    // While paused the text stays put; when the end pause runs out, the text jumps back to offset
    // 0 and the start pause begins.
    if (pause_ > 0) {
        --pause_;
        if (pause_ == 0 && at_end_) {
            at_end_ = false;
            offset_ = 0;
            pause_ = kStartPause;
            update();
        }
        return;
    }
    // Recomputed every tick, so a resize mid-scroll moves the stop point: a 300 px text in a 200
    // px label gives end 108, reached after 108 moving ticks.
    const int end = text_width() - width() + 8;
    ++offset_;
    if (offset_ >= end) {
        offset_ = end;
        at_end_ = true;
        pause_ = kEndPause;
    }
    update();
}

void MarqueeLabel::resizeEvent(QResizeEvent*) {
    guard("MarqueeLabel.resizeEvent", [&] { measure(); });
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    guard("MarqueeLabel.paintEvent", [&] {
        QPainter p(this);
        p.setClipRect(rect());
        p.setFont(font_);
        p.setPen(QColor(color_));
        const QFontMetrics fm(font_);
        // Centres the glyphs vertically: height 15, ascent 11, descent 3 gives baseline (15 + 11 −
        // 3) / 2 = 11.
        const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
        p.drawText(-offset_, baseline, text_);
    });
}

}  // namespace tv::ui
