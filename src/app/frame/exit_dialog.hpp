#pragma once
// Asks before leaving the running game for the start menu; nothing is saved.

#include <QDialog>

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

}  // namespace tv::ui
