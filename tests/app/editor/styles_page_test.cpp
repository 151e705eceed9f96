// The styles page clicked as a player would: the add form's rules, edits in
// the table, deleting, and a save that writes the file and enters the ranges.

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/editor/editor_pages.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/content/styles.hpp"
#include "editor_support.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;
using namespace tvtest;
namespace fs = std::filesystem;

namespace {

// The user-data file the styles page loads and saves; each test writes it before open() so the
// page starts from that content.
fs::path styles_file() { return userdata_path("custom_styles.json"); }

// SetUp and TearDown both reset the shared tempo table STYLE_BPM, so ranges entered by one test's
// save never reach the next test.
struct StylesPageTest : ::testing::Test {
    void SetUp() override {
        qapp();
        fresh_look();
        STYLE_BPM().reset();
    }
    void TearDown() override {
        stop_pollers();
        STYLE_BPM().reset();
    }
    // Builds a fresh page on each call and finds its widgets by object name; fill() and click()
    // use these pointers, so open() must run first.
    void open() {
        page.reset(build_styles_page());
        page->resize(1200, 700);
        page->show();
        table = page->findChild<QTableWidget*>("ed_styles_table");
        name = page->findChild<QLineEdit*>("ed_styles_name");
        lo = page->findChild<QSpinBox*>("ed_styles_lo");
        hi = page->findChild<QSpinBox*>("ed_styles_hi");
        aliases = page->findChild<QLineEdit*>("ed_styles_aliases");
        save_btn = page->findChild<QPushButton*>("ed_styles_save");
        ASSERT_TRUE(table && name && lo && hi && aliases && save_btn);
    }
    void click(const char* object) { QTest::mouseClick(page->findChild<QPushButton*>(object), Qt::LeftButton); }
    // Only sets the form's fields and adds nothing; leaving out the aliases clears that box.
    void fill(const QString& n, int low, int high, const QString& al = {}) {
        name->setText(n);
        lo->setValue(low);
        hi->setValue(high);
        aliases->setText(al);
    }

    std::unique_ptr<QWidget> page;
    QTableWidget* table = nullptr;
    QLineEdit* name = nullptr;
    QSpinBox* lo = nullptr;
    QSpinBox* hi = nullptr;
    QLineEdit* aliases = nullptr;
    QPushButton* save_btn = nullptr;
};

}  // namespace

TEST_F(StylesPageTest, AddFormEditsAndSaveReachFileAndTempoTable) {
    write_file_atomic(styles_file(), R"(["Gloom"])");
    open();
    // A bare name in the file shows 125 as its low tempo, the value the later save writes for
    // Gloom.
    EXPECT_EQ(column_texts(table, 1), (std::vector<std::string>{"125"}));
    EXPECT_EQ(page->findChild<QLabel*>("ed_styles_count")->text(), ui::tq("ed_styles_custom", {{"n", 1}}));

    // Built-in names are refused, and the form keeps its text so it can be corrected.
    fill("Techno", 130, 140);  // built in: nothing happens, the form stays
    click("ed_styles_add");
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(name->text(), "Techno");

    // Trace: "  techno " is trimmed and, differing from the built-in only in case, accepted; low
    // 150 and high 130 come out as 130 to 150; the aliases are kept as typed; the form resets to
    // 125 and 145.
    fill("  techno ", 150, 130, " dark techno ,  Hard Techno ,");
    QTest::keyClick(name, Qt::Key_Return);
    // Return in the name box adds the style just as the add button does.
    ASSERT_TRUE(tvtest::becomes([&] { return table->rowCount(); }, 2));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"Gloom", "techno"}));
    EXPECT_EQ(column_texts(table, 1)[1], "130");
    EXPECT_EQ(column_texts(table, 2)[1], "150");
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(aliases->text(), "");
    EXPECT_EQ(lo->value(), 125);
    EXPECT_EQ(hi->value(), 145);

    // The table takes any whole tempo; a word leaves the value.
    ASSERT_TRUE(type_into_cell(table, 0, 2, "300"));
    // A word is not a whole tempo, so Gloom's low stays 125, while the 300 typed before is kept.
    ASSERT_TRUE(type_into_cell(table, 0, 1, "slow"));
    EXPECT_EQ(page->findChild<QLabel*>("ed_styles_count")->text(), ui::tq("ed_styles_custom", {{"n", 2}}));

    click("ed_styles_save");
    // After a save, the button shows the saved count and then returns to its usual text, checked
    // at the end.
    ASSERT_TRUE(tvtest::becomes([&] { return save_btn->text(); }, ui::tq("ed_styles_saved", {{"n", 2}})));
    // The aliases are written only for the style that has some; Gloom has none.
    EXPECT_EQ(dump_json(read_json_file_strict(styles_file()), -1),
              R"([{"name":"Gloom","bpm_lo":125,"bpm_hi":300},)"
              R"({"name":"techno","bpm_lo":130,"bpm_hi":150,"aliases":"dark techno ,  Hard Techno ,"}])");
    EXPECT_EQ(STYLE_BPM().get("Gloom"), (BpmRange{125, 300}));
    // Each comma-separated alias, trimmed, maps to its style's range.
    EXPECT_EQ(STYLE_BPM().get("dark techno"), (BpmRange{130, 150}));
    EXPECT_EQ(STYLE_BPM().get("Hard Techno"), (BpmRange{130, 150}));
    ASSERT_TRUE(tvtest::becomes([&] { return save_btn->text(); }, ui::tq("ed_styles_save_btn")));
}

TEST_F(StylesPageTest, DeleteTakesTheCurrentRowOnly) {
    write_file_atomic(styles_file(), "[]");
    open();
    // With no rows, delete does nothing.
    click("ed_styles_del");  // nothing to delete
    EXPECT_EQ(table->rowCount(), 0);
    for (const char* n : {"A", "B", "C"}) {
        fill(n, 120, 130);
        click("ed_styles_add");
    }
    // Row 1 holds B, so only B is removed.
    table->setCurrentCell(1, 0);
    click("ed_styles_del");
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"A", "C"}));
}

TEST_F(StylesPageTest, AFailedSaveShowsTheErrorAndEntersNothing) {
    write_file_atomic(styles_file(), "[]");
    open();
    fill("Gloom", 100, 110);
    click("ed_styles_add");
    // A directory in the file's place makes the save's write fail.
    fs::remove(styles_file());
    fs::create_directory(styles_file());
    QString text;
    // Records the error box's text; the returned flag turns true once the box has been answered.
    auto box = on_modal<QMessageBox>([&text](QMessageBox& b) {
        text = b.text();
        b.accept();
    });
    click("ed_styles_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *box; }, 5000));
    EXPECT_TRUE(text.contains("custom_styles.json"));
    EXPECT_EQ(save_btn->text(), ui::tq("ed_styles_save_btn"));
    // After a failed save, no range is entered and the table keeps its row.
    EXPECT_FALSE(STYLE_BPM().get("Gloom"));
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(StylesPageTest, AnUnreadableFileIsReplacedOnlyWhenConfirmed) {
    // "[[[" is not valid JSON, so the page shows the unreadable notice and asks before replacing
    // the file.
    write_file_atomic(styles_file(), "[[[");
    open();
    EXPECT_TRUE(page->findChild<QLabel*>("ed_unreadable_notice"));
    auto no = tvtest::on_question(false);
    click("ed_styles_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *no; }, 5000));
    EXPECT_EQ(read_file(styles_file()), "[[[");
    auto yes = tvtest::on_question(true);
    click("ed_styles_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *yes; }, 5000));
    // Confirmed, the file is overwritten with the page's empty table.
    EXPECT_EQ(read_file(styles_file()), "[]");
}
