#pragma once
// Asks before leaving the running game for the start menu (nothing is
// saved), and before anything is deleted for good.

#include <QDialog>
#include <QString>

class QPushButton;

namespace tv::ui {

class ExitDialog : public QDialog {
    Q_OBJECT
public:
    // Centred on `parent`.
    explicit ExitDialog(QWidget* parent);

    QPushButton* cancel_btn;
    QPushButton* confirm_btn;
};

// What an action that loses something asks before it runs: the heading, a
// text naming what is lost, and the words on the button that goes ahead.
struct Question {
    QString heading;
    QString text;
    QString yes;
    QString warning = {};  // a further line in yellow, named "delete_warning"; none when empty
};

// Asks the question with a cancel button and its yes button. Return and
// Escape keep what is there; only the yes button goes ahead. The dialog is
// named "delete_dialog", its buttons "delete_no" and "delete_yes", whatever
// they read.
bool ask_first(QWidget* parent, const Question& question);
// The same question about deleting: its yes button reads "delete".
bool ask_before_deleting(QWidget* parent, const QString& heading, const QString& text);

}  // namespace tv::ui
