#pragma once
// Windows and dialogs within the free area of their screen, the frame a
// desktop draws around them (title bar and borders) included: on a
// 1280 × 720 laptop a window taller than the screen hides its own title bar
// and the buttons at its foot.

#include <QMargins>
#include <QRect>

class QScrollArea;
class QWidget;

namespace tv::ui {

// The free area (without task bars) of the screen `w` is on, else of the
// screen its parent's window is on, else of the primary screen; 1280 × 800
// when there is no screen at all.
QRect available_area(const QWidget* w);

// What the desktop's frame adds around a top-level window: its own margins
// once it is on screen, else a title bar above and a thin border around.
QMargins frame_margins(const QWidget& top);

// The part of `area` a top-level window may fill once its frame is counted.
QRect room_for(const QWidget& top, const QRect& area);

// Keeps a top-level window within the free area of its screen: its minimum
// and its size are bounded by the room there, and it is centred in the room
// when it has not been shown yet, else moved inside where it stood out.
void keep_on_screen(QWidget& top);

// A dialog whose body scrolls: `scroll` gets the height its content needs,
// or what the screen leaves of it when that is less, and the dialog is
// sized to match.
void fit_scroll_to_screen(QWidget& dialog, QScrollArea& scroll);

}  // namespace tv::ui
