/*
 * Shows the player's record collection as a filterable, sortable list in which every record can be
 * sold, and lets all faded records be sold at once. A collection index built from the player's
 * music library answers the filter and sort through listed_, which maps each shown row to a
 * position in the library. It also gives each record's hype and faded state and the totals. The
 * painter and the sell buttons both look records up through listed_. After any sale, update_sums
 * rebuilds the index and refresh lists and repaints again, so the two must run in that order. The
 * week's hot style raises sell prices and marks the records of that style.
 */
#include "app/status/collection_page.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/looks.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/base/utf8.hpp"
#include "core/game/game_state.hpp"
#include "core/player/player.hpp"

namespace tv::ui {

namespace {

// Each record row is 60 pixels high, and its cover tile is a 48-pixel square.
constexpr int kRowHeight = 60;
constexpr int kTile = 48;

// A missing key or a non-string value gives the fallback.
QString text_or(const LibraryTrack& r, const char* key, const QString& fallback) {
    auto it = r.find(key);
    return it != r.end() && it->is_string() ? q(it->get<std::string>()) : fallback;
}

QString hype_colour(double hype) {
    const ThemePalette& c = pal();
    return hype >= 0.7 ? c.GREEN : hype >= 0.4 ? c.YELLOW : c.RED;
}

// A tempo as stored: a whole number as it is, a real one without decimals.
QString tempo(const LibraryTrack& r) {
    // A missing or non-numeric bpm shows "0"; a real value such as 127.6 shows "128".
    auto it = r.find("bpm");
    if (it == r.end() || !it->is_number()) return "0";
    if (it->is_number_integer()) return QString::number(it->get<long long>());
    return QString::number(it->get<double>(), 'f', 0);
}

const std::string* cover_text(const LibraryTrack& r) {
    auto it = r.find("cover_b64");
    // The pointer aims into the record's own string, so it is valid only while that record is
    // unchanged; it is null when the key is missing or not a string.
    return it != r.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

}  // namespace

CollectionTab::CollectionTab(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : BgWidget(parent), p_(p), gs_(gs), app_(app), hot_(hot_style(gs.current_week)) {
    setObjectName("collection_tab");
    log_tagged("LibraryTab", "Spieler: " + p.name + ", Library: " + std::to_string(p.music_library.size()) + " Tracks");
    // Whether the harmonic_mix skill is unlocked; it changes the key badge each row may show.
    harmonic_ = std::find(p.skill_tree_unlocked.begin(), p.skill_tree_unlocked.end(), "harmonic_mix") !=
                p.skill_tree_unlocked.end();
    const ThemePalette& c = pal();
    QVBoxLayout* lay = page_column(this, 12, 8);

    auto* head = new QHBoxLayout;
    head->addWidget(make_label("💿  " + q(utf8::to_upper(t("lib_title"))), c.CYAN, 15, true), 1);
    count_ = make_label(QString::number(p.music_library.size()) + " Tracks", c.GRAY3, 11, false, false);
    count_->setObjectName("record_count");
    head->addWidget(count_);
    lay->addLayout(head);
    lay->addWidget(make_sep(c.CYAN));

    QFrame* hot = card("hot_style", "hot_box");
    auto* hot_row = new QHBoxLayout(hot);
    hot_row->setContentsMargins(10, 6, 10, 6);
    auto* hot_text = make_label("🔥  " + q(utf8::to_upper(t("lib_hot_style"))) + "  " + q(utf8::to_upper(hot_.style)),
                                c.ORANGE, 11, true, false);
    hot_text->setObjectName("hot_style_text");
    hot_row->addWidget(hot_text, 1);
    hot_row->addWidget(make_label("+" + QString::number(hot_.bonus) + "% " + tq("lib_sell_price"), c.YELLOW, 10, false,
                                  false));
    lay->addWidget(hot);

    auto* filters = new QHBoxLayout;
    sort_ = new QComboBox;
    sort_->setObjectName("sort_box");
    set_kind(sort_, "lib_filter");
    // The position of each entry is taken as the CollectionSort value in refresh, so this order
    // must match that enum.
    for (const char* key : {"lib_sort_hype_desc", "lib_sort_hype_asc", "lib_sort_bpm", "lib_sort_date", "lib_sort_genre",
                            "lib_sort_price"})
        sort_->addItem(tq(key));
    filters->addWidget(sort_, 1);
    search_ = new QLineEdit;
    search_->setObjectName("search_field");
    search_->setPlaceholderText(tq("lib_search_placeholder"));
    set_kind(search_, "lib_filter");
    // As wide as its hint in the look's font, and a character more.
    search_->setFixedWidth(field_width_for(search_, search_->placeholderText() + ' '));
    filters->addWidget(search_);
    faded_ = new QCheckBox(tq("lib_filter_old"));
    faded_->setObjectName("faded_only");
    set_kind(faded_, "lib_filter");
    filters->addWidget(faded_);
    lay->addLayout(filters);

    empty_ = make_label(tq("library_no_tracks"), c.GRAY3, 12);
    empty_->setObjectName("no_records");
    // Without records the message stands under the filters and the room
    // below stays empty, not spread between the rows above.
    lay->addWidget(empty_, 1, Qt::AlignTop);
    list_ = new CardList;
    list_->setObjectName("record_list");
    lay->addWidget(list_, 1);
    list_->set_button(
        130, 52,
        [this](size_t row) {
            // Row buttons look the record up through listed_; the text carries the price with the
            // hot-style bonus, and hot records get an orange outline.
            const LibraryTrack& r = p_.music_library[listed_[row]];
            RowButton b;
            b.text = tq("lib_sell_btn") + "\n" + qmoney(sell_price(r, hot_));
            b.outline = is_hot(r, hot_) ? pal().ORANGE : pal().GRAY3;
            return b;
        },
        [this](size_t row) { sell(row); });

    auto* bottom = new QHBoxLayout;
    sums_ = make_label("", c.GRAY3, 10, false, false);
    sums_->setObjectName("collection_sums");
    bottom->addWidget(sums_, 1);
    auto* all = new QPushButton(btn_text(tq("lib_sell_all_old")));
    all->setObjectName("sell_all_faded");
    set_kind(all, "sell_all");
    connect(all, &QPushButton::clicked, this, guarded("LibraryTab.sell_all", [this] { sell_all(); }));
    bottom->addWidget(all);
    lay->addLayout(bottom);
    // update_sums builds the index, so the refresh just below reuses it and does not build
    // another.
    update_sums();

    // Every change of sort, search text or faded filter lists and repaints the rows again.
    connect(sort_, &QComboBox::currentIndexChanged, this, guarded("LibraryTab.sort", [this] { refresh(); }));
    connect(search_, &QLineEdit::textChanged, this, guarded("LibraryTab.search", [this] { refresh(); }));
    connect(faded_, &QCheckBox::toggled, this, guarded("LibraryTab.filter", [this] { refresh(); }));
    refresh();
}

void CollectionTab::refresh() {
    const auto& lib = p_.music_library;
    // The index is built here only if none exists; after a sale, update_sums has already rebuilt
    // it.
    if (!index_) index_.emplace(lib);
    listed_ = index_->listed(search_->text().toStdString(), faded_->isChecked(),
                             static_cast<CollectionSort>(std::max(0, sort_->currentIndex())));
    empty_->setVisible(listed_.empty());
    list_->setVisible(!listed_.empty());
    list_->set_rows(listed_.size(), kRowHeight, 4,
                    [this](QPainter& painter, const QRect& box, size_t row) { paint_row(painter, box, row); });
    // With nothing listed, the count keeps its previous text.
    if (listed_.empty()) return;
    double hype = 0;
    long long faded = 0;
    for (size_t i : listed_) {
        hype += index_->hype(i);
        if (index_->faded(i)) ++faded;
    }
    // n is the whole library's size, while hype and old cover only the listed records. Listed
    // hypes 0.5 and 0.8, for example, average 0.65 and show "65%".
    count_->setText(tq("lib_tracks_count", {{"n", (long long)lib.size()},
                                            {"hype", std::to_string(round_half_even_int(hype / double(listed_.size()) * 100)) + "%"},
                                            {"old", faded}}));
}

void CollectionTab::update_sums() {
    // The collection changed (or the page is new): read it again.
    index_.emplace(p_.music_library);
    const CollectionSums s = index_->sums(hot_);
    sums_->setText(tq("lib_total_value") + " " + q(fmt_money(s.sell_value)) + "  ·  " + tq("lib_purchase_value") + " " +
                   q(fmt_money(s.purchase_value)));
}

void CollectionTab::paint_row(QPainter& painter, const QRect& box, size_t row) {
    const ThemePalette& c = pal();
    const LibraryTrack& r = p_.music_library[listed_[row]];
    const double hype = record_hype(r);
    const bool hot = is_hot(r, hot_);
    const QString hc = hype_colour(hype);
    // The card's accent is orange for the hot style, else the hype colour (0.7 and up green, 0.4
    // and up yellow, below red).
    paint_card(painter, box, c.PANEL2, hot ? c.ORANGE : hc, 3, 2);

    const QRect tile(box.left() + 10, box.center().y() - kTile / 2, kTile, kTile);
    const std::string* cover = cover_text(r);
    const QPixmap* pic = cover ? &covers_.tile(*cover) : nullptr;
    if (pic && !pic->isNull()) {
        painter.fillRect(tile, QColor(c.PANEL));
        // The cover is cut from the centre of the tile picture at 48 × 48 pixels.
        painter.drawPixmap(tile, *pic, QRect((pic->width() - kTile) / 2, (pic->height() - kTile) / 2, kTile, kTile));
    } else {
        painter.setPen(QColor(c.BORDER));
        painter.setBrush(QColor(c.PANEL2));
        painter.drawRect(tile.adjusted(0, 0, -1, -1));
        const std::string style = record_style(r);
        // Without a usable cover, the tile shows the style's first two letters in upper case, so
        // "techno" gives "TE", or "♫" when there is no style.
        paint_text(painter, tile, style.empty() ? "♫" : q(utf8::to_upper(utf8::truncate(style, 2))), hc, 14, true,
                   Qt::AlignCenter);
    }

    // Keeps 8 + 130 + 8 pixels free on the right for the 130-pixel sell button set up in the
    // constructor.
    const int right = box.right() - 8 - 130 - 8;
    const QRect hype_box(right - 60, box.top() + 6, 60, box.height() - 12);
    paint_text(painter, hype_box.adjusted(0, 0, 0, -hype_box.height() / 2),
               QString::number(round_half_even_int(hype * 100)) + "%", hc, 13, true, Qt::AlignCenter);
    paint_text(painter, hype_box.adjusted(0, hype_box.height() / 2, 0, 0), tq("library_hype"), c.GRAY3, 8, false,
               Qt::AlignHCenter | Qt::AlignTop);

    const int x = tile.right() + 12;
    const int w = hype_box.left() - 8 - x;
    // Three equal lines: artist, title, then style, tempo and age.
    const int line = (box.height() - 8) / 3;
    int y = box.top() + 4;
    const QString artist = text_or(r, "artist", "?");
    paint_text(painter, QRect(x, y, w, line), artist, c.GRAY3, 9);
    if (hot) {
        painter.setFont(painted_font(9));
        // The flame follows the artist's name, placed at most at the column's width.
        const int aw = std::min(w, painter.fontMetrics().horizontalAdvance(artist + " "));
        paint_text(painter, QRect(x + aw, y, w - aw, line), "🔥", c.ORANGE, 9);
    }
    y += line;
    paint_text(painter, QRect(x, y, w, line), text_or(r, "title", "?"), c.WHITE, 11, true);
    y += line;
    const std::string style = record_style(r);
    QString meta = (style.empty() ? QString("?") : q(style)) + "  ·  " + tempo(r) + " BPM";
    const std::string age = record_age(r, gs_.current_week);
    if (!age.empty()) meta += "  ·  " + tq("lib_age", {{"age", age}});
    painter.setFont(painted_font(9));
    // The badge starts after the meta text and two spaces.
    const int mw = std::min(w, painter.fontMetrics().horizontalAdvance(meta + "  "));
    paint_text(painter, QRect(x, y, w, line), meta, c.GRAY3, 9);
    if (const auto badge = key_badge_look(r, p_.skill_djing, harmonic_)) {
        painter.setFont(painted_font(9, true));
        const int bw = painter.fontMetrics().horizontalAdvance(badge->text) + 6;
        const QRect b(x + mw, y + 1, bw, line - 2);
        // The badge is drawn only if it fits wholly inside the text column; otherwise it is left
        // out.
        if (b.right() < x + w) {
            painter.setPen(QColor(badge->colour));
            painter.setBrush(QColor(badge->ground));
            painter.drawRoundedRect(b, 2, 2);
            painter.drawText(b, Qt::AlignCenter, badge->text);
        }
    }
}

void CollectionTab::sell(size_t row) {
    // A click on a row that is no longer listed is ignored.
    if (row >= listed_.size()) return;
    // A copy, so the record passed to sell_record is not a reference into the library that
    // sell_record also reaches through p_.
    const LibraryTrack record = p_.music_library[listed_[row]];
    const Outcome out = sell_record(p_, record, gs_.current_week);
    show_outcome(app_, out);
    // On failure the outcome is still shown, but nothing else is refreshed.
    if (!out) return;
    app_.update_topbar();
    update_sums();
    refresh();
}

void CollectionTab::sell_all() {
    // The count and total are worked out first, for the question only.
    const FadedSale sale = faded_sale(p_, gs_.current_week);
    const Question question{tq("lib_sell_old_q_title"),
                            tq("lib_sell_old_q_text", {{"n", sale.records}, {"price", fmt_money(sale.total)}}),
                            tq("lib_sell_btn")};
    // go_ahead receives the check's result with the question; a false answer leaves the collection
    // untouched.
    if (!go_ahead(app_, check_sell_faded(p_), question)) return;
    const Outcome out = sell_faded(p_, gs_.current_week);
    show_outcome(app_, out);
    if (!out) return;
    app_.update_topbar();
    update_sums();
    refresh();
}

BgWidget* make_collection_tab(Player& p, GameState& gs, PageContext& app) {
    // The page's parent is the page home given by the context.
    return new CollectionTab(p, gs, app, app.page_home());
}

}  // namespace tv::ui
