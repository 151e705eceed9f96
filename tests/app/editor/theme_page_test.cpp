// The theme tab driven as a player would: typed colours, the slider, apply,
// reset, and theme files exported and imported through the file dialog.

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "app/editor/editor_pages.hpp"
#include "app/frame/page_kit.hpp"
#include "app/frame/scale.hpp"
#include "app/frame/theme.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/content/theme_file.hpp"
#include "frame/frame_support.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::editor;
namespace fs = std::filesystem;

namespace {

// Before and after each test the saved theme file is removed, so every test starts from the
// defaults; the page is built fresh and the temp folder takes exported and imported files.
struct ThemeTab : ::testing::Test {
    QFont font_before;
    std::unique_ptr<QWidget> page;
    tvtest::TempDir dir;
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
        font_before = QApplication::font();
        fs::remove(userdata_path("ui_theme.json"));
        page.reset(build_theme_page());
        page->show();
    }
    void TearDown() override {
        tvtest::stop_pollers();
        page.reset();
        // Apply changes the application font, so the font saved in SetUp is restored here.
        QApplication::setFont(font_before);
        fs::remove(userdata_path("ui_theme.json"));
        tvtest::fresh_look();
    }
    template <class W>
    W* find(const QString& name) const {
        auto* w = page->findChild<W*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QLineEdit* hex(const char* key) const { return find<QLineEdit>(QString("ed_theme_hex_") + key); }
    // The swatch's "colour" property carries the colour it shows; reading it shows whether a typed
    // hex was taken.
    QString swatch(const char* key) const {
        return find<QPushButton>(QString("ed_theme_swatch_") + key)->property("colour").toString();
    }
    // The field is cleared and then typed key by key, so it sees each keystroke as it would from a
    // player.
    void type(const char* key, const QString& text) const {
        hex(key)->clear();
        QTest::keyClicks(hex(key), text);
    }
    void click(const char* name) const { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    // Defaults are compared in upper case, the form the hex fields show, e.g. "#fa4c29" shows as
    // "#FA4C29".
    static QString default_upper(const char* key) {
        return QString::fromStdString(ui::theme_defaults()[key].get<std::string>()).toUpper();
    }
};

// Accepts the next message box (or presses `button`) and keeps its text.
std::shared_ptr<QString> answer_box(QMessageBox::StandardButton button = QMessageBox::NoButton) {
    // Title and text are joined with "|", so callers check the title with startsWith(title + "|");
    // with NoButton the box is accepted instead of a button being pressed.
    auto text = std::make_shared<QString>();
    tvtest::on_modal<QMessageBox>([text, button](QMessageBox& b) {
        *text = b.windowTitle() + "|" + b.text();
        if (button == QMessageBox::NoButton) return b.accept();
        b.button(button)->click();
    });
    return text;
}

void answer_file(const fs::path& path) {
    // The handler picks the given path in the next file dialog and accepts it, standing in for the
    // player's choice.
    tvtest::on_modal<QFileDialog>([path](QFileDialog& d) {
        d.selectFile(QString::fromStdString(path.string()));
        static_cast<QDialog&>(d).accept();
    });
}

}  // namespace

TEST_F(ThemeTab, ApplySavesCheckedColoursAndScalesTheApplicationFont) {
    const QString bg_before = swatch("BG");
    // Hex without "#" is taken; five digits ("#FA4C2") or non-hex digits ("#GGGGGG") are not, so
    // BG keeps its swatch and neither BG nor CYAN reaches the file.
    type("ORANGE", "fa4c29");
    EXPECT_TRUE(swatch("ORANGE").contains("#FA4C29"));
    type("BG", "#FA4C2");
    EXPECT_EQ(swatch("BG"), bg_before);
    type("CYAN", "#GGGGGG");
    find<QSlider>("ed_theme_size")->setValue(15);
    EXPECT_EQ(find<QLabel>("ed_theme_size_value")->text(), "15px");

    auto box = answer_box();
    click("ed_theme_apply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isEmpty(); }));
    EXPECT_TRUE(box->startsWith(ui::tq("ed_theme_saved_title") + "|"));
    const Json saved = read_json_file(userdata_path("ui_theme.json"));
    EXPECT_EQ(saved["ORANGE"], "#FA4C29");
    EXPECT_FALSE(saved.contains("BG"));
    EXPECT_FALSE(saved.contains("CYAN"));
    EXPECT_EQ(saved["font_size"], 15);
    EXPECT_EQ(QApplication::font().pixelSize(), 14);
    EXPECT_EQ(qApp->styleSheet(), ui::global_qss());
}

TEST_F(ThemeTab, ApplyThatCannotWriteShowsTheErrorAndAppliesNothing) {
    // A directory where the theme file belongs makes the write fail; the error box shows and the
    // application font stays as it was.
    fs::create_directories(userdata_path("ui_theme.json"));
    find<QSlider>("ed_theme_size")->setValue(18);
    auto box = answer_box();
    click("ed_theme_apply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isEmpty(); }));
    EXPECT_TRUE(box->startsWith(ui::tq("ed_dlg_error") + "|"));
    EXPECT_EQ(QApplication::font(), font_before);
    fs::remove_all(userdata_path("ui_theme.json"));
}

TEST_F(ThemeTab, ColourDialogDropsTheAlpha) {
    // The picked colour has alpha 0x80; the hex field ends with six digits and no alpha.
    tvtest::on_modal<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0x12, 0xab, 0x56, 0x80));
        d.accept();
    });
    click("ed_theme_swatch_PINK");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hex("PINK")->text() == "#12AB56"; })) << hex("PINK")->text().toStdString();
    EXPECT_TRUE(swatch("PINK").contains("#12AB56"));
}

TEST_F(ThemeTab, ImportFillsTheWidgetsFromAFileAndRefusesForeignOnes) {
    type("ORANGE", "#123456");
    const fs::path size_only = dir.path() / "big.json";
    // The file holds only _meta and font_size, so every colour, including the typed ORANGE,
    // returns to its default while the size comes from the file.
    std::ofstream(size_only) << R"({"_meta": {"name": "x"}, "font_size": 30})";
    answer_file(size_only);
    auto box = answer_box();
    click("ed_theme_import");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isEmpty(); }));
    EXPECT_TRUE(box->startsWith(ui::tq("ed_theme_imported_title") + "|"));
    EXPECT_EQ(find<QSlider>("ed_theme_size")->value(), 18);
    for (const char* key : THEME_COLOUR_KEYS) EXPECT_EQ(hex(key)->text(), default_upper(key)) << key;
    EXPECT_FALSE(fs::exists(userdata_path("ui_theme.json")));  // only apply saves

    // Refused files leave every widget as it was.
    type("ORANGE", "#123456");
    // Four refusals: _meta with an unknown key "colour" gets the invalid-theme title; a non-string
    // colour, a non-object and truncated JSON each get the error title.
    const std::vector<std::pair<const char*, const char*>> refused = {
        {R"({"_meta": {}, "colour": "#000000"})", "ed_theme_invalid_title"},
        {R"({"BG": "#000000", "ORANGE": 7})", "ed_dlg_error"},
        {"[1]", "ed_dlg_error"},
        {"{\"BG\": ", "ed_dlg_error"},
    };
    for (const auto& [text, title] : refused) {
        const fs::path file = dir.path() / "t.json";
        std::ofstream(file) << text;
        answer_file(file);
        auto refusal = answer_box();
        click("ed_theme_import");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !refusal->isEmpty(); }));
        EXPECT_TRUE(refusal->startsWith(ui::tq(title) + "|")) << text << " " << refusal->toStdString();
        // ORANGE still shows what was typed and BG its default, so nothing from a refused file was
        // filled in.
        EXPECT_EQ(hex("ORANGE")->text(), "#123456") << text;
        EXPECT_EQ(hex("BG")->text(), default_upper("BG")) << text;
    }
}

TEST_F(ThemeTab, ExportAppendsTheExtensionAndNamesTheFile) {
    // The valid GREEN is written in upper case; the five-digit RED is left out of the file.
    type("GREEN", "00ff00");
    type("RED", "#12345");
    // No extension is given: the export writes shared.json and names the theme after the stem
    // "shared".
    answer_file(dir.path() / "shared");
    auto box = answer_box();
    click("ed_theme_export");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->isEmpty(); }));
    const fs::path written = dir.path() / "shared.json";
    EXPECT_TRUE(box->contains(QString::fromStdString(written.string()))) << box->toStdString();
    const Json file = read_json_file(written);
    // _meta must be the first key; its "created" value is checked only for being ten characters
    // long, and font_size holds the default 13.
    EXPECT_EQ(file.begin().key(), "_meta");
    EXPECT_EQ(file["_meta"]["name"], "shared");
    EXPECT_EQ(file["_meta"]["version"], "3.3.0");
    EXPECT_EQ(file["_meta"]["created"].get<std::string>().size(), 10u);
    EXPECT_EQ(file["GREEN"], "#00FF00");
    EXPECT_FALSE(file.contains("RED"));
    EXPECT_EQ(file["font_size"], 13);
}

TEST_F(ThemeTab, ResetAllAsksFirstThenRestoresTheDefaults) {
    // Apply first writes the theme file, so the reset has something to remove.
    type("BG", "#101010");
    find<QSlider>("ed_theme_size")->setValue(17);
    auto apply_box = answer_box();
    click("ed_theme_apply");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !apply_box->isEmpty(); }));
    ASSERT_TRUE(fs::exists(userdata_path("ui_theme.json")));

    // No to the reset question keeps both the file and the typed BG.
    auto no = tvtest::on_question(false);
    click("ed_theme_reset_all");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *no; }));
    EXPECT_TRUE(fs::exists(userdata_path("ui_theme.json")));
    EXPECT_EQ(hex("BG")->text(), "#101010");

    // Yes removes the file and restores default colours, size 13, the default font label and a
    // scale of 1.0.
    auto yes = tvtest::on_question(true);
    click("ed_theme_reset_all");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *yes; }));
    EXPECT_FALSE(fs::exists(userdata_path("ui_theme.json")));
    EXPECT_EQ(hex("BG")->text(), default_upper("BG"));
    EXPECT_EQ(find<QSlider>("ed_theme_size")->value(), 13);
    EXPECT_EQ(find<QLabel>("ed_theme_font_label")->text(), "  Courier New");
    EXPECT_DOUBLE_EQ(ui::ui_scale(), 1.0);
}

// The keyboard walks each colour line as the mouse would use it: swatch,
// field, reset, then the next line; Space on a swatch opens the picker and
// Space on a reset takes the default back.
TEST_F(ThemeTab, TabWalksEachColourLineAndSpaceUsesItsButtons) {
    // The window must be active for Tab to move focus; each Tab from BG's swatch has to land on
    // the next named widget, crossing into the BG2 line.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    find<QPushButton>("ed_theme_swatch_BG")->setFocus();
    for (const char* next : {"ed_theme_hex_BG", "ed_theme_reset_BG", "ed_theme_swatch_BG2", "ed_theme_hex_BG2"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget()->objectName() == next; }))
            << next << " " << QApplication::focusWidget()->objectName().toStdString();
    }

    // The picker handler is set up before Space opens it; 0x10, 0x20, 0x30 show as "#102030".
    tvtest::on_modal<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0x10, 0x20, 0x30));
        d.accept();
    });
    find<QPushButton>("ed_theme_swatch_BG2")->setFocus();
    QTest::keyClick(find<QPushButton>("ed_theme_swatch_BG2"), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hex("BG2")->text() == "#102030"; })) << hex("BG2")->text().toStdString();
    find<QPushButton>("ed_theme_reset_BG2")->setFocus();
    QTest::keyClick(find<QPushButton>("ed_theme_reset_BG2"), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hex("BG2")->text() == default_upper("BG2"); }));
    // After the reset the swatch's property holds the upper-case default, as the hex field does.
    EXPECT_EQ(swatch("BG2"), default_upper("BG2"));
}
