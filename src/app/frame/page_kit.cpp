/*
 * Builders pages use for styled widgets. The kind, variant and accent properties select
 * style-sheet rules, and set_variant repolishes so that a change shows. A tab bar caches tab sizes
 * in one table shared by all its instances. LazyList builds rows in chunks as the view nears a
 * blank placeholder sized for the rows not yet built. The action buttons run an action, show its
 * outcome, refresh the top bar and switch to a tab.
 */
#include "app/frame/page_kit.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QPushButton>
#include <QScrollArea>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/action.hpp"

namespace tv::ui {

// Only sets properties: a widget already polished keeps its look until it is repolished, as
// restyle_kind and set_variant do. An empty variant leaves any existing variant in place.
void set_kind(QWidget* w, const char* kind, const QString& variant) {
    w->setProperty("kind", QString::fromLatin1(kind));
    if (!variant.isEmpty()) w->setProperty("variant", variant);
}

void restyle_kind(QWidget* w, const char* kind, const QString& variant) {
    set_kind(w, kind, variant);
    w->setStyleSheet({});  // repolishes with the new kind
}

void set_variant(QWidget* w, const QString& variant) {
    w->setProperty("variant", variant);
    // Unpolish, then polish, so that rules selecting on the variant property are matched again.
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

// No repolish here; NavBar::restyle follows it with set_variant, which repolishes.
void set_accent(QWidget* w, const std::string& colour_name) { w->setProperty("accent", q(colour_name)); }

QVBoxLayout* page_column(QWidget* page, int margin, int spacing) {
    auto* col = new QVBoxLayout(page);
    col->setContentsMargins(margin, margin, margin, margin);
    col->setSpacing(spacing);
    return col;
}

QVBoxLayout* scroll_column(QVBoxLayout* column, int spacing) {
    QVBoxLayout* inner = nullptr;
    // The scroll area takes stretch 1 so it fills the column's spare height; the caller adds rows
    // to the returned inner column.
    column->addWidget(scroll_area_column(inner, spacing), 1);
    return inner;
}

QLabel* page_header(QVBoxLayout* column, const QString& title, const QString& colour) {
    // The separator goes below the title here, while section_header puts it above.
    QLabel* l = make_label(title, colour, 15, true);
    column->addWidget(l);
    column->addWidget(make_sep(colour));
    return l;
}

QLabel* section_header(QVBoxLayout* column, const QString& title, const QString& colour, int size) {
    column->addWidget(make_sep());
    QLabel* l = make_label(title, colour, size, true);
    column->addWidget(l);
    return l;
}

namespace {

// Remembers each tab's size by everything the style's rules for it read: the
// text and font, the tab's place in the row (first, last, selected, beside
// the selected one), and the sheets and names the rules are matched by.
class MeasuredTabBar final : public QTabBar {
public:
    explicit MeasuredTabBar(QWidget* parent) : QTabBar(parent) { setElideMode(Qt::ElideNone); }

protected:
    QSize tabSizeHint(int index) const override {
        // Tabs with an icon or side buttons are measured by Qt each time, since the key does not
        // cover them.
        if (!tabIcon(index).isNull() || tabButton(index, LeftSide) || tabButton(index, RightSide))
            return QTabBar::tabSizeHint(index);
        ensurePolished();  // the style sheet sets the font
        const int current = currentIndex();
        const int last = count() - 1;
        // Bits 0–4 hold the tab's place, bits 5–9 the shape, bit 10 document mode and bit 11
        // expanding. Example: tab 2 of 4 with tab 1 current, shape 0, expanding on gives 8 + 2048
        // = 2056.
        const int place = (index == current) | (index == 0) << 1 | (index == last) << 2 | (index - 1 == current) << 3 |
                          (index + 1 == current) << 4 | int(shape()) << 5 | documentMode() << 10 | expanding() << 11;
        const QWidget* owner = parentWidget();
        // The style's address tells styles apart, so a style change misses the cache.
        Key k{tabText(index), font(), place, look_of(owner), size_t(quintptr(style()))};
        auto& cache = sizes();
        if (auto it = cache.constFind(k); it != cache.constEnd()) return *it;
        const QSize size = QTabBar::tabSizeHint(index);
        // One table serves every tab bar; past 2000 entries it is emptied whole and refilled as
        // tabs are measured.
        if (cache.size() > 2000) cache.clear();
        cache.insert(std::move(k), size);
        return size;
    }

    // Qt's own measures each text to elide it, at every paint and layout,
    // even when nothing may be elided; these tabs never elide, so the text
    // goes in as it is. Everything else as Qt fills it.
    void initStyleOption(QStyleOptionTab* option, int index) const override {
        if (!option || index < 0 || index >= count()) return;
        option->initFrom(this);
        // Focus and hover are cleared and then set again from this bar's own state below.
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        option->rect = tabRect(index);
        const int current = currentIndex();
        option->row = 0;
        // pressed_ comes from mousePressEvent.
        if (index == pressed_) option->state |= QStyle::State_Sunken;
        if (index == current) option->state |= QStyle::State_Selected;
        if (index == current && hasFocus()) option->state |= QStyle::State_HasFocus;
        if (!isTabEnabled(index)) option->state &= ~QStyle::State_Enabled;
        if (isActiveWindow()) option->state |= QStyle::State_Active;
        if (hovering_ && option->rect.contains(hover_)) option->state |= QStyle::State_MouseOver;
        option->shape = shape();
        option->text = tabText(index);
        if (const QColor colour = tabTextColor(index); colour.isValid())
            option->palette.setColor(foregroundRole(), colour);
        option->icon = tabIcon(index);
        option->iconSize = iconSize();
        const QWidget* left = tabButton(index, LeftSide);
        const QWidget* right = tabButton(index, RightSide);
        option->leftButtonSize = left ? left->size() : QSize();
        option->rightButtonSize = right ? right->size() : QSize();
        option->documentMode = documentMode();
        if (index > 0 && index - 1 == current)
            option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
        else if (index + 1 < count() && index + 1 == current)
            option->selectedPosition = QStyleOptionTab::NextIsSelected;
        else
            option->selectedPosition = QStyleOptionTab::NotAdjacent;
        // position counts only visible tabs: with tab 0 hidden and tabs 1 and 2 shown, tab 1 is
        // Beginning and tab 2 is End.
        int first = 0;
        while (first < count() && !isTabVisible(first)) ++first;
        int last = count() - 1;
        while (last >= 0 && !isTabVisible(last)) --last;
        if (index == first)
            option->position = index == last ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Beginning;
        else
            option->position = index == last ? QStyleOptionTab::End : QStyleOptionTab::Middle;
        if (const auto* tabs = qobject_cast<const QTabWidget*>(parentWidget())) {
            option->features |= QStyleOptionTab::HasFrame;
            if (tabs->cornerWidget(Qt::TopLeftCorner) || tabs->cornerWidget(Qt::BottomLeftCorner))
                option->cornerWidgets |= QStyleOptionTab::LeftCornerWidget;
            if (tabs->cornerWidget(Qt::TopRightCorner) || tabs->cornerWidget(Qt::BottomRightCorner))
                option->cornerWidgets |= QStyleOptionTab::RightCornerWidget;
        }
        option->tabIndex = index;
    }

    // The pressed and hovered tab, which Qt keeps to itself.
    bool event(QEvent* e) override {
        // The base class handles the event first; the hover point is recorded afterwards.
        const bool done = QTabBar::event(e);
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverMove) {
            hovering_ = true;
            hover_ = static_cast<QHoverEvent*>(e)->position().toPoint();
        } else if (e->type() == QEvent::HoverLeave) {
            hovering_ = false;
        }
        return done;
    }
    void mousePressEvent(QMouseEvent* e) override {
        QTabBar::mousePressEvent(e);
        if (e->button() == Qt::LeftButton) {
            const int at = tabAt(e->position().toPoint());
            // A press on no tab or on a disabled tab leaves no tab pressed.
            pressed_ = at >= 0 && isTabEnabled(at) ? at : -1;
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QTabBar::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton) pressed_ = -1;
    }

private:
    int pressed_ = -1;
    bool hovering_ = false;
    QPoint hover_;

    struct Key {
        QString text;
        QFont font;
        int place;
        size_t look;
        size_t style;
        bool operator==(const Key& o) const {
            return place == o.place && look == o.look && style == o.style && text == o.text && font == o.font;
        }
        // The hash covers only the text, place and look; keys that differ in font or style share a
        // bucket and are told apart by operator==.
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.place, k.look); }
    };

    // The sheets and names the tab rules are matched by.
    size_t look_of(const QWidget* owner) const {
        // Covers the application's sheet, this bar's sheet, name and kind, and the owner's sheet,
        // name, kind and variant.
        size_t h = qHashMulti(0, qApp->styleSheet(), styleSheet(), objectName(), property("kind").toString());
        if (owner)
            h = qHashMulti(h, owner->styleSheet(), owner->objectName(), owner->property("kind").toString(),
                           owner->property("variant").toString());
        return h;
    }

    static QHash<Key, QSize>& sizes() {
        static QHash<Key, QSize> cache;
        return cache;
    }
};

class MeasuredTabs final : public QTabWidget {
public:
    // The bar is set before any tab is added, so every tab is measured by MeasuredTabBar.
    MeasuredTabs() { setTabBar(new MeasuredTabBar(this)); }
};

}  // namespace

QTabWidget* inner_tabs(const QString& object_name, const char* kind) {
    auto* tabs = new MeasuredTabs;
    tabs->setObjectName(object_name);
    set_kind(tabs, kind);
    return tabs;
}

QFrame* card(const QString& object_name, const char* kind, const QString& variant) {
    auto* f = new KindFrame;
    f->setObjectName(object_name);
    set_kind(f, kind, variant);
    return f;
}

QScrollArea* scroll_area_column(QVBoxLayout*& column, int spacing, int margin_x, int margin_y) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    set_kind(scroll, "page_scroll");
    auto* inner = new QWidget;
    set_kind(inner, "transparent");
    column = new QVBoxLayout(inner);
    column->setContentsMargins(margin_x, margin_y, margin_x, margin_y);
    column->setSpacing(spacing);
    scroll->setWidget(inner);
    return scroll;
}

QFrame* accent_card(const QString& object_name, const std::string& accent) {
    QFrame* f = card(object_name);
    set_accent(f, accent);
    return f;
}

QHBoxLayout* stat_row(const QString& label, const QString& value, const QString& label_colour,
                      const QString& value_colour, int size) {
    auto* row = new QHBoxLayout;
    row->addWidget(make_label(label, label_colour, size, false, false));
    row->addStretch();
    row->addWidget(make_label(value, value_colour, size, true, false));
    return row;
}

QProgressBar* meter(double share, const std::string& accent, int height) {
    auto* b = new QProgressBar;
    b->setRange(0, 100);
    // The share is clamped to 0..1 and rounded to a percent: 0.374 gives 37, 0.375 gives 38 and
    // 1.7 gives 100.
    b->setValue(int(std::clamp(share, 0.0, 1.0) * 100.0 + 0.5));
    b->setTextVisible(false);
    b->setFixedHeight(height);
    set_kind(b, "meter");
    set_accent(b, accent);
    return b;
}

QHBoxLayout* progress_row(const QString& caption, double share, const std::string& accent, const QString& value,
                          int caption_width, int bar_height) {
    auto* row = new QHBoxLayout;
    QLabel* cap = make_label(caption, pal().GRAY3, 11, false, false);
    cap->setFixedWidth(caption_width);
    row->addWidget(cap);
    row->addWidget(meter(share, accent, bar_height), 1);
    // The value text takes the accent's palette colour; an empty value adds no label.
    if (!value.isEmpty()) row->addWidget(make_label(value, colour_named(accent), 11, true, false));
    return row;
}

QLabel* key_badge(const Json& track, double skill_djing, bool has_harmonic_mix) {
    return _key_badge(track, skill_djing, has_harmonic_mix);
}

QLabel* tag_label(const QString& text, const QString& colour, int size, const QString& variant) {
    QLabel* l = make_label(text, colour, size, true, false);
    const FixedLooks& k = looks();
    // The label's own sheet would paint over a kind's background: the tag's
    // look is added to it here.
    if (variant == "own")
        l->setStyleSheet(l->styleSheet() + QString("background:%1;border:1px solid %2;").arg(k.OWN_TAG_BG, colour));
    else if (variant == "remix")
        l->setStyleSheet(l->styleSheet() + QString("background:%1;").arg(k.REMIX_TAG_BG));
    else if (variant == "solid")  // the colour fills the tag, the text is black
        l->setStyleSheet(l->styleSheet() +
                         QString("background:%1;color:%2;border-radius:3px;padding:1px 6px;").arg(colour, pal().BLACK));
    // Any other variant, the empty one included, leaves the label as make_label styled it.
    return l;
}

// Appended, so the colour and size from make_label stay.
void set_italic(QLabel* label) { label->setStyleSheet(label->styleSheet() + " font-style: italic;"); }

void set_padding(QPushButton* button, const QString& padding) {
    // Wrapped in a QPushButton selector and appended to the sheet the button already has.
    button->setStyleSheet(button->styleSheet() + QString("QPushButton{padding:%1;}").arg(padding));
}

void fit_to_content(QWidget& w) {
    // Polishing first makes style-sheet fonts count in the size hint; activating the layout makes
    // its hint current.
    w.ensurePolished();
    QLayout* l = w.layout();
    if (l) l->activate();
    // A widget already resized keeps at least its size, otherwise its minimum size; either grows
    // to the size hint and is then capped by the maximum size.
    QSize s = (w.testAttribute(Qt::WA_Resized) ? w.size() : w.minimumSize()).expandedTo(w.sizeHint());
    if (l && l->hasHeightForWidth()) s.setHeight(std::max(s.height(), l->totalHeightForWidth(s.width())));
    w.resize(s.boundedTo(w.maximumSize()));
}

void restyle_label(QLabel* label, const QString& colour, int size, bool bold, bool family) {
    // Replaces the label's whole sheet, so anything set_italic or tag_label appended is lost.
    label->setStyleSheet(QString("color:%1; font-size:%2px; font-weight:%3; background:transparent;%4")
                             .arg(colour)
                             .arg(sc(size))
                             .arg(bold ? "bold" : "normal")
                             .arg(family ? QStringLiteral(" font-family: \"Courier New\";") : QString()));
}

LazyList::LazyList(QWidget* parent) : ScrollWidget(parent) {
    // A scroll or a range change each asks whether more rows are due.
    auto fill = guarded("LazyList.scroll", [this] { fill_view(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, fill);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, fill);
}

void LazyList::set_rows(size_t count, RowMaker make, size_t chunk) {
    // Nothing is built while the old rows go: hiding the row that has the
    // focus can scroll the list, and a row made then would read the old
    // count against the page's new rows.
    rest_ = nullptr;
    count_ = 0;
    built_ = 0;
    // A row that has the focus hands it to the list before it goes: Qt
    // would pass it on to the next row and scroll the list, and the page
    // around it, to show that one, so the next click hits another record.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) setFocus(Qt::OtherFocusReason);
    clear();
    make_ = std::move(make);
    count_ = count;
    // A chunk of 0 becomes 1, so every add_rows call builds at least one row.
    chunk_ = std::max<size_t>(1, chunk);
    // An empty list leaves rest_ null, so fill_view and extend do nothing until rows are set
    // again.
    if (count == 0) return;
    // The blank stands in for rows not built yet, so the scroll bar shows the whole list's length
    // from the start.
    rest_ = new QWidget;
    rest_->setObjectName("lazy_rest");
    add(rest_);
    add_rows(chunk_);
}

void LazyList::fill_view() {
    // filling_ stops re-entry: building rows changes the range, whose signal calls fill_view
    // again.
    if (!rest_ || built_ >= count_ || filling_) return;
    // Where the blank starts, from the rows before it: the layout may not
    // have placed it yet.
    // Rows a page has hidden take no room (a row not shown yet is not hidden by it).
    int shown = int(built_);
    for (int i = 0, end = column()->indexOf(rest_); i < end; ++i)
        if (QWidget* w = column()->itemAt(i)->widget(); w && w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            --shown;
    // Example: 20 rows shown, rows 30 px high and 4 px spacing put the blank's top at 20 × 34 =
    // 680.
    const int rest_top = shown * (row_height_ + column()->spacing());
    const int view_bottom = verticalScrollBar()->value() + viewport()->height();
    // With the scroll bar at 300 and a 400 px viewport the view ends at 700; a blank at 680 is
    // built into, and one at 800 > 730 waits.
    if (rest_top > view_bottom + row_height_) return;
    filling_ = true;
    add_rows(chunk_);
    filling_ = false;
    // Once the new rows are laid out, the blank may still be in view (the
    // list was dragged to its end): look again.
    QTimer::singleShot(0, this, guarded("LazyList.fill", [this] { fill_view(); }));
}

void LazyList::place(QWidget* row) {
    // Rows go in before the blank, so it stays last. Each row maker is expected to call place;
    // placed_ records the row it placed.
    column()->insertWidget(column()->indexOf(rest_), row);
    placed_ = row;
}

void LazyList::add_rows(size_t count) {
    const size_t until = std::min(count_, built_ + count);
    for (size_t i = built_; i < until; ++i) {
        placed_ = nullptr;
        make_(i);
        // The first placed row's hint height stands for every row in later estimates; while no
        // maker calls place, it stays 0.
        if (row_height_ == 0 && placed_) row_height_ = placed_->sizeHint().height();
    }
    built_ = until;
    size_rest();
}

void LazyList::size_rest() {
    const int rest = int(count_ - built_);
    // Example: 5 rows left at 30 px with 4 px spacing give 150 + 16 = 166 px.
    rest_->setFixedHeight(rest == 0 ? 0 : rest * row_height_ + (rest - 1) * column()->spacing());
    rest_->setVisible(rest > 0);
}

void LazyList::extend(size_t count) {
    // extend only grows a list that set_rows already started with rows.
    if (!rest_ || count == 0) return;
    count_ += count;
    size_rest();
    fill_view();
}

void show_outcome(PageContext& ctx, const Outcome& outcome) {
    // An outcome with an empty key shows nothing.
    if (!outcome.key.empty()) ctx.set_msg(q(outcome.text()), colour_named(outcome.colour));
}

void answer(PageContext& ctx, const std::string& tab_id, const Outcome& outcome, std::optional<std::string> sub_tab) {
    show_outcome(ctx, outcome);
    ctx.update_topbar();
    // The message and top bar are updated first, then the tab is shown again without force,
    // opening sub_tab if one is given.
    ctx.switch_tab(tab_id, false, std::move(sub_tab));
}

QPushButton* action_button(const QString& text, PageContext& ctx, const std::string& tab_id,
                           std::function<Outcome()> action, bool primary) {
    // Only a pointer is kept, so the context has to outlive the button.
    PageContext* c = &ctx;
    auto run = [c, tab_id, action = std::move(action)] { answer(*c, tab_id, action()); };
    return primary ? orange_btn(text, run) : dark_btn(text, run);
}

QPushButton* asking_action_button(const QString& text, PageContext& ctx, const std::string& tab_id,
                                  std::function<Refusal()> check, std::function<Question()> question,
                                  std::function<Outcome()> action, bool primary) {
    PageContext* c = &ctx;
    auto run = [c, tab_id, check = std::move(check), question = std::move(question), action = std::move(action)] {
        // check and question are both evaluated before go_ahead runs.
        if (go_ahead(*c, check(), question())) answer(*c, tab_id, action());
    };
    return primary ? orange_btn(text, run) : dark_btn(text, run);
}

bool go_ahead(PageContext& ctx, const Refusal& refusal, const Question& question) {
    // When the refusal converts to true, this returns true with no dialog; otherwise ask_first's
    // answer decides.
    return refusal || ask_first(ctx.dialog_parent(), question);
}

// Pending paints and timers run, while clicks and key presses wait in the queue.
void repaint_without_input() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace tv::ui
