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

// Asks whether to delete: the heading, the text and a cancel and a delete
// button. Return and Escape keep what is there; only the delete button
// says yes. The dialog is named "delete_dialog", its buttons "delete_no"
// and "delete_yes".
bool ask_before_deleting(QWidget* parent, const QString& heading, const QString& text);

}  // namespace tv::ui
