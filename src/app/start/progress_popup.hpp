#pragma once
// The small frameless window that shows how far a new game's set-up or a
// load has come. It repaints while the work runs on the GUI thread; user
// input waits meanwhile, so no click can start a second set-up or load.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace tv::ui {

class ProgressPopup : public QDialog {
    Q_OBJECT
public:
    // `accent` is the border and bar colour; `subtitle` an extra line under
    // the title (the save's name) when not empty.
    ProgressPopup(const QString& title, const QString& accent, const QString& subtitle, QWidget* window);
    ~ProgressPopup() override;

    // Whether a popup is up, that is a set-up or a load is running.
    static bool busy();

    // Sets bar and status line and lets the popup repaint.
    void set_progress(int percent, const QString& text);

    QLabel* title_lbl;
    QLabel* subtitle_lbl = nullptr;
    QProgressBar* bar;
    QLabel* status_lbl;
};

}  // namespace tv::ui
