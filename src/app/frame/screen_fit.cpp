/*
 * Fits top-level windows and scrolling dialogs to the screen they are on. available_area finds
 * that screen's free area, frame_margins finds the window frame around a widget, and room_for
 * gives the area left for the inner geometry. keep_on_screen and fit_scroll_to_screen then size
 * and place windows within that room.
 */
#include "app/frame/screen_fit.hpp"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

#include "app/frame/scale.hpp"

namespace tv::ui {

QRect available_area(const QWidget* w) {
    QScreen* screen = nullptr;
    // Takes the screen of the first visible window met while climbing the parents. With none it
    // uses the primary screen, and with no screen at all a fixed 1280×800 area.
    for (const QWidget* at = w; at && !screen; at = at->parentWidget())
        if (at->window()->isVisible()) screen = at->window()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

QMargins frame_margins(const QWidget& top) {
    if (top.isVisible()) {
        const QRect frame = top.frameGeometry();
        const QRect inner = top.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }
    if (top.windowFlags() & Qt::FramelessWindowHint) return {};
    // Before it is shown the frame is not known: a usual title bar.
    return QMargins(4, 32, 4, 4);
}

QRect room_for(const QWidget& top, const QRect& area) { return area.marginsRemoved(frame_margins(top)); }

void keep_on_screen(QWidget& top) {
    const QRect room = room_for(top, available_area(&top));
    top.setMinimumSize(top.minimumSize().boundedTo(room.size()));
    const QSize size = top.size().boundedTo(room.size());
    if (size != top.size()) top.resize(size);
    if (!top.isVisible()) {
        top.move(centred_in(room, size));
        return;
    }
    // pos() is the frame's corner while setGeometry takes the inner one, so the margins are added.
    // The +1 turns QRect's inclusive right and bottom into limits, and size is already bounded by
    // room, so each clamp range is valid.
    QPoint at = top.pos() + QPoint(frame_margins(top).left(), frame_margins(top).top());
    at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - size.width()));
    at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - size.height()));
    top.setGeometry(QRect(at, size));
}

void fit_scroll_to_screen(QWidget& dialog, QScrollArea& scroll) {
    QWidget* content = scroll.widget();
    if (!content) return;
    // Activating the layout first makes the widths and size hints read below current.
    if (QLayout* lay = dialog.layout()) lay->activate();
    const int width = scroll.width() > 0 && dialog.isVisible() ? scroll.viewport()->width() : dialog.width();
    const int needs = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // What the dialog holds besides the scrolling part.
    const int around = std::max(0, dialog.sizeHint().height() - scroll.sizeHint().height());
    const QRect room = room_for(dialog, available_area(dialog.parentWidget() ? dialog.parentWidget() : &dialog));
    // The height covers all the content plus the scroll frame, but no more than the room left
    // beside the rest of the dialog, and never below 0. adjustSize then grows the dialog to it.
    scroll.setMinimumHeight(std::max(0, std::min(needs + 2 * scroll.frameWidth(), room.height() - around)));
    dialog.adjustSize();
}

}  // namespace tv::ui
