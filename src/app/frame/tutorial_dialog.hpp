#pragma once
// One step of the tutorial with its progress, back, next and skip. The
// window decides what follows from choice().

#include <QDialog>

#include "core/growth/tutorial.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tv::ui {

class TutorialDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { none, next, back, skip };

    // `position` counts from 0 among `total` steps.
    TutorialDialog(const TutorialStep& step, int position, int total, QWidget* parent = nullptr);

    Choice choice() const { return choice_; }

    QProgressBar* progress;
    QLabel* counter;
    QLabel* title;
    QPushButton* back_btn;
    QPushButton* next_btn;
    QPushButton* skip_btn;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The buttons would take the arrows to move the focus: the dialog's keys
    // are read before them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(Choice c);
    bool handle_key(int key);

    Choice choice_ = Choice::none;
    bool first_;
};

}  // namespace tv::ui
