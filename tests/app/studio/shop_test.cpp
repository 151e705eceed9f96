// The shop as a player uses it: gear, production gear and software bought
// by click, refusals when the state moved on after the list was built, and
// the record shop's pages, purchases, refill and covers (embedded ones, and
// downloads from a local HTTPS server).

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../frame/frame_support.hpp"
#include "app/frame/cover_worker.hpp"
#include "app/frame/footer_bar.hpp"
#include "app/frame/main_window.hpp"
#include "app/frame/page_kit.hpp"
#include "app/studio/record_shop.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "core/base/format.hpp"
#include "core/base/lang.hpp"
#include "core/base/numbers.hpp"
#include "core/base/record_fields.hpp"
#include "core/game/game_state.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"
#include "media/scan/cover_loader.hpp"
#include "support/local_https.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Drives the shop tab of a started German game the way a player uses it: each test sets the
// current player's money, gear or software, opens the tab through the window, clicks buttons found
// by object name, and checks the player, the week's transactions and the footer message. The
// record shop section (section 3) reads a catalogue that the helpers build and store with
// save_catalog; its covers are PNG pictures made in memory. The Shop fixture makes a fresh window
// per test. ShopCovers adds a local HTTPS server whose CA file is given to the cover loader, and
// on teardown it drops the window before the server and then restores the loader's settings. Work
// that lands on later turns of the event loop is awaited with QTest::qWaitFor.
std::string png_b64(QColor colour, int size = 80) {
    QImage img(size, size, QImage::Format_RGB888);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toBase64().toStdString();
}

// Raw PNG bytes, as the HTTPS routes serve them, got by decoding the base64 that png_b64 makes.
std::string png_bytes(QColor colour) { return QByteArray::fromBase64(QByteArray::fromStdString(png_b64(colour))).toStdString(); }

// Every field follows from i: track(7) is "Song 7" by "Artist 7", catalogue number "KOM 7", Techno
// because 7 is odd, hype 0.07 and want 1007; the hype wraps at 100, so track(100) has 0. The price
// is always 2.49, which the record purchase test subtracts from the money.
CatalogTrack track(int i) {
    CatalogTrack t;
    t.title = "Song " + std::to_string(i);
    t.artist = "Artist " + std::to_string(i);
    t.label = "Kompakt";
    t.catno = "KOM " + std::to_string(i);
    t.year = "2019";
    t.style = i % 2 ? "Techno" : "House";
    t.key = "8A";
    t.hype = 0.01 * (i % 100);
    t.want = 1000 + i;
    t.price = 2.49;
    return t;
}

// `n` records; every third one with an embedded cover.
void save_catalog_of(int n) {
    MusicCatalog c;
    const std::string cover = png_b64(QColor("#C03070"));
    for (int i = 0; i < n; ++i) {
        CatalogTrack t = track(i);
        // With n = 30 that is records 0, 3, …, 27, ten covers in all; the others have no picture
        // to show.
        if (i % 3 == 0) t.cover_b64 = cover;
        c.entries.push_back(t);
    }
    // The catalogue header shows this count, which is why the page test finds "230" there.
    c.total_found = n;
    save_catalog(c);
}

// Each test gets a new window with a started game in German; the player the tests change is the
// game's current one, reached through p().
class Shop : public ::testing::Test {
protected:
    // The language is loaded and the studio pages registered before the window is made, and the
    // game is started on it before any test body runs.
    void SetUp() override {
        tvtest::fresh_look();
        load_language("de");
        register_studio_pages();
        w_ = tvtest::make_window();
        tvtest::start_game(*w_);
    }
    // Dropping the window after each test leaves no shop widget for the next test's lookups.
    void TearDown() override { w_.reset(); }

    Player& p() { return *w_->gs()->current_player(); }
    // Switching builds the tab from the player's current state; flushing the deferred deletions
    // first makes the name lookup find the new tab rather than one still waiting to be deleted.
    ShopTab* open() {
        w_->switch_tab("shop");
        tvtest::flush_deletes();
        return w_->findChild<ShopTab*>("shop_tab");
    }
    QString footer() { return w_->footer()->msg_lbl->text(); }
    // Looks only inside the shop tab and gives null when there is none, so a test can also check
    // that a widget is absent; the type defaults to QPushButton.
    template <class W = QPushButton>
    W* find(const QString& name) {
        ShopTab* tab = w_->findChild<ShopTab*>("shop_tab");
        return tab ? tab->findChild<W*>(name) : nullptr;
    }
    // The records the list holds now (their cards are made as they come
    // into view), less those bought.
    int shown_cards() { return int(find<RecordShop>("shop_records")->shown()); }
    // Section 3 is the record shop, the tab that the first test finds labelled with the music
    // tab's text.
    RecordShop* records() {
        ShopTab* tab = open();
        tab->sections()->setCurrentIndex(3);
        return find<RecordShop>("shop_records");
    }

    std::unique_ptr<TonvelarApp> w_;
};

}  // namespace

TEST_F(Shop, DjGearBoughtByClickRebuildsOnlyItsSection) {
    p().dj_equipment = "ctrl_pro";
    p().has_technics = false;
    p().money = 5000;
    ShopTab* tab = open();
    ASSERT_TRUE(tab);
    ASSERT_EQ(tab->sections()->count(), 4);
    EXPECT_EQ(tab->sections()->tabText(3), tq("shop_music_tab"));
    const QString status = find<QLabel>("status_dj")->text();
    EXPECT_TRUE(status.contains("Verschleiß:")) << status.toStdString();
    QWidget* records = tab->sections()->widget(3);

    // The gear in use may show its owned marker as a button or as a label, so either counts.
    EXPECT_TRUE(find("owned_ctrl_pro") || find<QLabel>("owned_ctrl_pro"));
    // The full booth costs more than the 5000 at hand, so its button is off and says so.
    EXPECT_FALSE(find("buy_full_booth")->isEnabled());
    EXPECT_EQ(find("buy_full_booth")->text(), tq("shop_too_expensive"));
    // The set costs 4800: the money falls from 5000 to 200, and the week's transactions gain an
    // equipment entry of -4800.
    find("buy_cdj_setup")->click();
    // The section is rebuilt after the click has returned, so the test waits for the owned marker
    // to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("owned_cdj_setup") != nullptr; }));
    EXPECT_DOUBLE_EQ(p().money, 200.0);
    EXPECT_EQ(p().dj_equipment, "cdj_setup");
    EXPECT_EQ(footer(), "DUAL-DECK + MIXER PRO gekauft!");
    ASSERT_FALSE(p()._week_transactions.empty());
    EXPECT_EQ(p()._week_transactions.back().category, "Ausrüstung");
    EXPECT_DOUBLE_EQ(p()._week_transactions.back().amount, -4800.0);
    // Flushing removes the replaced widgets before the absence check below.
    tvtest::flush_deletes();
    // The old gear is a step down now; the record shop stays as it was, and
    // the status bar names the gear now in use.
    EXPECT_FALSE(find<QFrame>("item_ctrl_pro"));
    EXPECT_EQ(tab->sections()->currentIndex(), 0);
    // The same widget pointer shows that the record section was not rebuilt.
    EXPECT_EQ(tab->sections()->widget(3), records);
    const QString now = find<QLabel>("status_dj")->text();
    EXPECT_NE(now, status);
    EXPECT_TRUE(now.startsWith(QString::fromUtf8("🎛 DUAL-DECK + MIXER PRO (Q:"))) << now.toStdString();
    // Exactly one status frame means the old bar was deleted, not left beside the new one.
    EXPECT_EQ(tab->findChildren<QFrame*>("shop_status").size(), 1) << "one bar, made again";
}

TEST_F(Shop, ProductionGearAndSoftware) {
    // From 1000, the synth (450) leaves 550 and the intro DAW (99) leaves 451; the bought DAW
    // replaces the cracked one in the software list instead of joining it.
    p().money = 1000;
    p().software = {"pirated_daw"};
    p().prod_equipment.clear();
    ShopTab* tab = open();
    tab->sections()->setCurrentIndex(1);
    find("buy_synth")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("owned_synth") != nullptr; }));
    EXPECT_EQ(p().prod_equipment, (std::vector<std::string>{"synth"}));
    EXPECT_DOUBLE_EQ(p().money, 550.0);
    // The page stays on the section where the purchase was made.
    EXPECT_EQ(tab->sections()->currentIndex(), 1);
    // The status bar follows each purchase: the production quality here...
    auto prod_text = [&] {
        // The quality is shown as a rounded percentage, with halves going to the even neighbour:
        // 0.625 would read 62%.
        return tq("shop_status_prod") + QString::number(round_half_even_int(p().prod_quality() * 100)) + "%";
    };
    EXPECT_EQ(find<QLabel>("status_prod")->text(), prod_text());

    tab->sections()->setCurrentIndex(2);
    EXPECT_EQ(find<QLabel>("price_ableton_intro")->text(), "99€");
    find("buy_ableton_intro")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("owned_ableton_intro") != nullptr; }));
    EXPECT_EQ(p().software, (std::vector<std::string>{"ableton_intro"}));
    EXPECT_DOUBLE_EQ(p().money, 451.0);
    // ...and the software and its quality there.
    EXPECT_EQ(find<QLabel>("status_software")->text(), QString::fromUtf8("💻 STUDIO DAW INTRO"));
    EXPECT_EQ(find<QLabel>("status_prod")->text(), prod_text());
    EXPECT_EQ(footer(), tq("msg_activated", {{"name", "STUDIO DAW INTRO"}}));
    EXPECT_EQ(p()._week_transactions.back().category, "Software");
    EXPECT_EQ(tab->sections()->currentIndex(), 2);
}

// A button built while the purchase was possible, pressed after the state
// moved on: the refusal is the footer's, and nothing changes.
TEST_F(Shop, RefusalsWhenTheStateMovedOn) {
    // Each case presses a button that was enabled when it was built, after move_on made the
    // purchase impossible: too little money for either item, the gear already in use, or the
    // software already installed.
    p().dj_equipment = "ctrl_pro";
    p().money = 5000;
    p().software = {"pirated_daw"};
    open();
    struct Case {
        const char* button;
        std::function<void(Player&)> move_on;
        std::string footer;
    };
    const Case cases[] = {
        {"buy_cdj_setup", [](Player& q) { q.money = 10; }, t("shop_no_money_short")},
        {"buy_cdj_setup", [](Player& q) { q.dj_equipment = "cdj_setup"; }, t("shop_already_owned")},
        {"buy_ableton_intro", [](Player& q) { q.software.push_back("ableton_intro"); }, t("shop_already_installed")},
        {"buy_ableton_intro", [](Player& q) { q.money = 1; }, t("shop_no_money_short")},
    };
    // The player is reset and the tab rebuilt in every round, so the button is enabled again
    // before the state moves on.
    for (const Case& c : cases) {
        p().money = 5000;
        p().dj_equipment = "ctrl_pro";
        p().software = {"pirated_daw"};
        ShopTab* tab = open();
        // DJ gear is in section 0, software in section 2.
        tab->sections()->setCurrentIndex(std::string(c.button) == "buy_cdj_setup" ? 0 : 2);
        QPushButton* b = find(c.button);
        ASSERT_TRUE(b && b->isEnabled()) << c.button;
        c.move_on(p());
        // The snapshot is taken after move_on, so only the click's own effect is compared.
        const double money = p().money;
        const auto tx = p()._week_transactions.size();
        const auto sw = p().software;
        const auto dj = p().dj_equipment;
        b->click();
        EXPECT_EQ(footer().toStdString(), c.footer) << c.button;
        EXPECT_EQ(p().money, money);
        EXPECT_EQ(p()._week_transactions.size(), tx);
        EXPECT_EQ(p().software, sw);
        EXPECT_EQ(p().dj_equipment, dj);
    }
}

TEST_F(Shop, WithoutCatalogueOnlyTheHint) {
    // No catalogue has been saved in this test, so the section shows only its hint and has no
    // results list.
    RecordShop* shop = records();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->findChild<QFrame*>("no_catalog"));
    EXPECT_FALSE(shop->results());
}

// Return in the search box searches, although the window's Return ends the
// week: the box keeps its own key. Away from the box Return still ends it.
TEST_F(Shop, ReturnInTheSearchBoxSearchesAndEndsNoWeek) {
    // Thirty records fit on one page, so all of them are shown before the search.
    save_catalog_of(30);
    records();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_cards() == 30; }));
    int ends = 0;
    // Counts each end of week that the footer signals.
    QObject::connect(w_->footer(), &FooterBar::sig_end_week, w_.get(), [&] { ++ends; });
    // The window is made active so that the focus set below takes effect.
    QApplication::setActiveWindow(w_.get());
    auto* query = find<QLineEdit>("shop_query");
    query->setFocus();
    // The query matches fewer than all thirty artists, so a search that ran shows fewer cards, but
    // still some.
    QTest::keyClicks(query, "Artist 7");
    QTest::keyClick(query, Qt::Key_Return);
    EXPECT_GT(shown_cards(), 0);
    EXPECT_LT(shown_cards(), 30) << "searched";
    // The keypad Enter is kept by the box as well.
    QTest::keyClick(query, Qt::Key_Enter);
    EXPECT_EQ(ends, 0);
    // With the focus on the search button, Return reaches the window and ends the week once.
    find("shop_search")->setFocus();
    QTest::keyClick(find("shop_search"), Qt::Key_Return);
    EXPECT_EQ(ends, 1);
}

TEST_F(Shop, RecordPagesPurchasesAndRefusals) {
    // 230 records and 100 € of money; the first page shows 50 cards.
    save_catalog_of(230);
    p().money = 100;
    RecordShop* shop = records();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("more_btn") != nullptr; }));
    EXPECT_EQ(shown_cards(), 50);
    EXPECT_EQ(find("more_btn")->text(), tq("shop_more_btn", {{"n", "150"}}));
    EXPECT_TRUE(find<QLabel>("catalog_header")->text().contains("230"));
    // Embedded covers arrive from the pool.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop->covers_pending() == 0; }));

    // A second page brings the cards to 100 and changes the button's count from 150 to 130.
    find("more_btn")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_cards() == 100; }));
    EXPECT_EQ(find("more_btn")->text(), tq("shop_more_btn", {{"n", "130"}}));

    // Bought: money, collection, booking, and the card goes.
    QPushButton* buy = find("record_buy_0");
    ASSERT_TRUE(buy && buy->isEnabled());
    EXPECT_EQ(buy->text(), tq("shop_buy_btn", {{"price", fmt_money(2.49)}}));
    buy->click();
    // The bought card is put away after the click has returned, so the test waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return put_away(find<QFrame>("record_0")); }));
    // 100 − 2.49 leaves 97.51, and the record enters the collection stamped with the current week.
    EXPECT_DOUBLE_EQ(p().money, 100 - 2.49);
    ASSERT_EQ(p().music_library.size(), 1u);
    EXPECT_EQ(p().music_library[0]["week_bought"], w_->gs()->current_week);
    // Compared by its start only: the message with an empty title is the text that comes before
    // the title.
    EXPECT_TRUE(footer().startsWith(tq("msg_track_bought", {{"title", ""}})));
    EXPECT_EQ(p()._week_transactions.back().category, "Musik");

    // Card 1 bought elsewhere meanwhile (the collection test ignores case);
    // then card 2 with no money left.
    const QString info = find<QLabel>("info_1")->text();
    const std::string number = std::to_string(info.contains("Song 1<") ? 1 : 0);
    ASSERT_TRUE(info.contains("Artist ")) << info.toStdString();
    const QString shown = QTextDocumentFragment::fromHtml(info).toPlainText();
    const QStringList lines = shown.split('\n');
    ASSERT_GE(lines.size(), 2);
    // The entry stores the title in capitals and the artist in lower case, so the refusal below
    // shows that the collection check ignores case.
    p().music_library.push_back(Json{{"title", lines[1].toUpper().toStdString()}, {"artist", lines[0].toLower().toStdString()}});
    const double money = p().money;
    find("record_buy_1")->click();
    EXPECT_EQ(footer(), tq("shop_already_owned"));
    EXPECT_EQ(p().money, money);
    // One euro is below the 2.49 price: the purchase is refused and the card stays.
    p().money = 1;
    find("record_buy_2")->click();
    EXPECT_EQ(footer(), tq("shop_no_money_short"));
    EXPECT_FALSE(put_away(find<QFrame>("record_2")));
    EXPECT_EQ(p().money, 1);
}

// A record's label line: "?" for a record without a label, nothing for one
// whose label is empty.
TEST_F(Shop, ALabelLeftOutReadsAsAQuestionMarkAnEmptyOneAsNothing) {
    // Three records: one with a label, one with an empty label, and one with no label at all.
    MusicCatalog c;
    const std::map<std::string, std::optional<std::string>> labels = {
        {"Song 0", "Kompakt"}, {"Song 1", ""}, {"Song 2", std::nullopt}};
    for (int i = 0; i < 3; ++i) {
        CatalogTrack t = track(i);
        t.label = labels.at(t.title);
        c.entries.push_back(t);
    }
    save_catalog(c);
    records();
    // Waits for the third card's info, which appears once the records reach the list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("info_2") != nullptr; }));
    std::map<std::string, std::string> label_lines;
    for (int n = 0; n < 3; ++n) {
        const QStringList lines =
            QTextDocumentFragment::fromHtml(find<QLabel>(QString("info_%1").arg(n))->text()).toPlainText().split('\n');
        ASSERT_GE(lines.size(), 3);
        // The lines are keyed by title, so the check does not depend on the order of the cards.
        label_lines[lines[1].toStdString()] = lines[2].toStdString();
    }
    EXPECT_EQ(label_lines, (std::map<std::string, std::string>{
                               {"Song 0", "Kompakt  KOM 0  2019"}, {"Song 1", "KOM 1  2019"}, {"Song 2", "?  KOM 2  2019"}}));
}

TEST_F(Shop, FewerThanFiveLeftSearchesAgain) {
    // Five records fit on one page, so there is no more button.
    save_catalog_of(5);
    p().money = 100;
    records();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown_cards() == 5; }));
    EXPECT_FALSE(find("more_btn"));
    // Buying one leaves four, fewer than five, which starts a new search.
    find("record_buy_4")->click();
    // The new search names its cards afresh: four records, none bought.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QFrame>("record_3") && !find<QFrame>("record_4"); }));
    EXPECT_EQ(shown_cards(), 4);
    // Searching for what is all collected says so.
    find<QLineEdit>("shop_query")->setText("Song 4");
    // Song 4 is the record just bought, so the search finds nothing to sell.
    find("shop_search")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("none_found") != nullptr; }));
    // The catalogue gone meanwhile: an empty list.
    std::filesystem::remove(catalog_path());
    find<QLineEdit>("shop_query")->clear();
    find("shop_search")->click();
    EXPECT_EQ(shown_cards(), 0);
    // The none-found label goes as well; an empty list is all that remains.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("none_found") == nullptr; }));
}

// Tests against a local HTTPS server; they are skipped when HTTPS is not available.
class ShopCovers : public tvtest::HttpsTest {
protected:
    void SetUp() override {
        tvtest::fresh_look();
        // A skipped test returns before anything is built, and each test body checks IsSkipped
        // again.
        skip_without_https();
        if (IsSkipped()) return;
        load_language("de");
        register_studio_pages();
        // The loader settings are kept for TearDown and the memory cache is emptied, so no cover
        // kept from an earlier test is shown without a download.
        saved_ = media::cover_loader_settings();
        media::clear_cover_memory_cache_for_testing();
        server_ = std::make_unique<tvtest::LocalHttps>(*pki_);
        ASSERT_TRUE(server_->isListening());
        // The loader trusts the local server's certificate through this CA file.
        media::cover_loader_settings().ca_file = pki_->ca_file();
        server_->route("/green.png", 200, png_bytes(QColor("#20C040")));
        server_->route("/blue.png", 200, png_bytes(QColor("#2040C0")));
        // Served, but never requested when the test passes, because an embedded cover comes first.
        server_->route("/never.png", 200, png_bytes(QColor("#FFFFFF")));
        w_ = tvtest::make_window();
        tvtest::start_game(*w_);
    }
    // The window goes before the server it may still be downloading from, and the loader settings
    // are restored last.
    void TearDown() override {
        w_.reset();
        server_.reset();
        media::cover_loader_settings() = saved_;
    }
    // Reads the middle pixel, (40, 40), of the 80×80 cover; 0 means no label or no picture yet,
    // which the waits treat as not loaded.
    QRgb centre(const char* name) {
        auto* l = w_->findChild<QLabel*>(name);
        if (!l || l->pixmap().isNull()) return 0;
        return l->pixmap().toImage().pixel(40, 40);
    }

    media::CoverLoaderSettings saved_;
    std::unique_ptr<tvtest::LocalHttps> server_;
    std::unique_ptr<TonvelarApp> w_;
};

// Only a card without a usable embedded cover downloads one.
TEST_F(ShopCovers, EmbeddedFirstDownloadsOtherwise) {
    if (IsSkipped()) return;
    MusicCatalog c;
    // a has a good embedded cover and an address; b has only an address; d has a broken embedded
    // cover and an address; e has a plain http address; f has nothing.
    CatalogTrack a = track(0), b = track(1), d = track(2), e = track(3), f = track(4);
    a.cover_b64 = png_b64(QColor("#C03070"));
    a.thumb = server_->base() + "/never.png";
    b.thumb = server_->base() + "/green.png";
    d.cover_b64 = "not a picture at all";
    d.thumb = server_->base() + "/blue.png";
    e.thumb = "http://127.0.0.1:1/plain.png";  // no https: never fetched
    c.entries = {a, b, d, e, f};  // f: neither a picture nor an address
    save_catalog(c);

    w_->switch_tab("shop");
    auto* tab = w_->findChild<ShopTab*>("shop_tab");
    tab->sections()->setCurrentIndex(3);
    // Downloads can take a while, so the wait allows 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return centre("cover_0") && centre("cover_1") && centre("cover_2"); }, 10000));
    EXPECT_EQ(QColor(centre("cover_0")), QColor("#C03070"));
    EXPECT_EQ(QColor(centre("cover_1")), QColor("#20C040"));
    EXPECT_EQ(QColor(centre("cover_2")), QColor("#2040C0"));
    // The plain http address leaves the cover empty.
    EXPECT_TRUE(w_->findChild<QLabel*>("cover_3")->pixmap().isNull());
    // With neither picture nor address, the label shows a disc sign instead.
    EXPECT_EQ(w_->findChild<QLabel*>("cover_4")->text(), "💿");
    // No request for the never route shows that a usable embedded cover is not followed by a
    // download.
    for (const tvtest::Seen& s : server_->requests()) EXPECT_NE(s.path, "/never.png");
}

TEST(ShopCoverDecode, GarbageAndOddSizes) {
    tvtest::fresh_look();
    // Empty text and text that is not base64 give no decoded picture.
    EXPECT_FALSE(decode_cover_b64("").decoded);
    EXPECT_FALSE(decode_cover_b64("%%%garbage%%%").decoded);
    // A 12-pixel picture is scaled to the 80×80 cover size.
    const DecodedCover small = decode_cover_b64(png_b64(QColor("#102030"), 12));
    ASSERT_TRUE(small.decoded);
    EXPECT_EQ(small.picture.size(), QSize(80, 80));
}

// Leaving the shop while its covers are on their way, a hundred times: every
// page goes, the downloads (each with its receiver) end on their own, and no
// late cover or first search lands on a page that is gone.
TEST_F(ShopCovers, RebuildsWithCoversInFlightLeaveNothingBehind) {
    if (IsSkipped()) return;
    // A slow route, so downloads are still under way when the tab is left.
    server_->route("/slow.png", 200, png_bytes(QColor("#20C040")), "", 40);
    MusicCatalog c;
    for (int i = 0; i < 40; ++i) {
        CatalogTrack t = track(i);
        if (i % 2) t.cover_b64 = png_b64(QColor("#C03070"));
        // The query part gives each record its own address; the even-numbered records have no
        // embedded cover and need a download.
        t.thumb = server_->base() + "/slow.png?" + std::to_string(i);
        c.entries.push_back(t);
    }
    save_catalog(c);
    for (int round = 0; round < 100; ++round) {
        // Each round switches to the shop again, building a new tab while the previous one's
        // covers may still be on their way.
        w_->switch_tab("shop", true);
        auto* tab = w_->findChild<ShopTab*>("shop_tab");
        ASSERT_TRUE(tab);
        tab->sections()->setCurrentIndex(3);
        // Every tenth round also starts a search, whose result must not land on a page that is
        // gone.
        if (round % 10 == 0) tab->findChild<RecordShop*>("shop_records")->search();
        // One turn of the loop lets the downloads start before the next rebuild.
        QCoreApplication::processEvents();
    }
    // After leaving the shop, the test waits up to 20 seconds for the cover workers to finish and
    // their queue to empty.
    w_->switch_tab("dashboard");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return CoverWorker::running_count() == 0 && CoverWorker::queued_count() == 0; }, 20000));
    tvtest::flush_deletes();
    EXPECT_TRUE(w_->findChildren<ShopTab*>().isEmpty());
    EXPECT_TRUE(w_->findChildren<RecordShop*>().isEmpty());
    // No crash was recorded along the way.
    EXPECT_EQ(tvtest::crash_entries(), 0);
}
