// The music scanner with a scan of the test's own: progress, done, cancel
// (which keeps the old catalogue), errors, a failed write, and closing the
// dialog while the worker runs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/frame/theme.hpp"
#include "app/start/scanner_dialog.hpp"
#include "core/base/json_io.hpp"
#include "core/base/lang.hpp"
#include "core/music/music_catalog.hpp"
#include "media/player/player_port.hpp"
#include "start_support.hpp"
#include "support/temp_dir.hpp"

using namespace tv;
using namespace tv::ui;
namespace fs = std::filesystem;

namespace {

// n tracks, all at 124 BPM from tags, so summaries show n found, n from tag and 0 guessed; for 3
// that gives "BPM aus Tag: 3 · BPM geschätzt: 0".
MusicCatalog catalogue_of(int n) {
    MusicCatalog c;
    c.scan_dir = "/music";
    for (int i = 0; i < n; ++i) {
        CatalogTrack t;
        t.title = "T" + std::to_string(i);
        t.artist = "A";
        t.bpm = 124;
        c.entries.push_back(t);
    }
    c.total_files = c.total_found = n;
    c.bpm_from_tag = n;
    return c;
}

// A scan that reports where the test tells it and waits for a go.
struct ScriptedScan {
    // Atomics because the scan runs on the dialog's worker while the test thread sets go and reads
    // the other two.
    std::atomic<bool> go{false};
    std::atomic<bool> saw_cancel{false};
    std::atomic<bool> running{false};
    // Plain fields, set before a scan starts and only read by it: the one progress report, the
    // track count returned, and whether to throw.
    int done = 1234, total = 5000;
    int found = 3;
    bool fail = false;

    ScanFunction fn() {
        // Captures this, so the ScriptedScan must outlive any scan run with it; each test declares
        // it before the dialog.
        return [this](const std::string&, const media::ProgressCallback& progress, const media::CancelCheck& cancel) {
            running = true;
            // One progress report, then a wait, so the dialog can be checked mid-scan.
            progress(done, total, "track_name.mp3");
            // Polls cancel every 5 ms until go; a cancelled scan returns a one-track catalogue, so
            // a dialog that saved it would change the two-track file the cancel tests compare.
            while (!go) {
                if (cancel()) {
                    saw_cancel = true;
                    running = false;
                    return catalogue_of(1);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            running = false;
            // Throws only after go, so the error reaches the dialog as the scan's own failure.
            if (fail) throw std::runtime_error("disk on fire");
            return catalogue_of(found);
        };
    }
};

class Scanner : public ::testing::Test {
protected:
    void SetUp() override {
        tvstart::fresh_start();
        // The picker returns a fixed folder, so no real file dialog opens.
        ScannerDialog::set_folder_picker([](QWidget*) { return QString("/some/music"); });
    }
    void TearDown() override {
        // nullptr puts back the game's own picker and scan for the next test.
        ScannerDialog::set_folder_picker(nullptr);
        ScannerDialog::set_scan_function(nullptr);
    }
};

}  // namespace

TEST_F(Scanner, InfoBoxShowsTheCatalogueOrItsAbsence) {
    {
        // With no catalogue saved yet: two info lines, no progress box, cancel off.
        ScannerDialog d;
        EXPECT_EQ(d.size(), QSize(560, 400));
        ASSERT_EQ(d.info_lines().size(), 2);
        EXPECT_EQ(d.info_lines()[0].toStdString(), "Kein Katalog vorhanden \u2013 bitte Musikordner scannen.");
        EXPECT_FALSE(d.progress_box->isVisible());
        EXPECT_FALSE(d.cancel_btn->isEnabled());
    }
    MusicCatalog big = catalogue_of(12345);
    // A 70-character folder the third line shows cut to its first 55; the 12345 tracks read with a
    // dot as thousands separator.
    big.scan_dir = std::string(70, 'x');
    save_catalog(big);
    ScannerDialog d;
    const QStringList lines = d.info_lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].toStdString(), "\u2713  Katalog vorhanden: 12.345 Tracks");
    EXPECT_TRUE(lines[1].startsWith("Gescannt: "));
    EXPECT_TRUE(lines[1].endsWith("BPM-Tags: 12345  \u00B7  Gesch\u00E4tzt: 0"));
    EXPECT_EQ(lines[2].toStdString(), "Ordner: " + std::string(55, 'x'));
}

TEST_F(Scanner, ProgressThenDoneSavesAndSummarises) {
    ScriptedScan scan;
    ScannerDialog::set_scan_function(scan.fn());
    ScannerDialog d;
    d.show();
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    ASSERT_TRUE(d.scanning());
    // The dialog grows from 400 to 440 pixels high while the progress box shows.
    EXPECT_EQ(d.size(), QSize(560, 440));
    EXPECT_FALSE(d.scan_btn->isEnabled());
    EXPECT_TRUE(d.cancel_btn->isEnabled());
    // 246 equals 1234 × 1000 / 5000 with the fraction dropped, the bar value expected for the one
    // report.
    ASSERT_TRUE(tvstart::wait_for([&] { return d.bar->value() == 246; }));
    EXPECT_EQ(d.status_lbl->text().toStdString(), "Scanne 1.234 / 5.000 Dateien...");
    EXPECT_EQ(d.file_lbl->text().toStdString(), "track_name.mp3");
    EXPECT_TRUE(d.progress_box->isVisible());
    // Lets the worker return catalogue_of(3), the three tracks checked as saved below.
    scan.go = true;
    ASSERT_TRUE(tvstart::wait_for([&] { return !d.scanning(); }));
    EXPECT_FALSE(d.progress_box->isVisible());
    EXPECT_TRUE(d.scan_btn->isEnabled());
    EXPECT_FALSE(d.cancel_btn->isEnabled());
    EXPECT_EQ(catalog_info().total, 3);
    const QStringList lines = d.info_lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].toStdString(), "\u2713  3 Tracks gefunden und gespeichert!");
    EXPECT_EQ(lines[1].toStdString(), "BPM aus Tag: 3  \u00B7  BPM gesch\u00E4tzt: 0  \u00B7  \u00DCbersprungen: 0");
}

TEST_F(Scanner, CancelWritesNothingAndKeepsTheOldCatalogue) {
    MusicCatalog old = catalogue_of(2);
    save_catalog(old);
    const std::string before = read_file(catalog_path());
    ScriptedScan scan;
    ScannerDialog::set_scan_function(scan.fn());
    ScannerDialog d;
    d.show();
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    // Waits until the worker is in its loop, so the cancel is seen there and not before the scan
    // begins.
    ASSERT_TRUE(tvstart::wait_for([&] { return scan.running.load(); }));
    QTest::mouseClick(d.cancel_btn, Qt::LeftButton);
    EXPECT_FALSE(d.cancel_btn->isEnabled());
    // Right after the click the status says it is aborting and cancel stays off until the worker
    // returns.
    EXPECT_EQ(d.status_lbl->text(), q(t("scan_aborting")));
    ASSERT_TRUE(tvstart::wait_for([&] { return !d.scanning(); }));
    EXPECT_TRUE(scan.saw_cancel);
    // Byte for byte the file from before the scan.
    EXPECT_EQ(read_file(catalog_path()), before);
    const QStringList lines = d.info_lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].toStdString(), "\u2713  Katalog vorhanden: 2 Tracks");
    EXPECT_EQ(lines.back(), q(t("scan_cancelled")));
}

TEST_F(Scanner, ErrorsShowTheErrorBoxAndLeaveTheCatalogue) {
    ScriptedScan scan;
    scan.fail = true;
    // go is already set, so the worker throws at once.
    scan.go = true;
    ScannerDialog::set_scan_function(scan.fn());
    ScannerDialog d;
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    ASSERT_TRUE(tvstart::wait_for([&] { return !d.scanning(); }));
    QStringList lines = d.info_lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), "Scan-Fehler:");
    // The message comes first, followed by a newline and more text.
    EXPECT_TRUE(lines[1].startsWith("disk on fire\n"));
    EXPECT_FALSE(catalog_exists());

    // A catalogue that cannot be written: the old file stays, the box says why.
    fs::create_directories(catalog_path());
    ScriptedScan ok;
    ok.go = true;
    ScannerDialog::set_scan_function(ok.fn());
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    ASSERT_TRUE(tvstart::wait_for([&] { return !d.scanning(); }));
    lines = d.info_lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), "Scan-Fehler:");
    EXPECT_TRUE(lines[1].startsWith("Der Katalog konnte nicht gespeichert werden: "));
    EXPECT_TRUE(fs::is_directory(catalog_path()));
    // Counted in code points, the error text stays within 200.
    EXPECT_LE(lines[1].toStdU32String().size(), 200u);
}

// Without the media module no tag can be read: the real scan refuses
// instead of taking every file for no audio and saving an empty catalogue.
TEST_F(Scanner, WithoutTheTagReaderTheCatalogueStays) {
    MusicCatalog old = catalogue_of(2);
    save_catalog(old);
    const std::string before = read_file(catalog_path());
    tvtest::TempDir dir;
    const fs::path music = dir.path();
    // 4096 bytes under an .mp3 name, so the folder is not empty.
    write_file_atomic(music / "a.mp3", std::string(4096, 'x'));
    ScannerDialog::set_folder_picker([music](QWidget*) { return QString::fromStdString(music.string()); });
    ScannerDialog::set_scan_function(nullptr);  // the game's own scan
    media::MediaPort* port = media::media_port();
    // The port is taken away and put back before the ASSERT, so a failed wait cannot leave later
    // tests without it.
    media::set_media_port(nullptr);
    ScannerDialog d;
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    const bool ended = tvstart::wait_for([&] { return !d.scanning(); });
    media::set_media_port(port);
    ASSERT_TRUE(ended);
    const QStringList lines = d.info_lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), "Scan-Fehler:");
    EXPECT_EQ(lines[1], q(t("scan_no_tag_reader")));
    EXPECT_EQ(read_file(catalog_path()), before);
}

TEST_F(Scanner, EmptyFolderAndNoFolder) {
    // No folder picked: idle and unchanged.
    ScannerDialog::set_folder_picker([](QWidget*) { return QString(); });
    ScannerDialog idle;
    QTest::mouseClick(idle.scan_btn, Qt::LeftButton);
    // Without a folder no scan starts and the dialog keeps its 400-pixel height.
    EXPECT_FALSE(idle.scanning());
    EXPECT_EQ(idle.size(), QSize(560, 400));

    // A folder without audio: total 0 keeps the bar and the status line.
    ScannerDialog::set_folder_picker([](QWidget*) { return QString("/empty"); });
    ScriptedScan scan;
    scan.done = 0;
    scan.total = 0;
    scan.found = 0;
    ScannerDialog::set_scan_function(scan.fn());
    ScannerDialog d;
    QTest::mouseClick(d.scan_btn, Qt::LeftButton);
    // With total 0 the status keeps the searching text and the bar stays at 0.
    ASSERT_TRUE(tvstart::wait_for([&] { return d.status_lbl->text() == q(t("scan_searching")); }));
    EXPECT_EQ(d.bar->value(), 0);
    scan.go = true;
    ASSERT_TRUE(tvstart::wait_for([&] { return !d.scanning(); }));
    EXPECT_EQ(d.info_lines()[0].toStdString(), "\u2713  0 Tracks gefunden und gespeichert!");
    // Even an empty result is saved, as a catalogue of 0 tracks.
    EXPECT_TRUE(catalog_exists());
    EXPECT_EQ(catalog_info().total, 0);
}

TEST_F(Scanner, ClosingMidScanCancelsAndWaitsForTheWorker) {
    // A two-track catalogue to compare against after the close.
    save_catalog(*std::make_unique<MusicCatalog>(catalogue_of(2)));
    const std::string before = read_file(catalog_path());
    ScriptedScan scan;
    ScannerDialog::set_scan_function(scan.fn());
    {
        ScannerDialog d;
        d.show();
        QTest::mouseClick(d.scan_btn, Qt::LeftButton);
        ASSERT_TRUE(tvstart::wait_for([&] { return scan.running.load(); }));
        // Once this click returns, the worker has seen the cancel and stopped, so closing waits
        // for it.
        QTest::mouseClick(d.close_btn, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.scanning());
        EXPECT_TRUE(scan.saw_cancel);
        EXPECT_FALSE(scan.running);
    }
    tvstart::flush_deletes();
    // The cancelled result never reached the file.
    EXPECT_EQ(read_file(catalog_path()), before);

    // Destroyed while scanning (the menu deleted under it): the same.
    ScriptedScan again;
    ScannerDialog::set_scan_function(again.fn());
    auto* d = new ScannerDialog;
    QTest::mouseClick(d->scan_btn, Qt::LeftButton);
    ASSERT_TRUE(tvstart::wait_for([&] { return again.running.load(); }));
    // Deleting the dialog mid-scan likewise cancels the worker and waits for it before delete
    // returns.
    delete d;
    EXPECT_TRUE(again.saw_cancel);
    EXPECT_FALSE(again.running);
}
