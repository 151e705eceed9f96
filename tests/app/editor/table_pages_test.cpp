// The gear, software and event pages driven as a player drives them: rows
// added, typed into, edited in the record dialog, deleted and saved, and the
// files compared byte for byte afterwards.

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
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

#include "app/editor/edit_dialog.hpp"
#include "app/editor/editor_kit.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/base/paths.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;
namespace fs = std::filesystem;

namespace {

// Each test starts from the shared application, a fresh look and the German language, so the cell
// texts checked below use the decimal comma; TearDown deletes any timers the support code tracked
// so none outlives the test.
struct TablePagesTest : ::testing::Test {
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
        load_language("de");
    }
    void TearDown() override { tvtest::stop_pollers(); }
};

// These helpers seed and read the same files under the user-data folder that the pages load and
// save, so a test can write a file before building a page and compare it afterwards.
void write_user(const std::string& name, const std::string& text) { write_file_atomic(userdata_path(name), text); }
std::string read_user(const std::string& name) { return read_file(userdata_path(name)); }
Json user_json(const std::string& name) { return Json::parse(read_user(name)); }

// A page as the editor shows it.
struct Page {
    // widget owns the page; table is its "ed_custom_table" child, looked up once in the
    // constructor and left null if missing, which the EXPECT there reports.
    std::unique_ptr<QWidget> widget;
    QTableWidget* table = nullptr;

    // The page is sized and shown so that visualItemRect yields real on-screen points for the
    // mouse clicks the helpers send.
    explicit Page(QWidget* built) : widget(built) {
        widget->resize(1100, 800);
        widget->show();
        table = widget->findChild<QTableWidget*>("ed_custom_table");
        EXPECT_TRUE(table);
    }

    // ASSERT inside a void helper returns only from the helper, so a missing button ends this
    // click while the test itself runs on.
    void click(const char* name) {
        auto* b = widget->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // A cell that was never filled has no item; an empty string stands for it, so comparisons
    // never dereference null.
    QString cell(int r, int c) const {
        auto* item = table->item(r, c);
        return item ? item->text() : QString();
    }

    // F2 on the cell, the text typed over, Return: a player's in-place edit.
    void type_into(int r, int c, const QString& text) {
        table->setCurrentCell(r, c);
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // The line edit appears under the viewport only after F2 opens the cell's editor; waiting
        // until it is visible makes the typed keys reach it rather than the table.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (editor = table->viewport()->findChild<QLineEdit*>()) && editor->isVisible(); }));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the edit; once no visible line edit is left, the table holds the
        // committed text for the caller to read.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            auto* open = table->viewport()->findChild<QLineEdit*>();
            return !open || !open->isVisible();
        }));
    }

    // Double-clicks row `r` and acts in the record dialog that opens.
    void edit_in_dialog(int r, std::function<void(EditDialog&)> act) {
        // The handler for the record dialog is set up before the double-click that opens it; act
        // is expected to close the dialog, for instance through ok or the cancel button.
        auto ran = tvtest::on_modal<EditDialog>(std::move(act));
        const QPoint at = table->visualItemRect(table->item(r, 0)).center();
        // The first click of the pair selects the row; the event of the
        // second alone counts as the double-click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return *ran; }));
    }

    // Save clicked; the box that answers is closed with `answer`. Returns its text.
    QString save(QMessageBox::StandardButton answer = QMessageBox::Ok) {
        // The box's text goes into a string that both the handler and this function hold, so it
        // can still be read after the handler has run.
        auto text = std::make_shared<QString>();
        auto ran = tvtest::on_modal<QMessageBox>([text, answer](QMessageBox& box) {
            *text = box.text();
            box.button(answer)->click();
        });
        click("ed_btn_save");
        EXPECT_TRUE(*ran);
        return *text;
    }

    void select_row(int r) { table->selectRow(r); }

    // A click on the type cell opens its drop-down; the entry is clicked.
    void choose_type(int r, const QString& type) {
        // Column 2 is the type column; a single click there brings up the "ed_type_box" combo as
        // the cell's editor.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(r, 2)).center());
        QComboBox* box = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (box = table->viewport()->findChild<QComboBox*>("ed_type_box")); }));
        // The box must open on the entry the cell already shows, so the choice starts from a known
        // state.
        EXPECT_EQ(box->currentText(), cell(r, 2));
        auto* view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
        // findData looks up the stored type key such as "bad", not the German text the entry
        // shows; the centre of that entry's row in the popup is then clicked.
        const int at = box->findData(type);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(at, 0)).center());
        // The combo is gone from the viewport once the choice has been committed to the cell.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !table->viewport()->findChild<QComboBox*>("ed_type_box"); }));
    }
};

// field finds a named child of the dialog and records a failure when it is missing, returning null
// in that case.
template <class W>
W* field(EditDialog& d, const char* name) {
    auto* w = d.findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

// OK is pressed only when the button exists, so a missing button becomes a recorded failure rather
// than a null call.
void ok(EditDialog& d) {
    if (auto* b = field<QPushButton>(d, "ed_btn_ok")) b->click();
}

}  // namespace

TEST_F(TablePagesTest, GearPageAddsTypesEditsDeletesAndSavesBesideTheOtherCategory) {
    // Two dj records and one prod record: the "dj" page lists only the two dj ones, and saving
    // must keep the prod record and unknown keys such as "extra".
    write_user("custom_equipment.json", R"([
  {"id": "custom_dj_1", "name": "Pult", "cat": "dj", "price": 100, "quality": 0.625, "desc": "alt", "extra": [1]},
  {"id": "p1", "name": "Synth", "cat": "prod", "price": 9.5},
  {"id": "custom_dj_3", "name": "Weg", "cat": "dj", "price": 1, "quality": 0.1, "desc": ""}
])");
    Page page(build_equipment_page("dj"));
    ASSERT_EQ(page.table->rowCount(), 2);
    EXPECT_EQ(page.cell(0, 3), "0,62");  // shown rounded in German form, kept as read

    page.click("ed_btn_new");
    ASSERT_EQ(page.table->rowCount(), 3);
    // The new id ends in 4, not 2: it follows custom_dj_3 instead of filling the gap left at 2.
    EXPECT_EQ(page.cell(2, 0), "custom_dj_4");
    EXPECT_EQ(page.cell(2, 1), ui::tq("ed_new_device", {{"n", 4}}));
    EXPECT_EQ(page.cell(2, 2), "500");

    page.type_into(0, 1, "Pult X");
    page.type_into(0, 2, "1.234,5");  // no number: the price stays
    EXPECT_EQ(page.cell(0, 2), "100");
    page.type_into(0, 2, "120");
    page.type_into(0, 3, "0,75");  // the decimal comma is German's mark
    EXPECT_EQ(page.cell(0, 3), "0,75");

    // A delete and a New keep what was typed (edits live in the list).
    page.select_row(1);
    // Row 1 is custom_dj_3 ("Weg"); after the delete, row 1 is the new custom_dj_4, which the
    // dialog below edits.
    page.click("ed_btn_del");
    ASSERT_EQ(page.table->rowCount(), 2);
    EXPECT_EQ(page.cell(0, 1), "Pult X");

    // The new record's generated name fills the English field; the German name becomes the shown
    // name, and the price reads back as "123,45".
    page.edit_in_dialog(1, [](EditDialog& d) {
        EXPECT_EQ(field<QLineEdit>(d, "ed_field_name_en")->text(), ui::tq("ed_new_device", {{"n", 4}}));
        field<QLineEdit>(d, "ed_field_name_de")->setText("Neu");
        field<QLineEdit>(d, "ed_field_name_en")->setText("New");
        field<QDoubleSpinBox>(d, "ed_field_price")->setValue(123.45);
        ok(d);
    });
    EXPECT_EQ(page.cell(1, 1), "Neu");
    EXPECT_EQ(page.cell(1, 2), "123,45");

    // The count of 2 covers only this page's dj records, not the prod one kept beside them.
    EXPECT_EQ(page.save(), ui::tq("ed_eq_saved", {{"n", 2}, {"label", t("ed_eq_dj_label")}}));
    const std::string desc = t("ed_clubs_desc_ph");
    // The record of the other category comes first and unchanged, then the dj records: each gains
    // name_de, name_en, desc_de and desc_en, the typed price 120 is written as 120.0, and the new
    // record gets quality 0.5 and the placeholder description.
    const std::string expected = R"([
  {
    "id": "p1",
    "name": "Synth",
    "cat": "prod",
    "price": 9.5
  },
  {
    "id": "custom_dj_1",
    "name": "Pult X",
    "cat": "dj",
    "price": 120.0,
    "quality": 0.75,
    "desc": "alt",
    "extra": [
      1
    ],
    "name_de": "Pult X",
    "name_en": "Pult X",
    "desc_de": "alt",
    "desc_en": "alt"
  },
  {
    "id": "custom_dj_4",
    "name": "Neu",
    "cat": "dj",
    "price": 123.45,
    "quality": 0.5,
    "desc": ")" + desc + R"(",
    "name_de": "Neu",
    "name_en": "New",
    "desc_de": ")" + desc + R"(",
    "desc_en": ")" + desc + R"("
  }
])";
    // Compared byte for byte, so key order, indentation and number forms such as "120.0" are all
    // checked.
    EXPECT_EQ(read_user("custom_equipment.json"), expected);

    // After the first save the table shows and edits the name of the game's
    // language: in German the plain name with its German one, in English the
    // English one alone.
    page.type_into(0, 1, "Pult Y");
    page.save();
    // Index 1 is custom_dj_1, because p1 is written before it.
    Json saved = user_json("custom_equipment.json")[1];
    EXPECT_EQ(saved["name"], "Pult Y");
    EXPECT_EQ(saved["name_de"], "Pult Y");
    EXPECT_EQ(saved["name_en"], "Pult X");
    load_language("en");
    // A page built after the switch reads the file again, so it shows name_en, not the German name
    // typed before.
    Page english(build_equipment_page("dj"));
    EXPECT_EQ(english.cell(0, 1), "Pult X");
    english.type_into(0, 1, "Deck Y");
    english.save();
    saved = user_json("custom_equipment.json")[1];
    EXPECT_EQ(saved["name"], "Pult Y");
    EXPECT_EQ(saved["name_de"], "Pult Y");
    EXPECT_EQ(saved["name_en"], "Deck Y");
    // German is set back, leaving the language as SetUp left it.
    load_language("de");
}

TEST_F(TablePagesTest, TwoGearPagesSavedOneAfterTheOtherKeepBothCategories) {
    // Two pages share one file: prod numbering starts at 1 beside the dj records, and the second
    // save must keep what the first wrote.
    Page dj(build_equipment_page("dj"));
    Page prod(build_equipment_page("prod"));
    dj.click("ed_btn_new");
    dj.click("ed_btn_new");
    prod.click("ed_btn_new");
    EXPECT_EQ(prod.cell(0, 0), "custom_prod_1");
    dj.save();
    prod.save();
    std::vector<std::string> ids;
    for (const auto& e : user_json("custom_equipment.json")) ids.push_back(e["id"]);
    // Trace: dj saves [dj_1, dj_2]; the prod save then writes the other category's records first
    // and its own after them, giving this order.
    EXPECT_EQ(ids, (std::vector<std::string>{"custom_dj_1", "custom_dj_2", "custom_prod_1"}));
}

TEST_F(TablePagesTest, SoftwarePageShowsBuiltInFiguresAndSavesTypedBonuses) {
    Page page(build_software_page());
    auto* builtin = page.widget->findChild<QTableWidget*>("ed_builtin_table");
    ASSERT_TRUE(builtin);
    int daw = -1;
    for (int r = 0; r < builtin->rowCount(); ++r)
        if (builtin->item(r, 0)->text() == "pirated_daw") daw = r;
    ASSERT_GE(daw, 0);
    QStringList figures;
    // Columns 2 to 5 hold the built-in item's figures; column 0 holds the id matched above.
    for (int c = 2; c < 6; ++c) figures << builtin->item(daw, c)->text();
    EXPECT_EQ(figures, (QStringList{"0,00€", "0,00€", "-0,30", "+0,00"}));

    page.click("ed_btn_new");
    // Column 4 is prod_quality; "-0.2" typed with a dot is taken as a number here.
    page.type_into(0, 4, "-0.2");
    page.save();
    const std::string desc = t("ed_clubs_desc_ph");
    // The new record's defaults are checked as well: monthly 0, onetime 99, the other bonuses 0
    // and the placeholder description; comparing parsed JSON leaves formatting unchecked.
    EXPECT_EQ(user_json("custom_software.json"),
              Json::parse(R"([{"id":"custom_sw_1","name":")" + t("ed_sw_new_name", {{"n", 1}}) +
                          R"(","monthly":0,"onetime":99,"prod_quality":-0.2,"dj_quality":0.0,"crash_risk":0.0,"desc":")" +
                          desc + R"("}])"));

    // The record dialog holds its box's range: the negative bonus becomes 0.
    page.edit_in_dialog(0, [](EditDialog& d) {
        EXPECT_EQ(field<QDoubleSpinBox>(d, "ed_field_prod_quality")->value(), 0.0);
        ok(d);
    });
    // After the dialog's OK the cell shows the clamped 0 with one decimal.
    EXPECT_EQ(page.cell(0, 4), "0,0");
    page.save();
    EXPECT_EQ(user_json("custom_software.json")[0]["prod_quality"], 0.0);
}

TEST_F(TablePagesTest, EventsPageEditsEffectsTypeAndChance) {
    write_user("custom_events.json", R"([{"id": "mine", "text": "Hallo", "type": "weird", "prob": 0.5}])");
    Page page(build_events_page());
    ASSERT_EQ(page.table->rowCount(), 1);
    // Types show in the game's language; the file keeps them as they are.
    EXPECT_EQ(page.cell(0, 2), ui::tq("ed_type_good"));  // a type that is none of the three
    // A record with no money, fans or reputation shows a dash in the effects column.
    EXPECT_EQ(page.cell(0, 4), "–");

    page.click("ed_btn_new");
    ASSERT_EQ(page.table->rowCount(), 2);
    EXPECT_EQ(page.cell(1, 2), ui::tq("ed_type_neutral"));
    EXPECT_EQ(page.cell(1, 3), "0,03");

    page.edit_in_dialog(1, [](EditDialog& d) {
        field<QSpinBox>(d, "ed_field_money")->setValue(500);
        field<QSpinBox>(d, "ed_field_reputation")->setValue(-3);
        ok(d);
    });
    // The effects cell joins money with sign and euro and reputation with sign and the German
    // word; fans of 0 are left out.
    EXPECT_EQ(page.cell(1, 4), "+500€  -3 Ruf");
    page.choose_type(1, "bad");
    EXPECT_EQ(page.cell(1, 2), ui::tq("ed_type_bad"));
    page.type_into(1, 3, "0.005");
    // 1.5 for the existing record is stored as typed, above 1, as the saved file shows.
    page.type_into(0, 3, "1.5");
    EXPECT_EQ(page.save(), ui::tq("ed_ev_saved", {{"n", 2}}));
    // The existing record keeps its unknown type "weird" and gains no text_de or text_en, while
    // the new one gets money, fans, reputation and both language texts.
    EXPECT_EQ(user_json("custom_events.json"),
              Json::parse(R"([{"id":"mine","text":"Hallo","type":"weird","prob":1.5},
                  {"id":"custom_event_2","text":")" + t("ed_ev_new", {{"n", 2}}) +
                          R"(","type":"bad","prob":0.005,"money":500,"fans":0,"reputation":-3,)"
                          R"("text_de":")" + t("ed_ev_new", {{"n", 2}}) + R"(","text_en":")" + t("ed_ev_new", {{"n", 2}}) +
                          R"("}])"));

    page.edit_in_dialog(1, [](EditDialog& d) {
        // The box reads 0.01 for the stored 0.005; the dialog is then closed with Cancel instead
        // of OK.
        EXPECT_EQ(field<QDoubleSpinBox>(d, "ed_field_prob")->value(), 0.01);
        field<QPushButton>(d, "ed_btn_cancel")->click();
    });

    // Choosing the type the cell already shows stores it.
    page.choose_type(0, "good");
    page.save();
    EXPECT_EQ(user_json("custom_events.json")[0]["type"], "good");
}

TEST_F(TablePagesTest, UnreadableFileOpensEmptyAndIsReplacedOnlyWhenAsked) {
    struct Case {
        const char* what;
        QWidget* (*build)();
        std::string file;
        std::string content;
    };
    // kMaxJsonDepth + 1 opening brackets followed by as many closing ones: well-formed JSON nested
    // one level too deep.
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    const Case cases[] = {
        {"broken gear", [] { return build_equipment_page("prod"); }, "custom_equipment.json", "[{\"id\": "},
        {"deep software", [] { return build_software_page(); }, "custom_software.json", deep},
        {"events not a list", [] { return build_events_page(); }, "custom_events.json", R"({"id": "x"})"},
    };
    for (const auto& c : cases) {
        write_user(c.file, c.content);
        Page page(c.build());
        EXPECT_EQ(page.table->rowCount(), 0) << c.what;
        auto* notice = page.widget->findChild<QLabel*>("ed_unreadable_notice");
        ASSERT_TRUE(notice) << c.what;
        EXPECT_FALSE(notice->isHidden()) << c.what;

        page.click("ed_btn_new");
        // Answering No to the replace question leaves the file exactly as it was written.
        auto ran = tvtest::on_question(false);
        page.click("ed_btn_save");
        EXPECT_TRUE(*ran) << c.what;
        EXPECT_EQ(read_user(c.file), c.content) << c.what;

        // Yes replaces it, then the save is confirmed as usual.
        ran = tvtest::on_question(true, [] {
            tvtest::on_modal<QMessageBox>([](QMessageBox& done) { done.button(QMessageBox::Ok)->click(); });
        });
        page.click("ed_btn_save");
        EXPECT_TRUE(*ran) << c.what;
        // No modal widget left means the saved box was closed before the file is read back.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); })) << c.what;
        // The unreadable contents are gone; the file holds just the one record added with New.
        EXPECT_EQ(user_json(c.file).size(), 1u) << c.what;
    }
}

TEST_F(TablePagesTest, FailedWriteShowsTheErrorAndKeepsTheList) {
    Page page(build_events_page());
    page.click("ed_btn_new");
    // A folder where the file belongs: it can be neither read nor replaced.
    fs::remove(userdata_path("custom_events.json"));
    fs::create_directories(userdata_path("custom_events.json"));
    QString error;
    auto ran = tvtest::on_question(true, [&error] {
        tvtest::on_modal<QMessageBox>([&error](QMessageBox& box) {
            error = box.text();
            EXPECT_EQ(box.windowTitle(), ui::tq("ed_dlg_error"));
            box.button(QMessageBox::Ok)->click();
        });
    });
    page.click("ed_btn_save");
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !error.isEmpty(); }));
    EXPECT_TRUE(error.contains("custom_events.json")) << error.toStdString();
    EXPECT_TRUE(fs::is_directory(userdata_path("custom_events.json")));
    // The row added with New is still in the table after the failed write.
    EXPECT_EQ(page.table->rowCount(), 1);
}
