#pragma once
// The new-game dialog: name, difficulty, win condition and number of rivals.

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tv::ui {

struct NewGameSetup {
    std::string name;
    std::string difficulty;
    std::string win_condition;
    int num_ai = 0;
};

class SetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetupDialog(QWidget* parent = nullptr);

    // Set when the user pressed Start; nothing before.
    std::optional<NewGameSetup> result_data;

    QLineEdit* name_edit;
    QComboBox* diff_combo;
    QLabel* diff_desc;
    QComboBox* win_combo;
    QComboBox* ai_combo;
    QPushButton* cancel_btn;
    QPushButton* start_btn;

private:
    void on_start();
};

}  // namespace tv::ui
