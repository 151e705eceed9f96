#pragma once
// A vertical scrolling list: widgets are added above a trailing stretch.

#include <QScrollArea>

class QVBoxLayout;

namespace tv::ui {

class ScrollWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollWidget(QWidget* parent = nullptr);

    // Appends a widget at the end of the list (before the stretch).
    void add(QWidget* widget);
    // Removes every widget of the list and deletes it later; the stretch stays.
    void clear();

    QVBoxLayout* column() const { return column_; }

private:
    QWidget* inner_;
    QVBoxLayout* column_;
};

}  // namespace tv::ui
