#pragma once
// Start-up of the program: the process settings the toolkit must see before
// it loads, the UI scale from the screen, the window's size and place, the
// crash-log hook and the delayed starts of the music.

#include <QApplication>
#include <QRect>

#include <string>

namespace tv::ui {

class TonvelarApp;

// 1.4 from 2560 available pixels, 1.2 from 1920, 1.1 from 1440, else 1.0.
double scale_for_width(int available_width);

// The application font's pixel size at a scale: the whole part of 13 × S.
int font_pixels(double scale);

// The console line "[Scale] Bildschirm: W×H → Faktor: S".
std::string scale_line(int width, int height, double scale);

// 90 % by 88 % of the available area, clamped to 1024-1800 by 700-1200 and
// centred; the offsets round down, so a window larger than the area
// starts above and left of it.
QRect window_geometry(const QRect& available);

// The variables the toolkit reads while it loads: no image-allocation
// limit, accessibility off, and the GStreamer media back end (Qt 6.4's
// ffmpeg back end crashes on a machine without a sound device).
void prepare_process_environment();

// The application as start-up sets it: name, scale from the available
// area (with its console line) times the theme's, font and style sheet.
// Returns the screen's factor.
double configure_application(QApplication& app, const QRect& available);

// Sizes and places the window in the available area and shows it, full
// screen when settings.json asks for it.
void place_and_show(TonvelarApp& window, const QRect& available);

// The application whose event dispatch is the crash-log hook: an exception
// that escapes a handler is written to the crash log and reported, and the
// event loop goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Installs the hook for errors that escape everything else (they end the
// process, but not before the crash log has their entry) and prints the
// "[Start] Crash-Log:" line.
void install_crash_log_hook();

// What start-up leaves until the menu's first frame is on screen, each in a
// turn of the event loop of its own: the whole style sheet (the page kit's
// named kinds), the window's footer and bars, and the rehearsal of every
// game page.
void after_first_paint(TonvelarApp& window);

// The whole start: theme and language, the application, the main window,
// the delayed music starts, the crash log and the event loop. Returns the
// loop's exit code.
int run_game(int argc, char** argv);

}  // namespace tv::ui
