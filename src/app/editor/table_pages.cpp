// The gear, software and random-event pages: one page shape over three
// files. Each shows the built-in rows for reference and the user's own rows
// to add, edit in place or in the record dialog, delete and save.
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>

#include "app/editor/edit_dialog.hpp"
#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "core/base/format.hpp"
#include "core/content/catalogs.hpp"
#include "core/content/custom_content.hpp"
#include "core/content/custom_tables.hpp"
#include "core/content/random_events.hpp"

namespace tv::editor {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A missing key gives a null Json, so callers need not test for the key first.
Json value_of(const Json& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? Json() : *it;
}

// Anything that is not a number counts as 0, including a missing key and a number stored as text.
double number_of(const Json& row, const char* key) {
    const Json v = value_of(row, key);
    return v.is_number() ? v.get<double>() : 0.0;
}

// A user cell and how its text goes back into the record.
enum class Cell {
    Text,         // the text as typed
    Number,       // plain number text; a typed number is stored fractional
    TwoDecimals,  // shown with two decimals, stored as typed
    Type,         // the event type's drop-down
    Effect,       // the event's effect summary, not editable
};

// `key` names the record field the column shows and edits. `missing` is the text shown when a
// number cell's field is absent; for example, an event's probability shows "0.03".
struct CustomColumn {
    QString header;
    const char* key;
    Cell cell;
    std::string missing = "0";  // shown for an absent number
};

// `colour`, when set, picks a text colour for each row, and ColouredTextDelegate paints the cell's
// text in it.
struct BuiltinColumn {
    QString header;
    std::function<QString(const Json&)> text;
    std::function<const char*(const Json&)> colour = {};
};

// Everything that makes one TablePage differ from another: the file and gear category it loads and
// saves, the built-in rows and their columns, the user table's columns, how a new record is made
// and numbered, the record dialog's fields and the message shown after saving.
struct PageSpec {
    QString name;  // the page's object name
    std::string file;
    std::string category;  // gear pages only
    QString top_label;
    std::vector<Json> builtin;
    std::vector<BuiltinColumn> builtin_columns;
    // The highest the built-in table may grow, in pixels.
    int builtin_height = 160;
    QString custom_header;
    QString header_hint;
    std::vector<CustomColumn> columns;
    std::vector<int> stretch;  // columns that take the free width, in both tables
    // Passed to next_custom_number, together with the records, when a new record is made.
    std::string id_prefix;
    std::function<Json(int n)> new_entry;
    std::vector<EditField> fields;
    std::function<QString(int count)> saved_text;
};

// The three event types as they are stored. Their order is the drop-down's order, and the first of
// them is what a custom row with an unknown type shows.
const QStringList kTypes{"good", "bad", "neutral"};

// An event type as the page shows it; the stored value stays English.
QString type_label(const std::string& type) {
    for (const QString& known : kTypes)
        if (known.toStdString() == type) return ui::tq("ed_type_" + type);
    return qs(type);
}

QStringList type_labels() {
    QStringList out;
    for (const QString& type : kTypes) out << type_label(type.toStdString());
    return out;
}

// Columns size to their content, except those in `stretch`, which share the width that is left
// over. Row numbers are hidden.
QTableWidget* make_table(const QString& name, const QStringList& headers, const std::vector<int>& stretch) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    auto* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns fit the first rows only: measuring every row's text on each
    // layout costs more than a long list is worth.
    header->setResizeContentsPrecision(30);
    for (int c : stretch) header->setSectionResizeMode(c, QHeaderView::Stretch);
    return table;
}

// The window's sheet gives every item one text colour; a cell that brings
// its own (an event type) is painted in it. Labels in the cells would cost
// a style sheet each.
class ColouredTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Items without a foreground colour are painted the usual way. For the others, the style draws
    // the background and frame with the text removed, and the text is then drawn by hand in the
    // item's colour, left-aligned and vertically centred.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant ink = index.data(Qt::ForegroundRole);
        if (!ink.isValid()) return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        plain.text.clear();
        const QWidget* view = option.widget;
        // Without a view in the option, the application's style is used instead.
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        // The sheet pads the other cells by another 3 px.
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, view).adjusted(3, 0, 0, 0);
        painter->save();
        painter->setPen(ink.value<QBrush>().color());
        painter->setFont(plain.font);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};

// The type an event row shows: its own when it is one of the three,
// "neutral" when it has none, else the first.
std::string shown_type(const Json& type) {
    if (type.is_null()) return "neutral";
    if (type.is_string() && kTypes.contains(qs(type.get<std::string>()))) return type.get<std::string>();
    return kTypes.front().toStdString();
}

// The event type is chosen in a drop-down that the cell opens when edited.
// A box standing in every row would make a page of a hundred events take
// most of a second to build.
class TypeDelegate : public QStyledItemDelegate {
public:
    // `chosen` hears every choice, also one of the type the cell already
    // shows (a stored type that is none of the three shows the first).
    TypeDelegate(QObject* parent, const std::vector<CustomColumn>& columns,
                 std::function<void(int row, const std::string& type)> chosen)
        : QStyledItemDelegate(parent), chosen_(std::move(chosen)) {
        // One flag per column, true for Cell::Type columns; is_type reads the flag for the index's
        // column.
        for (const auto& col : columns) type_column_.push_back(col.cell == Cell::Type);
    }

    // Columns that are not type columns get the default editor. The type box lists the translated
    // labels and keeps each stored English type as its item data.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!is_type(index)) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* box = dark_combo(new QComboBox(parent));
        box->setObjectName("ed_type_box");
        for (const QString& type : kTypes) box->addItem(type_label(type.toStdString()), type);
        // A choice is taken at once, as a drop-down in the cell would.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<TypeDelegate*>(this);
            Q_EMIT self->commitData(box);
            Q_EMIT self->closeEditor(box);
        });
        return box;
    }
    // Selects the label the cell shows and opens the list at once, so a single click on the cell
    // shows the choices.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor); box && is_type(index)) {
            box->setCurrentText(index.data().toString());
            box->showPopup();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    // The cell gets the translated label, while chosen_ gets the English type from the item data,
    // so the record stores "good" in any language. commit ignores type columns, so this callback
    // is the only path that writes a type into the records.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor); box && is_type(index)) {
            model->setData(index, box->currentText());
            chosen_(index.row(), box->currentData().toString().toStdString());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // The drop-down takes the width its longest label needs, also where the
    // cell is narrower.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        if (auto* box = qobject_cast<QComboBox*>(editor); box && is_type(index)) {
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            QRect r = option.rect;
            r.setWidth(std::max(r.width(), std::max(box->sizeHint().width(), box_size_.width())));
            box->setGeometry(r);
        }
    }
    // The type's column is as wide as its drop-down: the text alone left
    // the box no room for "neutral" beside its arrow.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (!is_type(index) || !option.widget) return s;
        if (!box_size_.isValid()) {
            // option.widget is const, and a QComboBox needs a non-const parent.
            QComboBox probe(const_cast<QWidget*>(option.widget));
            const QStringList labels = type_labels();
            dark_combo(&probe)->addItems(labels);
            probe.ensurePolished();
            box_size_ = probe.sizeHint();
            // Wide enough that the longest label fits the box's text field
            // beside its arrow, in the language of the moment.
            probe.resize(box_size_);
            QStyleOptionComboBox opt;
            opt.initFrom(&probe);
            const int field = probe.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &probe).width();
            int widest = 0;
            for (const QString& label : labels) widest = std::max(widest, probe.fontMetrics().horizontalAdvance(label));
            box_size_.rwidth() += std::max(0, widest + 2 - field);
        }
        return s.expandedTo(QSize(box_size_.width(), 0));
    }

private:
    // A column outside the flag list counts as not being a type column.
    bool is_type(const QModelIndex& index) const {
        return index.column() >= 0 && index.column() < static_cast<int>(type_column_.size()) &&
               type_column_[static_cast<size_t>(index.column())];
    }
    std::vector<bool> type_column_;
    std::function<void(int row, const std::string& type)> chosen_;
    // mutable because sizeHint is const. It stays an invalid QSize until the first measurement.
    mutable QSize box_size_;
};

class TablePage : public QWidget {
public:
    // Loads the file once. When it can be read, entries_ gets its user records, or on a gear page
    // only those of the page's category. When it cannot be read, entries_ stays empty and Save
    // asks before replacing the file.
    explicit TablePage(PageSpec spec) : spec_(std::move(spec)) {
        setObjectName(spec_.name);
        const JsonLoad load = load_json(spec_.file, Json());
        const std::string reason = unreadable_reason(load);
        if (reason.empty())
            entries_ = spec_.category.empty() ? custom_records(load.value) : gear_of_category(load.value, spec_.category);

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(8);
        layout->addWidget(lbl(spec_.top_label, C::GRAY3, 11));
        layout->addWidget(builtin_table());
        layout->addWidget(sep());
        layout->addWidget(lbl(spec_.custom_header, C::ORANGE, 12, true));
        if (!spec_.header_hint.isEmpty()) layout->addWidget(lbl(spec_.header_hint, C::GRAY3, 10));
        layout->addWidget(unreadable_notice(spec_.file, reason));

        QStringList headers;
        for (const auto& col : spec_.columns) headers << col.header;
        table_ = make_table("ed_custom_table", headers, spec_.stretch);
        // The table owns the delegate as its parent. The callback writes the chosen type into the
        // row's record and ignores rows outside entries_.
        table_->setItemDelegate(new TypeDelegate(table_, spec_.columns, [this](int row, const std::string& type) {
            if (row >= 0 && row < static_cast<int>(entries_.size())) entries_[static_cast<size_t>(row)]["type"] = type;
        }));
        // The type drop-down opens at the first click on its cell.
        connect(table_, &QTableWidget::cellClicked, this, [this](int r, int c) {
            // spec_.columns has one entry per table column, so c indexes it directly.
            if (spec_.columns[static_cast<size_t>(c)].cell == Cell::Type) table_->editItem(table_->item(r, c));
        });
        // Whole rows are selected, which is what delete_selected erases.
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // A double-click opens the record dialog, so in-place editing starts
        // by typing or by a click on a selected cell.
        table_->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
        // Signals are blocked during rebuild, so commit sees only the player's edits and the
        // delegate's setData.
        connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { commit(item); });
        connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { edit_row(row); });
        layout->addWidget(table_, 1);

        auto* buttons = new QHBoxLayout;
        auto* add = btn(ui::tq("ed_btn_new"), C::GREEN, 100);
        add->setObjectName("ed_btn_new");
        auto* del = btn(ui::tq("ed_btn_del"), C::RED, 100);
        del->setObjectName("ed_btn_del");
        auto* save = btn(ui::tq("ed_btn_save"), C::ORANGE, 130);
        save->setObjectName("ed_btn_save");
        connect(add, &QPushButton::clicked, this, [this] { add_entry(); });
        connect(del, &QPushButton::clicked, this, [this] { delete_selected(); });
        connect(save, &QPushButton::clicked, this, [this] { save_file(); });
        buttons->addWidget(add);
        buttons->addWidget(del);
        buttons->addStretch();
        buttons->addWidget(save);
        layout->addLayout(buttons);
        layout->addWidget(lbl(ui::tq("ed_dbl_hint"), C::GRAY3, 10));
        rebuild();
    }

private:
    // A read-only table of spec_.builtin with one row per record, where each cell takes its text,
    // and its colour when the column has one, from its BuiltinColumn. It uses the same
    // spec_.stretch as the user table.
    QTableWidget* builtin_table() {
        QStringList headers;
        for (const auto& col : spec_.builtin_columns) headers << col.header;
        auto* table = make_table("ed_builtin_table", headers, spec_.stretch);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setItemDelegate(new ColouredTextDelegate(table));
        table->setMaximumHeight(spec_.builtin_height);
        table->setRowCount(static_cast<int>(spec_.builtin.size()));
        for (int r = 0; r < table->rowCount(); ++r) {
            const Json& row = spec_.builtin[static_cast<size_t>(r)];
            for (int c = 0; c < table->columnCount(); ++c) {
                const auto& col = spec_.builtin_columns[static_cast<size_t>(c)];
                auto* item = new QTableWidgetItem(col.text(row));
                if (col.colour) item->setForeground(QColor(colour(col.colour(row))));
                table->setItem(r, c, item);
            }
        }
        return table;
    }

    // A text the record keeps per language (the record dialog's German and
    // English boxes): the table shows and edits the current language's.
    bool per_language(const CustomColumn& col) const {
        return std::any_of(spec_.fields.begin(), spec_.fields.end(),
                           [&](const EditField& f) { return f.key == col.key && f.type == FieldType::Lang; });
    }

    // A Number cell shows a number with the language's decimal mark, a text value exactly as
    // stored, and an absent value as `missing`. A TwoDecimals cell rounds a number to two places
    // and treats null as 0; any other value shows as plain text.
    QString cell_text(const Json& entry, const CustomColumn& col) const {
        const Json v = value_of(entry, col.key);
        switch (col.cell) {
            case Cell::Text:
                if (per_language(col)) return qs(_loc(entry, col.key));
                return qs(plain_text(v, ""));
            case Cell::TwoDecimals:
                if (v.is_number() || v.is_null())
                    return qs(decimal_in_language(two_decimals(v.is_number() ? v.get<double>() : 0.0)));
                return qs(plain_text(v));
            case Cell::Effect:
                return qs(effect_summary(entry));
            case Cell::Type:
                return type_label(shown_type(v));
            case Cell::Number:
                // A number shows the language's decimal mark; a text stays as the file has it.
                if (!v.is_string()) return qs(decimal_in_language(plain_text(v, col.missing)));
                // A text value falls through to the final return and is shown as stored.
                break;
        }
        return qs(plain_text(v, col.missing));
    }

    // Clears the table and sizes it to entries_, then recreates every cell from the records with
    // signals blocked, so commit does not see these cells. Effect cells are made read-only because
    // commit stores nothing for them.
    void rebuild() {
        const QSignalBlocker quiet(table_);
        table_->clearContents();
        table_->setRowCount(static_cast<int>(entries_.size()));
        for (int r = 0; r < table_->rowCount(); ++r) {
            const Json& entry = entries_[static_cast<size_t>(r)];
            for (int c = 0; c < table_->columnCount(); ++c) {
                const auto& col = spec_.columns[static_cast<size_t>(c)];
                auto* item = new QTableWidgetItem(cell_text(entry, col));
                if (col.cell == Cell::Effect) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                table_->setItem(r, c, item);
            }
        }
    }

    // A committed cell enters the list at once, so nothing typed is lost to
    // a rebuild; a number cell that holds no number shows the value again.
    void commit(QTableWidgetItem* item) {
        const int r = item->row();
        const int c = item->column();
        if (r < 0 || r >= static_cast<int>(entries_.size()) || c < 0) return;
        const auto& col = spec_.columns[static_cast<size_t>(c)];
        Json& entry = entries_[static_cast<size_t>(r)];
        const std::string text = item->text().toStdString();
        if (col.cell == Cell::Text && per_language(col)) {
            const std::string key = col.key;
            if (get_current_language() == "en") {
                entry[key + "_en"] = text;
            } else {
                entry[key] = text;
                if (entry.contains(key + "_de")) entry[key + "_de"] = text;
            }
        } else if (col.cell == Cell::Text) {
            entry[col.key] = text;
        } else if (col.cell == Cell::Number || col.cell == Cell::TwoDecimals) {
            if (auto v = cell_number(text)) {
                entry[col.key] = *v;
            } else {
                const QSignalBlocker quiet(table_);
                item->setText(cell_text(entry, col));
            }
        }
    }

    // The table is rebuilt only when edit_dialog returns true.
    void edit_row(int row) {
        if (row < 0 || row >= static_cast<int>(entries_.size())) return;
        if (edit_dialog(this, entries_[static_cast<size_t>(row)], spec_.fields)) rebuild();
    }

    // next_custom_number gets the page's id prefix and the current records. The new record is
    // appended at the end of the list.
    void add_entry() {
        entries_.push_back(spec_.new_entry(next_custom_number(spec_.id_prefix, entries_)));
        rebuild();
    }

    // Rows go into a set, which removes the duplicates a per-cell selection gives, and are erased
    // from the highest down so that each erasure leaves the rows still to go in place. Selecting
    // rows 1 and 3 erases row 3 first, then row 1.
    void delete_selected() {
        std::set<int> rows;
        for (const auto& index : table_->selectionModel()->selectedIndexes()) rows.insert(index.row());
        if (rows.empty()) return;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (*it < static_cast<int>(entries_.size())) entries_.erase(entries_.begin() + *it);
        rebuild();
    }

    // A page without a category writes entries_ as the whole file. A gear page fills in its
    // records' texts, then lets gear_file_after_save merge its category's records into the file as
    // it reads now, or into an empty Json when the file is unreadable and the player agreed to
    // replace it. A failed write shows the error and skips the saved message.
    void save_file() {
        // Read again: the other gear page may have saved since this one was
        // built, and a file that cannot be read is replaced only when asked.
        const JsonLoad now = load_json(spec_.file, Json());
        const std::string reason = unreadable_reason(now);
        if (!reason.empty() && !confirm_replace_unreadable(this, spec_.file, reason)) return;
        Json data;
        if (spec_.category.empty()) {
            data = Json(entries_);
        } else {
            for (auto& entry : entries_) fill_gear_texts(entry, spec_.category);
            data = gear_file_after_save(reason.empty() ? now.value : Json(), spec_.category, entries_);
        }
        try {
            save_json(spec_.file, data);
        } catch (const std::exception& e) {
            show_save_error(this, spec_.file, e.what());
            return;
        }
        QMessageBox::information(this, ui::tq("ed_saved_title"), spec_.saved_text(static_cast<int>(entries_.size())));
    }

    PageSpec spec_;
    std::vector<Json> entries_;
    QTableWidget* table_ = nullptr;
};

// A missing value shows as empty text.
QString text_column(const Json& row, const char* key) { return qs(plain_text(value_of(row, key), "")); }

// The built-in equipment whose "cat" equals `cat`. A row without "cat" gives null, which never
// matches.
std::vector<Json> gear_builtin(const std::string& cat) {
    std::vector<Json> rows;
    for (const auto& row : EQUIPMENT_CATALOG())
        if (value_of(row, "cat") == cat) rows.push_back(row);
    return rows;
}

}  // namespace

// The DJ and production pages share custom_equipment.json. Each page shows and saves only its own
// category, and save_file reads the file again so that one page's save keeps the other's records.
// "dj" takes the DJ label, and any other category takes the production label.
QWidget* build_equipment_page(const std::string& category) {
    const std::string label = t(category == "dj" ? "ed_eq_dj_label" : "ed_eq_prod_label");
    PageSpec spec;
    spec.name = qs("ed_page_" + category);
    spec.file = "custom_equipment.json";
    spec.category = category;
    spec.top_label = ui::tq("ed_eq_builtin_long", {{"label", label}});
    spec.builtin = gear_builtin(category);
    spec.builtin_columns = {
        {ui::tq("ed_col_id"), [](const Json& r) { return text_column(r, "id"); }},
        {ui::tq("ed_col_name"), [](const Json& r) { return qs(row_text(r)); }},
        {ui::tq("ed_col_price"), [](const Json& r) { return qs(fmt_money_whole(number_of(r, "price"))); }},
        {ui::tq("ed_col_quality"), [](const Json& r) { return qs(fmt_number(number_of(r, "quality"), 2)); }},
        {ui::tq("ed_col_desc"), [](const Json& r) { return qs(row_text(r, "desc")); }},
    };
    spec.custom_header = ui::tq("ed_eq_custom_header", {{"label", label}});
    spec.columns = {{ui::tq("ed_col_id"), "id", Cell::Text},
                    {ui::tq("ed_col_name"), "name", Cell::Text},
                    {ui::tq("ed_col_price"), "price", Cell::Number},
                    {ui::tq("ed_col_quality") + " (0-1)", "quality", Cell::TwoDecimals},
                    {ui::tq("ed_col_desc"), "desc", Cell::Text}};
    // The name and description columns share the free width in both tables.
    spec.stretch = {1, 4};
    spec.id_prefix = "custom_" + category + "_";
    // Record n of the category; with n = 3 on the DJ page this gives the id "custom_dj_3", a price
    // of 500 and a quality of 0.5.
    spec.new_entry = [category](int n) {
        return Json{{"id", "custom_" + category + "_" + std::to_string(n)},
                    {"name", t("ed_new_device", {{"n", n}})},
                    {"cat", category},
                    {"price", 500},
                    {"quality", 0.5},
                    {"desc", t("ed_clubs_desc_ph")}};
    };
    spec.fields = {{"id", ui::tq("ed_field_id"), FieldType::Str},
                   {"name", label_without_colon("ed_field_name_de"), FieldType::Lang},
                   {"price", ui::tq("ed_field_price"), FieldType::Float},
                   {"quality", ui::tq("ed_field_quality"), FieldType::Float},
                   {"desc", label_without_colon("ed_field_desc_de"), FieldType::Lang}};
    spec.saved_text = [label](int n) { return ui::tq("ed_eq_saved", {{"n", n}, {"label", label}}); };
    return new TablePage(std::move(spec));
}

// Software records are written as the whole of custom_software.json.
QWidget* build_software_page() {
    PageSpec spec;
    spec.name = "ed_page_sw";
    spec.file = "custom_software.json";
    spec.top_label = ui::tq("ed_sw_builtin");
    spec.builtin = SOFTWARE_CATALOG();
    // Makes a column function for the given key; the key is a string literal, so capturing its
    // pointer is enough.
    auto euros = [](const char* key) {
        return [key](const Json& r) { return qs(fmt_money(number_of(r, key))); };
    };
    // A value of zero or more gets a leading plus, and a negative value keeps only its own minus.
    auto bonus = [](const char* key) {
        return [key](const Json& r) {
            const double v = number_of(r, key);
            return qs((v < 0 ? "" : "+") + fmt_number(v, 2));
        };
    };
    spec.builtin_columns = {
        {ui::tq("ed_col_id"), [](const Json& r) { return text_column(r, "id"); }},
        {ui::tq("ed_col_name"), [](const Json& r) { return qs(row_text(r)); }},
        {ui::tq("ed_col_monthly"), euros("monthly")},
        {ui::tq("ed_col_onetime"), euros("onetime")},
        {"Prod+", bonus("prod_quality")},
        {"DJ+", bonus("dj_quality")},
    };
    spec.builtin_height = 150;
    spec.custom_header = ui::tq("ed_sw_custom");
    spec.columns = {{"ID", "id", Cell::Text},
                    {"Name", "name", Cell::Text},
                    {ui::tq("ed_col_monthly_short"), "monthly", Cell::Number},
                    {ui::tq("ed_col_onetime_short"), "onetime", Cell::Number},
                    {"Prod+", "prod_quality", Cell::Number},
                    {"DJ+", "dj_quality", Cell::Number},
                    {ui::tq("ed_clubs_desc_ph"), "desc", Cell::Text}};
    spec.stretch = {1};
    spec.id_prefix = "custom_sw_";
    spec.new_entry = [](int n) {
        return Json{{"id", "custom_sw_" + std::to_string(n)},
                    {"name", t("ed_sw_new_name", {{"n", n}})},
                    {"monthly", 0},
                    {"onetime", 99},
                    {"prod_quality", 0.1},
                    {"dj_quality", 0.0},
                    {"crash_risk", 0.0},
                    {"desc", t("ed_clubs_desc_ph")}};
    };
    spec.fields = {{"id", ui::tq("ed_field_id"), FieldType::Str},
                   {"name", label_without_colon("ed_field_name_de"), FieldType::Lang},
                   {"monthly", ui::tq("ed_field_monthly"), FieldType::Float},
                   {"onetime", ui::tq("ed_field_onetime"), FieldType::Float},
                   {"prod_quality", "Prod+", FieldType::Float},
                   {"dj_quality", "DJ+", FieldType::Float},
                   {"desc", label_without_colon("ed_field_desc_de"), FieldType::Lang}};
    spec.saved_text = [](int n) { return ui::tq("ed_sw_saved", {{"n", n}}); };
    return new TablePage(std::move(spec));
}

QWidget* build_events_page() {
    PageSpec spec;
    spec.name = "ed_page_events";
    spec.file = "custom_events.json";
    spec.top_label = ui::tq("ed_ev_builtin");
    spec.builtin = RANDOM_EVENTS();
    // A built-in event without a string type counts as neutral.
    auto type_of = [](const Json& r) {
        const Json v = value_of(r, "type");
        return v.is_string() ? v.get<std::string>() : std::string("neutral");
    };
    spec.builtin_columns = {
        {ui::tq("ed_col_id"), [](const Json& r) { return text_column(r, "id"); }},
        {ui::tq("ed_col_text"),
         [](const Json& r) {
             const Json key = value_of(r, "text_key");
             // A text_key is translated; otherwise the row's plain text is shown.
             return key.is_string() ? ui::tq(key.get<std::string>()) : text_column(r, "text");
         }},
        {ui::tq("ed_col_type"), [type_of](const Json& r) { return type_label(type_of(r)); },
         [type_of](const Json& r) -> const char* {
             const std::string type = type_of(r);
             if (type == "good") return C::GREEN;
             if (type == "bad") return C::RED;
             return type == "neutral" ? C::YELLOW : C::WHITE;
         }},
        {ui::tq("ed_col_prob"), [](const Json& r) { return qs(fmt_number(number_of(r, "prob"), 2)); }},
    };
    spec.custom_header = ui::tq("ed_ev_custom");
    spec.header_hint = ui::tq("ed_ev_prob_hint");
    spec.columns = {{"ID", "id", Cell::Text},
                    {ui::tq("ed_col_text_shown"), "text", Cell::Text},
                    {ui::tq("ed_col_type_short"), "type", Cell::Type},
                    {ui::tq("ed_col_prob_short"), "prob", Cell::Number, "0.03"},
                    {ui::tq("ed_col_effect"), "", Cell::Effect}};
    spec.stretch = {1};
    spec.id_prefix = "custom_event_";
    spec.new_entry = [](int n) {
        return Json{{"id", "custom_event_" + std::to_string(n)},
                    {"text", t("ed_ev_new", {{"n", n}})},
                    {"type", "neutral"},
                    {"prob", 0.03},
                    {"money", 0},
                    {"fans", 0},
                    {"reputation", 0}};
    };
    spec.fields = {{"id", ui::tq("ed_field_id"), FieldType::Str},
                   {"text", label_without_colon("ed_field_text"), FieldType::Lang},
                   EditField::choice("type", ui::tq("ed_col_type"), kTypes, FieldType::Select, type_labels()),
                   {"prob", ui::tq("ed_field_prob"), FieldType::Float},
                   {"money", label_without_colon("ed_field_money"), FieldType::Sint},
                   {"fans", label_without_colon("ed_field_fans"), FieldType::Sint},
                   {"reputation", label_without_colon("ed_field_rep"), FieldType::Sint}};
    spec.saved_text = [](int n) { return ui::tq("ed_ev_saved", {{"n", n}}); };
    return new TablePage(std::move(spec));
}

}  // namespace tv::editor
