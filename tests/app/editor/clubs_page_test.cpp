// The clubs page clicked as a player would: the form, the style picker, the
// record dialog, delete and save, checked against custom_clubs.json.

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

#include "app/editor/edit_dialog.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/editor/style_picker.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;
namespace fs = std::filesystem;

namespace {

// `page` is released in TearDown after `stop_pollers`, so each test starts without the previous
// page.
struct ClubsTab : ::testing::Test {
    std::unique_ptr<QWidget> page;
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
    }
    void TearDown() override {
        tvtest::stop_pollers();
        page.reset();
    }
    // The file is written before the page is built, because the page reads it then. The unreadable
    // case depends on that order.
    void open(const std::string& file_text) {
        write_file_atomic(userdata_path("custom_clubs.json"), file_text);
        page.reset(build_clubs_page());
        page->show();
    }
    // A missing child is reported by name and null is returned, so one lookup failure does not end
    // the test at once.
    template <class W>
    W* find(const char* name) const {
        auto* w = page->findChild<W*>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    void click(const char* name) const { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void type(const char* name, const QString& text) const { QTest::keyClicks(find<QLineEdit>(name), text); }
    QTableWidget* table() const { return find<QTableWidget>("ed_clubs_table"); }
    QString cell(int r, int c) const { return table()->item(r, c)->text(); }
    // Saves and returns the box's title.
    QString save() const {
        auto title = std::make_shared<QString>();
        tvtest::on_modal<QMessageBox>([title](QMessageBox& b) {
            *title = b.windowTitle() + "|" + b.text();
            b.accept();
        });
        click("ed_btn_save");
        // No wait here: the title is read straight after the click.
        EXPECT_FALSE(title->isEmpty());
        return *title;
    }
    static Json file() { return read_json_file(userdata_path("custom_clubs.json")); }
};

void press(QWidget* dialog, const char* name) {
    auto* b = dialog->findChild<QPushButton*>(name);
    ASSERT_TRUE(b) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

// The id "My Room 2" is saved as "my_room_2", and the spaces around the description are dropped.
// Fields never touched get defaults such as capacity 500 and the name "My Club". The expected
// `max_fee` fits 1.5 times the fee with the fraction dropped: 333 gives 499, and the edit-dialog
// test's 1000 gives 1500.
TEST_F(ClubsTab, FormAddsTheClubAndSaveWritesIt) {
    open("[]");
    auto* city = find<QComboBox>("ed_club_city");
    city->setCurrentIndex(city->findData("berlin"));
    type("ed_club_id", "My Room 2");
    find<QSpinBox>("ed_club_fee")->setValue(333);
    type("ed_club_desc", "  Keller  ");
    click("ed_btn_add");
    ASSERT_EQ(table()->rowCount(), 1);
    // Column 0 shows the city's display name, not its id.
    EXPECT_EQ(cell(0, 0), "Berlin (DE)");
    EXPECT_EQ(cell(0, 6), "333");
    EXPECT_EQ(find<QLabel>("ed_clubs_info")->text(), ui::tq("ed_clubs_info", {{"n", 1}}));
    // Id, name and description are cleared; city, numbers and styles stay.
    EXPECT_TRUE(find<QLineEdit>("ed_club_id")->text().isEmpty());
    EXPECT_TRUE(find<QLineEdit>("ed_club_desc")->text().isEmpty());
    EXPECT_EQ(find<QSpinBox>("ed_club_fee")->value(), 333);
    EXPECT_EQ(city->currentData().toString(), "berlin");
    // A size of at most two bytes means the file still holds the empty list written by `open`.
    EXPECT_FALSE(fs::file_size(userdata_path("custom_clubs.json")) > 2);  // only Save writes

    EXPECT_EQ(save(), ui::tq("ed_saved_title") + "|" + ui::tq("ed_clubs_saved", {{"n", 1}}));
    EXPECT_EQ(file().dump(),
              R"([{"city_id":"berlin","id":"my_room_2","name":"My Club","name_de":"My Club","name_en":"My Club",)"
              R"("club_name":"My Club","capacity":500,"min_rep":20,"min_stage":0,"base_fee":333,"max_fee":499,)"
              R"("fee_base":333,"desc":"Keller","desc_de":"Keller","desc_en":"Keller","styles":["Techno"],)"
              R"("bpm_range":[125,145],"prestige":1,"personality":"fair","_custom":true}])");
}

// The list starts with two clubs, since the bare 7 is skipped. A blank id warns and adds nothing.
// A city unknown to the picker, "atlantis", shows as its raw id. Column 5 shows "1" for club b,
// which stored nothing for it.
TEST_F(ClubsTab, AddWithoutIdWarnsAndSameIdReplacesInPlace) {
    open(R"([{"city_id": "berlin", "id": "a", "name": "A"}, {"city_id": "atlantis", "id": "b"}, 7])");
    ASSERT_EQ(table()->rowCount(), 2);  // the number is no club
    EXPECT_EQ(cell(1, 0), "atlantis");
    EXPECT_EQ(cell(1, 5), "1");

    auto warned = std::make_shared<QString>();
    tvtest::on_modal<QMessageBox>([warned](QMessageBox& b) {
        *warned = b.text();
        b.accept();
    });
    type("ed_club_id", "   ");
    click("ed_btn_add");
    EXPECT_EQ(*warned, ui::tq("ed_dlg_club_id_req"));
    EXPECT_EQ(table()->rowCount(), 2);

    auto* city = find<QComboBox>("ed_club_city");
    city->setCurrentIndex(city->findData("london"));
    // The blank id from the warning step is still in the box and must go before typing.
    find<QLineEdit>("ed_club_id")->clear();
    type("ed_club_id", "A");
    type("ed_club_name", "Neu");
    // "A" is treated as the loaded id "a", so the club in row 0 is replaced in place: same row
    // count, new city and name.
    click("ed_btn_add");
    ASSERT_EQ(table()->rowCount(), 2);
    EXPECT_EQ(cell(0, 0), "London (GB)");
    EXPECT_EQ(cell(0, 2), "Neu");
}

// The button starts on Techno. Clicking Techno unchecks the only style, and the empty choice falls
// back to Techno, so the label does not change. Adding House gives both, and the choice stays in
// the form for the next club.
TEST_F(ClubsTab, StylePickerChoiceShowsOnTheButtonAndEmptyGivesTechno) {
    open("[]");
    auto* styles = find<QPushButton>("ed_club_styles");
    EXPECT_EQ(styles->text(), "🎵 Techno  ▼");
    tvtest::on_modal<StylePicker>([](StylePicker& p) {
        QTest::mouseClick(p.button("Techno"), Qt::LeftButton);
        press(&p, "ed_styles_done_btn");
    });
    QTest::mouseClick(styles, Qt::LeftButton);
    EXPECT_EQ(styles->text(), "🎵 Techno  ▼");

    tvtest::on_modal<StylePicker>([](StylePicker& p) {
        QTest::mouseClick(p.button("House"), Qt::LeftButton);
        press(&p, "ed_styles_done_btn");
    });
    QTest::mouseClick(styles, Qt::LeftButton);
    EXPECT_EQ(styles->text(), "🎵 Techno, House  ▼");
    type("ed_club_id", "x");
    click("ed_btn_add");
    EXPECT_EQ(cell(0, 7), "Techno, House");
    // The styles stay for the next club.
    type("ed_club_id", "y");
    click("ed_btn_add");
    EXPECT_EQ(cell(1, 7), "Techno, House");
}

// The double-click opens the record dialog for row 0. Its changes reach the table, and on save
// they reach the file. The plain `name` takes the German text, `fee_base` mirrors `base_fee`, and
// `max_fee` is derived from the fee.
TEST_F(ClubsTab, EditDialogBringsNamesAndFeeAlong) {
    open(R"([{"city_id": "berlin", "id": "k", "name": "K", "base_fee": 200}])");
    auto ran = tvtest::on_modal<EditDialog>([](EditDialog& d) {
        d.findChild<QLineEdit*>("ed_field_club_name_de")->setText("Keller");
        d.findChild<QLineEdit*>("ed_field_club_name_en")->setText("Cellar");
        d.findChild<QLineEdit*>("ed_field_city_id")->setText("atlantis");
        d.findChild<QDoubleSpinBox*>("ed_field_base_fee")->setValue(1000);
        press(&d, "ed_btn_ok");
    });
    const QRect rect = table()->visualItemRect(table()->item(0, 1));
    // The first click of the pair selects; the second's event is the double-click.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return *ran; }));
    // The table may update only after the dialog closes, so the new name is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0, 2) == "Keller"; })) << cell(0, 2).toStdString();
    EXPECT_EQ(cell(0, 0), "atlantis");
    EXPECT_EQ(save(), ui::tq("ed_saved_title") + "|" + ui::tq("ed_clubs_saved", {{"n", 1}}));
    const Json club = file()[0];
    EXPECT_EQ(club["name"], "Keller");
    EXPECT_EQ(club["name_de"], "Keller");
    EXPECT_EQ(club["name_en"], "Cellar");
    // Both fees are saved as 1000.0, a floating value, because the dialog edits `base_fee` in a
    // double spin box.
    EXPECT_EQ(club["base_fee"], 1000.0);
    EXPECT_EQ(club["fee_base"], 1000.0);
    EXPECT_EQ(club["max_fee"], 1500);
    EXPECT_EQ(club["_custom"], true);
}

// A single selected cell in row 2 is enough to drop that row along with row 0. The file keeps
// three clubs until save. The saved club gains only `_custom`, with none of the defaults the form
// adds.
TEST_F(ClubsTab, DeleteDropsSelectedRowsOnlyFromTheList) {
    open(R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])");
    table()->selectRow(0);
    table()->selectionModel()->select(table()->model()->index(2, 3), QItemSelectionModel::Select);
    click("ed_btn_del");
    ASSERT_EQ(table()->rowCount(), 1);
    EXPECT_EQ(cell(0, 1), "b");
    EXPECT_EQ(file().size(), 3u);
    save();
    EXPECT_EQ(file().dump(), R"([{"id":"b","_custom":true}])");
}

TEST_F(ClubsTab, FailedSaveKeepsTheClubsAndUnreadableFileAsksFirst) {
    open("[]");
    type("ed_club_id", "x");
    click("ed_btn_add");
    fs::remove(userdata_path("custom_clubs.json"));
    // The clubs path becomes a folder with content, so neither reading nor writing the file can
    // succeed.
    fs::create_directories(userdata_path("custom_clubs.json") / "blocked");
    // A folder cannot be read either: the page asks first, then tells why
    // the write failed.
    auto error = std::make_shared<QString>();
    tvtest::on_question(true, [error] {
        tvtest::on_modal<QMessageBox>([error](QMessageBox& b) {
            *error = b.windowTitle();
            b.accept();
        });
    });
    click("ed_btn_save");
    // Only an error box with the error title ends the wait, and the last title seen is printed on
    // failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *error == ui::tq("ed_dlg_error"); })) << error->toStdString();
    EXPECT_EQ(table()->rowCount(), 1);
    // The folder is removed so the next `open` can write the clubs file again.
    fs::remove_all(userdata_path("custom_clubs.json"));

    open("[{\"id\": ");
    EXPECT_EQ(table()->rowCount(), 0);
    EXPECT_TRUE(find<QLabel>("ed_unreadable_notice")->isVisible());
    type("ed_club_id", "y");
    click("ed_btn_add");
    auto asked = tvtest::on_question(false);
    click("ed_btn_save");
    // The flag is read straight after the click, with no wait.
    EXPECT_TRUE(*asked);
    EXPECT_EQ(read_file(userdata_path("custom_clubs.json")), "[{\"id\": ");
}
