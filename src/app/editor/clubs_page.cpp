// The clubs page: the player's own clubs in the world's cities, listed in a
// table, added through the form, changed in the record dialog and written
// only by Save.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

#include "app/editor/edit_dialog.hpp"
#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/editor/style_picker.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "core/content/club_form.hpp"
#include "core/content/custom_tables.hpp"
#include "core/content/genres.hpp"
#include "core/content/world_venues.hpp"

namespace tv::editor {

namespace {

// Read when the page opens and again before saving, and named in the unreadable notice and the
// save error.
constexpr const char* kClubsFile = "custom_clubs.json";

// A control under its caption.
QSpinBox* spin(const char* name, int lo, int hi, int value, int step = 1) {
    // The range is set before the value so the value is clamped to lo..hi; set the other way
    // round, the default range of 0 to 99 would first cut capacity's 500 to 99.
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setValue(value);
    s->setSingleStep(step);
    return s;
}

class ClubsPage : public QWidget {
public:
    ClubsPage() {
        setObjectName("ed_clubs_page");
        // custom_records takes the club records out of the loaded value; a file that is missing or
        // unreadable loads as the empty Json default.
        const JsonLoad load = load_json(kClubsFile, Json());
        clubs_ = custom_records(load.value);

        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(16, 12, 16, 12);
        root->setSpacing(8);
        // The notice is given the reason from unreadable_reason for the file as loaded.
        root->addWidget(unreadable_notice(kClubsFile, unreadable_reason(load)));
        info_ = lbl({}, C::GRAY3, 11);
        info_->setObjectName("ed_clubs_info");
        root->addWidget(info_);

        // club_cells is read at indices 0..8 in rebuild, so it must yield at least nine cells in
        // this header order.
        table_ = new QTableWidget(0, 9);
        table_->setObjectName("ed_clubs_table");
        table_->setHorizontalHeaderLabels({ui::tq("ed_col_city"), ui::tq("ed_col_club_id"), ui::tq("ed_col_name"),
                                           ui::tq("ed_col_capacity"), ui::tq("ed_col_min_rep"),
                                           ui::tq("ed_col_min_stage"), ui::tq("ed_col_fee_base"), "Styles",
                                           ui::tq("ed_col_desc")});
        table_->setAlternatingRowColors(true);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Cells are not edited in place; changes go through the record dialog on double-click, and
        // the table is rebuilt from clubs_.
        table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table_->verticalHeader()->setVisible(false);
        table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Name and styles stretch; the other columns fit their contents.
        table_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        table_->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
        // The column is ignored, so double-clicking any cell edits that row's club.
        connect(table_, &QTableWidget::cellDoubleClicked, this,
                ui::guarded("editor", [this](int row, int) { edit_row(row); }));
        root->addWidget(table_, 1);

        root->addWidget(sep());
        root->addWidget(lbl(ui::tq("ed_club_add_header"), C::ORANGE, 12, true));
        root->addWidget(build_form());

        auto* buttons = new QHBoxLayout;
        auto* del = btn(ui::tq("ed_btn_del"), C::RED, 100);
        del->setObjectName("ed_btn_del");
        auto* save = btn(ui::tq("ed_btn_save"), C::ORANGE, 130);
        save->setObjectName("ed_btn_save");
        buttons->addWidget(del);
        buttons->addStretch();
        buttons->addWidget(save);
        root->addLayout(buttons);
        root->addWidget(lbl(ui::tq("ed_dbl_hint"), C::GRAY3, 10));

        connect(del, &QPushButton::clicked, this, ui::guarded("editor", [this] { delete_selected(); }));
        connect(save, &QPushButton::clicked, this, ui::guarded("editor", [this] { save_file(); }));
        // Fills the table with the clubs loaded above.
        rebuild();
    }

private:
    QWidget* build_form() {
        auto* form = new QWidget;
        form->setObjectName("ed_club_form");
        form->setAttribute(Qt::WA_StyledBackground);
        set_look(form, "ed_club_form");
        auto* v = new QVBoxLayout(form);
        v->setContentsMargins(4, 4, 4, 4);
        v->setSpacing(6);

        city_ = dark_combo(new QComboBox);
        city_->setObjectName("ed_club_city");
        for (const WorldCity& c : WORLD_CITIES())
            city_->addItem(QString::fromStdString(c.name + " (" + c.country + ")"), QString::fromStdString(c.id));
        id_ = new QLineEdit;
        id_->setObjectName("ed_club_id");
        id_->setPlaceholderText("club_id");
        name_ = new QLineEdit;
        name_->setObjectName("ed_club_name");
        name_->setPlaceholderText(ui::tq("ed_club_name_ph"));
        auto* row1 = new QHBoxLayout;
        row1->setSpacing(8);
        row1->addWidget(captioned(ui::tq("ed_col_city"), city_), 2);
        row1->addWidget(captioned("ID", id_), 2);
        row1->addWidget(captioned(ui::tq("ed_col_name"), name_), 3);
        v->addLayout(row1);

        // Capacity 50 to 50000 starting at 500, reputation 0 to 100 at 20, stage 0 to 4 at 0, fee
        // 0 to 100000 at 300 stepping by 50.
        capacity_ = spin("ed_club_capacity", 50, 50000, 500);
        min_rep_ = spin("ed_club_min_rep", 0, 100, 20);
        min_stage_ = spin("ed_club_min_stage", 0, 4, 0);
        fee_ = spin("ed_club_fee", 0, 100000, 300, 50);
        styles_btn_ = new QPushButton;
        styles_btn_->setObjectName("ed_club_styles");
        set_look(styles_btn_, "ed_multiselect");  // the record dialog's multiple choice
        auto* row2 = new QHBoxLayout;
        row2->setSpacing(8);
        row2->addWidget(captioned(ui::tq("ed_col_capacity"), capacity_), 1);
        row2->addWidget(captioned(ui::tq("ed_field_min_rep"), min_rep_), 1);
        row2->addWidget(captioned(ui::tq("ed_field_min_stage"), min_stage_), 1);
        row2->addWidget(captioned(ui::tq("ed_club_fee_caption"), fee_), 1);
        row2->addWidget(captioned("Styles", styles_btn_), 2);
        v->addLayout(row2);

        desc_ = new QLineEdit;
        desc_->setObjectName("ed_club_desc");
        desc_->setPlaceholderText(ui::tq("ed_clubs_desc_ph"));
        auto* add = btn(ui::tq("ed_btn_add"), C::GREEN, 130);
        add->setObjectName("ed_btn_add");
        auto* row3 = new QHBoxLayout;
        row3->setSpacing(8);
        row3->addWidget(captioned(ui::tq("ed_col_desc"), desc_), 4);
        row3->addWidget(add, 0, Qt::AlignBottom);
        v->addLayout(row3);

        connect(styles_btn_, &QPushButton::clicked, this, ui::guarded("editor", [this] { pick_styles(); }));
        connect(add, &QPushButton::clicked, this, ui::guarded("editor", [this] { add_from_form(); }));
        // Shows the initial Techno choice before any pick.
        show_styles();
        return form;
    }

    void show_styles() { styles_btn_->setText(ui::btn_text(multiselect_text(styles_))); }

    void pick_styles() {
        // A cancelled picker gives an empty optional and leaves styles_ as they were; an empty
        // choice falls back to Techno, so the form always carries a style.
        if (auto chosen = styles_picker_popup(this, styles_, get_all_genres())) {
            styles_ = chosen->empty() ? std::vector<std::string>{"Techno"} : *chosen;
            show_styles();
        }
    }

    void add_from_form() {
        ClubForm form;
        form.city_id = city_->currentData().toString().toStdString();
        form.id = id_->text().toStdString();
        form.name = name_->text().toStdString();
        form.desc = desc_->text().toStdString();
        form.capacity = capacity_->value();
        form.min_rep = min_rep_->value();
        form.min_stage = min_stage_->value();
        form.fee = fee_->value();
        form.styles = styles_;
        // On failure the outcome's text is shown and the form keeps everything typed.
        const Outcome outcome = add_club(clubs_, form);
        if (!outcome) {
            QMessageBox::warning(this, ui::tq("ed_dlg_error"), QString::fromStdString(outcome.text()));
            return;
        }
        // After a successful add only id, name and description are cleared; city, numbers and
        // styles stay for the next club.
        id_->clear();
        name_->clear();
        desc_->clear();
        rebuild();
    }

    void rebuild() {
        info_->setText(ui::tq("ed_clubs_info", {{"n", static_cast<long long>(clubs_.size())}}));
        // setRowCount grows or trims the table to clubs_, and each cell is replaced with a new
        // item that the table takes over.
        table_->setRowCount(static_cast<int>(clubs_.size()));
        for (int r = 0; r < static_cast<int>(clubs_.size()); ++r) {
            const auto cells = club_cells(clubs_[static_cast<std::size_t>(r)]);
            for (int c = 0; c < 9; ++c)
                table_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(cells[static_cast<std::size_t>(c)])));
        }
    }

    void delete_selected() {
        std::set<int> rows;
        // A set because selectedIndexes lists each cell of a selected row; erasing from the
        // highest row down keeps the lower row numbers pointing at the same clubs.
        for (const QModelIndex& i : table_->selectionModel()->selectedIndexes()) rows.insert(i.row());
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (*it < static_cast<int>(clubs_.size())) clubs_.erase(clubs_.begin() + *it);
        rebuild();
    }

    void edit_row(int row) {
        // Table rows match clubs_ one to one because the table is unsorted and rebuilt after every
        // change.
        if (row < 0 || row >= static_cast<int>(clubs_.size())) return;
        QStringList genres;
        for (const auto& g : get_all_genres()) genres << QString::fromStdString(g);
        // The keys are the club record's JSON keys; edit_dialog changes the record in place.
        const std::vector<EditField> fields = {
            {"id", label_without_colon("ed_field_id"), FieldType::Str},
            {"city_id", label_without_colon("ed_field_city"), FieldType::Str},
            {"club_name", label_without_colon("ed_field_name_de"), FieldType::Lang},
            {"capacity", label_without_colon("ed_field_capacity"), FieldType::Int},
            {"min_rep", label_without_colon("ed_field_min_rep"), FieldType::Int},
            {"min_stage", label_without_colon("ed_field_min_stage"), FieldType::Int},
            {"base_fee", label_without_colon("ed_field_fee"), FieldType::Float},
            EditField::choice("styles", label_without_colon("ed_field_styles"), genres, FieldType::Multiselect),
            {"desc", label_without_colon("ed_field_desc_de"), FieldType::Lang},
        };
        Json& club = clubs_[static_cast<std::size_t>(row)];
        // A cancelled dialog returns false, and nothing is rebuilt.
        if (!edit_dialog(this, club, fields)) return;
        // The record goes through club_after_edit before the table shows it again.
        club_after_edit(club);
        rebuild();
    }

    void save_file() {
        // The file is read again at save time, so the check sees its state now rather than when
        // the page opened.
        const JsonLoad now = load_json(kClubsFile, Json());
        const std::string unreadable = unreadable_reason(now);
        if (!unreadable.empty() && !confirm_replace_unreadable(this, kClubsFile, unreadable)) return;
        // Every record is marked _custom before writing, and the marks stay in clubs_ afterwards.
        for (Json& club : clubs_) club["_custom"] = true;
        std::string reason;
        // On failure save_custom_clubs fills reason, which the error box shows.
        if (!save_custom_clubs(clubs_, &reason)) {
            show_save_error(this, kClubsFile, reason);
            return;
        }
        QMessageBox::information(this, ui::tq("ed_saved_title"),
                                 ui::tq("ed_clubs_saved", {{"n", static_cast<long long>(clubs_.size())}}));
    }

    // The page's working copy of the clubs: add, delete and edit change only this until Save
    // writes it.
    std::vector<Json> clubs_;
    // Styles for the next added club; it starts at the same Techno that pick_styles falls back to.
    std::vector<std::string> styles_{"Techno"};
    QLabel* info_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* city_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* desc_ = nullptr;
    QSpinBox* capacity_ = nullptr;
    QSpinBox* min_rep_ = nullptr;
    QSpinBox* min_stage_ = nullptr;
    QSpinBox* fee_ = nullptr;
    QPushButton* styles_btn_ = nullptr;
};

}  // namespace

QWidget* build_clubs_page() { return new ClubsPage; }

}  // namespace tv::editor
