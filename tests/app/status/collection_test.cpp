// The collection page driven like a player: search, tick the faded filter,
// sort, sell one record from the painted list, then every faded one.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/frame/footer_bar.hpp"
#include "app/frame/page_kit.hpp"
#include "app/status/collection_page.hpp"
#include "status_support.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// Builds a library entry; only title, style, hype and price vary between records, and the artist,
// bpm and purchase week stay the same.
Json record(const std::string& title, const std::string& style, double hype, double price) {
    return {{"title", title}, {"artist", "Artist"}, {"style", style}, {"hype", hype}, {"price", price},
            {"bpm", 125}, {"week_bought", 1}};
}

// Turns the indices from listed() back into titles from p.music_library, in the order the tab
// shows them.
std::vector<std::string> titles(const CollectionTab& tab, const Player& p) {
    std::vector<std::string> out;
    for (size_t i : tab.listed()) out.push_back(p.music_library[i]["title"]);
    return out;
}

}  // namespace

TEST(CollectionPage, SearchTickSortAndSell) {
    tvtest::StatusGame g;
    Player& p = g.p();
    p.money = 0;
    p.music_library = {record("Night Drive", "Acid Techno", 0.9, 9.99), record("Old Dub", "Dub Techno", 0.1, 1.99),
                       record("Sunrise", "House", 0.5, 5), record("Faded Acid", "Acid Techno", 0.25, 4)};
    // Sunrise gets the genre "Acid" while its style is House. The search below still finds only
    // the two Acid Techno records, so the search does not match the genre field.
    p.music_library[2]["genre"] = "Acid";
    auto* tab = g.open<CollectionTab>("library", "collection_tab");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->listed().size(), 4u);

    QTest::keyClicks(tab->findChild<QLineEdit*>("search_field"), "acid");
    // The test polls for up to 2 s instead of checking at once, so it does not depend on exactly
    // when the filter runs after typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->listed().size() == 2; }, 2000));
    EXPECT_EQ(titles(*tab, p), (std::vector<std::string>{"Night Drive", "Faded Acid"}));

    // Of the two acid matches, only Faded Acid (hype 0.25) counts as faded; Night Drive (hype 0.9)
    // does not.
    QTest::mouseClick(tab->findChild<QCheckBox*>("faded_only"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->listed().size() == 1; }, 2000));
    EXPECT_EQ(titles(*tab, p), (std::vector<std::string>{"Faded Acid"}));

    tab->findChild<QLineEdit*>("search_field")->clear();
    QTest::mouseClick(tab->findChild<QCheckBox*>("faded_only"), Qt::LeftButton);
    // Sorted by hype from low to high: Old Dub 0.1, Faded Acid 0.25, Sunrise 0.5, Night Drive 0.9.
    tab->findChild<QComboBox*>("sort_box")->setCurrentIndex(1);  // hype, low first
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->listed().size() == 4; }, 2000));
    EXPECT_EQ(titles(*tab, p), (std::vector<std::string>{"Old Dub", "Faded Acid", "Sunrise", "Night Drive"}));

    // Sell the last row by its painted button.
    CardList* list = tab->list();
    // Row 3 of the sorted view is Night Drive, which is still p.music_library[0]. That is why the
    // price below is read from index 0.
    list->scroll_to(3);
    // The expected price is worked out before the click, because the sale removes the record from
    // the library.
    const double price = sell_price(p.music_library[0], hot_style(g.gs().current_week));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->button_rect(3).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.music_library.size() == 3; }, 2000));
    // Money started at 0, so after the sale the balance equals that one price.
    EXPECT_DOUBLE_EQ(p.money, price);
    EXPECT_EQ(p._all_transactions.back().description, "Verkauft: Night Drive");
    EXPECT_EQ(tab->listed().size(), 3u);

    // Asked first with what goes and what it brings; no sells nothing.
    const double before = p.money;
    // After the single sale, Old Dub and Faded Acid remain as the two faded records. Their
    // expected total is worked out before anything is sold.
    const FadedSale sale = faded_sale(p, g.gs().current_week);
    EXPECT_EQ(sale.records, 2);
    // Answering no must still have shown the total in the question, and it leaves both the library
    // and the money unchanged.
    const QString asked = tvtest::answer_question(tab->findChild<QPushButton*>("sell_all_faded"), tvtest::Answer::no);
    EXPECT_TRUE(asked.contains(QString::fromStdString(fmt_money(sale.total)))) << asked.toStdString();
    EXPECT_EQ(p.music_library.size(), 3u);
    EXPECT_EQ(p.money, before);
    tvtest::answer_question(tab->findChild<QPushButton*>("sell_all_faded"), tvtest::Answer::yes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.music_library.size() == 1; }, 2000));
    EXPECT_DOUBLE_EQ(p.money, before + sale.total);
    EXPECT_EQ(p.music_library[0]["title"], "Sunrise");
    // Only the first four characters are compared, so the count and price filled into the message
    // do not matter here.
    EXPECT_TRUE(g.w->footer()->msg_lbl->text().startsWith(tq("lib_sold_old", {{"n", 2}, {"price", 0.0}}).left(4)));
    // With no faded record left, a direct click sells nothing and only reports that there is
    // nothing old to sell.
    QTest::mouseClick(tab->findChild<QPushButton*>("sell_all_faded"), Qt::LeftButton);
    EXPECT_EQ(g.w->footer()->msg_lbl->text(), tq("library_no_old_tracks"));
    EXPECT_EQ(p.music_library.size(), 1u);
}

TEST(CollectionPage, CoversDecodeOnceAndHugeOnesFallBack) {
    tvtest::StatusGame g;
    Player& p = g.p();
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::red);
    const std::string png = tvtest::image_b64(small);
    p.music_library.clear();
    // 300 records share one small PNG cover, far more than fit in view, while record 0 gets a
    // cover that is not an image.
    for (int i = 0; i < 300; ++i) {
        Json r = record("R" + std::to_string(i), "Techno", 0.5, 2);
        r["cover_b64"] = png;
        p.music_library.push_back(r);
    }
    p.music_library[0]["cover_b64"] = "not a picture";
    auto* tab = g.open<CollectionTab>("library", "collection_tab");
    ASSERT_TRUE(tab);
    // The repaint makes the list paint its visible rows now, which is what decodes their covers.
    tab->list()->viewport()->repaint();
    // Only the rows in view were decoded.
    EXPECT_GT(tab->covers().size(), 0u);
    // The cache must hold more than zero and fewer than 40 of the 300 covers. That shows only the
    // painted rows were decoded, not the whole library.
    EXPECT_LT(tab->covers().size(), 40u);
    EXPECT_TRUE(decode_cover("not a picture").isNull());
    EXPECT_FALSE(decode_cover(png).isNull());
    // A huge PNG is refused from its header alone.
    QImage huge(600, 600, QImage::Format_RGB32);
    huge.fill(Qt::blue);
    // The 600×600 PNG is refused, while the same size as JPEG is accepted but comes back no wider
    // than 512.
    EXPECT_TRUE(decode_cover(tvtest::image_b64(huge)).isNull());
    // A JPEG decodes at a smaller size.
    const QImage scaled = decode_cover(tvtest::image_b64(huge, "JPEG"));
    ASSERT_FALSE(scaled.isNull());
    EXPECT_LE(scaled.width(), 512);
}
