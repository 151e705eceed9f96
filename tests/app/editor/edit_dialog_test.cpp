// The record dialog and the style picker, driven as a player drives them:
// boxes typed into, OK or Cancel clicked, the record compared afterwards.

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "app/editor/edit_dialog.hpp"
#include "app/editor/style_picker.hpp"
#include "app/frame/page_kit.hpp"
#include "frame/frame_support.hpp"

using namespace tv;
using namespace tv::editor;

namespace {

struct EditDialogTest : ::testing::Test {
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
    }
    void TearDown() override { tvtest::stop_pollers(); }
};

// A missing child is reported by name and null is returned. `click` then skips the missing button,
// and the dialog's own check on `ran` or the answer reports the rest.
template <class W>
W* child(QWidget& parent, const char* name) {
    auto* w = parent.findChild<W*>(name);
    EXPECT_TRUE(w) << name;
    return w;
}

void click(QWidget& parent, const char* name) {
    if (auto* b = child<QPushButton>(parent, name)) QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the dialog modally over `entry`, runs `act` on it once it shows and
// returns what the dialog answered.
bool run_dialog(Json& entry, const std::vector<EditField>& fields, std::function<void(EditDialog&)> act) {
    // The handler is registered before `edit_dialog` blocks, and `act` runs once the dialog shows.
    // `ok` is the dialog's answer: true after OK, false after Cancel or close, as the tests below
    // expect.
    auto ran = tvtest::on_modal<EditDialog>(std::move(act));
    const bool ok = edit_dialog(nullptr, entry, fields);
    EXPECT_TRUE(*ran);
    return ok;
}

// "good" comes first, and it is the value an unknown select value falls back to.
const QStringList kTypes{"good", "bad", "neutral"};

}  // namespace

// Each case clicks OK without touching a box. Whatever the box shows is written back. For example,
// -3 becomes 0.0, 5e6 becomes 999999.0, 0.005 becomes 0.01, 150000 becomes 99999, 7.9 becomes 7
// (whole part, not rounded), -200000 becomes -99999, an unknown choice becomes the first type, and
// a list given as text becomes a JSON array.
TEST_F(EditDialogTest, OkWithoutChangesWritesEachTypeAsItsBoxHoldsIt) {
    struct Case {
        const char* what;
        EditField field;
        Json stored;    // the record before; {} when the key is missing
        Json written;   // the keys OK leaves in the record
    };
    const Case cases[] = {
        {"text missing", {"id", "Id", FieldType::Str}, Json::object(), {{"id", ""}}},
        {"text kept", {"id", "Id", FieldType::Str}, {{"id", "ctrl_cheap"}}, {{"id", "ctrl_cheap"}}},
        {"lang from the plain key",
         {"name", "Name", FieldType::Lang},
         {{"name", "Mixer"}},
         {{"name", "Mixer"}, {"name_de", "Mixer"}, {"name_en", "Mixer"}}},
        {"lang own keys",
         {"name", "Name", FieldType::Lang},
         {{"name", "X"}, {"name_de", "Kabel"}, {"name_en", "Cable"}},
         {{"name", "Kabel"}, {"name_de", "Kabel"}, {"name_en", "Cable"}}},
        {"float below range", {"price", "P", FieldType::Float}, {{"price", -3}}, {{"price", 0.0}}},
        {"float held at two decimals", {"prob", "P", FieldType::Float}, {{"prob", 0.005}}, {{"prob", 0.01}}},
        {"float above range", {"price", "P", FieldType::Float}, {{"price", 5e6}}, {{"price", 999999.0}}},
        {"float missing", {"price", "P", FieldType::Float}, Json::object(), {{"price", 0.0}}},
        {"int above range", {"fee", "F", FieldType::Int}, {{"fee", 150000}}, {{"fee", 99999}}},
        {"int whole part", {"fee", "F", FieldType::Int}, {{"fee", 7.9}}, {{"fee", 7}}},
        {"int from a number text", {"fee", "F", FieldType::Int}, {{"fee", "12"}}, {{"fee", 12}}},
        {"sint below range", {"money", "M", FieldType::Sint}, {{"money", -200000}}, {{"money", -99999}}},
        {"sint negative kept", {"money", "M", FieldType::Sint}, {{"money", -3}}, {{"money", -3}}},
        {"select unknown value", EditField::choice("type", "Type", kTypes), {{"type", "weird"}}, {{"type", "good"}}},
        {"select known value", EditField::choice("type", "Type", kTypes), {{"type", "neutral"}}, {{"type", "neutral"}}},
        {"multiselect text list",
         EditField::choice("styles", "Styles", {"Techno"}, FieldType::Multiselect),
         {{"styles", "[\"House\", \"Techno\"]"}},
         {{"styles", {"House", "Techno"}}}},
    };
    for (const auto& c : cases) {
        Json entry = c.stored;
        EXPECT_TRUE(run_dialog(entry, {c.field}, [](EditDialog& d) { click(d, "ed_btn_ok"); })) << c.what;
        Json expected = c.stored;
        // `update` overwrites only the written keys, so keys OK leaves alone must come back
        // unchanged.
        expected.update(c.written);
        EXPECT_EQ(entry, expected) << c.what << ": " << entry.dump();
    }
}

// The record keeps its own keys first, with `id` in its old place. The fields then follow in list
// order, and a language field writes `_de`, `_en` and then the plain key. `name_en` stays empty
// because the German box never lost focus, so nothing was copied.
TEST_F(EditDialogTest, FieldsAreWrittenInListOrderAfterTheKeysTheRecordHad) {
    Json entry = {{"id", "custom_dj_1"}, {"extra", true}};
    const std::vector<EditField> fields{{"id", "Id", FieldType::Str},
                                        {"name", "Name", FieldType::Lang},
                                        {"price", "Price", FieldType::Float}};
    ASSERT_TRUE(run_dialog(entry, fields, [](EditDialog& d) {
        auto* de = child<QLineEdit>(d, "ed_field_name_de");
        de->setText("Pult");
        auto* price = child<QDoubleSpinBox>(d, "ed_field_price");
        price->setValue(12.5);
        click(d, "ed_btn_ok");
    }));
    EXPECT_EQ(entry.dump(),
              R"({"id":"custom_dj_1","extra":true,"name_de":"Pult","name_en":"","name":"Pult","price":12.5})");
}

// The English box takes the German text only when German editing ends while the English box is
// empty. Text typed in English beforehand wins. Clearing English after the copy is also kept, so
// the copy is not repeated at OK.
TEST_F(EditDialogTest, EnglishBoxTakesTheGermanTextOnlyWhileEmpty) {
    struct Case {
        const char* what;
        Json stored;
        QString english_before;  // typed into the English box before German editing ends
        bool clear_after;        // English box cleared afterwards
        std::string english_written;
    };
    const Case cases[] = {
        {"empty English filled", Json::object(), "", false, "Neu"},
        {"typed English kept", Json::object(), "New", false, "New"},
        {"cleared after the copy", Json::object(), "", true, ""},
    };
    for (const auto& c : cases) {
        Json entry = c.stored;
        ASSERT_TRUE(run_dialog(entry, {{"text", "Text", FieldType::Lang}}, [&](EditDialog& d) {
            auto* de = child<QLineEdit>(d, "ed_field_text_de");
            auto* en = child<QLineEdit>(d, "ed_field_text_en");
            en->setText(c.english_before);
            // The German box's editing ends when the focus leaves it, which
            // needs the dialog to be the active window.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            de->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return de->hasFocus(); }));
            QTest::keyClicks(de, "Neu");
            // Return ends the German editing; it also confirms, so the
            // focus leaves instead when more is to be done.
            if (c.clear_after) {
                en->setFocus();
                // Moving focus to the English box ends German editing, which is when the copy
                // arrives.
                EXPECT_TRUE(QTest::qWaitFor([&] { return en->text() == "Neu"; }));
                en->clear();
                click(d, "ed_btn_ok");
            } else {
                // Return ends German editing and confirms the dialog in one key, for the two cases
                // that have nothing more to do.
                QTest::keyClick(de, Qt::Key_Return);
            }
        })) << c.what;
        EXPECT_EQ(entry["text_de"], "Neu") << c.what;
        EXPECT_EQ(entry["text_en"], c.english_written) << c.what;
    }
}

// Both Cancel and closing the frame must answer false and leave the record equal to before, even
// though the id, the fee and the picked styles were all changed in the dialog.
TEST_F(EditDialogTest, CancelAndClosingLeaveTheRecordUntouched) {
    const Json stored = {{"id", "x"}, {"styles", {"Techno"}}, {"fee", 5}};
    const std::vector<EditField> fields{{"id", "Id", FieldType::Str},
                                        {"fee", "Fee", FieldType::Int},
                                        EditField::choice("styles", "Styles", {"House", "Techno"}, FieldType::Multiselect)};
    for (bool close_frame : {false, true}) {
        Json entry = stored;
        EXPECT_FALSE(run_dialog(entry, fields, [close_frame](EditDialog& d) {
            child<QLineEdit>(d, "ed_field_id")->setText("changed");
            child<QSpinBox>(d, "ed_field_fee")->setValue(9);
            // The styles changed in the picker too, then the dialog dropped.
            tvtest::on_modal<StylePicker>([](StylePicker& p) {
                QTest::mouseClick(p.button("House"), Qt::LeftButton);
                click(p, "ed_styles_done_btn");
            });
            click(d, "ed_field_styles");
            // The dialog's own choice appends House after Techno. That choice is then dropped with
            // the dialog.
            EXPECT_EQ(d.chosen("styles"), (std::vector<std::string>{"Techno", "House"}));
            if (close_frame)
                d.close();
            else
                click(d, "ed_btn_cancel");
        }));
        EXPECT_EQ(entry, stored);
    }
}

// The button label names up to three styles and counts the rest, so four styles give "A, B, C +1".
TEST_F(EditDialogTest, MultiselectButtonNamesThreeAndCountsTheRest) {
    const QString none = "🎵 " + ui::tq("ed_styles_none") + "  ▼";
    EXPECT_EQ(multiselect_text({}), none);
    EXPECT_EQ(multiselect_text({"A", "B", "C"}), "🎵 A, B, C  ▼");
    EXPECT_EQ(multiselect_text({"A", "B", "C", "D"}), "🎵 A, B, C +1  ▼");

    struct Case {
        Json stored;
        std::vector<std::string> names;
    };
    // Null and "" give no names. A plain string is one name. List text is parsed into a list.
    // Object text is not a list, so the whole text stays one name.
    const Case cases[] = {
        {Json(), {}},
        {"", {}},
        {"Techno", {"Techno"}},
        {"[\"House\",\"Dub\"]", {"House", "Dub"}},
        {{"House"}, {"House"}},
        {"{\"a\":1}", {"{\"a\":1}"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names_of(c.stored), c.names) << c.stored.dump();

    // Picked in the dialog: the button shows the new choice, OK stores it.
    Json entry = {{"styles", Json::array()}};
    ASSERT_TRUE(run_dialog(entry, {EditField::choice("styles", "Styles", {"A", "B", "C", "D"}, FieldType::Multiselect)},
                           [&](EditDialog& d) {
                               auto* b = child<QPushButton>(d, "ed_field_styles");
                               EXPECT_EQ(b->text(), none);
                               tvtest::on_modal<StylePicker>([](StylePicker& p) {
                                   for (const char* n : {"D", "A", "B", "C"})
                                       QTest::mouseClick(p.button(n), Qt::LeftButton);
                                   click(p, "ed_styles_done_btn");
                               });
                               QTest::mouseClick(b, Qt::LeftButton);
                               // Clicking order is kept: D first. The button shows three names and
                               // "+1", and OK stores all four in that order.
                               EXPECT_EQ(b->text(), "🎵 D, A, B +1  ▼");
                               click(d, "ed_btn_ok");
                           }));
    EXPECT_EQ(entry["styles"], Json({"D", "A", "B", "C"}));
}

// The picker is given the chosen styles Dub and Gone, and offers Techno, House, Dub and Trance.
// Names are laid out row by row in three columns. Gone has no button but stays chosen: after Dub
// is turned off and Trance on, the choice is Gone then Trance.
TEST_F(EditDialogTest, PickerLaysNamesOutInThreeColumnsAndKeepsUnshownChoices) {
    StylePicker p(nullptr, {"Dub", "Gone"}, {"Techno", "House", "Dub", "Trance"});
    auto* grid = p.findChild<QGridLayout*>();
    ASSERT_TRUE(grid);
    const std::pair<const char*, std::pair<int, int>> places[] = {
        {"Techno", {0, 0}}, {"House", {0, 1}}, {"Dub", {0, 2}}, {"Trance", {1, 0}}};
    for (const auto& [name, cell] : places) {
        auto* item = grid->itemAtPosition(cell.first, cell.second);
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->widget(), p.button(name)) << name;
    }
    // Two fillers close the last row.
    for (int col : {1, 2}) {
        auto* item = grid->itemAtPosition(1, col);
        ASSERT_TRUE(item && item->widget());
        // The two fillers must be widgets but not buttons, so they cannot be picked.
        EXPECT_FALSE(qobject_cast<QPushButton*>(item->widget()));
    }
    EXPECT_TRUE(p.button("Dub")->isChecked());
    EXPECT_FALSE(p.button("Techno")->isChecked());

    p.show();
    QTest::mouseClick(p.button("Dub"), Qt::LeftButton);
    QTest::mouseClick(p.button("Trance"), Qt::LeftButton);
    EXPECT_FALSE(p.button("Dub")->isChecked());
    EXPECT_EQ(p.chosen(), (std::vector<std::string>{"Gone", "Trance"}));
    // A chosen style is drawn on another ground than one not chosen.
    auto ground = [&p](const char* name) {
        QPushButton* b = p.button(name);
        // The colour is sampled four pixels from the left edge at half height, to read the
        // button's background.
        return b->grab().toImage().pixelColor(4, b->height() / 2);
    };
    EXPECT_NE(ground("Trance"), ground("Techno"));
    // Dub was unchecked by the click, so it must now look like the never-chosen Techno.
    EXPECT_EQ(ground("Dub"), ground("Techno"));
}

// Done with nothing changed returns the starting choice, even with no styles offered and so an
// empty grid. Cancel returns `nullopt` even after House was toggled.
TEST_F(EditDialogTest, PickerAnswersDoneCancelAndAnEmptyGrid) {
    auto ran = tvtest::on_modal<StylePicker>([](StylePicker& p) { click(p, "ed_styles_done_btn"); });
    // The arguments are the parent, the current choice, then the offered styles.
    EXPECT_EQ(styles_picker_popup(nullptr, {"Techno"}, {}), (std::vector<std::string>{"Techno"}));
    EXPECT_TRUE(*ran);

    ran = tvtest::on_modal<StylePicker>([](StylePicker& p) {
        QTest::mouseClick(p.button("House"), Qt::LeftButton);
        click(p, "ed_btn_cancel");
    });
    EXPECT_EQ(styles_picker_popup(nullptr, {}, {"House"}), std::nullopt);
    EXPECT_TRUE(*ran);
}

// Return on a focused style is Done, as anywhere in the picker: it never
// toggles the style. Space does.
TEST_F(EditDialogTest, PickerReturnIsDoneAndNeverAToggle) {
    // Each pass focuses House. Return alone must finish with the choice unchanged. Space then
    // Return must add House before finishing.
    for (bool space_first : {false, true}) {
        auto ran = tvtest::on_modal<StylePicker>([space_first](StylePicker& p) {
            QPushButton* house = p.button("House");
            house->setFocus();
            if (space_first) QTest::keyClick(house, Qt::Key_Space);
            QTest::keyClick(house, Qt::Key_Return);
            // If Return did not close the picker, it is rejected here so the test does not block.
            // The empty result then fails the check below.
            if (p.isVisible()) p.reject();
        });
        const auto chosen = styles_picker_popup(nullptr, {"Techno"}, {"Techno", "House"});
        EXPECT_TRUE(*ran);
        ASSERT_TRUE(chosen) << "Return is Done";
        EXPECT_EQ(*chosen, space_first ? (std::vector<std::string>{"Techno", "House"})
                                       : (std::vector<std::string>{"Techno"}));
    }
}

// Every row says what it edits in the player's words, choice rows too.
TEST_F(EditDialogTest, ChoiceRowsShowTheirLabelNotTheirKey) {
    Json entry = {{"type", "good"}, {"styles", Json::array()}};
    ASSERT_TRUE(run_dialog(entry,
                           {EditField::choice("type", "Art", kTypes),
                            EditField::choice("styles", "Stile", {"A"}, FieldType::Multiselect)},
                           [](EditDialog& d) {
                               QStringList labels;
                               // Every label text in the dialog is collected, so a row labelled by
                               // its key instead of its label shows up.
                               for (QLabel* l : d.findChildren<QLabel*>()) labels << l->text();
                               EXPECT_TRUE(labels.contains("Art")) << labels.join("|").toStdString();
                               EXPECT_TRUE(labels.contains("Stile"));
                               EXPECT_FALSE(labels.contains("type"));
                               EXPECT_FALSE(labels.contains("styles"));
                               click(d, "ed_btn_ok");
                           }));
}
