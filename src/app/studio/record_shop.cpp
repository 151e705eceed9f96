/*
 * Shows the record shop page: a search bar over a lazily built list of record cards. search and
 * load_more fetch pages from browser_ into rows_, and the LazyList calls record_card for each row
 * as it is needed. Covers are cached in covers_ by cover_key; missing ones are decoded on a
 * two-thread pool and delivered to their label through a watcher owned by that label. Buying hides
 * the card and, after a short delay, runs refill_check, which starts a new search when too few
 * entries remain visible.
 */
#include "app/studio/record_shop.hpp"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPromise>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "app/frame/cover_worker.hpp"
#include "app/frame/crash_guard.hpp"
#include "app/frame/kit.hpp"
#include "app/frame/page_context.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/action.hpp"
#include "core/base/console.hpp"
#include "core/base/format.hpp"
#include "core/base/numbers.hpp"
#include "core/content/genres.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"
#include "media/scan/cover_thumb.hpp"

namespace tv::ui {

namespace {

// Cover size in pixels, used both for the label and as the target size for scaling.
constexpr int kCover = 80;
// Delay before the first search, which runs from the event loop instead of inside the constructor.
constexpr int kFirstSearchMs = 100;
constexpr int kRefillMs = 300;
// When fewer visible entries than this remain after a purchase, refill_check runs a new search.
constexpr std::size_t kRefillBelow = 5;
constexpr std::size_t kChunk = 6;  // cards made at a time, about a screen


QString thousands(double n) { return q(fmt_number(n, 0)); }

// Tracks that match in all four fields share one cache entry in covers_.
std::string cover_key(const CatalogTrack& t) { return t.title + '\n' + t.artist + '\n' + t.catno + '\n' + t.thumb; }

// What the key badge reads of a record.
Json key_fields(const CatalogTrack& t) {
    return Json{{"key", t.key}, {"title", t.title}, {"artist", t.artist}, {"style", t.style}, {"genre", t.genre}};
}

}  // namespace

// Covers are decoded by two threads of their own: the GUI thread keeps its
// core while a page of fifty is being decoded.
static QThreadPool& cover_pool() {
    // Built once, on first use, and parented to the application object, so it lasts as long as the
    // application.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool(QCoreApplication::instance());
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

// True only for a widget hidden explicitly; a widget that has simply not been shown yet is also
// hidden but lacks the explicit show/hide flag.
bool put_away(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

DecodedCover decode_cover_b64(const std::string& b64) {
    DecodedCover out;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(b64));
    const std::optional<QImage> img = media::decode_rgb(bytes.toStdString());
    // Input that does not decode, including an empty string, leaves decoded false, and put_cover
    // then falls back to the thumbnail or the disc emoji.
    if (!img) return out;
    out.decoded = true;
    if (std::optional<QImage> scaled = media::scale_lanczos(*img, kCover, kCover))
        out.picture = std::move(*scaled);
    else
        out.error = "scaling " + std::to_string(img->width()) + "x" + std::to_string(img->height()) + " failed";
    return out;
}

RecordShop::RecordShop(Player& p, GameState& gs, PageContext& app, QWidget* parent)
    : QWidget(parent), p_(p), gs_(gs), app_(app) {
    setObjectName("shop_records");
    set_kind(this, "transparent");
    const ThemePalette& c = pal();
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 6, 0, 0);
    col->setSpacing(6);

    // Without a catalogue only the hint card is built, and list_ stays null, which refill_check
    // checks for.
    if (!catalog_exists()) {
        QFrame* hint = card("no_catalog", "catalog_hint");
        col->addWidget(hint);
        auto* h = new QVBoxLayout(hint);
        h->setContentsMargins(16, 12, 16, 12);
        h->addWidget(make_label(tq("shop_no_catalog_title"), c.ORANGE, 13, true));
        h->addWidget(make_label(tq("shop_no_catalog_scan_first"), c.WHITE, 11));
        h->addWidget(make_label(tq("shop_no_catalog_path"), c.CYAN, 11, true));
        h->addWidget(make_label(tq("shop_no_catalog_once"), c.GRAY3, 10));
        col->addStretch();
        return;
    }

    const CatalogInfo info = catalog_info();
    auto* header = make_label(tq("shop_music_header", {{"n", fmt_number(double(info.total), 0)},
                                                       {"date", info.scanned_at.empty() ? "?" : fmt_date(info.scanned_at)}}),
                              c.GRAY3, 10);
    header->setObjectName("catalog_header");
    col->addWidget(header);
    build_search_bar(col);
    list_ = new LazyList;
    list_->setObjectName("record_results");
    col->addWidget(list_, 1);
    QTimer::singleShot(kFirstSearchMs, this, guarded("RecordShop.first_search", [this] { search(); }));
}

void RecordShop::build_search_bar(QVBoxLayout* col) {
    const ThemePalette& c = pal();
    QFrame* bar = card("search_bar", "search_bar");
    col->addWidget(bar);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(make_label("🔍", c.ORANGE, 13, false, false));
    query_ = new QLineEdit;
    query_->setObjectName("shop_query");
    query_->setPlaceholderText(tq("shop_search_ph"));
    row->addWidget(query_, 1);
    style_ = new QComboBox;
    style_->setObjectName("shop_style");
    style_->setFixedWidth(160);
    style_->addItem(tq("shop_all_styles"));
    for (const std::string& g : get_all_genres()) style_->addItem(q(g));
    row->addWidget(style_);
    auto* go = orange_btn(tq("shop_search_btn"), [this] { search(); });
    go->setObjectName("shop_search");
    row->addWidget(go);
    connect(query_, &QLineEdit::returnPressed, this, guarded("RecordShop.search", [this] { search(); }));
}

QLabel* RecordShop::list_line(const QString& text, const char* name) {
    auto* l = make_label(text, pal().GRAY3, 12);
    l->setObjectName(name);
    list_->add(l);
    return l;
}

void RecordShop::search() {
    rows_.clear();
    bought_ = 0;
    list_->set_rows(0, {}, kChunk);
    if (!catalog_exists()) return;
    const std::string query = query_->text().trimmed().toStdString();
    // Index 0 is the "all styles" entry and is passed as an empty style.
    const std::string style = style_->currentIndex() <= 0 ? std::string() : style_->currentText().toStdString();
    const RecordShopPage page = browser_.search(p_, query, style);
    if (page.tracks.empty()) {
        tail_ = list_line(tq("shop_none_found"), "none_found");
        return;
    }
    add_rows(page);
    // Cards are built by record_card only when the list asks for them, kChunk at a time.
    list_->set_rows(rows_.size(), [this](size_t i) { record_card(i); }, kChunk);
    add_more(page.left);
}

void RecordShop::load_more() {
    if (auto* more = list_->findChild<QPushButton*>("more_btn")) {
        // Its own click is still running: it goes later, nameless meanwhile.
        more->setObjectName({});
        more->hide();
        more->deleteLater();
    }
    const RecordShopPage page = browser_.more(p_);
    if (page.tracks.empty()) {
        tail_ = list_line(tq("shop_none_more"), "none_more");
        return;
    }
    add_rows(page);
    list_->extend(page.tracks.size());
    add_more(page.left);
}

void RecordShop::add_rows(const RecordShopPage& page) {
    // Each row is a shared_ptr, so a card's buy lambda keeps its track alive even after a new
    // search clears rows_.
    for (const CatalogTrack& t : page.tracks) rows_.push_back(std::make_shared<const CatalogTrack>(t));
}

// Below the cards, which are made as they come into view.
void RecordShop::add_more(std::size_t left) {
    // tail_ points to whatever widget ends the list, or is null when nothing follows the cards.
    tail_ = nullptr;
    if (left == 0) return;
    auto* more = new QPushButton(btn_text(tq("shop_more_btn", {{"n", fmt_number(double(left), 0)}})));
    more->setObjectName("more_btn");
    more->setFixedHeight(40);
    set_kind(more, "more");
    connect(more, &QPushButton::clicked, this, guarded("RecordShop.more", [this] { load_more(); }));
    list_->add(more);
    tail_ = more;
}

void RecordShop::record_card(std::size_t n) {
    const ThemePalette& c = pal();
    // Holding a copy of the shared pointer lets the buy lambda below capture it.
    const std::shared_ptr<const CatalogTrack> track = rows_[n];
    const CatalogTrack& t = *track;
    QFrame* box = card(QString("record_%1").arg(n));
    // In the list before it is filled: a filled card moved in would be
    // styled twice.
    list_->place(box);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(12);

    auto* cover = new QLabel;
    cover->setObjectName(QString("cover_%1").arg(n));
    cover->setFixedSize(kCover, kCover);
    cover->setAlignment(Qt::AlignCenter);
    set_kind(cover, "cover");
    row->addWidget(cover);
    show_cover(cover, t);

    // One label for four of the lines: each widget of a card costs its
    // styling.
    const std::string style = !t.style.empty() ? t.style : !t.genre.empty() ? t.genre : "?";
    auto line = [](const QString& colour, int size, const QString& text, bool bold = false) {
        // The text is HTML-escaped, and white-space:pre keeps the double spaces between fields.
        return QString("<div style='color:%1; font-size:%2px; white-space:pre;%3'>%4</div>")
            .arg(colour)
            .arg(sc(size))
            .arg(bold ? " font-weight:bold;" : "")
            .arg(text.toHtmlEscaped());
    };
    auto* info = new QVBoxLayout;
    info->setSpacing(1);
    QLabel* facts = make_label(
        line(c.GRAY3, 11, q(t.artist)) + line(c.WHITE, 13, q(t.title), true) +
            line(c.CYAN, 11, (q(t.label.value_or("?")) + "  " + q(t.catno) + "  " + q(t.year)).trimmed()) +
            line(c.PURPLE, 11, q(style) + "  ♥" + thousands(double(t.want))),
        c.GRAY3, 11, false, false);
    facts->setObjectName(QString("info_%1").arg(n));
    facts->setTextFormat(Qt::RichText);
    info->addWidget(facts);
    auto* hype_row = new QHBoxLayout;
    hype_row->setSpacing(6);
    // Example: a hype of 0.456 reads "HYPE: 46%" in yellow; green needs more than 0.7 and yellow
    // more than 0.4.
    hype_row->addWidget(make_label("HYPE: " + QString::number(round_half_even_int(t.hype * 100)) + "%",
                                   t.hype > 0.7 ? c.GREEN : t.hype > 0.4 ? c.YELLOW : c.RED, 11, true, false));
    const bool harmonic = std::find(p_.skill_tree_unlocked.begin(), p_.skill_tree_unlocked.end(), "harmonic_mix") !=
                          p_.skill_tree_unlocked.end();
    if (QLabel* badge = key_badge(key_fields(t), p_.skill_djing, harmonic)) hype_row->addWidget(badge, 0, Qt::AlignVCenter);
    hype_row->addStretch();
    info->addLayout(hype_row);
    row->addLayout(info, 1);

    const double price = record_price(t);
    auto* buy_btn = orange_btn(tq("shop_buy_btn", {{"price", fmt_money(price)}}),
                               [this, track, box] { buy(*track, box); });
    buy_btn->setObjectName(QString("record_buy_%1").arg(n));
    // Affordability is checked only when the card is built.
    buy_btn->setEnabled(p_.money >= price);
    row->addWidget(buy_btn);
}

void RecordShop::show_cover(QLabel* label, const CatalogTrack& t) {
    const std::string key = cover_key(t);
    // A cached result, whether good or failed, is reused without decoding again.
    if (const auto known = covers_.find(key); known != covers_.end()) {
        put_cover(label, known->second, t.thumb);
        return;
    }
    if (!has_cover(t)) {
        if (!t.thumb.empty())
            fetch_cover(t.thumb, label);
        else
            label->setText("💿");
        return;
    }
    // Decoding is the slow part of a card: the pool does it, and the label
    // gets the result when it is still there (its watcher goes with it).
    auto promise = std::make_shared<QPromise<DecodedCover>>();
    auto* watcher = new QFutureWatcher<DecodedCover>(label);
    // The connection's context is the label, so if the label is deleted first, the watcher and the
    // callback go with it.
    connect(watcher, &QFutureWatcherBase::finished, label,
            guarded("RecordShop.cover", [this, watcher, label, key, thumb = t.thumb] {
                // emplace keeps an entry that is already in the cache, and the label is drawn from
                // that entry.
                const DecodedCover& got = covers_.emplace(key, watcher->result()).first->second;
                put_cover(label, got, thumb);
                watcher->deleteLater();
            }));
    watcher->setFuture(promise->future());
    // The promise is started before the task is queued, so the watcher sees a running future.
    promise->start();
    // The cover is read from the catalogue file here too, off the GUI thread.
    cover_pool().start([promise, t] {
        std::string b64;
        try {
            b64 = catalog_cover(t);
        } catch (const std::exception& e) {
            // A read error is logged and leaves b64 empty, which ends in the decoded-false
            // fallback.
            console_line(std::string("[Cover] Fehler: ") + e.what());
        }
        promise->addResult(decode_cover_b64(b64));
        promise->finish();
    });
}

int RecordShop::covers_pending() const {
    int n = 0;
    // This counts the watchers among all descendants, meaning covers whose decoding is still
    // running for labels that still exist.
    for (const auto* w : findChildren<QFutureWatcherBase*>())
        if (!w->isFinished()) ++n;
    return n;
}

void RecordShop::put_cover(QLabel* label, const DecodedCover& cover, const std::string& thumb) {
    if (!cover.decoded) {
        if (!thumb.empty())
            fetch_cover(thumb, label);
        else
            label->setText("💿");
        return;
    }
    if (cover.picture.isNull()) {
        console_line("[Cover] Fehler: " + cover.error);
        label->setText("🎵");
        return;
    }
    label->setPixmap(QPixmap::fromImage(cover.picture));
}

void RecordShop::buy(const CatalogTrack& track, QFrame* card) {
    const Outcome out = buy_record(p_, track, gs_.current_week);
    show_outcome(app_, out);
    // A failed purchase only shows its outcome; the card and the list stay as they were.
    if (!out) return;
    app_.update_topbar();
    card->hide();
    ++bought_;
    QTimer::singleShot(kRefillMs, this, guarded("RecordShop.refill", [this] { refill_check(); }));
}

void RecordShop::refill_check() {
    if (!list_) return;
    // The tail counts only while it is not explicitly hidden. For example, 3 visible cards plus a
    // visible "more" button make 4, which is below 5, so a new search runs.
    if (shown() + (tail_ && !put_away(tail_) ? 1 : 0) < kRefillBelow) search();
}

}  // namespace tv::ui
