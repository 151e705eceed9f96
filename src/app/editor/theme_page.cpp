// The colour theme tab: sixteen colours, the font family and base size,
// a live preview, and the theme applied to the running game at once. The
// editor keeps its own fixed look; only the game's pages follow the theme.
#include <QApplication>
#include <QColorDialog>
#include <QDate>
#include <QDir>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <map>

#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/content/theme_file.hpp"

namespace tv::editor {

namespace {

// One editable colour: key is the theme key used in object names and in fields_, while name and
// desc are text keys looked up through ui::tq for the captions.
struct ColourRow {
    const char* key;
    const char* name;
    const char* desc;
};
// A titled box of colours; title goes through ui::tq, and rows keep the order in which they are
// shown and later collected.
struct ColourGroup {
    const char* title;
    std::vector<ColourRow> rows;
};

// Three groups of 5, 7 and 4 rows, sixteen colours in all. The order here becomes order_, and so
// the order in which collect passes the typed colours on.
std::vector<ColourGroup> colour_groups() {
    return {
        {"ed_ui_bg_panels",
         {{"BG", "ed_ui_main_bg", "ed_ui_main_bg_desc"},
          {"BG2", "ed_ui_sec_bg", "ed_ui_sec_bg_desc"},
          {"PANEL", "ed_ui_panel_bg", "ed_ui_panel_bg_desc"},
          {"PANEL2", "ed_ui_panel_dark", "ed_ui_panel_dark_desc"},
          {"BORDER", "ed_ui_border", "ed_ui_border_desc"}}},
        {"ed_ui_accent",
         {{"ORANGE", "ed_ui_orange", "ed_ui_orange_desc"},
          {"CYAN", "ed_ui_cyan", "ed_ui_cyan_desc"},
          {"YELLOW", "ed_ui_yellow", "ed_ui_yellow_desc"},
          {"GREEN", "ed_ui_green", "ed_ui_green_desc"},
          {"RED", "ed_ui_red", "ed_ui_red_desc"},
          {"PURPLE", "ed_ui_purple", "ed_ui_purple_desc"},
          {"PINK", "ed_ui_pink", "ed_ui_pink_desc"}}},
        {"ed_ui_text",
         {{"WHITE", "ed_ui_white", "ed_ui_white_desc"},
          {"GRAY", "ed_ui_gray_dark", "ed_ui_gray_dark_desc"},
          {"GRAY2", "ed_ui_gray_mid", "ed_ui_gray_mid_desc"},
          {"GRAY3", "ed_ui_gray_light", "ed_ui_gray_light_desc"}}},
    };
}

// A button of one fixed size. Its size is known, so the layout need not
// measure its text and icon through the sheet to find it.
class FixedButton : public QPushButton {
public:
    // setFixedSize alone still lets a layout ask for a hint; both hints return the same size so no
    // sheet or text measurement can change it.
    FixedButton(const QString& text, QSize size) : QPushButton(text), size_(size) { setFixedSize(size); }
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

private:
    QSize size_;
};

// A 28 by 28 "↺" button. The tooltip is set only when one is given, so the typography resets,
// built without one, have none.
QPushButton* reset_button(const QString& tooltip = {}) {
    auto* b = new FixedButton("↺", {28, 28});
    set_look(b, "ed_reset");
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    return b;
}

// A colour's swatch. The colour is the player's own, so the swatch paints it
// under the frame its kind gives it, rather than taking a sheet per colour.
class Swatch : public FixedButton {
public:
    // 36 by 28, the same height as the reset buttons beside it.
    Swatch() : FixedButton({}, {36, 28}) { set_look(this, "ed_swatch"); }
    // Only reached from hex_changed, after theme_colour has accepted the text. The property holds
    // the upper-case hex, so "#ff8800" is stored as "#FF8800".
    void set_colour(const QString& colour) {
        colour_ = QColor(colour);
        setProperty("colour", colour_.name(QColor::HexRgb).toUpper());
        update();
    }

protected:
    // The painter lives in its own block so it is gone before the base class paints the frame and
    // text over the fill; the clip is inset one pixel with corners of radius 2.
    void paintEvent(QPaintEvent* event) override {
        {
            // Filled as a sheet fills a rounded ground: inside the frame, clipped, not smoothed.
            QPainter p(this);
            QPainterPath corners;
            corners.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
            p.setClipPath(corners);
            p.fillRect(rect(), colour_);
        }
        QPushButton::paintEvent(event);
    }

private:
    QColor colour_;
};

// The preview of the colours and font being typed. They change at each
// keystroke, so the preview paints them itself instead of taking a sheet.
class ThemePreview : public QWidget {
public:
    // ground fills the box, border strokes it, title and text colour the two lines, and dots are
    // the three squares from top to bottom.
    struct Colours {
        QColor ground, border, title, text;
        std::array<QColor, 3> dots;
    };
    ThemePreview() {
        setObjectName("ed_theme_preview");
        // Fixed at 380 by 80, so the layout arithmetic in paintEvent always works on the same
        // numbers.
        setFixedSize(380, 80);
    }
    // Stores a full set of colours and fonts and schedules one repaint; nothing is drawn until the
    // next paint event.
    void show_theme(const Colours& colours, const QFont& title_font, const QFont& text_font) {
        colours_ = colours;
        title_font_ = title_font;
        text_font_ = text_font;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colours_.border, 1));
        p.setBrush(colours_.ground);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // Three dots down the left, the title and a line of text beside them.
        const QRect inner = rect().adjusted(10, 8, -10, -8);
        // With the fixed 80 pixel height, inner is 64 tall, so step is (64 - 20) / 2 = 22: dots at
        // 0, 22 and 44, the last ending exactly at inner's bottom.
        const int step = (inner.height() - 20) / 2;
        p.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < colours_.dots.size(); ++i) {
            p.setBrush(colours_.dots[i]);
            p.drawRoundedRect(QRectF(inner.left(), inner.top() + static_cast<int>(i) * step, 20, 20), 3, 3);
        }
        // 28 pixels in is the 20 pixel dot plus an 8 pixel gap; the remaining height is split in
        // two halves of 32 for title and text.
        const QRect texts = inner.adjusted(28, 0, 0, 0);
        const QRect top(texts.left(), texts.top(), texts.width(), texts.height() / 2);
        const QRect bottom(texts.left(), top.bottom() + 1, texts.width(), texts.height() - top.height());
        p.setPen(colours_.title);
        p.setFont(title_font_);
        p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, "TONVELARWERKHOF");
        p.setPen(colours_.text);
        p.setFont(text_font_);
        p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, ui::tq("ed_ui_preview_text"));
    }

private:
    Colours colours_;
    QFont title_font_, text_font_;
};

// The names and descriptions of a grid's lines, painted by one widget in
// one column of the grid, the names above each other and the descriptions
// beside them. Two labels a line were most of the page's build, all of it
// style work for two plain texts; painted, they look the same.
class Captions : public QWidget {
public:
    // One caption line: a translated name and its translated description.
    struct Line {
        QString name, desc;
    };
    // `column` is the grid's column this widget fills, over all lines;
    // `gap` the grid's spacing, the least kept between a name and its
    // description.
    Captions(QGridLayout* grid, int column, std::vector<Line> lines, int gap)
        : grid_(grid), column_(column), lines_(std::move(lines)), gap_(gap) {
        // The widget only paints; mouse events pass to what lies beneath it.
        set_look(this, "ed_clear");
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Spans every row from 0 down in its one column, so the caller must have all lines before
    // calling this; it is called once, after the grid's other rows are built.
    void place() { grid_->addWidget(this, 0, column_, static_cast<int>(lines_.size()), 1); }

    // Height 0 leaves each row's height to the other widgets of the grid; the width is the widest
    // name, the gap and the widest description.
    QSize sizeHint() const override {
        measure();
        return {name_width_ + space_ + desc_width_, 0};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Both fonts derive from font(), so a font change marks the widths unmeasured and the next
    // sizeHint or paint measures again.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) name_width_ = -1;
        QWidget::changeEvent(event);
    }
    // Each line is drawn into its grid row, so captions line up with the swatch, field and reset
    // of the same row.
    void paintEvent(QPaintEvent*) override {
        measure();
        QPainter p(this);
        for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
            // The line's height is the grid's, as a label's in that cell would be.
            const QRect cell = grid_->cellRect(r, column_).translated(-pos());
            const QRect name(0, cell.top(), name_width_, cell.height());
            // The description gets whatever width is left after the name column and the gap.
            const QRect desc(name_width_ + space_, cell.top(), width() - name_width_ - space_, cell.height());
            p.setFont(name_font());
            p.setPen(QColor(colour(C::WHITE)));
            p.drawText(name, kAlign, lines_[static_cast<std::size_t>(r)].name);
            p.setFont(desc_font());
            p.setPen(QColor(colour(C::GRAY3)));
            p.drawText(desc, kAlign, lines_[static_cast<std::size_t>(r)].desc);
        }
    }

private:
    // TextExpandTabs here and in measure keeps painted and measured widths in agreement for texts
    // holding tabs.
    static constexpr int kAlign = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs;
    // The sizes and weights the editor gives a line's name and description.
    QFont name_font() const {
        QFont f = font();
        f.setPixelSize(11);
        f.setBold(true);
        return f;
    }
    QFont desc_font() const {
        QFont f = font();
        f.setPixelSize(10);
        return f;
    }
    // The widths as a label would take them: the widest name sets where the
    // descriptions begin.
    void measure() const {
        if (name_width_ >= 0) return;
        const QFontMetrics names(name_font()), descs(desc_font());
        // The larger of the plain advance and the bounding rectangle, so texts with tabs or line
        // breaks are not cut short.
        auto width = [](const QFontMetrics& fm, const QString& text) {
            return std::max(fm.horizontalAdvance(text),
                            fm.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft | Qt::TextExpandTabs, text).width());
        };
        // The longest name and its description stay two blanks apart, as
        // plainly apart as the columns of a table.
        space_ = std::max(gap_, 2 * descs.horizontalAdvance(QLatin1Char(' ')));
        // Cleared before the loop because a remeasure after a font change must not keep widths
        // from the old font.
        name_width_ = desc_width_ = 0;
        for (const Line& l : lines_) {
            name_width_ = std::max(name_width_, width(names, l.name));
            desc_width_ = std::max(desc_width_, width(descs, l.desc));
        }
    }

    QGridLayout* grid_;
    int column_;
    std::vector<Line> lines_;
    int gap_;
    // Mutable so the const sizeHint can fill the cache; -1 is the unmeasured mark.
    mutable int name_width_ = -1;
    mutable int desc_width_ = 0;
    mutable int space_ = 0;
};

// A colour field as wide as "#RRGGBB" in its look's font, at least the 90
// pixels it had.
int hex_width(QLineEdit* field) { return std::max(90, ui::field_width_for(field, QStringLiteral("#WWWWWW"))); }

// A text as a style sheet may take it: only a colour "#RRGGBB" as it stands.
std::optional<QString> plain_colour(const QString& text) {
    // theme_colour decides what a colour is; the extra check refuses text without a leading '#',
    // and the result is theme_colour's form of it rather than the typed text.
    const auto c = theme_colour(text.toStdString());
    if (!c || !text.startsWith('#')) return std::nullopt;
    return QString::fromStdString(*c);
}

class ThemePage : public QWidget {
public:
    // The header holds the title and the four action buttons; the scroll area below holds the
    // colour groups, typography and preview in that order.
    explicit ThemePage(QWidget* parent) : QWidget(parent) {
        setObjectName("ed_theme_page");
        auto* root = new QVBoxLayout(this);
        root->setContentsMargins(16, 12, 16, 12);
        root->setSpacing(12);

        auto* header = new QHBoxLayout;
        header->addWidget(lbl(ui::tq("ed_tab_theme"), C::ORANGE, 16, true));
        header->addStretch();
        // Each header button gets its object name, translated text, colour, fixed width and
        // tooltip, and is appended right of the stretch in call order.
        auto add_btn = [&](const char* name, const char* key, const char* colour, int width, const char* tip) {
            auto* b = btn(ui::tq(key), colour, width);
            b->setObjectName(name);
            b->setToolTip(ui::tq(tip));
            header->addWidget(b);
            return b;
        };
        auto* import_b = add_btn("ed_theme_import", "ed_btn_theme_import", C::CYAN, 160, "ed_theme_tip_import");
        auto* export_b = add_btn("ed_theme_export", "ed_btn_theme_export", C::YELLOW, 160, "ed_theme_tip_export");
        auto* apply_b = add_btn("ed_theme_apply", "ed_btn_apply", C::GREEN, 140, "ed_theme_tip_apply");
        auto* reset_b = add_btn("ed_theme_reset_all", "ed_btn_reset_all", C::RED, 100, "ed_theme_tip_reset_all");
        root->addLayout(header);
        auto* notice = lbl(ui::tq("ed_theme_notice"), C::GRAY3, 10);
        notice->setWordWrap(true);
        root->addWidget(notice);
        root->addWidget(sep());

        // The scroll area joins the page before its content does: the content
        // is then styled once, under the editor's sheet, instead of first
        // under the application's alone and again when the page takes it.
        auto* scroll = new QScrollArea;
        // Resizable so the body widens with the page instead of keeping its own hinted width.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        set_look(scroll, "ed_bare");
        root->addWidget(scroll, 1);
        auto* body = new QWidget;
        auto* col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(12);

        // The saved theme with defaults filled in; every widget below starts from these values.
        const Json current = ui::get_current_theme();
        const auto values = theme_widget_values(current, ui::theme_defaults());
        // Building each group fills fields_ and order_; its set_colour calls reach update_preview
        // while preview_ is still null, which is why update_preview checks for it.
        for (const auto& group : colour_groups()) col->addWidget(build_group(group, values));
        col->addWidget(build_typography(values));
        col->addWidget(build_preview());
        col->addStretch();
        scroll->setWidget(body);

        connect(import_b, &QPushButton::clicked, this, ui::guarded("editor", [this] { import_theme(); }));
        connect(export_b, &QPushButton::clicked, this, ui::guarded("editor", [this] { export_theme(); }));
        connect(apply_b, &QPushButton::clicked, this, ui::guarded("editor", [this] { apply_theme(); }));
        connect(reset_b, &QPushButton::clicked, this, ui::guarded("editor", [this] { reset_all(); }));
        // Called after build_typography, because set_family writes to font_label_, which exists
        // only from then on.
        set_family(QString::fromStdString(values.font_family), true);
        // The first call that actually paints the preview, since preview_ has only now been built.
        update_preview();
    }

private:
    // The two widgets showing one colour; the hex field holds the value, and the swatch only
    // mirrors it.
    struct Field {
        Swatch* swatch = nullptr;
        QLineEdit* hex = nullptr;
    };

    QWidget* build_group(const ColourGroup& group, const ThemeWidgetValues& values) {
        auto* box = new QGroupBox(ui::tq(group.title).replace("&", "&&"));  // "&" as written, not a shortcut mark
        set_look(box, "ed_group");
        // Columns: 0 swatch, 1 captions, 2 hex field, 3 reset. Only column 1 stretches, so extra
        // width goes to the captions.
        auto* grid = new QGridLayout(box);
        grid->setSpacing(6);
        grid->setContentsMargins(10, 14, 10, 10);
        grid->setColumnStretch(1, 1);
        std::vector<Captions::Line> captions;
        int r = 0;
        for (const auto& row : group.rows) {
            const QString key = row.key;
            Field f;
            f.swatch = new Swatch;
            f.swatch->setObjectName("ed_theme_swatch_" + key);
            f.swatch->setToolTip(ui::tq("ed_theme_tip_swatch"));
            f.hex = new QLineEdit;
            f.hex->setObjectName("ed_theme_hex_" + key);
            // Seven characters, just enough for "#RRGGBB".
            f.hex->setMaxLength(7);
            set_look(f.hex, "ed_hex");
            f.hex->setFixedWidth(hex_width(f.hex));
            // The default is shown in the reset button's tooltip; the reset itself looks it up
            // again when clicked.
            const QString def = default_of(key);
            auto* reset = reset_button(ui::tq("ed_theme_tip_reset", {{"colour", def.toStdString()}}));
            reset->setObjectName("ed_theme_reset_" + key);
            grid->addWidget(f.swatch, r, 0);
            captions.push_back({ui::tq(row.name), ui::tq(row.desc)});
            grid->addWidget(f.hex, r, 2);
            grid->addWidget(reset, r, 3);
            ++r;
            // Registered before any set_colour, since set_colour and hex_changed look the key up
            // with at(), which throws for unknown keys.
            fields_[key.toStdString()] = f;
            // order_ keeps the table's order; fields_ is a map and would iterate alphabetically.
            order_.push_back(key.toStdString());
            // textChanged fires for each keystroke and for each setText that changes the text, so
            // swatch and preview follow typing.
            connect(f.hex, &QLineEdit::textChanged, this,
                    ui::guarded("editor", [this, key](const QString&) { hex_changed(key); }));
            connect(f.swatch, &QPushButton::clicked, this, ui::guarded("editor", [this, key] { pick(key); }));
            connect(reset, &QPushButton::clicked, this, ui::guarded("editor", [this, key] {
                set_colour(key, default_of(key).toUpper());
            }));
            // After the connections, so the initial value also paints the swatch.
            set_colour(key, colour_of(values, key));
        }
        (new Captions(grid, 1, std::move(captions), grid->spacing()))->place();
        return box;
    }

    QWidget* build_typography(const ThemeWidgetValues& values) {
        auto* box = new QGroupBox(ui::tq("ed_theme_typography"));
        set_look(box, "ed_group");
        auto* grid = new QGridLayout(box);
        grid->setSpacing(8);
        grid->setContentsMargins(10, 14, 10, 10);
        // Column 0 holds the captions and stretches; the controls in columns 1 to 3 keep their
        // fixed widths.
        grid->setColumnStretch(0, 1);
        (new Captions(grid, 0,
                      {{ui::tq("ed_ui_font"), ui::tq("ed_theme_font_hint")},
                       {ui::tq("ed_theme_size"), ui::tq("ed_theme_size_hint")}},
                      grid->spacing()))
            ->place();

        font_label_ = new QLabel;
        font_label_->setObjectName("ed_theme_font_label");
        font_label_->setTextFormat(Qt::PlainText);
        font_label_->setFixedWidth(200);
        set_look(font_label_, "ed_font_name");
        grid->addWidget(font_label_, 0, 1);
        auto* pick_b = btn(ui::tq("ed_btn_font_pick"), C::GRAY3, 160);
        pick_b->setObjectName("ed_theme_font_pick");
        grid->addWidget(pick_b, 0, 2);
        auto* font_reset = reset_button();
        font_reset->setObjectName("ed_theme_font_reset");
        grid->addWidget(font_reset, 0, 3);

        slider_ = new QSlider(Qt::Horizontal);
        slider_->setObjectName("ed_theme_size");
        // The slider clamps any value set on it into this range.
        slider_->setRange(kThemeFontMin, kThemeFontMax);
        slider_->setFixedWidth(180);
        set_look(slider_, "ed_size");
        grid->addWidget(slider_, 1, 1);
        size_label_ = lbl({}, C::ORANGE, 11, true);
        size_label_->setObjectName("ed_theme_size_value");
        size_label_->setFixedWidth(35);
        grid->addWidget(size_label_, 1, 2);
        auto* size_reset = reset_button();
        size_reset->setObjectName("ed_theme_size_reset");
        grid->addWidget(size_reset, 1, 3);

        // Only the label follows the slider; update_preview uses fixed pixel sizes, so moving the
        // slider leaves the preview unchanged.
        connect(slider_, &QSlider::valueChanged, this,
                ui::guarded("editor", [this](int v) { size_label_->setText(QString::number(v) + "px"); }));
        slider_->setValue(values.font_size);
        // Set directly as well: if setValue does not change the value, valueChanged never fires
        // and the label would stay empty.
        size_label_->setText(QString::number(slider_->value()) + "px");
        connect(pick_b, &QPushButton::clicked, this, ui::guarded("editor", [this] { pick_font(); }));
        connect(font_reset, &QPushButton::clicked, this, ui::guarded("editor", [this] {
            // The reset shows the default family's name in the editor's font, not in the family
            // itself, unlike set_family's other callers.
            set_family(kThemeFontFamilyDefault, false);
            update_preview();
        }));
        connect(size_reset, &QPushButton::clicked, this,
                ui::guarded("editor", [this] { slider_->setValue(kThemeFontDefault); }));
        return box;
    }

    QWidget* build_preview() {
        auto* box = new QGroupBox(ui::tq("ed_ui_preview"));
        set_look(box, "ed_group");
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(10, 14, 10, 10);
        // From here on update_preview no longer returns early.
        preview_ = new ThemePreview;
        row->addWidget(preview_);
        auto* hint = lbl(ui::tq("ed_ui_preview_hint") + "\n" + ui::tq("ed_theme_apply_hint") + "\n" +
                             ui::tq("ed_theme_restart_hint"),
                         C::GRAY3, 10);
        hint->setWordWrap(true);
        row->addWidget(hint, 1);
        return box;
    }

    // A key the table has no colour for shows white.
    static QString unknown_colour() { return QColor(Qt::white).name(QColor::HexRgb).toUpper(); }
    // A key missing from the defaults, or mapped to something other than a string, falls back to
    // white.
    static QString default_of(const QString& key) {
        const Json& d = ui::theme_defaults();
        const auto it = d.find(key.toStdString());
        return it != d.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : unknown_colour();
    }
    // Linear scan of the value pairs; the first matching key wins, and a key without an entry
    // shows white.
    static QString colour_of(const ThemeWidgetValues& v, const QString& key) {
        for (const auto& [k, c] : v.colours)
            if (k == key.toStdString()) return QString::fromStdString(c);
        return unknown_colour();
    }
    // Throws if the key has no field; callers pass only keys from order_ or the table.
    QString hex(const std::string& key) const { return fields_.at(key).hex->text(); }

    void set_colour(const QString& key, const QString& colour) {
        // Also needed when the text does not change: setText then emits no textChanged, and the
        // explicit call below still refreshes swatch and preview. When it does change, hex_changed
        // runs twice.
        fields_.at(key.toStdString()).hex->setText(colour);  // the swatch follows through hex_changed
        hex_changed(key);
    }

    // Text that theme_colour rejects, such as a half-typed "#FF", leaves the swatch on its last
    // good colour, while the preview falls back to the default for that key.
    void hex_changed(const QString& key) {
        const Field& f = fields_.at(key.toStdString());
        if (const auto c = theme_colour(f.hex->text().toStdString()))
            f.swatch->set_colour(QString::fromStdString(*c));
        update_preview();
    }

    void pick(const QString& key) {
        // A leading '#' is added so a value typed as "FF8800" still opens the dialog on that
        // colour.
        QString start = hex(key.toStdString()).trimmed();
        if (!start.startsWith('#')) start.prepend('#');
        QColorDialog dlg(QColor(start), this);
        dlg.setObjectName("ed_theme_colour_dialog");
        dlg.setWindowTitle(ui::tq("ed_theme_pick_title", {{"key", key.toStdString()}}));
        // The dialog offers an alpha channel, but HexRgb below writes only red, green and blue, so
        // any chosen alpha is dropped.
        dlg.setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        // Cancelling leaves the field as it was.
        if (dlg.exec() != QDialog::Accepted) return;
        const QColor chosen = dlg.selectedColor();
        if (!chosen.isValid()) return;
        set_colour(key, chosen.name(QColor::HexRgb).toUpper());
    }

    // Stores the family used by collect and the preview. in_own_family draws the label in that
    // family; otherwise the label uses the editor's font. The two spaces indent the name inside
    // the label.
    void set_family(const QString& family, bool in_own_family) {
        family_ = family;
        font_label_->setText("  " + family);
        QFont f(in_own_family ? family : editor_font());
        font_label_->setFont(f);
    }

    // Only the chosen family is kept; the size and style picked in the dialog are ignored, and the
    // size stays the slider's.
    void pick_font() {
        QFontDialog dlg(QFont(family_), this);
        dlg.setObjectName("ed_theme_font_dialog");
        dlg.setOption(QFontDialog::DontUseNativeDialog);
        if (dlg.exec() != QDialog::Accepted) return;
        const QString family = dlg.selectedFont().family();
        if (family.isEmpty()) return;
        set_family(family, true);
        update_preview();
    }

    // Reads the typed text straight from the fields, so the preview shows unsaved values. Any key
    // without a field, or whose text is not a plain "#RRGGBB" colour, shows its default.
    void update_preview() {
        if (!preview_) return;
        auto colour = [this](const char* key) {
            const auto it = fields_.find(key);
            if (it == fields_.end()) return default_of(key);
            return plain_colour(it->second.hex->text()).value_or(default_of(key));
        };
        // Title 13 and text 11 pixels, both passed through ui::sc, in the family being edited.
        QFont title(family_);
        title.setPixelSize(ui::sc(13));
        title.setBold(true);
        QFont text(family_);
        text.setPixelSize(ui::sc(11));
        preview_->show_theme({QColor(colour("BG")), QColor(colour("BORDER")), QColor(colour("ORANGE")),
                              QColor(colour("WHITE")),
                              {QColor(colour("ORANGE")), QColor(colour("CYAN")), QColor(colour("GREEN"))}},
                             title, text);
    }

    // Passes every field's raw text in table order together with the family and slider size; what
    // collect_theme makes of text that is not a colour is its own concern.
    Json collect() const {
        std::vector<std::pair<std::string, std::string>> typed;
        for (const auto& key : order_) typed.emplace_back(key, hex(key).toStdString());
        return collect_theme(typed, family_.toStdString(), slider_->value());
    }

    // Keys in v without a field are skipped, and fields without a key in v keep their current
    // text. The preview is refreshed once more after the font changes, which set_colour does not
    // cover.
    void set_widgets(const ThemeWidgetValues& v) {
        for (const auto& [key, colour] : v.colours)
            if (fields_.count(key)) set_colour(QString::fromStdString(key), QString::fromStdString(colour));
        set_family(QString::fromStdString(v.font_family), true);
        slider_->setValue(v.font_size);
        update_preview();
    }

    // Saving comes first; if it throws, the error is shown and nothing is reloaded. Only after a
    // save succeeds is the theme reloaded, the application font set from the live family at
    // sc(13), and the global sheet applied again.
    void apply_theme() {
        try {
            ui::save_theme(collect());
        } catch (const std::exception& e) {
            show_save_error(this, "ui_theme.json", e.what());
            return;
        }
        ui::load_theme();
        QFont font(ui::live().FONT_FAMILY);
        font.setPixelSize(ui::sc(13));
        QApplication::setFont(font);
        ui::apply_global_qss();
        QMessageBox::information(this, ui::tq("ed_theme_saved_title"),
                                 ui::tq("ed_theme_saved_text") + "\n\n" + ui::tq("ed_theme_saved_full") + "\n" +
                                     ui::tq("ed_theme_saved_restart"));
    }

    // Nothing changes unless the player confirms. The stored theme is reset first, and the widgets
    // change only if that succeeds.
    void reset_all() {
        if (!ui::ask_first(this, {ui::tq("ed_theme_reset_q_title"), ui::tq("ed_theme_reset_q"), ui::tq("ed_btn_reset_yes")}))
            return;
        try {
            ui::reset_theme();
        } catch (const std::exception& e) {
            show_save_error(this, "ui_theme.json", e.what());
            return;
        }
        // An empty object merged with the defaults gives every colour, the family and the size
        // their default values.
        set_widgets(theme_widget_values(Json::object(), ui::theme_defaults()));
    }

    void export_theme() {
        // Collected before the file dialog opens, so the export holds the values as they were when
        // the button was clicked.
        const Json theme = collect();
        const auto picked = pick_file(this, ui::tq("ed_theme_export_title"), ui::tq("ed_theme_filter"), true,
                                      QDir::currentPath(), kThemeExportName);
        if (!picked) return;
        // The written path is theme_export_path's result for the picked name, and that path is
        // what the success message shows.
        const auto path = theme_export_path(picked->toStdString());
        try {
            // Today's date is passed in ISO form next to the theme.
            write_theme_export(path, theme, QDate::currentDate().toString(Qt::ISODate).toStdString());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, ui::tq("ed_dlg_error"),
                                 ui::tq("ed_export_failed") + ":\n" + QString::fromStdString(e.what()));
            return;
        }
        QMessageBox::information(this, ui::tq("ed_theme_exported_title"),
                                 ui::tq("ed_theme_exported_at") + "\n" + QString::fromStdString(path.string()) +
                                     "\n\n" + ui::tq("ed_theme_exported_share"));
    }

    void import_theme() {
        const auto picked =
            pick_file(this, ui::tq("ed_theme_import_title"), ui::tq("ed_theme_filter"), false, QDir::currentPath());
        if (!picked) return;
        // values is filled only inside the try block; a failure or a file that is not a theme
        // returns before any widget is touched.
        const std::filesystem::path path = picked->toStdString();
        ThemeWidgetValues values;
        try {
            // The whole file is checked before any widget changes.
            const Json data = read_theme_import(path);
            if (!holds_theme_key(data)) {
                QMessageBox::warning(this, ui::tq("ed_theme_invalid_title"), ui::tq("ed_theme_invalid"));
                return;
            }
            values = theme_widget_values(data, ui::theme_defaults());
        } catch (const std::exception& e) {
            QMessageBox::warning(this, ui::tq("ed_dlg_error"),
                                 ui::tq("ed_import_failed") + ":\n" + QString::fromStdString(e.what()));
            return;
        }
        // Only the widgets change; the player must still press apply for the game to use the
        // imported theme.
        set_widgets(values);
        QMessageBox::information(this, ui::tq("ed_theme_imported_title"),
                                 ui::tq("ed_theme_imported", {{"name", path.filename().string()}}) + "\n\n" +
                                     ui::tq("ed_theme_imported_apply"));
    }

    // One entry per colour key, filled by build_group.
    std::map<std::string, Field> fields_;
    // The colour keys in the table's order, used by collect.
    std::vector<std::string> order_;
    // The family being edited, shown by font_label_ and used by the preview and collect.
    QString family_ = kThemeFontFamilyDefault;
    QLabel* font_label_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* size_label_ = nullptr;
    ThemePreview* preview_ = nullptr;
};

}  // namespace

// The page is given to parent, which owns it from here on.
QWidget* build_theme_page(QWidget* parent) { return new ThemePage(parent); }

}  // namespace tv::editor
