// Screenshots of the shop in both languages, each section, the record shop
// with covers and without a catalogue; kept in the build folder to be looked
// at for cut or untranslated texts.

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "../frame/frame_support.hpp"
#include "app/frame/main_window.hpp"
#include "app/studio/record_shop.hpp"
#include "app/studio/shop_page.hpp"
#include "app/studio/studio_pages.hpp"
#include "core/base/lang.hpp"
#include "core/music/music_catalog.hpp"
#include "core/player/player.hpp"

using namespace tv;
using namespace tv::ui;

namespace {

// An 80 × 80 cover in one hue with a 40 × 40 square in the opposite hue in its middle, as base64
// PNG text. For i = 10 the ground has hue 10 and the square hue 190.
std::string cover_b64(int i) {
    QImage img(80, 80, QImage::Format_RGB888);
    img.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 60; ++x) img.setPixelColor(x, y, QColor::fromHsv((i * 37 + 180) % 360, 200, 120));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toBase64().toStdString();
}

// Stores a catalogue of n tracks that mixes the awkward cases. Every fourth track has a long
// title, every fifth has no label, every third is free, and those with i mod 7 equal to 6, such as
// 6 and 13, have no cover.
void save_catalog_of(int n) {
    MusicCatalog c;
    for (int i = 0; i < n; ++i) {
        CatalogTrack t;
        t.title = i % 4 == 0 ? "A Rather Long Title That Keeps Going (Extended Club Mix)" : "Track " + std::to_string(i);
        t.artist = "Artist " + std::to_string(i);
        t.label = i % 5 == 0 ? "" : "Ostgut Ton";
        t.catno = "OTON " + std::to_string(100 + i);
        t.year = "2021";
        t.style = i % 2 ? "Techno" : "Deep House";
        t.key = i % 3 ? "8A" : "11B";
        t.hype = 0.3 * (i % 4);
        t.want = 1234 * i;
        t.price = i % 3 ? 2.49 : 0;
        if (i % 7 != 6) t.cover_b64 = cover_b64(i);
        c.entries.push_back(t);
    }
    // The stored count of found tracks matches the entries held.
    c.total_found = n;
    save_catalog(c);
}

}  // namespace

TEST(ShopScreens, BothLanguages) {
    // fresh_look comes first, ahead of the language, the page registration and the window.
    tvtest::fresh_look();
    load_language("de");
    register_studio_pages();
    auto w = tvtest::make_window();
    tvtest::start_game(*w);
    Player& p = *w->gs()->current_player();
    p.money = 2400;
    p.dj_equipment = "ctrl_pro";
    // A worn controller and some monitors give the equipment sections owned and worn items to
    // show.
    p.equipment_wear["ctrl_pro"] = 0.55;
    p.skill_djing = 45;
    p.prod_equipment = {"monitors"};

    const QString dir = TONVELAR_SCREENSHOT_DIR;
    QDir().mkpath(dir);
    auto shoot = [&](int section, const QString& name) {
        // Switching tabs builds the shop page again, so each shot starts from the page's first
        // state before the section is chosen.
        w->switch_tab("shop");
        tvtest::flush_deletes();
        auto* tab = w->findChild<ShopTab*>("shop_tab");
        ASSERT_TRUE(tab);
        tab->sections()->setCurrentIndex(section);
        // Section 3 is the record shop. When it has results, the picture waits until the first
        // record row exists and no cover is still loading.
        if (section == 3) {
            auto* shop = tab->findChild<RecordShop*>("shop_records");
            if (shop->results()) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return shop->findChild<QWidget*>("record_0") != nullptr; }));
                ASSERT_TRUE(QTest::qWaitFor([&] { return shop->covers_pending() == 0; }));
            }
        }
        // The layout requests the section change posted, run before the picture.
        QCoreApplication::processEvents();
        tvtest::flush_deletes();
        EXPECT_TRUE(w->grab().save(dir + "/" + name + ".png")) << name.toStdString();
    };
    for (const char* lang : {"de", "en"}) {
        load_language(lang);
        w->retranslate();  // the bars were labelled when the game began
        // With the catalogue file removed, the first shot shows the record shop without a
        // catalogue. Removing a file that is not there does nothing.
        std::filesystem::remove(catalog_path());
        shoot(3, QString("%1_shop_no_catalog").arg(lang));
        save_catalog_of(120);
        // Shots for sections 0 to 3 with the 120-track catalogue, named for example en_shop_2.
        for (int s = 0; s < 4; ++s) shoot(s, QString("%1_shop_%2").arg(lang).arg(s));
    }
    // Leaves the language as German, the language the other tests load.
    load_language("de");
}
