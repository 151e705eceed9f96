/*
 * Provides shared widget helpers: label, separator and button factories that style each widget
 * through its own style sheet, text helpers for button labels, line breaks and field widths, and
 * the look of a track's key badge. The label factories create MeasuredLabel, which caches size
 * hints and height-for-width answers in two process-wide hash tables. These are keyed on
 * everything that affects layout, and the label falls back to QLabel for pictures and rich text.
 * Buttons given a callback run it through a guarded connection.
 */
#include "app/frame/kit.hpp"

#include <QCursor>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

#include "app/frame/card_list.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/lang.hpp"
#include "core/base/utf8.hpp"
#include "core/economy/harmony.hpp"

namespace tv::ui {

namespace {
// An empty colour selects the palette default passed in.
QString or_default(const QString& c, const QString& fallback) { return c.isEmpty() ? fallback : c; }

// Pages are rebuilt on every switch and show mostly the same texts again, and
// a label is measured many times while its page is styled and laid out. Text
// with colour emoji is dear to measure (the glyphs are decoded again for every
// measurement), so the sizes are remembered by everything they depend on and
// shared by all labels of the kit.
class MeasuredLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // Both hints come from one cached pair, so a cache miss computes them together.
    QSize sizeHint() const override { return hints().first; }
    QSize minimumSizeHint() const override { return hints().second; }
    // On a miss, if no line wraps at `w`, it recurses with QWIDGETSIZE_MAX, so all such widths
    // share the wide height and its cache entry. fits_unwrapped is false at that width, so the
    // recursion stops after one level.
    int heightForWidth(int w) const override {
        if (!cacheable()) return QLabel::heightForWidth(w);
        const Key k = key(w);
        auto& cache = height_cache();
        if (auto it = cache.constFind(k); it != cache.constEnd()) return *it;
        const int h = fits_unwrapped(w) ? heightForWidth(QWIDGETSIZE_MAX) : QLabel::heightForWidth(w);
        // The table is bounded by clearing it completely once it holds more than 20000 entries;
        // there is no per-entry eviction.
        if (cache.size() > kMaxEntries) cache.clear();
        cache.insert(k, h);
        return h;
    }

private:
    static constexpr qsizetype kMaxEntries = 20000;

    // Equality compares every field, but the hash uses only text, font, widths and wrap. Keys that
    // differ only in the rest share a bucket and are told apart by operator==.
    struct Key {
        QString text;
        QFont font;
        int width, min_w, max_w, margin, indent, frame, align, format;
        QMargins contents;
        bool wrap, rtl;
        bool operator==(const Key& o) const {
            return width == o.width && min_w == o.min_w && max_w == o.max_w && margin == o.margin &&
                   indent == o.indent && frame == o.frame && align == o.align && format == o.format &&
                   contents == o.contents && wrap == o.wrap && rtl == o.rtl && text == o.text && font == o.font;
        }
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, k.text, k.font, k.width, k.min_w, k.max_w, k.wrap);
        }
    };
    using Hints = std::pair<QSize, QSize>;

    // These are function-local statics, created on first use and shared by all MeasuredLabel
    // instances.
    static QHash<Key, int>& height_cache() {
        static QHash<Key, int> c;
        return c;
    }
    static QHash<Key, Hints>& hint_cache() {
        static QHash<Key, Hints> c;
        return c;
    }

    // Whether no line of the text wraps at width `w`: then the label is as
    // high as at any larger width, and one measure serves all those widths
    // (a layout asks for many). The lines are measured with their emoji's
    // widths remembered, and with room to spare for the label's margins.
    bool fits_unwrapped(int w) const {
        // Returns false at QWIDGETSIZE_MAX, which ends the recursion in heightForWidth. Labels
        // that don't wrap, and text with tabs or '&', are left to Qt's own measurement.
        if (w == QWIDGETSIZE_MAX || !wordWrap() || text().contains(QLatin1Char('\t')) ||
            text().contains(QLatin1Char('&')))
            return false;
        const QFont f = font();
        // Subtracts the frame (full width minus contents width), both margins, any positive
        // indent, one 'x' and 2 px. For example, w = 300 with no frame, margin 0, indent −1 and an
        // 'x' of 7 px leaves a room of 291.
        const int room = w - (width() - contentsRect().width()) - 2 * margin() - std::max(indent(), 0) -
                         QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) - 2;
        const QString& all = text();
        qsizetype from = 0;
        // `i` runs up to size() inclusive, so the last segment is measured too. "ab\ncd" is
        // measured as "ab" at i = 2 and "cd" at i = 5.
        for (qsizetype i = 0; i <= all.size(); ++i) {
            if (i < all.size() && all.at(i) != QLatin1Char('\n') && all.at(i) != QChar::LineSeparator) continue;
            if (text_width(f, all.mid(from, i - from)) > room) return false;
            from = i + 1;
        }
        return true;
    }

    // Plain text only: pictures and rich text take Qt's own way.
    bool cacheable() const {
        return pixmap().isNull() && (textFormat() == Qt::PlainText || !Qt::mightBeRichText(text()));
    }

    Key key(int w) const {
        // This makes the key hold the font the layout will actually use, not the font from before
        // styling.
        ensurePolished();  // the style sheet sets the font
        return Key{text(), font(), w, minimumWidth(), maximumWidth(), margin(), indent(), frameWidth(),
                   int(alignment()), int(textFormat()), contentsMargins(), wordWrap(),
                   layoutDirection() == Qt::RightToLeft};
    }

    Hints hints() const {
        if (!cacheable()) return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
        // Width −1 marks a hint key, which depends on no layout width.
        const Key k = key(-1);
        auto& cache = hint_cache();
        if (auto it = cache.constFind(k); it != cache.constEnd()) return *it;
        const Hints h{QLabel::sizeHint(), QLabel::minimumSizeHint()};
        if (cache.size() > kMaxEntries) cache.clear();
        cache.insert(k, h);
        return h;
    }
};

// A null callback leaves the button unconnected. The button is the context object, so the
// connection ends with it.
void connect_click(QPushButton* b, std::function<void()> callback) {
    if (!callback) return;
    QObject::connect(b, &QPushButton::clicked, b, guarded("button", [cb = std::move(callback)](bool) { cb(); }));
}
}  // namespace

// Doubles each '&' so Qt shows it literally instead of taking it as a mnemonic marker: "R&B"
// becomes "R&&B" and displays as "R&B".
QString btn_text(const QString& text) {
    QString out = text;
    out.replace('&', "&&");
    return out;
}

// Joins a last word of at most 3 characters to the previous one with a no-break space, so it never
// starts a line alone. "Save the day" gets a no-break space before "day"; "Save now please" is
// left unchanged. Text is also returned unchanged with no blank, a leading blank, a trailing blank
// or a double blank before the last word.
QString keep_last_word(const QString& text) {
    const qsizetype blank = text.lastIndexOf(' ');
    if (blank <= 0 || text.size() - blank - 1 > 3 || blank + 1 == text.size() || text.at(blank - 1) == ' ') return text;
    QString out = text;
    out[blank] = QChar(0x00A0);  // a blank no line breaks at
    return out;
}

int field_width_for(QLineEdit* field, const QString& text) {
    field->ensurePolished();
    const QFontMetrics fm(field->font());
    // Takes the size-hint width as 17 'x' advances plus the field's chrome, and adds that chrome
    // to the text's advance. With an 'x' of 8 px and a 150 px hint, the chrome is 14, so a 100 px
    // text gives 114.
    const int frame = field->sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'));
    return fm.horizontalAdvance(text) + frame;
}

// The size is scaled by sc, but the font family is fixed to Courier New rather than taken from the
// palette.
QLabel* make_label(const QString& text, const QString& color, int size, bool bold, bool wrap) {
    auto* l = new MeasuredLabel(text);
    l->setStyleSheet(QString("color: %1; font-size: %2px; font-weight: %3; font-family: \"Courier New\";"
                             " background: transparent;")
                         .arg(or_default(color, pal().WHITE))
                         .arg(sc(size))
                         .arg(bold ? "bold" : "normal"));
    l->setWordWrap(wrap);
    return l;
}

// Only the thin dimension is fixed, at 1 px; the other follows the layout.
QFrame* make_sep(const QString& color, bool vertical) {
    auto* f = new QFrame;
    if (vertical)
        f->setFixedWidth(1);
    else
        f->setFixedHeight(1);
    f->setStyleSheet(QString("background: %1; border: none;").arg(or_default(color, pal().BORDER)));
    return f;
}

// Unlike make_label, the 13 px size is not scaled and word wrap is left off.
QLabel* section_label(const QString& text, const QString& color) {
    auto* l = new MeasuredLabel(text);
    l->setStyleSheet(QString("color: %1; font-size: 13px; font-family: \"%2\"; background: transparent;")
                         .arg(or_default(color, pal().GRAY2), pal().FONT_FAMILY));
    return l;
}

QLabel* value_label(const QString& text, const QString& color, bool bold) {
    auto* l = new MeasuredLabel(text);
    l->setStyleSheet(QString("color: %1; font-size: 13px; font-weight: %2; font-family: \"%3\";"
                             " background: transparent;")
                         .arg(or_default(color, pal().WHITE), bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                              pal().FONT_FAMILY));
    return l;
}

QPushButton* orange_btn(const QString& text, std::function<void()> callback, const QString& padding) {
    const ThemePalette& c = pal();
    auto* b = new QPushButton(btn_text(text));
    b->setCursor(Qt::PointingHandCursor);
    // %3 appears twice: the border colour is also the hover background. A disabled button takes
    // the panel and gray colours.
    b->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                             " padding: %4; font-weight: bold; font-family: \"%5\"; }\n"
                             "QPushButton:hover { background: %3; }\n"
                             "QPushButton:disabled { background: %6; color: %7; border-color: %7; }")
                         .arg(c.ORANGE2, c.WHITE, c.ORANGE, padding, c.FONT_FAMILY, c.PANEL, c.GRAY));
    connect_click(b, std::move(callback));
    return b;
}

QPushButton* dark_btn(const QString& text, std::function<void()> callback) {
    const ThemePalette& c = pal();
    auto* b = new QPushButton(btn_text(text));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 3px;"
                             " padding: 5px 12px; font-family: \"%4\"; font-size: 12px; }\n"
                             "QPushButton:hover { background: #222236; border-color: %5; color: %5; }")
                         .arg(c.PANEL2, c.WHITE, c.BORDER, c.FONT_FAMILY, c.ORANGE));
    connect_click(b, std::move(callback));
    return b;
}

// Accepts only a Camelot code after upper-casing: 2–3 characters, ending in A or B, with a number
// from 1 to 12 and no leading zero. "8a" passes as "8A"; "08A" and "13B" fail. No badge is shown
// unless harmonic mix is owned or the DJ skill is at least 30.
std::optional<KeyBadgeLook> key_badge_look(const Json& track, double skill_djing, bool has_harmonic_mix) {
    const std::string raw = get_key_for_track(track);
    const std::string code = utf8::to_upper(raw);
    // A Camelot code is 1..12 followed by A (minor) or B (major).
    bool camelot = code.size() >= 2 && code.size() <= 3 && (code.back() == 'A' || code.back() == 'B');
    if (camelot) {
        const std::string num = code.substr(0, code.size() - 1);
        // num has at least one character because the code has at least two, and holds only digits,
        // so num[0] and std::stoi are both within their valid inputs.
        camelot = num.find_first_not_of("0123456789") == std::string::npos && num[0] != '0' &&
                  std::stoi(num) >= 1 && std::stoi(num) <= 12;
    }
    if (!camelot) return std::nullopt;
    if (!has_harmonic_mix && skill_djing < 30) return std::nullopt;
    KeyBadgeLook look;
    look.colour = code.back() == 'A' ? "#00BFFF" : "#00CC88";
    look.ground = "#050510";
    std::string text = code;
    // Without harmonic mix, the raw code is shown even at high skill; with it, key_label receives
    // level 60 or 30 by skill.
    if (has_harmonic_mix && skill_djing >= 60)
        text = key_label(code, 60);
    else if (has_harmonic_mix && skill_djing >= 30)
        text = key_label(code, 30);
    look.text = q(text);
    look.tooltip = q(t("key_badge_tooltip", {{"code", code}}));
    return look;
}

// Returns null when no badge applies, so callers must test the result before adding it.
QLabel* _key_badge(const Json& track, double skill_djing, bool has_harmonic_mix) {
    const auto look = key_badge_look(track, skill_djing, has_harmonic_mix);
    if (!look) return nullptr;
    auto* l = new QLabel(look->text);
    l->setStyleSheet(QString("color: %1; font-weight: bold; font-size: %2px; font-family: \"%3\";"
                             " background: %4; border: 1px solid %1; border-radius: 2px; padding: 0 3px;")
                         .arg(look->colour)
                         .arg(sc(9))
                         .arg(pal().FONT_FAMILY, look->ground));
    l->setToolTip(look->tooltip);
    return l;
}

}  // namespace tv::ui
