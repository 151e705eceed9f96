#pragma once
// The style picker: a grid of toggle buttons, three to a row, over the
// style names. Names chosen before that the grid does not show stay chosen.

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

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
    void toggle(const std::string& name, QPushButton* b, bool on);
    std::vector<std::string> chosen_;
    std::vector<std::pair<std::string, QPushButton*>> buttons_;
};

// Shows the picker modally: the chosen names on Done, nothing on Cancel or
// closing.
std::optional<std::vector<std::string>> styles_picker_popup(QWidget* parent, const std::vector<std::string>& current,
                                                            const std::vector<std::string>& all_genres);

// The fixed colours of the record dialogs (darker than the pages).
struct DialogColours {
    static constexpr const char* GROUND = "#0D1117";
    static constexpr const char* LABEL = "#9090B0";
    static constexpr const char* FIELD = "#1A1A2A";
    static constexpr const char* FIELD_INK = "#E0E0FF";
    static constexpr const char* FIELD_BORDER = "#2A2A4A";
    static constexpr const char* OK = "#1A2A1A";
    static constexpr const char* OK_INK = "#60C060";
    static constexpr const char* OK_BORDER = "#2A4A2A";
    static constexpr const char* OK_HOVER = "#2A3A2A";
    static constexpr const char* CANCEL = "#2A1A1A";
    static constexpr const char* CANCEL_INK = "#C06060";
    static constexpr const char* CANCEL_BORDER = "#4A2A2A";
    static constexpr const char* CHOSEN = "#1A3A0A";
    static constexpr const char* CHOSEN_INK = "#80FF40";
    static constexpr const char* CHOSEN_BORDER = "#40A020";
    static constexpr const char* UNCHOSEN_INK = "#6060A0";
};
using DC = DialogColours;

// The look both record dialogs share: dark ground, dim labels, buttons in
// the given ground, text and border colours.
QString record_dialog_sheet();
QPushButton* dialog_button(const QString& text, const char* ground, const char* ink, const char* border,
                           const QString& padding, int radius, bool bold, const char* hover = nullptr);

}  // namespace tv::editor
