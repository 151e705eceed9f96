// The header's backup buttons clicked as a player would: the file dialog
// answered, the busy dialog waited out, the result box read.

#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

#include "app/editor/editor_window.hpp"
#include "app/frame/page_kit.hpp"
#include "core/base/json_io.hpp"
#include "core/base/paths.hpp"
#include "core/content/backup.hpp"
#include "core/music/music_catalog.hpp"
#include "frame/frame_support.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::editor;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder `out` for the archives. SetUp deletes every backup file
// except the styles file and rewrites the styles file and the catalogue. After that, an export
// always finds exactly two items.
struct BackupDialogs : ::testing::Test {
    tvtest::TempDir out;
    void SetUp() override {
        tvtest::qapp();
        tvtest::fresh_look();
        // Only the styles and the catalogue exist.
        for (const char* name : BACKUP_FILES)
            if (std::string(name) != "custom_styles.json") fs::remove(userdata_path(name));
        // The styles file is written as an empty list but still counts as present: the export box
        // below lists it among the two items.
        write_file_atomic(userdata_path("custom_styles.json"), "[]");
        write_file_atomic(catalog_path(), "{\"entries\": []}");
    }
    void TearDown() override { tvtest::stop_pollers(); }
};

// Answers the next file dialog with `path` (or cancels it when empty) and
// keeps what it proposed.
std::shared_ptr<QString> answer_file_dialog(const QString& path) {
    // The handler runs later, when the dialog opens after this function has returned. So the
    // proposed name travels through a shared pointer that the caller reads once the click is done.
    auto proposed = std::make_shared<QString>();
    // The proposed name is read before `selectFile` changes the selection, so it is what the
    // editor offered on its own.
    tvtest::on_modal<QFileDialog>([proposed, path](QFileDialog& d) {
        *proposed = d.selectedFiles().value(0);
        // An empty path rejects the dialog. The export test uses this to check that a cancelled
        // export leaves the folder untouched.
        if (path.isEmpty()) return d.reject();
        d.selectFile(path);
        static_cast<QDialog&>(d).accept();
    });
    return proposed;
}

struct Box {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};
// The result box appears only after the busy work ends, so callers poll `box->text` until the
// handler has filled it. The 10000 passed to `on_modal` gives that work room.
std::shared_ptr<Box> read_box() {
    auto box = std::make_shared<Box>();
    tvtest::on_modal<QMessageBox>([box](QMessageBox& b) {
        *box = {b.windowTitle(), b.text(), b.icon()};
        b.accept();
    }, 10000);
    return box;
}

// `ASSERT_TRUE` inside a void helper returns only from the helper, so a missing button skips the
// click and the caller's wait then fails.
void click(EditorWindow& w, const char* name) {
    auto* b = w.findChild<QPushButton*>(name);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

// Export writes to the chosen `mine.zip`. The box shows n=2, each item on its own line, then the
// path. The cancelled second export is expected to leave the folder with that single file.
TEST_F(BackupDialogs, ExportOffersTodaysNameAndListsTheTwoItems) {
    EditorWindow w;
    w.show();
    const QString path = QString::fromStdString((out.path() / "mine.zip").string());
    auto proposed = answer_file_dialog(path);
    auto box = read_box();
    click(w, "ed_export");
    // The box is only known to have shown once its text is non-empty, so the checks below wait for
    // that first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->text.isEmpty(); }));
    EXPECT_EQ(fs::path(proposed->toStdString()).filename().string(), backup_file_name_today());
    EXPECT_EQ(box->icon, QMessageBox::Information);
    EXPECT_EQ(box->title, ui::tq("ed_dlg_backup_ok"));
    EXPECT_EQ(box->text, ui::tq("ed_export_done", {{"n", 2}}) +
                             ":\n  · custom_styles.json\n  · tonvelar_catalog.json\n\n" + path);
    EXPECT_TRUE(fs::is_regular_file(path.toStdString()));

    // Cancelled, nothing is written and no box shows.
    auto cancelled = answer_file_dialog({});
    click(w, "ed_export");
    // The cancelled dialog still proposed a name, which shows that the handler ran before the
    // cancel.
    EXPECT_FALSE(cancelled->isEmpty());
    // One entry means only `mine.zip` from the first export is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 1);
}

// With both files gone, an export still creates `empty.zip` but warns with the no-data text and
// the hint. A path under the missing folder `gone` makes the write fail with a Critical box that
// starts with the failure label.
TEST_F(BackupDialogs, ExportWithNothingWarnsAndFailureNamesTheReason) {
    fs::remove(userdata_path("custom_styles.json"));
    fs::remove(catalog_path());
    EditorWindow w;
    w.show();
    answer_file_dialog(QString::fromStdString((out.path() / "empty.zip").string()));
    auto none = read_box();
    click(w, "ed_export");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !none->text.isEmpty(); }));
    EXPECT_EQ(none->icon, QMessageBox::Warning);
    EXPECT_EQ(none->text, ui::tq("ed_assets_no_data") + "\n" + ui::tq("ed_dlg_backup_hint"));
    EXPECT_TRUE(fs::exists(out.path() / "empty.zip"));

    answer_file_dialog(QString::fromStdString((out.path() / "gone" / "x.zip").string()));
    auto failed = read_box();
    click(w, "ed_export");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed->text.isEmpty(); }));
    EXPECT_EQ(failed->icon, QMessageBox::Critical);
    // Only the prefix is fixed, because the reason after the colon and newline comes from the
    // failed write.
    EXPECT_TRUE(failed->text.startsWith(ui::tq("ed_export_failed") + ":\n")) << failed->text.toStdString();
}

// The archive holds the club `kept` plus styles and catalogue, which makes three items. The clubs
// file is then reset to an empty list, so only the restore can bring `kept` back.
TEST_F(BackupDialogs, ImportRestoresAndRebuildsTheShownPage) {
    const fs::path zip = out.path() / "b.zip";
    write_file_atomic(userdata_path("custom_clubs.json"), R"([{"city_id": "berlin", "id": "kept"}])");
    write_backup(zip, default_backup_places());
    write_file_atomic(userdata_path("custom_clubs.json"), "[]");

    EditorWindow w;
    w.show();
    // Index 4 is the page with the clubs form and table, as the lookups below show.
    w.switch_to(4);
    QWidget* before = w.page(4);
    // An unsaved club on the shown page is dropped by the restore.
    QTest::keyClicks(before->findChild<QLineEdit*>("ed_club_id"), "unsaved");
    QTest::mouseClick(before->findChild<QPushButton*>("ed_btn_add"), Qt::LeftButton);
    // The unsaved row lives only in the table. The file still holds the empty list.
    ASSERT_EQ(before->findChild<QTableWidget*>("ed_clubs_table")->rowCount(), 1);
    answer_file_dialog(QString::fromStdString(zip.string()));
    auto box = read_box();
    click(w, "ed_import");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->text.isEmpty(); }));
    EXPECT_EQ(box->title, ui::tq("ed_dlg_import_ok"));
    EXPECT_EQ(box->text, ui::tq("ed_import_done", {{"n", 3}}) +
                             ":\n  · custom_clubs.json\n  · custom_styles.json\n  · tonvelar_catalog.json\n\n" +
                             ui::tq("ed_import_reloaded"));
    EXPECT_EQ(read_file(userdata_path("custom_clubs.json")), R"([{"city_id": "berlin", "id": "kept"}])");
    EXPECT_EQ(w.current_index(), 4);
    EXPECT_TRUE(w.page(4));
    // A different widget pointer shows the page was rebuilt rather than refreshed. That is how the
    // unsaved row disappears while the restored club shows.
    EXPECT_NE(w.page(4), before);
    auto* table = w.page(4)->findChild<QTableWidget*>("ed_clubs_table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 1);
    // Column 1 holds the club id.
    EXPECT_EQ(table->item(0, 1)->text(), "kept");
    EXPECT_FALSE(w.page(0));
}

// Two failed imports, checked in turn. A text file named `.zip` gives a Critical box. An archive
// with no known member gives the "none" box. In both cases page 0 stays the same widget and no
// file changes.
TEST_F(BackupDialogs, ImportOfNoArchiveOrUnknownMembersChangesNothing) {
    EditorWindow w;
    w.show();
    QWidget* page = w.page(0);
    const fs::path text = out.path() / "no.zip";
    std::ofstream(text) << "not an archive";
    answer_file_dialog(QString::fromStdString(text.string()));
    auto failed = read_box();
    click(w, "ed_import");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed->text.isEmpty(); }));
    EXPECT_EQ(failed->icon, QMessageBox::Critical);
    EXPECT_TRUE(failed->text.startsWith(ui::tq("ed_import_failed") + ":\n"));

    // An archive without known members: the warning, the pages kept.
    const fs::path media_only = out.path() / "m.zip";
    fs::create_directories(out.path() / "ud");
    fs::create_directories(out.path() / "media");
    std::ofstream(out.path() / "media" / "venue_0.mp4") << "v";
    // `none.json` does not exist and `ud` is empty, so the archive can carry only the media video.
    write_backup(media_only, {out.path() / "ud", out.path() / "none.json", out.path() / "media"});
    answer_file_dialog(QString::fromStdString(media_only.string()));
    auto none = read_box();
    click(w, "ed_import");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !none->text.isEmpty(); }));
    EXPECT_EQ(none->title, ui::tq("ed_dlg_import_none"));
    EXPECT_EQ(none->text, ui::tq("ed_import_none_text"));
    EXPECT_EQ(w.page(0), page);
    EXPECT_EQ(read_file(userdata_path("custom_styles.json")), "[]");
    // Not even the media member is unpacked when no known member is found.
    EXPECT_FALSE(fs::exists(userdata_path("assets") / "venue_0.mp4"));
}
