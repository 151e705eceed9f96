#pragma once
// The style picker: a grid of toggle buttons, three to a row, over the
// style names. Names chosen before that the grid does not show stay chosen.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace tv::editor {

class StylePicker : public QDialog {
    Q_OBJECT
public:
    StylePicker(QWidget* parent, const std::vector<std::string>& current, const std::vector<std::string>& all_genres);

    // The chosen names: those chosen before, in their order, then the newly
    // chosen ones in grid order.
    std::vector<std::string> chosen() const { return chosen_; }

    // The toggle button of a name, or null when the grid does not show it.
    QPushButton* button(const std::string& name) const;

private:
    void toggle(const std::string& name, bool on);
    std::vector<std::string> chosen_;
    std::vector<std::pair<std::string, QPushButton*>> buttons_;
};

// Shows the picker modally: the chosen names on Done, nothing on Cancel or
// closing.
std::optional<std::vector<std::string>> styles_picker_popup(QWidget* parent, const std::vector<std::string>& current,
                                                            const std::vector<std::string>& all_genres);

// The right-aligned Cancel and confirm buttons of a record dialog; confirm
// (named by its text key) is the default, so Return confirms. `shape` is
// "record" for the record dialog's buttons, "picker" for the picker's.
QHBoxLayout* cancel_and_confirm(QDialog* dialog, const char* confirm_key, const char* shape);

}  // namespace tv::editor
