#pragma once
// A game some weeks in, and a walk through everything it can show: every
// page of the page table and every dialog of the window, each handed to a
// visitor while it is on screen.

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

#include "app/shell/game_window.hpp"

namespace tvstart {

// The label the walk's question names: a long name, the same in both languages.
inline constexpr const char* kLongLabelName = "Underground Frequency Recordings International";

// The look of a theme whose base size makes the scale given, for as long
// as it lives; the built-in look after.
struct AtScale {
    explicit AtScale(double scale);
    ~AtScale();
};

// A window with a seeded game played for six weeks (the week's dialogs
// answered by script), in the language loaded now.
std::unique_ptr<tv::ui::GameWindow> game_some_weeks_in();
// The same game started and played in a window already shown.
void play_some_weeks(tv::ui::GameWindow& w);

// The longest texts the game shows, for the tests that look for cut ones:
// custom gear, software and an event with long names, written into the
// user-data folder (before the window shows them); a long player name, a
// rival with the longest name the game gives, a running loan and a save
// under the longest name the save dialog takes; seven unseen offers from
// clubs with long names.
void write_long_custom_content();
void lengthen_career(tv::ui::GameWindow& w);
void seven_new_offers(tv::Player& p, int week);

// Shows every page, then opens every dialog (answering each); `visit` sees
// each one once, with a name for the place.
using ScreenVisit = std::function<void(QWidget* screen, const QString& place)>;
void visit_every_screen(tv::ui::GameWindow& w, const ScreenVisit& visit);

// Answers a modal dialog by its object name as it opens, after handing it to
// `visit`; dialogs without an answer are closed.
class DialogWatch {
public:
    using Answer = std::function<void(QDialog&)>;
    std::map<QString, Answer> answers;
    explicit DialogWatch(ScreenVisit visit);

private:
    void poll();
    ScreenVisit visit_;
    QTimer timer_;
};

}  // namespace tvstart
