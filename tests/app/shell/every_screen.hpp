#pragma once
// A game some weeks in, and a walk through everything it can show: every
// page of the page table and every dialog of the window, each handed to a
// visitor while it is on screen.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/shell/game_window.hpp"

namespace tvstart {

// A window with a seeded game played for six weeks (the week's dialogs
// answered by script), in the language loaded now.
std::unique_ptr<tv::ui::GameWindow> game_some_weeks_in();

// Shows every page, then opens every dialog (answering each); `visit` sees
// each one once, with a name for the place.
using ScreenVisit = std::function<void(QWidget* screen, const QString& place)>;
void visit_every_screen(tv::ui::GameWindow& w, const ScreenVisit& visit);

}  // namespace tvstart
