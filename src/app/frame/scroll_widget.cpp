#include "app/frame/scroll_widget.hpp"

#include <QLayoutItem>
#include <QVBoxLayout>

namespace tv::ui {

ScrollWidget::ScrollWidget(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    // A mark of its own beside any kind: the sheet keeps the list and every
    // scroll area and list inside it see-through.
    setProperty("scroll_list", true);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    inner_ = new QWidget;
    inner_->setObjectName("scroll_inner");
    inner_->setMouseTracking(true);
    column_ = new QVBoxLayout(inner_);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(3);
    column_->addStretch();
    setWidget(inner_);
}

void ScrollWidget::add(QWidget* widget) { column_->insertWidget(column_->count() - 1, widget); }

void ScrollWidget::clear() {
    // Everything but the stretch, which is always the last item.
    while (column_->count() > 1) {
        QLayoutItem* item = column_->takeAt(0);
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace tv::ui
