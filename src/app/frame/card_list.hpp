#pragma once
// A list of many cards that are painted, not built: one widget paints the
// rows in view and finds the row and its button under the mouse. Building
// two thousand card widgets took seconds; painting the visible ones takes
// no time, whatever the length of the list.

#include <QAbstractScrollArea>
#include <QString>

#include <QImage>
#include <QPixmap>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

class QPainter;

namespace tv::ui {

// A row's button: its text, and whether it takes a click.
struct RowButton {
    QString text;
    bool enabled = true;
    bool primary = false;
    // An outlined button in this colour (text and border; filled on hover)
    // instead of the kit's plain or primary look.
    QString outline;
    // Colours of its own (ground, text, border; ground and text on hover) and
    // a bold text of this size, for a button the page gives a look of its own.
    struct Look {
        QString ground, text, border, hover_ground, hover_text;
        int size = 11;
    };
    std::optional<Look> look;
};

class CardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using PaintRow = std::function<void(QPainter&, const QRect&, size_t row)>;
    using ButtonOf = std::function<RowButton(size_t row)>;  // an empty text: no button
    using Click = std::function<void(size_t row)>;

    explicit CardList(QWidget* parent = nullptr);

    // Shows `count` rows of one height, `spacing` apart, each painted by `paint`.
    void set_rows(size_t count, int row_height, int spacing, PaintRow paint);
    // A button at the right end of each row, `width` wide and at most
    // `height` high.
    void set_button(int width, int height, ButtonOf button, Click click);

    size_t count() const { return count_; }
    // Where a row and its button stand in the viewport (empty: no button).
    QRect row_rect(size_t row) const;
    QRect button_rect(size_t row) const;
    // The row under a point of the viewport, or count() for none.
    size_t row_at(const QPoint& pos) const;
    void scroll_to(size_t row);
    // Paints again (after the rows' data changed).
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void update_range();
    void paint_button(QPainter& painter, size_t row);
    size_t count_ = 0;
    int row_height_ = 40;
    int spacing_ = 2;
    int button_width_ = 0;
    int button_height_ = 28;
    PaintRow paint_;
    ButtonOf button_;
    Click click_;
    size_t hovered_ = 0;
    bool hovering_ = false;
    QPoint mouse_;
    size_t pressed_ = 0;
    bool pressing_ = false;
};

// Painting in the kit's look: "Courier New" at the scaled size, a card's
// ground with its left edge, a text in a box.
QFont painted_font(int size, bool bold = false);
void paint_card(QPainter& painter, const QRect& box, const QString& ground, const QString& edge, int edge_width,
                int radius);
void paint_text(QPainter& painter, const QRect& box, const QString& text, const QString& colour, int size,
                bool bold = false, int align = Qt::AlignLeft | Qt::AlignVCenter);
// A text's width in `font`, as QFontMetrics::horizontalAdvance gives it.
// Colour emoji are dear to measure (their glyphs are decoded again each
// time), so each is measured once per font and its width reused; the rest of
// the text is measured as it stands.
int text_width(const QFont& font, const QString& text);

// Told of every painted text too long for its box (and so cut short with
// "…"), with the widget painted on; the fit test names them. Nothing is
// told while no watch is set.
using CutTextWatch = std::function<void(const QWidget* where, const QString& text)>;
void set_cut_text_watch(CutTextWatch watch);

// A cover picture from its base64 text, read header first: a picture
// larger than `max_side` square is decoded scaled down when it is a JPEG,
// else not at all (a huge PNG would take seconds and a gigabyte).
// A null image for none or one that does not decode.
QImage decode_cover(const std::string& base64, int max_side = 512);

// The covers a page has painted, decoded once each on first sight and
// kept as tiles of one size; a record is known by its cover text's place,
// which stays while the record lives.
class CoverCache {
public:
    explicit CoverCache(int tile) : tile_(tile) {}
    // The tile, or a null pixmap when the text does not decode.
    const QPixmap& tile(const std::string& base64);
    size_t size() const { return tiles_.size(); }

private:
    int tile_;
    std::unordered_map<const void*, QPixmap> tiles_;
};

}  // namespace tv::ui
