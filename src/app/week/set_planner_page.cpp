/*
 * Builds the set planner, where a player picks one of their bookings, edits a working copy of that
 * booking's set and adds records from a library panel filtered by search text and one music style.
 * The constructor lays out the chooser and two panels, then `choose_booking` loads the set copy
 * and the venue profile and refreshes both panels. Each change to the set or the filter rebuilds
 * the affected list. Cards are drawn partly by two painted widgets, `RecordFigures` and
 * `RecordMarks`, sized from `CardMetrics`, which are measured from real kit labels once per text
 * scale and font. Nothing reaches the player's stored set until Save or Clear.
 */
#include "app/week/set_planner_page.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/marquee_label.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/scroll_widget.hpp"
#include "app/frame/theme.hpp"
#include "app/week/planning_pages.hpp"
#include "core/content/venues.hpp"
#include "core/economy/set_scoring.hpp"
#include "core/game/game_state.hpp"
#include "core/game/set_actions.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Returns "?" for a non-object, a missing key, a non-string value or an empty string, so a card
// always has text to show.
QString field(const Json& t, const char* key) {
    if (!t.is_object()) return "?";
    const auto it = t.find(key);
    return it != t.end() && it->is_string() && !it->get<std::string>().empty() ? q(it->get<std::string>()) : "?";
}

// A missing or non-numeric "hype" counts as 0, which `RecordFigures` paints as "HYPE 0%" in red.
double hype(const Json& t) {
    if (!t.is_object()) return 0;
    const auto it = t.find("hype");
    return it != t.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

SetPlanerTab::SetPlanerTab(Player& p, GameState& /*gs*/, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), app_(app) {
    setObjectName("set_tab");
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this);
    lay->addWidget(make_label(tq("set_title"), c.CYAN, 15, true));
    bookings_ = set_bookings(p);
    // With no bookings the page shows only the notices and returns, so the chooser, panels,
    // `search_` and both lists are never made on such a page.
    if (bookings_.empty()) {
        lay->addWidget(make_sep());
        lay->addWidget(make_label(tq("set_no_bookings"), c.GRAY3, 12));
        lay->addWidget(make_label(tq("set_no_booking"), c.GRAY3, 11));
        lay->addStretch();
        return;
    }
    lay->addWidget(make_sep());
    lay->addLayout(booking_chooser());

    // Each box hangs in the page before it is filled, so nothing inside is
    // styled a second time when its box moves in.
    auto* panels = new QHBoxLayout;
    lay->addLayout(panels, 1);
    QFrame* left = card("set_panel");
    panels->addWidget(left, 1);
    fill_set_panel(left);
    QFrame* right = card("library_panel");
    panels->addWidget(right, 1);
    fill_library_panel(right);
    lay->addWidget(make_label(tq("set_legend"), c.GRAY3, 10));

    // The combo's items were added before its signal was connected, so the first booking must be
    // loaded here. This must come after both panels exist, since it refreshes them and reads
    // `search_`.
    choose_booking(0);
}

QHBoxLayout* SetPlanerTab::booking_chooser() {
    auto* sel = new QHBoxLayout;
    sel->addWidget(make_label(tq("booking_gig_select"), pal().ORANGE, 13, true, false));
    auto* combo = new QComboBox;
    combo->setObjectName("booking_combo");
    set_kind(combo, "chooser");
    for (const auto& b : bookings_) combo->addItem(q(b.label));
    connect(combo, &QComboBox::currentIndexChanged, this,
            guarded("SetPlanerTab.choose", [this](int i) { choose_booking(i); }));
    sel->addWidget(combo, 1);
    return sel;
}

void SetPlanerTab::fill_set_panel(QFrame* left) {
    const ThemePalette& c = pal();
    auto* ll = new QVBoxLayout(left);
    set_head_ = make_label("", c.CYAN, 13, true);
    ll->addWidget(set_head_);
    expected_ = make_label("", c.GRAY3, 10);
    ll->addWidget(expected_);
    ll->addWidget(make_sep(c.CYAN));
    set_list_ = new ScrollWidget(left);
    ll->addWidget(set_list_, 1);
    score_ = make_label("", c.GREEN, 11, true);
    score_->setObjectName("set_score");
    ll->addWidget(score_);
    warnings_ = make_label("", c.RED, 10);
    warnings_->setObjectName("set_warnings");
    ll->addWidget(warnings_);
    auto* btns = new QHBoxLayout;
    auto* save_b = new QPushButton(btn_text(tq("set_save_btn")));
    save_b->setObjectName("set_save");
    set_kind(save_b, "save");
    connect(save_b, &QPushButton::clicked, this, guarded("SetPlanerTab.save", [this] { save(); }));
    auto* clear_b = new QPushButton(btn_text(tq("set_clear_btn")));
    clear_b->setObjectName("set_clear");
    set_kind(clear_b, "clear");
    connect(clear_b, &QPushButton::clicked, this, guarded("SetPlanerTab.clear", [this] { clear(); }));
    btns->addWidget(save_b);
    btns->addWidget(clear_b);
    ll->addLayout(btns);
}

void SetPlanerTab::fill_library_panel(QFrame* right) {
    const ThemePalette& c = pal();
    auto* rl = new QVBoxLayout(right);
    rl->addWidget(make_label(tq("library_title"), c.ORANGE, 13, true));
    search_ = new QLineEdit;
    search_->setObjectName("set_search");
    search_->setPlaceholderText(tq("lib_search_placeholder"));
    connect(search_, &QLineEdit::textChanged, this,
            guarded("SetPlanerTab.search", [this](const QString& s) { _refresh_library(s); }));
    rl->addWidget(search_);
    auto* frow = new QHBoxLayout;
    frow->addWidget(make_label(tq("filter_label"), c.GRAY3, 10, false, false));
    for (const char* word : {"Techno", "House", "Minimal", "Industrial", "Melodic", "all"}) {
        // The style names read the same in every language.
        auto* b = new QPushButton(tq(std::string_view(word) == "all" ? "set_filter_all" : word));
        b->setObjectName(QString("style_%1").arg(word));
        b->setCheckable(true);
        b->setFixedHeight(22);
        set_kind(b, "filter_word");
        const QString w = word;
        connect(b, &QPushButton::clicked, this, guarded("SetPlanerTab.style", [this, w] { toggle_style(w); }));
        frow->addWidget(b);
    }
    frow->addStretch();
    rl->addLayout(frow);
    lib_list_ = new LazyList(right);
    rl->addWidget(lib_list_, 1);
    count_ = make_label("", c.GRAY3, 10);
    count_->setObjectName("lib_count");
    rl->addWidget(count_);
}

void SetPlanerTab::choose_booking(int index) {
    // Out-of-range indices are ignored, including the -1 a QComboBox reports when it has no
    // current item.
    if (index < 0 || index >= int(bookings_.size())) return;
    chosen_ = index;
    // A copy: edits stay on the page until Save or Clear.
    set_ = get_set_for_booking(p_, bookings_[size_t(index)].id);
    // The venue profile drives the fit checks, the expected-styles line and the library filter.
    profile_ = get_venue_profile(bookings_[size_t(index)].venue_id);
    _refresh_set();
    _refresh_library(search_->text());
}

void SetPlanerTab::toggle_style(const QString& word) {
    // "all" or a click on the active style clears the filter. Any other word replaces it, so at
    // most one style filters at a time.
    if (word == "all" || (style_ && q(*style_) == word))
        style_.reset();
    else
        style_ = word.toStdString();
    _refresh_library(search_->text());
}

void SetPlanerTab::add_track(const Json& track) {
    // `add_to_set` decides on the working copy. A failing Outcome is shown and nothing is
    // refreshed.
    const Outcome out = add_to_set(set_, track);
    if (!out) {
        show_outcome(app_, out);
        return;
    }
    _refresh_set();
    _refresh_library(search_->text());
}

void SetPlanerTab::remove_track(size_t index) {
    if (index >= set_.size()) return;
    // The index was checked above; `long` converts it for iterator arithmetic.
    set_.erase(set_.begin() + long(index));
    _refresh_set();
    _refresh_library({});
}

// Stores the working copy under the booking that `chosen_` points at, as set by `choose_booking`.
void SetPlanerTab::save() { show_outcome(app_, save_set(p_, bookings_[size_t(chosen_)].id, set_)); }

void SetPlanerTab::clear() {
    const SetBooking& b = bookings_[size_t(chosen_)];
    // A confirmation is asked only when the page's set holds tracks and `check_clear_set` returns
    // false for this booking; an empty working set is cleared without asking.
    if (!set_.empty() && !check_clear_set(p_, b.id)) {
        const Question question{tq("set_clear_q_title", {{"venue", b.venue_name}}),
                                tq("set_clear_q_text", {{"n", set_.size()}}), tq("set_clear_btn")};
        if (!ask_first(app_.dialog_parent(), question)) return;
    }
    // The stored set is cleared first. The working copy is emptied only when that succeeds, so a
    // failure keeps the page's edits.
    const Outcome out = clear_set(p_, b.id);
    show_outcome(app_, out);
    if (!out) return;
    set_.clear();
    _refresh_set();
    _refresh_library({});
}

namespace {

// The text font of the kit's labels at `px` (scaled), on the widget's own.
QFont label_font(const QWidget* w, int px, bool bold, const QString& family = QStringLiteral("Courier New")) {
    // Starts from the widget's own font so its other attributes carry over, then sets family,
    // scaled pixel size and weight.
    QFont f = w->font();
    f.setFamilies({family});
    f.setPixelSize(sc(px));
    f.setBold(bold);
    return f;
}

// What the painted parts of a card need to sit where the kit's labels sat:
// those labels' own sizes, measured once per text scale and font on a few.
struct CardMetrics {
    int line = 0;      // a BPM or HYPE line
    QSize key;         // "KEY"
    int badge = 0;     // the key's framed badge, high
    QSize own, remix;  // the tags after a title
    QSize tick;        // the tick of a fitting record
    int gap = 0;       // between two of them in a row
};

const CardMetrics& card_metrics() {
    // Keyed by `sc(100)` and the theme font family, so a change of text scale or font measures
    // anew. Entries are never removed.
    static std::map<std::pair<int, QString>, CardMetrics> by_scale;
    auto [it, made] = by_scale.try_emplace({sc(100), pal().FONT_FAMILY});
    if (!made) return it->second;
    const ThemePalette& c = pal();
    // A throwaway widget holding one sample of each painted part, built with the kit's own makers
    // so the sizes match real labels. It is destroyed with its children on return.
    QWidget probe;
    auto* row = new QHBoxLayout(&probe);
    QLabel* line = make_label("BPM 128", c.CYAN, 10, false, false);
    QLabel* key = make_label("KEY", c.GRAY3, 9, false, false);
    QLabel* badge = _key_badge(Json{{"key", "8A"}}, 0, true);
    QLabel* own = tag_label("★", c.CYAN, 10, "own");
    QLabel* remix = tag_label("RMX", c.ORANGE, 9, "remix");
    QLabel* tick = make_label("✓", c.GREEN, 9, false, false);
    QLabel* const all[] = {line, key, badge, own, remix, tick};
    for (QLabel* l : all) row->addWidget(l);
    // Polishing applies style sheets before `sizeHint` is read. `activate` lays out the row so
    // that its geometry reveals the layout's spacing.
    probe.ensurePolished();
    for (QLabel* l : all) l->ensurePolished();
    row->activate();
    CardMetrics& m = it->second;
    m.line = line->sizeHint().height();
    m.key = key->sizeHint();
    m.badge = badge->sizeHint().height();
    m.own = own->sizeHint();
    m.remix = remix->sizeHint();
    m.tick = tick->sizeHint();
    // QRect::right is left + width - 1. For example, a line label at x 0, width 50 (right 49) and
    // a key label at x 56 give a gap of 56 - 49 - 1 = 6.
    m.gap = key->geometry().left() - line->geometry().right() - 1;
    return m;
}

// A framed label's text starts half an x inside its frame.
int framed_indent(const QFont& font) { return QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2; }

// Sizes of items in a row or column that share `space` as Qt's box layouts
// share it among items that neither expand nor stretch: equal parts, an item
// never below its own size.
std::vector<int> share_equally(const std::vector<int>& hints, int space) {
    // -1 marks an item whose size is not settled yet. `open` counts those items and `left` holds
    // the space not yet given out.
    std::vector<int> sizes(hints.size(), -1);
    size_t open = hints.size();
    int left = space;
    for (bool settled = false; !settled && open > 0;) {
        settled = true;
        for (size_t i = 0; i < hints.size(); ++i)
            if (sizes[i] < 0 && hints[i] * int(open) > left) {
                sizes[i] = hints[i];
                left -= hints[i];
                --open;
                settled = false;
            }
    }
    // The unsettled items split `left` evenly, and `carry` passes the rounding on so the parts sum
    // to `left`. Example: left 10, open 3 gives 3.33→3, then 3.67→4, then 3.0→3. With hints
    // {10,10,30} and space 60, item 2 settles at 30, leaving 15 each for the others.
    double carry = 0;
    for (size_t i = 0; i < hints.size(); ++i) {
        if (sizes[i] >= 0) continue;
        carry += double(left) / double(open);
        const int part = int(std::lround(carry));
        sizes[i] = part;
        carry -= part;
    }
    return sizes;
}

// A record's tempo, hype and (with the skill for it) key as one painted
// column in the place and look of the labels a card once held for them: a
// card of a long list then makes a handful of widgets, not a dozen.
class RecordFigures final : public QWidget {
public:
    RecordFigures(const Json& t, const Player& p, QWidget* parent) : QWidget(parent) {
        const ThemePalette& c = pal();
        // The column's width is fixed at 90, and `sizeHint` reports the same width.
        setFixedWidth(90);
        setAttribute(Qt::WA_TranslucentBackground);
        bpm_ = "BPM " + q(bpm_text(t));
        const double h = hype(t);
        hype_ = QString("HYPE %1%").arg(round_half_even_int(h * 100));
        // Hype above 0.7 is green, above 0.4 yellow, otherwise red; e.g. 0.55 shows "HYPE 55%" in
        // yellow.
        hype_colour_ = QColor(h > 0.7 ? c.GREEN : h > 0.4 ? c.YELLOW : c.RED);
        const bool harmonic = std::find(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end(),
                                        "harmonic_mix") != p.skill_tree_unlocked.end();
        // The DJ skill and whether "harmonic_mix" is unlocked go to `key_badge_look`. An empty
        // result leaves out the key row entirely.
        key_ = key_badge_look(t, p.skill_djing, harmonic);
    }

    QSize sizeHint() const override {
        const auto h = line_heights();
        int sum = 0;
        // The height is the sum of the row heights: two lines, or three with a key.
        for (int x : h) sum += x;
        return {90, sum};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        guard("RecordFigures.paint", [&] {
            const ThemePalette& c = pal();
            QPainter painter(this);
            // The rows split the widget's actual height as a box layout would have split the
            // labels it replaces.
            const std::vector<int> slots = share_equally(line_heights(), height());
            const auto text = [&](const QRect& r, const QFont& f, const QColor& colour, const QString& s) {
                painter.setFont(f);
                painter.setPen(colour);
                painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
            };
            const QFont small = label_font(this, 10, false);
            int y = 0;
            text(QRect(0, y, width(), slots[0]), small, QColor(c.CYAN), bpm_);
            y += slots[0];
            text(QRect(0, y, width(), slots[1]), small, hype_colour_, hype_);
            y += slots[1];
            // Without a key look only the BPM and HYPE rows are painted.
            if (!key_) return;
            const QRect badge = badge_rect();
            // "KEY" gets the width left of the badge.
            text(QRect(0, y, width() - badge.width(), slots[2]), label_font(this, 9, false), QColor(c.GRAY3), "KEY");
            const QColor colour(key_->colour);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(colour, 1));
            painter.setBrush(QColor(key_->ground));
            // A half-pixel inset puts the 1-pixel antialiased pen inside the badge rect.
            painter.drawRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            painter.setRenderHint(QPainter::Antialiasing, false);
            const QFont code = label_font(this, 9, true, c.FONT_FAMILY);
            // The code is inset by 4 pixels of padding plus half an x of framed indent, and by 1
            // pixel vertically.
            text(badge.adjusted(4 + framed_indent(code), 1, -4, -1), code, colour, key_->text);
        });
    }

    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        const auto* help = static_cast<QHelpEvent*>(e);
        // Every tooltip event is consumed. A tip shows only over the badge, bound to its rect, and
        // any other position hides a shown tip.
        if (key_ && badge_rect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), key_->tooltip, this, badge_rect());
        else
            QToolTip::hideText();
        return true;
    }

private:
    // BPM, HYPE and the key's row, each as high as its text.
    std::vector<int> line_heights() const {
        const CardMetrics& m = card_metrics();
        if (!key_) return {m.line, m.line};
        // The key row is as tall as the taller of the "KEY" label and the badge.
        return {m.line, m.line, std::max(m.key.height(), m.badge)};
    }
    // The key's row halves the column between "KEY" and the framed badge.
    QRect badge_rect() const {
        const std::vector<int> slots = share_equally(line_heights(), height());
        const CardMetrics& m = card_metrics();
        // The key row's width is shared with the same equal-parts rule between the "KEY" width and
        // the badge width. The badge starts where the "KEY" share ends, below the first two rows.
        const std::vector<int> halves = share_equally({m.key.width(), badge_width()}, width());
        return {halves[0], slots[0] + slots[1], halves[1], slots[2]};
    }

    // The badge's own width: its code, frame and padding, and the indent a
    // framed label keeps on either side.
    int badge_width() const {
        const QFontMetrics code(label_font(this, 9, true, pal().FONT_FAMILY));
        // Callers reach this only when `key_` holds a value. The code's width, plus 8 for 4 pixels
        // of padding on each side (as in the paint inset), plus one x advance for the two half-x
        // indents.
        return code.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignVCenter, key_->text).width() + 8 +
               code.horizontalAdvance(QLatin1Char('x'));
    }

    QString bpm_, hype_;
    QColor hype_colour_;
    std::optional<KeyBadgeLook> key_;
};

// The marks after a record's title in the collection: its kind (own
// production, remix) framed, and a tick when it fits the venue.
class RecordMarks final : public QWidget {
public:
    RecordMarks(const std::string& type, bool fits, QWidget* parent)
        : QWidget(parent), own_(type == "own_production"), remix_(type == "remix"), fits_(fits) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // Whether a `RecordMarks` would paint anything at all, so that callers can skip creating an
    // empty widget.
    static bool any(const std::string& type, bool fits) { return fits || type == "own_production" || type == "remix"; }

    QSize sizeHint() const override {
        const CardMetrics& m = card_metrics();
        int w = 0;
        int h = 0;
        if (own_ || remix_) {
            w = tag_width();
            h = (own_ ? m.own : m.remix).height();
        }
        if (fits_) {
            // Width is the tag, then the kit's gap, then the tick. Height is the taller of the tag
            // and the tick.
            w += (w ? m.gap : 0) + m.tick.width();
            h = std::max(h, m.tick.height());
        }
        return {w, h};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        guard("RecordMarks.paint", [&] {
            const ThemePalette& c = pal();
            QPainter painter(this);
            int x = 0;
            if (own_ || remix_) {
                const QRect tag(0, 0, tag_width(), height());
                const QColor colour(own_ ? c.CYAN : c.ORANGE);
                // Both tags get a filled ground, but only the own-production tag gets an outline
                // frame.
                painter.fillRect(tag, QColor(own_ ? looks().OWN_TAG_BG : looks().REMIX_TAG_BG));
                if (own_) {
                    painter.setPen(colour);
                    painter.drawRect(tag.adjusted(0, 0, -1, -1));
                }
                painter.setFont(tag_font());
                painter.setPen(colour);
                painter.drawText(own_ ? tag.adjusted(1 + framed_indent(tag_font()), 1, -1, -1) : tag,
                                 Qt::AlignLeft | Qt::AlignVCenter, own_ ? QStringLiteral("★") : QStringLiteral("RMX"));
                // The tick, if any, starts after the tag and one gap.
                x = tag.width() + card_metrics().gap;
            }
            if (!fits_) return;
            painter.setFont(label_font(this, 9, false));
            painter.setPen(QColor(c.GREEN));
            painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("✓"));
        });
    }

private:
    QFont tag_font() const { return label_font(this, own_ ? 10 : 9, true); }
    // Fixed tag widths in pixels, not passed through `sc`.
    int tag_width() const { return own_ ? 16 : 28; }
    bool own_, remix_, fits_;
};

// A card's button in the kit's dark look, taken from the window's sheet by
// its kind: a sheet of its own would be read and matched anew for each of
// a long list's buttons.
QPushButton* row_button(const QString& text) {
    auto* b = new QPushButton(btn_text(text));
    set_kind(b, "secondary");
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The artist above the title, in a column of `card`'s row; marks after the
// title go into `title_row`. The card already hangs in its list, so each
// widget made here is styled once.
QVBoxLayout* names(const Json& t, QHBoxLayout** title_row = nullptr) {
    const ThemePalette& c = pal();
    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* artist = new MarqueeLabel(field(t, "artist"), c.GRAY3, pal().FONT_FAMILY, sc(10), false);
    // Fixed heights for the two marquee lines keep every card's name column the same height.
    artist->setFixedHeight(15);
    v->addWidget(artist);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    v->addLayout(row);
    auto* title = new MarqueeLabel(field(t, "title"), c.WHITE, pal().FONT_FAMILY, sc(11), true);
    title->setFixedHeight(17);
    row->addWidget(title, 1);
    // Only a caller that passes a pointer receives the title row; library cards use it to append
    // their marks.
    if (title_row) *title_row = row;
    return v;
}

}  // namespace

void SetPlanerTab::_refresh_set() {
    const ThemePalette& c = pal();
    const SetBooking& b = bookings_[size_t(chosen_)];
    set_head_->setText(tq("set_for_venue") + " " + q(name_now(b.venue_name)));
    QStringList styles;
    // At most the first three venue styles appear. The BPM bounds are formatted through `bpm_text`
    // on a one-key Json.
    for (size_t i = 0; i < profile_.styles.size() && i < 3; ++i) styles << q(profile_.styles[i]);
    expected_->setText(tq("set_expected") + " " + styles.join(" / ") + "  |  BPM: " +
                       q(bpm_text(Json{{"bpm", profile_.bpm_lo}})) + "–" + q(bpm_text(Json{{"bpm", profile_.bpm_hi}})));
    // The list is rebuilt whole on every refresh, so the index `i` each remove button captures
    // always matches the current `set_`.
    set_list_->clear();
    if (set_.empty()) {
        set_list_->add(make_label(tq("eg_warn_no_set"), c.RED, 12));
        score_->setText("");
        warnings_->setText("");
        return;
    }
    for (size_t i = 0; i < set_.size(); ++i) {
        const Json& t = set_[i];
        const bool fits = track_fits_venue(t, profile_);
        // Each card gets an object name from its position and a property from whether the record
        // fits the venue.
        QFrame* card = tv::ui::card(QString("set_card_%1").arg(i), "stripe", fits ? "set_fits" : "set_misfit");
        set_list_->add(card);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(6, 3, 6, 3);
        auto* pos = make_label(QString("%1.").arg(i + 1), c.GRAY3, 12, true, false);
        pos->setFixedWidth(22);
        row->addWidget(pos);
        row->addLayout(names(t), 1);
        row->addWidget(new RecordFigures(t, p_, card));
        auto* x = dark_btn("✕", [this, i] { remove_track(i); });
        x->setObjectName(QString("set_remove_%1").arg(i));
        x->setFixedWidth(28);
        set_padding(x, "2px");
        row->addWidget(x);
    }
    const SetScore s = calc_set_score(set_, b.venue_id);
    // Scores of 0.7 and up show green, 0.5 and up yellow, otherwise red; e.g. 0.62 reads "62%" in
    // yellow.
    const QString col = s.score >= 0.7 ? c.GREEN : s.score >= 0.5 ? c.YELLOW : c.RED;
    score_->setText(tq("set_score_label") + " " + QString::number(round_half_even_int(s.score * 100)) + "% – " +
                    q(s.label));
    score_->setProperty("color", col);
    // Setting the text alone leaves the old colour; the property and `restyle_label` apply the new
    // one.
    restyle_label(score_, col, 11, true);
    QStringList w;
    for (const auto& x : s.warnings) w << q(x);
    warnings_->setText(w.join(" | "));
}

void SetPlanerTab::_refresh_library(const QString& query) {
    // `shown_` holds the filtered tracks that `add_library_card` indexes into. It is replaced only
    // by the next refresh, which also resets the rows.
    shown_ = collection_for_set(p_.music_library, set_, query.toStdString(), style_, profile_);
    count_->setText(QString("%1 ").arg(shown_.size()) + tq("lib_tracks_in_lib"));
    // The list gets the row count, a builder called with a row index, and `LIBRARY_CHUNK`. Each
    // card is built through `add_library_card` when the list asks for it.
    lib_list_->set_rows(shown_.size(), [this](size_t i) { add_library_card(i); }, LIBRARY_CHUNK);
    if (shown_.empty()) lib_list_->add(make_label(tq("library_no_tracks"), pal().GRAY3, 12));
}

void SetPlanerTab::add_library_card(size_t i) {
    const Json& t = shown_[i];
    const bool fits = track_fits_venue(t, profile_);
    QFrame* card = tv::ui::card(QString("lib_card_%1").arg(i), "stripe", fits ? "lib_fits" : "lib_misfit");
    lib_list_->place(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(6, 3, 6, 3);
    QHBoxLayout* title_row = nullptr;
    row->addLayout(names(t, &title_row), 1);
    // The type is read only from objects, and a missing key gives an empty string, which yields no
    // tag.
    const std::string type = t.is_object() ? t.value("track_type", std::string()) : std::string();
    if (RecordMarks::any(type, fits)) title_row->addWidget(new RecordMarks(type, fits, card));
    row->addWidget(new RecordFigures(t, p_, card));
    // The button keeps its own copy of the track, so adding still works after `shown_` is
    // replaced.
    const Json copy = t;
    auto* add = row_button("+ SET");
    connect(add, &QPushButton::clicked, this, guarded("SetPlanerTab.add", [this, copy] { add_track(copy); }));
    add->setObjectName(QString("lib_add_%1").arg(i));
    add->setFixedWidth(62);
    row->addWidget(add);
}

BgWidget* make_set_tab(Player& p, GameState& gs, PageContext& app) {
    // The page is parented to `page_home(app)` from the start, so it is styled only where it will
    // be shown.
    return new SetPlanerTab(p, gs, app, page_home(app));
}

}  // namespace tv::ui
