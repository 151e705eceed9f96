// The catalogue page clicked as a player would: search, edits in cells, new
// and random tracks, deletions and saves, against the file's exact content.

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/editor/catalogue_page.hpp"
#include "app/editor/editor_pages.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/music/music_catalog.hpp"
#include "editor_support.hpp"
#include "frame/frame_support.hpp"
#include "support/scripted_random.hpp"

using namespace tv;
using namespace tv::editor;
using namespace tvtest;
namespace fs = std::filesystem;

namespace {

// A complete catalogue entry. The save tests compare written entries against it, so any key the
// page drops, adds or rewrites shows up as a mismatch.
Json track(const std::string& title, const std::string& artist, double bpm = 128) {
    return Json{{"title", title}, {"artist", artist}, {"style", "Techno"}, {"bpm", bpm}, {"year", "2019"},
                {"key", "8A"}, {"hype", 0.5}, {"price", 9.99}, {"cover_b64", "AAAA"}};
}

// The top-level keys besides `entries` are there so the save tests can check that the page keeps
// `source`, `scan_dir` and `scanned_at` untouched.
void write_catalogue(const Json& entries, const std::string& source = "local_scan") {
    Json d = Json::object();
    d["source"] = source;
    d["scan_dir"] = "/music";
    d["entries"] = entries;
    d["scanned_at"] = "2026-01-02";
    write_file_atomic(catalog_path(), dump_json(d, 2));
}

// Reads what the page wrote, strictly and capped at `kMaxCatalogBytes`, so a malformed save fails
// the test rather than reading as empty.
Json read_back() { return read_json_file_strict(catalog_path(), kMaxCatalogBytes); }

struct CataloguePageTest : ::testing::Test {
    void SetUp() override {
        qapp();
        fresh_look();
    }
    // The generator is reset to nullptr so that a scripted source set by one test cannot serve
    // draws in the next.
    void TearDown() override {
        stop_pollers();
        set_catalogue_draws(nullptr);
    }

    // The empty callback means no progress is reported. The resize gives all columns room before
    // cells are edited by position.
    void open() {
        page.reset(build_catalogue_page({}));
        page->resize(1200, 700);
        page->show();
        table = page->findChild<QTableView*>("ed_music_table");
        search = page->findChild<QLineEdit*>("ed_music_search");
        count = page->findChild<QLabel*>("ed_music_count");
        ASSERT_TRUE(table && search && count);
    }
    void click(const char* name) {
        auto* b = page->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Saves, answering the box that follows; returns its text.
    QString save() {
        QString text;
        // `on_modal` hands back a flag that turns true once the handler has run. `save` waits on
        // it before returning the captured text.
        auto shown = on_modal<QMessageBox>([&text](QMessageBox& box) {
            text = box.text();
            box.accept();
        });
        click("ed_music_save");
        EXPECT_TRUE(QTest::qWaitFor([&] { return *shown; }));
        return text;
    }

    std::unique_ptr<QWidget> page;
    QTableView* table = nullptr;
    QLineEdit* search = nullptr;
    QLabel* count = nullptr;
};

}  // namespace

// The search "deep" matches Alpha (artist "Deep One") and Gamma ("DEEPER") regardless of case.
// Edits made in that filtered view must land on the underlying tracks. Saving while filtered must
// still write all four tracks.
TEST_F(CataloguePageTest, EditsUnderASearchReachTheMatchingTrackAndSaveWritesAll) {
    write_catalogue(Json::array({track("Alpha", "Deep One"), track("Beta", "Other"), track("Gamma", "DEEPER"),
                                 track("Delta", "Else")}));
    open();
    EXPECT_EQ(count->text(), ui::tq("ed_music_shown", {{"n", 4}, {"shown", 4}}));

    QTest::keyClicks(search, "deep");
    // The row count is waited for, because the filter may apply after the key clicks return.
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 2));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"Alpha", "Gamma"}));
    EXPECT_EQ(count->text(), ui::tq("ed_music_shown", {{"n", 4}, {"shown", 2}}));

    // The second row under the search is the third track.
    ASSERT_TRUE(type_into_cell(table, 1, 0, "Gamma Edit"));
    ASSERT_TRUE(type_into_cell(table, 1, 3, "word"));    // no number: tempo stays
    ASSERT_TRUE(type_into_cell(table, 1, 4, "1999"));
    ASSERT_TRUE(type_into_cell(table, 1, 6, "0,875"));  // German's decimal comma
    // Changing the search keeps the edits.
    search->clear();
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 4));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"Alpha", "Beta", "Gamma Edit", "Delta"}));
    // The display rounds the hype to two decimals with a comma, 0.875 showing as "0,88". The file
    // keeps 0.875, as the check on `expected["hype"]` shows.
    EXPECT_EQ(column_texts(table, 6)[2], "0,88");

    QTest::keyClicks(search, "deep");
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 2));
    // The saved count is 4 although only 2 rows are shown.
    EXPECT_EQ(save(), ui::tq("ed_music_saved", {{"n", 4}}));
    const Json out = read_back();
    EXPECT_EQ(out["source"], "local_scan");
    EXPECT_EQ(out["scan_dir"], "/music");
    EXPECT_EQ(out["total_found"], 4);
    EXPECT_EQ(out["edited_at"], QDate::currentDate().toString("yyyy-MM-dd").toStdString());
    ASSERT_EQ(out["entries"].size(), 4u);
    Json expected = track("Gamma Edit", "DEEPER");
    expected["year"] = "1999";
    expected["hype"] = 0.875;
    // The tempo is still the default 128 because "word" was rejected. Only title, year and hype
    // differ from the original track.
    EXPECT_EQ(out["entries"][2], expected);
    EXPECT_EQ(out["entries"][1], track("Beta", "Other"));
}

// Twelve scripted draws feed one new track and one random track. `finished()` is expected true
// after the two clicks, and both rows are added while the search "zzz" hides them.
TEST_F(CataloguePageTest, NewAndRandomTracksDrawFromTheEditorsGenerator) {
    write_catalogue(Json::array({track("Old", "One")}));
    auto draws = std::make_shared<ScriptedRandom>(
        Script{U(0.8), U(13.99), R(0.5), B(2), B(2), B(1), B(4), U(132.25), I(2020), U(0.625), U(12.245), R(0.25)});
    set_catalogue_draws(draws);
    open();
    QTest::keyClicks(search, "zzz");
    click("ed_music_new");
    click("ed_music_random");
    EXPECT_TRUE(draws->finished());
    EXPECT_EQ(table->model()->rowCount(), 0);  // the search still holds
    search->clear();
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 3));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"Old", ui::tq("ed_music_new").toStdString(),
                                                                 "CARBON LOOP"}));
    // The new track's tempo shows with one decimal and a comma, 135 as "135,0".
    EXPECT_EQ(column_texts(table, 3)[1], "135,0");
    EXPECT_EQ(column_texts(table, 6)[2], "0,62");

    save();
    const Json e = read_back()["entries"];
    const std::string year = std::to_string(QDate::currentDate().year());
    // The compact dump pins the key order too: title, artist, style, bpm, year, label, hype,
    // price, id. The year is the current one, so it is built at run time.
    EXPECT_EQ(dump_json(e[1], -1), R"({"title":")" + ui::tq("ed_music_new").toStdString() +
                                       R"(","artist":"Unknown","style":"Techno","bpm":135.0,"year":")" + year +
                                       R"(","label":"","hype":0.8,"price":13.99,"id":"d310cb36"})");
    EXPECT_EQ(dump_json(e[2], -1),
              R"({"title":"CARBON LOOP","artist":"DARK CIRCUIT","style":"Acid Techno","bpm":132.2,"year":"2020",)"
              R"("label":"Techno Underground","hype":0.62,"price":12.24,"id":"70da8217"})");
}

// The search "a" matches A1, A2 and A3 but not B (artist "y", style "Techno"). Deleting the
// selected rows A1 and A3 leaves A2 shown out of two tracks. Delete-all then empties the list, but
// the file changes only on save.
TEST_F(CataloguePageTest, DeletionsRemoveTheShownTracksAndDeleteAllEmptiesTheList) {
    write_catalogue(Json::array({track("A1", "x"), track("B", "y"), track("A2", "z"), track("A3", "w")}));
    open();
    QTest::keyClicks(search, "a");
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 3));
    table->selectRow(0);
    // The `Rows` flag adds the whole third row to the selection that `selectRow(0)` began, rather
    // than replacing it.
    table->selectionModel()->select(table->model()->index(2, 1),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click("ed_music_del_sel");
    ASSERT_TRUE(tvtest::becomes([&] { return table->model()->rowCount(); }, 1));
    EXPECT_EQ(column_texts(table, 0), (std::vector<std::string>{"A2"}));
    EXPECT_EQ(count->text(), ui::tq("ed_music_shown", {{"n", 2}, {"shown", 1}}));

    // No keeps the list; Yes empties it; the file changes only on save.
    for (const bool yes : {false, true}) {
        // The question is answered No on the first pass and Yes on the second.
        auto asked = tvtest::on_question(yes);
        click("ed_music_del_all");
        ASSERT_TRUE(QTest::qWaitFor([&] { return *asked; }, 5000));
        if (!yes) EXPECT_EQ(table->model()->rowCount(), 1);
    }
    EXPECT_EQ(table->model()->rowCount(), 0);
    // Besides emptying the list, Yes also clears the search box.
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(read_back()["entries"].size(), 4u);
    save();
    const Json out = read_back();
    EXPECT_EQ(out["entries"], Json::array());
    EXPECT_EQ(out["total_found"], 0);
    // The save keeps `scanned_at` from the loaded file while `total_found` follows the now empty
    // list.
    EXPECT_EQ(out["scanned_at"], "2026-01-02");
}

// The catalogue path is replaced by a folder after a track was added. The save must ask, show an
// error, and leave both rows in the table and the folder on disk.
TEST_F(CataloguePageTest, AFailedSaveShowsTheErrorAndKeepsTheList) {
    write_catalogue(Json::array({track("A", "x")}));
    open();
    click("ed_music_new");
    fs::remove(catalog_path());
    fs::create_directory(catalog_path());
    // A folder cannot be read either: the page asks first, then tells why the write failed.
    QString shown;
    auto box = std::make_shared<bool>(false);
    // The message-box handler is registered inside the question's callback, so it catches the
    // error box that follows rather than the question.
    tvtest::on_question(true, [&shown, box] {
        on_modal<QMessageBox>([&shown, box](QMessageBox& b) {
            *box = true;
            shown = b.text();
            b.accept();
        });
    });
    click("ed_music_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *box; }, 5000));
    // The error text must contain this name, and the whole text is printed when it does not.
    EXPECT_TRUE(shown.contains(".tonvelar_catalog.json")) << shown.toStdString();
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_TRUE(fs::is_directory(catalog_path()));
}

// A truncated file opens as an empty list with the unreadable notice. Saving asks first. No leaves
// the broken text byte for byte, and Yes writes the one new track.
TEST_F(CataloguePageTest, AnUnreadableFileOpensEmptyAndIsReplacedOnlyWhenConfirmed) {
    write_file_atomic(catalog_path(), "{\"entries\": [");
    open();
    EXPECT_TRUE(page->findChild<QLabel*>("ed_unreadable_notice"));
    EXPECT_EQ(table->model()->rowCount(), 0);
    click("ed_music_new");
    auto no = tvtest::on_question(false);
    click("ed_music_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *no; }, 5000));
    EXPECT_EQ(read_file(catalog_path()), "{\"entries\": [");

    // Yes replaces it, and the saved box follows.
    auto informed = std::make_shared<bool>(false);
    // As in the failed-save test, the info handler is set only after the question has been
    // answered.
    auto yes = tvtest::on_question(true, [informed] {
        on_modal<QMessageBox>([informed](QMessageBox& info) {
            *informed = true;
            info.accept();
        });
    });
    click("ed_music_save");
    ASSERT_TRUE(QTest::qWaitFor([&] { return *yes && *informed; }, 5000));
    EXPECT_EQ(read_back()["entries"].size(), 1u);
}

// The progress callback fires while the page is being built, without `show`. Each report is cut to
// a whole percent. Per case: 1000 tracks give 21 reports running from 10 to 94, no tracks give
// none, and one track gives a single report at 10.
TEST_F(CataloguePageTest, FirstFillReportsProgressEveryFiftyRows) {
    struct Case {
        std::size_t tracks;
        std::vector<int> first_last;  // empty: no report at all
        std::size_t reports;
    };
    for (const Case& c : {Case{1000, {10, 94}, 21}, Case{0, {}, 0}, Case{1, {10, 10}, 1}}) {
        Json entries = Json::array();
        for (std::size_t i = 0; i < c.tracks; ++i) entries.push_back(track("T" + std::to_string(i), "A"));
        write_catalogue(entries);
        std::vector<int> values;
        std::unique_ptr<QWidget> p(build_catalogue_page([&values](double pct, const QString&) {
            values.push_back(static_cast<int>(pct));
        }));
        EXPECT_EQ(values.size(), c.reports) << c.tracks;
        // With no tracks, `first_last` is empty and only the count of zero is checked.
        if (!c.first_last.empty() && !values.empty()) {
            EXPECT_EQ(values.front(), c.first_last[0]) << c.tracks;
            EXPECT_EQ(values.back(), c.first_last[1]) << c.tracks;
        }
    }
}
