/*
 * Shows the chosen entry on a push button and lets the user change it through a pop-up menu. The
 * entries live in items_ as text and data pairs, and current_ holds the chosen index or -1. Every
 * change of choice goes through setCurrentIndex, whether it comes from addItem, the menu or a
 * caller, and only setCurrentIndex emits currentIndexChanged.
 */
#include "app/frame/choice_box.hpp"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"

namespace tv::ui {

ChoiceBox::ChoiceBox(QWidget* parent) : QPushButton(parent) {
    // The click handler is wrapped, so an exception from building or running the menu is reported
    // instead of unwinding through Qt.
    connect(this, &QPushButton::clicked, this, guarded("ChoiceBox.open", [this] { open_menu(); }));
}

void ChoiceBox::addItem(const QString& text, const QVariant& data) {
    items_.emplace_back(text, data);
    // Only the first entry triggers this, because current_ stays -1 until an entry exists; adding
    // it emits currentIndexChanged(0).
    if (current_ < 0) setCurrentIndex(0);
}

void ChoiceBox::setCurrentIndex(int index) {
    const int chosen = index >= 0 && index < count() ? index : -1;
    // Choosing the current entry again emits nothing, and neither does an out-of-range index while
    // nothing is chosen.
    if (chosen == current_) return;
    current_ = chosen;
    // An item's "&" ("Drum & Bass") is shown, not taken as a shortcut mark.
    setText(btn_text(currentText()));
    Q_EMIT currentIndexChanged(current_);
}

QString ChoiceBox::currentText() const { return itemText(current_); }

QVariant ChoiceBox::currentData() const {
    // With nothing chosen, this returns an invalid QVariant.
    return current_ >= 0 ? items_[size_t(current_)].second : QVariant();
}

QString ChoiceBox::itemText(int index) const {
    return index >= 0 && index < count() ? items_[size_t(index)].first : QString();
}

void ChoiceBox::open_menu() {
    if (items_.empty()) return;
    // Built when opened and gone when closed: most boxes are never opened.
    QMenu menu(this);
    menu.setMinimumWidth(width());
    for (int i = 0; i < count(); ++i) {
        QAction* entry = menu.addAction(btn_text(items_[size_t(i)].first));
        entry->setCheckable(true);
        entry->setChecked(i == current_);
        entry->setData(i);
    }
    // exec blocks until the menu closes and returns null when the menu is dismissed, which leaves
    // the choice unchanged; each action carries its item index in its data.
    if (QAction* picked = menu.exec(mapToGlobal(QPoint(0, height())))) setCurrentIndex(picked->data().toInt());
}

void ChoiceBox::paintEvent(QPaintEvent* event) {
    // The button's own look is painted first, so the arrow lands on top of it.
    QPushButton::paintEvent(event);
    // The closed combo box's arrow, in the text's colour.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    const int h = 4, w = 8;
    // For a button 30 px high, the tip sits at y 17 and the base runs from x-4 to x+4 at y 13,
    // giving a downward triangle 10 px in from the right edge.
    const QPoint tip(width() - 10, height() / 2 + h / 2);
    const QPointF arrow[3] = {QPointF(tip.x() - w / 2.0, tip.y() - h), QPointF(tip.x() + w / 2.0, tip.y() - h),
                              QPointF(tip.x(), tip.y())};
    painter.drawPolygon(arrow, 3);
}

}  // namespace tv::ui
