// The catalogue page: a table over the catalogue file's tracks with a search,
// track makers, deletions and a save. The table is a model over the track
// list (ten thousand rows fill in no time); a committed cell goes straight
// into the list, so searching, adding or deleting keeps unsaved edits.
// Rows of tracks not edited are read from the catalogue's index as they
// are shown: the page never holds the file.

#include "app/editor/catalogue_page.hpp"

#include <QAbstractTableModel>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/random.hpp"
#include "core/music/catalog_edit.hpp"
#include "core/music/music_catalog.hpp"

namespace tv::editor {

namespace {

// Named in the unreadable notice and in the confirmation before replacing an unreadable file.
constexpr const char* kFileName = ".tonvelar_catalog.json";
// Rows the header looks at to fit a column, the shown ones first: a screen
// of them at 1080 lines. Each costs its cells' styled size, and every row
// of a big catalogue would make each refill walk them all.
constexpr int kResizePrecision = 40;

// A function-local static creates one generator on first use; returning the shared_ptr by
// reference lets set_catalogue_draws swap it in place.
std::shared_ptr<Random>& draws_slot() {
    static std::shared_ptr<Random> draws = std::make_shared<SystemRandom>();
    return draws;
}

// rows_ maps each view row to a track index in edit_.tracks, in the order filter_catalog gave;
// cells are read through catalog_edit_track, with the last track read kept in a one-entry cache.
class CatalogueModel : public QAbstractTableModel {
public:
    explicit CatalogueModel(CatalogEdit& edit, QObject* parent) : QAbstractTableModel(parent), edit_(edit) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kCatalogColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Display and edit roles give the same text, so an editor opens on the value shown.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return QString::fromStdString(
            catalog_cell_text(track(rows_[static_cast<std::size_t>(index.row())]), static_cast<CatalogColumn>(index.column())));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The key order must follow CatalogColumn; section indexes this array directly, so
        // kCatalogColumns must not exceed its eight entries.
        static constexpr const char* keys[] = {"ed_col_titel", "ed_col_artist", "ed_col_style", "ed_col_bpm",
                                               "ed_col_year",  "ed_col_label",  "ed_col_hype",  "ed_col_price"};
        if (role != Qt::DisplayRole) return {};
        if (orientation == Qt::Horizontal) return ui::tq(keys[section]);
        // The vertical header numbers rows 1-based within the filtered view, not by track index.
        return section + 1;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        // The view row is mapped through rows_ to the track index, and set_catalog_cell takes the
        // raw text; the cache is dropped because that track may now differ from the copy held.
        const bool changed = set_catalog_cell(edit_, rows_[static_cast<std::size_t>(index.row())],
                                              static_cast<CatalogColumn>(index.column()),
                                              value.toString().toStdString());
        forget_track();
        // Also a refused number shows its stored value again.
        Q_EMIT dataChanged(index, index);
        return changed;
    }

    // A full reset rather than row inserts or removals; the cache is cleared inside it because the
    // same view row can now point at another track.
    void show_rows(std::vector<std::size_t> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        forget_track();
        endResetModel();
    }
    const std::vector<std::size_t>& rows() const { return rows_; }

private:
    // A row's cells are asked for one after the other: the track is read
    // from the index once for all of them.
    const Json& track(std::size_t i) const {
        // Painting a row asks for its eight cells in turn: the first reads the track from the
        // index, the next seven find cached_ equal to i and reuse track_.
        if (cached_ != i) {
            track_ = catalog_edit_track(edit_, i);
            cached_ = i;
        }
        return track_;
    }
    // SIZE_MAX is a track index no list reaches, so it means no track is cached.
    void forget_track() { cached_ = SIZE_MAX; }

    CatalogEdit& edit_;
    std::vector<std::size_t> rows_;
    // mutable because the const data() fills the cache.
    mutable std::size_t cached_ = SIZE_MAX;
    mutable Json track_;
};

class CataloguePage : public QWidget {
public:
    explicit CataloguePage(const ProgressFn& progress) {
        setObjectName("ed_music_page");
        // The model keeps a reference to this member, so edit_ must stay the same object for the
        // page's life; assigning into it keeps that reference valid.
        edit_ = load_catalog_edit();
        auto* lay = new QVBoxLayout(this);
        lay->setContentsMargins(16, 12, 16, 12);
        lay->setSpacing(8);
        // The notice appears only when the file exists but could not be parsed.
        if (edit_.unreadable) lay->addWidget(unreadable_notice(kFileName, "JSON"));

        auto* tools = new QHBoxLayout;
        search_ = new QLineEdit;
        search_->setObjectName("ed_music_search");
        search_->setPlaceholderText(ui::tq("ed_music_search"));
        search_->setFixedHeight(32);
        tools->addWidget(search_, 1);
        count_ = lbl("", C::GRAY3, 11);
        count_->setObjectName("ed_music_count");
        tools->addWidget(count_);
        auto* add_new = btn(ui::tq("ed_btn_new_track"), C::GREEN, 140);
        add_new->setObjectName("ed_music_new");
        auto* add_random = btn(ui::tq("ed_btn_random"), C::CYAN, 120);
        add_random->setObjectName("ed_music_random");
        auto* del_all = btn(ui::tq("ed_btn_del_all"), C::RED, 130);
        del_all->setObjectName("ed_music_del_all");
        tools->addWidget(add_new);
        tools->addWidget(add_random);
        tools->addWidget(del_all);
        lay->addLayout(tools);
        lay->addWidget(sep());

        model_ = new CatalogueModel(edit_, this);
        table_ = new QTableView;
        table_->setObjectName("ed_music_table");
        table_->setModel(model_);
        table_->setAlternatingRowColors(true);
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Only a double-click opens an editor; a committed cell goes through setData into edit_.
        table_->setEditTriggers(QAbstractItemView::DoubleClicked);
        // Sorting stays off: delete_selected and setData map view rows straight through rows_,
        // which a sorted view would reorder.
        table_->setSortingEnabled(false);
        // Fixed row heights spare the vertical header from measuring each row of a large list.
        table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        QHeaderView* header = table_->horizontalHeader();
        header->setResizeContentsPrecision(kResizePrecision);
        for (int c = 0; c < kCatalogColumns; ++c)
            header->setSectionResizeMode(c, c < 2 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        lay->addWidget(table_, 1);

        auto* actions = new QHBoxLayout;
        auto* del_sel = btn(ui::tq("ed_btn_del_sel"), C::RED, 180);
        del_sel->setObjectName("ed_music_del_sel");
        auto* save = btn(ui::tq("ed_btn_save"), C::ORANGE, 140);
        save->setObjectName("ed_music_save");
        actions->addWidget(del_sel);
        actions->addStretch();
        actions->addWidget(save);
        lay->addLayout(actions);

        // Every keystroke re-filters the whole list; edits already sit in edit_.tracks, so they
        // survive.
        connect(search_, &QLineEdit::textChanged, this, ui::guarded("editor", [this] { refill(); }));
        connect(add_new, &QPushButton::clicked, this, ui::guarded("editor", [this] {
                    // New tracks are appended, so existing indices in rows_ stay valid; refill
                    // shows the new one only if it matches the current search.
                    edit_.tracks.push_back(std::make_shared<const Json>(new_catalog_track(
                        catalogue_draws(), ui::tq("ed_music_new").toStdString(), QDate::currentDate().year())));
                    refill();
                }));
        connect(add_random, &QPushButton::clicked, this, ui::guarded("editor", [this] {
                    edit_.tracks.push_back(std::make_shared<const Json>(random_catalog_track(
                        catalogue_draws(), ui::tq("ed_self_release").toStdString(), QDate::currentDate().year())));
                    refill();
                }));
        connect(del_all, &QPushButton::clicked, this, ui::guarded("editor", [this] { delete_all(); }));
        connect(del_sel, &QPushButton::clicked, this, ui::guarded("editor", [this] { delete_selected(); }));
        connect(save, &QPushButton::clicked, this, ui::guarded("editor", [this] { save_file(); }));

        // Only this first fill reports to the loader's progress; later refills pass none.
        refill(progress);
    }

private:
    void refill(const ProgressFn& progress = {}) {
        // filter_catalog returns the indices of the tracks matching the search text.
        std::vector<std::size_t> rows = filter_catalog(edit_, search_->text().toStdString());
        const std::size_t n = rows.size();
        if (progress) {
            for (std::size_t r = 0; r < n; ++r) {
                // Reports every 50th row and the last; with n = 120 it reports r = 0, 50, 100 and
                // 119, and 119 gives 10 + trunc(119/120 × 85) = 10 + 84 = 94 percent. With n = 0
                // the loop does not run.
                if (r % 50 != 0 && r + 1 != n) continue;
                const double pct = 10 + std::trunc(static_cast<double>(r) / static_cast<double>(n) * 85);
                progress(pct, ui::tq("ed_music_shown", {{"n", edit_.tracks.size()}, {"shown", r + 1}}));
            }
        }
        model_->show_rows(std::move(rows));
        count_->setText(ui::tq("ed_music_shown", {{"n", edit_.tracks.size()}, {"shown", model_->rows().size()}}));
    }

    void delete_selected() {
        // A set because, with whole-row selection, selectedIndexes lists each cell of a row, eight
        // per row here; the set collapses them into one track index each.
        std::set<std::size_t> doomed;
        for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
            doomed.insert(model_->rows()[static_cast<std::size_t>(index.row())]);
        if (doomed.empty()) return;
        // Erasing from the highest index down keeps each lower index pointing at the same track.
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
            edit_.tracks.erase(edit_.tracks.begin() + static_cast<std::ptrdiff_t>(*it));
        refill();
    }

    void delete_all() {
        if (!ui::ask_before_deleting(this, ui::tq("ed_dlg_del_all"), ui::tq("ed_music_delete_all"))) return;
        edit_.tracks.clear();
        {
            // The blocker stops textChanged from refilling while the field is cleared; the single
            // refill below then shows the empty list.
            const QSignalBlocker quiet(search_);
            search_->clear();
        }
        refill();
    }

    void save_file() {
        // Asked at the moment of saving: the file may have been mended since.
        if (catalog_exists() && !catalog_index() && !confirm_replace_unreadable(this, kFileName, "JSON")) return;
        try {
            // The save is stamped with today's date as yyyy-MM-dd.
            save_catalog_edit(edit_, QDate::currentDate().toString("yyyy-MM-dd").toStdString());
        } catch (const std::exception& e) {
            show_save_error(this, kFileName, e.what());
            return;
        }
        QMessageBox::information(this, ui::tq("ed_saved_title"),
                                 ui::tq("ed_music_saved", {{"n", edit_.tracks.size()}}));
    }

    // Holds the track list as shared const Json pointers; the model reads and writes it through
    // its reference.
    CatalogEdit edit_;
    CatalogueModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* count_ = nullptr;
};

}  // namespace

// The reference stays valid only until set_catalogue_draws replaces the generator.
Random& catalogue_draws() { return *draws_slot(); }

void set_catalogue_draws(std::shared_ptr<Random> draws) {
    // The slot never holds null: a null argument is replaced by a fresh SystemRandom.
    draws_slot() = draws ? std::move(draws) : std::make_shared<SystemRandom>();
}

// The page is created without a parent.
QWidget* build_catalogue_page(const ProgressFn& progress) { return new CataloguePage(progress); }

}  // namespace tv::editor
