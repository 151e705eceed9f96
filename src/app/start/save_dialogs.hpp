#pragma once
// The load list, the save dialog and the welcome-back recap after a load.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv {
class GameState;
}

namespace tv::ui {

class ScrollWidget;
class WindowContext;

// What the save dialog files a typed name under: characters other than
// letters, digits, "_" (of any script), "-", "." and blanks removed, blanks
// at both ends dropped; the default name when nothing is left.
std::string clean_typed_save_name(const std::string& typed, const std::string& default_name);

// The player's name + "_W" + the absolute week ("Spielstand" without a player).
std::string default_save_name(const GameState& gs);

class LoadDialog : public QDialog {
    Q_OBJECT
public:
    // `on_message` reports a delete in the footer.
    LoadDialog(int save_count, std::function<void(const QString&, const QString&)> on_message, QWidget* parent);

    // Reads the save list again and shows one card per save.
    void fill();

    // Set when a card's load button was pressed.
    std::string chosen_path;

    QLabel* count_lbl;
    ScrollWidget* list;
    QPushButton* cancel_btn;
    std::vector<QPushButton*> load_buttons;
    std::vector<QPushButton*> delete_buttons;

private:
    std::function<void(const QString&, const QString&)> on_message_;
};

class SaveDialog : public QDialog {
    Q_OBJECT
public:
    SaveDialog(WindowContext& app, QWidget* parent);

    QLineEdit* name_edit;
    QLabel* warning_lbl;
    QPushButton* cancel_btn;
    QPushButton* save_btn;

    void do_save();

private:
    void update_warning();
    WindowContext& app_;
    std::string default_name_;
    std::vector<std::string> taken_;
};

// The recap shown after a load.
class RecapDialog : public QDialog {
    Q_OBJECT
public:
    RecapDialog(const GameState& gs, QWidget* parent);
    // The six lines as shown (tests read them).
    std::vector<QLabel*> lines;
};

}  // namespace tv::ui
