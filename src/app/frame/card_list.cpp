/*
 * Draws a scrolling list of rows without child widgets: `set_rows` supplies the row count, height,
 * spacing and a paint callback, and `set_button` adds an optional per-row button plus its click
 * callback. All geometry uses one pitch (row height plus spacing) offset by the vertical scroll
 * bar value, shared by `row_rect`, `row_at`, `scroll_to`, `update_range` and `paintEvent`. Mouse
 * moves track the hovered row so its button can light up. A click fires only when press and
 * release land on the same enabled button. Free helpers measure and elide painted text, paint
 * cards, and decode base64 cover pictures into cached tiles.
 */
#include "app/frame/card_list.hpp"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"

namespace tv::ui {

CardList::CardList(QWidget* parent) : QAbstractScrollArea(parent) {
    set_kind(this, "card_list");
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
}

// Row height is clamped to at least 1, so the pitch that `row_at` and `paintEvent` divide by is
// never zero. Hover and press are reset because the old row indices may no longer exist.
void CardList::set_rows(size_t count, int row_height, int spacing, PaintRow paint) {
    count_ = count;
    row_height_ = std::max(1, row_height);
    spacing_ = std::max(0, spacing);
    paint_ = std::move(paint);
    hovering_ = pressing_ = false;
    update_range();
    viewport()->update();
}

void CardList::set_button(int width, int height, ButtonOf button, Click click) {
    button_width_ = width;
    button_height_ = height;
    button_ = std::move(button);
    click_ = std::move(click);
    viewport()->update();
}

// With height 40, spacing 8 and scroll value 100, row 3 starts at 3*48-100 = 44 in viewport
// coordinates.
QRect CardList::row_rect(size_t row) const {
    const int top = int(row) * (row_height_ + spacing_) - verticalScrollBar()->value();
    return QRect(0, top, viewport()->width(), row_height_);
}

// Rows without a button, or whose button text is empty, get an empty rect, so `contains()` fails
// for them. The button sits 8 px from the row's right edge, is at most the row height minus 8
// tall, and is centred vertically.
QRect CardList::button_rect(size_t row) const {
    if (!button_ || row >= count_ || button_(row).text.isEmpty()) return {};
    const QRect r = row_rect(row);
    const int h = std::min(r.height() - 8, button_height_);
    return QRect(r.right() - 8 - button_width_, r.center().y() - h / 2, button_width_, h);
}

// Returns `count_` to mean no row, both past the end and in the spacing gap. With pitch 48 and
// height 40, y=130 gives row 2 (130%48=34<40), while y=140 gives 44>=40, which falls in the gap.
size_t CardList::row_at(const QPoint& pos) const {
    const int y = pos.y() + verticalScrollBar()->value();
    if (y < 0) return count_;
    const int pitch = row_height_ + spacing_;
    const size_t row = size_t(y / pitch);
    if (row >= count_ || y % pitch >= row_height_) return count_;
    return row;
}

// Scrolls only as far as needed: a row above the view is aligned to the top, and a row below it is
// aligned to the bottom.
void CardList::scroll_to(size_t row) {
    if (row >= count_) return;
    const int top = int(row) * (row_height_ + spacing_);
    QScrollBar* bar = verticalScrollBar();
    if (top < bar->value()) bar->setValue(top);
    else if (top + row_height_ > bar->value() + viewport()->height())
        bar->setValue(top + row_height_ - viewport()->height());
}

void CardList::refresh() { viewport()->update(); }

// Asks for up to eight rows of height, but never less than one row.
QSize CardList::sizeHint() const {
    const int h = int(std::min<size_t>(count_, 8)) * (row_height_ + spacing_);
    return QSize(400, std::max(row_height_, h));
}

// The total height leaves out the last row's trailing spacing: 5 rows of 40+8 give 232, so a 200
// px viewport scrolls from 0 to 32.
void CardList::update_range() {
    const int total = count_ == 0 ? 0 : int(count_) * (row_height_ + spacing_) - spacing_;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, total - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(row_height_ + spacing_);
}

// Colours are chosen in layers: primary or default first, then `outline`, then `look`, and
// disabled overrides the ground and text last while keeping the border.
void CardList::paint_button(QPainter& painter, size_t row) {
    const RowButton b = button_(row);
    if (b.text.isEmpty()) return;
    const QRect box = button_rect(row);
    const ThemePalette& c = pal();
    // A button is hot only when it is enabled, its own row is hovered and the mouse is inside its
    // box.
    const bool hot = b.enabled && hovering_ && hovered_ == row && box.contains(mouse_);
    QString ground = b.primary ? c.ORANGE : looks().BUTTON_BG;
    if (hot) ground = b.primary ? c.ORANGE2 : looks().BUTTON_HOVER;
    QString text = b.primary ? c.WHITE : looks().BUTTON_FG;
    QString border = b.primary ? ground : looks().BUTTON_BORDER;
    if (!b.outline.isEmpty()) {
        ground = hot ? b.outline : c.PANEL;
        text = hot ? looks().CHECKED_TEXT : b.outline;
        border = b.outline;
    }
    if (b.look) {
        ground = hot ? b.look->hover_ground : b.look->ground;
        text = hot ? b.look->hover_text : b.look->text;
        border = b.look->border;
    }
    if (!b.enabled) {
        ground = c.PANEL;
        text = c.GRAY;
    }
    painter.setPen(QColor(border));
    painter.setBrush(QColor(ground));
    painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 3, 3);
    if (b.look)
        painter.setFont(painted_font(b.look->size, true));
    else
        painter.setFont(painted_font(b.outline.isEmpty() ? 11 : 12, b.primary || !b.outline.isEmpty()));
    painter.setPen(QColor(text));
    painter.drawText(box, Qt::AlignCenter, b.text);
}

// Only visible rows are painted. The first row is `top/pitch`, and the +1 on the last covers a row
// partly shown at the bottom, clamped to `count_`.
void CardList::paintEvent(QPaintEvent*) {
    if (!paint_ || count_ == 0) return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int pitch = row_height_ + spacing_;
    const int top = verticalScrollBar()->value();
    const size_t first = size_t(top / pitch);
    const size_t last = std::min(count_, size_t((top + viewport()->height()) / pitch) + 1);
    for (size_t row = first; row < last; ++row) {
        const QRect box = row_rect(row);
        // Save, clip and restore keep `paint_` inside its row and stop its painter state from
        // leaking. The button is painted after the restore, on top and unclipped.
        painter.save();
        painter.setClipRect(box);
        paint_(painter, box, row);
        painter.restore();
        if (button_) paint_button(painter, row);
    }
}

// The scroll range depends on the viewport height, so it is recomputed on every resize.
void CardList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_range();
}

// Mouse tracking on the viewport delivers these events with no button held. The whole viewport
// repaints so the old hot button cools as well.
void CardList::mouseMoveEvent(QMouseEvent* event) {
    mouse_ = event->position().toPoint();
    const size_t row = row_at(mouse_);
    hovering_ = row < count_;
    hovered_ = row;
    viewport()->update();
    QAbstractScrollArea::mouseMoveEvent(event);
}

// A press counts only for the left button on an enabled row button. `pressed_` is stored either
// way and checked again on release.
void CardList::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const size_t row = row_at(pos);
    pressing_ = event->button() == Qt::LeftButton && row < count_ && button_rect(row).contains(pos) &&
                button_(row).enabled;
    pressed_ = row;
    QAbstractScrollArea::mousePressEvent(event);
}

void CardList::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // The release must fall on the same row's button, which gives ordinary press-drag-cancel
    // behaviour.
    const bool hit = pressing_ && row_at(pos) == pressed_ && button_rect(pressed_).contains(pos);
    pressing_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
    // `click_` runs last and under a guard, after the base handler, so it may safely reset the
    // rows.
    if (hit && click_) guarded("CardList.click", [this, row = pressed_] { click_(row); })();
}

void CardList::leaveEvent(QEvent* event) {
    hovering_ = false;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

// The size is given in unscaled pixels and passed through `sc`.
QFont painted_font(int size, bool bold) {
    QFont font("Courier New");
    font.setPixelSize(sc(size));
    font.setBold(bold);
    return font;
}

// The edge is a plain rectangle over the card's left side, drawn only when it has both a width and
// a colour.
void paint_card(QPainter& painter, const QRect& box, const QString& ground, const QString& edge, int edge_width,
                int radius) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ground));
    painter.drawRoundedRect(box, radius, radius);
    if (edge_width > 0 && !edge.isEmpty()) {
        painter.setBrush(QColor(edge));
        painter.drawRect(QRect(box.left(), box.top(), edge_width, box.height()));
    }
}

namespace {
// Function-local static, built on first use.
CutTextWatch& cut_text_watch() {
    static CutTextWatch watch;
    return watch;
}
}  // namespace

// The watch is called by `paint_text` each time it has to cut a text.
void set_cut_text_watch(CutTextWatch watch) { cut_text_watch() = std::move(watch); }

namespace {

// Code points drawn from the colour emoji font, with what joins them into
// one picture (variation selector, joiner, skin tones, keycap, tag letters).
bool emoji_part(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || c == 0xFE0F || c == 0x200D || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

struct EmojiKey {
    QFont font;
    QString emoji;
    bool operator==(const EmojiKey& o) const { return emoji == o.emoji && font == o.font; }
    friend size_t qHash(const EmojiKey& k, size_t seed = 0) { return qHashMulti(seed, k.emoji, k.font); }
};

}  // namespace

// Splits the text into runs of emoji parts and plain text. Plain text is measured with fractional
// metrics, while emoji runs are cached by font and string, and the cache is cleared once it passes
// 4000 entries.
int text_width(const QFont& font, const QString& text) {
    // Text and emoji come from different fonts, which Qt shapes apart and
    // whose widths it adds up exactly (in 64ths of a pixel) before rounding:
    // the parts' widths add up to the whole's.
    static QHash<EmojiKey, qreal> emoji_widths;
    const QFontMetricsF fm(font);
    qreal width = 0;
    qsizetype from = 0;
    const qsizetype n = text.size();
    // A surrogate pair becomes one code point that is two units wide. A lone surrogate counts as
    // one unit.
    auto code_at = [&text, n](qsizetype i, int* units) -> char32_t {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            *units = 2;
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        }
        *units = 1;
        return c.unicode();
    };
    qsizetype i = 0;
    while (i < n) {
        int units = 1;
        if (!emoji_part(code_at(i, &units))) {
            i += units;
            continue;
        }
        qsizetype end = i + units;
        while (end < n && emoji_part(code_at(end, &units))) end += units;
        // Measures the plain text gathered before this emoji run.
        if (i > from) width += fm.horizontalAdvance(text.mid(from, i - from));
        EmojiKey key{font, text.mid(i, end - i)};
        auto it = emoji_widths.constFind(key);
        if (it == emoji_widths.constEnd()) {
            if (emoji_widths.size() > 4000) emoji_widths.clear();
            it = emoji_widths.insert(key, fm.horizontalAdvance(key.emoji));
        }
        width += *it;
        from = i = end;
    }
    // `from` still 0 means no emoji was found, so the whole text is measured with integer metrics.
    if (from == 0) return QFontMetrics(font).horizontalAdvance(text);
    if (from < n) width += fm.horizontalAdvance(text.mid(from));
    return qRound(width);
}

void paint_text(QPainter& painter, const QRect& box, const QString& text, const QString& colour, int size, bool bold,
                int align) {
    painter.setFont(painted_font(size, bold));
    painter.setPen(QColor(colour));
    // A text as wide as its box, measured in whole pixels, is not cut: the
    // eliding counts fractions of a pixel and took "◀ YOU" for too long.
    const QFontMetrics fm = painter.fontMetrics();
    // Text is cut only when its rounded width exceeds the box.
    const QString shown =
        text_width(painter.font(), text) <= box.width() ? text : fm.elidedText(text, Qt::ElideRight, box.width());
    // The watch gets the painted widget, or null when the painter draws on something else, such as
    // an image.
    if (shown != text && cut_text_watch()) cut_text_watch()(dynamic_cast<const QWidget*>(painter.device()), text);
    painter.drawText(box, align, shown);
}

// Returns a null image for empty input, an unreadable size, or an oversized picture that is not
// JPEG. A 4000x3000 JPEG with `max_side` 600 decodes at 600x450.
QImage decode_cover(const std::string& base64, int max_side) {
    if (base64.empty()) return {};
    QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    if (size.width() > max_side || size.height() > max_side) {
        // Only JPEG decodes at a smaller size; other formats would decode
        // the whole picture first and scale it after.
        if (reader.format() != "jpeg" || !reader.supportsOption(QImageIOHandler::ScaledSize)) return {};
        reader.setScaledSize(size.scaled(max_side, max_side, Qt::KeepAspectRatio));
    }
    return reader.read();
}

const QPixmap& CoverCache::tile(const std::string& base64) {
    // The key is the string's address, not its contents: one string object is decoded once, and
    // equal copies elsewhere are decoded apart. A failed decode stays cached as a null pixmap and
    // is not retried.
    auto [it, fresh] = tiles_.emplace(static_cast<const void*>(&base64), QPixmap());
    if (fresh) {
        const QImage image = decode_cover(base64);
        if (!image.isNull())
            it->second = QPixmap::fromImage(
                image.scaled(tile_, tile_, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    return it->second;
}

}  // namespace tv::ui
