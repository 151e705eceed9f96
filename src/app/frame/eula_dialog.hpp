#pragma once
// The first-start agreement: shown until it has been accepted once, which
// the home configuration file remembers.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tv::ui {

class EulaDialog : public QDialog {
    Q_OBJECT
public:
    explicit EulaDialog(QWidget* parent = nullptr);

    QCheckBox* checkbox;
    QLabel* error_lbl;
    QPushButton* accept_btn;
    QPushButton* decline_btn;
    QPushButton* eula_link;
    QPushButton* privacy_link;

    // The publisher's pages the two links open.
    static QString terms_url();
    static QString privacy_url();

private:
    void on_accept();
};

// Returns true at once when the agreement was accepted before; otherwise
// shows the dialog and returns whether it was accepted now. Accepting writes
// `eula_accepted` (a home configuration file that is not a readable JSON
// object is left alone, so the agreement shows again at the next start).
bool maybe_show_eula_dialog(QWidget* parent);

}  // namespace tv::ui
