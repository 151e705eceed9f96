// The start menu: the catalogue hint's rules, the save count, the language
// switch reaching the window's bars, the manual's choice, the logo, the
// full-screen box and the background frames.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "app/frame/footer_bar.hpp"
#include "app/frame/theme.hpp"
#include "app/frame/top_bar.hpp"
#include "app/start/credits_dialog.hpp"
#include "app/start/scanner_dialog.hpp"
#include "app/start/start_menu.hpp"
#include "core/base/config_files.hpp"
#include "core/base/deferred_write.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "core/music/music_catalog.hpp"
#include "core/save/savegame.hpp"
#include "start_support.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {

StartMenu* menu_of(GameWindow& w) { return qobject_cast<StartMenu*>(w.stack()->currentWidget()); }

// Writes a 32×18 picture of one solid colour, so any pixel can later be read and expected to match
// that colour within JPEG's small error.
void write_jpeg(const fs::path& path, QColor colour) {
    // QImage::save does not create missing folders, so the parent folder (for example
    // assets/bg_frames) is made first.
    fs::create_directories(path.parent_path());
    QImage img(32, 18, QImage::Format_RGB32);
    img.fill(colour);
    // The format is given as JPG, so the bytes are JPEG whatever the file's extension.
    ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "JPG"));
}

}  // namespace

// Each case sets the catalogue and the hide flag, then checks catalog_hint_due. The hint is due
// only when it is not hidden and no non-empty list of entries is found. That list may be an
// object's "entries" or a bare top-level array; unreadable text or other JSON counts as no
// entries.
TEST(StartMenu, CatalogueHintRules) {
    tvstart::fresh_start();
    struct Case {
        const char* catalogue;  // nullptr: no file
        bool hidden;
        bool due;
    };
    const Case cases[] = {
        {nullptr, false, true},
        {R"({"entries": []})", false, true},
        {R"({"scan_dir": "/music", "total_found": 3})", false, true},  // an object without entries
        {R"({"entries": [{"title": "A"}]})", false, false},
        {R"([{"title": "A"}])", false, false},  // a bare list
        {R"([])", false, true},
        {"{ not json", false, true},
        {R"("text")", false, true},
        {nullptr, true, false},
        {R"({"entries": []})", true, false},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // The error_code overload keeps a file already missing from the previous case from
        // throwing.
        fs::remove(catalog_path(), ec);
        if (c.catalogue) tvstart::write_bytes(catalog_path(), c.catalogue);
        // The home config is rewritten each round, so one case's hide flag never carries into the
        // next.
        write_json_file(home_config_path(), Json{{"eula_accepted", true}, {"hide_catalog_hint", c.hidden}});
        EXPECT_EQ(catalog_hint_due(), c.due) << (c.catalogue ? c.catalogue : "(none)") << " hidden " << c.hidden;
    }
}

TEST(StartMenu, HintStoresTheChoiceOnlyThroughItsButton) {
    tvstart::fresh_start();
    tvstart::own_program_dir();
    write_json_file(home_config_path(), Json{{"eula_accepted", true}, {"other", "kept"}});
    StartMenu menu(0);
    // Ticked, then closed by the window's close button: nothing stored.
    auto ran = tvstart::on_modal<CatalogHintDialog>([](CatalogHintDialog& d) {
        // Ticking the box alone stores nothing: reject stands for the window's close button, and
        // the config must still lack the key afterwards.
        d.dont_show->setChecked(true);
        d.reject();
    });
    menu.show_catalog_hint();
    ASSERT_TRUE(*ran);
    EXPECT_FALSE(read_home_config().contains("hide_catalog_hint"));
    // Ticked and confirmed: stored, the other keys kept.
    ran = tvstart::on_modal<CatalogHintDialog>([](CatalogHintDialog& d) {
        // At least its first size; taller where the texts need it.
        EXPECT_EQ(d.width(), 580);
        // Only the height may grow past its first size when the texts need more room; the width
        // stays fixed at 580.
        EXPECT_GE(d.height(), 360);
        d.dont_show->setChecked(true);
        QTest::mouseClick(d.ok_btn, Qt::LeftButton);
    });
    menu.show_catalog_hint();
    ASSERT_TRUE(*ran);
    // The whole config is compared, so storing the flag must merge the new key into the existing
    // object and keep "other".
    EXPECT_EQ(read_home_config(), (Json{{"eula_accepted", true}, {"other", "kept"}, {"hide_catalog_hint", true}}));
    // And it does not come again.
    ran = tvstart::on_modal<CatalogHintDialog>([](CatalogHintDialog& d) { d.reject(); }, 300);
    // With hide_catalog_hint stored, show_catalog_hint opens no dialog, so the callback never runs
    // and *ran stays false.
    menu.show_catalog_hint();
    EXPECT_FALSE(*ran);
}

// fresh_start leaves German as the language, so the first labels are German: singular "Spiel" for
// 1, plural "Spiele" for 2. With zero saves the menu builds no label, hence nullptr.
TEST(StartMenu, SaveCountFollowsTheSaveList) {
    tvstart::fresh_start();
    tvstart::own_program_dir();
    EXPECT_EQ(StartMenu(0).saves_lbl, nullptr);
    const std::pair<int, const char*> de[] = {{1, "1 Spiel gespeichert"}, {2, "2 Spiele gespeichert"}};
    for (auto [n, text] : de) {
        StartMenu menu(n);
        ASSERT_NE(menu.saves_lbl, nullptr);
        EXPECT_EQ(menu.saves_lbl->text().toStdString(), text);
    }
    // After save_language("en") the English form "Saved games: N" is the same for one and for
    // many.
    save_language("en");
    EXPECT_EQ(StartMenu(2).saves_lbl->text().toStdString(), "Saved games: 2");
    EXPECT_EQ(StartMenu(1).saves_lbl->text().toStdString(), "Saved games: 1");
}

// The window passes the save count it finds; after two saves, _show_menu builds a new menu whose
// label reads "2 Spiele gespeichert".
TEST(StartMenu, TheWindowBuildsItWithTheNumberOfSaves) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    EXPECT_EQ(menu_of(*w)->saves_lbl, nullptr);
    GameState gs;
    gs.setup_players({"A"}, 0, "normal");
    save_game(gs, nullptr, "one");
    save_game(gs, nullptr, "two");
    // A new menu replaces the old page, so menu_of is called again afterwards rather than keeping
    // the earlier pointer.
    w->_show_menu();
    ASSERT_NE(menu_of(*w)->saves_lbl, nullptr);
    EXPECT_EQ(menu_of(*w)->saves_lbl->text().toStdString(), "2 Spiele gespeichert");
}

TEST(StartMenu, LanguageSwitchRetextsTheMenuAndTheWindowsBars) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    StartMenu* menu = menu_of(*w);
    ASSERT_NE(menu, nullptr);
    // The current language's flag is set in bold; the first build's flags
    // stand taller than the re-texted ones.
    EXPECT_TRUE(menu->flag_de->font().bold()) << "German is current";
    EXPECT_FALSE(menu->flag_en->font().bold());
    // The height is read before the switch, because the re-texted flag must end up shorter than
    // this.
    const int first_height = menu->flag_de->sizeHint().height();
    // Clicking the English flag changes the current language and writes it to userdata's
    // language.json; both are checked next.
    QTest::mouseClick(menu->flag_en, Qt::LeftButton);
    EXPECT_EQ(get_current_language(), "en");
    EXPECT_EQ(read_json_file(userdata_path("language.json")).value("language", ""), "en");
    // Qt reads a single & in button text as a shortcut marker, so the expected text doubles each &
    // the same way the menu does.
    for (auto& [b, key] : menu->buttons) EXPECT_EQ(b->text(), q(t(key)).replace('&', "&&")) << key;
    EXPECT_EQ(menu->buttons[0].first->text().toStdString(), "\u25B6  NEW GAME");
    EXPECT_EQ(menu->tagline_lbl->text(), q(t("menu_tagline")));
    EXPECT_EQ(menu->fullscreen_box->text().toStdString(), "Full screen");
    EXPECT_EQ(w->footer()->save_btn->text(), q(t("footer_save_btn")));
    EXPECT_EQ(w->topbar()->caption->text(), q(t("topbar_player_caption")));
    // The top bar's caption must also leave the German text, which shows the switch reaches the
    // window's bars and not only the menu.
    EXPECT_NE(w->topbar()->caption->text().toStdString(), "SPIELER 1");
    EXPECT_TRUE(menu->flag_en->font().bold());
    EXPECT_FALSE(menu->flag_de->font().bold());
    EXPECT_LT(menu->flag_en->sizeHint().height(), first_height) << "the re-texted shape";
}

// Each check reads the pixels on either side of a stripe or bar edge in the 48×32 images.
TEST(StartMenu, FlagsAreDrawnFromTheirPixels) {
    const QImage de = flag_image("de"), en = flag_image("en");
    ASSERT_EQ(de.size(), QSize(48, 32));
    // German flag bands: rows up to 10 take the first colour, rows 11 to 21 the second and row 22
    // onward the third.
    EXPECT_EQ(de.pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(de.pixel(47, 11), qRgb(0xDD, 0, 0));
    EXPECT_EQ(de.pixel(5, 21), qRgb(0xDD, 0, 0));
    EXPECT_EQ(de.pixel(5, 22), qRgb(0xFF, 0xCE, 0));
    ASSERT_EQ(en.size(), QSize(48, 32));
    EXPECT_EQ(en.pixel(0, 0), qRgb(0, 0x24, 0x7D));
    // English flag: the upright bar starts at x=22, its edge colour shows at 26 and the field
    // returns at 28. The level bar covers row 14, its edge shows at row 19 and the field returns
    // at row 20.
    EXPECT_EQ(en.pixel(22, 0), qRgb(0xCC, 0, 0)) << "upright bar, 4 px";
    EXPECT_EQ(en.pixel(26, 0), qRgb(0xFF, 0xFF, 0xFF)) << "its white edge";
    EXPECT_EQ(en.pixel(28, 0), qRgb(0, 0x24, 0x7D));
    EXPECT_EQ(en.pixel(0, 14), qRgb(0xCC, 0, 0));
    EXPECT_EQ(en.pixel(0, 19), qRgb(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(en.pixel(0, 20), qRgb(0, 0x24, 0x7D));
    EXPECT_EQ(en.pixel(5, 5), qRgb(0, 0x24, 0x7D)) << "no diagonals";
    // A language code without a drawn flag yields a null image.
    EXPECT_TRUE(flag_image("fr").isNull());
}

TEST(StartMenu, ManualOfTheLanguageElseTheOtherElseNothing) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    struct Case {
        bool en_file, de_file;
        const char* lang;
        const char* opened;  // nullptr: nothing opens
    };
    const Case cases[] = {
        {true, true, "en", "Game_Manual_EN.pdf"}, {true, true, "de", "Spielanleitung.pdf"},
        {false, true, "en", "Spielanleitung.pdf"}, {true, false, "de", "Game_Manual_EN.pdf"},
        {false, false, "en", nullptr},
    };
    std::vector<fs::path> opened;
    // The opener is swapped so no viewer starts; it records each requested path and reports
    // success.
    StartMenu::set_opener([&](const fs::path& p, std::string&) {
        opened.push_back(p);
        return true;
    });
    for (const Case& c : cases) {
        // Each case first removes both manuals, then writes the present ones as a minimal PDF
        // header, so the assets folder holds exactly the case's files.
        for (auto [has, name] : {std::pair{c.en_file, "Game_Manual_EN.pdf"}, std::pair{c.de_file, "Spielanleitung.pdf"}}) {
            std::error_code ec;
            fs::remove(dir / "assets" / name, ec);
            if (has) tvstart::write_bytes(dir / "assets" / name, "%PDF-1.4\n");
        }
        // The language is loaded before the menu is built. For example, "en" with only
        // Spielanleitung.pdf falls back to the German file, and with neither file the click opens
        // nothing.
        load_language(std::string(c.lang));
        opened.clear();
        StartMenu menu(0);
        QTest::mouseClick(menu.findChild<QPushButton*>("menu_btn_manual"), Qt::LeftButton);
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.lang;
            EXPECT_EQ(opened[0], dir / "assets" / c.opened);
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    // A failing opener leaves one console line.
    StartMenu::set_opener([](const fs::path&, std::string& reason) {
        reason = "no viewer";
        return false;
    });
    tvstart::write_bytes(dir / "assets" / "Spielanleitung.pdf", "%PDF-1.4\n");
    StartMenu menu(0);
    testing::internal::CaptureStdout();
    menu.open_manual();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Manual] no viewer\n");
    // ... and a message that says where the file is.
    auto* box = menu.findChild<QMessageBox*>("manual_no_viewer");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains("Spielanleitung.pdf"));
    box->close();
    // Resetting to nullptr keeps later tests in this process from using the recording opener.
    StartMenu::set_opener(nullptr);
}

TEST(StartMenu, LogoPictureSmallLogoOrText) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    {
        StartMenu menu(0);
        // With neither logo file present, the label shows the app name as text and holds no
        // pixmap.
        EXPECT_EQ(menu.logo_lbl->text(), q(t("app_name")));
        EXPECT_TRUE(menu.logo_lbl->pixmap().isNull());
    }
    QImage small(320, 80, QImage::Format_RGB32);
    small.fill(Qt::red);
    small.save(QString::fromStdString((dir / "assets" / "tw_logo.png").string()));
    {
        StartMenu menu(0);
        // The small 320×80 logo is shown at 640×160: it is widened to 640 and keeps its 4:1 shape.
        EXPECT_EQ(menu.logo_lbl->pixmap().size(), QSize(640, 160));
        EXPECT_TRUE(menu.logo_lbl->text().isEmpty());
    }
    QImage big(1280, 200, QImage::Format_RGB32);
    big.fill(Qt::blue);
    // Both logo files now exist; the blue pixel below proves the large one wins.
    big.save(QString::fromStdString((dir / "assets" / "startscreen_logo.png").string()));
    StartMenu menu(0);
    // The 1280×200 logo is narrowed to 640 wide at its 6.4:1 shape, which gives 100 rows.
    EXPECT_EQ(menu.logo_lbl->pixmap().size(), QSize(640, 100));
    EXPECT_EQ(menu.logo_lbl->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
}

// A full channel of a background frame as the menu holds and paints it:
// under its shade of black at alpha 130.
constexpr int kShadedFull = 254 * 125 / 255;

// Worked value for kShadedFull: a full channel of about 254 after JPEG, under black at alpha 130,
// keeps 255−130 = 125 parts of 255. So 254·125/255 gives 124 in integer arithmetic, and the checks
// allow ±12 for JPEG noise.
TEST(StartMenu, FramesInNameOrderElseTheStillPicture) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    tvstart::write_bytes(dir / "assets" / "startscreen_bg.jpg", "");
    write_jpeg(dir / "assets" / "startscreen_bg.jpg", Qt::green);
    {
        // Without a bg_frames folder the menu holds only the still picture and starts no timer.
        StartMenu menu(0);
        menu.load_frames();
        EXPECT_TRUE(menu.frames.empty());
        EXPECT_FALSE(menu.still.isNull());
        EXPECT_FALSE(menu.frame_timer->isActive());
    }
    // Frames are written out of name order, so playing red (001) before blue (002) proves the
    // order comes from the names.
    write_jpeg(dir / "assets" / "bg_frames" / "frame_002.jpg", Qt::blue);
    write_jpeg(dir / "assets" / "bg_frames" / "frame_001.jpg", Qt::red);
    // frame_003 holds non-image bytes and notes.txt is not a frame. The list later reaches exactly
    // three, so notes.txt is never counted.
    tvstart::write_bytes(dir / "assets" / "bg_frames" / "frame_003.jpg", "broken");
    tvstart::write_bytes(dir / "assets" / "bg_frames" / "notes.txt", "x");
    StartMenu menu(0);
    menu.resize(1280, 800);
    menu.load_frames();
    // Before the first paint only frame_001 is decoded; menu.frame holds it already shaded, so its
    // red channel is near 124.
    EXPECT_EQ(menu.frames.size(), 1u) << "the first paint waits for the first frame only";
    EXPECT_NEAR(menu.frame.pixelColor(5, 5).red(), kShadedFull, 12);
    EXPECT_FALSE(menu.frame_timer->isActive()) << "the frames play from the first paint on";
    // 67 ms between frames is about 15 frames a second (1000/67 ≈ 14.9).
    EXPECT_EQ(menu.frame_timer->interval(), 67);
    menu.show();
    // Showing the menu paints it; from that paint on the timer runs and the remaining frames are
    // read in.
    ASSERT_TRUE(tvstart::wait_for([&] { return menu.frame_timer->isActive(); }, 2000));
    ASSERT_TRUE(tvstart::wait_for([&] { return menu.frames.size() == 3u; }, 2000))
        << "the rest once it is painted, held as bytes, decoded when shown";
    // Index 1 is frame_002, so the shaded frame turns blue.
    EXPECT_TRUE(tvstart::wait_for([&] { return menu.frame_index == 1; }, 2000));
    EXPECT_NEAR(menu.frame.pixelColor(5, 5).blue(), kShadedFull, 12);
    // After index 1 comes the broken frame_003. It fails to decode and is dropped, so the index
    // wraps to 0 and two frames remain.
    EXPECT_TRUE(tvstart::wait_for([&] { return menu.frame_index == 0; }, 2000)) << "back to the first after the last";
    EXPECT_EQ(menu.frames.size(), 2u) << "the broken one is left out once reached";
    // Painted darkened: red at alpha 130 of black over it.
    menu.frame_timer->stop();
    // With the timer stopped, the grab below paints frame 0 and nothing else; show_frame returns
    // true for a frame that decodes.
    ASSERT_TRUE(menu.show_frame(0));
    // grab paints the widget itself. Red near 124 with green near 0 shows the red frame lies under
    // the shade, not the green still picture.
    const QColor px = menu.grab().toImage().pixelColor(5, 5);
    EXPECT_NEAR(px.red(), kShadedFull, 12);
    EXPECT_LT(px.green(), 12);
}

// Decoded ahead while the window starts: the menu shows the same logo and
// first frame as without; a picture whose file changed since is read anew.
TEST(StartMenu, PicturesDecodedAheadAreTakenOnlyForTheirFiles) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    const fs::path logo = dir / "assets" / "startscreen_logo.png";
    QImage big(1280, 200, QImage::Format_RGB32);
    big.fill(Qt::blue);
    ASSERT_TRUE(big.save(QString::fromStdString(logo.string())));
    write_jpeg(dir / "assets" / "bg_frames" / "frame_001.jpg", Qt::red);
    write_jpeg(dir / "assets" / "bg_frames" / "frame_002.jpg", Qt::blue);

    // The logo and first frame are decoded ahead; the menu built next must look exactly as it
    // would without that step.
    StartMenu::prefetch_pictures();
    {
        StartMenu menu(0);
        EXPECT_EQ(menu.logo_lbl->pixmap().size(), QSize(640, 100));
        EXPECT_EQ(menu.logo_lbl->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue));
        menu.resize(1280, 800);
        menu.load_frames();
        // Even with pictures decoded ahead, only the first frame is held before the first paint.
        ASSERT_EQ(menu.frames.size(), 1u);
        EXPECT_NEAR(menu.frame.pixelColor(5, 5).red(), kShadedFull, 12);
        menu.show();
        EXPECT_TRUE(tvstart::wait_for([&] { return menu.frame_timer->isActive(); }, 2000));
        EXPECT_TRUE(tvstart::wait_for([&] { return menu.frames.size() == 2u; }, 2000)) << "the rest after the paint";
    }

    // The second prefetch runs before the files change: the large logo is removed, a small one is
    // written, and frame_000 is added so it sorts first. The menu must read those anew.
    StartMenu::prefetch_pictures();
    fs::remove(logo);
    QImage small(320, 80, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(QString::fromStdString((dir / "assets" / "tw_logo.png").string())));
    write_jpeg(dir / "assets" / "bg_frames" / "frame_000.jpg", Qt::green);
    StartMenu menu(0);
    EXPECT_EQ(menu.logo_lbl->pixmap().size(), QSize(640, 160));
    EXPECT_EQ(menu.logo_lbl->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    menu.load_frames();
    ASSERT_FALSE(menu.frames.empty());
    EXPECT_NEAR(menu.frame.pixelColor(5, 5).green(), kShadedFull, 12);
    // Red below 60 shows the first frame is the new green frame_000, not the red frame_001 decoded
    // ahead.
    EXPECT_LT(menu.frame.pixelColor(5, 5).red(), 60);
}

// The first frame, decoded ahead, covers the menu from its first paint:
// scaled to the menu's height, centred, its sides cut.
TEST(StartMenu, FirstFrameDecodedAheadCoversTheMenu) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    const fs::path first = dir / "assets" / "bg_frames" / "frame_001.jpg";
    fs::create_directories(first.parent_path());
    // Wider than the menu's shape: green edges that the cover cuts away, red
    // and blue halves between them.
    QImage bands(96, 36, QImage::Format_RGB32);
    // Band layout: x 0–9 and 86–95 green, 10–47 red, 48–85 blue, giving a 96×36 picture that is
    // wider in shape than the 1000×600 menu.
    for (int x = 0; x < bands.width(); ++x) {
        const QRgb colour = x < 10 || x >= 86 ? qRgb(0, 255, 0) : x < 48 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        for (int y = 0; y < bands.height(); ++y) bands.setPixel(x, y, colour);
    }
    // The bytes are PNG under a .jpg name, which keeps the colours exact; the frame still has to
    // load from that file.
    ASSERT_TRUE(bands.save(QString::fromStdString(first.string()), "PNG"));

    StartMenu::prefetch_pictures();
    StartMenu menu(0);
    // Worked cover: 600/36 scales by about 16.67, so the width becomes 1600 and 300 px are cut
    // from each side. Green ends near 10·16.67 ≈ 167 < 300, so it is gone. Red ends at 48·16.67 =
    // 800, minus 300 gives 500, so the halves meet at x=500.
    menu.resize(1000, 600);
    menu.load_frames();
    // Stopping the timer keeps frame_index at 0 while grab paints.
    menu.frame_timer->stop();
    ASSERT_EQ(menu.frame_index, 0);
    const QImage shown = menu.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1000, 600));
    // The top, middle and bottom rows are all checked, so the picture covers the full height at
    // both sides.
    for (const int y : {2, 300, 597}) {
        SCOPED_TRACE(y);
        const QColor left = shown.pixelColor(2, y), right = shown.pixelColor(997, y);
        EXPECT_NEAR(left.red(), kShadedFull, 12);
        EXPECT_LT(left.green() + left.blue(), 12) << "the green edge is cut away";
        EXPECT_NEAR(right.blue(), kShadedFull, 12);
        EXPECT_LT(right.green() + right.red(), 12);
    }
    // Centred: the halves meet in the middle (above the menu's column).
    EXPECT_NEAR(shown.pixelColor(480, 2).red(), kShadedFull, 12);
    // x=480 lies just left of the 500 seam and x=520 just right of it.
    EXPECT_NEAR(shown.pixelColor(520, 2).blue(), kShadedFull, 12);
}

// A start that decoded the logo and the first frame keeps them as shown once
// its first frame is up; the next start takes those copies as they stand,
// unless the picture's file changed since or the copy is damaged.
TEST(StartMenu, PicturesKeptAsShownAreTakenWhileTheirFilesAreUnchanged) {
    tvstart::fresh_start();
    const fs::path dir = tvstart::own_program_dir();
    const fs::path logo = dir / "assets" / "startscreen_logo.png";
    const fs::path frame = dir / "assets" / "bg_frames" / "frame_001.jpg";
    QImage blue(1280, 200, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(QString::fromStdString(logo.string())));
    write_jpeg(frame, Qt::red);
    // The kept copies live in screen_picture_dir, one for the logo and one for the first frame.
    const fs::path logo_copy = screen_picture_dir() / "menu_logo.pixels";
    const fs::path frame_copy = screen_picture_dir() / "menu_frame.pixels";

    // What a start shows: the logo's colour and the first frame's.
    auto start = [] {
        // Each start prefetches and builds a menu without showing it, then returns the logo's and
        // the first frame's colours.
        StartMenu::prefetch_pictures();
        StartMenu menu(0);
        menu.load_frames();
        return std::pair{menu.logo_lbl->pixmap().toImage().pixelColor(10, 10), menu.frame.pixelColor(5, 5)};
    };
    {
        // This start is shown, so its first frame goes up and both copies get written;
        // wait_for_file_writes lets queued writes finish before the block ends.
        StartMenu::prefetch_pictures();
        StartMenu menu(0);
        menu.resize(1000, 600);
        menu.load_frames();
        menu.show();
        ASSERT_TRUE(tvstart::wait_for([&] { return fs::exists(logo_copy) && fs::exists(frame_copy); }, 5000));
        wait_for_file_writes();
    }
    // Copies whose pixels say where they came from: green.
    auto green = [](const fs::path& copy, QSize size) {
        // The pixels sit at the end of each copy after a header, so a copy must be longer than
        // width·height·4 bytes, for example 640·100·4 = 256000 for the logo.
        std::string bytes = read_file(copy);
        const std::size_t pixels = static_cast<std::size_t>(size.width() * size.height()) * 4;
        EXPECT_GT(bytes.size(), pixels);
        // Only the pixel tail is replaced, so the header stays valid. A start that takes the copy
        // then shows green instead of the blue logo and red frame.
        for (std::size_t i = bytes.size() - pixels; i < bytes.size(); i += 4) bytes.replace(i, 4, "\x00\xFF\x00\xFF", 4);
        return bytes;
    };
    const std::string good_logo = green(logo_copy, QSize(640, 100));
    // The frame copy is kept at the picture's own 32×18 size, not at the 1000×600 menu size.
    const std::string good_frame = green(frame_copy, QSize(32, 18));
    auto write = [](const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };

    struct Case {
        const char* what;
        std::function<void()> change;
        bool taken;
    } cases[] = {
        {"unchanged", [] {}, true},
        {"files touched", [&] {
             // Moving each file's modified time forward by 2 s marks it as changed, so both copies
             // must be refused.
             for (const fs::path& f : {logo, frame}) fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(2));
         }, false},
        {"copies cut short", [&] {
             // Dropping the last byte leaves each copy one byte short of its pixels, so it must be
             // refused.
             write(logo_copy, good_logo.substr(0, good_logo.size() - 1));
             write(frame_copy, good_frame.substr(0, good_frame.size() - 1));
         }, false},
        {"copies of another kind", [&] {
             // Changing the first byte alters the start of the header, and that alone must make
             // the copy unusable.
             write(logo_copy, "X" + good_logo.substr(1));
             write(frame_copy, "X" + good_frame.substr(1));
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both good copies are written back before every case, so one case's damage never carries
        // into the next.
        write(logo_copy, good_logo);
        write(frame_copy, good_frame);
        c.change();
        const auto [logo_colour, frame_colour] = start();
        if (c.taken) {
            EXPECT_EQ(logo_colour, QColor(Qt::green));
            EXPECT_EQ(frame_colour, QColor(Qt::green));
        } else {
            // Refused copies mean the files are decoded anew: the large blue logo, and the red
            // frame shaded to about 124.
            EXPECT_EQ(logo_colour, QColor(Qt::blue));
            EXPECT_NEAR(frame_colour.red(), kShadedFull, 12);
            EXPECT_LT(frame_colour.green(), 12);
        }
    }
    // The small logo in place of the large one: a copy of the other file is
    // not taken for it.
    write(logo_copy, good_logo);
    // The logo copy is intact but came from the removed large file. The menu now reads tw_logo.png
    // and must show red, so each copy is tied to its own source file.
    fs::remove(logo);
    QImage red(320, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir / "assets" / "tw_logo.png").string())));
    EXPECT_EQ(start().first, QColor(Qt::red));
}

TEST(StartMenu, FullScreenBoxStoresTheChoiceAndSwitchesTheWindow) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    StartMenu* menu = menu_of(*w);
    EXPECT_FALSE(menu->fullscreen_box->isChecked());
    menu->fullscreen_box->setChecked(true);
    // Each toggle writes the settings at once; the whole object holds only the fullscreen key, and
    // the window follows the box straight away.
    EXPECT_EQ(read_settings(), (Json{{"fullscreen", true}}));
    EXPECT_TRUE(w->isFullScreen());
    menu->fullscreen_box->setChecked(false);
    EXPECT_EQ(read_settings(), (Json{{"fullscreen", false}}));
    EXPECT_FALSE(w->isFullScreen());
    // A non-boolean "yes" stored in the settings still ticks the box on the next menu, which
    // _show_menu builds.
    update_settings(Json{{"fullscreen", "yes"}});
    w->_show_menu();
    EXPECT_TRUE(menu_of(*w)->fullscreen_box->isChecked());
}

TEST(StartMenu, ButtonsReachTheWindowAndTheDialogs) {
    tvstart::own_program_dir();
    auto w = tvstart::make_window();
    StartMenu* menu = menu_of(*w);
    std::vector<std::string> opened;
    // Each action records whether the menu itself was passed as parent; any other widget is
    // recorded as "?".
    StartMenu::set_scanner_action([&](QWidget* p) { opened.push_back(p == menu ? "scanner" : "?"); });
    StartMenu::set_credits_action([&](QWidget* p) { opened.push_back(p == menu ? "credits" : "?"); });
    StartMenu::set_editor_action([&](QWidget* p) { opened.push_back(p == menu ? "editor" : "?"); });
    int highscores = 0;
    QObject::connect(menu, &MenuScreen::sig_highscores, [&] { ++highscores; });
    // The highscores button opens the window's modal highscores dialog.
    auto shown = tvstart::on_modal<QDialog>([](QDialog& d) { d.reject(); });
    // The three actions record in click order, while the highscores click emits sig_highscores
    // once and opens the window's modal dialog, which on_modal closes.
    for (const char* key : {"menu_btn_scan_music", "menu_btn_credits", "menu_btn_editor", "menu_btn_highscores"})
        QTest::mouseClick(menu->findChild<QPushButton*>(key), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"scanner", "credits", "editor"}));
    EXPECT_EQ(highscores, 1);
    EXPECT_TRUE(*shown);
    // New game opens the setup dialog of the window.
    auto ran = tvstart::on_modal<QDialog>([](QDialog& d) { d.reject(); });
    // A second on_modal waits for the window's setup dialog and rejects it, so the click returns
    // to the menu.
    QTest::mouseClick(menu->findChild<QPushButton*>("menu_btn_new_game"), Qt::LeftButton);
    EXPECT_TRUE(*ran);
    // The scanner and credits actions are set back to the real dialogs so later tests in this
    // process open them as usual.
    StartMenu::set_scanner_action([](QWidget* p) { open_music_scanner(p); });
    StartMenu::set_credits_action([](QWidget* p) { show_credits(p); });
}
