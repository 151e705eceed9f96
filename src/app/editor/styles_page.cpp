// The styles page: the built-in styles with their tempo ranges, and the
// player's own styles in a table with an add form. The list is edited in
// memory; only Save writes the file and enters the ranges into the running
// program.

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "core/content/custom_styles.hpp"
#include "core/content/genres.hpp"
#include "core/content/styles.hpp"

namespace tv::editor {

namespace {

// The file named by the unreadable notice, the replace confirmation and the save error.
constexpr const char* kFile = "custom_styles.json";

// The built-in styles as a grid of disabled buttons, each the style's name
// above its range, painted in one widget: as forty buttons with two labels
// each, styling them took longer than building all the rest of the page.
class BuiltinStyles : public QWidget {
public:
    // Each built-in genre gets one cell with its name and its tempo range from STYLE_BPM, or the
    // custom-style default range when STYLE_BPM has none for it. Both fonts are sized through
    // ui::sc.
    BuiltinStyles() {
        setObjectName("ed_styles_builtin");
        for (const std::string& style : BUILTIN_GENRES()) {
            const BpmRange range = STYLE_BPM().get(style).value_or(BpmRange{kCustomStyleLo, kCustomStyleHi});
            cells_.push_back({QString::fromStdString(style), QString("%1–%2 BPM").arg(range.lo).arg(range.hi)});
        }
        name_font_ = QFont(editor_font());
        name_font_.setPixelSize(ui::sc(11));
        name_font_.setBold(true);
        range_font_ = QFont(editor_font());
        range_font_.setPixelSize(ui::sc(9));
        // Inner margins 6, 4, 6, 4 inside the button's padding of 4.
        cell_height_ = std::max(36 + 2, QFontMetrics(name_font_).height() + QFontMetrics(range_font_).height() + 16);
        // (size + 2) / 3 rounds the row count up, so 40 styles make 14 rows. The minimum width is
        // three 200-pixel columns and two gaps, 608 in all; the height is the rows plus the gaps
        // between them.
        const int rows = static_cast<int>((cells_.size() + 2) / 3);
        setMinimumSize(3 * 200 + 2 * kSpacing, rows * cell_height_ + std::max(0, rows - 1) * kSpacing);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The hint equals the minimum, and with the Fixed vertical policy the layout gives the widget
    // exactly its computed height.
    QSize sizeHint() const override { return minimumSize(); }
    // The texts of every cell, name and range (tests).
    const std::vector<std::pair<QString, QString>>& cells() const { return cells_; }

protected:
    // The column width is the widget's width less two gaps, split three ways, and cell i sits at
    // column i % 3, row i / 3. The border rectangle is inset by half a pixel so that its
    // antialiased stroke stays inside the cell. The name is drawn at the top left and the range at
    // the bottom left, inside a 10 by 8 inset.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int width = (this->width() - 2 * kSpacing) / 3;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const QRect r(static_cast<int>(i % 3) * (width + kSpacing),
                          static_cast<int>(i / 3) * (cell_height_ + kSpacing), width, cell_height_);
            p.setPen(QColor(colour(C::BORDER)));
            p.setBrush(QColor(colour(C::PANEL)));
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            const QRect text = r.adjusted(10, 8, -10, -8);
            p.setFont(name_font_);
            p.setPen(QColor(colour(C::CYAN)));
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop, cells_[i].first);
            p.setFont(range_font_);
            p.setPen(QColor(colour(C::GRAY3)));
            p.drawText(text, Qt::AlignLeft | Qt::AlignBottom, cells_[i].second);
        }
    }

private:
    static constexpr int kSpacing = 4;
    std::vector<std::pair<QString, QString>> cells_;
    QFont name_font_;
    QFont range_font_;
    int cell_height_ = 36;
};

// A control of the add form under its caption.
class StylesPage : public QWidget {
public:
    // Reads the custom styles once. styles_ is the in-memory list that every edit works on, and
    // unreadable_ with read_reason_ decide whether Save must ask before it replaces the file.
    StylesPage() {
        setObjectName("ed_styles_page");
        CustomStylesRead read = read_custom_styles();
        styles_ = std::move(read.styles);
        unreadable_ = read.unreadable;
        read_reason_ = read.reason;

        // Forty built-in styles and the form do not fit the window's height.
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        outer->addWidget(scroll);
        auto* body = new QWidget;
        scroll->setWidget(body);
        auto* lay = new QVBoxLayout(body);
        lay->setContentsMargins(16, 12, 16, 12);
        lay->setSpacing(10);

        // The notice appears only when the file could not be read.
        if (unreadable_) lay->addWidget(unreadable_notice(kFile, read.reason));
        auto* hint = lbl(ui::tq("ed_styles_hint") + "\n" + ui::tq("ed_styles_bpm_hint"), C::GRAY3, 11);
        hint->setWordWrap(true);
        lay->addWidget(hint);
        lay->addWidget(sep());
        lay->addWidget(lbl(ui::tq("ed_styles_builtin", {{"n", BUILTIN_GENRES().size()}}), C::GRAY2, 11, true));
        lay->addWidget(new BuiltinStyles);
        lay->addWidget(sep());
        count_ = lbl("", C::ORANGE, 12, true);
        count_->setObjectName("ed_styles_count");
        lay->addWidget(count_);

        // Four columns: the name, the lowest and highest tempo, and the aliases.
        table_ = new QTableWidget(0, 4);
        table_->setObjectName("ed_styles_table");
        table_->setHorizontalHeaderLabels({ui::tq("ed_col_name"), ui::tq("ed_styles_bpm_min"),
                                           ui::tq("ed_styles_bpm_max"), ui::tq("ed_styles_aliases_label")});
        table_->setColumnWidth(0, 220);
        table_->setColumnWidth(1, 90);
        table_->setColumnWidth(2, 90);
        table_->horizontalHeader()->setStretchLastSection(true);
        table_->verticalHeader()->setDefaultSectionSize(32);
        table_->setMinimumHeight(200);
        table_->setMaximumHeight(280);
        // Only a double-click starts editing. An edited cell goes straight into styles_ through
        // edit_custom_style with its row, column and new text. rebuild blocks the table's signals,
        // so its own setItem calls never reach this handler.
        table_->setEditTriggers(QAbstractItemView::DoubleClicked);
        set_look(table_, "ed_styles_table");
        connect(table_, &QTableWidget::itemChanged, this, ui::guarded("editor", [this](QTableWidgetItem* item) {
                    edit_custom_style(styles_, static_cast<std::size_t>(item->row()), item->column(),
                                      item->text().toStdString());
                }));
        lay->addWidget(table_);
        lay->addWidget(sep());

        auto* form = new QHBoxLayout;
        form->setSpacing(8);
        name_ = new QLineEdit;
        name_->setObjectName("ed_styles_name");
        name_->setPlaceholderText(ui::tq("ed_styles_new_ph"));
        name_->setMinimumWidth(180);
        // Both tempo boxes start at the default custom range, and add_style resets them to it.
        lo_ = tempo_box("ed_styles_lo", kCustomStyleLo);
        hi_ = tempo_box("ed_styles_hi", kCustomStyleHi);
        aliases_ = new QLineEdit;
        aliases_->setObjectName("ed_styles_aliases");
        aliases_->setPlaceholderText(ui::tq("ed_styles_aliases_ph"));
        aliases_->setToolTip(ui::tq("ed_styles_aliases_tip"));
        for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(lo_), static_cast<QWidget*>(hi_),
                           static_cast<QWidget*>(aliases_)})
            set_look(w, "ed_style_field");
        form->addWidget(captioned(ui::tq("ed_col_name"), name_), 2);
        form->addWidget(captioned(ui::tq("ed_styles_bpm_min"), lo_), 1);
        form->addWidget(captioned(ui::tq("ed_styles_bpm_max"), hi_), 1);
        form->addWidget(captioned(ui::tq("ed_styles_aliases_label"), aliases_), 2);
        lay->addLayout(form);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        auto* add = btn(ui::tq("ed_styles_add_btn"), C::GREEN, 160);
        add->setObjectName("ed_styles_add");
        auto* del = btn(ui::tq("ed_styles_del_btn"), C::RED, 120);
        del->setObjectName("ed_styles_del");
        save_ = btn(ui::tq("ed_styles_save_btn"), C::ORANGE, 130);
        save_->setObjectName("ed_styles_save");
        buttons->addWidget(add);
        buttons->addWidget(del);
        buttons->addStretch();
        buttons->addWidget(save_);
        lay->addLayout(buttons);
        lay->addStretch();

        connect(add, &QPushButton::clicked, this, ui::guarded("editor", [this] { add_style(); }));
        connect(name_, &QLineEdit::returnPressed, this, ui::guarded("editor", [this] { add_style(); }));
        connect(del, &QPushButton::clicked, this, ui::guarded("editor", [this] { delete_style(); }));
        connect(save_, &QPushButton::clicked, this, ui::guarded("editor", [this] { save(); }));
        rebuild();
    }

private:
    // QSpinBox clamps any value outside 60 to 240 to the nearest end of the range.
    QSpinBox* tempo_box(const char* name, int value) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(60, 240);
        box->setValue(value);
        box->setFixedWidth(75);
        return box;
    }

    // Rewrites every cell from styles_ with signals blocked, so filling the table is not taken for
    // an edit, and updates the count label. The row count follows the list, which drops the extra
    // row after a delete.
    void rebuild() {
        const QSignalBlocker quiet(table_);
        table_->setRowCount(static_cast<int>(styles_.size()));
        for (std::size_t r = 0; r < styles_.size(); ++r)
            for (int c = 0; c < 4; ++c)
                table_->setItem(static_cast<int>(r), c,
                                new QTableWidgetItem(QString::fromStdString(custom_style_cell(styles_[r], c))));
        count_->setText(ui::tq("ed_styles_custom", {{"n", styles_.size()}}));
    }

    // add_custom_style decides whether the entry is taken. When it is refused, the form keeps its
    // text so that the player can correct it. When it is taken, the table is rebuilt and the form
    // goes back to empty fields and the default range.
    void add_style() {
        if (!add_custom_style(styles_, name_->text().toStdString(), lo_->value(), hi_->value(),
                              aliases_->text().toStdString()))
            return;
        rebuild();
        name_->clear();
        aliases_->clear();
        lo_->setValue(kCustomStyleLo);
        hi_->setValue(kCustomStyleHi);
    }

    // With no current row, currentRow gives -1 and nothing happens. Only styles_ changes here; the
    // file stays as it was until Save.
    void delete_style() {
        const int row = table_->currentRow();
        if (row < 0 || row >= static_cast<int>(styles_.size())) return;
        styles_.erase(styles_.begin() + row);
        rebuild();
    }

    // When the file was unreadable at load, the player must agree to replace it first. A failed
    // write shows the error and leaves unreadable_ unchanged. A successful write clears
    // unreadable_, so later saves do not ask again, and shows the saved count on the button for
    // two seconds.
    void save() {
        if (unreadable_ && !confirm_replace_unreadable(this, kFile, read_reason_)) return;
        try {
            save_custom_styles(styles_);
        } catch (const std::exception& e) {
            show_save_error(this, kFile, e.what());
            return;
        }
        unreadable_ = false;
        save_->setText(ui::tq("ed_styles_saved", {{"n", styles_.size()}}));
        // save_ is the timer's context, so the text reset is dropped if the button is deleted
        // within the two seconds.
        QTimer::singleShot(2000, save_, [b = save_] { b->setText(ui::tq("ed_styles_save_btn")); });
    }

    // The working list, in file order; table row r shows styles_[r].
    std::vector<Json> styles_;
    bool unreadable_ = false;
    std::string read_reason_;
    QLabel* count_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* lo_ = nullptr;
    QSpinBox* hi_ = nullptr;
    QLineEdit* aliases_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace

QWidget* build_styles_page() { return new StylesPage; }

}  // namespace tv::editor
