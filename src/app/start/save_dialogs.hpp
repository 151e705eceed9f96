#pragma once
// The load list, the save dialog and the welcome-back recap after a load.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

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

    // Reads the save list again and shows one card per save, and their
    // number in the header.
    void fill();
    // The saves listed now (after deletes, fewer than at the opening).
    int save_count() const { return count_; }

    // Set when a card's load button was pressed.
    std::string chosen_path;

    QLabel* count_lbl;
    ScrollWidget* list;
    QPushButton* cancel_btn;
    std::vector<QPushButton*> load_buttons;
    std::vector<QPushButton*> delete_buttons;

private:
    void set_count(int n);
    std::function<void(const QString&, const QString&)> on_message_;
    int count_ = 0;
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

    // The longest name the field takes, in characters as the player sees them.
    static constexpr size_t kMaxNameLength = 40;

private:
    // The notes under the name: cut to length, characters left out, taken.
    void update_warning();
    WindowContext& app_;
    QVBoxLayout* col_ = nullptr;
    bool cut_ = false;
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
