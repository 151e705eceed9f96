/*
 * Builds a modal record editor from a list of field descriptors and writes its boxes back into a
 * JSON record. The constructor turns each descriptor into a Row, and add_row reads the record's
 * current value for that key, makes the matching input widget and keeps it in the Row. write_into
 * later walks the same rows in order and casts each widget back by the field type, so the widget
 * made in add_row and the cast there must agree. Multiselect rows keep their names in the Row
 * itself, edited through the style picker. edit_dialog ties these together and writes only after
 * OK.
 */
#include "app/editor/edit_dialog.hpp"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/editor/editor_kit.hpp"
#include "app/editor/style_picker.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/named_format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"

namespace tv::editor {

namespace {

// Upper limits of the number boxes; a stored value outside them is clamped before it is shown, so
// the box never rejects it.
constexpr double kFloatMax = 999999;
constexpr int kIntMax = 99999;

// Gives each box a findable name, e.g. key "name" with suffix "_de" gives "ed_field_name_de".
QString object_name(const std::string& key, const char* suffix = "") {
    return QString::fromStdString("ed_field_" + key + suffix);
}

// A stored value as a text box shows it.
QString text_of(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return {};
    if (value.is_number_integer()) return QString::fromStdString(value.dump());
    if (value.is_number_float()) return QString::fromStdString(float_repr(value.get<double>()));
    // Booleans, lists and objects are shown as their JSON text (dump_json with indent -1).
    return QString::fromStdString(dump_json(value, -1));
}

// A stored value as a number box takes it: numbers and number texts, else 0.
double number_of(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        // A text is parsed as a decimal: "12.5" gives 12.5, while "abc" or a non-finite result
        // falls through to 0.
        auto parsed = utf8::parse_decimal(value.get<std::string>());
        if (parsed && std::isfinite(*parsed)) return *parsed;
    }
    return 0;
}

// A missing key or a record that is not an object both give null, which text_of turns into an
// empty text and number_of into 0.
Json value_at(const Json& entry, const std::string& key) {
    if (entry.is_object()) {
        auto it = entry.find(key);
        if (it != entry.end()) return *it;
    }
    return Json();
}

// The fixed width of 150 lines up the boxes of all rows.
QLabel* row_label(const QString& text) {
    auto* l = new QLabel(text);
    l->setFixedWidth(150);
    return l;
}

}  // namespace

// Exact, case-sensitive match; "str" is not in the table but still gets Str through the fallback,
// as does "Float".
FieldType field_type(const std::string& name) {
    static const std::pair<const char*, FieldType> kinds[] = {
        {"lang", FieldType::Lang}, {"float", FieldType::Float},   {"int", FieldType::Int},
        {"sint", FieldType::Sint}, {"select", FieldType::Select}, {"multiselect", FieldType::Multiselect}};
    for (const auto& [n, type] : kinds)
        if (name == n) return type;
    return FieldType::Str;
}

std::vector<std::string> names_of(const Json& value) {
    Json list = value;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.empty()) return {};
        // A text that does not parse as a JSON list, e.g. "House", falls through to a one-name
        // list below.
        list = parse_json(text, Json());
        if (!list.is_array()) return {text};
    }
    std::vector<std::string> names;
    // Numbers, booleans, objects and null reach here and give no names.
    if (!list.is_array()) return names;
    // Non-text items keep their JSON text, so [3, "a"] gives "3" and "a".
    for (const auto& item : list) names.push_back(item.is_string() ? item.get<std::string>() : dump_json(item, -1));
    return names;
}

// Trims, drops every trailing colon, then trims again: "Name : " becomes "Name :", then "Name ",
// then "Name".
QString label_without_colon(const std::string& key) {
    QString text = ui::tq(key).trimmed();
    while (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

QString multiselect_text(const std::vector<std::string>& names) {
    QString text = "🎵 ";
    if (names.empty()) {
        text += ui::tq("ed_styles_none");
    } else {
        QStringList shown;
        // At most three names are shown; with four names the rest is counted as " +1".
        for (size_t i = 0; i < names.size() && i < 3; ++i) shown << QString::fromStdString(names[i]);
        text += shown.join(", ");
        if (names.size() > 3) text += " +" + QString::number(names.size() - 3);
    }
    return text + "  ▼";
}

EditDialog::EditDialog(QWidget* parent, const Json& entry, std::vector<EditField> fields, const QString& title)
    : QDialog(parent) {
    setObjectName("ed_edit_dialog");
    setWindowTitle(title.isEmpty() ? ui::tq("ed_dlg_edit_title") : title);
    setMinimumWidth(540);
    // The dialog's own look is set first; use_editor_looks then adds the editor sheet only when
    // the parent chain does not carry it already.
    set_look(this, "ed_record");
    use_editor_looks(this);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 12, 16, 12);
    // Reserving up front keeps push_back from reallocating, so the rows_.back() reference passed
    // to add_row and the pointer to row.names kept by a multiselect button stay valid; rows_ is
    // not resized after the constructor.
    rows_.reserve(fields.size());
    for (auto& field : fields) {
        // The field is moved out of the by-value list; the widget pointers are filled by add_row.
        rows_.push_back(Row{std::move(field), nullptr, nullptr, {}});
        add_row(entry, rows_.back(), layout);
    }
    layout->addWidget(sep(true));

    layout->addLayout(cancel_and_confirm(this, "ed_btn_ok", "record"));
}

void EditDialog::add_row(const Json& entry, Row& row, QVBoxLayout* layout) {
    const std::string& key = row.field.key;
    // A copy, so the lambdas below can read it while the row is built.
    const Json value = value_at(entry, key);
    auto* line = new QHBoxLayout;
    // A row without a label shows its key instead.
    line->addWidget(row_label(row.field.label.isEmpty() ? QString::fromStdString(key) : row.field.label));

    switch (row.field.type) {
        case FieldType::Lang: {
            // Each language box starts from key_de or key_en when the record has it, else from the
            // plain key: a record {"name":"X"} shows X in both boxes.
            auto text_for = [&](const char* suffix) {
                Json own = value_at(entry, key + suffix);
                return text_of(own.is_null() ? value : own);
            };
            auto* de = new QLineEdit(text_for("_de"));
            de->setObjectName(object_name(key, "_de"));
            set_look(de, "ed_lang", "de");
            auto* en = new QLineEdit(text_for("_en"));
            en->setObjectName(object_name(key, "_en"));
            set_look(en, "ed_lang", "en");
            // A new record is mostly typed in German first: the English box
            // starts from it while it is still empty.
            connect(de, &QLineEdit::editingFinished, en, [de, en] {
                if (en->text().isEmpty()) en->setText(de->text());
            });
            auto* stack = new QVBoxLayout;
            stack->setSpacing(3);
            for (auto [flag, box] : {std::pair{"🇩🇪", de}, std::pair{"🇬🇧", en}}) {
                auto* flag_row = new QHBoxLayout;
                auto* mark = new QLabel(flag);
                mark->setFixedWidth(22);
                flag_row->addWidget(mark);
                flag_row->addWidget(box);
                stack->addLayout(flag_row);
            }
            line->addLayout(stack);
            // write_into reads the German text from widget and the English from english, so both
            // must be set here.
            row.widget = de;
            row.english = en;
            break;
        }
        case FieldType::Float: {
            auto* box = new QDoubleSpinBox;
            box->setRange(0, kFloatMax);
            box->setDecimals(2);
            // Clamped to 0..999999, then rounded half-even to two places: -5 shows 0, and 0.125
            // shows 0.12.
            box->setValue(round_half_even(std::clamp(number_of(value), 0.0, kFloatMax), 2));
            row.widget = box;
            break;
        }
        case FieldType::Int:
        case FieldType::Sint: {
            auto* box = new QSpinBox;
            // Int starts at 0, Sint at -99999.
            const int low = row.field.type == FieldType::Int ? 0 : -kIntMax;
            box->setRange(low, kIntMax);
            // Clamping before the cast keeps the double inside int range; then it is truncated
            // toward zero: 3.9 gives 3, and -3.9 gives -3 in a Sint but 0 in an Int.
            box->setValue(static_cast<int>(trunc_toward_zero(std::clamp(number_of(value), double(low), double(kIntMax)))));
            row.widget = box;
            break;
        }
        case FieldType::Select: {
            auto* box = new QComboBox;
            const QStringList& labels = row.field.option_labels;
            for (int i = 0; i < row.field.options.size(); ++i)
                box->addItem(i < labels.size() ? labels[i] : row.field.options[i], row.field.options[i]);
            const int at = value.is_string() ? row.field.options.indexOf(QString::fromStdString(value.get<std::string>())) : -1;
            // A non-text value or one not among the options gives -1, so the first option is
            // selected and is written on OK.
            box->setCurrentIndex(std::max(at, 0));
            row.widget = box;
            break;
        }
        case FieldType::Multiselect: {
            row.names = names_of(value);
            auto* b = new QPushButton(ui::btn_text(multiselect_text(row.names)));
            set_look(b, "ed_multiselect");
            // The button's lambda edits this row's own names through the pointer; it stays valid
            // because rows_ was reserved.
            auto* names = &row.names;
            const QStringList options = row.field.options;
            // The picker gets the current names and every option; a result replaces the copy and
            // the button text, while no result leaves both as they were. The record changes only
            // in write_into.
            connect(b, &QPushButton::clicked, this, [this, b, names, options] {
                std::vector<std::string> all;
                for (const auto& o : options) all.push_back(o.toStdString());
                if (auto picked = styles_picker_popup(this, *names, all)) {
                    *names = std::move(*picked);
                    b->setText(ui::btn_text(multiselect_text(*names)));
                }
            });
            row.widget = b;
            break;
        }
        case FieldType::Str:
            row.widget = new QLineEdit(text_of(value));
            break;
    }
    // A lang row has already named and placed its two boxes; every other widget is named by its
    // key and stretched across the rest of the line.
    if (row.field.type != FieldType::Lang) {
        row.widget->setObjectName(object_name(key));
        line->addWidget(row.widget, 1);
    }
    layout->addLayout(line);
}

// Returns the first multiselect row with that key; any other key gets a static empty list, so the
// reference stays valid.
const std::vector<std::string>& EditDialog::chosen(const std::string& key) const {
    static const std::vector<std::string> none;
    for (const auto& row : rows_)
        if (row.field.key == key && row.field.type == FieldType::Multiselect) return row.names;
    return none;
}

void EditDialog::write_into(Json& entry) const {
    // A record that is not an object is replaced by an empty one; keys that no field names are
    // left as they were.
    if (!entry.is_object()) entry = Json::object();
    for (const auto& row : rows_) {
        const std::string& key = row.field.key;
        switch (row.field.type) {
            case FieldType::Lang: {
                // These casts hold only because add_row made exactly this widget type for each
                // field type.
                const std::string de = static_cast<QLineEdit*>(row.widget)->text().toStdString();
                entry[key + "_de"] = de;
                entry[key + "_en"] = static_cast<QLineEdit*>(row.english)->text().toStdString();
                // The plain key also receives the German text.
                entry[key] = de;
                break;
            }
            case FieldType::Float:
                entry[key] = static_cast<QDoubleSpinBox*>(row.widget)->value();
                break;
            case FieldType::Int:
            case FieldType::Sint:
                entry[key] = static_cast<QSpinBox*>(row.widget)->value();
                break;
            case FieldType::Select:
                entry[key] = static_cast<QComboBox*>(row.widget)->currentData().toString().toStdString();
                break;
            case FieldType::Multiselect:
                entry[key] = row.names;
                break;
            case FieldType::Str:
                entry[key] = static_cast<QLineEdit*>(row.widget)->text().toStdString();
                break;
        }
    }
}

bool edit_dialog(QWidget* parent, Json& entry, const std::vector<EditField>& fields, const QString& title) {
    // The dialog reads the record only while it is built; it is written below only after OK.
    EditDialog dialog(parent, entry, fields, title);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.write_into(entry);
    return true;
}

}  // namespace tv::editor
