#pragma once
// The one record dialog of the editor's table pages: a double-click on a row
// opens it over the row's record, built from a list of field descriptors.
// Nothing reaches the record before OK; the page's Save writes the file.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "core/base/json_io.hpp"

class QPushButton;

namespace tv::editor {

enum class FieldType {
    Str,          // one-line text
    Lang,         // German and English text: writes key_de, key_en and key (German)
    Float,        // 0 to 999999, two decimals
    Int,          // 0 to 99999
    Sint,         // -99999 to 99999
    Select,       // one of the options
    Multiselect,  // a list of names chosen in the style picker
};

// One row of the dialog. `label` is the row's text (a choice field without
// one shows its key); a choice field offers `options`, shown by
// `option_labels` where given (the values are what is stored).
struct EditField {
    std::string key;
    QString label;
    FieldType type = FieldType::Str;
    QStringList options;
    QStringList option_labels;

    EditField(std::string key, QString label, FieldType type = FieldType::Str, QStringList options = {})
        : key(std::move(key)), label(std::move(label)), type(type), options(std::move(options)) {}
    static EditField choice(std::string key, QString label, QStringList options, FieldType type = FieldType::Select,
                            QStringList option_labels = {}) {
        EditField field{std::move(key), std::move(label), type, std::move(options)};
        field.option_labels = std::move(option_labels);
        return field;
    }
};

// The type a descriptor's type name stands for: "str", "lang", "float",
// "int", "sint", "select", "multiselect"; any other name edits text.
FieldType field_type(const std::string& name);

// The list of names a stored multiple choice holds: a list keeps its texts, a
// text holding a JSON list is read as that list, any other non-empty text is
// a list of itself, anything else is empty.
std::vector<std::string> names_of(const Json& value);

// The text of a translation key as a row label, its trailing colon removed.
QString label_without_colon(const std::string& key);

// "🎵 a, b, c +2  ▼", or the none-chosen text between the note and arrow.
QString multiselect_text(const std::vector<std::string>& names);

class EditDialog : public QDialog {
    Q_OBJECT
public:
    EditDialog(QWidget* parent, const Json& entry, std::vector<EditField> fields, const QString& title = {});

    // Writes every field into `entry` in list order.
    void write_into(Json& entry) const;

    // The working copy of a multiple-choice field's names.
    const std::vector<std::string>& chosen(const std::string& key) const;

private:
    struct Row {
        EditField field;
        QWidget* widget = nullptr;   // the box, or the German box of a lang field
        QWidget* english = nullptr;  // lang only
        std::vector<std::string> names;  // multiselect only: the copy it works on
    };
    void add_row(const Json& entry, Row& row, class QVBoxLayout* layout);
    std::vector<Row> rows_;
};

// Shows the dialog modally. True after OK, with every field written into
// `entry`; false on Cancel or closing, `entry` untouched.
bool edit_dialog(QWidget* parent, Json& entry, const std::vector<EditField>& fields, const QString& title = {});

}  // namespace tv::editor
