#pragma once
// A one-line label whose text scrolls sideways when it is wider than the
// label: it rests 40 ticks at the start, moves 1 px per 30 ms tick to the
// end (text width − label width + 8 px), rests 60 ticks there and starts
// over. A text at most 4 px too wide never moves.

#include <QFont>
#include <QTimer>
#include <QWidget>

namespace tv::ui {

class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeLabel(const QString& text = {}, const QString& color = {},
                          const QString& font_family = "Courier New", int font_size = 11, bool bold = false,
                          QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }

    int offset() const { return offset_; }
    int pause_left() const { return pause_; }
    bool scrolling() const { return timer_.isActive(); }

    // One tick of the scrolling timer.
    void advance();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measure();
    int text_width() const;

    QString text_;
    QString color_;
    QFont font_;
    QTimer timer_;
    int offset_ = 0;
    int pause_ = 0;
    bool at_end_ = false;
};

}  // namespace tv::ui
